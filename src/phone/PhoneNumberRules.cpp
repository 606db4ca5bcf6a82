// The loadable phone-number module: the rules of PhoneRulesModule over libphonenumber.
#include "app/account/PhoneRulesModule.h"

#include <QObject>
#include <memory>
#include <phonenumbers/asyoutypeformatter.h>
#include <phonenumbers/phonenumberutil.h>
#include <set>

namespace halvo::phone {

namespace {
using i18n::phonenumbers::AsYouTypeFormatter;
using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

// The library's own shared instance: nothing here owns or deletes it.
const PhoneNumberUtil& util() { return *PhoneNumberUtil::GetInstance(); }
// The caller hands regions over upper-cased already.
std::string regionCode(const QString& iso) { return iso.toStdString(); }
}  // namespace

class PhoneNumberRules final : public QObject, public PhoneRulesModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID HALVO_PHONE_RULES_MODULE_IID)
    Q_INTERFACES(halvo::phone::PhoneRulesModule)

public:
    QStringList supportedRegions() const override {
        // The set fixes the order: region codes come out sorted and without duplicates.
        std::set<std::string> set;
        util().GetSupportedRegions(&set);
        QStringList out;
        for (const auto& r : set) out << QString::fromStdString(r);
        return out;
    }

    // An unknown region gives 0, not an error.
    int countryCodeForRegion(const QString& iso) const override {
        return util().GetCountryCodeForRegion(regionCode(iso));
    }

    QString formatAsYouType(const QString& iso, const QString& dialable) const override {
        // A formatter remembers the digits it was fed, so each call starts a new one. Every
        // InputDigit overwrites result with the whole number formatted so far; the last one is the
        // answer, and empty input gives an empty string.
        std::unique_ptr<AsYouTypeFormatter> f(util().GetAsYouTypeFormatter(regionCode(iso)));
        std::string result;
        for (QChar ch : dialable) f->InputDigit(static_cast<char32_t>(ch.unicode()), &result);
        return QString::fromStdString(result);
    }

    // The region is used twice: to read a number written without a calling code, then to check
    // that the number belongs there. With "US", a valid "+44" number parses but fails the second
    // test, so the result is empty.
    QString validE164(const QString& iso, const QString& dialable) const override {
        PhoneNumber number;
        if (util().Parse(dialable.toStdString(), regionCode(iso), &number) != PhoneNumberUtil::NO_PARSING_ERROR ||
            !util().IsValidNumberForRegion(number, regionCode(iso)))
            return {};
        std::string e164;
        util().Format(number, PhoneNumberUtil::E164, &e164);
        return QString::fromStdString(e164);
    }

    // The default region matters only for a number without an international prefix; unparsable
    // input gives an empty string.
    QString regionOfInternational(const QString& number, const QString& defaultIso) const override {
        PhoneNumber parsed;
        if (util().Parse(number.toStdString(), regionCode(defaultIso), &parsed) != PhoneNumberUtil::NO_PARSING_ERROR)
            return {};
        std::string region;
        util().GetRegionCodeForNumber(parsed, &region);
        // "ZZ": the calling code is known but the number fits no region yet; the calling
        // code's main region still tells the country.
        if (region.empty() || region == "ZZ") util().GetRegionCodeForCountryCode(parsed.country_code(), &region);
        // "001" is the library's region for numbers tied to no country, such as +800, so it must
        // not be returned as one.
        if (region.empty() || region == "ZZ" || region == "001") return {};
        return QString::fromStdString(region);
    }
};

}  // namespace halvo::phone

#include "PhoneNumberRules.moc"
