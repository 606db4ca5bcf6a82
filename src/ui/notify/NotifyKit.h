#pragma once
// Small parts shared by the alert screens: the glyph of an icon name, a channel chip, a
// source state chip and a source banner.
#include "core/notify/NotificationChannel.h"
#include "core/notify/NotificationSourceState.h"
#include "ui/kit/Glyph.h"
#include "ui/theme/Theme.h"

#include <QWidget>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

namespace halvo {

// The glyph of an icon name of the alert and event records ("warning", "shield", "bell" …).
Glyph notifyGlyph(const QString& icon);

// A plain-text label that wraps, in a text style (and weight), optionally in the muted colour.
QLabel* notifyLabel(const QString& text, TextStyle style, QWidget* parent, int weight = -1, bool muted = false);

// A thin line in the muted outline colour between a sheet's parts.
QFrame* notifyDivider(QWidget* parent);

// A small rounded chip: a glyph (or a spinner) and a text.
class NotifyChip final : public QWidget {
    Q_OBJECT
public:
    NotifyChip(Glyph glyph, const QString& text, bool spinner, QWidget* parent = nullptr);
    QString text() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* m_text;
};

// One enabled channel.
NotifyChip* channelChip(const NotificationChannel& channel, QWidget* parent = nullptr);
// A source that cannot be read: a spinner while loading, a lock when forbidden, else info.
NotifyChip* sourceStateChip(const QString& label, NotificationSourceState state, QWidget* parent = nullptr);

// The strip that says why a source cannot be read, with Retry where a retry can help.
class SourceBanner final : public QWidget {
    Q_OBJECT
public:
    SourceBanner(const QString& objectName, const QString& label, NotificationSourceState state,
                 std::function<void()> retry, QWidget* parent = nullptr);
    QString message() const;
    QPushButton* retryButton() const { return m_retry; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* m_text;
    QPushButton* m_retry = nullptr;
};

}  // namespace halvo
