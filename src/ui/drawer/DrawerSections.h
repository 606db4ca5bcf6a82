#pragma once
// Two parts of the drawer: the location section (scope rows and the sort menu of the
// current scope) and the privacy sheet's links.
#include "core/prefs/HomeLocationsPrefs.h"
#include "ui/kit/Buttons.h"

#include <QUrl>
#include <QWidget>
#include <functional>

namespace halvo {

class GlyphWidget;
class TintLabel;

// "All", "Unassigned" or the location's name ("All" when no location has that id).
QString homeLocationScopeLabel(const HomeLocationsPrefs& prefs, const QString& scope);

// A dense row: leading glyph, title, optional trailing chevron or check.
class DrawerRow final : public PaintedButton {
    Q_OBJECT
public:
    DrawerRow(int glyph, const QString& objectName, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QString title() const;
    void setGlyph(int glyph);
    void setDanger(bool on) {
        m_danger = on;
        update();
    }
    void setChevron(bool on) {
        m_chevron = on;
        update();
    }
    void setCurrent(bool on) {
        m_current = on;
        update();
    }
    bool isCurrent() const { return m_current; }
    QSize sizeHint() const override { return {240, 44}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_glyph;
    bool m_danger = false, m_chevron = false, m_current = false;
};

class LocationDrawerSection final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const QString& scope)> setScope;
        std::function<void(const QString& scope, HomeLocationSortMode mode)> setSortMode;
        std::function<void(const QString& scope)> openManualOrder;  // none: no menu entry
        std::function<void()> openLocationsManager;                 // none: no button
    };
    LocationDrawerSection(const HomeLocationsPrefs& prefs, Actions actions, QWidget* parent = nullptr);

    QString currentScope() const;
    HomeLocationSortMode currentSortMode() const;
    // The scopes listed, in order.
    QStringList scopes() const;
    DrawerRow* row(const QString& scope) const;
    // What a choice in the sort menu does: "manual", "name", "type", "status" or
    // "manualOrder".
    void chooseSort(const QString& value);

protected:
    void changeEvent(QEvent*) override;

private:
    void retranslate();
    void showSortMenu();

    HomeLocationsPrefs m_prefs;
    Actions m_actions;
    TintLabel* m_title;
    QAbstractButton* m_sort;
    QAbstractButton* m_manage = nullptr;
    QList<DrawerRow*> m_rows;
};

class PrivacyOptionsSheet final : public QWidget {
    Q_OBJECT
public:
    explicit PrivacyOptionsSheet(std::function<void(const QUrl&)> open, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent*) override;

private:
    void retranslate();
    TintLabel* m_title;
    DrawerRow* m_policy;
    DrawerRow* m_choices;
};

}  // namespace halvo
