#pragma once
// The modules whose stored data (configuration, state, collections) a store's writes
// touched since the last clear, each once, in the order first written. Commands only write
// the store and the module list rebuilds from these writes, so this is what a command
// redraws.
#include "store/IDb.h"
#include "store/StoreChanges.h"

#include <QObject>
#include <QStringList>

namespace halvo::test {

class ModuleWrites final : public QObject {
public:
    explicit ModuleWrites(StoreChanges& changes) {
        connect(&changes, &StoreChanges::recorded, this, [this](const StoreChange& c) {
            const bool moduleStore =
                c.store == db::configsStore() || c.store == db::statesStore() || c.store == db::datasStore();
            if (moduleStore && !c.mid.isEmpty() && !mids.contains(c.mid)) mids << c.mid;
        });
    }
    void clear() { mids.clear(); }

    QStringList mids;
};

}  // namespace halvo::test
