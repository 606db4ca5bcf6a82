#pragma once
// Which private lists ("sss": security sensors and remotes, "rfs": learned RF codes) a
// stored configuration keeps when a new copy arrives. Their raw RF codes never travel
// through the cloud, and a cloud copy may be older than what is stored, so a cloud copy
// must neither roll the lists back nor strip the codes.
#include "core/json/Json.h"

#include <QString>
#include <optional>
#include <string_view>

namespace halvo {

// The link by which a configuration map or a reply arrived.
enum class ConfigTransport { local, remote };
QString toString(ConfigTransport t);  // "ConfigTransport.local"

// The map to store for an incoming configuration over the stored one (null or absent when
// nothing is stored). Neither input is changed.
Json mergePrivateConfigMaps(const Json& incoming, const Json* stored, ConfigTransport transport);

// Internal steps of the merge, open for tests.
namespace configmerge {
// The revision: "_c" when present and not null, else "v_c"; integer as is, real cut to its
// integer part, anything else parsed from its text.
std::optional<int64_t> _versionOf(const Json& map);
// An item's identity within list key ("rid:<rid>", or "legacy:…" from its raw code).
std::optional<std::string> _rfIdentity(const Json& item, std::string_view key);
// The incoming items, each map given back the stored raw code "c" it lacks.
Json _mergeSafeRfMetadata(const Json& incoming, const Json& stored, std::string_view key);
}  // namespace configmerge

}  // namespace halvo
