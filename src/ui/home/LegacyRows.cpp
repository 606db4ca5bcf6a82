/*
 * Builds the fixed-height white rows that show one module output or input, and turns presses on
 * their parts into commands. A row constructor copies its model, wraps icon and title in press
 * areas for renaming, marks an active subtitle, and then hands the parts to setParts, which
 * colours, aligns and places them. Output rows add a switch area with a tap and a long press.
 * Gestures go from a PressArea callback to start, which launches the matching coroutine with the
 * row as its context. A row has no update path: a new state needs a new row.
 */
#include "ui/home/LegacyRows.h"
#include "core/util/TextForm.h"

#include "ui/home/Gestures.h"
#include "ui/home/HomeIcons.h"
#include "ui/kit/HomeLinks.h"
#include "ui/theme/Theme.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <qcoro/qcorotask.h>

namespace halvo {

namespace {

const QColor kOnText = QColor::fromRgba(0xFF369638);
const QColor kOutputIcon = QColor::fromRgba(0xFF2E7D32);
// Shared by the switch picture and the input row's icon, so a change here shows in both.
const QColor kSwitchOn = QColor::fromRgba(0xFF388E3C);

// Errors end the gesture quietly; the command layer shows its own notices.
void start(const std::function<QCoro::Task<>(ModuleVM, int64_t)>& fn, const ModuleVM& vm, int64_t id,
           QObject* context) {
    // A command that was not supplied leaves the gesture without effect.
    if (!fn) return;
    // fn takes the model by value, so the command gets a copy and not a reference into the row.
    // Nothing is done on completion, hence the empty callback.
    QCoro::connect(quietly(fn(vm, id)), context, [] {});
}

// A catalogue icon in one colour.
class IconBox final : public QWidget {
public:
    IconBox(const CIcon& icon, QColor color, int size, QWidget* parent)
        : QWidget(parent), m_icon(icon), m_color(color), m_size(size) {
        setFixedSize(size, size);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        drawCIcon(p, m_icon, true, QRectF(0, 0, m_size, m_size), m_color);
    }

private:
    const CIcon& m_icon;
    QColor m_color;
    int m_size;
};

QLabel* rowText(const QString& text, const QString& name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    // QLabel guesses the format by default; plain text makes a name such as "<b>Pump</b>" appear
    // literally instead of as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

// "On" and "Active" stand in green bold.
void markOn(QLabel* sub) {
    QFont f = sub->font();
    f.setBold(true);
    sub->setFont(f);
    QPalette sp = sub->palette();
    sp.setColor(QPalette::WindowText, kOnText);
    sub->setPalette(sp);
    // rowTexts reads this property and leaves such a label's colour alone. It has to be set before
    // setParts runs, or the green is replaced by the ordinary subtitle colour.
    sub->setProperty("ownColor", true);
}

// Wraps a part so a long press on it runs fn.
PressArea* longPressOn(QWidget* inner, std::function<void()> fn, QWidget* parent) {
    auto* a = new PressArea(parent);
    auto* l = new QHBoxLayout(a);
    l->setContentsMargins(0, 0, 0, 0);
    inner->setParent(a);
    l->addWidget(inner);
    a->onLongPress = std::move(fn);
    // Overrides the StrongFocus set by the PressArea constructor, so icon and title add no tab
    // stops and the switch remains the row's only one.
    a->setFocusPolicy(Qt::NoFocus);
    return a;
}

}  // namespace

// ---- press area ------------------------------------------------------------------------

PressArea::PressArea(QWidget* parent) : QWidget(parent) {
    m_long = longPressTimer(this, [this] {
        // Remembered until the button comes up, so that the release ending a long press does not
        // also count as a tap.
        m_fired = true;
        if (onLongPress) onLongPress();
    });
    onContextRequest(this, [this](QPoint) {
        if (onLongPress) onLongPress();
    });
    setFocusPolicy(Qt::StrongFocus);
}

void PressArea::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    m_fired = false;
    m_long->start(kLongPressDelay);
    // Accepting the press makes this widget the mouse grabber, so the matching release arrives
    // here even when the pointer has left the area.
    e->accept();
}

void PressArea::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    m_long->stop();
    // A tap needs a release inside the area before the long press fired; sliding off before
    // letting go cancels it.
    if (!m_fired && rect().contains(e->position().toPoint()) && onTap) onTap();
    m_fired = false;
    e->accept();
}

void PressArea::keyPressEvent(QKeyEvent* e) {
    const int k = e->key();
    // Auto-repeat is left out so that holding the key down taps once. Without an onTap the key
    // goes on to the default handling.
    if ((k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) && !e->isAutoRepeat() && onTap) {
        onTap();
        return;
    }
    QWidget::keyPressEvent(e);
}

void PressArea::focusInEvent(QFocusEvent* e) {
    // The ring follows keyboard focus alone; a mouse click also gives focus but should not draw
    // it.
    m_ring = isKeyboardFocus(e->reason());
    update();
    QWidget::focusInEvent(e);
}

void PressArea::focusOutEvent(QFocusEvent* e) {
    m_ring = false;
    update();
    QWidget::focusOutEvent(e);
}

void PressArea::paintEvent(QPaintEvent*) {
    if (!m_ring || !hasFocus()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Theme::colors().primary, 2));
    // The 2-pixel pen reaches 1 pixel to each side of its path, so the path is inset by 1. On a 90
    // x 50 area it runs from 1 to 89 and 1 to 49, and the stroke ends exactly at the edges.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
}

// ---- row frame -------------------------------------------------------------------------

SubModuduleBaseV::SubModuduleBaseV(QWidget* leading, QWidget* title, QWidget* subtitle, QWidget* trailing,
                                   QWidget* parent)
    : QWidget(parent) {
    // The subclasses use the protected constructor and call setParts themselves, because their
    // parts need this row as parent and texts from its copied model.
    setParts(leading, title, subtitle, trailing);
}

namespace {

// The row is white in every theme, so its texts keep their light-theme colours. Each label
// gets its colour itself: under the application style sheet a palette set on the row does
// not reach its children. The texts start at the reading start whatever their own script
// (a label of Latin text would otherwise sit on the left in a right-to-left window).
void rowTexts(QWidget* part, QColor color, Qt::LayoutDirection direction) {
    QList<QLabel*> labels = part->findChildren<QLabel*>();
    // findChildren searches below the part but does not return the part itself. A title sits
    // inside its press area and is found above; a subtitle is a bare label and is added here.
    if (auto* l = qobject_cast<QLabel*>(part)) labels.prepend(l);
    const Qt::Alignment start = direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    for (QLabel* l : labels) {
        if (!l->property("ownColor").toBool()) {
            QPalette lp = l->palette();
            lp.setColor(QPalette::WindowText, color);
            l->setPalette(lp);
        }
        // Labels that show a picture keep their own alignment.
        if (!l->pixmap().isNull()) continue;
        // The vertical alignment is kept and the horizontal one replaced. Without AlignAbsolute Qt
        // would mirror the side in a right-to-left layout, turning the chosen AlignRight back into
        // left.
        l->setAlignment((l->alignment() & Qt::AlignVertical_Mask) | Qt::AlignAbsolute | start);
    }
}

}  // namespace

void SubModuduleBaseV::setParts(QWidget* leading, QWidget* title, QWidget* subtitle, QWidget* trailing) {
    setFixedHeight(56);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 0, 222));
    setPalette(pal);
    // Alpha 222 of 255 is about 87 % black. The row's own direction is passed in, since the title
    // may not be its child yet.
    rowTexts(title, QColor(0, 0, 0, 222), layoutDirection());
    // A widget holds one layout and Qt refuses a second, which is why this method must run just
    // once per row.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(12);
    leading->setParent(this);
    row->addWidget(leading, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    // With the matching stretch below, this centres the lines vertically, whether or not there is
    // a subtitle.
    texts->addStretch(1);
    title->setParent(this);
    texts->addWidget(title);
    if (subtitle) {
        subtitle->setParent(this);
        if (auto* l = qobject_cast<QLabel*>(subtitle)) {
            // 12 points, in black at 54 % unless the row set its own colour.
            QFont f = l->font();
            // Only the size changes on the label's present font, so the bold set by markOn
            // survives.
            f.setPixelSize(12);
            l->setFont(f);
        }
        rowTexts(subtitle, QColor(0, 0, 0, 138), layoutDirection());
        texts->addWidget(subtitle);
    }
    texts->addStretch(1);
    // The texts take all spare width, which pushes the trailing part to the far end.
    row->addLayout(texts, 1);
    if (trailing) {
        trailing->setParent(this);
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
}

void SubModuduleBaseV::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()), 6, 6);
}

// ---- output row ------------------------------------------------------------------------

namespace {

// The toggle picture of the output row, green when on.
class SwitchPicture final : public QWidget {
public:
    SwitchPicture(bool on, QWidget* parent) : QWidget(parent), m_on(on) { setFixedSize(42, 42); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The off state is black at alpha 66 of 255, about 26 %. The state is fixed at
        // construction, so a tap does not change the picture by itself.
        drawCIcon(p, CIcon::fromInt(0), true, QRectF(0, 0, 42, 42), m_on ? kSwitchOn : QColor(0, 0, 0, 66));
    }

private:
    bool m_on;
};

}  // namespace

SubModuleSwitchV::SubModuleSwitchV(const ModuleVM& vm, const ModuleDOut& out, LegacyRowCommands commands,
                                   QWidget* parent)
    : SubModuduleBaseV(parent), m_vm(vm), m_out(out) {
    setObjectName(QStringLiteral("outRow-%1:%2").arg(vm.mid).arg(out.id));
    const int64_t id = out.id;
    // The callback outlives this constructor, so it holds its own copies of the id and the
    // command; the model is read from m_vm when the gesture happens.
    auto rename = [this, id, fn = commands.renameOutput] { start(fn, m_vm, id, this); };
    const CIcon& icon = out.icon ? *out.icon : CIcon::toggle1();
    QWidget* leading = longPressOn(new IconBox(icon, kOutputIcon, 36, this), rename, this);
    QWidget* titleW = longPressOn(rowText(title(), QStringLiteral("rowTitle"), this), rename, this);
    QLabel* sub = rowText(subtitle(), QStringLiteral("rowSubtitle"), this);
    if (out.state == 1) markOn(sub);
    auto* sw = new PressArea(this);
    sw->setObjectName(QStringLiteral("rowSwitch-%1:%2").arg(vm.mid).arg(out.id));
    // The area is wider than its 42-pixel picture: the remaining 48 pixels are blank but still
    // take taps.
    sw->setFixedSize(90, 50);
    sw->setCursor(Qt::PointingHandCursor);
    // The picture carries no text, so the output's title serves as the name for assistive tools.
    sw->setAccessibleName(title());
    auto* swl = new QHBoxLayout(sw);
    swl->setContentsMargins(0, 0, 0, 0);
    swl->addWidget(new SwitchPicture(out.state == 1, sw), 0, Qt::AlignLeading | Qt::AlignVCenter);
    swl->addStretch(1);
    sw->onTap = [this, id, fn = commands.outputs.switchTap] { start(fn, m_vm, id, this); };
    sw->onLongPress = [this, id, fn = commands.outputs.switchLongTap] { start(fn, m_vm, id, this); };
    setParts(leading, titleW, sub, sw);
}

QString SubModuleSwitchV::title() const {
    // A missing name and an empty one both lead to the numbered fallback.
    if (m_out.name && !m_out.name->isEmpty()) return *m_out.name;
    return tr("Output ") + text::plusOne(m_out.id);
}

// Only state 1 counts as on, here as in the switch colour and the bold subtitle; every other value
// reads as off.
QString SubModuleSwitchV::subtitle() const { return m_out.state == 1 ? tr("On") : tr("Off"); }

// ---- input row -------------------------------------------------------------------------

SubModuleInputV::SubModuleInputV(const ModuleVM& vm, const ModuleDIn& in, LegacyRowCommands commands, QWidget* parent)
    : SubModuduleBaseV(parent), m_vm(vm), m_in(in) {
    setObjectName(QStringLiteral("inRow-%1:%2").arg(vm.mid).arg(in.id));
    const int64_t id = in.id;
    auto rename = [this, id, fn = commands.renameInput] { start(fn, m_vm, id, this); };
    const CIcon& icon = in.icon ? *in.icon : CIcon::fromInt(88);
    // The icon is green whatever the input's state; the subtitle alone tells active from inactive.
    QWidget* leading = longPressOn(new IconBox(icon, kSwitchOn, 36, this), rename, this);
    QWidget* titleW = longPressOn(rowText(title(), QStringLiteral("rowTitle"), this), rename, this);
    QLabel* sub = rowText(subtitle(), QStringLiteral("rowSubtitle"), this);
    if (in.state == 1) markOn(sub);
    // No trailing part: an input is only displayed, and the long press for renaming is the row's
    // one gesture.
    setParts(leading, titleW, sub, nullptr);
}

QString SubModuleInputV::title() const {
    if (m_in.name && !m_in.name->isEmpty()) return *m_in.name;
    return tr("Input ") + text::plusOne(m_in.id);
}

QString SubModuleInputV::subtitle() const { return m_in.state == 1 ? tr("Active") : tr("Inactive"); }

}  // namespace halvo
