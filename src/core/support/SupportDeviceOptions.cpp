/*
 * Merges two sources of modules into one sorted list. Account options go in first, so a stored
 * configuration can only add a missing module or fill in a missing name.
 */
#include "core/support/SupportDeviceOptions.h"

#include <algorithm>
#include <vector>

namespace halvo {

namespace {

QString key(const QString& mid) { return mid.trimmed().toUpper(); }

std::optional<QString> nonBlank(const std::optional<QString>& v) {
    if (!v) return std::nullopt;
    const QString t = v->trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

}  // namespace

QList<SupportDeviceOption> mergeSupportDeviceOptions(const QList<SupportDeviceOption>& accountOptions,
                                                     const QList<ConfigM>& storedConfigurations) {
    // Insertion-ordered map from module key to option.
    std::vector<std::pair<QString, SupportDeviceOption>> merged;
    // A linear search; the iterator it returns must be used before the next emplace_back, which
    // may move the elements.
    auto find = [&](const QString& k) {
        return std::find_if(merged.begin(), merged.end(), [&](const auto& e) { return e.first == k; });
    };
    for (const SupportDeviceOption& o : accountOptions) {
        if (o.mid.isEmpty()) continue;
        const QString k = key(o.mid);
        if (auto it = find(k); it != merged.end()) it->second = o;
        else merged.emplace_back(k, o);
    }
    for (const ConfigM& c : storedConfigurations) {
        const QString mid = c.mid.value_or(QString()).trimmed();
        if (mid.isEmpty()) continue;
        const std::optional<QString> name = nonBlank(c.nodeName);
        const QString k = key(mid);
        auto it = find(k);
        if (it == merged.end()) merged.emplace_back(k, SupportDeviceOption{mid, name, false});
        else if (!it->second.name && name)
            it->second = SupportDeviceOption{it->second.mid, name, it->second.accountDevice};
    }
    QList<SupportDeviceOption> out;
    out.reserve(qsizetype(merged.size()));
    for (auto& e : merged) out << e.second;
    // displayName() gives none for a name that merely repeats the id, so such options sort by id
    // like nameless ones.
    auto sortName = [](const SupportDeviceOption& o) { return o.displayName().value_or(o.mid).toLower(); };
    std::stable_sort(out.begin(), out.end(), [&](const SupportDeviceOption& a, const SupportDeviceOption& b) {
        if (a.accountDevice != b.accountDevice) return a.accountDevice;
        const int byName = QString::compare(sortName(a), sortName(b), Qt::CaseSensitive);
        if (byName != 0) return byName < 0;
        // Keys are unique after the merge, so two ids never compare equal here and the order of
        // same-named options does not depend on the input.
        return QString::compare(a.mid, b.mid, Qt::CaseSensitive) < 0;
    });
    return out;
}

}  // namespace halvo
