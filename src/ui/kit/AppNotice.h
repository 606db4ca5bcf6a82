#pragma once
// The one floating notice of the application, shown over whatever page is open.
#include "core/json/Json.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;

namespace halvo {

class Timer;
class GlyphWidget;

enum class AppNoticeType { info, error };

// The card on screen; closes itself after its duration.
class AppNoticeCard final : public QWidget {
    Q_OBJECT
public:
    AppNoticeCard(const QString& text, AppNoticeType kind, std::chrono::milliseconds duration, QWidget* host);
    AppNoticeType kind() const { return m_kind; }
    QString text() const;
    std::chrono::milliseconds duration() const { return m_duration; }
    void placeIn(const QRect& hostRect);

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    AppNoticeType m_kind;
    std::chrono::milliseconds m_duration;
    QLabel* m_label;
    Timer* m_timer;
};

class AppNotice {
    Q_DECLARE_TR_FUNCTIONS(AppNotice)
public:
    using ms = std::chrono::milliseconds;
    // Shows a notice; nullptr when nothing was shown (blank text, a repeat within 2 s, or no
    // window yet: then it is tried once more after the current events).
    static AppNoticeCard* show(const QString& text, std::optional<ms> duration, AppNoticeType kind,
                               bool retryAfterFrame = true);
    static AppNoticeCard* info(const QString& text, std::optional<ms> duration = std::nullopt);
    static AppNoticeCard* error(const QString& text, std::optional<ms> duration = std::nullopt);
    // Default 2800 ms (info) / 4000 ms (error); module-not-found errors at most 4 s; all at most 6 s.
    static ms durationFor(AppNoticeType kind, const QString& text, std::optional<ms> requested);
    // The notice on screen, if any.
    static AppNoticeCard* current();
    // Forgets the last notice (tests).
    static void resetGuard();
};

class Snackbars {
public:
    static AppNoticeCard* error(const QString& text, std::chrono::milliseconds duration = std::chrono::seconds(3));
    static AppNoticeCard* info(const QString& text);
};

// Connection-level failure of a request, as the notice texts need it.
struct ErrorFacts {
    bool isHttp = false;        // a failure of the HTTP client
    std::optional<int> status;  // the response's status, when there was a response
    std::optional<Json> body;   // its body when it was JSON
    QString ownText;            // the error's own text
};

class Utils {
    Q_DECLARE_TR_FUNCTIONS(Utils)
public:
    static AppNoticeCard* toast(const QString& text, bool isLong = false);
    static AppNoticeCard* snackbarError(const QString& text);
    // The user's message for a failure.
    static QString generateErrorMessage(const ErrorFacts& e);
    static QString generateErrorMessage(std::exception_ptr e);
    // What the message rules need of a failure; an HttpError gives its status and body.
    static ErrorFacts errorFacts(std::exception_ptr e);
    // Opens a link in the default browser; false (and the "Connection error" notice unless
    // showError is false) when it could not be opened.
    static bool launchExternalUrl(const QUrl& url, bool showError = true);
    static QString formatPhoneNumber(const QString& text);
    // "w" and the computer's identifier with unsafe characters replaced.
    static QString deviceIdFrom(const QString& machineId, const QString& hostName);
    static QString deviceId();
    // Tests replace the browser hand-off; nullptr restores the platform's.
    static void setUrlOpener(std::function<bool(const QUrl&)> opener);
    // Opens the information dialog with the text (no title) and completes when it closes.
    static QCoro::Task<> info(QString text);
};

}  // namespace halvo
