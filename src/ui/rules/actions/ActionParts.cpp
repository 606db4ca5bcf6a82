/*
 * Building blocks that the action editor pages assemble: a filtered input field, a switch row, a
 * message box and the scrolling page with its Save button. User edits and flips leave the widgets
 * as signals, which a page answers by refreshing its preview, while values set from code stay
 * silent. A page adds its parts from top to bottom, then sets its texts, and both the Save button
 * and Enter lead to its own save(). A successful save ends in finish(), which hands the action to
 * the navigator.
 */
#include "ui/rules/actions/ActionParts.h"

#include "core/log/LogA.h"
#include "core/rules/RuleEditing.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/Kit.h"
#include "ui/nav/Navigator.h"
#include "ui/rules/RuleParts.h"
#include "ui/theme/Theme.h"

#include <QApplication>
#include <algorithm>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

namespace halvo {

namespace {

// Copies character by character, so the result is never longer than the input; filterLine() relies
// on that for its cursor arithmetic. With phone set, "12a-٣" becomes "12-3": the letter goes and
// the Arabic digit is rewritten through its digit value.
QString keepChars(const QString& text, bool phone) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.isDigit() && c.digitValue() >= 0) {
            out += QChar(u'0' + c.digitValue());
        } else if (phone && (c == u' ' || c == u'+' || c == u'-' || c == u'(' || c == u')')) {
            out += c;
        }
    }
    return out;
}

}  // namespace

QString keepPhoneCharacters(const QString& text) { return keepChars(text, true); }
QString keepDigits(const QString& text) { return keepChars(text, false); }

// --- ActionEntry

ActionEntry::ActionEntry(const QString& objectName, Kind kind, QWidget* parent)
    : WField(objectName, QString(), parent), m_kind(kind) {
    // Just one of m_box and m_line is created and the other stays null; the methods below test
    // m_box to tell which control they have.
    if (kind == Kind::message) {
        m_box = new QPlainTextEdit(this);
        m_box->setObjectName(objectName + QStringLiteral("Input"));
        m_box->setTabChangesFocus(true);
        m_box->setFont(Theme::font(TextStyle::BodyLarge));
        // textChanged also fires when code sets the text, which is why setText() has to block
        // signals.
        connect(m_box, &QPlainTextEdit::textChanged, this, [this] {
            fitBox();
            userEdited();
        });
        fitBox();
        setControl(m_box);
        return;
    }
    m_line = new QLineEdit(this);
    m_line->setObjectName(objectName + QStringLiteral("Input"));
    // Numbers and phone numbers read left to right in every language.
    m_line->setLayoutDirection(Qt::LeftToRight);
    if (kind == Kind::phone) {
        m_line->setFont(Theme::monoFont(Theme::font(TextStyle::BodyLarge).pixelSize()));
        m_line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        m_line->setAlignment(Qt::AlignCenter);
    }
    // textEdited comes from user edits only, so the setText() inside filterLine() does not come
    // back here. Filtering runs before userEdited(), so whoever reacts to the edit reads the
    // cleaned text.
    connect(m_line, &QLineEdit::textEdited, this, [this](const QString& typed) {
        filterLine(typed);
        userEdited();
    });
    connect(m_line, &QLineEdit::returnPressed, this, &WField::submitted);
    setControl(m_line);
}

void ActionEntry::filterLine(const QString& typed) {
    const QString kept = m_kind == Kind::phone ? keepPhoneCharacters(typed) : keepDigits(typed);
    if (kept == typed) return;
    // setText() puts the cursor at the end, so its place is worked out first. Pasting "ab" into
    // "12|34" gives "12ab34" with the cursor at 4; two characters are dropped and it returns to 2.
    // Text loaded by setText() is not filtered, so dropped characters may also lie after the
    // cursor, and the result is held at zero or above.
    const int cursor = m_line->cursorPosition() - int(typed.size() - kept.size());
    m_line->setText(kept);
    m_line->setCursorPosition(std::max(0, cursor));
}

void ActionEntry::fitBox() {
    // Three lines high, growing to four.
    const QFontMetrics fm(m_box->font());
    int lines = 0;
    // Counts wrapped lines, not just paragraphs. A block that has not been laid out yet reports no
    // lines and counts as one.
    for (QTextBlock b = m_box->document()->begin(); b.isValid(); b = b.next())
        lines += b.layout() ? std::max(1, b.layout()->lineCount()) : 1;
    lines = std::clamp(lines, 3, 4);
    // Frame and document margin are added on both sides, or the last line would be cut. With a
    // line spacing of 20, a frame of 1 and a margin of 4, three lines need 60 + 2 + 8 = 70 pixels.
    const int frame = 2 * m_box->frameWidth() + int(2 * m_box->document()->documentMargin());
    m_box->setFixedHeight(lines * fm.lineSpacing() + frame);
}

QString ActionEntry::text() const { return m_box ? m_box->toPlainText() : m_line->text(); }

void ActionEntry::setText(const QString& text) {
    // A value set by the page must not count as a user edit. With the signals blocked the
    // textChanged handler does not run either, so the message box is fitted by hand below.
    const QSignalBlocker block(m_box ? static_cast<QObject*>(m_box) : m_line);
    if (m_box) {
        m_box->setPlainText(text);
        fitBox();
    } else {
        m_line->setText(text);
    }
}

void ActionEntry::setPlaceholder(const QString& text) {
    if (m_box)
        m_box->setPlaceholderText(text);
    else
        m_line->setPlaceholderText(text);
}

QWidget* ActionEntry::focusTarget() const { return m_box ? static_cast<QWidget*>(m_box) : m_line; }

// The row has no parent yet and its layout takes over the field, so the caller must put the
// returned row into a layout of its own.
QWidget* actionPhoneRow(ActionEntry* field) {
    auto* row = new QWidget;
    row->setLayoutDirection(Qt::LeftToRight);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(Space::s);
    auto* icon = new GlyphWidget(Glyph::Phone, Size::iconXL);
    icon->setColorFn([](const ColorScheme& c) { return c.onSurfaceVariant; });
    h->addWidget(icon, 0, Qt::AlignTop);
    h->addWidget(field, 1);
    field->setPlaceholder(QStringLiteral("+1 704 440 9318"));
    return row;
}

// --- AutoMessageToggle

AutoMessageToggle::AutoMessageToggle(const QString& objectName, QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_card = new RuleTapCard(objectName, this);
    outer->addWidget(m_card);
    auto* row = new QHBoxLayout(m_card);
    row->setContentsMargins(Space::l, Space::m, Space::l, Space::m);
    row->setSpacing(Space::m);
    auto* icon = new GlyphWidget(Glyph::Sparkles, Size::iconL);
    icon->setColorFn([](const ColorScheme& c) { return c.tertiary; });
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(Space::xxs);
    m_title = actionLabel(TextStyle::TitleSmall, QFont::DemiBold);
    m_subtitle = actionLabel(TextStyle::BodySmall);
    setMuted(m_subtitle, true);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    m_switch = new WSwitch;
    m_switch->setObjectName(objectName + QStringLiteral("Switch"));
    m_switch->setFocusPolicy(Qt::NoFocus);  // the row takes the focus; Space flips it
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    // A tap on the card has not touched the switch yet, so the state is inverted here before it is
    // announced.
    m_card->setOnTap([this] {
        setOn(!isOn());
        Q_EMIT flipped(isOn());
    });
    // A click on the switch itself has already toggled it; setOn() then only brings the card's
    // tone into line. setChecked() does not emit clicked, so neither path triggers the other.
    connect(m_switch, &QAbstractButton::clicked, this, [this](bool on) {
        setOn(on);
        Q_EMIT flipped(on);
    });
}

bool AutoMessageToggle::isOn() const { return m_switch->isChecked(); }

// Does not emit flipped, so a page can load its initial state without starting a refresh.
void AutoMessageToggle::setOn(bool on) {
    m_switch->setChecked(on);
    m_card->setTone(on ? RuleTone::accent : RuleTone::plain);
}

void AutoMessageToggle::setTexts(const QString& title, const QString& subtitle) {
    m_title->setText(title);
    m_subtitle->setText(subtitle);
    m_card->setAccessibleName(title);
    m_switch->setAccessibleName(title);
}

// --- MessagePreview

MessagePreview::MessagePreview(const QString& objectName, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Space::m, Space::s, Space::m, Space::s);
    row->setSpacing(Space::s);
    m_sparkle = new GlyphWidget(Glyph::Sparkles, Size::iconM);
    m_sparkle->setColorFn([](const ColorScheme& c) { return c.tertiary; });
    row->addWidget(m_sparkle, 0, Qt::AlignTop);
    m_text = actionLabel(TextStyle::BodyMedium);
    m_text->setObjectName(objectName);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(m_text, 1);
}

// Expects text that is already trimmed: a message of blanks alone would show as an empty line
// instead of the "(no message)" text.
void MessagePreview::setContent(bool automatic, const QString& trimmedMessage) {
    m_sparkle->setVisible(automatic);
    const bool muted = automatic || trimmedMessage.isEmpty();
    if (automatic)
        m_text->setText(tr("Device generates the message based on the trigger"));
    else
        m_text->setText(trimmedMessage.isEmpty() ? tr("(no message)") : trimmedMessage);
    setMuted(m_text, muted, muted);
}

QString MessagePreview::text() const { return m_text->text(); }

void MessagePreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& c = Theme::colors();
    p.setPen(QPen(c.outlineVariant, 1));
    p.setBrush(c.surface);
    // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it from being
    // clipped at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::m, Radius::m);
}

// --- ActionEditorPage

ActionEditorPage::ActionEditorPage(const QString& objectName, const ScreenContext& ctx, QWidget* parent)
    : PageBase(objectName, parent), m_ctx(ctx) {
    m_scroll = named(new QScrollArea, QStringLiteral("scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(Space::l, Space::m, Space::l, Space::xxl);
    m_column->setSpacing(Space::s);
    m_scroll->setWidget(body);
    frame()->setBody(m_scroll);
    m_save = makeButton(ButtonKind::Filled, objectName + QStringLiteral(".save"), nullptr, Glyph::Check);
    frame()->appBar()->addAction(m_save);
    // save() is pure virtual here; the lambda calls it only on a click, when the derived page is
    // fully built.
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
}

// Also gives the Save button its text, so a page calls this from retranslate() and not just once.
void ActionEditorPage::setTitle(const QString& title) {
    frame()->appBar()->setTitle(title);
    m_save->setText(tr("Save"));
}

// Reuses the tappable card as plain decoration, hence no focus and an ordinary cursor. The card is
// appended to the column, so the moment of the call decides its place on the page.
QVBoxLayout* ActionEditorPage::addPreview(Glyph glyph) {
    auto* card = new RuleTapCard(objectName() + QStringLiteral(".preview"));
    card->setFocusPolicy(Qt::NoFocus);
    card->setCursor(Qt::ArrowCursor);
    card->setTone(RuleTone::accent);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(Space::l, Space::m, Space::l, Space::m);
    row->setSpacing(Space::m);
    auto* icon = new GlyphWidget(glyph, Size::iconXL);
    icon->setColorFn([](const ColorScheme& c) { return c.primary; });
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(Space::xs);
    row->addLayout(texts, 1);
    m_column->addWidget(card);
    return texts;
}

QLabel* ActionEditorPage::addCaption() {
    auto* l = ruleCaption(QString());
    m_column->addSpacing(Space::s);
    m_column->addWidget(l);
    return l;
}

// Call this before the first retranslate() or refresh(), which use the three members set here. The
// initial values go in before the signals are connected, so changed does not run for them. changed
// must hold a function, since calling an empty std::function throws.
void ActionEditorPage::addMessageFields(const QString& prefix, bool automatic, const std::optional<QString>& message,
                                        std::function<void()> changed) {
    m_messageCaption = addCaption();
    m_auto = new AutoMessageToggle(prefix + QStringLiteral("auto"));
    m_auto->setOn(automatic);
    m_column->addWidget(m_auto);
    m_message = new ActionEntry(prefix + QStringLiteral("message"), ActionEntry::Kind::message);
    m_message->setText(message.value_or(QString()));
    m_column->addWidget(m_message);
    connect(m_auto, &AutoMessageToggle::flipped, this, [changed] { changed(); });
    connect(m_message, &WField::edited, this, [changed] { changed(); });
}

// edited must not be null, as it is logged before anything else. Without a navigator the page just
// stays open.
void ActionEditorPage::finish(const ThenPtr& edited) {
    LogA::i(QStringLiteral("then = ") + edited->toString());
    if (m_ctx.navigator) m_ctx.navigator->finish(this, rules::RuleActionResult{edited});
}

void ActionEditorPage::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter in the message box starts a new line; Ctrl+Enter saves from there too.
    const bool inBox = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()) != nullptr;
    // The Enter key of the number pad carries the keypad modifier; removing it lets that key pass
    // the comparison below. Shift+Enter still differs and goes to the base class.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && (mods == Qt::NoModifier || mods == Qt::ControlModifier) && (!inBox || mods == Qt::ControlModifier)) {
        save();
        return;
    }
    PageBase::keyPressEvent(event);
}

// Labels wrap by default; a caller that needs a single line turns wrapping off afterwards.
QLabel* actionLabel(TextStyle style, int weight) {
    auto* l = new EdgeLabel;
    l->setWordWrap(true);
    l->setFont(Theme::font(style, weight));
    return l;
}

// The colour is read from the theme at the time of the call, so it has to be called again to pick
// up other colours. The slant is written every time: leaving out the last argument makes a slanted
// label upright again.
void setMuted(QLabel* label, bool muted, bool slanted) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, muted ? Theme::colors().onSurfaceVariant : Theme::colors().onSurface);
    label->setPalette(pal);
    QFont f = label->font();
    f.setItalic(slanted);
    label->setFont(f);
}

}  // namespace halvo
