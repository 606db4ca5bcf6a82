#include "ui/sensors/ModuleSensorsArea.h"

#include "ui/security/WSS_ON_OFF.h"
#include "ui/sensors/SensorCards.h"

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
    const bool sensorsMoved = vm.sensors_v1 != m_vm.sensors_v1 || vm.sensors_v0 != m_vm.sensors_v0;
    m_vm = vm;
    if (sensorsMoved) rebuildCards();
    syncSecurity();
    updateVisibility();
}

int ModuleSensorsArea::columnsFor(int width) { return width >= 860 ? 2 : 1; }

void ModuleSensorsArea::rebuildCards() {
    for (QWidget* c : std::as_const(m_cardList)) delete c;
    m_cardList.clear();
    for (const SensorVM1& s : m_vm.sensors()) m_cardList << new DeviceCard3(m_vm, s, m_context, m_cards);
    for (const ModuleSensorV0& s : m_vm.legacySensors()) m_cardList << new LegacySensorCard(s, m_cards);
    markCards();
    placeCards();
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
        m_grid->addWidget(m_cardList[i], i / m_cols, i % m_cols);
        m_cardList[i]->show();
    }
    for (int c = 0; c < 2; ++c) m_grid->setColumnStretch(c, c < m_cols ? 1 : 0);
}

void ModuleSensorsArea::syncSecurity() {
    if (!m_vm.hasSecuritySystemCapability()) {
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
