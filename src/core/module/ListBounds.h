#pragma once
// The schedules, rules, scenes and groups of a module as its pages list them: no more records
// than the module can hold and only ids it can hold. A list that comes longer, or with ids no
// module gives out, is from a faulty or hostile peer: the pages show the records within the
// bound, say once that others were left out, and log it. The stored copy keeps what came (a
// look at a page never rewrites the store).
#include "core/log/LogA.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <optional>

namespace halvo::bounds {

// The ids a module gives one kind of record, first to last; it holds at most that many.
struct IdRange {
    int64_t first;
    int64_t last;
    qsizetype most() const { return qsizetype(last - first + 1); }
    bool holds(int64_t id) const { return id >= first && id <= last; }
};

inline constexpr IdRange kRuleIds{1, 100};
inline constexpr IdRange kSceneIds{1, 100};
inline constexpr IdRange kGroupIds{1, 100};
// The older generation numbers its schedules from 0.
inline constexpr IdRange scheduleIds(int generation) { return generation == 0 ? IdRange{0, 4} : IdRange{1, 99}; }

struct Shown {
    QList<qsizetype> at;  // positions in the module's list, in its order
    qsizetype leftOut = 0;
};

// The records a page lists. A record without an id is kept (the page shows it without acting
// on it by id); one with an id out of range, and every one past the bound, is left out.
template <class T, class IdOf>
Shown shown(const QList<T>& list, IdRange ids, IdOf idOf) {
    Shown out;
    out.at.reserve(std::min(list.size(), ids.most()));
    for (qsizetype i = 0; i < list.size(); ++i) {
        const std::optional<int64_t> id = idOf(list[i]);
        if ((id && !ids.holds(*id)) || out.at.size() == ids.most()) ++out.leftOut;
        else out.at << i;
    }
    return out;
}

// The records at the positions a Shown names, in the module's order.
template <class T>
QList<T> pick(const QList<T>& list, const Shown& s) {
    if (s.leftOut == 0) return list;
    QList<T> out;
    out.reserve(s.at.size());
    for (const qsizetype i : s.at) out << list[i];
    return out;
}

// The records shown(list, ids, idOf) keeps: for lists that show no notice of their own (a
// preview of the first few, a picker).
template <class T, class IdOf>
QList<T> held(const QList<T>& list, IdRange ids, IdOf idOf) {
    return pick(list, shown(list, ids, idOf));
}

// Tells once per count: a page calls it with every redraw, and it is true (and logs) only when
// the number left out is new, so one list gives one notice, not one per record or per report.
class LeftOutNotice {
public:
    bool changed(const char* what, const QString& mid, const Shown& s, IdRange ids) {
        if (s.leftOut == m_last) return false;
        m_last = s.leftOut;
        if (s.leftOut == 0) return false;
        LogA::w(QLatin1String(what) + QStringLiteral(" of module %1: %2 left out (ids %3..%4, at most %5 shown)")
                                          .arg(mid)
                                          .arg(s.leftOut)
                                          .arg(ids.first)
                                          .arg(ids.last)
                                          .arg(ids.most()));
        return true;
    }

private:
    qsizetype m_last = 0;
};

}  // namespace halvo::bounds
