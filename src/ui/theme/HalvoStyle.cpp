#include "ui/theme/HalvoStyle.h"

#include "ui/theme/Theme.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <climits>

namespace halvo {

namespace {

enum class PushKind { Plain, Filled, Outlined, Text, Danger, Success };

PushKind pushKindOf(const QWidget* w) {
    const QVariant v = w->property("kind");
    if (!v.isValid()) return PushKind::Plain;
    const QString k = v.toString();
    if (k == QLatin1String("filled")) return PushKind::Filled;
    if (k == QLatin1String("outlined")) return PushKind::Outlined;
    if (k == QLatin1String("text")) return PushKind::Text;
    if (k == QLatin1String("danger")) return PushKind::Danger;
    if (k == QLatin1String("success")) return PushKind::Success;
    return PushKind::Plain;
}

const QPushButton* asPushButton(const QWidget* w) { return qobject_cast<const QPushButton*>(w); }

// The box of a push button: border width, vertical and horizontal padding, corner radius.
struct PushBox {
    int border, padV, padH, radius;
};
PushBox pushBoxOf(PushKind k) {
    switch (k) {
    case PushKind::Outlined: return {1, Space::s, Space::l, Radius::l};
    case PushKind::Text: return {0, Space::sm / 2, Space::m, Radius::l};
    case PushKind::Success: return {0, Space::s, Space::l, Radius::s};
    default: return {0, Space::s, Space::l, Radius::l};
    }
}
// The label's height at least, so a button of one line stands 40 high.
constexpr int kPushMinContent = Size::buttonHeight - 2 * Space::s;

QRect pushContents(const QRect& r, PushKind k) {
    const PushBox b = pushBoxOf(k);
    return r.adjusted(b.border + b.padH, b.border + b.padV, -(b.border + b.padH), -(b.border + b.padV));
}

struct PushColours {
    QColor fill, border, text;
};
PushColours pushColoursOf(PushKind k, const QStyleOption* opt) {
    const ColorScheme& c = Theme::colors();
    const bool enabled = opt->state & QStyle::State_Enabled;
    const bool hover = enabled && (opt->state & QStyle::State_MouseOver);
    const QColor disabledText = Theme::alpha(c.onSurface, 0.38);
    switch (k) {
    case PushKind::Filled:
        return enabled ? PushColours{c.primary, {}, c.onPrimary}
                       : PushColours{Theme::alpha(c.onSurface, 0.12), {}, disabledText};
    case PushKind::Danger:
        // A disabled danger button is the button at 35 % over the surface.
        return enabled
                   ? PushColours{c.error, {}, c.onError}
                   : PushColours{Theme::blend(c.error, c.surface, 0.35), {}, Theme::blend(c.onError, c.surface, 0.35)};
    case PushKind::Success: return {c.success, {}, c.onSuccess};
    case PushKind::Outlined:
        return {hover ? Theme::alpha(c.primary, 0.08) : QColor(Qt::transparent),
                enabled ? c.outline : Theme::alpha(c.onSurface, 0.12), enabled ? c.primary : disabledText};
    case PushKind::Text:
        return {hover ? Theme::alpha(c.primary, 0.08) : QColor(Qt::transparent),
                {},
                enabled ? c.primary : disabledText};
    case PushKind::Plain: break;
    }
    return {QColor(Qt::transparent), {}, opt->palette.color(QPalette::ButtonText)};
}

// Line edits of their own (not the editor inside a spin box or combo box, which its owner draws).
const QLineEdit* asFieldEdit(const QWidget* w) {
    auto* e = qobject_cast<const QLineEdit*>(w);
    if (!e) return nullptr;
    const QWidget* owner = e->parentWidget();
    if (qobject_cast<const QAbstractSpinBox*>(owner) || qobject_cast<const QComboBox*>(owner)) return nullptr;
    return e;
}
bool fieldDense(const QWidget* w) { return w->property("dense").toBool(); }
bool fieldError(const QWidget* w) { return w->property("error").toBool(); }
// Border (1 px, 2 px when focused) and padding around the text.
constexpr int kFieldBorder = 1;
constexpr int kFieldPadH = Space::l - Space::xs;
int fieldPadV(const QWidget* w) { return fieldDense(w) ? Space::xs : Space::ml - Space::xs; }

const QStyleOptionSlider* verticalBar(const QStyleOption* opt) {
    auto* s = qstyleoption_cast<const QStyleOptionSlider*>(opt);
    return s && s->orientation == Qt::Vertical ? s : nullptr;
}
constexpr int kBarWidth = Space::s;
constexpr int kBarHandleMin = Size::iconXL;

}  // namespace

HalvoStyle::HalvoStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int HalvoStyle::pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const {
    switch (m) {
    case PM_LayoutHorizontalSpacing:
    case PM_LayoutVerticalSpacing: return Space::s;
    case PM_SmallIconSize: return Size::iconM;
    case PM_ButtonIconSize: return Size::iconM;
    case PM_ToolBarIconSize: return Size::iconXL;
    case PM_ScrollBarExtent:
        if (verticalBar(opt)) return kBarWidth;
        break;
    case PM_ScrollBarSliderMin:
        if (verticalBar(opt)) return kBarHandleMin;
        break;
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        if (asPushButton(w)) return 0;
        break;
    case PM_ToolTipLabelFrameWidth: return Space::s;
    default: break;
    }
    return QProxyStyle::pixelMetric(m, opt, w);
}

int HalvoStyle::styleHint(StyleHint h, const QStyleOption* opt, const QWidget* w, QStyleHintReturn* ret) const {
    switch (h) {
    case SH_DialogButtonBox_ButtonsHaveIcons: return 0;
    case SH_UnderlineShortcut: return 0;
    default: return QProxyStyle::styleHint(h, opt, w, ret);
    }
}

QSize HalvoStyle::sizeFromContents(ContentsType ct, const QStyleOption* opt, const QSize& csz, const QWidget* w) const {
    switch (ct) {
    case CT_PushButton:
        if (asPushButton(w)) {
            const PushBox b = pushBoxOf(pushKindOf(w));
            return {csz.width() + 2 * (b.border + b.padH),
                    std::max(csz.height(), kPushMinContent) + 2 * (b.border + b.padV)};
        }
        break;
    case CT_LineEdit:
        if (asFieldEdit(w)) return csz + QSize(2 * (kFieldBorder + kFieldPadH), 2 * (kFieldBorder + fieldPadV(w)));
        break;
    case CT_ScrollBar:
        if (verticalBar(opt)) return {kBarWidth, csz.height()};
        break;
    default: break;
    }
    return QProxyStyle::sizeFromContents(ct, opt, csz, w);
}

QRect HalvoStyle::subElementRect(SubElement se, const QStyleOption* opt, const QWidget* w) const {
    switch (se) {
    case SE_PushButtonContents:
    case SE_PushButtonFocusRect:
        if (asPushButton(w)) return pushContents(opt->rect, pushKindOf(w));
        break;
    case SE_LineEditContents:
        // The focused field's wider border stays inside the padding: the text does not move.
        if (asFieldEdit(w)) {
            const int v = kFieldBorder + fieldPadV(w), h = kFieldBorder + kFieldPadH;
            return opt->rect.adjusted(h, v, -h, -v);
        }
        break;
    default: break;
    }
    return QProxyStyle::subElementRect(se, opt, w);
}

QRect HalvoStyle::subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                                 const QWidget* w) const {
    const QStyleOptionSlider* bar = cc == CC_ScrollBar ? verticalBar(opt) : nullptr;
    if (!bar) return QProxyStyle::subControlRect(cc, opt, sc, w);
    // No arrow buttons: the groove is the whole bar.
    const QRect r = bar->rect;
    const int len = r.height();
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    int handle = len;
    if (range > 0) {
        handle = int(qint64(bar->pageStep) * len / (range + bar->pageStep));
        if (handle < kBarHandleMin || range > INT_MAX / 2) handle = kBarHandleMin;
        handle = std::min(handle, len);
    }
    const int pos =
        sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, len - handle, bar->upsideDown);
    switch (sc) {
    case SC_ScrollBarSubLine: return {r.x(), r.y(), r.width(), 0};
    case SC_ScrollBarAddLine: return {r.x(), r.bottom() + 1, r.width(), 0};
    case SC_ScrollBarSubPage: return {r.x(), r.y(), r.width(), pos};
    case SC_ScrollBarAddPage: return {r.x(), r.y() + pos + handle, r.width(), len - pos - handle};
    case SC_ScrollBarSlider: return {r.x(), r.y() + pos, r.width(), handle};
    case SC_ScrollBarGroove: return r;
    default: return {};
    }
}

void HalvoStyle::drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const {
    switch (pe) {
    case PE_IndicatorRadioButton:
    case PE_IndicatorCheckBox: drawIndicator(pe, opt, p); return;
    case PE_PanelLineEdit:
        if (asFieldEdit(w)) {
            const ColorScheme& c = Theme::colors();
            const bool enabled = opt->state & State_Enabled;
            // An error outranks focus: the field stays red while it is being mended.
            QColor border = Theme::alpha(c.outlineVariant, 0.9);
            int width = kFieldBorder;
            if (fieldError(w)) border = c.error;
            else if (!enabled) border = Theme::alpha(c.outlineVariant, 0.45);
            else if (opt->state & State_HasFocus) {
                border = c.primary;
                width = 2;
            }
            const QColor fill = c.dark ? Theme::alpha(c.surfaceContainerHighest, 0.46) : c.surface;
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            const qreal half = width / 2.0;
            const QRectF box = QRectF(opt->rect).adjusted(half, half, -half, -half);
            p->setPen(QPen(border, width));
            p->setBrush(fill);
            p->drawRoundedRect(box, Radius::lm - half, Radius::lm - half);
            p->restore();
            return;
        }
        break;
    case PE_FrameLineEdit:
        if (asFieldEdit(w)) return;
        break;
    case PE_PanelTipLabel: p->fillRect(opt->rect, Theme::colors().inverseSurface); return;
    case PE_FrameFocusRect: {
        // Shown whenever the widget has the keys, not only after a Tab: a page that gives
        // its first control the focus shows where it is at once.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setBrush(Qt::NoBrush);
        p->setPen(QPen(Theme::colors().primary, 2));
        p->drawRoundedRect(QRectF(opt->rect).adjusted(1, 1, -1, -1), Radius::s, Radius::s);
        p->restore();
        return;
    }
    default: break;
    }
    QProxyStyle::drawPrimitive(pe, opt, p, w);
}

// Radio marks and check boxes in the theme's colours: Fusion outlines them with a darker
// shade of the window, which vanishes on a dark surface.
void HalvoStyle::drawIndicator(PrimitiveElement pe, const QStyleOption* opt, QPainter* p) const {
    const ColorScheme& c = Theme::colors();
    const bool enabled = opt->state & State_Enabled;
    const bool on = opt->state & State_On;
    const bool partial = opt->state & State_NoChange;
    const auto shade = [enabled](const QColor& col) { return enabled ? col : Theme::alpha(col, 0.38); };
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(opt->rect.width(), opt->rect.height()) - 2;
    QRectF box(0, 0, side, side);
    box.moveCenter(QRectF(opt->rect).center());
    if (pe == PE_IndicatorRadioButton) {
        p->setPen(QPen(shade(on ? c.primary : c.onSurfaceVariant), 2));
        p->setBrush(Qt::NoBrush);
        p->drawEllipse(box.adjusted(1, 1, -1, -1));
        if (on) {
            p->setPen(Qt::NoPen);
            p->setBrush(shade(c.primary));
            p->drawEllipse(box.center(), side * 0.24, side * 0.24);
        }
    } else if (on || partial) {
        p->setPen(Qt::NoPen);
        p->setBrush(shade(c.primary));
        p->drawRoundedRect(box, 3, 3);
        p->setPen(QPen(shade(c.onPrimary), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (partial) {
            p->drawLine(QPointF(box.left() + side * 0.25, box.center().y()),
                        QPointF(box.right() - side * 0.25, box.center().y()));
        } else {
            const QPointF pts[] = {{box.left() + side * 0.22, box.top() + side * 0.52},
                                   {box.left() + side * 0.42, box.top() + side * 0.72},
                                   {box.left() + side * 0.78, box.top() + side * 0.30}};
            p->drawPolyline(pts, 3);
        }
    } else {
        p->setPen(QPen(shade(c.onSurfaceVariant), 2));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
    }
    p->restore();
}

void HalvoStyle::drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const {
    if (!asPushButton(w)) return QProxyStyle::drawControl(ce, opt, p, w);
    switch (ce) {
    case CE_PushButton:
        proxy()->drawControl(CE_PushButtonBevel, opt, p, w);
        drawButtonLabel(opt, p, w);
        if (opt->state & State_HasFocus) {
            // Where the keys are, on every kind and both themes: inside a filled button a
            // ring in the colour of its text, around the others one in the primary colour.
            const ColorScheme& c = Theme::colors();
            const PushKind kind = pushKindOf(w);
            const PushBox b = pushBoxOf(kind);
            const bool filled = kind == PushKind::Filled || kind == PushKind::Danger || kind == PushKind::Success;
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            p->setBrush(Qt::NoBrush);
            p->setPen(QPen(filled ? pushColoursOf(kind, opt).text : c.primary, 2));
            const qreal in = filled ? 3 : 1;
            p->drawRoundedRect(QRectF(opt->rect).adjusted(in, in, -in, -in), b.radius - in + 1, b.radius - in + 1);
            p->restore();
        }
        return;
    case CE_PushButtonBevel: {
        const PushKind kind = pushKindOf(w);
        const PushColours col = pushColoursOf(kind, opt);
        const PushBox b = pushBoxOf(kind);
        if (col.fill.alpha() == 0 && b.border == 0) return;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        QRectF box(opt->rect);
        if (b.border > 0) {
            const qreal half = b.border / 2.0;
            box.adjust(half, half, -half, -half);
            p->setPen(QPen(col.border, b.border));
        } else {
            p->setPen(Qt::NoPen);
        }
        p->setBrush(col.fill);
        p->drawRoundedRect(box, b.radius, b.radius);
        p->restore();
        return;
    }
    case CE_PushButtonLabel: drawButtonLabel(opt, p, w); return;
    default: return QProxyStyle::drawControl(ce, opt, p, w);
    }
}

// The glyph and the label side by side, centred as one, in the kind's text colour.
void HalvoStyle::drawButtonLabel(const QStyleOption* opt, QPainter* p, const QWidget* w) const {
    auto* button = qstyleoption_cast<const QStyleOptionButton*>(opt);
    if (!button) return;
    const PushKind kind = pushKindOf(w);
    QRect textRect = pushContents(button->rect, kind);
    // Positions are worked out for the direction here: the painter must not mirror them again.
    int tf = Qt::AlignVCenter | Qt::AlignAbsolute | Qt::TextShowMnemonic | Qt::TextHideMnemonic;
    if (!button->icon.isNull()) {
        QIcon::Mode mode = button->state & State_Enabled ? QIcon::Normal : QIcon::Disabled;
        if (mode == QIcon::Normal && button->state & State_HasFocus) mode = QIcon::Active;
        const QIcon::State state = button->state & State_On ? QIcon::On : QIcon::Off;
        const QPixmap pixmap = button->icon.pixmap(button->iconSize, p->device()->devicePixelRatio(), mode, state);
        const int pw = int(pixmap.width() / pixmap.devicePixelRatio());
        const int ph = int(pixmap.height() / pixmap.devicePixelRatio());
        // The same gap QPushButton's size hint leaves.
        constexpr int gap = 4;
        int labelWidth = pw;
        if (!button->text.isEmpty())
            labelWidth += button->fontMetrics.boundingRect(textRect, tf, button->text).width() + gap;
        QRect iconRect(textRect.x() + (textRect.width() - labelWidth) / 2, textRect.y() + (textRect.height() - ph) / 2,
                       pw, ph);
        iconRect = visualRect(button->direction, textRect, iconRect);
        if (button->direction == Qt::RightToLeft) {
            tf |= Qt::AlignRight;
            textRect.setRight(iconRect.left() - gap);
        } else {
            tf |= Qt::AlignLeft;
            textRect.setLeft(iconRect.right() + 1 + gap);
        }
        p->drawPixmap(iconRect, pixmap);
    } else {
        tf |= Qt::AlignHCenter;
    }
    p->save();
    p->setPen(pushColoursOf(kind, opt).text);
    p->drawText(textRect, tf, button->text);
    p->restore();
}

void HalvoStyle::drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                                    const QWidget* w) const {
    const QStyleOptionSlider* bar = cc == CC_ScrollBar ? verticalBar(opt) : nullptr;
    if (!bar) return QProxyStyle::drawComplexControl(cc, opt, p, w);
    // A thin handle over nothing: the page shows through the track.
    const QRect handle = subControlRect(cc, opt, SC_ScrollBarSlider, w);
    if (handle.isEmpty()) return;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(Qt::NoPen);
    p->setBrush(Theme::colors().outlineVariant);
    constexpr qreal radius = Radius::xs + 1;
    p->drawRoundedRect(QRectF(handle), radius, radius);
    p->restore();
}

namespace {

// A drop-down, spin box, slider or picker (or a part of one) changes its value by the wheel
// only once it has the keyboard; under the pointer of a user scrolling the page it passes
// the wheel on to the page.
QWidget* valueControlOf(QWidget* w) {
    for (int depth = 0; w && depth < 2; ++depth, w = w->parentWidget()) {
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) || w->inherits("halvo::WheelPicker"))
            return w;
        if (auto* slider = qobject_cast<QAbstractSlider*>(w); slider && !qobject_cast<QScrollBar*>(w)) return w;
    }
    return nullptr;
}

bool scrollsAround(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p);
            area && (area->verticalScrollBar()->maximum() > 0 || area->horizontalScrollBar()->maximum() > 0))
            return true;
    return false;
}

class WheelGuard final : public QObject {
public:
    static WheelGuard* instance() {
        static auto* guard = new WheelGuard;
        return guard;
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Wheel) return false;
        QWidget* control = valueControlOf(static_cast<QWidget*>(o));
        const QWidget* focus = QApplication::focusWidget();
        if (!control || (focus && (focus == control || control->isAncestorOf(focus)))) return false;
        // With nothing around to scroll (a dialog of pickers), the wheel stays the control's.
        if (!scrollsAround(control)) return false;
        // Not taken: the window hands the wheel on to the parents, up to the page's scroll area.
        e->ignore();
        return true;
    }
};

}  // namespace

void HalvoStyle::polish(QWidget* w) {
    QProxyStyle::polish(w);
    if (QWidget* control = valueControlOf(w)) {
        // A wheel that passes over it does not give it the keyboard either.
        if ((w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus) w->setFocusPolicy(Qt::StrongFocus);
        if (control == w) {
            w->removeEventFilter(WheelGuard::instance());
            w->installEventFilter(WheelGuard::instance());
        }
    }
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        // Every button of the kit stands at least as high as its box around one line (40,
        // outlined 42, text 34); pages were laid out with that floor in place, over any
        // lower or higher minimum a page's code once asked for. A button with a style sheet
        // of its own takes its height from that sheet.
        if (b->styleSheet().isEmpty()) {
            const PushBox box = pushBoxOf(pushKindOf(b));
            b->setMinimumHeight(kPushMinContent + 2 * (box.border + box.padV));
        }
        // A font the button's own code set stays as it is.
        if (!b->testAttribute(Qt::WA_SetFont)) {
            QFont f;
            if (pushKindOf(b) == PushKind::Success) {
                f.setWeight(QFont::Bold);
                f.setPointSize(14);
            } else {
                f.setWeight(QFont::DemiBold);
            }
            b->setFont(f);
        }
        return;
    }
    if (auto* area = qobject_cast<QScrollArea*>(w)) {
        // A page's scroll area is no stop of its own for Tab: it draws no focus, so the key
        // seemed to vanish there once on every page. Its content keeps Tab, and Page Up/Down
        // and the arrows still reach the area from the focused widget inside it.
        if (area->focusPolicy() & Qt::TabFocus) area->setFocusPolicy(Qt::ClickFocus);
        // No frame, and the page (or card) behind shows through the area and its content.
        area->setFrameShape(QFrame::NoFrame);
        area->viewport()->setAutoFillBackground(false);
        if (QWidget* content = area->widget()) content->setAutoFillBackground(false);
        return;
    }
    // Content set after the area was polished: QScrollArea::setWidget fills its background.
    if (QWidget* viewport = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(viewport->parentWidget()); area && area->widget() == w)
            w->setAutoFillBackground(false);
    }
}

}  // namespace halvo
