#pragma once
// The phone-number rules the sign-in page needs: regions and their calling codes, formatting
// as the user types, validity and E.164 form for a region, and the region of a number
// written in international form. The rules come from a loadable module (PhoneRulesModule)
// loaded on the first call that needs them; without it these calls answer as for an unknown
// region (no regions, no dial code, nothing valid) and available() says why.
#include <QString>
#include <QStringList>
#include <optional>

namespace halvo::phone {

// Loads the module when it is not loaded yet; false when it cannot be.
bool available();
// Why the module could not be loaded (English, for the log and the sign-in page); empty
// while it is loaded or not tried yet.
QString unavailableReason();
// Where the module is looked for, in order: by default the library folder of an installed
// or built tree ("../lib/halvo" from the executable), then the executable's own folder.
// Setting them (an empty list: the default folders again) forgets an earlier outcome, so the
// next call tries again (tests).
void setModuleDirectories(const QStringList& dirs);
QStringList moduleDirectories();

// Every region with metadata, as upper-case ISO codes, sorted.
QStringList supportedRegions();
// "+49" for "DE"; empty for an unknown region.
QString dialCode(const QString& iso);
// The typed text reduced to digits and "+" (a "+" only in front), at most maxChars long.
QString dialable(const QString& text, int maxChars = 15);
// The dialable text formatted for the region as it would show while typing.
QString formatAsYouType(const QString& iso, const QString& text);

struct Report {
    QString iso;
    QString dialCode;
    QString number;  // E.164 when valid for the region, else the dial code and the dialable text
    bool valid = false;
};
Report evaluate(const QString& iso, const QString& text);

// The region of "+<digits>" (the default region helps with shared calling codes); none
// when the number does not parse.
std::optional<QString> regionOfInternational(const QString& number, const QString& defaultIso);

}  // namespace halvo::phone
