#pragma once
// The fixed icon catalogue. Configurations store only the icon number; the number, key and
// image paths of each entry are part of the module's data format and never change.
#include "core/json/Json.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace halvo {

// Glyphs drawn for entries without images. We ship them as our own vector images.
enum class CIconGlyph { InputOutlined, InputFilled, UnknownOutlined, UnknownFilled };

class CIcon {
public:
    std::optional<QString> asset;  // "assets/icon/…" as the catalogue names it
    std::optional<QString> asset2;
    QString name;
    int id = 0;
    bool hidden = false;
    std::optional<CIconGlyph> glyph;
    std::optional<CIconGlyph> glyph2;

    // The 51 catalogue entries in catalogue order (a new list each call).
    static QList<const CIcon*> values();
    // The entry of `values` with that number; the "unknown" entry (202) otherwise.
    static const CIcon& fromInt(int64_t id);
    // The icon under key of a record map: nullptr when absent, the entry of its number
    // (or "unknown") otherwise; a value that is not an integer throws.
    static const CIcon* fromMapKey(const Json& map, std::string_view key);
    static QList<const CIcon*> douts();
    static QList<const CIcon*> dins();
    // Built-in defaults that are not in `values`.
    static const CIcon& toggle1();
    static const CIcon& input();
    static const CIcon& unknown();

    // Where an asset path of the catalogue lives in our resources (":/icons/<file>").
    static QString resourcePath(const QString& asset);
    static QString glyphResource(CIconGlyph g);

    // What `getIcon` draws for this entry, decided without any drawing so that it can be
    // tested in the core: the picture source, its box and its label.
    struct Plan {
        enum class Kind { Vector, Raster, Glyph } kind = Kind::Glyph;
        QString resource;  // image or glyph resource path
        int width = 24;
        int height = 24;
        QString label;
    };
    Plan plan(bool firstIndex = true, std::optional<int> width = {}, std::optional<int> height = {},
              std::optional<int> size = {}) const;

    // Entries are constants compared by identity: never copied.
    CIcon() = default;
    CIcon(const CIcon&) = delete;
    CIcon& operator=(const CIcon&) = delete;
};

}  // namespace halvo
