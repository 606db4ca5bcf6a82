/*
 * Draws and drives the small widgets the rule editors are assembled from. The tap card and the
 * pill paint themselves from the current theme and a tone, with focus and hover worked in at paint
 * time. For labels, EdgeLabel decides the side a text stands on, and showElided attaches a
 * LabelElider that keeps the full text and cuts it again when the width or the font changes.
 * ruleCaption and ruleMuted return labels without a parent, so the caller has to place them.
 */
#include "ui/rules/RuleParts.h"

#include "core/rules/ThenBase.h"
#include "core/util/DisplayText.h"
#include "ui/theme/Theme.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace halvo {

namespace {

QColor toneColor(RuleTone tone, const ColorScheme& c) {
    switch (tone) {
    case RuleTone::accent: return c.primary;
    case RuleTone::error: return c.error;
    case RuleTone::plain: break;
    }
    return c.outlineVariant;
}

}  // namespace

RuleTapCard::RuleTapCard(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    setFocusPolicy(Qt::StrongFocus);
    // Entering and leaving then cause a repaint, which the underMouse() tint in paintEvent relies
    // on.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void RuleTapCard::setTone(RuleTone tone) {
    m_tone = tone;
    update();
}

void RuleTapCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& c = Theme::colors();
    const QColor border = toneColor(m_tone, c);
    // The pen is centred on its path, so the rectangle is inset by half the width: a focused card
    // has a 2-pixel pen and an inset of 1. Without the inset the outer half of the stroke would be
    // clipped.
    const qreal w = hasFocus() ? 2.0 : (m_tone == RuleTone::plain ? 1.0 : 1.5);
    QColor fill = c.surfaceContainerLow;
    if (m_tone != RuleTone::plain) fill = Theme::blend(border, c.surfaceContainerLow, 0.06);
    if (underMouse()) fill = Theme::blend(c.onSurface, fill, 0.04);
    p.setBrush(fill);
    p.setPen(QPen(hasFocus() ? c.primary : border, w));
    p.drawRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), Radius::l, Radius::l);
}

void RuleTapCard::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) tap();
}

void RuleTapCard::keyPressEvent(QKeyEvent* e) {
    // With Alt held these keys are not a tap and go on to QWidget, as does Delete when no handler
    // is set; QWidget ignores them, so the parent gets its turn.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) &&
        !(e->modifiers() & Qt::AltModifier)) {
        tap();
        return;
    }
    if (e->key() == Qt::Key_Delete && m_delete) {
        m_delete();
        return;
    }
    QWidget::keyPressEvent(e);
}

RuleCountBadge::RuleCountBadge(const QString& text, bool accent) : m_accent(accent) {
    setText(text);
    setTextFormat(Qt::PlainText);
    setFont(Theme::font(TextStyle::LabelSmall, QFont::Bold));
    setAlignment(Qt::AlignCenter);
    setContentsMargins(7, 1, 7, 1);
    setMinimumWidth(22);
    QPalette pal = palette();
    // Has to pair with the fill paintEvent picks from the same flag: onPrimary on primary,
    // onSurface on surfaceContainerHighest.
    pal.setColor(QPalette::WindowText, accent ? Theme::colors().onPrimary : Theme::colors().onSurface);
    setPalette(pal);
}

void RuleCountBadge::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_accent ? Theme::colors().primary : Theme::colors().surfaceContainerHighest);
    const QRectF r = QRectF(rect());
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    QLabel::paintEvent(e);
}

Glyph thenGlyph(int code) {
    const ThenType t = ThenType::fromIndex(code);
    if (t == ThenType::SWITCH) return Glyph::Power;
    if (t == ThenType::SECURITY_STATE) return Glyph::Shield;
    if (t == ThenType::DELAY) return Glyph::Timer;
    if (t == ThenType::SCHED) return Glyph::Clock;
    if (t == ThenType::SCENE) return Glyph::Grid;
    if (t == ThenType::IR_SEND) return Glyph::Chip;
    if (t == ThenType::NOTIFY) return Glyph::Bell;
    if (t == ThenType::SMS) return Glyph::Message;
    if (t == ThenType::CALL) return Glyph::Phone;
    return Glyph::Bolt;
}

EdgeLabel::EdgeLabel(Edge edge, QWidget* parent) : QLabel(parent), m_edge(edge) {
    setTextFormat(Qt::PlainText);
    place();
}

void EdgeLabel::place() {
    // A label centred on purpose stays centred.
    if (alignment() & Qt::AlignHCenter) return;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Start on a right-to-left page and end on a left-to-right one both give right; the other two
    // pairs give left. AlignAbsolute stops Qt from mirroring the side again by the text's
    // direction, and the vertical part is kept.
    const bool right = (m_edge == Edge::start) == rtl;
    setAlignment((alignment() & Qt::AlignVertical_Mask) | Qt::AlignAbsolute | (right ? Qt::AlignRight : Qt::AlignLeft));
}

void EdgeLabel::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LayoutDirectionChange) place();
    QLabel::changeEvent(e);
}

namespace {

// Elides its label's text anew at every width the label takes.
class LabelElider final : public QObject {
public:
    explicit LabelElider(QLabel* label) : QObject(label), m_label(label) {
        setObjectName(QStringLiteral("elider"));
        label->installEventFilter(this);
    }
    void setText(const QString& text) {
        m_text = text;
        apply();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show || e->type() == QEvent::FontChange) apply();
        return false;
    }

private:
    void apply() {
        // Until it is laid out the label's width says nothing: the whole (cut) text stands.
        const int w = m_label->width();
        // Elides from m_text, not from the label's own text, so a label that grows wider gets its
        // cut letters back.
        m_label->setText(m_label->isVisible() && w > 0 ? m_label->fontMetrics().elidedText(m_text, Qt::ElideRight, w)
                                                       : m_text);
    }
    QLabel* m_label;
    QString m_text;
};

}  // namespace

void showElided(QLabel* label, const QString& text) {
    // The elider is found by object name and then cast, so no other direct child of such a label
    // may be named "elider". A second call reuses it; another one would leave two filters writing
    // different texts.
    auto* elider =
        static_cast<LabelElider*>(label->findChild<QObject*>(QStringLiteral("elider"), Qt::FindDirectChildrenOnly));
    if (!elider) elider = new LabelElider(label);
    label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
    elider->setText(text::forDisplay(text));
}

QString nameAsEdited(const QString& stored, const QString& answer) {
    constexpr qsizetype kFieldHolds = 32767;  // QLineEdit's default maxLength
    // For a stored name of 40000 units, an answer equal to its first 32767 returns the whole
    // stored name; one changed character returns the answer. A stored name of 32767 units or fewer
    // fits the field, so the answer stands.
    return stored.size() > kFieldHolds && answer == stored.left(kFieldHolds) ? stored : answer;
}

QLabel* ruleCaption(const QString& text) {
    auto* l = new EdgeLabel;
    l->setText(text.toUpper());
    l->setFont(Theme::font(TextStyle::LabelLarge, QFont::Bold));
    return l;
}

QLabel* ruleMuted(const QString& text) {
    auto* l = new EdgeLabel;
    l->setText(text);
    l->setWordWrap(true);
    l->setFont(Theme::font(TextStyle::BodySmall));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Theme::colors().onSurfaceVariant);
    l->setPalette(pal);
    return l;
}

RulePill::RulePill(const QString& objectName, const QString& label, Glyph glyph, RuleTone tone, bool marked,
                   QWidget* parent)
    : PaintedButton(objectName, parent), m_label(label), m_glyph(glyph), m_tone(tone), m_marked(marked) {
    setFont(Theme::font(TextStyle::LabelMedium, QFont::Bold));
    // The label is painted, not set as button text, so the accessible name has to carry it.
    setAccessibleName(label);
    setCheckable(false);
}

QSize RulePill::sizeHint() const {
    const QFontMetrics fm(font());
    // Adds 44 to the label's width, while paintEvent fills 22 plus the label. A 50-pixel label
    // gives a width of 94, content of 72 and 11 free on either side.
    return {fm.horizontalAdvance(m_label) + 16 + 18 + 6 + 4, 32};
}

void RulePill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& c = Theme::colors();
    const QColor tone = m_tone == RuleTone::error ? c.error : c.primary;
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setBrush(m_marked ? Theme::alpha(tone, 0.14) : (hovered() ? Theme::alpha(c.onSurface, 0.05) : Qt::transparent));
    p.setPen(QPen(keyboardFocus() ? c.primary : (m_marked ? tone : c.outlineVariant), keyboardFocus() ? 2 : 1));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    const QColor fg = m_marked ? tone : c.onSurfaceVariant;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QFontMetrics fm(font());
    const qreal contentW = 16 + 6 + fm.horizontalAdvance(m_label);
    const qreal x0 = (width() - contentW) / 2;
    // Mirrored about the middle for right-to-left. In a 94-pixel pill with a 50-pixel label the
    // glyph starts at 11 and the text at 33; mirrored, the glyph starts at 67 and the text at 11.
    const QRectF icon(rtl ? width() - x0 - 16 : x0, (height() - 16) / 2.0, 16, 16);
    Glyphs::paint(p, m_glyph, icon, fg);
    p.setPen(fg);
    const QRectF text(rtl ? x0 : x0 + 22, 0, fm.horizontalAdvance(m_label) + 2, height());
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, m_label);
}

}  // namespace halvo
