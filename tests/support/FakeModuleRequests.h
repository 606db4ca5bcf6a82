#pragma once
// The one fake of the central module request road: answers from a script and records what
// was asked and how. An answer can be held back on an injected clock (a slow module) or a
// little while on the event loop (as a real road's answer comes later).
#include "core/json/Json.h"
#include "core/time/Clock.h"
#include "net/hub/IModuleRequests.h"

#include <QStringList>
#include <QTimer>
#include <chrono>
#include <functional>
#include <qcoro/qcorotimer.h>
#include <vector>

namespace halvo::test {

class FakeModuleRequests final : public IModuleRequests {
public:
    struct Call {
        Json request;
        SendOptions options;
        QString method() const { return json::scalarText(json::find(request, "method")).value_or(QString()); }
    };
    // Returns the reply, nullopt for "no reply"; may call options.onDeviceError first.
    std::function<std::optional<Json>(const Json& request, const SendOptions& options)> respond;
    std::vector<Call> calls;
    // When set, each answer comes this much later on the event loop, as a real road's would.
    std::chrono::milliseconds delay{0};
    // When set with a clock, each answer waits this long on that clock (advance it to answer).
    Clock* clock = nullptr;
    std::chrono::milliseconds hold{0};

    QCoro::Task<std::optional<Json>> send_v2(Json request, SendOptions options) override {
        calls.push_back({request, options});
        if (clock && hold.count() > 0) co_await clock->sleep(hold);
        if (delay.count() > 0) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(delay);
            co_await timer;
        }
        if (!respond) co_return std::nullopt;
        co_return respond(request, options);
    }
    QStringList methods() const {
        QStringList out;
        for (const Call& c : calls) out << c.method();
        return out;
    }
    // Every request is answered with this reply.
    void replyAlways(Json reply) {
        respond = [reply = std::move(reply)](const Json&, const SendOptions&) { return std::optional<Json>(reply); };
    }
};

}  // namespace halvo::test
