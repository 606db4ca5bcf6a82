#pragma once
// The road every domain command takes: the module's send options, one request through the
// central path judged by the reply test, and the store patch after a passing reply. The store's
// typed change events redraw what the patch touched: nothing here rebuilds the module list.
#include "core/module/ModuleVM.h"
#include "net/commands/CommandDeps.h"
#include "net/commands/Outcome.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace halvo {

struct SendOptions;

class CommandRoad : public QObject {
    Q_OBJECT
public:
    CommandRoad(std::shared_ptr<const CommandDeps> deps, QObject* parent)
        : QObject(parent), m_shared(std::move(deps)), m_deps(*m_shared) {}

    // Local when the module's socket is connected (with its address), cloud when its cloud
    // access is enabled.
    static SendOptions sendOptionsFor(const ModuleVM& module);
    // The text of a failed delivery when the module said nothing more precise.
    static QString errorSendingText();

    // Sends the request; a reply that passes the reply test is a success carrying it, any
    // other reply or none a failure with the text to show (the module's own error text
    // first). Never throws.
    QCoro::Task<Outcome> send(ModuleVM module, Json request);

    // Runs a store patch after a passed reply: a throwing patch turns the outcome into a
    // failure (the module has the change; the local copy is read again by the next sync).
    Outcome patchStore(const QString& mid, Outcome delivered, const std::function<bool()>& patch);

    // send, then patchStore with the reply.
    QCoro::Task<Outcome> sendAndPatch(ModuleVM module, Json request, std::function<bool()> patch);

    const CommandDeps& deps() const { return m_deps; }

protected:
    std::shared_ptr<const CommandDeps> m_shared;
    const CommandDeps& m_deps;
};

}  // namespace halvo
