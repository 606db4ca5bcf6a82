#pragma once
// The one door to what a screen can ask of a module, split by domain:
//   outputs()        output and input settings
//   collections()    schedules, rules, automatic controls, scenes, groups, sensors
//   moduleSettings() the module's configuration and local configuration
//   moduleAccess()   cloud access, hiding, forgetting, deleting
//   notifications()  alert channels, per-user alarm alerts, event history, SIM alerts
//   security()       security sensors and settings, RF and IR codes
// Saves, deletes and runs are named save…/delete…/run… and hand back an Outcome: passed
// the reply test, or the text to show. None of them shows a failure, navigates or closes a
// page; the store is patched only after a passing reply. New screens use this facade, not
// Handlers.
#include "net/commands/Collections.h"
#include "net/commands/ModuleAccess.h"
#include "net/commands/ModuleSettings.h"
#include "net/commands/Notifications.h"
#include "net/commands/Outputs.h"
#include "net/commands/Security.h"

#include <QObject>
#include <memory>

namespace halvo {

class Commands final : public QObject {
    Q_OBJECT
public:
    explicit Commands(CommandDeps deps, QObject* parent = nullptr);

    commands::Outputs& outputs() const { return *m_outputs; }
    commands::Collections& collections() const { return *m_collections; }
    commands::ModuleSettings& moduleSettings() const { return *m_settings; }
    commands::ModuleAccess& moduleAccess() const { return *m_access; }
    commands::Notifications& notifications() const { return *m_notifications; }
    commands::Security& security() const { return *m_security; }

    const CommandDeps& deps() const { return *m_deps; }

private:
    std::shared_ptr<const CommandDeps> m_deps;
    commands::Outputs* m_outputs;
    commands::Collections* m_collections;
    commands::ModuleSettings* m_settings;
    commands::ModuleAccess* m_access;
    commands::Notifications* m_notifications;
    commands::Security* m_security;
};

}  // namespace halvo
