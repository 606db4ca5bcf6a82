/*
 * Looks the override up through the shared box, so once that box is open a changed entry counts
 * from the next call.
 */
#include "store/ServerUrl.h"

#include "BuildConfig.h"
#include "store/KeyValueBoxes.h"

namespace halvo {

QString server_url() {
    const auto stored = KeyValueBoxes::open(KeyValueBoxes::kDev)->get(QStringLiteral("state.server_url"));
    if (stored && stored->is_string() && !stored->get_ref<const std::string&>().empty())
        return toQ(stored->get_ref<const std::string&>());
    return QString::fromUtf8(build::kDefaultServerUrl);
}

}  // namespace halvo
