#pragma once
// The editor of one security entry: a wired sensor, an RF sensor ("Edit Sensor": name, zone,
// siren, chime) or a keyfob ("Edit Command": name, action). It never talks to the module:
// Save hands the edited entry back to the list, which writes it at once, so Save waits
// while the module cannot be reached; back hands back nothing.
#include "core/security/SSSensor.h"
#include "ui/nav/ScreenContext.h"
#include "ui/page/PageBase.h"

class QPushButton;

namespace halvo {

class ModuleLinkLine;
class SecurityChoiceRow;
class WSwitchField;
class WTextField;

class RFSensorEditV final : public PageBase {
    Q_OBJECT
public:
    static constexpr int kMaxName = 16;  // UTF-16 units

    // mid: the module the entry belongs to.
    RFSensorEditV(const ScreenContext& ctx, const QString& mid, const SSSensor& sensor);

    // The name check: the problem text, empty when the name passes. A name blank after
    // trimming would be stored empty, so it is refused like an empty one.
    static QString nameProblem(const QString& name);

    std::optional<SSSensorZone> chosenZone() const { return m_zone; }
    std::optional<SSRemoteAction> chosenAction() const { return m_action; }
    // The entry Save would return now (without the checks).
    SSSensor result() const;

    void chooseZone(SSSensorZone zone);
    void chooseAction(SSRemoteAction action);
    void _onSave();

protected:
    void retranslate() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void refreshChoices();

    ScreenContext m_ctx;
    SSSensor m_sensor;
    std::optional<SSSensorZone> m_zone;
    std::optional<SSRemoteAction> m_action;
    WTextField* m_name;
    QString m_lastName;
    WSwitchField* m_siren = nullptr;
    WSwitchField* m_chime = nullptr;
    QList<QPair<SecurityChoiceRow*, int>> m_zoneRows;
    QList<QPair<SecurityChoiceRow*, int>> m_actionRows;
    QPushButton* m_save;
    ModuleLinkLine* m_link;
    bool m_done = false;
};

}  // namespace halvo
