/*
 * Drives the AvahiPoll function table of the Qt adapter the way the Avahi library would, without a
 * daemon. Watches are tried on a real pipe and the real event loop, time-outs on a fake clock.
 * Both callbacks count into a Calls object passed as userdata, which the test functions then
 * compare and which has to live as long as the watch or time-out that points to it.
 */
#include "platform/avahi/AvahiQtPoll.h"
#include "support/FakeClock.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <sys/time.h>
#include <unistd.h>

using namespace halvo;
using namespace std::chrono_literals;

namespace {

struct Calls {
    int watch = 0;
    AvahiWatchEvent lastEvent = AvahiWatchEvent(0);
    AvahiWatchEvent seenByGetEvents = AvahiWatchEvent(0);
    int timeout = 0;
    const AvahiPoll* api = nullptr;
    bool freeInCallback = false;
};

void onWatch(AvahiWatch* w, int fd, AvahiWatchEvent event, void* userdata) {
    auto* c = static_cast<Calls*>(userdata);
    ++c->watch;
    c->lastEvent = event;
    // Asked from inside the callback, where the adapter must report the event it is delivering.
    c->seenByGetEvents = c->api->watch_get_events(w);
    char buf[16];
    // Empties the pipe; a byte left behind would keep it readable and call the watch again,
    // spoiling the exact counts.
    if (event & AVAHI_WATCH_IN) (void)::read(fd, buf, sizeof buf);
    // The library frees a watch from inside its own callback, as after a hang-up.
    if (c->freeInCallback) c->api->watch_free(w);
}

void onTimeout(AvahiTimeout* t, void* userdata) {
    auto* c = static_cast<Calls*>(userdata);
    ++c->timeout;
    if (c->freeInCallback) c->api->timeout_free(t);
}

// Avahi takes absolute wall-clock times, not delays. Microseconds past a full second are carried:
// at .900000 s, 200 ms more gives 1100000, stored as one more second and 100000.
timeval inMs(int ms) {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    tv.tv_sec += ms / 1000;
    tv.tv_usec += (ms % 1000) * 1000;
    if (tv.tv_usec >= 1000000) {
        tv.tv_sec += 1;
        tv.tv_usec -= 1000000;
    }
    return tv;
}

}  // namespace

// The adapter that runs the Avahi client on the Qt event loop.
class TestAvahiQtPoll : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void watchesFollowTheirFileAndMayFreeThemselves() {
        int fds[2];
        QCOMPARE(::pipe(fds), 0);
        test::FakeClock clock;
        auto poll = std::make_unique<platform::AvahiQtPoll>(clock);
        Calls calls;
        calls.api = poll->api();
        AvahiWatch* w = calls.api->watch_new(calls.api, fds[0], AVAHI_WATCH_IN, onWatch, &calls);
        QVERIFY(w);
        QCoreApplication::processEvents();
        QCOMPARE(calls.watch, 0);

        QCOMPARE(::write(fds[1], "x", 1), 1);
        QTRY_COMPARE(calls.watch, 1);
        QCOMPARE(calls.lastEvent, AVAHI_WATCH_IN);
        QCOMPARE(calls.seenByGetEvents, AVAHI_WATCH_IN);

        // Interest withdrawn: data waits unseen.
        calls.api->watch_update(w, AvahiWatchEvent(0));
        QCOMPARE(::write(fds[1], "y", 1), 1);
        QTest::qWait(20);
        QCOMPARE(calls.watch, 1);

        calls.api->watch_update(w, AVAHI_WATCH_IN);
        calls.freeInCallback = true;
        // The unread y is enough to run the callback again without a new write.
        QTRY_COMPARE(calls.watch, 2);
        QCOMPARE(poll->watchCount(), 0);
        QCOMPARE(::write(fds[1], "z", 1), 1);
        QTest::qWait(20);
        QCOMPARE(calls.watch, 2);
        // The poll goes before the descriptors are closed, so it is never left watching a closed
        // one.
        poll.reset();
        ::close(fds[0]);
        ::close(fds[1]);
    }

    void timeoutsRunOnTheClock() {
        test::FakeClock clock;
        auto poll = std::make_unique<platform::AvahiQtPoll>(clock);
        Calls calls;
        calls.api = poll->api();
        const timeval due = inMs(5000);
        AvahiTimeout* t = calls.api->timeout_new(calls.api, &due, onTimeout, &calls);
        // 5000 ms is bracketed at 4900 and 5100, since the due time was read from the real clock
        // and the steps come from the fake one.
        clock.advance(4900ms);
        QCOMPARE(calls.timeout, 0);
        clock.advance(200ms);
        QCOMPARE(calls.timeout, 1);

        // The time-out object survives being disabled, so the same pointer can be re-armed below.
        calls.api->timeout_update(t, nullptr);  // disabled
        clock.advance(60s);
        QCOMPARE(calls.timeout, 1);

        const timeval past = inMs(-1000);  // already due: runs at once
        calls.api->timeout_update(t, &past);
        calls.freeInCallback = true;
        clock.advance(0ms);
        QCOMPARE(calls.timeout, 2);
        QCOMPARE(poll->timeoutCount(), 0);

        // Left-over time-outs and watches are freed with the poll.
        calls.api->timeout_new(calls.api, nullptr, onTimeout, &calls);
        QCOMPARE(poll->timeoutCount(), 1);
        poll.reset();
        QCoreApplication::processEvents();
    }
};

HALVO_TEST(TestAvahiQtPoll)
#include "tst_avahi_poll.moc"
