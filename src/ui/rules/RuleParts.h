#pragma once
// Pieces the rule editors share: a rounded card that reacts to a tap, Enter and Space (and
// Delete when it can be removed), a small count badge, a section caption, and the
// round-ended chip the condition cards use for states.
#include "ui/kit/Buttons.h"

#include <QLabel>
#include <QWidget>
#include <functional>

namespace halvo {

enum class RuleTone { plain, accent, error };

class RuleTapCard final : public QWidget {
    Q_OBJECT
public:
    explicit RuleTapCard(const QString& objectName, QWidget* parent = nullptr);
    void setOnTap(std::function<void()> f) { m_tap = std::move(f); }
    void setOnDelete(std::function<void()> f) { m_delete = std::move(f); }
    void setTone(RuleTone tone);
    void tap() {
        if (m_tap) m_tap();
    }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    std::function<void()> m_tap;
    std::function<void()> m_delete;
    RuleTone m_tone = RuleTone::plain;
};

// A small filled badge with a number.
class RuleCountBadge final : public QLabel {
public:
    explicit RuleCountBadge(const QString& text, bool accent = true);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_accent;
};

// The icon of an action type (a lightning bolt for any other).
Glyph thenGlyph(int thenTypeCode);

// A label that stands at its page's reading start (or end) whatever script its text is in:
// an English-only text on a right-to-left page keeps its own left-to-right order but sits on
// the right, as the translated texts around it do. Follows a change of the direction.
class EdgeLabel final : public QLabel {
public:
    enum class Edge { start, end };
    explicit EdgeLabel(Edge edge = Edge::start, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent*) override;

private:
    void place();
    Edge m_edge;
};

// Shows a name from outside (a module's, a user's), which can be of any length, in one line:
// cut for display and elided at whatever width the label is given (its width then comes from
// its layout alone). Called again, it shows the new name.
void showElided(QLabel* label, const QString& text);

// A one-line text field holds at most 32767 UTF-16 units, so a longer stored name comes back
// from a name dialog cut short although nobody touched it: that answer keeps the stored name.
QString nameAsEdited(const QString& stored, const QString& answer);

// A section caption in capitals.
QLabel* ruleCaption(const QString& text);
// A muted line of text.
QLabel* ruleMuted(const QString& text);

// A round-ended chip with a glyph and a bold label; marked: tinted in its colour.
class RulePill final : public PaintedButton {
    Q_OBJECT
public:
    RulePill(const QString& objectName, const QString& label, Glyph glyph, RuleTone tone, bool marked,
             QWidget* parent = nullptr);
    bool isMarked() const { return m_marked; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_label;
    Glyph m_glyph;
    RuleTone m_tone;
    bool m_marked;
};

}  // namespace halvo
