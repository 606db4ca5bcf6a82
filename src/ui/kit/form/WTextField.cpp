/*
 * A line edit whose mode decides which characters it keeps. Typed and pasted text arrives through
 * textEdited, is cleaned by normalise() and then goes to userEdited(); setValue() cleans too but
 * reports no edit. problem() judges the cleaned text, and Enter is passed on as submitted().
 */
#include "ui/kit/form/WTextField.h"

#include "core/util/Digits.h"
#include "core/util/HostAddress.h"
#include "ui/kit/Buttons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

namespace halvo {

namespace {
// What each mode keeps of typed or pasted text (after the digits became ASCII).
bool keeps(WTextField::Mode mode, QChar c, bool signAllowed, qsizetype position) {
    switch (mode) {
    case WTextField::Mode::text: return true;
    // position counts kept characters, so a minus sign must come first in the result: "5-3"
    // becomes "53".
    case WTextField::Mode::numeric: return c.isDigit() || (signAllowed && c == u'-' && position == 0);
    case WTextField::Mode::phone: return c.isDigit() || c == u'+' || c == u' ' || c == u'-';
    case WTextField::Mode::ipv4: return c.isDigit() || c == u'.' || c == u':';
    }
    return true;
}
}  // namespace

WTextField::WTextField(const QString& objectName, const QString& caption, Mode mode, QWidget* parent)
    : WField(objectName, caption, parent), m_mode(mode) {
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(Space::xs);
    m_edit = new QLineEdit(row);
    m_edit->setObjectName(objectName + QStringLiteral("Input"));
    m_edit->setFont(Theme::font(TextStyle::BodyLarge));
    h->addWidget(m_edit, 1);
    if (mode != Mode::text) {
        // Numbers, phone numbers and addresses read left to right in every language.
        m_edit->setLayoutDirection(Qt::LeftToRight);
        m_edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (mode == Mode::numeric) m_edit->setInputMethodHints(Qt::ImhDigitsOnly);
    if (mode == Mode::phone) m_edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    if (mode == Mode::ipv4) m_edit->setInputMethodHints(Qt::ImhPreferNumbers);
    // setText() does not emit textEdited, so the rewrite in normalise() does not lead back here.
    connect(m_edit, &QLineEdit::textEdited, this, [this] {
        normalise();
        userEdited();
    });
    connect(m_edit, &QLineEdit::returnPressed, this, &WField::submitted);
    setControl(row);
    retranslate();
}

QString WTextField::value() const { return m_edit->text(); }

void WTextField::setValue(const QString& text) {
    m_edit->setText(text);
    normalise();
}

void WTextField::setPlaceholder(const QString& text) { m_edit->setPlaceholderText(text); }
void WTextField::setMaxLength(int length) { m_edit->setMaxLength(length); }
void WTextField::setRequired(const QString& problemText) { m_required = problemText; }
// A negative minimum is what lets normalise() keep a minus sign, so the range belongs before the
// value: setValue("-5") in a numeric field without a range leaves "5".
void WTextField::setRange(int64_t minimum, int64_t maximum) { m_range = {minimum, maximum}; }
void WTextField::setValidator(std::function<QString(const QString&)> validator) { m_validator = std::move(validator); }

void WTextField::setObscured(bool obscured) {
    m_edit->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
    // The show button is made once, when the text is first obscured, and then reused.
    if (obscured && !m_show) {
        m_show = new IconButton(Glyph::Eye, objectName() + QStringLiteral("Show"), m_edit->parentWidget(), 36, 20);
        m_show->setCheckable(true);
        m_show->setColorFn([](const ColorScheme& c) { return c.onSurfaceVariant; });
        static_cast<QHBoxLayout*>(m_edit->parentWidget()->layout())->addWidget(m_show);
        connect(m_show, &QAbstractButton::toggled, this, [this](bool shown) {
            m_edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
            m_show->setGlyph(shown ? Glyph::EyeOff : Glyph::Eye);
            retranslate();
        });
        retranslate();
    }
    if (m_show) {
        m_show->setVisible(obscured);
        m_show->setChecked(false);
    }
}

// Follows the echo mode, so it is false while the user has the text shown.
bool WTextField::isObscured() const { return m_edit->echoMode() == QLineEdit::Password; }

std::optional<int64_t> WTextField::number() const {
    bool ok = false;
    const qlonglong v = m_edit->text().toLongLong(&ok, 10);
    // Empty text, a lone minus sign or a number beyond 64 bits gives nullopt; 9223372036854775808
    // is the first too large.
    if (!ok) return std::nullopt;
    return int64_t(v);
}

void WTextField::normalise() {
    if (m_mode == Mode::text) return;
    const QString before = m_edit->text();
    const QString ascii = digits::toAscii(before);
    const bool signAllowed = m_range && m_range->first < 0;
    QString kept;
    kept.reserve(ascii.size());
    for (QChar c : ascii)
        if (keeps(m_mode, c, signAllowed, kept.size())) kept += c;
    // Clean text is left alone, since setText() would move the cursor to the end.
    if (kept == before) return;
    // The cursor stays after the same number of kept characters.
    const int cursor = m_edit->cursorPosition();
    // Counts what survives left of the cursor: in a numeric field "12a3" with the cursor after the
    // a becomes "123" with the cursor at 2, between 2 and 3.
    int keptBefore = 0;
    const QString head = digits::toAscii(before.left(cursor));
    for (QChar c : head)
        if (keeps(m_mode, c, signAllowed, keptBefore)) ++keptBefore;
    m_edit->setText(kept);
    m_edit->setCursorPosition(std::min<int>(keptBefore, kept.size()));
}

QString WTextField::problem() const {
    const QString v = m_edit->text();
    // Blank text ends the checks here: m_required is empty for an optional field, which makes it
    // acceptable, and the validator is not asked.
    if (v.trimmed().isEmpty()) return m_required;
    if (m_mode == Mode::numeric) {
        const auto n = number();
        if (!n) return tr("Enter a whole number");
        if (m_range && (*n < m_range->first || *n > m_range->second))
            return tr("Enter a number from %1 to %2").arg(m_range->first).arg(m_range->second);
    }
    if (m_mode == Mode::ipv4 && !address::isIpv4WithPort(v))
        return tr("Enter an IPv4 address such as 192.168.1.20, optionally with a port");
    // The owner's validator comes last, so it sees text that has passed the checks of its mode.
    if (m_validator) return m_validator(v);
    return {};
}

QWidget* WTextField::focusTarget() const { return m_edit; }

void WTextField::retranslate() {
    // The button exists only after setObscured(true), yet the constructor and language changes
    // call this too.
    if (m_show) m_show->setToolTip(m_show->isChecked() ? tr("Hide") : tr("Show"));
    if (m_show) m_show->setAccessibleName(m_show->toolTip());
}

void WTextField::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) retranslate();
    WField::changeEvent(e);
}

}  // namespace halvo
