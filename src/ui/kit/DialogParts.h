#pragma once
// Pieces the dialogs share: the hero icon, the tinted badge and the header row.
#include "ui/kit/Buttons.h"
#include "ui/kit/Glyph.h"

#include <QLabel>
#include <QWidget>

class QHBoxLayout;
class QLayout;
class QBoxLayout;

namespace halvo {

class DialogOverlay;

// A circle tinted with the accent (12 %), ringed (25 %), the glyph centred in the accent.
class HeroIcon final : public QWidget {
    Q_OBJECT
public:
    HeroIcon(Glyph g, GlyphWidget::ColorFn accent, QWidget* parent, int size = Size::heroIcon,
             int glyphSize = Size::iconHero, bool ring = true);
    QSize sizeHint() const override { return {m_size, m_size}; }
    // Content drawn instead of the glyph (a picker option's own badge).
    void setContent(QWidget* w);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Glyph m_glyph;
    GlyphWidget::ColorFn m_accent;
    int m_size, m_glyphSize;
    bool m_ring;
    bool m_hasContent = false;
};

inline HeroIcon* makeBadge(Glyph g, GlyphWidget::ColorFn accent, QWidget* parent) {
    return new HeroIcon(g, accent, parent, Size::badge, Size::iconM, false);
}

// A label for text that comes from outside (never rich text), with a theme font.
QLabel* makeLabel(const QString& text, TextStyle style, int weight, const QString& objectName, QWidget* parent);
// Layout margins given as start, top, end, bottom; mirrored in right-to-left layouts
// (Qt keeps layout margins as left and right).
void setStartEndMargins(QWidget* owner, QLayout* layout, QMargins startTopEndBottom);
// Colours a label with a role; follows theme switches.
void setLabelRole(QLabel* label, GlyphWidget::ColorFn fn);

// Header row: optional badge, the title filling the row, and a compact close button.
struct HeaderRow {
    QHBoxLayout* layout;
    QLabel* title;
    IconButton* close;
};
HeaderRow makeHeaderRow(QWidget* parent, const QString& title, Glyph badge, TextStyle titleStyle);
// The same row on a dialog's card, added to its column; the close button dismisses the dialog.
HeaderRow addHeaderRow(DialogOverlay* dialog, QBoxLayout* column, const QString& title, Glyph badge,
                       TextStyle titleStyle);

GlyphWidget::ColorFn primaryRole();
GlyphWidget::ColorFn errorRole();
GlyphWidget::ColorFn secondaryTextRole();

}  // namespace halvo
