#pragma once
// Small parts shared by the sensor cards, the arm control and the drawer: a label whose
// colour follows the theme, the rounded card surface and the tinted icon box.
#include "ui/kit/Buttons.h"
#include "ui/kit/Glyph.h"
#include "ui/theme/Theme.h"

#include <QLabel>
#include <QWidget>
#include <functional>

namespace halvo {

// A colour of the current theme, read again whenever the theme changes.
using ColorRole = std::function<QColor(const ColorScheme&)>;
namespace roles {
inline QColor onSurface(const ColorScheme& c) { return c.onSurface; }
}  // namespace roles

class TintLabel final : public QLabel {
    Q_OBJECT
public:
    TintLabel(const QString& text, const QFont& font, ColorRole color, QWidget* parent = nullptr);
    void setColorRole(ColorRole color);
    QColor color() const;
    // Numbers and units read left to right in every language.
    void setLeftToRight(bool on);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void applyColor();
    // Names and ids stand at the reading start whatever script they are in; centred text
    // stays centred.
    void alignStart();
    ColorRole m_color;
    bool m_ltr = false;
};

// A rounded surface with a soft shadow; its children sit inside the given padding.
class CardSurface : public QWidget {
    Q_OBJECT
public:
    explicit CardSurface(QWidget* parent = nullptr, int radius = 20);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_radius;
};

// A square with rounded corners tinted with a colour, holding a glyph in that colour.
class IconBox final : public QWidget {
    Q_OBJECT
public:
    IconBox(Glyph g, int box, int glyph, ColorRole color, QWidget* parent = nullptr, double tint = 0.12);
    void setGlyph(Glyph g);
    void setColorRole(ColorRole color);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Glyph m_glyph;
    int m_glyphSize;
    ColorRole m_color;
    double m_tint;
};

// A round button with one glyph, a faint disc on hover and the focus ring under keyboard
// focus.
class GlyphButton final : public PaintedButton {
    Q_OBJECT
public:
    GlyphButton(Glyph g, const QString& objectName, ColorRole color, QWidget* parent = nullptr, int size = 32,
                int glyph = 18);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Glyph m_glyph;
    int m_glyphSize;
    ColorRole m_color;
};

// The rounded tile of value and metric tiles: 1-px border, radius 14.
class TileFrame : public QWidget {
    Q_OBJECT
public:
    explicit TileFrame(QWidget* parent = nullptr, bool shadow = false);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_shadow;
};

}  // namespace halvo
