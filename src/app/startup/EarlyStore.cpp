#include "app/startup/EarlyStore.h"

#include "core/util/StartTimeline.h"
#include "net/vm/PrebuiltModuleList.h"
#include "store/DocumentDb.h"

#include <QPromise>
#include <QThreadPool>
#include <qcoro/qcorofuture.h>

namespace halvo::startup {

std::shared_ptr<EarlyStore> EarlyStore::start(QString path) {
    if (path.isEmpty()) path = DocumentDb::generatePath();
    std::shared_ptr<EarlyStore> early(new EarlyStore);
    auto dbPromise = std::make_shared<QPromise<std::shared_ptr<DocumentDb>>>();
    auto listPromise = std::make_shared<QPromise<List>>();
    early->m_db = dbPromise->future();
    early->m_list = listPromise->future();
    dbPromise->start();
    listPromise->start();
    QThreadPool::globalInstance()->start([dbPromise, listPromise, path] {
        std::shared_ptr<DocumentDb> db;
        std::shared_ptr<IDb> frozen;
        startMark("db-open-begun");
        try {
            db = DocumentDb::open(path);
            // Taken before the database is handed over: from then on only the UI thread
            // touches it, while this thread reads its own copy of the module stores.
            frozen = db->snapshot({db::configsStore(), db::statesStore(), db::datasStore()});
            dbPromise->addResult(db);
        } catch (...) {
            dbPromise->setException(std::current_exception());
        }
        startMark("db-opened");
        dbPromise->finish();
        if (frozen) {
            try {
                listPromise->addResult(PrebuiltModuleList::build(frozen));
                startMark("list-built");
            } catch (...) {
                listPromise->setException(std::current_exception());
            }
        }
        listPromise->finish();
    });
    return early;
}

EarlyStore::~EarlyStore() = default;

QCoro::Task<std::shared_ptr<DocumentDb>> EarlyStore::database() {
    QFuture<std::shared_ptr<DocumentDb>> opening = m_db;
    std::shared_ptr<DocumentDb> db = co_await opening;  // rethrows what the opening threw
    co_return db;
}

std::shared_ptr<PrebuiltModuleList> EarlyStore::prebuiltList(DocumentDb& db) {
    // Handed over once, and not kept: the first build takes it, later builds replace it.
    QFuture<List> list = std::exchange(m_list, QFuture<List>());
    if (!list.isValid() || (m_db.isFinished() && m_db.resultCount() == 0)) return nullptr;
    return std::make_shared<PrebuiltModuleList>(std::move(list), db);
}

}  // namespace halvo::startup
