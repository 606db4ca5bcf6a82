#pragma once
// The app's look of Qt's standard widgets, drawn by one proxy style over Fusion: push buttons
// by their "kind" property ("filled", "outlined", "text", "danger", "success", none), line
// edits with their "error" and "dense" properties, the thin vertical scroll bar, tool tips,
// radio marks and check boxes, and scroll areas that let the page show through.
//
// No application style sheet: with one, Qt matches rules for and restyles every widget of
// every page, which cost the home screen a sixth of its start. Colours come from the theme
// in effect when painting, so a theme switch needs a repaint only, and a property change an
// update() (plus updateGeometry() for "dense" or "kind").
#include <QProxyStyle>

namespace halvo {

class HalvoStyle final : public QProxyStyle {
public:
    HalvoStyle();

    int pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const override;
    int styleHint(StyleHint h, const QStyleOption* opt, const QWidget* w, QStyleHintReturn* ret) const override;
    QSize sizeFromContents(ContentsType ct, const QStyleOption* opt, const QSize& csz, const QWidget* w) const override;
    QRect subElementRect(SubElement se, const QStyleOption* opt, const QWidget* w) const override;
    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                         const QWidget* w) const override;
    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const override;
    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const override;
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override;
    void polish(QWidget* w) override;
    using QProxyStyle::polish;

private:
    void drawIndicator(PrimitiveElement pe, const QStyleOption* opt, QPainter* p) const;
    void drawButtonLabel(const QStyleOption* opt, QPainter* p, const QWidget* w) const;
};

}  // namespace halvo
