#pragma once
// Emptying a layout that is about to be filled anew.
#include <QLayout>
#include <QWidget>

namespace halvo {

// The layout's widgets leave the widget tree at once (hidden, without a parent), so lookups
// by name, focus chains and paints never meet them again, and are deleted once the event
// that led here has returned (a row may be clearing its own list from its click). Nested
// layouts are emptied the same way.
inline void clearLayout(QLayout* layout) {
    if (!layout) return;
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clearLayout(inner);
        }
        delete item;
    }
}

}  // namespace halvo
