#pragma once
// The card of one event type on the alert rules screen: its icon and name, a chip per
// channel on and per source that cannot be read ("—" without any), and a chevron. A tap, or
// Enter when it has the focus, opens the event type's rule editor.
#include "core/notify/NotificationChannel.h"
#include "core/notify/NotificationEventType.h"
#include "core/notify/NotificationSourceState.h"

#include <QWidget>
#include <functional>

namespace halvo {

class AlertRuleCard final : public QWidget {
    Q_OBJECT
public:
    AlertRuleCard(const NotificationEventType& type, const QList<NotificationChannel>& offered,
                  NotificationSourceState cloud, NotificationSourceState direct, std::function<void()> onTap,
                  QWidget* parent = nullptr);

    // The chips' texts in order ("—" when there is none).
    QStringList chipTexts() const;
};

}  // namespace halvo
