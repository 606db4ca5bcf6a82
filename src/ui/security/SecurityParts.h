#pragma once
// Parts the security pages share: a selectable row (icon or number badge, title, subtitle,
// and a chevron or a check mark) and a small section header. Enter or Space on a focused
// row activates it, as a tap does; on a row with a check mark Enter then goes on to the
// sheet or form that holds it, which submits.
#include "core/security/SSSensor.h"
#include "ui/kit/CardParts.h"
#include "ui/kit/Glyph.h"

#include <QFrame>
#include <functional>

class QLabel;
class QScrollArea;

namespace halvo {

class SecurityChoiceRow final : public QFrame {
    Q_OBJECT
public:
    enum class Trailing { Chevron, CheckWhenSelected };
    // A row with an icon tinted by accent.
    SecurityChoiceRow(Glyph glyph, ColorRole accent, const QString& title, const QString& subtitle, Trailing trailing,
                      QWidget* parent = nullptr);
    // A row with a number badge instead of an icon.
    SecurityChoiceRow(int number, const QString& title, const QString& subtitle, Trailing trailing,
                      QWidget* parent = nullptr);

    void setSelected(bool on);
    bool isSelected() const { return m_selected; }
    QString title() const;
    QString subtitle() const;

Q_SIGNALS:
    void activated();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void build(QWidget* leading, const QString& title, const QString& subtitle);

    Trailing m_trailing;
    bool m_selected = false;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    GlyphWidget* m_mark = nullptr;
    QLabel* m_badge = nullptr;
};

// A card of a stored code: tinted and outlined while its code has just been received; a tap
// runs the given action, when there is one.
class HighlightCard : public CardSurface {
    Q_OBJECT
public:
    HighlightCard(bool highlighted, std::function<void()> tap, QWidget* parent);
    bool isHighlighted() const { return m_highlighted; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool m_highlighted;
    std::function<void()> m_tap;
};

// An icon in a tinted square, a bold title and, when given, a small count badge.
QWidget* securitySectionHeader(Glyph glyph, ColorRole accent, const QString& title, std::optional<int> count,
                               const QString& objectName, QWidget* parent = nullptr);

// The page's column centred, no wider than maxWidth, with the page gutter at its sides. Built
// of layouts, so a scroll area sees the column's full height and scrolls instead of
// squeezing it.
QWidget* centredColumn(QWidget* column, int maxWidth);

// Puts a freshly built body in the scroll area, keeping the scroll position. The old body is
// deleted later: the button whose click asked for the new body may still be running.
void swapScrollBody(QScrollArea* scroll, QWidget* body);

// The accent of a kind of entry.
ColorRole securityKindAccent(SSSensorType type);
Glyph securityKindGlyph(SSSensorType type);

}  // namespace halvo
