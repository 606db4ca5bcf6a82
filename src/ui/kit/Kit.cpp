/*
 * Builds and paints the widgets that settings and editor pages are put together from. Except for
 * ValueText, which uses its palette, the painting code reads Theme::colors() on each paint and
 * stores no colours, so a repaint is enough to show a new state or scheme. WSection decides once,
 * in its constructor, between a form and a divided list. AppCard carries a press from the mouse
 * press to its release and then picks one of the handlers in its options.
 */
#include "ui/kit/Kit.h"

#include "core/time/Clock.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/Focus.h"
#include "ui/kit/LongPress.h"
#include "ui/kit/form/WField.h"
#include "ui/theme/Theme.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTextOption>
#include <QVBoxLayout>

namespace halvo {

// ---------------------------------------------------------------- switch

WSwitch::WSwitch(QWidget* parent) : PaintedButton(QString(), parent) {
    setCheckable(true);
    setFixedSize(sizeHint());
}

// At the fixed size of 52 by 32 the track is 50 by 30. The knob is 22 px across when on and 16
// when off.
void WSwitch::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool on = isChecked();
    const double op = isEnabled() ? 1.0 : 0.38;
    p.setPen(on ? Qt::NoPen : QPen(Theme::alpha(c.outline, op), 2));
    p.setBrush(Theme::alpha(on ? c.primary : c.surfaceContainerHighest, op));
    // The further inset of 1 leaves room for the outer half of the 2 px outline. The radius, 14 of
    // an inset height of 28, keeps the ends fully round.
    p.drawRoundedRect(track.adjusted(1, 1, -1, -1), track.height() / 2 - 1, track.height() / 2 - 1);
    const double d = on ? track.height() - 8 : track.height() - 14;
    // The knob sits at the end when on; "end" follows the reading direction.
    const bool atRight = on != (layoutDirection() == Qt::RightToLeft);
    // Both cases use the larger knob's radius of 11, so the smaller knob turns about the same
    // centre: x is 51 - 4 - 11 = 36 at the right and 1 + 4 + 11 = 16 at the left.
    const double cx =
        atRight ? track.right() - 4 - (track.height() - 8) / 2 : track.left() + 4 + (track.height() - 8) / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::alpha(on ? c.onPrimary : c.outline, op));
    p.drawEllipse(QPointF(cx, track.center().y()), d / 2, d / 2);
    if (hasFocus()) {
        p.setPen(QPen(Theme::alpha(c.primary, 0.5), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    }
}

// ---------------------------------------------------------------- section

namespace {

class SectionBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::colors().dark ? Theme::colors().surfaceContainer : Theme::colors().surfaceContainerLowest);
        p.drawRoundedRect(rect(), Radius::l, Radius::l);
    }
};

class SectionDivider final : public QWidget {
public:
    explicit SectionDivider(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("sectionDivider"));
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QRect r = rect();
        // Only the edge where reading starts is moved in; the line still runs to the box's other
        // edge.
        if (layoutDirection() == Qt::RightToLeft) r.setRight(r.right() - Space::l);
        else r.setLeft(Space::l);
        p.fillRect(r, Theme::colors().outlineVariant);
    }
};

}  // namespace

// Decides whether a widget asks for the form layout. Null gives false, and wrappers inside
// wrappers are followed down as long as each has exactly one direct child.
bool WSection::containsFormControl(const QWidget* w) {
    if (!w) return false;
    if (qobject_cast<const WField*>(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
        qobject_cast<const QComboBox*>(w) || qobject_cast<const QCheckBox*>(w))
        return true;
    // A plain wrapper counts by its single child.
    if (w->metaObject() == &QWidget::staticMetaObject) {
        // The meta object must be QWidget's own: a subclass that declares Q_OBJECT is not
        // unwrapped, while one without it passes as plain.
        const auto kids = w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        return kids.size() == 1 && containsFormControl(kids.first());
    }
    return false;
}

WSection::WSection(const std::optional<QString>& title, QList<QWidget*> children,
                   std::optional<Qt::LayoutDirection> dir, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("wsection"));
    if (dir) setLayoutDirection(*dir);
    // A single form control puts the whole section into form mode. This must be known before the
    // box is laid out below, as the mode is not looked at again later.
    for (QWidget* c : children) m_form = m_form || containsFormControl(c);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 6, 0, 6);
    col->setSpacing(0);
    if (title) {
        m_title = makeLabel(*title, TextStyle::TitleSmall, 600, QStringLiteral("sectionTitle"), this);
        setLabelRole(m_title, secondaryTextRole());
        auto* titleRow = new QVBoxLayout;
        setStartEndMargins(this, titleRow, QMargins(Space::l, 6, Space::m, 6));
        titleRow->addWidget(m_title);
        col->addLayout(titleRow);
    }
    auto* box = new SectionBox(this);
    box->setObjectName(QStringLiteral("sectionBox"));
    auto* bl = new QVBoxLayout(box);
    if (m_form) {
        bl->setContentsMargins(Space::l, Space::ml, Space::l, Space::ml);
        bl->setSpacing(Space::ml);
        // Adding a widget to the box's layout makes the box its parent, so the section owns the
        // children from here on.
        for (QWidget* c : children) bl->addWidget(c);
    } else {
        bl->setContentsMargins(0, 0, 0, 0);
        bl->setSpacing(0);
        for (int i = 0; i < children.size(); ++i) {
            // Dividers go between rows only: three children get two, each followed by a gap of 6
            // px.
            if (i > 0) {
                bl->addWidget(new SectionDivider(box));
                bl->addSpacing(6);
            }
            bl->addWidget(children[i]);
        }
    }
    col->addWidget(box);
}

// A section built without a title has no label, and this call does not add one.
void WSection::setTitle(const QString& title) {
    if (m_title) m_title->setText(title);
}

// ---------------------------------------------------------------- card kit

AppCard::AppCard(QWidget* child, Options o, QWidget* parent) : QWidget(parent), m_o(std::move(o)) {
    setObjectName(QStringLiteral("appCard"));
    const QMargins mg = m_o.margin.value_or(QMargins(4, 4, 4, 4));
    auto* l = new QVBoxLayout(this);
    // The widget is larger than the surface it shows. With the defaults the child sits 4 + 12 = 16
    // px from the widget's edge, and paintEvent takes the margin off again, so both must use the
    // same fallback of 4.
    l->setContentsMargins(mg.left() + m_o.padding.left(), mg.top() + m_o.padding.top(),
                          mg.right() + m_o.padding.right(), mg.bottom() + m_o.padding.bottom());
    if (child) l->addWidget(child);
    // A card with neither handler stays out of the Tab order and keeps the normal cursor;
    // onTapDown alone does not change that.
    if (m_o.onTap || m_o.onLongPress) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    if (m_o.onLongPress)
        onContextRequest(this, [this](QPoint) {
            if (m_o.onLongPress) m_o.onLongPress();
        });
}

void AppCard::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    const QMargins mg = m_o.margin.value_or(QMargins(4, 4, 4, 4));
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel centres the 1 px border on whole pixels, which keeps its straight sides
    // sharp.
    const QRectF r = QRectF(rect().marginsRemoved(mg)).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(m_o.border ? QPen(m_o.border(c), 1) : Qt::NoPen);
    p.setBrush(m_o.color ? m_o.color(c) : (c.dark ? c.surfaceContainer : c.surfaceContainerLowest));
    p.drawRoundedRect(r, Radius::xl, Radius::xl);
    // The tint is laid over the surface but under the child, as child widgets paint after their
    // parent. A press wins over focus and gives the stronger tint.
    if (m_pressed || hasFocus()) {
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::alpha(c.onSurface, m_pressed ? 0.10 : 0.06));
        p.drawRoundedRect(r, Radius::xl, Radius::xl);
    }
    // A tint alone is hard to see on the light surface: focus the keys brought gets the ring.
    if (hasFocus() && keyboardInUse()) drawFocusRing(p, r.adjusted(1, 1, -1, -1), Radius::xl - 1);
}

void AppCard::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    m_pressed = true;
    // Monotonic time is used so that setting the system clock during a press cannot change how
    // long it seems.
    m_pressMs = Clock::defaultClock().monotonicMs();
    if (m_o.onTapDown) m_o.onTapDown(e->globalPosition().toPoint());
    update();
}

// Ends the press begun in mousePressEvent. The pressed state is cleared first, so it goes even
// when the release triggers nothing.
void AppCard::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_pressed) return QWidget::mouseReleaseEvent(e);
    m_pressed = false;
    update();
    // Letting go outside cancels the press. The test uses the whole widget, so the empty margin
    // around the surface still counts as inside.
    if (!rect().contains(e->position().toPoint())) return;
    // A press held for half a second or more is a long press.
    const bool longPress = Clock::defaultClock().monotonicMs() - m_pressMs >= 500;
    // Without a long-press handler a held press falls through to the tap: 800 ms on a card with
    // only onTap is still a tap.
    if (longPress && m_o.onLongPress) m_o.onLongPress();
    else if (m_o.onTap) m_o.onTap();
}

// Keys stand in for a tap only. Without onTap they go to the base class, which lets the parent
// have them.
void AppCard::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) && m_o.onTap) {
        m_o.onTap();
        return;
    }
    QWidget::keyPressEvent(e);
}

ValueText::ValueText(const QString& text, QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("valueText"));
    setTextFormat(Qt::PlainText);
    // A direction set explicitly is no longer inherited, so a right-to-left page does not turn
    // this label.
    setLayoutDirection(Qt::LeftToRight);
    setValue(text);
}

// Replaces QLabel's drawing entirely; the label still supplies the text, font, alignment and size
// hint.
void ValueText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setLayoutDirection(Qt::LeftToRight);
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    // The alignment is resolved as for left to right, so a plain left alignment stays on the left
    // on every page.
    QTextOption o(QStyle::visualAlignment(Qt::LeftToRight, alignment()));
    o.setTextDirection(Qt::LeftToRight);
    o.setWrapMode(QTextOption::NoWrap);
    p.drawText(QRectF(contentsRect()), text(), o);
}

InfoRow::InfoRow(Glyph glyph, const QString& label, const QString& value, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("infoRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Space::s);
    auto* g = new GlyphWidget(glyph, Size::iconS, this);
    g->setColorFn([](const ColorScheme& c) { return Theme::alpha(c.primary, 0.7); });
    row->addWidget(g);
    m_label = makeLabel(label + QStringLiteral(": "), TextStyle::LabelMedium, 600, QStringLiteral("infoLabel"), this);
    row->addWidget(m_label);
    m_value = makeLabel(value, TextStyle::BodyMedium, -1, QStringLiteral("infoValue"), this);
    // The stretch gives the value all the width the icon and label leave over.
    row->addWidget(m_value, 1);
}

QString toString(SchemeTone t) {
    return t == SchemeTone::primary ? QStringLiteral("SchemeTone.primary") : QStringLiteral("SchemeTone.secondary");
}

AppIconAvatar::AppIconAvatar(Glyph icon, SchemeTone tone, bool active, bool statusDot, QWidget* parent)
    : QWidget(parent), m_icon(icon), m_tone(tone), m_active(active), m_dot(statusDot) {
    setObjectName(QStringLiteral("appIconAvatar"));
    setFixedSize(Size::avatar, Size::avatar);
}

// A repaint is enough: the size is fixed and the colours are worked out from m_active while
// painting.
void AppIconAvatar::setActive(bool active) {
    m_active = active;
    update();
}

// The tone counts only while active; an inactive avatar looks the same in both tones.
QColor AppIconAvatar::fillColor() const {
    const ColorScheme& c = Theme::colors();
    if (!m_active) return c.surfaceContainerHighest;
    return m_tone == SchemeTone::primary ? c.primaryContainer : c.secondaryContainer;
}

QColor AppIconAvatar::dotColor() const {
    const ColorScheme& c = Theme::colors();
    if (!m_active) return c.outlineVariant;
    return m_tone == SchemeTone::primary ? c.primary : c.secondary;
}

void AppIconAvatar::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset is half of the 1.5 px outline, which therefore stays inside the widget.
    const QRectF circle = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    p.setPen(m_active ? Qt::NoPen : QPen(c.outline, 1.5));
    p.setBrush(fillColor());
    p.drawEllipse(circle);
    QRectF gr(0, 0, 20, 20);
    gr.moveCenter(circle.center());
    const QColor fg =
        m_active ? (m_tone == SchemeTone::primary ? c.onPrimaryContainer : c.onSecondaryContainer) : c.onSurfaceVariant;
    Glyphs::paint(p, m_icon, gr, fg);
    if (m_dot) {
        const double d = 9.6;
        // Bottom-end corner, overlapping the circle's box by 1 px on both sides.
        const double x = isRTL(this) ? -1 + d / 2 + 1 : width() + 1 - d / 2 - 1;
        // In both reading directions the centre lies 4.8 px, half the diameter, from the side and
        // from the bottom.
        const QPointF centre(x, height() + 1 - d / 2 - 1);
        // The outline in the surface colour sets the dot apart from the circle it overlaps.
        p.setPen(QPen(c.surface, 1.5));
        p.setBrush(dotColor());
        p.drawEllipse(centre, d / 2, d / 2);
    }
}

}  // namespace halvo
