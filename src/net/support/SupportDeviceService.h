#pragma once
// Loads the support device options: the account's modules from the backend, the stored
// configurations of both generations, and the modules the device list shows.
#include "core/support/SupportDeviceOptions.h"
#include "net/hub/IHubLinkView.h"

#include <functional>
#include <qcoro/qcorotask.h>

namespace halvo {

class ConfigDao;
class DataDao;

class SupportDeviceService {
public:
    using AccountModules = std::function<QCoro::Task<QList<SupportDeviceOption>>()>;
    // hub may be null (no hub registered): then the device list adds nothing.
    SupportDeviceService(const ConfigDao& configs, const DataDao& datas, AccountModules accountModules,
                         const IHubLinkView* hub = nullptr);

    // Fails only when the stored configurations cannot be read; a failing backend call
    // costs just the account's options and is logged.
    QCoro::Task<QList<SupportDeviceOption>> loadSupportDeviceOptions();

private:
    const ConfigDao& m_configs;
    const DataDao& m_datas;
    AccountModules m_accountModules;
    const IHubLinkView* m_hub;
};

}  // namespace halvo
