/*
 * Holds the fixed table pairing each collection type with its state counter, and finds an entry by
 * comparing the exact, case-sensitive type text.
 */
#include "core/module/Collection.h"

namespace halvo {

const QList<CollectionType>& CollectionType::all() {
    static const QList<CollectionType> types{
        {collection::Douts, "v_douts"},   {collection::Dins, "v_dins"},     {collection::Sensors, "v_sensors"},
        {collection::Scenes, "v_scenes"}, {collection::Groups, "v_groups"}, {collection::Scheds, "v_s"},
        {collection::Ifts, "v_i"},        {collection::Acs, "v_acs"},
    };
    return types;
}

std::optional<CollectionType> CollectionType::of(const QString& type) {
    for (const CollectionType& t : all())
        if (type == QLatin1String(t.type)) return t;
    // An unlisted type gives no entry, which isKnown reports as false.
    return std::nullopt;
}

}  // namespace halvo
