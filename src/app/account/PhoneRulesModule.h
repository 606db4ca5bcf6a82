#pragma once
// What the loadable phone-number module offers. The rules and their metadata (and the
// libraries under them) are megabytes that only the sign-in page needs, so they live in a
// module of their own that PhoneRules loads on first use; a signed-in start never maps them.
// Texts cross the boundary as QString: the module and the app share Qt Core.
#include <QString>
#include <QStringList>
#include <QtPlugin>

namespace halvo::phone {

class PhoneRulesModule {
public:
    virtual ~PhoneRulesModule() = default;
    // Every region with metadata, as upper-case ISO codes.
    virtual QStringList supportedRegions() const = 0;
    // 49 for "DE"; 0 for an unknown region.
    virtual int countryCodeForRegion(const QString& iso) const = 0;
    // The dialable text (digits, a leading "+") as it shows while typed for the region.
    virtual QString formatAsYouType(const QString& iso, const QString& dialable) const = 0;
    // The E.164 form when the dialable text is a valid number for the region, else empty.
    virtual QString validE164(const QString& iso, const QString& dialable) const = 0;
    // The region of a number in international form, the default region helping with shared
    // calling codes; empty when it names none.
    virtual QString regionOfInternational(const QString& number, const QString& defaultIso) const = 0;
};

}  // namespace halvo::phone

#define HALVO_PHONE_RULES_MODULE_IID "org.halvo.PhoneRulesModule/1"
Q_DECLARE_INTERFACE(halvo::phone::PhoneRulesModule, HALVO_PHONE_RULES_MODULE_IID)
