#pragma once
// Pieces the schedule pages share: a tappable card row (name, first run, output steps,
// seasonal settings, the zone editor's timing rows) and a choice pill (schedule type, days,
// On/Off). Both paint their own state, so an app-wide style sheet never hides a selection.
#include "ui/kit/Buttons.h"
#include "ui/kit/Glyph.h"

class QLabel;
class QHBoxLayout;

namespace halvo {

class CIcon;
using SchemeColor = GlyphWidget::ColorFn;

// An output's own catalogue icon in the primary colour (the picker's badge content).
class OutputIconView final : public QWidget {
    Q_OBJECT
public:
    OutputIconView(const CIcon& icon, int size, QWidget* parent = nullptr);
    const CIcon& icon() const { return m_icon; }
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const CIcon& m_icon;
    int m_size;
};

// An icon in a round tinted badge, a title over a subtitle (both wrap, never clipped), an
// optional value badge and a chevron pointing the reading way. Enter or Space taps it.
class ScheduleRowCard final : public PaintedButton {
    Q_OBJECT
public:
    ScheduleRowCard(const QString& objectName, Glyph glyph, QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& subtitle);
    // The badge draws this catalogue icon instead of the glyph (an output step's own icon).
    void setIcon(const CIcon* icon);
    const CIcon* icon() const;
    // A value at the end: a tinted badge (tinted only while active) or plain text. Ids,
    // times and numbers stay left to right.
    void setValue(const QString& value, bool badge, bool active);
    void setAccent(SchemeColor accent);
    // Border, icon and texts in the error colour; outlineOnly: the border alone.
    void setError(bool on, bool outlineOnly = false);
    void setChevron(bool on);
    // A widget before the badge (a drag handle), and one before the chevron (a delete button).
    void setLeading(QWidget* w);
    void addTrailing(QWidget* w);
    // A divider line below, for rows stacked inside one card.
    void setFlat(bool flat);

    QString title() const;
    QString subtitle() const;
    QString value() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    void recolor();
    void alignTextsToStart();

    class Badge;
    Badge* m_badge;
    QLabel* m_title;
    QLabel* m_subtitle;
    QLabel* m_value;
    GlyphWidget* m_chevron;
    QHBoxLayout* m_row;
    SchemeColor m_accent;
    bool m_error = false;
    bool m_errorOutlineOnly = false;
    bool m_valueBadge = false;
    bool m_valueActive = false;
    bool m_flat = false;
};

// A checkable pill: an optional glyph and a label; selected = tinted with its accent and
// outlined in it. Round pills (day chips) are filled with the accent when selected.
class SchedulePill final : public PaintedButton {
    Q_OBJECT
public:
    SchedulePill(const QString& objectName, const QString& label, Glyph glyph = Glyph::None,
                 QWidget* parent = nullptr);
    void setAccent(SchemeColor accent);
    void setRound(bool round);
    // A small control inside the pill at its end (a remove button); the pill owns it.
    void setTrailing(QWidget* w);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QRectF contentRect() const;

    Glyph m_glyph;
    SchemeColor m_accent;
    QWidget* m_trailing = nullptr;
    bool m_round = false;
};

}  // namespace halvo
