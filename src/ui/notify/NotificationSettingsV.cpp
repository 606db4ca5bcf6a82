/*
 * Loads one module's alarm alert settings, draws a switch for each pair of event type and channel,
 * and writes the whole list back on save. The user id is taken once in the constructor, which then
 * starts the load; a good reply fills m_notifs, sets m_loaded and builds the switches. Saving
 * reads the switches back, merges them with m_notifs and closes the page on success. Load and save
 * share m_busy, so a save cannot begin while either one is running.
 */
#include "ui/notify/NotificationSettingsV.h"

#include "core/log/LogA.h"
#include "core/notify/UserAlarmToggles.h"
#include "core/time/Timeout.h"
#include "core/util/AppError.h"
#include "net/commands/Handlers.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/Kit.h"
#include "ui/nav/Navigator.h"
#include "ui/theme/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvo {

namespace ua = useralarms;

namespace {
constexpr std::chrono::milliseconds kUserAlarmNoticeTime{15000};
}  // namespace

NotificationSettingsV::NotificationSettingsV(const ScreenContext& ctx, QString mid, Load load, Save save,
                                             CurrentUser currentUser, QWidget* parent)
    : PageBase(QStringLiteral("notificationSettingsV"), parent),
      m_ctx(ctx),
      m_mid(std::move(mid)),
      m_load(std::move(load)),
      m_save(std::move(save)),
      m_currentUser(std::move(currentUser)) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("userAlarmsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_body = new QWidget;
    m_col = new QVBoxLayout(m_body);
    m_col->setContentsMargins(0, Space::s, 0, Space::l);
    m_col->setSpacing(Space::l);
    scroll->setWidget(m_body);
    frame()->setBody(scroll);
    // Taken once and kept: the switches are read for this user, and save() compares the account of
    // that moment with it.
    m_uid = m_currentUser ? m_currentUser() : std::nullopt;
    // At this point the label lists are empty and only the title is set; buildSwitches() calls it
    // again once there are labels to fill.
    retranslate();
    loadModule();
}

void NotificationSettingsV::retranslate() {
    frame()->appBar()->setTitle(tr("Notification Settings"));
    const QStringList rows{tr("Alarm Siren"), tr("Alarm Status Change")};
    for (int i = 0; i < m_rowTitles.size(); ++i) m_rowTitles[i]->setText(rows.value(i));
    const QStringList titles{tr("Reminder"), tr("SMS"), tr("Call")};
    // The labels were appended section by section, so the remainder finds the channel: label 4 is
    // the second one of the second section, and 4 % 3 = 1 gives "SMS". This relies on
    // ua::channels() yielding three channels in the order of these titles.
    for (int i = 0; i < m_switchTitles.size(); ++i) m_switchTitles[i]->setText(titles.value(i % 3));
    if (m_saveButton) m_saveButton->setText(tr("Save"));
}

void NotificationSettingsV::setBusy(bool busy) {
    m_busy = busy;
    frame()->setBusy(busy);
}

WSwitch* NotificationSettingsV::toggle(const QString& type, const QString& channel) const {
    // Gives null for an unknown pair, and for every pair until buildSwitches() has run.
    return m_switches.value(type + u':' + channel);
}

// Each way out clears the busy state. After a failure m_loaded stays false and no switches exist,
// so save() does nothing; the page has to be opened again for another try.
void NotificationSettingsV::loadModule() {
    setBusy(true);
    if (!m_load || !m_uid) {
        if (m_ctx.dialogs) m_ctx.dialogs->errorNotice(tr("Nobody is signed in."), kUserAlarmNoticeTime);
        setBusy(false);
        return;
    }
    const QString uid = *m_uid;
    start(
        m_load(m_mid),
        [this, uid](Json params) {
            LogA::i(QStringLiteral("user alarms of %1: %2").arg(m_mid, dumpJsonExcerpt(params)));
            try {
                // An AppError from reading the reply is handled here, before m_loaded is set, so a
                // record that could not be read is never used as the base for a save.
                m_notifs = ua::readNotifications(params, uid);
            } catch (const AppError& e) {
                LogA::w(QStringLiteral("user alarms of %1 not read: %2").arg(m_mid, e.message()));
                if (m_ctx.dialogs)
                    m_ctx.dialogs->errorNotice(tr("Could not read this module's notification settings."),
                                               kUserAlarmNoticeTime);
                setBusy(false);
                return;
            }
            m_loaded = true;
            buildSwitches();
            setBusy(false);
        },
        [this](std::exception_ptr error) {
            if (m_ctx.dialogs) m_ctx.dialogs->errorNotice(m_ctx.dialogs->errorMessage(error), kUserAlarmNoticeTime);
            setBusy(false);
        });
}

// Meant to run once per page, after m_notifs is filled: it appends to the column and to the title
// lists, so a second run would double the sections and leave m_switches pointing at the later set
// only.
void NotificationSettingsV::buildSwitches() {
    const QString uid = m_uid.value_or(QString());
    for (const QString& type : ua::eventTypes()) {
        auto* section = new QWidget(m_body);
        section->setObjectName(QStringLiteral("section-") + type);
        auto* sl = new QVBoxLayout(section);
        sl->setContentsMargins(Space::l, 0, Space::l, 0);
        sl->setSpacing(Space::xs);
        auto* title = new QLabel(section);
        title->setFont(Theme::font(TextStyle::TitleSmall, QFont::DemiBold));
        QPalette pal = title->palette();
        pal.setColor(QPalette::WindowText, Theme::colors().primary);
        title->setPalette(pal);
        sl->addWidget(title);
        m_rowTitles << title;
        for (const QString& channel : ua::channels()) {
            auto* row = new QHBoxLayout;
            auto* label = new QLabel(section);
            label->setFont(Theme::font(TextStyle::BodyLarge));
            row->addWidget(label, 1);
            m_switchTitles << label;
            auto* sw = new WSwitch(section);
            sw->setObjectName(QStringLiteral("toggle-%1-%2").arg(type, channel));
            sw->setChecked(ua::isOn(m_notifs, uid, type, channel));
            row->addWidget(sw);
            sl->addLayout(row);
            // The key must be put together as in toggle(), which is how save() finds the switch
            // again.
            m_switches.insert(type + u':' + channel, sw);
        }
        m_col->addWidget(section);
    }
    auto* button = new CEButton(QString(), m_body);
    button->setObjectName(QStringLiteral("saveUserAlarms"));
    m_saveButton = button;
    auto* bl = new QHBoxLayout;
    bl->setContentsMargins(Space::l, 0, Space::l, 0);
    bl->addWidget(button);
    m_col->addLayout(bl);
    m_col->addStretch(1);
    connect(button, &QPushButton::clicked, this, &NotificationSettingsV::save);
    // The labels and the button were created without text; this fills them.
    retranslate();
}

// The values are taken by value so that the coroutine owns them while it is suspended. The request
// gets kSaveLimit, 5000 ms, measured on the context's clock if there is one; running over ends in
// the error branch of save().
QCoro::Task<Json> NotificationSettingsV::send(Json values) {
    Clock& clock = m_ctx.clock ? *m_ctx.clock : Clock::defaultClock();
    co_return co_await withTimeout(m_save(m_mid, std::move(values)), kSaveLimit, QStringLiteral("module.notif_user_set"),
                                   clock);
}

void NotificationSettingsV::save() {
    // m_busy stops a second click during a running save. m_loaded guarantees that the switches
    // exist, which the unchecked toggle() calls below depend on.
    if (m_busy || !m_loaded || !m_save) return;
    // The list is this user's: a save after the account changed would write the switches of
    // one user into another's entries.
    const std::optional<QString> now = m_currentUser ? m_currentUser() : std::nullopt;
    if (!now || now != m_uid) {
        if (m_ctx.dialogs)
            m_ctx.dialogs->errorNotice(tr("The signed-in account changed. Open this screen again."),
                                       kUserAlarmNoticeTime);
        return;
    }
    // From here on m_uid is known to hold the current user, so it can be dereferenced.
    setBusy(true);
    QList<std::pair<QString, bool>> switches;
    for (const QString& type : ua::eventTypes())
        for (const QString& channel : ua::channels())
            switches.append({ua::switchName(*m_uid, type, channel), toggle(type, channel)->isChecked()});
    // The loaded list goes in together with this user's switches because the backend is sent the
    // module's whole list, not just the changes.
    const Json values = ua::buildValues(m_notifs, *m_uid, switches);
    LogA::i(QStringLiteral("user alarms of %1 sent: %2").arg(m_mid, dumpJsonExcerpt(values)));
    start(
        send(values),
        [this](Json) {
            setBusy(false);
            // Copied before the page is closed, so that the toast does not have to read m_ctx from
            // a page that may be going away.
            ICommandUi* dialogs = m_ctx.dialogs;
            if (m_ctx.navigator) m_ctx.navigator->close(this);
            if (dialogs) dialogs->toast(tr("Saved"), false);
        },
        [this](std::exception_ptr error) {
            // The page stays open and the switches keep what the user chose, so Save can be
            // pressed again once busy is cleared.
            LogA::e(QStringLiteral("error ") + errorText(error));
            if (m_ctx.dialogs) m_ctx.dialogs->errorNotice(m_ctx.dialogs->errorMessage(error), kUserAlarmNoticeTime);
            setBusy(false);
        });
}

}  // namespace halvo
