#pragma once
// The local database opened, and the cached module list built from it, on a pool thread
// that main() starts as soon as the application is named: the file is read and its records
// parsed while the window, the fonts, the style and the first stages are made, so that the
// signed-in home finds its list ready.
//
// The database still belongs to its own stage: "local-database" awaits it, fails with the
// opening's error and registers it. The list is offered to the first build of the module
// list, which takes it only while no module record was written after the open; else that
// build reads the store as always.
#include "net/vm/ModuleVMList.h"

#include <QFuture>
#include <QString>
#include <memory>
#include <qcoro/qcorotask.h>
#include <vector>

namespace halvo {
class DocumentDb;
class PrebuiltModuleList;
}  // namespace halvo

namespace halvo::startup {

class EarlyStore final {
public:
    // Starts opening the database at path (the app's own file when empty). Only once no
    // other running instance of the app can be writing it.
    static std::shared_ptr<EarlyStore> start(QString path = {});
    ~EarlyStore();
    EarlyStore(const EarlyStore&) = delete;
    EarlyStore& operator=(const EarlyStore&) = delete;

    // The opened database (the same one on every call); rethrows what the opening threw.
    QCoro::Task<std::shared_ptr<DocumentDb>> database();
    // For the first build of the module list, on the UI thread once database() has
    // answered; null after a failed open and on a second call.
    std::shared_ptr<PrebuiltModuleList> prebuiltList(DocumentDb& db);

private:
    EarlyStore() = default;
    using List = ModuleVMList;
    QFuture<std::shared_ptr<DocumentDb>> m_db;
    QFuture<List> m_list;
};

}  // namespace halvo::startup
