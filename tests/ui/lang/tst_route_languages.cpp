// Every route's page in German, Persian and Arabic, over a module whose lists are all
// filled: no text a person sees there still reads as it does in English, except the texts
// that are the same in every language (names and ids of the test data, units, and the
// texts that stay English in every language or in some).
#include "../RouteRig.h"
#include "app/l10n/Localization.h"
#include "support/TestRegistry.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QTextDocumentFragment>

using namespace halvo;
using namespace halvo::test;

namespace {

// What a person reads, one entry per text: labels, buttons, the hints of empty fields, and
// the texts painted widgets tell screen readers. Bidi marks and isolates are left out.
QSet<QString> visibleTexts(const QWidget* root) {
    static const QRegularExpression format(QStringLiteral("[\\x{200E}\\x{200F}\\x{2066}-\\x{2069}\\x{202A}-\\x{202E}]"));
    QSet<QString> out;
    const auto add = [&](QString t) {
        t.remove(format);
        t = t.simplified();
        if (!t.isEmpty()) out.insert(t);
    };
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        if (auto* l = qobject_cast<const QLabel*>(w)) {
            add(l->textFormat() == Qt::PlainText || !Qt::mightBeRichText(l->text())
                    ? l->text()
                    : QTextDocumentFragment::fromHtml(l->text()).toPlainText());
        } else if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
            add(b->text().remove(u'&'));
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

// The same in every language: what the test data names, ids, units and brands.
const QSet<QString>& sameEverywhere() {
    static const QSet<QString> texts = [] {
        QSet<QString> s;
        for (const char* t :
             {// the test module's own names and numbers
              "Greenhouse", "HV-4R", "M1", "Morning", "Night", "Away", "Garden", "Climate", "Lawn", "Mist", "Holiday",
              "Door opens", "Too warm", "Heater", "Dehumidifier", "Front door", "Hall PIR", "Keyfob",
              // units, protocols and marks
              "dBm", "MQTT", "Modbus", "SMS", "SIM", "GPRS", "IR", "RF", "ID", "IP", "MAC", "VELTO", "Wi-Fi", "Wi\u2011Fi",
              "WiFi", "Telegram", "Webhook", "Toman", "OK", "UTC"})
            s.insert(QString::fromUtf8(t));
        // the test module names its outputs, inputs and sensors by number
        for (int i = 1; i <= 8; ++i)
            s << QStringLiteral("Output %1").arg(i) << QStringLiteral("Input %1").arg(i)
              << QStringLiteral("Sensor %1").arg(i);
        return s;
    }();
    return texts;
}

// Texts that read the same in every language by decision: the security control's modes,
// hub rows and chips, the device manager's marked texts and the English-only dialogs; and
// those that stay English outside Persian (the drawer's locations, the schedule editor's
// day caption) or in German and Arabic (the IR remotes row).
bool keptEnglish(const QString& text, const QString& lang) {
    static const QSet<QString> always = {
        QStringLiteral("Stay"),           QStringLiteral("Away"),      QStringLiteral("Local password"),
        QStringLiteral("Zones & Keyfobs"), QStringLiteral("Security Zones & Keyfobs"), QStringLiteral("Online"),
        QStringLiteral("Local only"),     QStringLiteral("Home"),      QStringLiteral("Locked")};
    static const QSet<QString> outsidePersian = {QStringLiteral("Days of Week"), QStringLiteral("IR remotes"),
                                                 QStringLiteral("Locations"), QStringLiteral("All"),
                                                 QStringLiteral("Unassigned")};
    return always.contains(text) || (lang != QLatin1String("fa") && outsidePersian.contains(text));
}

bool allowed(const QString& text, const QString& lang) {
    return !hasLatinLetter(text) || sameEverywhere().contains(text) || keptEnglish(text, lang);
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
                if (english.value(c.name).contains(t) && !allowed(t, lang)) here << t;
            here.sort();
            for (const QString& t : here) left << c.name + QStringLiteral(": ") + t;
            rig.closeAll();
        }
        QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("\n") + left.join(u'\n')));
    }
};
HALVO_TEST(TestRouteLanguages)
#include "tst_route_languages.moc"
