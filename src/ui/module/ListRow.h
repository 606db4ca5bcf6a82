#pragma once
// A dense list row of the module screens: a leading glyph and a title; a click, Enter or
// Space runs it. A disabled row is drawn muted and takes no focus.
#include "ui/kit/Buttons.h"
#include "ui/kit/Glyph.h"

namespace halvo {

class ListRow final : public PaintedButton {
    Q_OBJECT
public:
    ListRow(Glyph glyph, const QString& objectName, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    // The glyph's colour role (the muted on-surface colour when none).
    void setGlyphColor(GlyphWidget::ColorFn color);
    QString title() const { return m_title; }
    QSize sizeHint() const override { return {240, 48}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    Glyph m_glyph;
    GlyphWidget::ColorFn m_glyphColor = nullptr;
    QString m_title;
};

}  // namespace halvo
