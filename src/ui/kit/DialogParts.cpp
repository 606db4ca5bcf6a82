/*
 * Builds the recurring pieces of dialogs: the round icon, labels and the header row with its close
 * button. Colours are passed as functions of the scheme, so they can be looked up again after a
 * theme change. Plain QLabels and layouts get their upkeep from small helper objects that are
 * children of the label or owner, watch its events through an event filter, and die with it. These
 * filters return false, so the watched widget still handles the event itself.
 */
#include "ui/kit/DialogParts.h"

#include "ui/kit/DialogOverlay.h"

#include "ui/theme/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QPainter>

namespace halvo {

GlyphWidget::ColorFn primaryRole() {
    return [](const ColorScheme& c) { return c.primary; };
}
GlyphWidget::ColorFn errorRole() {
    return [](const ColorScheme& c) { return c.error; };
}
GlyphWidget::ColorFn secondaryTextRole() {
    return [](const ColorScheme& c) { return c.secondaryText(); };
}

HeroIcon::HeroIcon(Glyph g, GlyphWidget::ColorFn accent, QWidget* parent, int size, int glyphSize, bool ring)
    : QWidget(parent),
      m_glyph(g),
      m_accent(accent ? accent : primaryRole()),
      m_size(size),
      m_glyphSize(glyphSize),
      m_ring(ring) {
    setFixedSize(size, size);
}

// Puts a widget in place of the glyph; the disc stays behind it, and a null widget changes
// nothing. The hint is capped at the glyph size plus 6: with size 64 and glyph size 30, a hint of
// 48 by 20 becomes 36 by 20, placed at (14, 22).
void HeroIcon::setContent(QWidget* w) {
    if (!w) return;
    m_hasContent = true;
    w->setParent(this);
    const QSize s = w->sizeHint().boundedTo(QSize(m_glyphSize + 6, m_glyphSize + 6));
    w->setGeometry((m_size - s.width()) / 2, (m_size - s.height()) / 2, s.width(), s.height());
}

void HeroIcon::paintEvent(QPaintEvent*) {
    const QColor a = m_accent(Theme::colors());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Theme::alpha(a, 0.12));
    p.setPen(m_ring ? QPen(Theme::alpha(a, 0.25), 1.2) : Qt::NoPen);
    // The inset is half the ring's 1.2 pen width, so the stroke ends at the widget's edge instead
    // of being cut off.
    p.drawEllipse(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6));
    if (m_hasContent) return;
    QRectF gr(0, 0, m_glyphSize, m_glyphSize);
    gr.moveCenter(QRectF(rect()).center());
    Glyphs::paint(p, m_glyph, gr, a);
}

namespace {
// Re-applies a colour role to a label whenever the palette changes.
class RoleBinder final : public QObject {
public:
    RoleBinder(QLabel* l, GlyphWidget::ColorFn fn) : QObject(l), m_label(l), m_fn(fn) {
        l->installEventFilter(this);
        apply();
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) apply();
        return false;
    }
    void apply() {
        QPalette p = m_label->palette();
        const QColor c = m_fn(Theme::colors());
        // setPalette below raises PaletteChange, which calls apply again; this test ends that loop
        // on the second pass.
        if (p.color(QPalette::WindowText) == c) return;
        p.setColor(QPalette::WindowText, c);
        p.setColor(QPalette::Text, c);
        m_label->setPalette(p);
    }

private:
    QLabel* m_label;
    GlyphWidget::ColorFn m_fn;
};
}  // namespace

void setLabelRole(QLabel* label, GlyphWidget::ColorFn fn) {
    // The old binder has to go first: two binders with different colours would keep answering each
    // other's PaletteChange without end. RoleBinder has no Q_OBJECT, hence the dynamic_cast.
    for (auto* old : label->findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly))
        if (dynamic_cast<RoleBinder*>(old)) delete old;
    new RoleBinder(label, fn);
}

namespace {
// QLabel aligns by the direction of its text, so a Latin word in a right-to-left page would
// hug the left edge; start-aligned labels follow the page's direction instead.
class StartAligner final : public QObject {
public:
    explicit StartAligner(QLabel* l) : QObject(l), m_label(l) {
        l->installEventFilter(this);
        apply();
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::LayoutDirectionChange) apply();
        return false;
    }
    void apply() {
        const Qt::Alignment a = m_label->alignment();
        if (a & (Qt::AlignHCenter | Qt::AlignJustify)) return;  // an explicit choice
        // Absolute without a side is left alone. The value set below is absolute with a side, so
        // it passes here and is worked out anew at the next direction change.
        if ((a & Qt::AlignAbsolute) && !(a & (Qt::AlignLeft | Qt::AlignRight))) return;
        const Qt::Alignment h = m_label->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        m_label->setAlignment((a & Qt::AlignVertical_Mask) | Qt::AlignAbsolute | h);
    }

private:
    QLabel* m_label;
};
}  // namespace

QLabel* makeLabel(const QString& text, TextStyle style, int weight, const QString& objectName, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setObjectName(objectName);
    l->setFont(Theme::font(style, weight));
    // Must come before the aligner, whose constructor reads the alignment at once. A caller may
    // still centre the label later; the aligner then leaves it so.
    l->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    new StartAligner(l);
    return l;
}

// Left in m means the start side and right the end side: margins of 16 left and 4 right become 4
// left and 16 right in a right-to-left layout. Call it once per layout, since a second call adds
// another Mirror that also writes margins on a direction change. The layout must live as long as
// its owner, because Mirror keeps a plain pointer.
void setStartEndMargins(QWidget* owner, QLayout* layout, QMargins m) {
    struct Mirror final : QObject {
        Mirror(QWidget* o, QLayout* l, QMargins mm) : QObject(o), owner(o), layout(l), m(mm) {
            o->installEventFilter(this);
            apply();
        }
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::LayoutDirectionChange) apply();
            return false;
        }
        void apply() {
            const bool rtl = owner->layoutDirection() == Qt::RightToLeft;
            layout->setContentsMargins(rtl ? m.right() : m.left(), m.top(), rtl ? m.left() : m.right(), m.bottom());
        }
        QWidget* owner;
        QLayout* layout;
        QMargins m;
    };
    new Mirror(owner, layout, m);
}

// The returned row has no parent layout yet and the close button is not connected; both are left
// to the caller, as addHeaderRow does.
HeaderRow makeHeaderRow(QWidget* parent, const QString& title, Glyph badge, TextStyle titleStyle) {
    auto* row = new QHBoxLayout;
    row->setSpacing(Space::m);
    if (badge != Glyph::None) row->addWidget(makeBadge(badge, primaryRole(), parent));
    auto* t = makeLabel(title, titleStyle, 700, QStringLiteral("dialogTitle"), parent);
    t->setWordWrap(true);
    row->addWidget(t, 1);
    auto* close = new IconButton(Glyph::Close, QStringLiteral("closeButton"), parent, 32, 18);
    // Top alignment keeps the button beside the first line when a long title wraps.
    row->addWidget(close, 0, Qt::AlignTop);
    return {row, t, close};
}

HeaderRow addHeaderRow(DialogOverlay* dialog, QBoxLayout* column, const QString& title, Glyph badge,
                       TextStyle titleStyle) {
    HeaderRow header = makeHeaderRow(dialog->card(), title, badge, titleStyle);
    column->addLayout(header.layout);
    // Closes the dialog even when it is not dismissible: that flag only guards Escape and clicks
    // outside the card.
    QObject::connect(header.close, &QAbstractButton::clicked, dialog, &DialogOverlay::dismiss);
    return header;
}

}  // namespace halvo
