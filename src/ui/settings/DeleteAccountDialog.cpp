/*
 * Asks for a phone number in a modal card and hands the answer back through a coroutine.
 * dDeleteAccount builds the dialog and awaits it; both hold the same shared optional, which the
 * dialog fills just before it finishes. Each edit of the field runs refresh, which compares the
 * text with the expected number and sets the check mark, the delete button and the error line from
 * the outcome. The constructor must create all widgets before it calls retranslate and refresh,
 * since those two use them without null checks.
 */
#include "ui/settings/DeleteAccountDialog.h"

#include "ui/kit/DialogOverlay.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/PageStack.h"
#include "ui/theme/Theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvo {

// Only the typed side is trimmed, and spaces inside it count: for the number "+100200", the text "
// +100200 " matches while "+100 200" does not.
bool deleteAccountPhoneMatches(const QString& typed, const QString& phone) { return typed.trimmed() == phone; }

namespace {

class DeleteAccountDialog final : public DialogOverlay {
    Q_OBJECT
public:
    DeleteAccountDialog(QWidget* host, QString phone, std::shared_ptr<std::optional<bool>> result)
        : DialogOverlay(host, QStringLiteral("dDeleteAccount"), Geometry{420, 0, 24, 24, 20}, false),
          m_phone(std::move(phone)),
          m_result(std::move(result)) {
        auto* col = new QVBoxLayout(card());
        col->setContentsMargins(Space::xxl, Space::xxl, Space::xxl, Space::xl);
        col->setSpacing(0);
        auto* hero = new HeroIcon(Glyph::Warning, errorRole(), card());
        hero->setObjectName(QStringLiteral("heroIcon"));
        col->addWidget(hero, 0, Qt::AlignHCenter);
        col->addSpacing(Space::l);
        m_title = makeLabel({}, TextStyle::TitleLarge, 700, QStringLiteral("dialogTitle"), card());
        m_title->setAlignment(Qt::AlignCenter);
        col->addWidget(m_title);
        col->addSpacing(Space::m);
        m_body = makeLabel({}, TextStyle::BodyMedium, -1, QStringLiteral("dialogMessage"), card());
        m_body->setAlignment(Qt::AlignCenter);
        m_body->setWordWrap(true);
        setLabelRole(m_body, secondaryTextRole());
        col->addWidget(m_body);
        col->addSpacing(Space::l);
        m_prompt = makeLabel({}, TextStyle::BodyMedium, 600, QStringLiteral("deletePrompt"), card());
        m_prompt->setWordWrap(true);
        col->addWidget(m_prompt);
        col->addSpacing(Space::s);

        m_field = new QLineEdit(card());
        m_field->setObjectName(QStringLiteral("phoneField"));
        QFont mono = Theme::monoFont(15, 600);
        mono.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
        m_field->setFont(mono);
        // A phone number reads left to right in every language.
        m_field->setLayoutDirection(Qt::LeftToRight);
        // A hint for on-screen keyboards only; it filters nothing typed or pasted, so matches()
        // stays the real test.
        m_field->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        m_check = m_field->addAction(Glyphs::icon(Glyph::Check, Theme::colors().tertiary, Size::iconL),
                                     QLineEdit::TrailingPosition);
        m_check->setObjectName(QStringLiteral("matchMark"));
        m_check->setVisible(false);
        col->addWidget(m_field);
        m_error = makeLabel({}, TextStyle::BodySmall, -1, QStringLiteral("errorText"), card());
        setLabelRole(m_error, errorRole());
        m_error->setVisible(false);
        col->addWidget(m_error);
        col->addSpacing(Space::xl);

        auto* row = new QHBoxLayout;
        row->setSpacing(Space::sm);
        m_cancel = makeButton(ButtonKind::Outlined, QStringLiteral("cancelButton"), card());
        m_delete = makeButton(ButtonKind::Danger, QStringLiteral("deleteButton"), card());
        row->addWidget(m_cancel, 1);
        row->addWidget(m_delete, 1);
        col->addLayout(row);

        connect(m_cancel, &QPushButton::clicked, this, [this] { answer(false); });
        // The match is tested again at the click, so a confirmation depends on the field's present
        // text and not only on the enabled state that refresh set.
        connect(m_delete, &QPushButton::clicked, this, [this] {
            if (matches()) answer(true);
        });
        // Any edit takes the error away, even if the new text is still wrong; it returns only with
        // the next Enter.
        connect(m_field, &QLineEdit::textChanged, this, [this] {
            m_errorShown = false;
            refresh();
        });
        connect(m_field, &QLineEdit::returnPressed, this, [this] { onEnter(); });
        // Texts come first, because refresh ends with relayout, which should see the labels
        // filled.
        retranslate();
        refresh();
    }

    QLineEdit* field() const { return m_field; }

protected:
    // Enter is the one way to reach the error line: the delete button is disabled while the number
    // differs, so a click on it can't report a mismatch.
    void onEnter() override {
        if (matches()) {
            answer(true);
            return;
        }
        m_errorShown = true;
        refresh();
    }

private:
    bool matches() const { return deleteAccountPhoneMatches(m_field->text(), m_phone); }
    // The value must be stored before finish, as the waiting coroutine reads its answer from this
    // shared optional.
    void answer(bool v) {
        *m_result = v;
        finish();
    }
    // Derives the whole visible state from the field text and m_errorShown, so it can run at any
    // time and in any number.
    void refresh() {
        const bool ok = matches();
        m_check->setVisible(ok);
        m_delete->setEnabled(ok);
        m_error->setVisible(m_errorShown);
        m_field->setProperty("error", m_errorShown);
        m_field->update();
        // Showing or hiding the error line changes the height the card needs.
        relayout();
    }
    void retranslate() override {
        m_title->setText(tr("Delete Account"));
        // Line breaks stay outside the translated pieces, so a translation can't alter the layout
        // of the list.
        m_body->setText(tr("Deleting your account will:") + QStringLiteral("\n\n") +
                        tr("• Remove your access from all devices") + QStringLiteral("\n") +
                        tr("• Delete all your telemetry data") + QStringLiteral("\n\n") +
                        tr("Your account will be permanently deleted after 30 days. You can recover your account by "
                           "logging in again, but you'll need to re-add your devices."));
        m_prompt->setText(tr("To confirm deletion, please enter your phone number:"));
        m_field->setPlaceholderText(tr("Your phone number"));
        m_error->setText(tr("Phone number does not match"));
        m_cancel->setText(tr("Cancel"));
        m_delete->setText(tr("Delete"));
    }

    QString m_phone;
    std::shared_ptr<std::optional<bool>> m_result;
    QLabel* m_title;
    QLabel* m_body;
    QLabel* m_prompt;
    QLabel* m_error;
    QLineEdit* m_field;
    QAction* m_check;
    QPushButton* m_cancel;
    QPushButton* m_delete;
    bool m_errorShown = false;
};

}  // namespace

QCoro::Task<std::optional<bool>> dDeleteAccount(QString phone) {
    QWidget* host = WindowHost::host();
    // Without a host there is nothing to build the dialog over; the caller gets no value, which
    // differs from the false of "Cancel".
    if (!host) co_return std::nullopt;
    // Starts empty, and is shared so that it outlives whichever of the dialog and the coroutine
    // goes first.
    auto result = std::make_shared<std::optional<bool>>();
    auto* dlg = new DeleteAccountDialog(host, std::move(phone), result);
    co_return co_await detail::awaitDialog(dlg, result, dlg->field());
}

}  // namespace halvo

#include "DeleteAccountDialog.moc"
