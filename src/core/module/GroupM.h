#pragma once
// Groups: named selections of outputs, inputs and sensor values shown together
// (collection "groups"). Groups have no value equality: screens refer to the group object.
#include "core/module/Document.h"

#include <QList>

namespace halvo {

struct GroupItemM : Document {
    enum Type : int { Output = 1, Input = 2, SensorValue = 3, Sensor = 4 };

    int64_t t = 0;               // "t": member kind
    std::optional<int64_t> id2;  // "i2": value index, for sensor values

    static GroupItemM fromMap(const Json& map);
    Json toMap() const;
    QString toString() const;
};

struct GroupM : Document {
    QString name;             // "n", always present
    QList<GroupItemM> items;  // members in display order

    static GroupM fromMap(const Json& map);
    Json toMap() const;
    // A new group with the same id, the given name or the current one, and its own list of
    // the same members.
    GroupM copyWith(std::optional<QString> newName = std::nullopt) const;
    QString toString() const;
};

}  // namespace halvo
