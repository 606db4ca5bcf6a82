#pragma once
// The line glyphs of the app, drawn in code on a 24-unit grid so they take any colour and
// size and stay sharp at every scale. Directional glyphs (back, chevron) are mirrored by the
// caller's layout direction.
#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QWidget>

#include "ui/theme/Theme.h"

class QPainter;

namespace halvo {

enum class Glyph {
    None,
    Warning,
    Help,
    Info,
    ErrorOutline,
    Close,
    Check,
    Back,
    Forward,
    Search,
    Timer,
    Clock,
    Leaf,
    Pencil,
    Label,
    Title,
    Grid,
    Zero,
    Circle,
    Power,
    ArrowUp,
    ArrowDown,
    Menu,
    Ruler,
    Person,
    People,
    CloudOff,
    Sensor,
    Output,
    Eye,
    EyeOff,
    Calendar,
    DragHandle,
    Gear,
    History,
    PlayCircle,
    Wifi,
    Cloud,
    Shield,
    Bell,
    Refresh,
    Sync,
    Share,
    Drop,
    Bolt,
    Chip,
    Plus,
    Globe,
    Repeat,
    Trash,
    MoreVert,
    Lock,
    Funnel,
    FunnelFilled,
    FunnelOff,
    Phone,
    Message,
    Wallet,
    Bulb,
    Sparkles,
    Star,        // an outline: not a favourite yet
    StarFilled,  // a favourite
    Mute,
    CloudCheck,
    Send,  // a paper plane flying the way the page reads: callers mirror it in RTL
    Chevron,
    OpenInNew,
    CheckCircle,
    LockOpen,
    ShieldCheck,
    Privacy,
    BellRinging,
    House,
    Sort,
    Tune,
    Pin,
    PinOff,
    // sensors and devices
    Thermometer,
    Thermostat,
    SensorWaves,
    SensorOff,
    Cable,
    Remote,
    UnknownDevice,
    Devices,
    // the drawer's rows
    Brightness,
    Auto,
    Sun,
    Moon,
    Support,
    Logout,
    DeleteUser,
};

namespace Glyphs {
// Draws the glyph inside rect; the stroke is in grid units and scales with the rect.
void paint(QPainter& p, Glyph g, const QRectF& rect, const QColor& color, bool mirrored = false, double stroke = 2.0);
QIcon icon(Glyph g, const QColor& color, int size, bool mirrored = false);
QPixmap pixmap(Glyph g, const QColor& color, int size, qreal dpr = 1.0, bool mirrored = false);
}  // namespace Glyphs

// A glyph as a widget: fixed size, theme colour chosen by the owner, mirrored in RTL when
// the glyph points in the reading direction.
class GlyphWidget final : public QWidget {
    Q_OBJECT
public:
    GlyphWidget(Glyph g, int size, QWidget* parent = nullptr);
    void setGlyph(Glyph g);
    Glyph glyph() const { return m_glyph; }
    // A colour role read at paint time, so theme switches need no rebinding.
    using ColorFn = QColor (*)(const ColorScheme&);
    void setColorFn(ColorFn fn);  // default: the theme's on-surface colour
    void setDirectional(bool on) {
        m_directional = on;
        update();
    }
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Glyph m_glyph;
    int m_size;
    ColorFn m_color = nullptr;
    bool m_directional = false;
};

}  // namespace halvo
