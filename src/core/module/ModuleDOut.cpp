/*
 * Builds the output, input and water-level records of a generation-0 module by combining element
 * counts, configuration entries and state bit masks. The count decides how many records there are;
 * an element's 0-based position is its id, its place in the configuration list and its bit in the
 * mask. A configuration list shorter than the count is allowed, and the remaining elements get
 * fallback values. The text and hash helpers for outputs are here too.
 */
#include "core/module/ModuleDOut.h"

#include "core/util/TextForm.h"

#include <QHash>

namespace halvo {

QString ModuleDOut::to_string_for_ui() const { return (name && !name->isEmpty()) ? *name : text::plusOne(id); }

QString ModuleDOut::toString() const { return QStringLiteral("sw[%1]=%2)").arg(id).arg(state); }

// The group takes no part in the hash although equality compares it; equal outputs still hash
// alike. The icon is hashed by address, matching its comparison by identity.
size_t qHash(const ModuleDOut& d, size_t seed) {
    auto opt = [](const std::optional<int64_t>& v) { return v ? std::hash<int64_t>{}(*v) : size_t{0x9e37}; };
    return qHashMulti(seed, d.id, d.name.value_or(QString()), d.state, quintptr(d.icon), opt(d.inv), opt(d.ss),
                      opt(d.hd), opt(d.ul));
}

namespace legacy {

int bitOf(std::optional<int64_t> mask, int64_t bit) {
    // Shifting a 64-bit value by 64 or more, or by a negative amount, is undefined, so such bits
    // are turned away first. Within range, mask 5 with bit 2 gives 5 >> 2 = 1, which is on.
    if (!mask || bit < 0 || bit >= 64) return 0;
    return static_cast<int>((static_cast<uint64_t>(*mask) >> bit) & 1U);
}

std::optional<QList<ModuleDOut>> douts(std::optional<int64_t> rc, const std::optional<QList<RelayM>>& relays,
                                       std::optional<int64_t> doutsMask) {
    if (!rc || *rc == 0) return std::nullopt;
    QList<ModuleDOut> out;
    for (int64_t i = 0; i < std::min(*rc, MaxElements); ++i) {
        ModuleDOut d;
        d.id = i;
        d.state = bitOf(doutsMask, i);
        // Outputs beyond the relay list keep their state but have no name, so the screens show
        // their number.
        if (relays && i < relays->size()) {
            const RelayM& r = (*relays)[qsizetype(i)];
            d.name = r.name;
            d.icon = r.icon;
            d.inv = r.inv;
        }
        out << d;
    }
    return out;
}

QList<ModuleDIn> dins(std::optional<int64_t> ic, const std::optional<QList<InputM>>& inputs,
                      std::optional<int64_t> dinsMask) {
    QList<ModuleDIn> out;
    // The test of ic comes before it is dereferenced: an absent count ends the loop at once and
    // gives an empty list, where douts gives none.
    for (int64_t i = 0; ic && i < std::min(*ic, MaxElements); ++i) {
        ModuleDIn d;
        d.id = i;
        d.state = bitOf(dinsMask, i);
        if (inputs && i < inputs->size()) {
            const InputM& in = (*inputs)[qsizetype(i)];
            d.name = in.name;
            d.icon = in.icon;
            d.switchType = in.switchType();
            d.o = in.boundOutputId;
            d.inv = in.inv;
            d.it = in.it;
        } else {
            d.name = QStringLiteral("WTF");
            d.icon = &CIcon::input();
        }
        out << d;
    }
    return out;
}

std::optional<ModuleSensorV0> sensor(std::optional<double> sensor0, std::optional<double> nivoMin,
                                     std::optional<double> nivoMax, std::optional<int64_t> nivoType,
                                     std::optional<NivoDataFlag_t> flag) {
    if (!sensor0) return std::nullopt;
    ModuleSensorV0 s;
    s.value = *sensor0;
    s.min = nivoMin;
    s.max = nivoMax;
    // A code outside the NivoType table leaves the tank type empty but keeps the reading.
    if (nivoType) s.tankType = NivoType::fromInt(*nivoType);
    s.flag = flag;
    return s;
}

}  // namespace legacy
}  // namespace halvo
