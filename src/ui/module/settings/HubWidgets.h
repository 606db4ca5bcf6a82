#pragma once
// The pieces of the module settings hub: its icons, a row (icon box, title, lock mark,
// chevron), a section card, the connection chip and the banner shown without the local link.
#include "ui/kit/Buttons.h"
#include "ui/module/settings/ModuleSettingsRules.h"

#include <QColor>
#include <QFrame>

class QLabel;
class QPainter;
class QVBoxLayout;

namespace halvo::modsettings {

// The subjects the hub's icons show.
enum class HubIcon {
    gear,
    wifi,
    input,
    bell,
    events,
    cloud,
    arrows,
    server,
    padlock,
    personPlus,
    motion,
    shield,
    wand,
    sliders,
    remote,
    waves,
    sim,
    clock,
    info,
    download,
    tune,
    network,
    sparkles,
    chip,
    drop,
    bolt,
    board,
    radio,
    cloudCheck,
    cloudOff,
};

HubIcon rowIcon(HubRow row);
HubIcon sectionIcon(HubSection section);
HubIcon moduleTypeIcon(const ModuleType& type);
// Draws the icon in the square, in line strokes of the colour.
void paintHubIcon(QPainter& p, HubIcon icon, const QRectF& box, const QColor& color);

// One row of a section card; Enter and Space activate it like a click.
class SettingRow final : public PaintedButton {
    Q_OBJECT
public:
    SettingRow(HubRowState state, QColor accent, QWidget* parent = nullptr);
    const HubRowState& state() const { return m_state; }
    bool isLocked() const { return m_state.locked; }
    // The title as drawn ("Zones & Keyfobs").
    const QString& title() const { return m_title; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QRect titleRect(int width) const;
    HubRowState m_state;
    QColor m_accent;
    QString m_title;
};

class SectionCard final : public QFrame {
    Q_OBJECT
public:
    SectionCard(HubSection section, QWidget* parent = nullptr);
    QLabel* titleLabel() const { return m_title; }
    void addRow(SettingRow* row);
    HubSection section() const { return m_section; }
    void setTitle(const QString& title);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    HubSection m_section;
    QLabel* m_title;
    QVBoxLayout* m_rows;
    QList<SettingRow*> m_list;
};

class ConnectionChip final : public QWidget {
    Q_OBJECT
public:
    explicit ConnectionChip(QWidget* parent = nullptr);
    void setKind(ChipKind kind);
    ChipKind kind() const { return m_kind; }
    QString text() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    QColor color() const;
    HubIcon icon() const;
    ChipKind m_kind = ChipKind::unreachable;
};

// A square box with a tinted fill and an icon in it.
class HubIconBox final : public QWidget {
    Q_OBJECT
public:
    HubIconBox(HubIcon icon, int size, int radius, int iconSize, QWidget* parent = nullptr);
    void setColors(QColor fill, QColor ink);
    void setIcon(HubIcon icon) {
        m_icon = icon;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    HubIcon m_icon;
    int m_radius, m_iconSize;
    QColor m_fill, m_ink;
};

}  // namespace halvo::modsettings
