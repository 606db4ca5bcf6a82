// Every route's page in German, Persian and Arabic, over a module whose lists are all
// filled: no text a person sees there still reads as it does in English, except the texts
// that are the same in every language (names and ids of the test data, units, and the
// texts that stay English in every language or in some); and no text writes its numbers in
// two digit scripts.
#include "../RouteRig.h"
#include "app/l10n/Localization.h"
#include "support/TestRegistry.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QTextDocumentFragment>

#include <algorithm>
#include <initializer_list>

using namespace halvo;
using namespace halvo::test;

namespace {

// A button's text as read: "&&" is one "&" and a "&" before another character marks the
// shortcut, but a "&" between blanks is a word of the text ("Zones & Keyfobs", as the painted
// rows draw it).
QString drawnButtonText(const QString& t) {
    QString out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == u'&' && i + 1 < t.size() && !t[i + 1].isSpace()) ++i;
        out += t[i];
    }
    return out;
}

// What a person reads, one entry per text: labels, buttons, the hints of empty fields, and
// the texts painted widgets tell screen readers. Bidi marks and isolates are left out; or,
// for the check of their order, kept, with only the widgets laid out right to left (a field
// laid out left to right keeps any value in order).
enum class TextsOf { all, rightToLeftWithMarks };

QSet<QString> visibleTexts(const QWidget* root, TextsOf which = TextsOf::all) {
    static const QRegularExpression format(
        QStringLiteral("[\\x{200E}\\x{200F}\\x{2066}-\\x{2069}\\x{202A}-\\x{202E}]"));
    const bool marks = which == TextsOf::rightToLeftWithMarks;
    QSet<QString> out;
    const auto add = [&](QString t) {
        if (!marks) t.remove(format);
        t = t.simplified();
        if (!t.isEmpty()) out.insert(t);
    };
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible() || (marks && w->layoutDirection() != Qt::RightToLeft)) continue;
        if (auto* l = qobject_cast<const QLabel*>(w)) {
            add(l->textFormat() == Qt::PlainText || !Qt::mightBeRichText(l->text())
                    ? l->text()
                    : QTextDocumentFragment::fromHtml(l->text()).toPlainText());
        } else if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
            add(drawnButtonText(b->text()));
            if (b->text().isEmpty()) add(b->accessibleName());
        } else if (auto* e = qobject_cast<const QLineEdit*>(w)) {
            if (e->text().isEmpty()) add(e->placeholderText());
        } else {
            add(w->accessibleName());
        }
    }
    return out;
}

// A text with no Latin letter (numbers, symbols, another script) cannot be English.
bool hasLatinLetter(const QString& t) {
    for (const QChar c : t)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return true;
    return false;
}

// The lists below match whatever the case: section titles are drawn in capitals.
QSet<QString> folded(std::initializer_list<const char*> texts) {
    QSet<QString> s;
    for (const char* t : texts) s.insert(QString::fromUtf8(t).toLower());
    return s;
}

// The same in every language: what the test data names, ids, units and brands.
bool sameEverywhere(const QString& text) {
    static const QSet<QString> texts = [] {
        QSet<QString> s =
            folded({// the test module's own names and numbers
                    "Greenhouse", "HV-4R", "M1", "Morning", "Night", "Away", "Garden", "Climate", "Lawn", "Mist",
                    "Holiday", "Door opens", "Too warm", "Heater", "Dehumidifier", "Front door", "Hall PIR", "Keyfob",
                    // units, protocols and marks
                    "dBm", "sec", "MQTT", "Modbus", "SMS", "SIM", "GPRS", "IR", "RF", "ID", "IP", "MAC", "VELTO",
                    "Wi-Fi", "Wi\u2011Fi", "WiFi", "Telegram", "Webhook", "Toman", "OK", "UTC"});
        // the test module names its outputs, inputs and sensors by number
        for (int i = 1; i <= 8; ++i)
            s << QStringLiteral("output %1").arg(i) << QStringLiteral("input %1").arg(i)
              << QStringLiteral("sensor %1").arg(i);
        return s;
    }();
    // a country's code and calling code ("US +1"); an SMS counter in its encoding's name
    static const QRegularExpression marks(QStringLiteral("^(?:[A-Z]{2} \\+\\d+|GSM 7-bit \\d+/\\d+)$"));
    return texts.contains(text.toLower()) || marks.match(text).hasMatch();
}

// Pages whose every text stays English in every language.
bool englishPage(const QString& route) {
    static const QSet<QString> pages = {QStringLiteral("mqttSettings"), QStringLiteral("virtualSensorSettings"),
                                        QStringLiteral("rfSignals")};
    return pages.contains(route);
}

// Texts that read the same in every language by decision, those that stay English outside
// Persian or only on one page, and German words spelt as in English.
bool keptEnglish(const QString& text, const QString& lang, const QString& route) {
    // The security control's modes, hub rows and chips, the languages' own and English
    // names, and the failure text of a module reply that cannot be read.
    static const QSet<QString> always =
        folded({"Stay", "Away", "Local password", "Zones & Keyfobs", "Security Zones & Keyfobs", "RF Signals", "Online",
                "Local only", "Home", "Locked", "English", "Deutsch", "German", "Persian", "Arabic",
                "Invalid module response"});
    // Persian has its own: the locations, the schedule editor's day caption, the IR remotes,
    // the rule editor's RF remote card, and the alert rules' source banners and chips.
    static const QSet<QString> outsidePersian =
        folded({"Days of Week", "IR remotes", "Learn IR code", "Locations", "All", "Unassigned", "Add location",
                "Create location", "No locations yet",
                "Group modules by home, workplace, customer, or any location. This is optional and works offline.",
                "RF Remote", "Cloud notifications", "Direct SIM notifications", "Cloud", "Unavailable"});
    // German writes these words as English does.
    static const QSet<QString> germanSpelling = folded(
        {"System", "Version", "Support", "Internet", "Filter", "Name", "Zone", "Code", "Sensor", "Sa", "Mo", "Fr"});
    // English on one page only: the module information's cards, the automatic controls'
    // thresholds and rule texts, and the security zones' labels and switches.
    static const QHash<QString, QSet<QString>> onPage = [] {
        const QSet<QString> zones =
            folded({"Perimeter", "Interior", "Fire 24h", "Panic 24h", "Water/Flood 24h", "Tamper 24h",
                    "For doors & windows. Active in all armed modes", "Bypassed in Stay mode",
                    "Always active (24h fire)", "Always active (24h panic). Siren is off by default",
                    "Always active (24h flood)", "Always active (24h tamper)", "Siren", "Enable siren for this zone",
                    "Chime", "Play chime on zone trigger", "Arm Stay", "Arm Away"});
        return QHash<QString, QSet<QString>>{
            {QStringLiteral("moduleInfo"), folded({"Connectivity", "Cellular", "System", "Status unavailable",
                                                   "Not configured", "Not connected", "APP"})},
            {QStringLiteral("automaticControls"), folded({"Lower", "Upper", "Stable"})},
            {QStringLiteral("automaticControlEditor"),
             folded({"Thresholds", "Sensor filtering", "Lower threshold", "Upper threshold", "Stable time",
                     "Sensor condition must stay true before ACS acts. 0 disables this wait.", "ON below, OFF above",
                     "ON above, OFF below"})},
            {QStringLiteral("rfSensors"), zones},
            {QStringLiteral("rfSensorEditor"), zones}};
    }();
    const QString t = text.toLower();
    return always.contains(t) || (lang != QLatin1String("fa") && outsidePersian.contains(t)) ||
           (lang == QLatin1String("de") && germanSpelling.contains(t)) || onPage.value(route).contains(t);
}

// English texts around a number or a name: the automatic controls' rule line and rule cards,
// and the rule section's title before the output's name (the name, captured, is checked too).
const QList<QRegularExpression>& englishPatterns() {
    static const QList<QRegularExpression> patterns = [] {
        QList<QRegularExpression> p;
        for (const char* s : {"^ON (?:below|above) \\S+ / OFF (?:above|below) \\S+$",
                              "^(?:(?:ON|OFF) when value is (?:below|above)(?: \\S+)? ?)+$", "^Turn output(?: (.+))?$"})
            p << QRegularExpression(QString::fromLatin1(s), QRegularExpression::CaseInsensitiveOption);
        return p;
    }();
    return patterns;
}

bool allowed(const QString& text, const QString& lang, const QString& route) {
    if (englishPage(route)) return true;
    QString t = text;
    if (t.endsWith(u':')) t.chop(1);  // a field's label
    if (!hasLatinLetter(t) || sameEverywhere(t) || keptEnglish(t, lang, route)) return true;
    // A label and its value ("Code: 77"), a pill's parts ("Wi‑Fi · Not configured") or a
    // spoken name and its times ("Output 1, 06:00:00 - 06:10:00"): allowed when every part is.
    static const QRegularExpression joint(QStringLiteral(": | \\x{00B7} |, "));
    const QStringList parts = t.split(joint);
    if (parts.size() > 1)
        return std::all_of(parts.begin(), parts.end(),
                           [&](const QString& p) { return allowed(p.trimmed(), lang, route); });
    for (const QRegularExpression& p : englishPatterns()) {
        const QRegularExpressionMatch m = p.match(t);
        if (m.hasMatch()) return !m.hasCaptured(1) || allowed(m.captured(1), lang, route);
    }
    return false;
}

// The digit scripts a text writes numbers in: ASCII, Persian (U+06F0-06F9), Arabic-Indic
// (U+0660-0669).
enum DigitScript { kAscii = 1, kPersian = 2, kArabicIndic = 4 };

int digitScripts(const QString& t) {
    int found = 0;
    for (const QChar c : t) {
        if (c >= u'0' && c <= u'9') found |= kAscii;
        else if (c >= QChar(0x06F0) && c <= QChar(0x06F9)) found |= kPersian;
        else if (c >= QChar(0x0660) && c <= QChar(0x0669)) found |= kArabicIndic;
    }
    return found;
}

// What keeps its own digits inside a composed text: the names of the test data, as a person
// typed them ("Output 1", the module "M1" and its model "HV-4R").
QString withoutTypedNames(QString t) {
    static const QRegularExpression names(QStringLiteral("\\b(?:(?:Output|Input|Sensor) [1-8]|M1|HV-4R)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return t.remove(names);
}

bool mixesDigitScripts(const QString& text) {
    const int scripts = digitScripts(withoutTypedNames(text));
    return scripts != 0 && (scripts & (scripts - 1)) != 0;
}

// A duration ("5 seconds", "15 minutes") written in ASCII digits in a language that writes its
// own: it reads as a stray English number even in a text with no other digit.
bool latinDuration(const QString& text, const QString& lang) {
    static const QRegularExpression fa(QStringLiteral("[0-9]+\\s*(?:ثانیه|دقیقه|ساعت|روز)"));
    static const QRegularExpression ar(QStringLiteral("[0-9]+\\s*(?:ثانية|ثوان|دقيقة|دقائق|ساعة|ساعات|يوم|أيام)"));
    if (lang == QLatin1String("fa")) return fa.match(text).hasMatch();
    if (lang == QLatin1String("ar")) return ar.match(text).hasMatch();
    return false;
}

// Values that read left to right whatever the language around them: a phone number with its
// plus, a signal in dBm with its sign, an IPv4 address, a UTC offset. In a right-to-left text
// each must sit inside an isolate, or "+1202…" shows as "…1202+" and "-58 dBm" as "dBm -58".
QStringList unisolatedValues(const QString& text) {
    static const QRegularExpression values(QStringLiteral(
        "\\+\\d[\\d ]{5,}\\d|-?\\d+ dBm|\\b\\d{1,3}(?:\\.\\d{1,3}){3}\\b|UTC[+-]\\d{2}:\\d{2}"));
    QStringList out;
    for (auto it = values.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        int open = 0;  // isolates open where the value starts
        for (qsizetype i = 0; i < m.capturedStart(); ++i) {
            if (text[i] >= QChar(0x2066) && text[i] <= QChar(0x2068)) ++open;
            else if (text[i] == QChar(0x2069) && open > 0) --open;
        }
        if (open == 0) out << m.captured();
    }
    return out;
}

}  // namespace

class TestRouteLanguages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Localization::apply(std::nullopt); }

    void noEnglishLeft_data() {
        QTest::addColumn<QString>("lang");
        for (const char* l : {"de", "fa", "ar"}) QTest::newRow(l) << QString::fromLatin1(l);
    }
    void noEnglishLeft() {
        QFETCH(QString, lang);
        RouteRig rig({900, 720});
        const QList<RouteCase> cases = RouteRig::cases();
        QHash<QString, QSet<QString>> english;
        Localization::apply(std::nullopt);
        for (const RouteCase& c : cases) {
            QWidget* page = rig.open(c);
            QVERIFY2(page, qPrintable(c.name));
            english.insert(c.name, visibleTexts(page));
            rig.closeAll();
        }
        Localization::apply(AppLocale{lang, {}});
        QStringList left;
        for (const RouteCase& c : cases) {
            QWidget* page = rig.open(c);
            QVERIFY2(page, qPrintable(c.name));
            const QSet<QString> shown = visibleTexts(page);
            QStringList here;
            for (const QString& t : shown)
                if (english.value(c.name).contains(t) && !allowed(t, lang, c.name)) here << t;
            here.sort();
            for (const QString& t : here) left << c.name + QStringLiteral(": ") + t;
            rig.closeAll();
        }
        // The whole list, which the failure message would cut short.
        for (const QString& l : left) qWarning().noquote() << "left in English:" << l;
        QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("%1 texts left in English").arg(left.size())));
    }

    // Numbers from different places (a time from the date formatter, a count from a
    // translation, a duration from the module) end up in one text; each text shows them in
    // one script, whichever its language's formatter or its screen chose, and a duration
    // (a schedule's step, a rule's hold time or delay, a control's stable time) in the
    // language's own digits.
    void oneDigitScriptPerText_data() { noEnglishLeft_data(); }
    void oneDigitScriptPerText() {
        QFETCH(QString, lang);
        QStringList mixed;
        findOnEveryRoute(lang, TextsOf::all, mixed, [&lang](const QString& t) {
            return mixesDigitScripts(t) || latinDuration(t, lang) ? QStringList{t} : QStringList{};
        });
        for (const QString& m : mixed) qWarning().noquote() << "digits of two scripts:" << m;
        QVERIFY2(mixed.isEmpty(), qPrintable(QStringLiteral("%1 texts mix digit scripts").arg(mixed.size())));
    }

    // Phones, signal values, addresses and offsets inside right-to-left texts keep their order.
    void latinValuesIsolated_data() {
        QTest::addColumn<QString>("lang");
        for (const char* l : {"fa", "ar"}) QTest::newRow(l) << QString::fromLatin1(l);
    }
    void latinValuesIsolated() {
        QFETCH(QString, lang);
        QStringList loose;
        findOnEveryRoute(lang, TextsOf::rightToLeftWithMarks, loose, [](const QString& t) {
            QStringList out;
            for (const QString& v : unisolatedValues(t)) out << v + QStringLiteral(" in ") + t;
            return out;
        });
        for (const QString& l : loose) qWarning().noquote() << "not isolated:" << l;
        QVERIFY2(loose.isEmpty(), qPrintable(QStringLiteral("%1 values not isolated").arg(loose.size())));
    }

private:
    // Opens every route's page in the language and adds "<route>: <finding>" for what find
    // reports of each visible text, sorted per page.
    template <typename Find>
    static void findOnEveryRoute(const QString& lang, TextsOf which, QStringList& found, Find find) {
        RouteRig rig({900, 720});
        Localization::apply(AppLocale{lang, {}});
        for (const RouteCase& c : RouteRig::cases()) {
            QWidget* page = rig.open(c);
            QVERIFY2(page, qPrintable(c.name));
            QStringList here;
            for (const QString& t : visibleTexts(page, which)) here << find(t);
            here.sort();
            for (const QString& t : here) found << c.name + QStringLiteral(": ") + t;
            rig.closeAll();
        }
    }
};
HALVO_TEST(TestRouteLanguages)
#include "tst_route_languages.moc"
