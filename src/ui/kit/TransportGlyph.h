#pragma once
// The small painted link icon of a module: Wi-Fi, its own access point, cellular, Ethernet,
// cloud or a direct local link, with its strength marks and a fault overlay. Drawn on a
// 16 x 16 grid scaled to the shorter side of the area, in one colour; its cloud is the kit's.
#include <QColor>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace halvo {

enum class GlyphKind { wifi, accessPoint, cellular, ethernet, cloud, localPeers };
enum class GlyphFault { none, slash, alert, roam };
QString toString(GlyphKind k);   // "_GlyphKind.wifi" …
QString toString(GlyphFault f);  // "GlyphFault.slash" …

struct GlyphLook {
    GlyphKind kind = GlyphKind::wifi;
    int level = 0;
    bool active = true;
    GlyphFault fault = GlyphFault::none;
    QColor color;
    double size = 16;
    bool operator==(const GlyphLook&) const = default;
};

// Paints the glyph into area; the erasing parts clear only the glyph's own pixels.
void paintTransportGlyph(QPainter& p, const QRectF& area, const GlyphLook& look);

class TransportGlyph final : public QWidget {
    Q_OBJECT
public:
    explicit TransportGlyph(GlyphLook look, QWidget* parent = nullptr);
    const GlyphLook& look() const { return m_look; }
    // Repaints only when something drawn changes.
    void setLook(const GlyphLook& look);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    GlyphLook m_look;
};

}  // namespace halvo
