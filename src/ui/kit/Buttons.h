#pragma once
// Buttons of the kit: the round icon button (close, back, clear), the filled, outlined and
// text buttons of dialogs, the standard green action button and the spinner.
#include "ui/kit/Glyph.h"

#include <QAbstractButton>
#include <QPushButton>

class QPainter;
class QTimer;

namespace halvo {

// The base of every button that paints itself: it takes Tab focus, tells keyboard focus
// (which shows a ring) from a click's focus, tracks hover and is pressed by Enter as by
// Space. Subclasses paint with hovered() and keyboardFocus().
class PaintedButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PaintedButton(const QString& objectName, QWidget* parent = nullptr);

protected:
    bool hovered() const { return m_hover; }
    // Focused by the keyboard: Tab, Shift+Tab, or the program while the keys are in use (a
    // redraw giving the focus back); never by a click.
    bool keyboardFocus() const { return hasFocus() && m_keyboardFocus; }
    // The kit's focus ring (2 px of the primary colour) along r, only under keyboard focus.
    void paintFocusRing(QPainter& p, const QRectF& r, qreal radius) const;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    bool m_hover = false;
    bool m_keyboardFocus = false;
};

class IconButton final : public PaintedButton {
    Q_OBJECT
public:
    // size: the touch target; the glyph is drawn at glyphSize inside it.
    IconButton(Glyph g, const QString& objectName, QWidget* parent = nullptr, int size = 40, int glyphSize = 20);
    void setGlyph(Glyph g);
    Glyph glyph() const { return m_glyph; }
    void setColorFn(GlyphWidget::ColorFn fn);
    // Filled disc behind the glyph (the clear button of text fields).
    void setFilled(bool on);
    // Mirrors the glyph in right-to-left layouts (back arrows, chevrons).
    void setDirectional(bool on);
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Glyph m_glyph;
    int m_size, m_glyphSize;
    GlyphWidget::ColorFn m_color = nullptr;
    bool m_filled = false, m_directional = false;
};

enum class ButtonKind { Filled, Outlined, Text, Danger };
// A push button with the theme's look for its kind; the glyph, when given, leads the label.
QPushButton* makeButton(ButtonKind kind, const QString& objectName, QWidget* parent = nullptr,
                        Glyph glyph = Glyph::None);

// The standard green action button: 44 high, radius 6, white bold label.
class CEButton final : public QPushButton {
    Q_OBJECT
public:
    explicit CEButton(const QString& label, QWidget* parent = nullptr);
};

// An indeterminate circular spinner in the primary colour.
class CircularProgress final : public QWidget {
    Q_OBJECT
public:
    explicit CircularProgress(QWidget* parent = nullptr, int size = 32);
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    int m_size;
    int m_angle = 0;
    QTimer* m_timer;
};

}  // namespace halvo
