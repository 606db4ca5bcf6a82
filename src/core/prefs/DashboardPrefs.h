#pragma once
// The card dashboard's choices: favorites, the user's rooms, section order and hidden
// sections. One copy for the whole computer, under "dashboard_prefs".
#include "core/json/Json.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace halvo {

struct DashboardItemRef {
    QString type;  // "module", "security", "output", "input", "sensor", "scene", "schedule"
    QString mid;   // as the dashboard had it
    std::optional<int64_t> id;
    std::optional<int64_t> id2;

    // "type|mid|id|id2", absent numbers empty. References are equal when their keys are.
    QString key() const;
    // Nothing unless a map with non-empty texts "type" and "mid"; numbers read leniently.
    static std::optional<DashboardItemRef> fromMap(const Json& value);
    Json toMap() const;
    bool operator==(const DashboardItemRef& o) const { return key() == o.key(); }
};

struct DashboardRoom {
    QString id;
    QString name;
    QList<DashboardItemRef> items;

    static std::optional<DashboardRoom> fromMap(const Json& value);
    Json toMap() const;
    DashboardRoom copyWith(std::optional<QString> name = std::nullopt,
                           std::optional<QList<DashboardItemRef>> items = std::nullopt) const;
    bool operator==(const DashboardRoom&) const = default;
};

struct DashboardPrefs {
    int64_t version = 1;
    QList<DashboardItemRef> favorites;
    QList<DashboardRoom> rooms;
    QStringList sectionOrder = defaultSectionOrder();
    QStringList hiddenSections;

    static QStringList defaultSectionOrder();
    // Throws AppError when "sectionOrder" or "hiddenSections" is present but no list of texts.
    static DashboardPrefs fromMap(const Json& map);
    Json toMap() const;
    DashboardPrefs copyWith(std::optional<QList<DashboardItemRef>> favorites = std::nullopt,
                            std::optional<QList<DashboardRoom>> rooms = std::nullopt,
                            std::optional<QStringList> sectionOrder = std::nullopt,
                            std::optional<QStringList> hiddenSections = std::nullopt) const;
    // Every reference to the module dropped (ids compared without their first "velto-");
    // rooms stay, also when left empty.
    DashboardPrefs withoutModule(const QString& mid) const;
    bool operator==(const DashboardPrefs&) const = default;

    // The dashboard's module id rule: the first "velto-" removed wherever it stands.
    static QString normalizeMid(const QString& mid);
};

}  // namespace halvo
