#pragma once
// The shared dialogs. Each opens a modal overlay over the application's window and returns
// an optional result: closing without a choice (Escape, a tap outside, the close button,
// "Cancel") gives none, as does a call before any window exists. Callers act only on a
// value (for dConfirmation, only on true).
#include "core/module/CIcon.h"
#include "ui/kit/Glyph.h"

#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

struct ConfirmationOptions {
    std::optional<QString> title;
    Glyph icon = Glyph::None;  // default: warning when destructive, help otherwise
    bool destructive = false;
    std::optional<QString> confirmLabel;  // default "Yes"
    std::optional<QString> cancelLabel;   // default "No"
};
// true: confirm pressed; false: cancel pressed; none: dismissed.
QCoro::Task<std::optional<bool>> dConfirmation(QString message, ConfirmationOptions options = {});

struct InfoOptions {
    Glyph icon = Glyph::None;  // default: information glyph
    std::optional<QString> title;
};
QCoro::Task<> dInfo(QString message, InfoOptions options = {});

enum class KeyboardType { text, number, numberDecimal, numberSignedDecimal, phone };
struct EditNameOptions {
    std::optional<QString> initialName;
    std::optional<Qt::LayoutDirection> textDirection;
    std::optional<KeyboardType> keyboardType;
    std::optional<QString> hint;
    Glyph prefixIcon = Glyph::None;
    // Typing replaces a whole initial text; a prefix to type after (a phone number's "09")
    // keeps it with the cursor at its end instead.
    bool selectInitialText = true;
};
// The text exactly as typed (never blank); none when closed without confirming.
QCoro::Task<std::optional<QString>> dEditName2(QString title, EditNameOptions options = {});

template <typename T>
struct PickerOption {
    PickerOption(T v, QString l, std::optional<QString> second = std::nullopt, Glyph g = Glyph::None,
                 GlyphWidget::ColorFn accentRole = nullptr, std::function<QWidget*(QWidget* parent)> lead = {})
        : value(std::move(v)),
          label(std::move(l)),
          secondLine(std::move(second)),
          icon(g),
          leading(std::move(lead)),
          accent(accentRole) {}
    T value;
    QString label;
    std::optional<QString> secondLine;
    Glyph icon = Glyph::None;
    // A ready-made badge content shown instead of the icon.
    std::function<QWidget*(QWidget* parent)> leading;
    // The badge colour role (primary when none).
    GlyphWidget::ColorFn accent = nullptr;
};

namespace detail {
struct PickerRowInfo {
    QString label;
    std::optional<QString> secondLine;
    Glyph icon = Glyph::None;
    std::function<QWidget*(QWidget*)> leading;
    GlyphWidget::ColorFn accent = nullptr;
};
QCoro::Task<std::optional<int>> pickIndex(QList<PickerRowInfo> rows, QString title, bool searchable);
}  // namespace detail

// The chosen option's value. A search field filters lists of more than 5 options.
template <typename T>
QCoro::Task<std::optional<T>> dPicker(QList<PickerOption<T>> options, QString title, bool searchable = false) {
    QList<detail::PickerRowInfo> rows;
    rows.reserve(options.size());
    for (const auto& o : options) rows.append({o.label, o.secondLine, o.icon, o.leading, o.accent});
    const std::optional<int> index = co_await detail::pickIndex(std::move(rows), std::move(title), searchable);
    if (!index || *index < 0 || *index >= options.size()) co_return std::optional<T>();
    co_return std::optional<T>(options[*index].value);
}

// Hours, minutes and seconds on a bottom sheet. "Zero" gives a zero duration.
QCoro::Task<std::optional<std::chrono::microseconds>> dEditDuration(std::chrono::microseconds start,
                                                                    std::optional<QString> title = std::nullopt);

struct SeasonalAdjust {
    bool enabled = false;
    int percent = 100;
    bool operator==(const SeasonalAdjust&) const = default;
};
// Opens over context's window; percent none means 100.
QCoro::Task<std::optional<SeasonalAdjust>> dEditSeasonalAdjust(QWidget* context, bool enabled,
                                                               std::optional<int> percent);

// What the icon and name dialog edits.
enum class dEditCardType_t { name_and_icon, icon_only, name_only };
QString toString(dEditCardType_t t);  // "dEditCardType_t.name_and_icon" …

struct EditIconOptions {
    std::optional<QString> currentName;
    // The icons offered; none: every catalogue entry that is not hidden.
    std::optional<QList<const CIcon*>> icons;
    dEditCardType_t type = dEditCardType_t::name_and_icon;
};
struct EditIconResult {
    std::optional<QString> name;  // absent for icon_only; at most 16 UTF-16 code units
    const CIcon* icon = nullptr;  // always set
};
QCoro::Task<std::optional<EditIconResult>> dEditIcon(const CIcon* current, EditIconOptions options = {});

// Cuts a name to 16 UTF-16 code units without leaving half of a surrogate pair.
QString cutCardName(const QString& name);

}  // namespace halvo
