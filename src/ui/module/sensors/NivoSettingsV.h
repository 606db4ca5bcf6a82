#pragma once
// A water-level sensor's reservoir: its shape and, for the measured shapes, the distances
// from the sensor to the surface when full and when empty and the volume; for a lookup
// table, the section of points (shown, not yet stored). Save sends the whole sensor; a
// passing save closes this page only, a failure keeps it and the edits.
#include "core/module/SensorCM1.h"
#include "ui/nav/Screen.h"
#include "ui/page/ModulePage.h"

class QScrollArea;

namespace halvo {

class NivoSettingsV final : public ModulePage {
    Q_OBJECT
public:
    // args.mid: the module; args.id: the sensor.
    NivoSettingsV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent = nullptr);

    const std::optional<SensorCM1>& sensor() const { return m_sensor; }
    bool isSaving() const { return m_saving; }
    bool isLookupEditing() const { return m_lookupEditing; }

    void save();

protected:
    void moduleChanged(const ModuleVM&) override {}
    void retranslate() override;

private:
    void load();
    void redraw();
    void scheduleRedraw();
    QWidget* buildBody();

    int64_t m_id;
    std::optional<SensorCM1> m_sensor;
    // The lookup table's points as the section shows them (not the sensor's own).
    QList<std::pair<double, double>> m_points{{10.5, 25.0}, {20.0, 50.0}, {35.2, 75.5}};
    bool m_lookupEditing = false;
    bool m_saving = false;
    bool m_redrawPending = false;
    QScrollArea* m_scroll;
};

}  // namespace halvo
