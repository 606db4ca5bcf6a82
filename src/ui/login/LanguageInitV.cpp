/*
 * Builds the page on which the user picks the interface language: a scrolling column of cards
 * above a fixed confirm button. A click or Space on a card runs its onTap, which marks the card
 * through select() and sets the locale right away; the arrows only move the focus. The button and
 * Enter both end in onDone(), which sets the locale once more, waits for that to finish, then
 * emits done() and closes the page. The page keeps the chosen code in m_selected, and the cards
 * only mirror it. Focus goes back to the widget that had it before the page opened.
 */
#include "ui/login/LanguageInitV.h"

#include "app/theme/ThemeController.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/PageStack.h"
#include "ui/kit/RoundedBox.h"
#include "ui/nav/Navigator.h"
#include "ui/nav/ScreenContext.h"
#include "ui/theme/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRawFont>
#include <QScrollArea>
#include <QVBoxLayout>
#include <qcoro/qcorotask.h>

namespace halvo {

namespace {

// Unicode writes a flag as two regional indicator symbols, which follow each other from A at
// U+1F1E6. For 'G' and 'B' the offsets 6 and 1 give U+1F1EC and U+1F1E7. Both arguments must be
// capitals from A to Z, or the sum leaves that range.
QString flagOf(char a, char b) {
    QString s;
    s += QString::fromUcs4(std::array<char32_t, 1>{char32_t(0x1F1E6 + (a - 'A'))}.data(), 1);
    s += QString::fromUcs4(std::array<char32_t, 1>{char32_t(0x1F1E6 + (b - 'A'))}.data(), 1);
    return s;
}

// Goes through whole code points, because a flag symbol lies above U+FFFF and takes two QChars,
// neither of which is a character by itself. Empty text counts as covered.
bool fontHasAll(const QFont& f, const QString& text) {
    const QFontMetrics fm(f);
    for (char32_t cp : text.toUcs4())
        if (!fm.inFontUcs4(cp)) return false;
    return true;
}

class FlagBox final : public QWidget {
public:
    FlagBox(const LanguageInitV::Language& lang, QWidget* parent) : QWidget(parent), m_lang(lang) {
        setFixedSize(Size::flagBox, Size::flagBox);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& c = Theme::colors();
        QPainter p(this);
        paintRoundedBox(p, QRectF(rect()), Radius::l, c.surfaceContainerHigh);
        QFont f = Theme::font(TextStyle::BodyMedium);
        f.setPixelSize(22);
        // Without a font that has the flag, its two letters stand in.
        const bool flag = fontHasAll(f, m_lang.flag);
        // The replacement font is chosen only after the check, so the letters get a bold text
        // style and not the 22 pixel size meant for the flag.
        if (!flag) f = Theme::font(TextStyle::TitleSmall, 700);
        p.setFont(f);
        p.setPen(c.onSurfaceVariant);
        p.drawText(rect(), Qt::AlignCenter, flag ? m_lang.flag : m_lang.flagLetters);
    }

private:
    LanguageInitV::Language m_lang;
};

// One language of the column. The card doesn't select itself: it calls onTap, and the page then
// calls setSelected() on all cards, so that the old choice is cleared together with the new one
// being marked.
class LanguageCard final : public QWidget {
public:
    LanguageCard(const LanguageInitV::Language& lang, QWidget* parent) : QWidget(parent), code(lang.code) {
        setObjectName(QStringLiteral("languageCard_") + lang.code);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(lang.englishName);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(Space::l, Space::m, Space::l, Space::m);
        row->setSpacing(Space::l);
        row->addWidget(new FlagBox(lang, this));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(Space::xxs);
        own = makeLabel(lang.ownName, TextStyle::TitleMedium, 600, QStringLiteral("ownName"), this);
        // The own name reads in its own direction whatever the interface language, but stands
        // where the English name below it starts: at the card's reading start.
        const bool rtl = QLocale(lang.code).textDirection() == Qt::RightToLeft;
        // A direction set explicitly is no longer inherited from the card, so this label stays as
        // it is when the interface direction changes. That is why its alignment has to be worked
        // out by hand in alignOwnName().
        own->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        alignOwnName();
        texts->addWidget(own);
        auto* en = makeLabel(lang.englishName, TextStyle::BodySmall, -1, QStringLiteral("englishName"), this);
        setLabelRole(en, secondaryTextRole());
        texts->addWidget(en);
        row->addLayout(texts, 1);
        check = new HeroIcon(
            Glyph::Check, [](const ColorScheme& c) { return c.onPrimary; }, this, Size::check, 16, false);
        row->addWidget(check);
    }
    // The check glyph and the name's colour belong to child widgets, but the border, fill and
    // circle are painted by the card, hence the update() at the end.
    void setSelected(bool s) {
        selected = s;
        check->setVisible(s);
        setLabelRole(own, s ? primaryRole() : GlyphWidget::ColorFn([](const ColorScheme& c) { return c.onSurface; }));
        update();
    }
    std::function<void()> onTap;
    QString code;
    bool selected = false;

protected:
    void changeEvent(QEvent* e) override {
        // The name label has a fixed direction and won't follow the change, so its side is chosen
        // again from the card's new direction.
        if (e->type() == QEvent::LayoutDirectionChange) alignOwnName();
        QWidget::changeEvent(e);
    }
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& c = Theme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The pen is centred on the outline, so a width of 2 reaches 1 pixel outwards. The inset
        // of 1 keeps that half inside the widget, where it isn't clipped.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (selected) {
            // Raised look: a soft shadow under the card.
            p.setPen(Qt::NoPen);
            p.setBrush(Theme::alpha(c.shadow, 0.10));
            p.drawRoundedRect(r.translated(0, 1.5), Radius::xl, Radius::xl);
            p.setBrush(Theme::blend(c.primaryContainer, c.surface, 0.25));
            p.setPen(QPen(c.primary, 2));
        } else {
            p.setBrush(c.surface);
            p.setPen(QPen(c.outline, 1));
        }
        p.drawRoundedRect(r, Radius::xl, Radius::xl);
        if (hasFocus()) {
            // A ring that reads as the keyboard's place on both themes, selected or not.
            p.setPen(QPen(c.primary, 2));
            p.setBrush(Qt::NoBrush);
            // The 2 pixel outline reaches 1 pixel into the card, and this ring, inset by 3, covers
            // 2 to 4 pixels, so a 1 pixel gap keeps the two lines apart.
            p.drawRoundedRect(r.adjusted(3, 3, -3, -3), Radius::l, Radius::l);
        }
        // The check circle behind the check glyph.
        if (selected && check->isVisible()) {
            p.setPen(Qt::NoPen);
            p.setBrush(c.primary);
            // Child widgets are painted after their parent, so the glyph lands on top of this
            // circle. Its geometry is already in the card's coordinates.
            p.drawEllipse(QRectF(check->geometry()));
        }
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        if (onTap) onTap();
    }
    // The page's event filter sees the keys before this does, so arrows, Enter and Escape normally
    // end there. Space is left to the card and acts like a click: it selects without confirming.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Select) {
            if (onTap) onTap();
            return;
        }
        QWidget::keyPressEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override {
        update();
        QWidget::focusInEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override {
        update();
        QWidget::focusOutEvent(e);
    }

private:
    void alignOwnName() {
        // The side comes from the card's direction, not the label's. AlignAbsolute stops Qt from
        // mirroring it: with an English interface the Persian name is a right-to-left label, and a
        // plain AlignLeft would put it on the right.
        const Qt::Alignment start = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        own->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute | start);
    }
    QLabel* own;
    HeroIcon* check;
};

// The application's icon in a circle, or the power glyph when it cannot be loaded.
class AppIconCircle final : public QWidget {
public:
    explicit AppIconCircle(QWidget* parent) : QWidget(parent) {
        setFixedSize(110, 110);
        for (const char* path : {":/icons/app/icon_foreground.png", ":/icons/app/icon_foreground.svg"}) {
            QImageReader r{QString::fromLatin1(path)};
            // Twice the 110 pixel side of the widget, so the picture keeps its detail on a screen
            // with a pixel ratio of 2.
            r.setScaledSize(QSize(220, 220));
            m_image = r.read();
            // A failed read gives a null image, so the loop goes on to the next path. If both
            // fail, m_image stays null and paintEvent() draws the glyph instead.
            if (!m_image.isNull()) break;
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& c = Theme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(c.primaryContainer);
        p.drawEllipse(rect());
        if (!m_image.isNull()) {
            p.drawImage(QRectF(rect()), m_image);
            return;
        }
        QRectF g(0, 0, 48, 48);
        g.moveCenter(QRectF(rect()).center());
        Glyphs::paint(p, Glyph::Power, g, c.onPrimaryContainer);
    }

private:
    QImage m_image;
};

}  // namespace

// Built on the first call and kept, so the reference stays valid. The order here is the order of
// the cards. Names are not passed through tr(), since the list is not rebuilt when the language
// changes.
const QList<LanguageInitV::Language>& LanguageInitV::languages() {
    static const QList<Language> langs{
        {QStringLiteral("en"), flagOf('G', 'B'), QStringLiteral("GB"), QStringLiteral("English"),
         QStringLiteral("English")},
        {QStringLiteral("fa"), flagOf('I', 'R'), QStringLiteral("IR"), QStringLiteral("فارسی"),
         QStringLiteral("Persian")},
        {QStringLiteral("de"), flagOf('D', 'E'), QStringLiteral("DE"), QStringLiteral("Deutsch"),
         QStringLiteral("German")},
        {QStringLiteral("ar"), flagOf('S', 'A'), QStringLiteral("SA"), QStringLiteral("العربية"),
         QStringLiteral("Arabic")},
    };
    return langs;
}

// A locale name has the form language_TERRITORY, so "de_AT" is cut to "de" and picks German
// whatever the territory. Both sides are brought to the canonical form before comparing, but the
// list's own code is returned, as select() compares codes exactly. A language that isn't listed
// gives "en".
QString LanguageInitV::initialCode(const QLocale& device) {
    const QString lang = AppLocale::canonicalLanguage(device.name().section(QLatin1Char('_'), 0, 0));
    for (const auto& l : languages())
        if (AppLocale::canonicalLanguage(l.code) == lang) return l.code;
    return QStringLiteral("en");
}

LanguageInitV::LanguageInitV(const ScreenContext& ctx, const QLocale& device, QWidget* parent)
    : QWidget(parent), m_navigator(ctx.navigator), m_theme(ctx.theme) {
    setObjectName(QStringLiteral("LanguageInitV"));
    m_selected = initialCode(device);
    // Made before it covers the page below: the window's own record of the keys still points
    // there (it holds also while the window is not active yet).
    if (m_navigator && m_navigator->stack())
        if (QWidget* w = m_navigator->stack()->window()) m_focusBelow = w->focusWidget();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(Space::xxl, Space::huge, Space::xxl, Space::xxl);
    col->setSpacing(0);
    col->addWidget(new AppIconCircle(content), 0, Qt::AlignHCenter);
    col->addSpacing(Space::xxl);
    m_welcome = makeLabel(QString(), TextStyle::HeadlineSmall, 700, QStringLiteral("welcomeLabel"), content);
    m_welcome->setAlignment(Qt::AlignCenter);
    col->addWidget(m_welcome);
    col->addSpacing(Space::s);
    m_language = makeLabel(QString(), TextStyle::BodyMedium, -1, QStringLiteral("languageLabel"), content);
    m_language->setAlignment(Qt::AlignCenter);
    setLabelRole(m_language, secondaryTextRole());
    col->addWidget(m_language);
    col->addSpacing(Space::xxxl);
    for (const auto& l : languages()) {
        auto* card = new LanguageCard(l, content);
        const QString code = l.code;
        // The code is captured by value, as the handler runs long after this loop has ended.
        card->onTap = [this, code] {
            select(code);
            // Stored and applied at once; nothing waits for it.
            if (m_theme) m_theme->setLocale(AppLocale{code, {}});
        };
        m_cards.append(card);
        // Lets eventFilter() take the card's keys before the card and the scroll area get them.
        card->installEventFilter(this);
        if (m_cards.size() > 1) col->addSpacing(Space::m);
        col->addWidget(card);
    }
    col->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    // The bar sits outside the scroll area, so the button stays in view however far the cards are
    // scrolled.
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("languageBottomBar"));
    auto* bl = new QVBoxLayout(bar);
    bl->setContentsMargins(Space::xl, Space::xl, Space::xl, Space::xl);
    m_confirm = makeButton(ButtonKind::Filled, QStringLiteral("confirmButton"), bar);
    m_confirm->setFixedHeight(Size::bigButton);
    QFont bf = Theme::font(TextStyle::TitleMedium, 600);
    m_confirm->setFont(bf);
    bl->addWidget(m_confirm);
    outer->addWidget(bar);
    connect(m_confirm, &QPushButton::clicked, this, &LanguageInitV::onDone);
    // Needs all cards in place: it also hides the check glyph on those not chosen, which nothing
    // has done until now.
    select(m_selected);
    // The texts were created empty, and no LanguageChange event announces the language already in
    // use, so they are filled here once.
    retranslate();
}

void LanguageInitV::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Show events come again when the page is hidden and shown. Only the first one places the
    // focus, so later ones leave it where the user put it.
    if (m_shownOnce) return;
    m_shownOnce = true;
    focusSelected();
}

void LanguageInitV::focusSelected() {
    // The cast holds because the constructor puts nothing but LanguageCard objects into m_cards.
    for (QWidget* card : std::as_const(m_cards))
        if (static_cast<LanguageCard*>(card)->code == m_selected) card->setFocus(Qt::OtherFocusReason);
}

void LanguageInitV::keyPressEvent(QKeyEvent* e) {
    if (!handleKey(e)) QWidget::keyPressEvent(e);
}

// Returns true when the key is used up. It is reached from eventFilter() for a focused card and
// from keyPressEvent() for keys that arrive at the page itself. The index is -1 when the focus is
// not on a card.
bool LanguageInitV::handleKey(QKeyEvent* e) {
    const int at = m_cards.indexOf(focusWidget());
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The cards are one column: the arrows move along it, the ends stay put.
        if (at < 0) return false;
        // With four cards, Down on the last gives 4, clamped to 3, and Up on the first gives -1,
        // clamped to 0. Only the focus moves; the selection waits for Space or Enter.
        const int to = std::clamp(at + (e->key() == Qt::Key_Down ? 1 : -1), 0, int(m_cards.size()) - 1);
        m_cards[to]->setFocus(Qt::TabFocusReason);
        if (auto* scroll = findChild<QScrollArea*>()) scroll->ensureWidgetVisible(m_cards[to]);
        return true;
    }
    case Qt::Key_Escape:
        // Nothing to go back to: the language is chosen here first.
        return e->modifiers() == Qt::NoModifier;
    // Alt+Left is a usual shortcut for going back, so it is swallowed like Escape. A plain Left is
    // passed on.
    case Qt::Key_Left: return e->modifiers() == Qt::AltModifier;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter takes the focused card (or keeps the selection) and confirms.
        if (at >= 0) select(static_cast<LanguageCard*>(m_cards[at])->code);
        // Must follow select(), because onDone() stores whatever m_selected holds.
        onDone();
        return true;
    default: return false;
    }
}

bool LanguageInitV::eventFilter(QObject* o, QEvent* e) {
    // The cards' keys come here first: the scroll area around them would take the arrows.
    if (e->type() == QEvent::KeyPress && m_cards.contains(static_cast<QWidget*>(o)) &&
        handleKey(static_cast<QKeyEvent*>(e)))
        return true;
    return QWidget::eventFilter(o, e);
}

// Only changes the page's state and the look of the cards; storing is left to the callers. Every
// card is updated, and as the codes are distinct, exactly one ends up selected.
void LanguageInitV::select(const QString& code) {
    m_selected = code;
    for (QWidget* w : m_cards) {
        auto* card = static_cast<LanguageCard*>(w);
        card->setSelected(card->code == code);
    }
}

// Sets the locale even if a tap already did, because the preselected language or a card taken with
// Enter hasn't been through onTap.
void LanguageInitV::onDone() {
    const auto close = [this] {
        // Emitted before the navigator is checked, so listeners are told even when there is no
        // navigator to close the page.
        Q_EMIT done();
        if (!m_navigator) return;
        // A local copy, because the member can't be read any more if closing destroys the page.
        // The QPointer turns null should the widget below be deleted meanwhile.
        QPointer<QWidget> below = m_focusBelow;
        m_navigator->close(this);
        if (below && below->isVisible()) below->setFocus(Qt::OtherFocusReason);
    };
    // Without a theme controller there is nothing to wait for, so the page closes directly.
    if (!m_theme) {
        close();
        return;
    }
    // Stored before the screen goes; a closed screen ignores a late completion.
    QCoro::connect(m_theme->setLocale(AppLocale{m_selected, {}}), this, close);
}

void LanguageInitV::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Setting the locale on a tap can change the language while the page is open, and this brings
    // its own texts up to date.
    if (e->type() == QEvent::LanguageChange) retranslate();
}

void LanguageInitV::retranslate() {
    m_welcome->setText(tr("Welcome!"));
    m_language->setText(tr("Language"));
    m_confirm->setText(tr("Confirm"));
}

void LanguageInitV::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The page lies over another one, so it fills its whole area to keep that one from showing
    // through.
    p.fillRect(rect(), Theme::colors().surface);
}

}  // namespace halvo
