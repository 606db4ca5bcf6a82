#include "ui/kit/CardColumn.h"

#include "ui/kit/Buttons.h"
#include "ui/kit/Kit.h"
#include "ui/kit/PopupMenu.h"
#include "ui/theme/Theme.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace halvo {

EmptyListState makeEmptyListState(const QString& prefix, Glyph glyph) {
    EmptyListState e;
    e.widget = new QWidget;
    e.widget->setObjectName(prefix + QStringLiteral(".empty"));
    // Centred by stretches, not by the layout's alignment: an aligned layout gives its items
    // their size hints, and the wrapped text got the height of a wider line than it was given,
    // so its first and last lines were cut.
    auto* emptyCol = new QVBoxLayout(e.widget);
    emptyCol->setSpacing(Space::m);
    emptyCol->addStretch(1);
    auto* badge = new GlyphWidget(glyph, 48);
    badge->setColorFn([](const ColorScheme& c) { return c.primary; });
    emptyCol->addWidget(badge, 0, Qt::AlignHCenter);
    e.title = new QLabel;
    e.title->setObjectName(prefix + QStringLiteral(".emptyTitle"));
    e.title->setFont(Theme::font(TextStyle::TitleMedium, QFont::DemiBold));
    e.title->setAlignment(Qt::AlignCenter);
    e.text = new QLabel;
    e.text->setObjectName(prefix + QStringLiteral(".emptyText"));
    e.text->setWordWrap(true);
    e.text->setAlignment(Qt::AlignCenter);
    e.text->setMaximumWidth(420);
    QSizePolicy wide = e.text->sizePolicy();
    wide.setHorizontalPolicy(QSizePolicy::Expanding);
    e.text->setSizePolicy(wide);
    // The text takes all the width up to its maximum, the rest goes to both sides evenly.
    auto* textRow = new QHBoxLayout;
    textRow->setContentsMargins(0, 0, 0, 0);
    textRow->addStretch(1);
    textRow->addWidget(e.text, 1000);
    textRow->addStretch(1);
    e.add = makeButton(ButtonKind::Filled, prefix + QStringLiteral(".createFirst"), nullptr, Glyph::Plus);
    emptyCol->addWidget(e.title);
    emptyCol->addLayout(textRow);
    emptyCol->addWidget(e.add, 0, Qt::AlignHCenter);
    emptyCol->addStretch(1);
    return e;
}

CardColumn::CardColumn(const QString& prefix, Glyph emptyGlyph, QWidget* parent) : QScrollArea(parent) {
    // 96 px below the last card so the floating "New" never covers it.
    buildBody(prefix, 96, Space::s);
    const EmptyListState e = makeEmptyListState(prefix, emptyGlyph);
    m_empty = e.widget;
    m_emptyTitle = e.title;
    m_emptyText = e.text;
    m_emptyAdd = e.add;
    m_list->addWidget(m_empty, 1);
    m_list->addStretch(0);
}

CardColumn::CardColumn(const QString& prefix, QWidget* parent) : QScrollArea(parent) {
    buildBody(prefix, Space::xxl, Space::m);
    m_list->addStretch(1);
}

void CardColumn::buildBody(const QString& prefix, int bottomMargin, int spacing) {
    setObjectName(prefix + QStringLiteral(".scroll"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    m_list = new QVBoxLayout(body);
    m_list->setContentsMargins(Space::m, Space::m, Space::m, bottomMargin);
    m_list->setSpacing(spacing);
    setWidget(body);
}

void CardColumn::addHeader(QWidget* header, int spacingAfter) {
    m_list->insertWidget(m_headers++, header);
    if (spacingAfter > 0) {
        m_list->insertSpacing(m_headers++, spacingAfter);
    }
}

void CardColumn::setEmptyTexts(const QString& title, const QString& text, const QString& button) {
    if (!m_empty) return;
    m_emptyTitle->setText(title);
    m_emptyText->setText(text);
    m_emptyAdd->setText(button);
}

void CardColumn::placeCards(const QList<QWidget*>& cards) {
    const bool moved = cards != m_placed;
    if (moved) {
        for (QWidget* c : std::as_const(m_placed))
            if (!cards.contains(c)) m_list->removeWidget(c);
        for (QWidget* c : cards) m_list->removeWidget(c);
        // Cards go after the headers and before the empty state (or the closing stretch).
        int at = m_empty ? m_list->indexOf(m_empty) : m_list->count() - 1;
        for (QWidget* c : cards) m_list->insertWidget(at++, c);
        m_placed = cards;
        // A layout shows a widget it has just taken only on the next turn of the event loop,
        // and places it later still: a card that came with this change would ignore a click
        // made right after it. Shown (unless its page hid it on purpose) and placed now.
        for (QWidget* c : cards)
            if (!(c->isHidden() && c->testAttribute(Qt::WA_WState_ExplicitShowHide))) c->setVisible(true);
    }
    if (m_empty) {
        m_empty->setVisible(cards.isEmpty());
        if (cards.isEmpty()) {
            // The empty state stands in the middle of what is visible, not at the top.
            const int h = viewport()->height();
            m_empty->setMinimumHeight(h > 280 ? h - 130 : h);
        }
    }
    if (moved && isVisible()) {
        m_list->activate();
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(this, &request);
    }
}

void popupGlyphMenu(QWidget* owner, QWidget* anchor, const QList<GlyphMenuEntry>& entries) {
    auto* menu = new QMenu(owner);
    menu->setObjectName(owner->objectName() + QStringLiteral(".menuPopup"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const GlyphMenuEntry& e : entries) {
        if (e.separatorBefore) menu->addSeparator();
        QAction* a = menu->addAction(Glyphs::icon(e.glyph, e.color, 18), e.text);
        a->setObjectName(e.objectName);
        QObject::connect(a, &QAction::triggered, owner, [run = e.run] {
            if (run) run();
        });
    }
    // Under the anchor, toward the reading end, and inside the window: a ⋮ at the card's end
    // would otherwise open it past the window's edge.
    const QPoint from = anchor->mapToGlobal(QPoint(isRTL(anchor) ? anchor->width() : 0, anchor->height()));
    const QPoint at = detail::placeInside(from, menu->sizeHint(), anchor->window());
    menu->popup(at);
    menu->move(at);  // QMenu places itself against the screen once more
}

void popupRunEditDeleteMenu(QWidget* owner, QWidget* anchor, std::function<void()> runOnce, std::function<void()> edit,
                            std::function<void()> remove) {
    const ColorScheme& c = Theme::colors();
    popupGlyphMenu(owner, anchor,
                   {{Glyph::PlayCircle, c.primary, QCoreApplication::translate("CardMenu", "Run once"),
                     QStringLiteral("runOnce"), std::move(runOnce)},
                    {Glyph::Pencil, c.onSurfaceVariant, QCoreApplication::translate("CardMenu", "Edit"),
                     QStringLiteral("edit"), std::move(edit)},
                    {Glyph::Trash, c.error, QCoreApplication::translate("CardMenu", "Delete"), QStringLiteral("delete"),
                     std::move(remove), true}});
}

}  // namespace halvo
