#pragma once
// Whether this build must, should or may be updated, as the backend decides per
// installation. The check fails open: a failure never blocks the app unless a still-valid
// decision (in practice a cached required one) already says so.
#include "app/startup/AppInfo.h"
#include "core/json/Json.h"
#include "core/time/Clock.h"
#include "store/IKeyValueBox.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

enum class AppUpdateMode { none, recommended, persistent, required };
QString appUpdateModeName(AppUpdateMode mode);
std::optional<AppUpdateMode> appUpdateModeFromName(const QString& name);

struct AppUpdateMessage {
    QString title;
    QString body;

    // Absent or non-text fields read as empty text.
    static AppUpdateMessage fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const AppUpdateMessage&) const = default;
};

struct AppUpdateDecision {
    AppUpdateMode mode = AppUpdateMode::none;
    QString reason = QStringLiteral("unknown");
    int64_t policyRevision = 0;
    std::optional<QString> latestVersion;
    std::optional<int64_t> latestBuild;
    std::optional<QUrl> updateUrl;
    std::optional<AppUpdateMessage> message;
    std::optional<int64_t> remindAfterHours;
    Micros checkedAt{};
    Micros validUntil{};
    std::optional<Micros> enforcementStartsAt;

    // Mode none, valid for 300 s from the moment.
    static AppUpdateDecision none(QString reason, Micros moment);
    // The whole answer, or nullopt when any rule fails.
    static std::optional<AppUpdateDecision> tryParse(const Json& value);
    bool isValidAt(Micros moment) const { return validUntil > moment; }
    Json toJson() const;
};

class AppUpdatePolicyService final : public QObject {
    Q_OBJECT
public:
    // Sends the request body to "/app-updates/check" and gives the reply body.
    using CheckCall = std::function<QCoro::Task<Json>(Json body)>;

    static constexpr std::chrono::milliseconds kRequestTimeout{4000};
    static constexpr std::chrono::seconds kRefreshThrottle{900};

    struct Options {
        QString environment = QStringLiteral("production");
        QString channel = QStringLiteral("default");
        std::function<QString()> localeTag;  // "fa", "en-US"; empty gives "en"
    };

    AppUpdatePolicyService(CheckCall check, AppInfo info, IKeyValueBox& box, Clock& clock, Options options,
                           QObject* parent = nullptr);
    ~AppUpdatePolicyService() override;

    QCoro::Task<> initializeAndCheck();
    QCoro::Task<> refresh(bool force = false);
    QCoro::Task<> handleResumed();

    const AppUpdateDecision& decision() const { return m_decision; }
    std::optional<int64_t> continuedPersistentRevision() const { return m_continuedRevision; }
    const QString& installationId() const { return m_installationId; }
    const AppInfo& appInfo() const { return m_info; }

    bool showRequired() const;
    bool showPersistent() const;
    bool showRecommended() const;
    void continuePersistent();
    void dismissRecommended();

    // "dev" or "prod" as the request and the cache scope name the environment.
    QString environmentName() const;
    QString cacheScope() const;
    Json requestBody() const;

    static bool isUsableInstallationId(const QString& id);
    static QString newInstallationId();

Q_SIGNALS:
    // The decision was replaced or its observers are asked to look again.
    void decisionChanged();

private:
    struct Flight;
    QCoro::Task<> performRefresh(std::shared_ptr<Flight> flight);
    void applyDecision(AppUpdateDecision decision);
    void loadOrCreateInstallationId();
    void loadCachedDecision();

    CheckCall m_check;
    AppInfo m_info;
    IKeyValueBox& m_box;
    Clock& m_clock;
    Options m_options;
    QString m_installationId;
    AppUpdateDecision m_decision;
    std::optional<int64_t> m_continuedRevision;
    std::optional<int64_t> m_lastRefreshStartMs;  // monotonic
    std::shared_ptr<Flight> m_inFlight;
};

}  // namespace halvo
