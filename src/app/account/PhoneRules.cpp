/*
 * Answers phone-number questions through a plugin that is loaded at the first call needing it. One
 * process-wide state holds the folders to search, the loaded rules and the reason for a failure,
 * and the public functions get the rules through loadedPhoneRules. Without the plugin they still
 * return something usable: empty lists and codes, or the typed digits unformatted. Setting other
 * folders clears the state, so the next question searches again.
 */
#include "app/account/PhoneRules.h"

#include "BuildConfig.h"
#include "app/account/PhoneRulesModule.h"
#include "core/log/LogA.h"
#include "core/util/Digits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace halvo::phone {

namespace {

struct PhoneRulesModuleState {
    std::optional<QStringList> dirs;  // none: the default folders
    bool tried = false;
    const PhoneRulesModule* rules = nullptr;
    QString reason;
};

PhoneRulesModuleState& phoneRulesModuleState() {
    static PhoneRulesModuleState s;
    return s;
}

// The first folder that contains the file decides. If that file fails to load or lacks the
// interface, the search ends with the reason set, and later folders are not tried.
const PhoneRulesModule* loadPhoneRulesModule(QString& reason) {
    const QString file = QString::fromLatin1(build::kPhoneRulesFile);
    const QStringList dirs = moduleDirectories();
    for (const QString& dir : dirs) {
        const QFileInfo candidate(QDir(dir), file);
        if (!candidate.isFile()) continue;
        QPluginLoader loader(candidate.absoluteFilePath());
        // The rules keep process-wide metadata; unloading would pull it from under them.
        loader.setLoadHints(QLibrary::PreventUnloadHint);
        QObject* instance = loader.instance();
        if (!instance) {
            reason = loader.errorString();
            return nullptr;
        }
        // The pointer outlives the local loader, whose destructor does not unload the plugin.
        if (const auto* rules = qobject_cast<PhoneRulesModule*>(instance)) return rules;
        reason = QStringLiteral("%1 does not offer the phone-number rules").arg(candidate.absoluteFilePath());
        return nullptr;
    }
    reason = QStringLiteral("%1 was not found in %2").arg(file, dirs.join(QStringLiteral(", ")));
    return nullptr;
}

const PhoneRulesModule* loadedPhoneRules() {
    PhoneRulesModuleState& s = phoneRulesModuleState();
    if (!s.tried) {
        // Set before loading and kept after a failure, so a missing plugin is searched for and
        // logged once, not at each keystroke, until setModuleDirectories clears it.
        s.tried = true;
        s.rules = loadPhoneRulesModule(s.reason);
        if (!s.rules) LogA::e(QStringLiteral("Phone-number rules not loaded"), s.reason);
    }
    return s.rules;
}

}  // namespace

bool available() { return loadedPhoneRules() != nullptr; }

// Does not load anything itself: before the first attempt the reason is empty, so ask available()
// first.
QString unavailableReason() { return phoneRulesModuleState().rules ? QString() : phoneRulesModuleState().reason; }

void setModuleDirectories(const QStringList& dirs) {
    PhoneRulesModuleState& s = phoneRulesModuleState();
    s.dirs = dirs.isEmpty() ? std::nullopt : std::optional<QStringList>(dirs);
    s.tried = false;
    s.rules = nullptr;
    s.reason.clear();
}

QStringList moduleDirectories() {
    if (phoneRulesModuleState().dirs) return *phoneRulesModuleState().dirs;
    const QString app = QCoreApplication::applicationDirPath();
    // The configured folder, relative to the program's own, is searched before the program's
    // folder.
    return {QDir::cleanPath(app + QLatin1Char('/') + QLatin1String(build::kModuleDirFromBin)), app};
}

QStringList supportedRegions() {
    const PhoneRulesModule* r = loadedPhoneRules();
    // Returning before the static list is set up keeps an empty answer from being stored when the
    // plugin is missing.
    if (!r) return {};
    // Asked each time the country list opens; the module's answer never changes.
    static const QStringList regions = [r] {
        QStringList out = r->supportedRegions();
        out.sort();
        return out;
    }();
    return regions;
}

// "de" is looked up as "DE" and its code 49 gives "+49". No rules, or a code of 0 for the region,
// give an empty string.
QString dialCode(const QString& iso) {
    const PhoneRulesModule* r = loadedPhoneRules();
    const int code = r ? r->countryCodeForRegion(iso.toUpper()) : 0;
    return code > 0 ? QLatin1Char('+') + QString::number(code) : QString();
}

// Keeps ASCII digits and a plus that comes before the first digit; toAscii runs first because the
// test below knows only 0-9. maxChars counts the plus: "+49 (0)30" gives "+49030", and with a
// limit of 4 "+490".
QString dialable(const QString& text, int maxChars) {
    QString out;
    for (QChar ch : digits::toAscii(text)) {
        if (out.size() >= maxChars) break;
        if (ch >= u'0' && ch <= u'9') out += ch;
        else if (ch == u'+' && out.isEmpty()) out += ch;
    }
    return out;
}

QString formatAsYouType(const QString& iso, const QString& text) {
    const QString raw = dialable(text);
    const PhoneRulesModule* r = loadedPhoneRules();
    if (raw.isEmpty() || !r) return raw;
    return r->formatAsYouType(iso.toUpper(), raw);
}

Report evaluate(const QString& iso, const QString& text) {
    Report report;
    report.iso = iso.toUpper();
    report.dialCode = dialCode(report.iso);
    const QString raw = dialable(text);
    const PhoneRulesModule* r = loadedPhoneRules();
    if (!raw.isEmpty() && r) {
        if (QString e164 = r->validE164(report.iso, raw); !e164.isEmpty()) {
            report.number = std::move(e164);
            report.valid = true;
            return report;
        }
    }
    // Not a valid number, or no rules: the dial code is simply put before what was typed. If the
    // rules reject "12" for DE, the number is "+4912"; without rules the dial code is empty and
    // "12" remains.
    report.number = report.dialCode + raw;
    return report;
}

// None covers both missing rules and a number for which the rules name no region.
std::optional<QString> regionOfInternational(const QString& number, const QString& defaultIso) {
    const PhoneRulesModule* r = loadedPhoneRules();
    if (!r) return std::nullopt;
    const QString region = r->regionOfInternational(number, defaultIso.toUpper());
    if (region.isEmpty()) return std::nullopt;
    return region;
}

}  // namespace halvo::phone
