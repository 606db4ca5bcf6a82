/*
 * Builds the texts that name who or what caused an event from optional, possibly unknown fields.
 * eventActorLabel joins the name with the masked phone, and both the filter key and the summary
 * start from that label, so neither shows more than four digits of the phone field. The summary
 * then chooses by kind which of label, source and route appear.
 */
#include "core/notify/EventActor.h"

#include <QCoreApplication>
#include <QStringList>

namespace halvo {

namespace {

const QString kJoin = QStringLiteral(" \u00B7 ");

// Only the digits 0 to 9 of ASCII count: "12-34 56" gives "3456", and "123" gives nothing, since
// showing it would reveal the whole number.
QString lastFourDigits(const std::optional<QString>& phone) {
    if (!phone) return {};
    QString digits;
    for (QChar c : *phone)
        if (c >= u'0' && c <= u'9') digits += c;
    return digits.size() >= 4 ? digits.right(4) : QString();
}

// Empty parts are dropped before joining, so a missing label or route leaves no stray separator.
QString joined(std::initializer_list<QString> parts) {
    QStringList kept;
    for (const QString& p : parts)
        if (!p.isEmpty()) kept << p;
    return kept.join(kJoin);
}

}  // namespace

QString eventActorLabel(const std::optional<QString>& name, const std::optional<QString>& phone) {
    const QString n = name ? name->trimmed() : QString();
    const QString digits = lastFourDigits(phone);
    // Without digits this is only bullets, so each use below first checks that digits is not
    // empty.
    const QString masked = QStringLiteral("\u2022\u2022\u2022\u2022 ") + digits;
    if (!n.isEmpty() && !digits.isEmpty()) return n + kJoin + masked;
    if (!digits.isEmpty()) return masked;
    return n;
}

QString eventActorFilterKey(const std::optional<QString>& kind, const std::optional<QString>& name,
                            const std::optional<QString>& phone) {
    // Actors with the same trimmed name and last four digits share one key, even if their kinds
    // differ.
    const QString label = eventActorLabel(name, phone);
    if (!label.isEmpty()) return label;
    if (kind) return *kind;
    return QStringLiteral("Unknown");  // English in every language
}

QString eventPlatformLabel(const std::optional<QString>& p) {
    const QString v = p.value_or(QString());
    if (v == QLatin1String("android")) return QCoreApplication::translate("EventActor", "Android app");
    if (v == QLatin1String("ios")) return QCoreApplication::translate("EventActor", "iOS app");
    if (v == QLatin1String("windows")) return QCoreApplication::translate("EventActor", "Windows app");
    if (v == QLatin1String("web")) return QCoreApplication::translate("EventActor", "Web app");
    return QCoreApplication::translate("EventActor", "App");
}

// An unknown route gives empty text, which the summary leaves out, while an unknown platform still
// reads "App".
QString eventRouteLabel(const std::optional<QString>& r) {
    const QString v = r.value_or(QString());
    if (v == QLatin1String("local")) return QCoreApplication::translate("EventActor", "Local connection");
    if (v == QLatin1String("remote")) return QCoreApplication::translate("EventActor", "Remote connection");
    return {};
}

// Kinds are matched exactly, case included, and an unknown or absent one falls back to the label.
// An "app" event by "Office" with phone digits 1234, platform "ios" and route "local" reads
// "Office · •••• 1234 · iOS app · Local connection" in English.
QString eventActorSummary(const EventActor& a) {
    const QString label = eventActorLabel(a.name, a.phone);
    const QString kind = a.kind.value_or(QString());
    if (kind == QLatin1String("app")) return joined({label, eventPlatformLabel(a.platform), eventRouteLabel(a.route)});
    if (kind == QLatin1String("web"))
        return joined({label, QCoreApplication::translate("EventActor", "Web app"), eventRouteLabel(a.route)});
    if (kind == QLatin1String("local"))
        return joined({QCoreApplication::translate("EventActor", "Local web interface"), eventRouteLabel(a.route)});
    if (kind == QLatin1String("remote")) return joined({label, QCoreApplication::translate("EventActor", "RF remote")});
    // The same word in every language.
    if (kind == QLatin1String("sms")) return joined({label, QStringLiteral("SMS")});
    if (kind == QLatin1String("iftt")) return joined({label, QStringLiteral("IFTT")});
    if (kind == QLatin1String("schedule")) return QCoreApplication::translate("EventActor", "Schedule");
    if (kind == QLatin1String("mqtt")) return QStringLiteral("MQTT");
    if (kind == QLatin1String("modbus")) return QStringLiteral("Modbus");
    if (kind == QLatin1String("input")) return QCoreApplication::translate("EventActor", "Physical input");
    if (kind == QLatin1String("auto")) return QCoreApplication::translate("EventActor", "Automatic control");
    if (kind == QLatin1String("system")) return QCoreApplication::translate("EventActor", "System");
    return label;
}

}  // namespace halvo
