#pragma once
// Small list helpers shared by screens.
#include <QDate>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace halvo {

namespace iterables {
// Elements grouped by key: keys in the order of their first element, each group in list
// order.
template <typename Range, typename KeyFn>
auto groupBy(const Range& list, KeyFn key) {
    using T = std::decay_t<decltype(*std::begin(list))>;
    using K = std::decay_t<decltype(key(*std::begin(list)))>;
    std::vector<std::pair<K, std::vector<T>>> out;
    for (const auto& item : list) {
        K k = key(item);
        auto it = std::find_if(out.begin(), out.end(), [&](const auto& g) { return g.first == k; });
        if (it == out.end()) out.emplace_back(std::move(k), std::vector<T>{item});
        else it->second.push_back(item);
    }
    return out;
}
}  // namespace iterables

namespace dtex {
// "Mon 5 Jan": the day label of event lists, in English whatever the active language.
inline QString toWeekdayDayMonth(const QDate& date) {
    return QLocale(QLocale::English, QLocale::UnitedKingdom).toString(date, QStringLiteral("ddd d MMM"));
}
}  // namespace dtex

}  // namespace halvo
