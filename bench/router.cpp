// Inbound packet road: framed state packets of 200 modules through the packet router into
// the store and on to the after-packet callback, against a baseline of the bare work that
// any road must do (decode the frame, write the state record).
//
// Every module has its configuration and all collections stored at the revisions its state
// packets report, as in a running client: the sync compares and fetches nothing. Each
// packet is timed alone; the report gives packets per second and p50/p99 per packet.
#include "core/json/Json.h"
#include "core/log/LogA.h"
#include "net/hub/IModuleRequests.h"
#include "net/log/PacketLogger.h"
#include "net/router/PacketRouter.h"
#include "store/ConfigDao.h"
#include "store/ConfigMerge.h"
#include "store/DataDao.h"
#include "store/DocumentDb.h"
#include "store/StateDao.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace halvo;
using Clk = std::chrono::steady_clock;

namespace {

constexpr int kModules = 200;
constexpr int kRounds = 150;  // 30 000 packets per road

// A road that must never be taken: a steady-state client fetches nothing.
class NoRequests final : public IModuleRequests {
public:
    // Read after the run by throughRouter, which ends the program with status 1 unless it is still
    // 0.
    int sent = 0;
    QCoro::Task<std::optional<Json>> send_v2(Json, SendOptions) override {
        ++sent;
        co_return std::nullopt;
    }
};

// The number stays four digits wide for the modules used here (1000 to 1199), so every mid has 12
// characters, such as A1B2C3D41007 for m = 7.
std::string midOf(int m) { return "A1B2C3D4" + std::to_string(1000 + m); }

Json collectionDoc(const std::string& mid, const char* type, int revision, int items) {
    Json list = Json::array();
    for (int i = 0; i < items; ++i) list.push_back(Json::object({{"i", i}, {"n", "Item " + std::to_string(i)}}));
    return Json::object({{"t", type}, {"mid", mid}, {"_c", revision}, {"items", std::move(list)}});
}

// A framed state packet of one module, 1-3 KB depending on its sensor count.
std::string stateFrame(int m) {
    const std::string mid = midOf(m);
    Json p = Json::object();
    p["t"] = "state";
    p["rssi"] = -55 - m % 20;
    p["s"] = 1;
    p["douts"] = m % 256;
    p["dins"] = m % 16;
    p["tmpr"] = 21.5 + m % 7;
    p["hmdt"] = 40.25;
    // Gives 2 to 201 for 200 modules, so no two share an address. throughRouter builds its local
    // socket URL with the same expression, and the two must stay in step.
    p["ip"] = "192.168.1." + std::to_string(m % 250 + 2);
    // The modulo keeps this group at two digits, 10 to 89.
    p["mac"] = "AA:BB:CC:DD:" + std::to_string(10 + m % 80) + ":EE";
    p["name"] = "Module " + std::to_string(m) + " of the house";
    p["uptime"] = 86400 + m;
    // The v_ values from here down have to match the revisions that seed stores: 7 for the
    // configuration, 4 for dins and douts, 5 for sensors, and so on. Change a number in one place
    // only and the packet no longer reports what is stored.
    p["v_c"] = 7;
    p["v_s"] = 3;
    p["v_i"] = 2;
    p["v_douts"] = 4;
    p["v_dins"] = 4;
    p["v_sensors"] = 5;
    p["v_scenes"] = 1;
    p["v_groups"] = 1;
    p["v_acs"] = 1;
    Json sensors = Json::array();
    // Sensor counts run from 17 to 63 and then start over: m = 46 gives 63, m = 47 gives 17 again.
    const int count = 17 + m % 47;
    for (int i = 0; i < count; ++i) {
        Json values = Json::array({20.5 + i, 41.0 + i % 5, nullptr});
        sensors.push_back(Json::object({{"i", i}, {"values", std::move(values)}, {"s", 1}}));
    }
    p["sensors"] = std::move(sensors);
    Json frame = Json::object();
    frame["header"] = Json::object({{"type", "EVT"}, {"src", mid}, {"seq", 100 + m}});
    frame["payload"] = Json::object({{"params", std::move(p)}});
    return dumpJson(frame);
}

// Must run before the first packet is routed. It stores one configuration, eight collections of
// eight items and one bstat document per module.
void seed(DataDao& data) {
    for (int m = 0; m < kModules; ++m) {
        const std::string mid = midOf(m);
        data.upsertConfig(Json::object({{"t", "config"},
                                        {"mid", mid},
                                        {"_c", 7},
                                        {"cf", 64 | 8192 | 4 | 128 | 256},
                                        {"type", 3},
                                        {"v", "3.12.4"}}),
                          ConfigTransport::remote);
        const std::pair<const char*, int> revisions[] = {{"dins", 4},   {"douts", 4},  {"sensors", 5}, {"scenes", 1},
                                                         {"groups", 1}, {"scheds", 3}, {"ifts", 2},    {"acs", 1}};
        for (const auto& [type, rev] : revisions) data.set(collectionDoc(mid, type, rev, 8));
        data.upsertBStat(Json::object(
            {{"t", "bstat"}, {"mid", mid}, {"online", true}, {"_cnt", 1}, {"uat", "2024-05-01T10:00:00Z"}}));
    }
}

struct Figures {
    double perSecond = 0;
    double p50us = 0;
    double p99us = 0;
    double maxUs = 0;
};

// Takes its samples by value because it sorts them, and needs at least one. The rate is the packet
// count over the sum of the timed spans, so work between packets does not lower it. With 30 000
// samples, p50 is the element at index 15 000 and p99 the one at 29 700.
Figures figures(std::vector<double> us) {
    std::sort(us.begin(), us.end());
    double total = 0;
    for (double v : us) total += v;
    Figures f;
    f.perSecond = us.size() / (total / 1e6);
    f.p50us = us[us.size() / 2];
    f.p99us = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    f.maxUs = us.back();
    return f;
}

void print(const char* name, const Figures& f, const Figures* base) {
    std::printf("%-44s %9.0f packets/s   p50 %7.1f us   p99 %7.1f us   max %8.1f us", name, f.perSecond, f.p50us,
                f.p99us, f.maxUs);
    // Time per packet is the inverse of the rate, so the baseline's rate goes on top: 10 000
    // against 4 000 packets/s prints 2.50x.
    if (base) std::printf("   (%.2fx the baseline's time per packet)", base->perSecond / f.perSecond);
    std::printf("\n");
}

// Decode and write the state record, nothing else.
Figures baseline(const QString& dir, const std::vector<QString>& frames) {
    auto db = DocumentDb::open(QDir(dir).filePath(QStringLiteral("baseline.db")));
    StateDao states(db);
    std::vector<double> us;
    us.reserve(frames.size() * kRounds);
    for (int r = 0; r < kRounds; ++r) {
        for (const QString& text : frames) {
            // The clock starts before the text is parsed, so decoding is part of the cost here
            // just as in throughRouter.
            const auto t0 = Clk::now();
            const WsMessage msg = WsMessage::fromText(text);
            Json params = msg.json->at("payload").at("params");
            // The sender's id is in the frame's header only, so it is copied into the parameters
            // before the state is made from them.
            params["mid"] = msg.json->at("header").at("src");
            StateM state = StateM::fromMap(params);
            state.uat = Clock::system().now();
            states.setSnapshot(state, false, false);
            us.push_back(std::chrono::duration<double, std::micro>(Clk::now() - t0).count());
        }
    }
    return figures(std::move(us));
}

// Runs one router road on a database file of its own, so the cloud and local roads do not see each
// other's records. Seeding and building each Delivery stay outside the timed span.
Figures throughRouter(const QString& dir, const std::vector<QString>& frames, bool isLocal) {
    auto db = DocumentDb::open(QDir(dir).filePath(isLocal ? QStringLiteral("local.db") : QStringLiteral("cloud.db")));
    auto data = std::make_shared<DataDao>(db);
    seed(*data);
    // Declared before the router, which gets a plain pointer to it, so it is destroyed after the
    // router.
    NoRequests requests;
    PacketRouter router({data, std::make_shared<StateDao>(db), std::make_shared<ConfigDao>(db), &requests, nullptr});

    int after = 0;
    std::vector<double> us;
    us.reserve(frames.size() * kRounds);
    for (int r = 0; r < kRounds; ++r) {
        // The index is needed as well as the frame: frame m was built for module m, and the URL
        // and mid below are derived from the same number.
        for (size_t m = 0; m < frames.size(); ++m) {
            PacketRouter::Delivery d;
            d.isLocal = isLocal;
            d.sourceUrl = isLocal ? QStringLiteral("ws://192.168.1.%1:80/ws").arg(m % 250 + 2)
                                  : QStringLiteral("wss://cloud.example/ws?redacted=1");
            d.localMid = QString::fromStdString(midOf(int(m)));
            d.afterPacket = [&after]() -> QCoro::Task<> {
                ++after;
                co_return;
            };
            const int before = after;
            const auto t0 = Clk::now();
            router.handle(WsMessage::fromText(frames[m]), std::move(d));
            // Turns the event loop once, inside the timed span, only when the callback has not yet
            // run by the time handle returns.
            if (after == before) QCoreApplication::processEvents();
            us.push_back(std::chrono::duration<double, std::micro>(Clk::now() - t0).count());
        }
    }
    // The figures count only if each packet reached its callback, 200 * 150 = 30 000 in all, and
    // nothing was fetched. Otherwise the run stops without printing this road's line.
    if (after != int(frames.size()) * kRounds || requests.sent != 0) {
        std::fprintf(stderr, "router bench: %d of %zu packets completed, %d fetches sent\n", after,
                     frames.size() * kRounds, requests.sent);
        std::exit(1);
    }
    return figures(std::move(us));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    LogA::setPrintEnabled(false);
    // On the disk, not in memory: appending each record is part of the cost.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench_router_XXXXXX"));

    std::vector<QString> frames;
    // Starting at the two extremes lets the first frame set both. QString counts UTF-16 units,
    // which equal bytes here because the frames are plain ASCII.
    size_t smallest = SIZE_MAX, largest = 0;
    for (int m = 0; m < kModules; ++m) {
        frames.push_back(QString::fromStdString(stateFrame(m)));
        smallest = std::min(smallest, size_t(frames.back().size()));
        largest = std::max(largest, size_t(frames.back().size()));
    }
    std::printf("Packet router: %d modules, state frames %zu-%zu bytes, %d packets per road\n", kModules, smallest,
                largest, kModules * kRounds);
    // Runs first because both router lines are printed as a ratio to it. All three roads get the
    // same prebuilt frames.
    const Figures base = baseline(dir.path(), frames);
    print("baseline: decode + write state", base, nullptr);
    PacketLogger::resetForTests();
    print("router, cloud socket (decode..after-packet)", throughRouter(dir.path(), frames, false), &base);
    PacketLogger::resetForTests();
    print("router, local sockets (decode..after-packet)", throughRouter(dir.path(), frames, true), &base);
    return 0;
}
