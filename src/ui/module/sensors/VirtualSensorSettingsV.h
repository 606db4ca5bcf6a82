#pragma once
// A virtual (test) sensor of a module: its name, run-time flags and up to four generated
// values with their patterns. A value's settings can be applied at once without being kept
// ("Apply"), the whole definition stored in the module ("Save definition"), or the sensor
// deleted. The sensor comes from the stored list, else from the module. English only, laid
// out left to right in every language. One request at a time; a failure keeps the page and
// the edits.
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

    void load();
    void addValue();
    void removeValue(int index);
    void applyValue(int index);
    void applyAll();
    void saveDefinition();
    void deleteSensor();

protected:
    void moduleChanged(const ModuleVM&) override {}
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> loadTask();
    QCoro::Task<> applyAllTask();
    bool beginBusy();
    void endBusy();
    void failed(const QString& text);
    void redraw();
    void scheduleRedraw();
    QWidget* buildBody();
    QWidget* buildValueCard(int index, int columns);
    int valueColumns() const;

    int64_t m_id;
    std::optional<SensorCM1> m_sensor;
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
