/*
 * Merges two sources of alert settings, the backend's preference list and the module's SIM rules,
 * into one set of channel flags per event type, and works out what an edit changes in each.
 * initEventTypes builds the types, syncEventTypes fills their flags, and cardChips reads them.
 * checkRuleEditorSave turns the editor's input into a result, which planAlertSave compares with
 * both sources. No function remembers earlier calls, so a plan is only as fresh as the preferences
 * and snapshot passed in.
 */
#include "core/notify/AlertRules.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

namespace halvo::alertrules {

namespace {

const QString kDsms = QStringLiteral("dsms");
const QString kDcal = QStringLiteral("dcal");

// The pointer leads into preferences and holds only while that list lives unchanged. Entries that
// are not maps, or whose "type" is not text, are passed over.
const Json* entryOf(const Json* preferences, const QString& code) {
    if (!preferences || !preferences->is_array()) return nullptr;
    const std::string wanted = toStd(code);
    for (const Json& entry : *preferences) {
        if (!entry.is_object()) continue;
        const Json* type = json::find(entry, "type");
        if (type && type->is_string() && type->get_ref<const std::string&>() == wanted) return &entry;
    }
    return nullptr;
}

// The stored id is trimmed before the comparison, so " dsms" matches "dsms"; a method without an
// id is compared as empty text.
const DirectNotifMethodM* ruleMethod(const std::optional<DirectNotifRuleM>& rule, const QString& id) {
    if (!rule) return nullptr;
    for (const DirectNotifMethodM& m : rule->ms)
        if (m.m.value_or(QString()).trimmed() == id) return &m;
    return nullptr;
}

}  // namespace

const QStringList& cloudChannelIds() {
    static const QStringList ids{QStringLiteral("push"), QStringLiteral("sms"), QStringLiteral("call"),
                                 QStringLiteral("telegram"), QStringLiteral("webhook")};
    return ids;
}

// The list is filled on the first call from kDsms and kDcal, so it must not be called from another
// file's static initialiser, which may run before they are set. Its order is also the order of the
// methods in a direct patch.
const QStringList& directChannelIds() {
    static const QStringList ids{kDsms, kDcal};
    return ids;
}

// The choice follows the application's default QLocale, not the installed translators, so both
// have to change together for a screen in one language.
QString persianOrEnglish(const QString& persian, const QString& english) {
    return QLocale().language() == QLocale::Persian ? persian : english;
}

// The names are translated while the list is built, so it has to be built again after a change of
// language. The ids given to each type are its limit: syncEventTypes sets no flag outside them and
// channelsOf offers no channel outside them.
QList<NotificationEventType> initEventTypes(bool hasSecuritySystem) {
    QList<NotificationEventType> out;
    const QString push = QStringLiteral("push"), sms = QStringLiteral("sms"), call = QStringLiteral("call"),
                  telegram = QStringLiteral("telegram"), webhook = QStringLiteral("webhook");
    if (hasSecuritySystem) {
        out.append(NotificationEventType(QStringLiteral("SS_TRG"),
                                         QCoreApplication::translate("AlertRules", "Alarm Triggered"),
                                         QStringLiteral("warning"), {push, sms, call, telegram, webhook, kDsms, kDcal}));
        out.append(NotificationEventType(QStringLiteral("SS_ARM"),
                                         QCoreApplication::translate("AlertRules", "Alarm Armed"),
                                         QStringLiteral("shield"), {push, sms, telegram, webhook, kDsms, kDcal}));
        out.append(NotificationEventType(QStringLiteral("SS_DSM"),
                                         QCoreApplication::translate("AlertRules", "Alarm Disarmed"),
                                         QStringLiteral("shield"), {push, sms, telegram, webhook, kDsms, kDcal}));
    }
    // Only SIM channels are listed, so a backend preference for this event, such as "push", never
    // turns a flag on.
    out.append(NotificationEventType(QStringLiteral("SCH_RUN"), QCoreApplication::translate("AlertRules", "Run schedule"),
                                     QStringLiteral("clock"), {kDsms, kDcal}));
    return out;
}

QStringList cloudMethodIds(const Json* preferences, const QString& code) {
    QStringList ids;
    const Json* entry = entryOf(preferences, code);
    if (!entry) return ids;
    const Json* methods = json::find(*entry, "methods");
    if (!methods || !methods->is_array()) return ids;
    // Both forms may be mixed in one list: "push", {"method": "sms"}, 5 and "push" again give
    // "push" and "sms". An item of another kind is skipped without giving up the rest.
    for (const Json& item : *methods) {
        QString id;
        if (item.is_string()) {
            id = toQ(item.get_ref<const std::string&>());
        } else if (item.is_object()) {
            const Json* m = json::find(item, "method");
            if (m && m->is_string()) id = toQ(m->get_ref<const std::string&>());
            if (id.isEmpty()) continue;
        } else {
            continue;
        }
        if (!ids.contains(id)) ids << id;
    }
    return ids;
}

QStringList ruleRecipients(const DirectNotifSnapshotM* snapshot, const QString& code, const QString& channelId) {
    if (!snapshot) return {};
    const DirectNotifMethodM* m = ruleMethod(snapshot->ruleFor(code), channelId);
    return m ? m->u : QStringList();
}

int64_t ruleCallDuration(const DirectNotifSnapshotM* snapshot, const QString& code) {
    if (!snapshot) return 0;
    const DirectNotifMethodM* m = ruleMethod(snapshot->ruleFor(code), kDcal);
    return m ? m->du.value_or(0) : 0;
}

void syncEventTypes(QList<NotificationEventType>& types, const Json* cloudPreferences,
                    const DirectNotifSnapshotM* snapshot) {
    for (NotificationEventType& type : types) {
        // The flags are cleared first, or a channel since removed from its source would stay on. A
        // source passed as null therefore leaves its channels off.
        type.enabled.clear();
        for (const QString& id : cloudMethodIds(cloudPreferences, type.code))
            if (type.channelIds.contains(id)) type.enabled.set(id, true);
        // A SIM channel has no switch of its own in the module's rule; it counts as on when the
        // rule names at least one recipient for it.
        for (const QString& id : directChannelIds())
            if (type.channelIds.contains(id) && !ruleRecipients(snapshot, type.code, id).isEmpty())
                type.enabled.set(id, true);
    }
}

// Telegram and webhook are not offered although the alarm events list them, so their flags can be
// on without a chip on the card.
QList<NotificationChannel> offeredChannels(bool hasSimHardware) {
    using T = NotificationChannelType;
    QList<NotificationChannel> out{
        {T::push, QStringLiteral("push"), QCoreApplication::translate("AlertRules", "Push Notification"),
         QCoreApplication::translate("AlertRules", "Instant alerts to your phone"), QStringLiteral("bell")},
        {T::sms, QStringLiteral("sms"), QCoreApplication::translate("AlertRules", "Cloud SMS"),
         QCoreApplication::translate("AlertRules", "SMS via cloud server (uses credit)"), QStringLiteral("cloud")},
        {T::call, QStringLiteral("call"), QCoreApplication::translate("AlertRules", "Cloud Call"),
         QCoreApplication::translate("AlertRules", "Voice call via cloud server (uses credit)"),
         QStringLiteral("cloud")},
    };
    if (hasSimHardware) {
        // The suffix stays outside the translated text, which tells the SIM channels from the
        // cloud ones in every language.
        const QString sim = QStringLiteral(" (SIM)");
        out.append({T::directSms, kDsms, QCoreApplication::translate("AlertRules", "SMS") + sim,
                    persianOrEnglish(QStringLiteral("پیامک مستقیم از سیم‌کارت دستگاه."),
                                     QStringLiteral("Direct SMS via the device SIM.")),
                    QStringLiteral("sms")});
        out.append({T::directCall, kDcal, QCoreApplication::translate("AlertRules", "Call") + sim,
                    persianOrEnglish(QStringLiteral("تماس مستقیم از سیم‌کارت دستگاه."),
                                     QStringLiteral("Direct call via the device SIM.")),
                    QStringLiteral("phone")});
    }
    return out;
}

QList<NotificationChannel> channelsOf(const NotificationEventType& type, const QList<NotificationChannel>& offered) {
    QList<NotificationChannel> out;
    for (const NotificationChannel& c : offered)
        if (type.channelIds.contains(c.id)) out << c;
    return out;
}

CardChips cardChips(const NotificationEventType& type, const QList<NotificationChannel>& offered,
                    NotificationSourceState cloud, NotificationSourceState direct) {
    CardChips chips;
    // A source counts as used when the type supports one of its offered channels, even with that
    // channel off. An unreadable source leaves the flags unreliable, so its chip must not depend
    // on them. Without SIM hardware no direct channel is offered, and the SIM chip cannot appear.
    bool usesCloud = false, usesSim = false;
    for (const NotificationChannel& c : offered) {
        if (type.isChannelEnabled(c.id)) chips.channels << c;
        if (!type.channelIds.contains(c.id)) continue;
        (c.isDirect() ? usesSim : usesCloud) = true;
    }
    if (usesCloud && isUnavailable(cloud))
        chips.sources.append({persianOrEnglish(QStringLiteral("ابری"), QStringLiteral("Cloud")), cloud});
    if (usesSim && isUnavailable(direct))
        chips.sources.append({persianOrEnglish(QStringLiteral("سیم‌کارت"), QStringLiteral("SIM")), direct});
    return chips;
}

QString bannerMessage(NotificationSourceState state) {
    using S = NotificationSourceState;
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when a state is added. The return after the switch covers values outside the enumeration.
    switch (state) {
    case S::loading: return persianOrEnglish(QStringLiteral("در حال بارگذاری…"), QStringLiteral("Loading…"));
    case S::unreachable: return persianOrEnglish(QStringLiteral("در دسترس نیست"), QStringLiteral("Unavailable"));
    case S::unsupported: return persianOrEnglish(QStringLiteral("مدیریت محلی"), QStringLiteral("Manage locally"));
    case S::forbidden:
        return persianOrEnglish(QStringLiteral("فقط مالک دستگاه می‌تواند این تنظیم را مدیریت کند."),
                                QStringLiteral("Only the device owner can manage this setting."));
    case S::error:
        return persianOrEnglish(QStringLiteral("بارگذاری این تنظیم ممکن نشد. دوباره تلاش کنید."),
                                QStringLiteral("Could not load this setting. Retry."));
    case S::loaded:
    case S::loadedEmpty: return {};
    }
    return {};
}

QString unavailableChannelText(NotificationSourceState state) {
    using S = NotificationSourceState;
    switch (state) {
    case S::loading:
        return persianOrEnglish(QStringLiteral("در حال بارگذاری تنظیمات…"), QStringLiteral("Loading settings…"));
    case S::unreachable:
        return persianOrEnglish(QStringLiteral("در دسترس نیست. اتصال را بررسی و دوباره تلاش کنید."),
                                QStringLiteral("Unavailable. Check the connection and retry."));
    case S::unsupported:
        return persianOrEnglish(QStringLiteral("برای مدیریت این تنظیم به دستگاه به‌صورت محلی وصل شوید."),
                                QStringLiteral("Connect locally to manage this setting."));
    case S::forbidden:
    case S::error: return bannerMessage(state);
    // Unlike the banner, this text is needed in the loaded states too: the source was read, yet
    // the channel still cannot be changed.
    case S::loaded:
    case S::loadedEmpty:
        return persianOrEnglish(QStringLiteral("در حال حاضر مسیری در دسترس نیست."),
                                QStringLiteral("No route is currently available."));
    }
    return {};
}

QString chipStateText(NotificationSourceState state) {
    using S = NotificationSourceState;
    switch (state) {
    case S::forbidden: return persianOrEnglish(QStringLiteral("فقط مالک"), QStringLiteral("Owner only"));
    case S::error: return persianOrEnglish(QStringLiteral("خطا"), QStringLiteral("Error"));
    // Only the two long messages have a short form; a new wording in bannerMessage for the other
    // states shows on the chips as well.
    default: return bannerMessage(state);
    }
}

AlertSavePlan planAlertSave(const QString& code, const RuleEditorResult& result, const Json* cloudPreferences,
                            const DirectNotifSnapshotM* snapshot) {
    AlertSavePlan plan;
    // Only differences are planned. With "push" and "sms" stored, and a result of "push" off,
    // "sms" on and "call" on, the changes are "push" false and "call" true. A channel missing from
    // the result's flags is left alone. Null preferences count as nothing stored, so each cloud
    // channel that is on becomes a change.
    const QStringList cloudNow = cloudMethodIds(cloudPreferences, code);
    for (const auto& [id, on] : result.enabledChannels.entries())
        if (isCloudChannel(id) && on != cloudNow.contains(id)) plan.cloudChanges.append({id, on});

    // The direct part as the editor left it, and as the module holds it.
    QList<DirectNotifMethodM> edited;
    for (const QString& id : directChannelIds()) {
        // A channel switched off is left out altogether, even if recipients are still selected for
        // it. With both off, the edited list is empty and the patch removes the rule.
        if (!result.enabledChannels.value(id)) continue;
        DirectNotifMethodM m{id, result.recipients.value(id), std::nullopt};
        // Only the call method carries a duration; the SMS method keeps it unset.
        if (id == kDcal) m.du = result.callDuration;
        edited << m;
    }
    // Methods with ids other than the two SIM channels are left out here, since the editor cannot
    // produce them and they would make every save look like a change.
    QList<DirectNotifMethodM> current;
    if (snapshot)
        if (const auto rule = snapshot->ruleFor(code))
            for (const DirectNotifMethodM& m : rule->ms)
                if (isDirectChannel(m.m.value_or(QString()).trimmed())) current << m;
    plan.directChanged = canonicalDirectMethods(edited) != canonicalDirectMethods(current);

    // The patch keeps the editor's order of recipients; methods without one are left out.
    for (const DirectNotifMethodM& m : edited) {
        const std::optional<Json> written = m.toMap();
        if (!written) continue;
        // The recipients are read back from the written map instead of m.u, so the patch holds the
        // list as toMap writes it. The new record starts without a duration, which is why the next
        // step copies it for calls.
        DirectNotifMethodM kept{m.m, json::textList((*written)["u"]), std::nullopt};
        if (m.m == kDcal) kept.du = m.du;
        plan.patchMethods << kept;
    }
    return plan;
}

QString simUserLabel(const SimUserM& user) {
    const QString phone = user.ph.value_or(QString()).trimmed();
    // The digits serve only as a test; the caption shows the phone as stored, apart from outer
    // spaces. A name "Office" with phone "1234" gives "Office (1234)".
    if (phone::digitsOnly(phone).isEmpty()) return {};
    const QString name = user.n.value_or(QString()).trimmed();
    return name.isEmpty() ? phone : name + QStringLiteral(" (") + phone + u')';
}

// "30" gives 30, while "30s", "1.5", empty text and a number too large for 64 bits give 0. "-5"
// stays -5, so that checkRuleEditorSave can refuse it.
int64_t parseCallDuration(const QString& text) {
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok, 10);
    return ok ? v : 0;
}

// The first failed check ends the work with its notice, and the result then still holds its
// defaults, so a caller has to look at the notice before using it.
RuleEditorCheck checkRuleEditorSave(const ChannelFlags& enabled, const QHash<QString, QStringList>& selected,
                                    const QString& durationText, bool callEditable) {
    RuleEditorCheck check;
    for (const QString& id : directChannelIds())
        if (enabled.value(id) && selected.value(id).isEmpty()) {
            check.notice = persianOrEnglish(QStringLiteral("برای کانال‌های مستقیم دست‌کم یک کاربر سیم‌کارت انتخاب کنید."),
                                            QStringLiteral("Select at least one SIM user for direct channels."));
            return check;
        }
    const int64_t duration = parseCallDuration(durationText);
    // The range matters only while calls are on and the field can be edited: 65535 passes and
    // 65536 is refused. A negative value that is not checked here becomes 0 below.
    if (enabled.value(kDcal) && callEditable && (duration < 0 || duration > kMaxCallDuration)) {
        check.notice = persianOrEnglish(QStringLiteral("مدت تماس باید بین ۰ تا ۶۵۵۳۵ ثانیه باشد."),
                                        QStringLiteral("Call duration must be between 0 and 65535 seconds."));
        return check;
    }
    check.result.enabledChannels = enabled;
    // The selections of both SIM channels are handed over, even for one that is off; planAlertSave
    // ignores those.
    for (const QString& id : directChannelIds()) check.result.recipients.insert(id, selected.value(id));
    check.result.callDuration = std::max<int64_t>(0, duration);
    return check;
}

}  // namespace halvo::alertrules
