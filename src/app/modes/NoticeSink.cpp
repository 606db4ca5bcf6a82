/*
 * Passes each notice to one process-wide sink, created on first use, or logs its text while that
 * sink is empty; setting an empty function returns to logging.
 */
#include "app/modes/NoticeSink.h"

#include "core/log/LogA.h"

namespace halvo {

namespace {
ServiceNoticeSink& sink() {
    static ServiceNoticeSink s;
    return s;
}
}  // namespace

void setServiceNoticeSink(ServiceNoticeSink s) { sink() = std::move(s); }

void showServiceNotice(const QString& text, ServiceNoticeKind kind, std::chrono::milliseconds duration) {
    if (sink()) {
        sink()(text, kind, duration);
        return;
    }
    LogA::i(QStringLiteral("[NOTICE] ") + text);
}

}  // namespace halvo
