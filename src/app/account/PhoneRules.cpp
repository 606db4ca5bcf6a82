#include "app/account/PhoneRules.h"

#include "core/util/Digits.h"

#include <phonenumbers/asyoutypeformatter.h>
#include <phonenumbers/phonenumberutil.h>

#include <memory>
#include <set>

namespace halvo::phone {

namespace {
using i18n::phonenumbers::AsYouTypeFormatter;
using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

const PhoneNumberUtil& util() { return *PhoneNumberUtil::GetInstance(); }
}  // namespace

QStringList supportedRegions() {
    static const QStringList regions = [] {
        std::set<std::string> set;
        util().GetSupportedRegions(&set);
        QStringList out;
        for (const auto& r : set) out << QString::fromStdString(r);
        out.sort();
        return out;
    }();
    return regions;
}

QString dialCode(const QString& iso) {
    const int code = util().GetCountryCodeForRegion(iso.toUpper().toStdString());
    return code > 0 ? QLatin1Char('+') + QString::number(code) : QString();
}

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
    if (raw.isEmpty()) return raw;
    std::unique_ptr<AsYouTypeFormatter> f(util().GetAsYouTypeFormatter(iso.toUpper().toStdString()));
    std::string result;
    for (QChar ch : raw) f->InputDigit(static_cast<char32_t>(ch.unicode()), &result);
    return QString::fromStdString(result);
}

Report evaluate(const QString& iso, const QString& text) {
    Report r;
    r.iso = iso.toUpper();
    r.dialCode = dialCode(r.iso);
    const QString raw = dialable(text);
    PhoneNumber number;
    if (!raw.isEmpty() &&
        util().Parse(raw.toStdString(), r.iso.toStdString(), &number) == PhoneNumberUtil::NO_PARSING_ERROR &&
        util().IsValidNumberForRegion(number, r.iso.toStdString())) {
        std::string e164;
        util().Format(number, PhoneNumberUtil::E164, &e164);
        r.number = QString::fromStdString(e164);
        r.valid = true;
        return r;
    }
    r.number = r.dialCode + raw;
    return r;
}

std::optional<QString> regionOfInternational(const QString& number, const QString& defaultIso) {
    PhoneNumber parsed;
    if (util().Parse(number.toStdString(), defaultIso.toUpper().toStdString(), &parsed) !=
        PhoneNumberUtil::NO_PARSING_ERROR)
        return std::nullopt;
    std::string region;
    util().GetRegionCodeForNumber(parsed, &region);
    // "ZZ": the calling code is known but the number fits no region yet; the calling
    // code's main region still tells the country.
    if (region.empty() || region == "ZZ") util().GetRegionCodeForCountryCode(parsed.country_code(), &region);
    if (region.empty() || region == "ZZ" || region == "001") return std::nullopt;
    return QString::fromStdString(region);
}

}  // namespace halvo::phone
