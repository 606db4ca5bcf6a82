/*
 * Keeps one fixed table of icons and answers lookups by id, the input and output pick lists, and
 * how an icon should be drawn. The table is built once on first use, and every icon pointer or
 * reference handed out points into it, so callers can compare icons by address. An id the lookup
 * cannot find resolves to the shared unknown icon. The drawing plan turns an icon's asset path or
 * glyph into a resource, a size and a label.
 */
#include "core/module/CIcon.h"

#include <array>
#include <deque>

namespace halvo {

struct CIconTable {
    // A deque does not move its elements when it grows at the end, so the pointers kept in values
    // and in the three named fields stay valid. A vector would leave them dangling on
    // reallocation.
    std::deque<CIcon> entries;  // stable addresses: entries are compared by identity
    QList<const CIcon*> values;
    const CIcon* toggle1 = nullptr;
    const CIcon* input = nullptr;
    const CIcon* unknown = nullptr;

    // Stores the entry without listing it in values; rule and special do that themselves. An entry
    // added directly is therefore invisible to byId.
    const CIcon* add(int id, const char* key, std::optional<QString> a1, std::optional<QString> a2, bool hidden,
                     std::optional<CIconGlyph> g1 = {}, std::optional<CIconGlyph> g2 = {}) {
        CIcon& c = entries.emplace_back();
        c.id = id;
        c.name = QString::fromLatin1(key);
        c.asset = std::move(a1);
        c.asset2 = std::move(a2);
        c.hidden = hidden;
        c.glyph = g1;
        c.glyph2 = g2;
        return &c;
    }
    // The common form: "assets/icon/<N>_<key>_1.svg" and "_2.svg".
    void rule(int id, const char* key) {
        // For id 30 and key "lamp" the paths are assets/icon/30_lamp_1.svg and
        // assets/icon/30_lamp_2.svg.
        const QString base = QStringLiteral("assets/icon/%1_%2").arg(id).arg(QLatin1String(key));
        values << add(id, key, base + QLatin1String("_1.svg"), base + QLatin1String("_2.svg"), false);
    }
    // For entries whose file names do not follow the key, that use one file for both states, or
    // that are hidden.
    void special(int id, const char* key, const char* file1, const char* file2, bool hidden) {
        values << add(id, key, QString::fromLatin1(file1), QString::fromLatin1(file2), hidden);
    }

    // Ids must be unique, because byId returns the first match; keys need not be, as "dlamp"
    // stands under 35, 36, 37 and 40. The order of these calls is the order values() returns, so
    // 89 and 37 to 41 come last.
    CIconTable() {
        special(0, "toggle0", "assets/icon/0_toggle.svg", "assets/icon/0_toggle.svg", true);
        rule(30, "lamp");
        rule(31, "chandelier");
        rule(32, "clamp");
        rule(33, "wlamp");
        rule(34, "slamp");
        rule(35, "dlamp");
        special(36, "dlamp", "assets/icon/36_lamp_1.svg", "assets/icon/36_lamp_2.svg", false);
        rule(50, "smarttv");
        rule(51, "tv");
        rule(52, "airconditioner");
        rule(53, "refrigerator");
        rule(54, "microwave");
        rule(55, "oven");
        rule(56, "blender");
        rule(57, "speakers");
        rule(58, "dfan");
        rule(62, "washer");
        rule(63, "fan");
        rule(64, "computer");
        rule(65, "blinds");
        rule(66, "blindsraised");
        rule(80, "temp");
        rule(81, "hum");
        rule(82, "lock");
        rule(83, "unlock");
        rule(84, "megaphone");
        rule(85, "sdetector");
        rule(86, "doorclosed");
        rule(87, "dooropen");
        special(88, "din_switch", "assets/icon/88_switch_1.svg", "assets/icon/88_switch_2.svg", false);
        rule(90, "wtank");
        special(91, "motion", "assets/icon/91_motion_1.svg", "assets/icon/91_motion_1.svg", false);
        rule(120, "faucet");
        rule(121, "pump");
        rule(122, "pump");
        rule(123, "sprinkler");
        rule(124, "pot");
        rule(125, "flower");
        rule(126, "grass");
        rule(127, "tree");
        rule(128, "cactus");
        rule(129, "apple");
        rule(131, "grape");
        special(201, "veltologo", "assets/icon/201_velto_logo.svg", "assets/icon/201_velto_logo.svg", true);
        rule(89, "warninglight");
        rule(37, "dlamp");
        rule(38, "clamp");
        rule(39, "clamp");
        special(40, "dlamp", "assets/icon/40_clamp_1.svg", "assets/icon/40_clamp_2.svg", false);
        rule(41, "chandelier");

        // These three stay out of values and are reached through their own accessors. Looking up
        // id 1 or 2 with fromInt therefore gives unknown, as does 202.
        toggle1 = add(1, "toggle1", QStringLiteral("assets/icon/1_toggle.svg"),
                      QStringLiteral("assets/icon/1_toggle.svg"), true);
        input = add(2, "input", {}, {}, true, CIconGlyph::InputOutlined, CIconGlyph::InputFilled);
        unknown = add(202, "unknown", {}, {}, true, CIconGlyph::UnknownOutlined, CIconGlyph::UnknownFilled);
    }

    const CIcon* byId(int64_t id) const {
        for (const CIcon* c : values)
            if (c->id == id) return c;
        return nullptr;
    }

    static const CIconTable& get() {
        // A function-local static is initialised once even when several threads arrive together,
        // and being const it cannot change afterwards.
        static const CIconTable t;
        return t;
    }
};

QList<const CIcon*> CIcon::values() { return CIconTable::get().values; }

const CIcon& CIcon::fromInt(int64_t id) {
    const CIcon* c = CIconTable::get().byId(id);
    return c ? *c : unknown();
}

// Null means the key gave no id; an id that is present but not in the table gives the unknown icon
// instead.
const CIcon* CIcon::fromMapKey(const Json& map, std::string_view key) {
    const auto id = json::optInt(map, key);
    return id ? &fromInt(*id) : nullptr;
}

static QList<const CIcon*> listOf(std::initializer_list<int> ids) {
    QList<const CIcon*> out;
    // An id missing from the table would appear as the unknown icon rather than be dropped, so the
    // lists below must name only ids registered through rule or special.
    for (int id : ids) out << &CIcon::fromInt(id);
    return out;
}

QList<const CIcon*> CIcon::douts() {
    // The order here is kept in the result and differs from numeric order: 41 follows 31, and 38
    // follows 32.
    return listOf({30, 31, 41, 32, 38, 33, 34, 35, 37,  39,  40,  89,  36,  50,  51,  52,  53,  54,  55,
                   56, 57, 58, 62, 63, 64, 65, 66, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 131});
}

QList<const CIcon*> CIcon::dins() { return listOf({82, 83, 84, 86, 87, 88}); }

const CIcon& CIcon::toggle1() { return *CIconTable::get().toggle1; }
const CIcon& CIcon::input() { return *CIconTable::get().input; }
const CIcon& CIcon::unknown() { return *CIconTable::get().unknown; }

// Keeps only the part after the last slash: assets/icon/30_lamp_1.svg becomes
// :/icons/30_lamp_1.svg. File names must therefore be unique across asset folders.
QString CIcon::resourcePath(const QString& asset) { return QLatin1String(":/icons/") + asset.section(u'/', -1); }

QString CIcon::glyphResource(CIconGlyph g) {
    switch (g) {
    case CIconGlyph::InputOutlined: return QStringLiteral(":/icons/glyph_input_outlined.svg");
    case CIconGlyph::InputFilled: return QStringLiteral(":/icons/glyph_input_filled.svg");
    case CIconGlyph::UnknownOutlined: return QStringLiteral(":/icons/glyph_unknown_outlined.svg");
    case CIconGlyph::UnknownFilled: return QStringLiteral(":/icons/glyph_unknown_filled.svg");
    }
    // Reached only by a value outside the four enumerators.
    return QStringLiteral(":/icons/glyph_unknown_outlined.svg");
}

CIcon::Plan CIcon::plan(bool firstIndex, std::optional<int> width, std::optional<int> height,
                        std::optional<int> size) const {
    const std::optional<QString>& path = firstIndex ? asset : asset2;
    const std::optional<CIconGlyph>& g = firstIndex ? glyph : glyph2;
    Plan p;
    // Each side falls back to size and then to 24: width 40 with size 32 and no height gives 40 by
    // 32.
    p.width = width.value_or(size.value_or(24));
    p.height = height.value_or(size.value_or(24));
    p.label = name;
    auto glyphPlan = [&](std::optional<CIconGlyph> which, const QString& label) {
        p.kind = Plan::Kind::Glyph;
        p.resource = glyphResource(which.value_or(CIconGlyph::UnknownOutlined));
        // Glyphs are square and ignore width and height, replacing the sides set above: the same
        // 40 and 32 request gives 32 by 32.
        p.width = p.height = size.value_or(24);
        p.label = label;
    };
    if (!path) {
        // With neither path nor glyph, the label becomes "unknown_icon" instead of the icon's
        // name.
        glyphPlan(g, g ? name : QStringLiteral("unknown_icon"));
    } else if (path->endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        p.kind = Plan::Kind::Vector;
        p.resource = resourcePath(*path);
    } else if (path->endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        p.kind = Plan::Kind::Raster;
        p.resource = resourcePath(*path);
    } else {
        // A path with another extension is drawn as the unknown glyph but keeps the icon's own
        // name as its label.
        glyphPlan(CIconGlyph::UnknownOutlined, name);
    }
    return p;
}

}  // namespace halvo
