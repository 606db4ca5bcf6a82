/*
 * Builds the six domain command objects over one shared immutable copy of the dependencies and
 * gives each the facade as QObject parent, so Qt deletes them with it.
 */
#include "net/commands/Commands.h"

namespace halvo {

Commands::Commands(CommandDeps deps, QObject* parent)
    : QObject(parent),
      m_deps(std::make_shared<const CommandDeps>(std::move(deps))),
      m_outputs(new commands::Outputs(m_deps, this)),
      m_collections(new commands::Collections(m_deps, this)),
      m_settings(new commands::ModuleSettings(m_deps, this)),
      m_access(new commands::ModuleAccess(m_deps, this)),
      m_notifications(new commands::Notifications(m_deps, this)),
      m_security(new commands::Security(m_deps, this)) {}

}  // namespace halvo
