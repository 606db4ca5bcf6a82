#pragma once
// The line glyphs of sensor cards, the arm control and the security list, drawn on a
// 24-unit grid in any colour and size.
#include <QColor>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace halvo {

enum class CardGlyph {
    Thermometer,
    Thermostat,
    Drop,
    Tune,
    Info,
    CheckCircle,
    Error,
    LockOpen,
    House,
    Shield,
    Bell,
    Cable,
    SensorWaves,
    Remote,
    UnknownDevice,
    Bin,
    CloudOff,
    Plus,
    SensorOff,
    Sort,
    Settings,
    Pin,
    PinOff,
    Grid,
    Brightness,
    Auto,
    Sun,
    Moon,
    Devices,
    Support,
    Privacy,
    Logout,
    DeleteUser,
    Chevron,
    Person,
    OpenInNew,
};

void paintCardGlyph(QPainter& p, CardGlyph g, const QRectF& rect, const QColor& color, bool mirrored = false);

// A glyph as a fixed-size widget whose colour is set by its owner.
class CardGlyphWidget final : public QWidget {
    Q_OBJECT
public:
    CardGlyphWidget(CardGlyph g, int size, QWidget* parent = nullptr);
    void setGlyph(CardGlyph g);
    // Invalid (the default): the theme's muted text colour at paint time.
    void setColor(const QColor& c);
    CardGlyph glyph() const { return m_glyph; }
    QColor color() const { return m_color; }
    // Mirrored in right-to-left layouts (chevrons).
    void setDirectional(bool on) { m_directional = on; }
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    CardGlyph m_glyph;
    int m_size;
    QColor m_color;
    bool m_directional = false;
};

}  // namespace halvo
