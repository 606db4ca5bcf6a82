#pragma once
// "Security Zones & Keyfobs": a module's wired sensors, RF sensors and keyfobs (the "sss"
// list of its configuration). Adds an entry by catching the code the module reports when a
// device's button is pressed (or by choosing a wired input), edits and deletes entries, and
// writes the whole list back after each change. A received code marks its card for 800 ms.
#include "core/security/SSSensor.h"
#include "net/hub/HubPacket.h"
#include "ui/nav/Screen.h"
#include "ui/page/ModulePage.h"

#include <chrono>

class QPushButton;
class QScrollArea;

namespace halvo {

class RFSensorCard;

class RFSensorsV final : public ModulePage {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kHighlight{800};

    RFSensorsV(const ScreenContext& ctx, const ScreenArgs& args);

    // The entries shown, in the module's order.
    QList<SSSensor> shownSensors() const;
    bool isWaitingForCode() const { return m_waiting.has_value(); }
    bool isBusy() const { return m_busy; }
    bool hasConnectionError() const { return m_connectionError; }
    // Decimal texts of the codes received in the last 800 ms.
    const QStringList& recentCodes() const { return m_recent; }
    // The cards shown now, in list order (wireless, wired, remote).
    QList<RFSensorCard*> cards() const;

    void _init();
    void _onAddSensor();
    void _cancelWaitingForCode();
    void _onEditSensor(int index);
    void _onDeleteSensor(int index);
    void _handleWsData(const HubPacket& packet);

protected:
    void moduleChanged(const ModuleVM&) override;
    void moduleMissing() override;
    void viewChanged(const ModuleVMList& modules) override;
    void retranslate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void withCode(SSSensorType kind, int64_t code);
    void _addSensor(const SSSensor& sensor);
    void _setConfig(QList<SSSensor> list, const QString& logLine);
    // The position of the chosen entry in list: the one at index when it still matches,
    // else the first with the same rid (when it has one) or the same code.
    static int findEntry(const QList<SSSensor>& list, const SSSensor& entry, int index);
    void rebuild();
    void updateHighlights();

    QScrollArea* m_scroll;
    QPushButton* m_add;
    QList<SSSensor> m_sensors;
    QList<QPair<RFSensorCard*, SSSensor>> m_cards;
    std::optional<SSSensorType> m_waiting;  // the kind whose code is awaited
    QStringList m_recent;
    bool m_busy = false;
    bool m_connectionError = false;
    bool m_flowOpen = false;  // a sheet or the editor of the add flow is open
};

}  // namespace halvo
