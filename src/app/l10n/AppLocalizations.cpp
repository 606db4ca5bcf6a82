/*
 * Hands out one shared instance without state of its own and asks Localization for the active
 * language on each call.
 */
#include "app/l10n/AppLocalizations.h"

#include "app/l10n/Localization.h"

namespace halvo {

const AppLocalizations& AppLocalizations::of() {
    static const AppLocalizations texts;
    return texts;
}

QString AppLocalizations::localeName() const { return Localization::activeLanguage(); }

}  // namespace halvo
