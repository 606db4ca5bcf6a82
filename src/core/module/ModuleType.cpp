/*
 * Defines the known module models and tank shapes and finds them by their configuration code. A
 * code is looked up by walking the matching values() list, so a constant missing from that list
 * cannot be found.
 */
#include "core/module/ModuleType.h"

#include <QHash>

namespace halvo {

const ModuleType ModuleType::SIM{"SIM", 1};
const ModuleType ModuleType::KORA{"KORA", 2};
const ModuleType ModuleType::NIVO{"NIVO", 5};
const ModuleType ModuleType::BRAX{"BRAX", 6};
const ModuleType ModuleType::END{"END", 255};
const ModuleType ModuleType::NIVOPRO{"NIVOPRO", 51};
const ModuleType ModuleType::DOVA{"DOVA", 7};
const ModuleType ModuleType::PELI{"PELI", 20};

const QList<ModuleType>& ModuleType::values() {
    // A new constant must be added here too, or fromInt will give none for its code. The order
    // matters only if two entries share a code, as the first one wins.
    static const QList<ModuleType> v{SIM, KORA, NIVO, BRAX, END, NIVOPRO, DOVA, PELI};
    return v;
}

std::optional<ModuleType> ModuleType::fromInt(int64_t code) {
    for (const ModuleType& t : values())
        if (t.code == code) return t;
    return std::nullopt;
}

// The name is hashed by its text, not its pointer, because equality compares the text; equal types
// must hash alike.
size_t qHash(const ModuleType& t, size_t seed) { return qHashMulti(seed, QLatin1String(t.name), t.code); }

const NivoType NivoType::NA{"NA", 0};
const NivoType NivoType::CUBIC{"CUBIC", 1};
const NivoType NivoType::CYL_VER{"CYL_VER", 2};
const NivoType NivoType::CYL_HOR{"CYL_HOR", 3};

const QList<NivoType>& NivoType::values() {
    static const QList<NivoType> v{NA, CUBIC, CYL_VER, CYL_HOR};
    return v;
}

std::optional<NivoType> NivoType::fromInt(int64_t code) {
    for (const NivoType& t : values())
        if (t.code == code) return t;
    return std::nullopt;
}

size_t qHash(const NivoType& t, size_t seed) { return qHashMulti(seed, QLatin1String(t.name), t.code); }

}  // namespace halvo
