#pragma once
// Notices raised by services, which have no widgets of their own: the application's window
// installs the sink that shows them; without one they are only logged.
#include <QString>
#include <chrono>
#include <functional>

namespace halvo {

// toast: a floating notice; dialog: an information dialog with one button; error: an error notice.
enum class ServiceNoticeKind { toast, dialog, error };

using ServiceNoticeSink =
    std::function<void(const QString& text, ServiceNoticeKind kind, std::chrono::milliseconds duration)>;

void setServiceNoticeSink(ServiceNoticeSink sink);
void showServiceNotice(const QString& text, ServiceNoticeKind kind, std::chrono::milliseconds duration);

}  // namespace halvo
