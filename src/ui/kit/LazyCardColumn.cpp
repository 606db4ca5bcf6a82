/*
 * Sets up the lazy row list as a page of cards in one of two forms: with an empty state and room
 * for a floating button, or with neither. The list has one header slot, so added headers are
 * stacked in a container that is made on first use.
 */
#include "ui/kit/LazyCardColumn.h"

#include "ui/kit/CardColumn.h"
#include "ui/theme/Theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvo {

LazyCardColumn::LazyCardColumn(const QString& prefix, Glyph emptyGlyph, QWidget* parent)
    : LazyRowList(prefix + QStringLiteral(".scroll"), parent) {
    // 96 px below the last card so the floating "New" never covers it.
    setRowMargins(QMargins(Space::m, Space::m, Space::m, 96));
    setRowSpacing(Space::s);
    const EmptyListState e = makeEmptyListState(prefix, emptyGlyph);
    m_emptyTitle = e.title;
    m_emptyText = e.text;
    m_emptyAdd = e.add;
    setEmptyWidget(e.widget);
}

LazyCardColumn::LazyCardColumn(const QString& prefix, QWidget* parent)
    : LazyRowList(prefix + QStringLiteral(".scroll"), parent) {
    setRowMargins(QMargins(Space::m, Space::m, Space::m, Space::xxl));
    setRowSpacing(Space::m);
}

void LazyCardColumn::addHeader(QWidget* header, int spacingAfter) {
    if (!m_headers) {
        // It has no parent until setHeader moves it into the viewport, which then owns it.
        m_headers = new QWidget;
        m_headerColumn = new QVBoxLayout(m_headers);
        m_headerColumn->setContentsMargins(0, 0, 0, 0);
        m_headerColumn->setSpacing(0);
        setHeader(m_headers);
    }
    m_headerColumn->addWidget(header);
    if (spacingAfter > 0) m_headerColumn->addSpacing(spacingAfter);
}

void LazyCardColumn::setEmptyTexts(const QString& title, const QString& text, const QString& button) {
    // The three parts are set together, so one test covers them; a column without an empty state
    // ignores the texts.
    if (!m_emptyTitle) return;
    m_emptyTitle->setText(title);
    m_emptyText->setText(text);
    m_emptyAdd->setText(button);
}

}  // namespace halvo
