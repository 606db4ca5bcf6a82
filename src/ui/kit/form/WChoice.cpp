/*
 * Three fields let the user pick from fixed options: a drop-down, a set of chips and an on/off
 * switch. Each constructor builds its control first and then passes it to setControl(), which asks
 * focusTarget() for the widget, so that member has to exist by then. User actions arrive through
 * the activated and clicked signals and go on to userEdited(), which refreshes the error line and
 * emits edited(). Qt does not send those two signals for changes made by the setters, so values
 * set in code do not count as edits.
 */
#include "ui/kit/form/WChoice.h"

#include "ui/kit/Kit.h"
#include "ui/kit/form/FlowLayout.h"
#include "ui/theme/Theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QPainter>

namespace halvo {

// ---- drop-down -------------------------------------------------------------------------------

WDropDown::WDropDown(const QString& objectName, const QString& caption, QList<Choice> choices, QWidget* parent)
    : WField(objectName, caption, parent) {
    m_box = new QComboBox(this);
    m_box->setObjectName(objectName + QStringLiteral("Input"));
    m_box->setFont(Theme::font(TextStyle::BodyLarge));
    m_box->setMinimumHeight(Size::buttonHeight);
    setChoices(std::move(choices));
    m_box->setCurrentIndex(-1);
    connect(m_box, &QComboBox::activated, this, [this] { userEdited(); });
    setControl(m_box);
}

QVariant WDropDown::value() const { return m_box->currentIndex() < 0 ? QVariant() : m_box->currentData(); }

// findData() gives -1 for a value no option has, which clears the selection, and the first match
// when two options share a value.
void WDropDown::setValue(const QVariant& value) { m_box->setCurrentIndex(value.isValid() ? m_box->findData(value) : -1); }

void WDropDown::setChoices(QList<Choice> choices) {
    const QVariant kept = value();
    const QSignalBlocker block(m_box);
    m_box->clear();
    for (const Choice& c : choices) m_box->addItem(c.label, c.value);
    // Adding to an empty combo box makes Qt select its first item, so the old choice is put back,
    // or cleared, here. With 2 kept, new values 5, 2 give index 1, while 5, 6 give -1.
    setValue(kept);
}

QString WDropDown::problem() const { return m_box->currentIndex() < 0 ? m_required : QString(); }
QWidget* WDropDown::focusTarget() const { return m_box; }

// ---- chips -------------------------------------------------------------------------------------

WChip::WChip(const QString& label, const QString& objectName, QWidget* parent) : PaintedButton(objectName, parent) {
    setText(label);
    setCheckable(true);
    setFont(Theme::font(TextStyle::LabelLarge));
    setAccessibleName(label);
}

// The width grows by the check mark and its gap while the chip is checked, so whoever changes the
// checked state must call updateGeometry() for the layout to see it.
QSize WChip::sizeHint() const {
    const QFontMetrics fm(font());
    const int check = isChecked() ? Size::iconM + Space::xs : 0;
    return {fm.horizontalAdvance(text()) + 2 * Space::l + check, 32};
}

void WChip::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool on = isChecked();
    QColor fill = on ? c.secondaryContainer : c.surface;
    if (hovered() || keyboardFocus()) fill = Theme::blend(c.onSurface, fill, keyboardFocus() ? 0.12 : 0.08);
    p.setPen(on ? Qt::NoPen : QPen(c.outline, 1));
    p.setBrush(fill);
    p.drawRoundedRect(r, Radius::sm, Radius::sm);
    if (keyboardFocus()) {
        p.setPen(QPen(c.primary, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), Radius::sm, Radius::sm);
    }
    const QColor fg = isEnabled() ? (on ? c.onSecondaryContainer : c.onSurfaceVariant) : Theme::alpha(c.onSurface, 0.38);
    QRect text = rect().adjusted(Space::l, 0, -Space::l, 0);
    if (on) {
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        QRect box(0, 0, Size::iconM, Size::iconM);
        box.moveCenter(rect().center());
        // QRect::right() is left + width - 1, hence the + 1: with text.right() at 99 and a 20 px
        // icon the box starts at 80 and ends at 99.
        box.moveLeft(rtl ? text.right() - Size::iconM + 1 : text.left());
        Glyphs::paint(p, Glyph::Check, box, fg);
        if (rtl) text.setRight(box.left() - Space::xs);
        else text.setLeft(box.right() + Space::xs);
    }
    p.setPen(fg);
    p.setFont(font());
    p.drawText(text, Qt::AlignCenter, this->text());
}

WChips::WChips(const QString& objectName, const QString& caption, QList<Choice> choices, bool multiple,
               QWidget* parent)
    : WField(objectName, caption, parent), m_choices(std::move(choices)), m_multiple(multiple) {
    auto* box = new QWidget(this);
    auto* flow = new FlowLayout(box, Space::s);
    for (int i = 0; i < m_choices.size(); ++i) {
        auto* chip = new WChip(m_choices[i].label, objectName + QStringLiteral("Chip") + QString::number(i), box);
        flow->addWidget(chip);
        chip->installEventFilter(this);
        // Qt has already flipped the chip when clicked arrives, so the handler corrects the
        // finished state: a newly checked single choice clears the others. setChecked() does not
        // emit clicked, so this does not call itself.
        connect(chip, &QAbstractButton::clicked, this, [this, chip](bool checked) {
            if (!m_multiple && checked)
                for (WChip* other : std::as_const(m_chips))
                    if (other != chip) other->setChecked(false);
            // A single choice stays chosen when tapped again.
            if (!m_multiple && !checked) chip->setChecked(true);
            // The chip that lost its check mark changes width too, so the geometry of the whole
            // set is refreshed.
            for (WChip* c : std::as_const(m_chips)) c->updateGeometry();
            userEdited();
        });
        m_chips << chip;
    }
    setControl(box);
}

QVariantList WChips::value() const {
    QVariantList out;
    for (int i = 0; i < m_chips.size(); ++i)
        if (m_chips[i]->isChecked()) out << m_choices[i].value;
    return out;
}

void WChips::setValue(const QVariantList& values) {
    bool one = false;
    for (int i = 0; i < m_chips.size(); ++i) {
        // In single mode the first match in option order wins, not the first in values: options A,
        // B, C with {C, A} select A. An empty list clears everything.
        const bool on = values.contains(m_choices[i].value) && (m_multiple || !one);
        one = one || on;
        m_chips[i]->setChecked(on);
        m_chips[i]->updateGeometry();
    }
}

void WChips::setMinimum(int count, const QString& problemText) {
    m_minimum = count;
    m_minimumProblem = problemText;
}

QString WChips::problem() const { return value().size() < m_minimum ? m_minimumProblem : QString(); }

// Prefers a selected chip, then the first one. A field without chips returns itself, because
// showError() needs a widget to put its description on.
QWidget* WChips::focusTarget() const {
    for (WChip* c : m_chips)
        if (c->isChecked()) return c;
    if (m_chips.isEmpty()) return const_cast<WChips*>(this);
    return m_chips.first();
}

bool WChips::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int at = m_chips.indexOf(static_cast<WChip*>(o));
        int step = 0;
        if (k->key() == Qt::Key_Right) step = layoutDirection() == Qt::RightToLeft ? -1 : 1;
        if (k->key() == Qt::Key_Left) step = layoutDirection() == Qt::RightToLeft ? 1 : -1;
        if (step != 0 && at >= 0) {
            const int next = at + step;
            // At either end the focus stays put, yet the key still counts as handled, so the
            // chip's own arrow handling does not run. Moving the focus selects nothing.
            if (next >= 0 && next < m_chips.size()) m_chips[next]->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return WField::eventFilter(o, e);
}

// ---- switch ------------------------------------------------------------------------------------

WSwitchField::WSwitchField(const QString& objectName, const QString& title, QWidget* parent)
    : WField(objectName, QString(), parent) {
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(Space::m);
    m_title = new QLabel(title, row);
    m_title->setObjectName(objectName + QStringLiteral("Title"));
    m_title->setFont(Theme::font(TextStyle::BodyLarge));
    m_title->setWordWrap(true);
    m_switch = new WSwitch(row);
    m_switch->setObjectName(objectName + QStringLiteral("Switch"));
    // The title is a separate label, so the switch needs its own accessible name; setTitle() keeps
    // the two the same.
    m_switch->setAccessibleName(title);
    h->addWidget(m_title, 1);
    h->addWidget(m_switch, 0, Qt::AlignVCenter);
    row->setMinimumHeight(Size::buttonHeight);
    connect(m_switch, &QAbstractButton::clicked, this, [this] { userEdited(); });
    setControl(row);
}

bool WSwitchField::value() const { return m_switch->isChecked(); }
void WSwitchField::setValue(bool on) { m_switch->setChecked(on); }
void WSwitchField::setTitle(const QString& title) {
    m_title->setText(title);
    m_switch->setAccessibleName(title);
}
QWidget* WSwitchField::focusTarget() const { return m_switch; }

}  // namespace halvo
