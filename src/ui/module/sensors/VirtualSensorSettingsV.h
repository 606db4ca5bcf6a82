#pragma once
// A virtual (test) sensor of a module: its name, run-time flags and up to four generated
// values with their patterns. A value's settings can be applied at once without being kept
// ("Apply"), the whole definition stored in the module ("Save definition"), or the sensor
// deleted. The sensor comes from the stored list, else from the module; while the page is
// open it follows the stored list (fields the user has not touched take the module's new
// values) and Refresh asks the module. English only, laid out left to right in every
// language. One request at a time; a failure keeps the page and the edits.
#include "core/module/SensorCM1.h"
#include "ui/nav/Screen.h"
#include "ui/page/ModulePage.h"

class QPushButton;
class QScrollArea;

namespace halvo {

class IconButton;

class VirtualSensorSettingsV final : public ModulePage {
    Q_OBJECT
public:
    // args.mid: the module; args.id: the sensor.
    VirtualSensorSettingsV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent = nullptr);

    const std::optional<SensorCM1>& sensor() const { return m_sensor; }
    bool isLoading() const { return m_loading; }
    bool isBusy() const { return m_busy; }
    QString errorText() const { return m_error; }

    // Reads the sensor again from the module (the stored list when the module cannot be read).
    void load();
    void addValue();
    void removeValue(int index);
    void applyValue(int index);
    void applyAll();
    void saveDefinition();
    void deleteSensor();

    // Back with edits not saved asks to discard them, as the other editors do.
    QCoro::Task<bool> mayLeave() override;

protected:
    void moduleChanged(const ModuleVM&) override {}
    void linkChanged(bool reachable) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> loadTask(bool askModule);
    std::optional<SensorCM1> storedSensor() const;
    void followStored();
    void showFields();
    QCoro::Task<> applyAllTask();
    bool beginBusy();
    void endBusy();
    void failed(const QString& text);
    void redraw();
    // Every request waits for the module's link and for the running one.
    void updateButtons();
    void scheduleRedraw();
    QWidget* buildBody();
    QWidget* buildValueCard(int index, int columns);
    int valueColumns() const;

    int64_t m_id;
    std::optional<SensorCM1> m_sensor;
    // The sensor as last read, filled in: what the user's edits are told apart from.
    std::optional<SensorCM1> m_read;
    bool m_loading = true;
    bool m_busy = false;
    bool m_redrawPending = false;
    QString m_error;
    int m_drawnColumns = 0;
    bool m_drawnWideFlags = false;
    QScrollArea* m_scroll;
    QWidget* m_bar;
    IconButton* m_refresh;
    IconButton* m_delete;
    QPushButton* m_applyAll;
    QPushButton* m_save;
};

}  // namespace halvo
