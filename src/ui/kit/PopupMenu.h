#pragma once
// A pop-up menu at a screen position that returns the chosen entry's value, or none when it
// is dismissed. The menu is awaited, never run in a nested event loop.
#include "ui/kit/Glyph.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace halvo {

template <typename T>
struct MenuEntry {
    T value;
    QString label;
    bool enabled = true;
    Glyph glyph = Glyph::None;  // drawn before the label when set
};

namespace detail {
struct MenuRow {
    QString label;
    bool enabled = true;
    Glyph glyph = Glyph::None;
};
// Where a menu of this size opens from the anchor so that it lies inside the window.
QPoint placeInside(QPoint anchor, QSize size, const QWidget* window);
// The index of the chosen entry.
QCoro::Task<std::optional<int>> showMenuIndex(QPoint globalPos, QList<MenuRow> entries);
}  // namespace detail

class PopupMenu {
public:
    template <typename T>
    static QCoro::Task<std::optional<T>> show_menu(QPoint globalPos, QList<MenuEntry<T>> entries) {
        QList<detail::MenuRow> rows;
        for (const auto& e : entries) rows.append({e.label, e.enabled, e.glyph});
        const std::optional<int> i = co_await detail::showMenuIndex(globalPos, std::move(rows));
        if (!i || *i < 0 || *i >= entries.size()) co_return std::optional<T>();
        co_return std::optional<T>(entries[*i].value);
    }
};

}  // namespace halvo
