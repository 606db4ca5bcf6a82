/*
 * Keeps a phone number formatted for its country while it is typed and tells listeners what the
 * number amounts to. Typing and a change of country both go through onEdited(), which turns digits
 * to ASCII, rewrites the text if formatting alters it, puts the cursor back and ends in report().
 * That evaluates the text for the current country, stores the result and emits it. The country
 * list runs as a coroutine that may outlast the field, so it holds a guarded pointer.
 */
#include "ui/login/PhoneField.h"

#include "core/util/Digits.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/Dialogs.h"
#include "ui/theme/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvo {

namespace {

// A code QLocale does not know comes back as the code itself, so the label is not left blank.
QString territoryName(const QString& iso) {
    const QLocale::Territory t = QLocale::codeToTerritory(iso);
    return t == QLocale::AnyTerritory ? iso : QLocale::territoryToString(t);
}

// How many dialable characters (digits and "+") stand before position pos.
int dialableBefore(const QString& text, int pos) {
    int n = 0;
    for (int i = 0; i < pos && i < text.size(); ++i)
        if (text[i].isDigit() || text[i] == u'+') ++n;
    return n;
}

// Inverse of dialableBefore(): the position just behind the count-th dialable character. For
// "(201) 555" and 3 it returns 4, right after the "1"; a count beyond what the text holds gives
// the end.
int positionAfterDialable(const QString& text, int count) {
    if (count <= 0) return 0;
    int n = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].isDigit() || text[i] == u'+') ++n;
        if (n == count) return i + 1;
    }
    return int(text.size());
}

QCoro::Task<> runCountryPicker(QPointer<PhoneField> self) {
    QList<PickerOption<QString>> options;
    for (const QString& iso : phone::supportedRegions())
        options.append(PickerOption<QString>(iso, territoryName(iso), iso + QLatin1Char(' ') + phone::dialCode(iso)));
    const QString title = PhoneField::tr("Select country");
    const std::optional<QString> chosen = co_await dPicker(std::move(options), title, true);
    // The field may have been destroyed while the list was open. A cancelled list leaves the
    // country alone but still returns the focus to the number.
    if (!self) co_return;
    if (chosen) self->setIso(*chosen);
    self->edit()->setFocus();
}

}  // namespace

PhoneField::PhoneField(const QString& iso, QWidget* parent) : QWidget(parent), m_iso(iso.toUpper()) {
    setObjectName(QStringLiteral("phoneInput"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Space::xs);
    auto* row = new QHBoxLayout;
    row->setSpacing(Space::s);
    m_country = makeButton(ButtonKind::Outlined, QStringLiteral("countryButton"), this);
    m_country->setMinimumHeight(Size::bigButton);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("phoneField"));
    m_edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_edit->setMinimumHeight(Size::bigButton);
    m_edit->setFont(Theme::font(TextStyle::TitleMedium, 600));
    m_edit->installEventFilter(this);
    row->addWidget(m_country);
    row->addWidget(m_edit, 1);
    // Numbers read left to right in every language.
    auto* rowHost = new QWidget(this);
    rowHost->setLayout(row);
    rowHost->setLayoutDirection(Qt::LeftToRight);
    row->setContentsMargins(0, 0, 0, 0);
    col->addWidget(rowHost);
    m_error = makeLabel(QString(), TextStyle::BodySmall, -1, QStringLiteral("phoneError"), this);
    setLabelRole(m_error, errorRole());
    m_error->hide();
    col->addWidget(m_error);

    // textEdited fires for user input only, so the setText() in onEdited() does not call it again.
    connect(m_edit, &QLineEdit::textEdited, this, &PhoneField::onEdited);
    connect(m_edit, &QLineEdit::returnPressed, this, &PhoneField::submitted);
    connect(m_country, &QPushButton::clicked, this, &PhoneField::pickCountry);
    updateCountryLabel();
    // Evaluates directly instead of through report(), so lastReport() is filled from the start and
    // no signal goes out.
    m_report = phone::evaluate(m_iso, QString());
}

QString PhoneField::text() const { return m_edit->text(); }

void PhoneField::setIso(const QString& iso) {
    const QString upper = iso.toUpper();
    if (upper.isEmpty() || upper == m_iso) return;
    m_iso = upper;
    updateCountryLabel();
    // Formats the present text for the new country and emits changed even if the text stays the
    // same.
    onEdited(m_edit->text());
}

void PhoneField::setError(const QString& message) {
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
}

QString PhoneField::error() const { return m_error->isVisible() ? m_error->text() : QString(); }

void PhoneField::onEdited(const QString& typed) {
    // Digits of any script count as typed in ASCII; the field shows them so.
    const QString text = digits::toAscii(typed);
    // The cursor is remembered as a count of dialable characters, because formatting moves
    // separators. If "2015" becomes "(201) 5", a cursor after the fourth digit lands at 7.
    const int before = dialableBefore(text, int(digits::toAscii(typed.left(m_edit->cursorPosition())).size()));
    const QString formatted = phone::formatAsYouType(m_iso, text);
    // Compared with the raw input, so digits of another script are replaced even when no separator
    // changes.
    if (formatted != typed) {
        m_edit->setText(formatted);
        m_edit->setCursorPosition(positionAfterDialable(formatted, before));
    }
    if (!error().isEmpty()) setError(QString());
    report();
}

void PhoneField::report() {
    m_report = phone::evaluate(m_iso, m_edit->text());
    Q_EMIT changed(m_report.iso, m_report.dialCode, m_report.number, m_report.valid);
}

void PhoneField::pickCountry() { runCountryPicker(this); }

void PhoneField::updateCountryLabel() {
    m_country->setText(m_iso + QLatin1Char(' ') + phone::dialCode(m_iso));
    m_country->setToolTip(tr("Country: %1").arg(territoryName(m_iso)));
}

bool PhoneField::eventFilter(QObject* o, QEvent* e) {
    if (o == m_edit && e->type() == QEvent::FocusIn) Q_EMIT focusGained();
    return QWidget::eventFilter(o, e);
}

void PhoneField::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) updateCountryLabel();
    QWidget::changeEvent(e);
}

}  // namespace halvo
