/*
 * Keeps an optional arm control and a grid of sensor cards in step with one module's view model.
 * The constructor and setModule take the same steps: cards first, then the arm control, then
 * visibility, which reads the results of both. m_cardList is the order the rest follows: its first
 * entries match m_vm.sensors() index by index, legacy cards come after them, and grid places are
 * worked out from the index. A change of width only moves cards, while a change of language or
 * direction makes them anew. Keyboard focus is carried from an old card to its successor by object
 * name.
 */
#include "ui/sensors/ModuleSensorsArea.h"

#include "ui/security/WSS_ON_OFF.h"
#include "ui/sensors/SensorCards.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace halvo {

ModuleSensorsArea::ModuleSensorsArea(const ModuleVM& vm, SecurityTap securityTap, QWidget* parent,
                                     SensorCardContext pages)
    : QWidget(parent), m_vm(vm), m_securityTap(std::move(securityTap)), m_context(std::move(pages)) {
    setObjectName(QStringLiteral("moduleSensors-") + vm.mid);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    m_securityHost = new QVBoxLayout;
    m_securityHost->setContentsMargins(0, 0, 0, 0);
    col->addLayout(m_securityHost);
    m_cards = new QWidget(this);
    m_grid = new QGridLayout(m_cards);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(12);
    col->addWidget(m_cards);
    rebuildCards();
    syncSecurity();
    updateVisibility();
}

void ModuleSensorsArea::setModule(const ModuleVM& vm) {
    // Every rebuilt view model carries new lists, so they are compared by what they hold: a
    // module's packets mostly leave its sensors as they were, and a card made again would
    // cost its making and take the keys from a user on it.
    const QList<SensorVM1> before = m_vm.sensors();
    // Taken before m_vm is overwritten. This class has no in-place path for legacy cards, so a
    // change in one of them leads to a full rebuild.
    const bool legacyMoved = vm.legacySensors() != m_vm.legacySensors();
    m_vm = vm;
    // replaceChangedCards reads both lists with one index, so it runs only when their sizes are
    // equal.
    if (legacyMoved || before.size() != m_vm.sensors().size()) rebuildCards();
    else if (before != m_vm.sensors()) replaceChangedCards(before);
    syncSecurity();
    updateVisibility();
}

// A width of 859 gives one column, 860 gives two.
int ModuleSensorsArea::columnsFor(int width) { return width >= 860 ? 2 : 1; }

namespace {
// The name of the widget inside card that has the keys (the card's own, or one of its
// buttons'), so the card made in its place can take them back; empty when none has them.
QString focusInside(const QWidget* card) {
    // isAncestorOf is false for the card itself, hence the separate comparison with it.
    const QWidget* f = QApplication::focusWidget();
    return f && (f == card || card->isAncestorOf(f)) ? f->objectName() : QString();
}

void giveFocusBack(QWidget* card, const QString& name) {
    if (name.isEmpty()) return;
    // findChild looks only below the card, so the card's own name is compared first. If the name
    // is gone, the card itself takes the focus.
    QWidget* target = card->objectName() == name ? card : card->findChild<QWidget*>(name);
    (target ? target : card)->setFocus(Qt::OtherFocusReason);
}
}  // namespace

void ModuleSensorsArea::replaceChangedCards(const QList<SensorVM1>& before) {
    const QList<SensorVM1>& now = m_vm.sensors();
    for (qsizetype i = 0; i < now.size(); ++i) {
        if (now[i] == before[i]) continue;
        // The index fits because the cards of sensors() stand before the legacy cards in the list.
        QWidget* old = m_cardList[i];
        // setSensor refuses a sensor of another id or renderer; only then is a new card made
        // below.
        if (auto* same = qobject_cast<DeviceCard3*>(old); same && same->setSensor(now[i])) continue;
        auto* card = new DeviceCard3(m_vm, now[i], m_context, m_cards);
        card->setCurrent(m_current, m_dim);
        // Read while the old card still exists, since its focus and object names go with it.
        const QString focused = focusInside(old);
        // replaceWidget hands back the old layout item, which the caller owns. The old widget is
        // not deleted with it and goes separately, after the focus has moved.
        delete m_grid->replaceWidget(old, card);
        m_cardList[i] = card;
        card->show();
        giveFocusBack(card, focused);
        delete old;
    }
}

void ModuleSensorsArea::rebuildCards() {
    QString focused;
    for (QWidget* c : std::as_const(m_cardList))
        if (focused.isEmpty()) focused = focusInside(c);
    for (QWidget* c : std::as_const(m_cardList)) delete c;
    m_cardList.clear();
    for (const SensorVM1& s : m_vm.sensors()) m_cardList << new DeviceCard3(m_vm, s, m_context, m_cards);
    for (const ModuleSensorV0& s : m_vm.legacySensors()) m_cardList << new LegacySensorCard(s, m_cards);
    markCards();
    placeCards();
    // If no new card carries the name, its sensor has gone and the focus is not set again.
    for (QWidget* c : std::as_const(m_cardList))
        if (!focused.isEmpty() && (c->objectName() == focused || c->findChild<QWidget*>(focused))) {
            giveFocusBack(c, focused);
            break;
        }
}

void ModuleSensorsArea::setCurrent(bool current, bool dim) {
    if (current == m_current && dim == m_dim) return;
    m_current = current;
    m_dim = dim;
    markCards();
}

void ModuleSensorsArea::markCards() {
    for (QWidget* c : std::as_const(m_cardList)) {
        if (auto* card = qobject_cast<DeviceCard3*>(c)) card->setCurrent(m_current, m_dim);
        else if (auto* legacy = qobject_cast<LegacySensorCard*>(c)) legacy->setCurrent(m_current, m_dim);
    }
}

void ModuleSensorsArea::placeCards() {
    while (m_grid->count() > 0) delete m_grid->takeAt(0);
    for (int i = 0; i < m_cardList.size(); ++i) {
        // Row and column follow from the index: with two columns, card 3 lands in row 1, column 1.
        m_grid->addWidget(m_cardList[i], i / m_cols, i % m_cols);
        m_cardList[i]->show();
    }
    // Column 1 is set back to 0 in the one-column layout; with its old stretch it would keep a
    // share of the width while empty.
    for (int c = 0; c < 2; ++c) m_grid->setColumnStretch(c, c < m_cols ? 1 : 0);
}

void ModuleSensorsArea::syncSecurity() {
    if (!m_vm.hasSecuritySystemCapability()) {
        // Deleting null does nothing, so this also serves a module that had no control. The
        // pointer must be cleared, as updateVisibility tests it.
        delete m_security;
        m_security = nullptr;
        return;
    }
    if (m_security) m_security->setModule(m_vm);
    else {
        m_security = new WSS_ON_OFF(m_vm, m_securityTap, this);
        m_securityHost->addWidget(m_security);
    }
}

void ModuleSensorsArea::updateVisibility() {
    m_cards->setVisible(!m_cardList.isEmpty());
    setVisible(!m_cardList.isEmpty() || m_security);
}

void ModuleSensorsArea::resizeEvent(QResizeEvent* e) {
    const int cols = columnsFor(e->size().width());
    if (cols != m_cols) {
        m_cols = cols;
        placeCards();
    }
    QWidget::resizeEvent(e);
}

void ModuleSensorsArea::changeEvent(QEvent* e) {
    // Value labels depend on the language and its direction.
    if (e->type() == QEvent::LanguageChange || e->type() == QEvent::LayoutDirectionChange) rebuildCards();
    QWidget::changeEvent(e);
}

}  // namespace halvo
