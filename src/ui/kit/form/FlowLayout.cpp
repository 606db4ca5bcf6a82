/*
 * Keeps an ordered list of layout items and places them row by row. arrange() does both jobs,
 * measuring for heightForWidth and placing for setGeometry, so the height promised and the rows
 * laid out follow the same wrapping.
 */
#include "ui/kit/form/FlowLayout.h"

#include <QWidget>
#include <algorithm>

namespace halvo {

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent), m_spacing(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { m_items.append(item); }

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size()) return nullptr;
    return m_items.takeAt(index);
}

void FlowLayout::moveItem(int from, int to) {
    if (from < 0 || from >= m_items.size() || to < 0 || to >= m_items.size() || from == to) return;
    m_items.move(from, to);
    invalidate();
}

void FlowLayout::insertWidget(int index, QWidget* w) {
    // Inserting bypasses QLayout::addWidget, so the widget has to be given its parent here.
    addChildWidget(w);
    m_items.insert(std::clamp<qsizetype>(index, 0, m_items.size()), new QWidgetItem(w));
    invalidate();
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, false);
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : m_items) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

int FlowLayout::arrange(const QRect& rect, bool measureOnly) const {
    const QMargins m = contentsMargins();
    const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    int x = 0, y = area.y(), lineHeight = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint().boundedTo(QSize(area.width(), QWIDGETSIZE_MAX));
        // In a width of 100 with spacing 8, items of 40, 40 and 30 put the third at 96, and 126 is
        // too wide, so it wraps. The test on x keeps the first item of a row from wrapping.
        if (x > 0 && x + hint.width() > area.width()) {
            x = 0;
            y += lineHeight + m_spacing;
            lineHeight = 0;
        }
        if (!measureOnly) {
            // QRect::right() is the last column inside, hence the + 1: in columns 0 to 99 a first
            // item 40 wide starts at 60.
            const int left = rtl ? area.right() + 1 - x - hint.width() : area.x() + x;
            item->setGeometry(QRect(QPoint(left, y), hint));
        }
        x += hint.width() + m_spacing;
        lineHeight = std::max(lineHeight, hint.height());
    }
    return y + lineHeight - rect.y() + m.bottom();
}

}  // namespace halvo
