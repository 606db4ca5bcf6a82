/*
 * Collects the modules a user can pick for a support request from the stores, the backend account
 * and the hub's device list, then merges them into one list of options. Only the backend step
 * suspends, and the hub is read after it, so the service and the hub must live until the task
 * ends.
 */
#include "net/support/SupportDeviceService.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "store/ConfigDao.h"
#include "store/DataDao.h"

namespace halvo {

SupportDeviceService::SupportDeviceService(const ConfigDao& configs, const DataDao& datas,
                                           AccountModules accountModules, const IHubLinkView* hub)
    : m_configs(configs), m_datas(datas), m_accountModules(std::move(accountModules)), m_hub(hub) {}

QCoro::Task<QList<SupportDeviceOption>> SupportDeviceService::loadSupportDeviceOptions() {
    // The store answers at once; both reads happen before the backend call as the stored
    // state at the moment of asking.
    QList<ConfigM> stored = m_configs.query();
    stored += m_datas.queryConfigs();

    QList<SupportDeviceOption> account;
    // An empty function means no account source; calling it would throw.
    if (m_accountModules) {
        try {
            account = co_await m_accountModules();
        } catch (...) {
            // The account list stays empty and the merge goes on with the local modules.
            LogA::e(QStringLiteral("Failed to load account devices for support: ") +
                    errorText(std::current_exception()));
        }
    }

    if (m_hub) {
        for (const WsListEntry& e : m_hub->deviceEntries()) {
            if (e.show == false) continue;
            if (e.config) {
                stored << *e.config;
            } else {
                // Without a configuration the entry still counts, carried by a record that has
                // just its mid set.
                ConfigM only;
                only.mid = e.mid;
                stored << only;
            }
        }
    }
    co_return mergeSupportDeviceOptions(account, stored);
}

}  // namespace halvo
