#pragma once
// The sheet that puts one module into the user's home locations: a tick per location and
// a way to create a location on the spot. Save stores the module's locations; a location
// created here is stored at once, even when the sheet is then cancelled.
#include "core/module/ModuleVM.h"
#include "core/prefs/HomeLocationsPrefs.h"
#include "ui/kit/DialogOverlay.h"

#include <QSet>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLayout;
class QLabel;
class QVBoxLayout;

namespace halvo {

class HomeLocationsPrefsDao;

// Asks for a location's name: the trimmed text, or none when the user cancelled.
using LocationNamePrompt = std::function<QCoro::Task<std::optional<QString>>()>;

class HomeLocationAssignmentSheet final : public DialogOverlay {
    Q_OBJECT
public:
    HomeLocationAssignmentSheet(QWidget* host, std::shared_ptr<HomeLocationsPrefsDao> dao, ModuleVM module,
                                LocationNamePrompt askName);

    // The location ids ticked now, in location order.
    QStringList selection() const;
    QCheckBox* row(const QString& locationId) const;
    const HomeLocationsPrefs& prefs() const { return m_prefs; }

    void save();
    void addLocation();

private:
    void rebuildRows();
    void store(HomeLocationsPrefs prefs);

    std::shared_ptr<HomeLocationsPrefsDao> m_dao;
    ModuleVM m_module;
    LocationNamePrompt m_askName;
    HomeLocationsPrefs m_prefs;
    QSet<QString> m_ticked;
    QWidget* m_rows;
    QVBoxLayout* m_rowsLayout;
    bool m_asking = false;
};

// The frame both location sheets share: the grip, a pin beside the title over the
// subtitle, and a divider; answers the sheet's column for the body and the footer.
QVBoxLayout* locationSheetColumn(DialogOverlay* sheet, QLabel* title, QLabel* subtitle);

// Empties layout; its widgets are deleted on a later turn, since the button that asked for
// this may still be inside its click.
void clearLayoutLater(QLayout* layout);

// The location name prompt of the home screens: "Create location", or "Rename location"
// with the current name filled in.
QCoro::Task<std::optional<QString>> promptHomeLocationName(std::optional<QString> initialValue = std::nullopt);

// Opens the sheet over the application window for module and completes once it has
// closed; nothing without a window or a preferences store.
QCoro::Task<> showHomeLocationAssignment(std::shared_ptr<HomeLocationsPrefsDao> dao, ModuleVM module,
                                         LocationNamePrompt askName = {});

}  // namespace halvo
