/*
 * Shows short notices near the bottom of the window and turns failures, links and phone numbers
 * into text the user can read. The toast, snackbar, info and error helpers lead to
 * AppNotice::show, which drops blank texts and quick repeats, replaces the card on screen and
 * builds a new one on the current host. From there the card looks after itself: it follows the
 * host's size, steers clear of buttons and fields, and closes by timer or click. The globals below
 * have no lock, so these calls belong on the GUI thread.
 */
#include "ui/kit/AppNotice.h"

#include "app/account/DeviceId.h"
#include "core/log/LogA.h"
#include "core/time/Clock.h"
#include "core/util/AppError.h"
#include "net/http/HttpClient.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/Kit.h"
#include "ui/kit/PageStack.h"
#include "ui/theme/Theme.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>

namespace halvo {

using namespace std::chrono_literals;

namespace {

// What show() last put up, kept to drop a quick repeat. The set flag is false until the first
// notice, so a zero atMs is not taken for a real time.
struct LastNotice {
    QString text;
    AppNoticeType kind = AppNoticeType::info;
    int64_t atMs = 0;
    bool set = false;
};
LastNotice g_last;
// Turns null by itself when the card is destroyed, so a notice closed by its timer leaves no
// dangling pointer for current() or the next show().
QPointer<AppNoticeCard> g_current;
std::function<bool(const QUrl&)> g_opener;

QColor kindColor(AppNoticeType k) {
    const ColorScheme& c = Theme::colors();
    return k == AppNoticeType::error ? c.error : c.primary;
}

}  // namespace

// ---------------------------------------------------------------- card

AppNoticeCard::AppNoticeCard(const QString& text, AppNoticeType kind, std::chrono::milliseconds duration, QWidget* host)
    : QWidget(host), m_kind(kind), m_duration(duration) {
    setObjectName(QStringLiteral("appNotice"));
    // Makes close() delete the card, which is how both the timer and the close button get rid of
    // it.
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleName(text);
    auto* row = new QHBoxLayout(this);
    setStartEndMargins(this, row, QMargins(Space::l + Space::xs, Space::sm, Space::xs, Space::sm));
    row->setSpacing(Space::m);
    auto* badge = new GlyphWidget(kind == AppNoticeType::error ? Glyph::ErrorOutline : Glyph::Info, Size::iconL, this);
    badge->setObjectName(QStringLiteral("noticeIcon"));
    badge->setColorFn(kind == AppNoticeType::error
                          ? GlyphWidget::ColorFn([](const ColorScheme& c) { return c.error; })
                          : GlyphWidget::ColorFn([](const ColorScheme& c) { return c.primary; }));
    m_label = new QLabel(text, this);
    m_label->setObjectName(QStringLiteral("noticeText"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setFont(Theme::font(TextStyle::BodyMedium, 500));
    // Up to four lines.
    m_label->setMaximumHeight(QFontMetrics(m_label->font()).lineSpacing() * 4);
    auto* close = new IconButton(Glyph::Close, QStringLiteral("noticeClose"), this, 32, 16);
    close->setToolTip(QCoreApplication::translate("QPlatformTheme", "Close"));
    row->addWidget(badge, 0, Qt::AlignVCenter);
    row->addWidget(m_label, 1);
    row->addWidget(close, 0, Qt::AlignVCenter);
    connect(close, &QAbstractButton::clicked, this, &QWidget::close);

    m_timer = Clock::defaultClock().createTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &Timer::timeout, this, &QWidget::close);
    m_timer->start(duration);
    host->installEventFilter(this);
}

QString AppNoticeCard::text() const { return m_label->text(); }

namespace {

// The parts of the window's buttons and fields that can be seen (inside every parent),
// in the window's coordinates; those of notices do not count.
QList<QRect> controlsIn(QWidget* host) {
    QList<QRect> out;
    if (!host) return out;
    QList<QWidget*> all;
    for (QAbstractButton* b : host->findChildren<QAbstractButton*>()) all << b;
    for (QLineEdit* e : host->findChildren<QLineEdit*>()) all << e;
    for (QWidget* w : std::as_const(all)) {
        if (!w->isVisible() || !w->isEnabled()) continue;
        QRect r(w->mapTo(host, QPoint(0, 0)), w->size());
        bool inNotice = false;
        for (QWidget* p = w->parentWidget(); p && p != host && !inNotice; p = p->parentWidget()) {
            inNotice = qobject_cast<AppNoticeCard*>(p) != nullptr;
            // Clips by the parents on the way up to the host: a button scrolled out of its
            // viewport ends up empty and is left out, one half scrolled out counts with its
            // visible half.
            r &= QRect(p->mapTo(host, QPoint(0, 0)), p->size());
        }
        if (!inNotice && !r.isEmpty()) out << r;
    }
    return out;
}

}  // namespace

// The width is 420 in a host of 520 or more, otherwise the host's width less a margin on both
// sides: a 600 wide host gives x = (600 - 420) / 2 = 90.
void AppNoticeCard::placeIn(const QRect& hostRect) {
    const int hw = hostRect.width();
    const int w = hw >= 520 ? 420 : hw - 2 * Space::m;
    // The text wraps, so the height depends on the width; heightForWidth() may answer -1, and the
    // maximum then keeps the size hint.
    const int h = std::max(sizeHint().height(), heightForWidth(w));
    QRect r((hw - w) / 2, hostRect.height() - Space::m - h, w, h);
    // At the bottom, but never over a button or field the user may need next (Confirm,
    // Support): above it, or at the top when nothing lower is free.
    const QList<QRect> controls = controlsIn(parentWidget());
    // After a move the controls are checked again, because the higher place may hit another one. A
    // move ends above the control it met, so the card climbs until it is free or passes the top
    // margin. With a gap of 8, a control at y = 500 sends the card's bottom to 492.
    for (bool moved = true; moved && r.top() >= Space::m;) {
        moved = false;
        for (const QRect& c : controls)
            if (c.intersects(r)) {
                r.moveBottom(c.top() - Space::s);
                moved = true;
            }
    }
    if (r.top() < Space::m) r.moveTop(Space::m);
    setGeometry(r);
}

bool AppNoticeCard::eventFilter(QObject* o, QEvent* e) {
    if (o == parent() && e->type() == QEvent::Resize) placeIn(parentWidget()->rect());
    return QWidget::eventFilter(o, e);
}

void AppNoticeCard::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    const QColor k = kindColor(m_kind);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Theme::alpha(k, 0.45), 1));
    p.setBrush(Theme::blend(k, c.surfaceContainerHigh, 0.10));
    p.drawRoundedRect(r, Radius::lm, Radius::lm);
    // The accent bar at the start edge.
    QRectF bar(Space::s, Space::m, Space::xs, height() - 2 * Space::m);
    // QRectF::right() is x plus width, so no 1 is taken off here as it would be with QRect.
    if (layoutDirection() == Qt::RightToLeft) bar.moveRight(width() - Space::s);
    p.setPen(Qt::NoPen);
    p.setBrush(k);
    p.drawRoundedRect(bar, 2, 2);
}

// ---------------------------------------------------------------- AppNotice

AppNotice::ms AppNotice::durationFor(AppNoticeType kind, const QString& text, std::optional<ms> requested) {
    // A requested time wins over the default for the kind, but the caps below still hold: 10 s
    // asked for gives 6 s, or 4 s for an error whose text has "module not found".
    ms d = requested ? *requested : (kind == AppNoticeType::error ? ms(4000) : ms(2800));
    if (kind == AppNoticeType::error) {
        const QString lower = text.toLower();
        if ((lower.contains(QLatin1String("module not found")) ||
             lower.contains(QLatin1String("module was not found"))) &&
            d > 4s)
            d = 4s;
    }
    return std::min<ms>(d, 6s);
}

AppNoticeCard* AppNotice::show(const QString& text, std::optional<ms> duration, AppNoticeType kind,
                               bool retryAfterFrame) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return nullptr;
    QWidget* host = WindowHost::host();
    if (!host) {
        // The retry passes false, so a window still missing by then ends the matter instead of
        // looping. The guard is set further down, so the retry is not taken for a repeat.
        if (retryAfterFrame) QTimer::singleShot(0, qApp, [t, duration, kind] { show(t, duration, kind, false); });
        return nullptr;
    }
    const int64_t now = Clock::defaultClock().monotonicMs();
    // A dropped repeat leaves atMs alone, so the 2 s count from the last notice shown: the same
    // text at 0, 1500 and 2100 ms appears at 0 and 2100.
    if (g_last.set && g_last.text == t && g_last.kind == kind && now - g_last.atMs < 2000) return nullptr;
    g_last = {t, kind, now, true};

    if (g_current) {
        // Hidden at once so two cards do not overlap; the deletion waits for the event loop, in
        // case this call comes from a handler of the old card.
        g_current->hide();
        g_current->deleteLater();
    }
    auto* card = new AppNoticeCard(t, kind, durationFor(kind, t, duration), host);
    card->placeIn(host->rect());
    card->show();
    card->raise();
    g_current = card;
    return card;
}

AppNoticeCard* AppNotice::info(const QString& text, std::optional<ms> d) { return show(text, d, AppNoticeType::info); }
AppNoticeCard* AppNotice::error(const QString& text, std::optional<ms> d) {
    return show(text, d, AppNoticeType::error);
}
AppNoticeCard* AppNotice::current() { return g_current.data(); }
void AppNotice::resetGuard() {
    g_last = {};
    if (g_current) g_current->deleteLater();
    g_current = nullptr;
}

AppNoticeCard* Snackbars::error(const QString& text, std::chrono::milliseconds d) { return AppNotice::error(text, d); }
AppNoticeCard* Snackbars::info(const QString& text) { return AppNotice::info(text, 3s); }

// ---------------------------------------------------------------- Utils

AppNoticeCard* Utils::toast(const QString& text, bool isLong) { return AppNotice::info(text, isLong ? 4s : 2s); }
AppNoticeCard* Utils::snackbarError(const QString& text) { return AppNotice::error(text, 3s); }

// The body {"errorFa": null, "message": "Busy"} gives "Busy". A value that is not a string ends
// the search with msg empty, and an object without these keys leaves it empty too; both fall back
// on the error's own text, not on the status.
QString Utils::generateErrorMessage(const ErrorFacts& e) {
    QString msg;
    if (e.isHttp) {
        if (e.body && e.body->is_object()) {
            // The first key present with a value decides, whatever the active language.
            for (const char* key : {"errorFa", "message", "error"}) {
                const Json* v = json::find(*e.body, key);
                if (!v || v->is_null()) continue;
                if (v->is_string()) msg = toQ(v->get_ref<const std::string&>());
                break;
            }
        } else if (e.status) {
            msg = QLatin1Char(' ') + QString::number(*e.status);
        } else {
            msg = tr("Connection error");
        }
    }
    return msg.isEmpty() ? e.ownText : msg;
}

ErrorFacts Utils::errorFacts(std::exception_ptr e) {
    ErrorFacts facts;
    facts.ownText = errorText(e);
    try {
        // Rethrowing gives access to the type inside the exception_ptr. Whatever is not an
        // HttpError lands in the empty handler and leaves isHttp false.
        if (e) std::rethrow_exception(e);
    } catch (const HttpError& http) {
        facts.isHttp = true;
        if (http.hasResponse()) {
            facts.status = http.statusCode();
            facts.body = http.bodyJson();
        }
    } catch (...) {
    }
    return facts;
}

QString Utils::generateErrorMessage(std::exception_ptr e) { return generateErrorMessage(errorFacts(e)); }

void Utils::setUrlOpener(std::function<bool(const QUrl&)> opener) { g_opener = std::move(opener); }

namespace {

// Says the link could not be opened, and which: the user can still type it elsewhere.
void sayLinkFailed(const QUrl& url) {
    AppNotice::info(Utils::tr("No app could open this link: %1").arg(ltrIsolated(url.toString())), 6s);
}

// The desktop's opener. On Linux xdg-open reports by its exit code whether anything took
// the link (a machine without a browser answers 3 or 4), which QDesktopServices never
// hears: it only starts the program.
bool openOnDesktop(const QUrl& url, bool showError) {
#ifdef Q_OS_LINUX
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) return false;
    auto* proc = new QProcess(qApp);
    QObject::connect(proc, &QProcess::finished, proc, [proc, url, showError](int code, QProcess::ExitStatus status) {
        if ((status != QProcess::NormalExit || code != 0) && showError) sayLinkFailed(url);
        proc->deleteLater();
    });
    // A program that could not start sends no finished signal, so this handler reports and cleans
    // up in its place. A crash is left to finished, which follows it, so it is reported once.
    QObject::connect(proc, &QProcess::errorOccurred, proc, [proc, url, showError](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart) return;
        if (showError) sayLinkFailed(url);
        proc->deleteLater();
    });
    proc->start(xdgOpen, {url.toString(QUrl::FullyEncoded)});
    // True means xdg-open was launched; a link that nothing takes is reported later by the
    // handlers above.
    return true;
#else
    Q_UNUSED(showError);
    return QDesktopServices::openUrl(url);
#endif
}

}  // namespace

bool Utils::launchExternalUrl(const QUrl& url, bool showError) {
    const auto fail = [&] {
        if (showError) sayLinkFailed(url);
        return false;
    };
    // Text such as "example.org" parses as a relative URL without a scheme and is turned down
    // here.
    if (!url.isValid() || url.scheme().isEmpty()) return fail();
    try {
        const bool ok = g_opener ? g_opener(url) : openOnDesktop(url, showError);
        return ok ? true : fail();
    } catch (const std::exception& ex) {
        LogA::w(QStringLiteral("Failed to launch url: ") + url.toString(), errorText(ex));
        return fail();
    }
}

QString Utils::formatPhoneNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    const bool plus = t.startsWith(QLatin1Char('+'));
    QString digits;
    for (QChar ch : t)
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) digits += ch;
    if (digits.isEmpty()) return t;
    // More than 18 digits cannot be one signed 64-bit number: keep the digits as typed.
    bool ok = false;
    // Above 18 digits ok stays false. The input "+98 21-555" gives 9821555, which comes out behind
    // a plus in the default locale's digits.
    const qlonglong n = digits.size() <= 18 ? digits.toLongLong(&ok, 10) : 0;
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString body = ok ? loc.toString(n) : digits;
    return plus ? QLatin1Char('+') + body : body;
}

QString Utils::deviceIdFrom(const QString& machineId, const QString& hostName) {
    // The namespace is needed: the bare name would find this member first and call itself without
    // end.
    return halvo::deviceIdFrom(machineId, hostName);
}

QString Utils::deviceId() { return currentDeviceId(); }

}  // namespace halvo
