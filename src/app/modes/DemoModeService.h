#pragma once
// The app mode (normal, demo, offline), kept in the box "demo_mode" under "app_mode", with
// the two built-in demo modules that exist in the local stores only while demo mode is on.
#include "core/json/Json.h"
#include "core/time/Clock.h"
#include "store/IDb.h"
#include "store/IKeyValueBox.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace halvo {

enum class AppMode { normal, demo, offline };
QString toString(AppMode mode);  // "normal", "demo", "offline"
// "demo" and "offline" by name; anything else is normal.
AppMode parseAppMode(const std::optional<Json>& stored);

class DemoModeService : public QObject {
    Q_OBJECT
public:
    static inline const QString kDemoPhone = QStringLiteral("+17044409318");
    static inline const QString kDemoMid1 = QStringLiteral("DEMO-PELI-001");
    static inline const QString kDemoMid2 = QStringLiteral("DEMO-PELI-002");

    // box: the "demo_mode" box, or none to open it in init(). The store receives the demo
    // modules.
    DemoModeService(std::shared_ptr<IDb> db, std::shared_ptr<IKeyValueBox> box = nullptr,
                    Clock& clock = Clock::defaultClock(), QObject* parent = nullptr);

    // The registered service, or nullptr.
    static DemoModeService* I();

    // Reads the stored mode (opening the box when none was given).
    QCoro::Task<> init();

    AppMode appMode() const { return m_mode; }
    bool isDemoMode() const { return m_mode == AppMode::demo; }
    bool isOfflineMode() const { return m_mode == AppMode::offline; }
    bool isSpecialMode() const { return m_mode != AppMode::normal; }
    bool shouldBlockRemoteCalls() const { return isSpecialMode(); }

    // Stores "demo", then writes the demo modules (the module list follows the writes). A failure
    // while seeding reaches the caller and leaves the mode demo.
    QCoro::Task<> enableDemoMode();
    // Stores "offline"; nothing is written to the stores.
    QCoro::Task<> enableOfflineMode();
    // Stores "normal"; leaving demo mode deletes the demo modules' documents, nothing else.
    QCoro::Task<> disableSpecialMode();

    static std::optional<QString> resolveDemoPhone(const QString& phone);
    static bool isDemoPhone(const QString& phone) { return resolveDemoPhone(phone).has_value(); }
    static QString normalizePhoneDigits(const QString& text);

    // The ten canned module events, timed back from now.
    static std::vector<Json> getDemoEvents(Clock& clock = Clock::defaultClock());
    static void showDemoModeMessage();
    static void showOfflineModeMessage();

    // The documents of the demo modules as they are seeded at the given moment: store
    // "datas" documents with their keys, then the state maps (before their reading as
    // state records).
    struct SeedDoc {
        QString key;
        Json map;
    };
    static std::vector<SeedDoc> demoDatas(const QString& mid, Micros now);
    static Json demoState(const QString& mid, Micros now);

Q_SIGNALS:
    void modeChanged(halvo::AppMode mode);

private:
    QCoro::Task<> setMode(AppMode mode);
    void seedDemoData();
    void clearDemoData();

    std::shared_ptr<IDb> m_db;
    std::shared_ptr<IKeyValueBox> m_box;
    Clock& m_clock;
    AppMode m_mode = AppMode::normal;
};

}  // namespace halvo
