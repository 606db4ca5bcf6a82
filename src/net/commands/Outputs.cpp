/*
 * Saves one output or input of a module by pairing the request that carries the item with a
 * closure that updates the stored list, and handing both to sendAndPatch. The closure finds the
 * item by id, not position, so a reordered stored list is still patched correctly.
 */
#include "net/commands/Outputs.h"

#include "core/util/AppError.h"
#include "net/commands/CollectionEdit.h"
#include "net/jrpc/JRPC.h"
#include "store/DataDao.h"


namespace halvo::commands {

namespace {
// Replaces the stored item with the same "i" (never the one at that position); a list
// without it fails the save's store step.
template <DocumentItem T>
std::function<bool()> replaceStored(DataDao* data, const char* type, const QString& mid, T item) {
    // Captures mid and item by value because both callers move the module away right after
    // building this closure; a reference into it would not hold.
    return [data, type, mid, item] {
        return collection_edit::patch<T>(*data, type, mid, collection_edit::Missing::skip, [&](QList<T>& items) {
            for (T& existing : items) {
                if (existing.id == item.id) {
                    existing = item;
                    return;
                }
            }
            throw AppError(QStringLiteral("no stored %1 item with this id").arg(QLatin1String(type)));
        });
    };
}
}  // namespace

QCoro::Task<Outcome> Outputs::saveOutput(ModuleVM module, DoutM1 output) {
    auto patch = replaceStored(m_deps.data, collection::Douts, module.mid, output);
    co_return co_await sendAndPatch(std::move(module), JRPC::dout_upsert(output), std::move(patch));
}

QCoro::Task<Outcome> Outputs::saveInput(ModuleVM module, DinM1 input) {
    auto patch = replaceStored(m_deps.data, collection::Dins, module.mid, input);
    co_return co_await sendAndPatch(std::move(module), JRPC::din_upsert(input), std::move(patch));
}

}  // namespace halvo::commands
