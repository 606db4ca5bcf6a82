/*
 * Exercises the process-wide service registry: lookup by type, replacement, the registration hook,
 * permanent entries against transient ones, and the order in which services are destroyed. Some of
 * the small local services query the registry from their own destructors and leave what they saw
 * in static members or a shared log, which the cases read afterwards. As the registry is global,
 * cleanup() resets it after each case, so nothing registered in one reaches the next.
 */
#include "core/util/ServiceRegistry.h"
#include "support/TestRegistry.h"

#include <QtTest>

using namespace halvo;

namespace {
struct Plain {
    int n = 0;
};
struct WithHook {
    // A count rather than a flag, so that a second call of the hook would show.
    int hookRuns = 0;
    void onRegistered() { ++hookRuns; }
};
// Looks a service up while being destroyed, as a service may in its destructor.
struct LooksUpOnDestroy {
    ~LooksUpOnDestroy() { seen = ServiceRegistry::find<Plain>() != nullptr; }
    // Static, because the object is already gone when the test reads the result.
    static inline bool seen = false;
};
// Services that write down when they go and which of the others they could still reach.
template <int N>
struct Logged {
    // Each N has its own pointer, so all three must be set before any of these services dies; the
    // destructor writes through it unchecked.
    static inline QStringList* log = nullptr;
    ~Logged() {
        *log << QStringLiteral("%1 sees %2%3%4")
                    .arg(N)
                    .arg(ServiceRegistry::find<Logged<1>>() ? QStringLiteral("1") : QString())
                    .arg(ServiceRegistry::find<Logged<2>>() ? QStringLiteral("2") : QString())
                    .arg(ServiceRegistry::find<Logged<3>>() ? QStringLiteral("3") : QString());
    }
};
}  // namespace

class ServiceRegistryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ServiceRegistry::reset(); }

    void findsByTypeAndReplaces() {
        QVERIFY(ServiceRegistry::find<Plain>() == nullptr);
        // A missing service is null from find() but an exception from get().
        QVERIFY_THROWS_EXCEPTION(AppError, ServiceRegistry::get<Plain>());
        ServiceRegistry::put(std::make_shared<Plain>(Plain{1}));
        QCOMPARE(ServiceRegistry::get<Plain>().n, 1);
        // A second put() of the same type replaces the first, so one remove() is enough to leave
        // nothing registered.
        ServiceRegistry::put(std::make_shared<Plain>(Plain{2}));
        QCOMPARE(ServiceRegistry::get<Plain>().n, 2);
        QVERIFY(!ServiceRegistry::isRegistered<WithHook>());
        ServiceRegistry::remove<Plain>();
        QVERIFY(!ServiceRegistry::isRegistered<Plain>());
    }

    void hookRunsOnceAtRegistration() {
        auto s = std::make_shared<WithHook>();
        ServiceRegistry::put(s);
        QCOMPARE(s->hookRuns, 1);
        QCOMPARE(ServiceRegistry::find<WithHook>(), s.get());
    }

    void permanentSurvivesClearTransientButNotReset() {
        // The second argument marks an entry permanent; without it the entry is transient.
        ServiceRegistry::put(std::make_shared<Plain>(), true);
        ServiceRegistry::put(std::make_shared<WithHook>());
        ServiceRegistry::putValue(QStringLiteral("version"), QStringLiteral("1.0+1"), true);
        ServiceRegistry::putValue(QStringLiteral("other"), 5);
        ServiceRegistry::clearTransient();
        QVERIFY(ServiceRegistry::isRegistered<Plain>());
        QVERIFY(!ServiceRegistry::isRegistered<WithHook>());
        QCOMPARE(ServiceRegistry::value(QStringLiteral("version")).toString(), QStringLiteral("1.0+1"));
        QVERIFY(!ServiceRegistry::value(QStringLiteral("other")).isValid());
        ServiceRegistry::reset();
        QVERIFY(!ServiceRegistry::isRegistered<Plain>());
        QVERIFY(!ServiceRegistry::hasValue(QStringLiteral("version")));
    }

    // The hub is registered after the shell it tells of failures; when the app goes down the
    // hub fails its pending requests and their waiters still reach the shell.
    void newestGoesFirst_data() {
        QTest::addColumn<bool>("everything");
        QTest::addColumn<QStringList>("expected");
        // Registered as 2, 1, 3 and destroyed in reverse. Service 3 still finds 1 and 2 but no
        // longer itself, 1 finds only 2, and 2 finds nothing, which leaves the trailing space.
        QTest::newRow("reset") << true << QStringList{"3 sees 12", "1 sees 2", "2 sees "};
        // Service 2 is permanent here, so it has logged nothing when the lists are compared.
        QTest::newRow("clear transient") << false << QStringList{"3 sees 12", "1 sees 2"};
    }
    void newestGoesFirst() {
        QFETCH(bool, everything);
        QFETCH(QStringList, expected);
        QStringList log;
        Logged<1>::log = Logged<2>::log = Logged<3>::log = &log;
        // The order of registration differs from the order of the numbers, so sorting by number
        // could not give the expected log.
        ServiceRegistry::put(std::make_shared<Logged<2>>(), true);
        ServiceRegistry::put(std::make_shared<Logged<1>>());
        ServiceRegistry::put(std::make_shared<Logged<3>>());
        if (everything) ServiceRegistry::reset();
        else ServiceRegistry::clearTransient();
        QCOMPARE(log, expected);
        // Destroys the permanent service left by the "clear transient" row while the local log it
        // writes to still exists.
        ServiceRegistry::reset();
    }

    void destructorMayUseRegistry() {
        ServiceRegistry::put(std::make_shared<Plain>());
        ServiceRegistry::put(std::make_shared<LooksUpOnDestroy>());
        // The registry holds the only reference, so removal runs the destructor, and Plain is
        // still registered for it to find.
        ServiceRegistry::remove<LooksUpOnDestroy>();
        QVERIFY(LooksUpOnDestroy::seen);
    }
};
HALVO_TEST(ServiceRegistryTest)

#include "tst_serviceregistry.moc"
