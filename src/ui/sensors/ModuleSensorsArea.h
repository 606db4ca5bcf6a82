#pragma once
// What a module block shows above its outputs: the security arm control for a module with
// a security system, then one card per sensor (generation-1 sensors in the module's order,
// then the legacy water-level sensors), two to a row from a width of 860. Hidden when the
// module has neither.
#include "core/module/ModuleVM.h"
#include "ui/security/WSS_ON_OFF.h"
#include "ui/sensors/SensorRenderers.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class QGridLayout;
class QVBoxLayout;

namespace halvo {

class ModuleSensorsArea final : public QWidget {
    Q_OBJECT
public:
    // pages: what a virtual or water-level card opens; none: the cards offer no editor.
    ModuleSensorsArea(const ModuleVM& vm, SecurityTap securityTap, QWidget* parent = nullptr,
                      SensorCardContext pages = {});

    // Takes the module's new view model: cards show their sensors' new readings in place (they
    // keep the keys and their place in the Tab order); a card made again for another sensor
    // takes the keys the card before it had.
    void setModule(const ModuleVM& vm);
    const ModuleVM& module() const { return m_vm; }
    // The sensor cards in their order (generation-1 cards, then legacy cards).
    const QList<QWidget*>& cards() const { return m_cardList; }
    int columnCount() const { return m_cols; }
    // The arm control, present for a module with a security system.
    WSS_ON_OFF* securityControl() const { return m_security; }
    // Two cards to a row from a width of 860.
    static int columnsFor(int width);
    // False while the module cannot be reached: every card marks its values as its last
    // report (dim: draws them faint too; false where the block around is dimmed already).
    void setCurrent(bool current, bool dim = true);
    bool isCurrent() const { return m_current; }

protected:
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void rebuildCards();
    // The same number of sensors: a card takes its sensor's new readings in place; only a card
    // whose place now holds another sensor is made again.
    void replaceChangedCards(const QList<SensorVM1>& before);
    void placeCards();
    void updateVisibility();
    void syncSecurity();
    void markCards();

    ModuleVM m_vm;
    SecurityTap m_securityTap;
    SensorCardContext m_context;
    QVBoxLayout* m_securityHost;
    WSS_ON_OFF* m_security = nullptr;
    QWidget* m_cards;
    QGridLayout* m_grid;
    QList<QWidget*> m_cardList;
    int m_cols = 1;
    bool m_current = true, m_dim = true;
};

}  // namespace halvo
