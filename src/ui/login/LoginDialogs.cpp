/*
 * Builds the sign-in dialogs and runs each one as a coroutine: find the window host, create the
 * dialog on it, wait until it closes, return or act on the answer. Dialog and coroutine share one
 * optional value; a button writes it and then calls finish(), and a value nobody wrote means the
 * dialog was dismissed. The name prompt differs: it talks to the account itself, stays open when
 * saving fails, and its optional is never filled. Labels are created empty and filled by
 * retranslate(), except in the special-mode dialog, which sets its fixed English texts once.
 * Without a window host no dialog is made and the functions end quietly.
 */
#include "ui/login/LoginDialogs.h"

#include "app/account/Auth.h"
#include "app/modes/DemoModeService.h"
#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "ui/kit/AppNotice.h"
#include "ui/kit/DialogOverlay.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/PageStack.h"
#include "ui/theme/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvo {

using namespace std::chrono;

namespace {

// The roles are functions of the colour scheme, not fixed colours, so an icon takes its colour
// from whichever scheme it is given when it asks.
GlyphWidget::ColorFn successRole() {
    return [](const ColorScheme& c) { return c.success; };
}
GlyphWidget::ColorFn demoRole() {
    return [](const ColorScheme& c) { return c.warning; };
}
GlyphWidget::ColorFn offlineRole() {
    return [](const ColorScheme& c) { return c.tertiary; };
}

// A row of an icon and a wrapping text.
QHBoxLayout* iconRow(QWidget* parent, Glyph g, GlyphWidget::ColorFn color, QLabel* text) {
    // The row has no parent yet. The caller must add it to a layout of its own, which then owns
    // it.
    auto* row = new QHBoxLayout;
    row->setSpacing(Space::s);
    auto* icon = new GlyphWidget(g, Size::iconM, parent);
    icon->setColorFn(color);
    // Top alignment keeps the icon beside the first line when the text wraps onto several.
    row->addWidget(icon, 0, Qt::AlignTop);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    return row;
}

// Searches all descendants of the host, not just direct children. Only visible overlays count, so
// one that is hidden but not yet deleted does not block a new dialog.
bool anyDialogOpen(QWidget* host) {
    for (auto* d : host->findChildren<DialogOverlay*>())
        if (d->isVisible()) return true;
    return false;
}

// ---------------------------------------------------------------- offline confirmation

class OfflineModeDialog final : public DialogOverlay {
    Q_OBJECT
public:
    // The result is shared with the waiting coroutine, so it stays alive for whichever of the two
    // is destroyed last.
    OfflineModeDialog(QWidget* host, std::shared_ptr<std::optional<bool>> result)
        : DialogOverlay(host, QStringLiteral("offlineModeDialog"), Geometry{440, 0, 24, 24, 20}),
          m_result(std::move(result)) {
        auto* col = new QVBoxLayout(card());
        col->setContentsMargins(Space::xxl, Space::xxl, Space::xxl, Space::l);
        col->setSpacing(Space::m);
        col->addWidget(new HeroIcon(Glyph::CloudOff, primaryRole(), card()), 0, Qt::AlignHCenter);
        m_title = makeLabel(QString(), TextStyle::TitleLarge, 700, QStringLiteral("dialogTitle"), card());
        m_title->setAlignment(Qt::AlignCenter);
        col->addWidget(m_title);
        m_lead = makeLabel(QString(), TextStyle::BodyMedium, 700, QStringLiteral("offlineLead"), card());
        col->addWidget(m_lead);
        // Rows 0 and 1 get a check mark for what works offline, rows 2 to 4 a cross for what does
        // not. The texts are set by position in retranslate(), so a text moved there across that
        // border would get the wrong icon.
        for (int i = 0; i < 5; ++i) {
            auto* text = makeLabel(QString(), TextStyle::BodyMedium, -1, QStringLiteral("offlineRow%1").arg(i), card());
            m_rows.append(text);
            col->addLayout(i < 2 ? iconRow(card(), Glyph::Check, successRole(), text)
                                 : iconRow(card(), Glyph::Close, errorRole(), text));
        }
        m_note = makeLabel(QString(), TextStyle::BodySmall, -1, QStringLiteral("offlineNote"), card());
        QFont f = m_note->font();
        f.setItalic(true);
        m_note->setFont(f);
        m_note->setWordWrap(true);
        setLabelRole(m_note, secondaryTextRole());
        col->addWidget(m_note);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        m_cancel = makeButton(ButtonKind::Text, QStringLiteral("cancelButton"), card());
        m_continue = makeButton(ButtonKind::Filled, QStringLiteral("continueOfflineButton"), card());
        row->addWidget(m_cancel);
        row->addWidget(m_continue);
        col->addLayout(row);
        connect(m_cancel, &QPushButton::clicked, this, [this] { answer(false); });
        connect(m_continue, &QPushButton::clicked, this, [this] { answer(true); });
        // Comes last because it writes to every label and button created above.
        retranslate();
    }
    QPushButton* continueButton() const { return m_continue; }

protected:
    // Enter gives the same answer as the "Continue Offline" button.
    void onEnter() override { answer(true); }
    void retranslate() override {
        m_title->setText(tr("Offline Mode"));
        m_lead->setText(tr("In Offline Mode:"));
        const QStringList rows{tr("Control devices on your local WiFi network"), tr("Discover devices automatically"),
                               tr("No remote access from outside your network, LAN access only"),
                               tr("No cloud features (Events, etc.)"), tr("No push notifications")};
        // The loop runs over the labels, so the list must hold at least as many texts as the
        // constructor made rows, now five of each. A sixth row without a sixth text would read
        // past the end of the list.
        for (int i = 0; i < m_rows.size(); ++i) m_rows[i]->setText(rows[i]);
        m_note->setText(tr("You can sign in with your phone number later to enable all features."));
        m_cancel->setText(tr("Cancel"));
        m_continue->setText(tr("Continue Offline"));
    }

private:
    // The answer is stored before finish(), so it is already there when the waiting coroutine
    // reads it. Cancel stores false, which the caller can tell apart from a dismissal that stores
    // nothing.
    void answer(bool v) {
        *m_result = v;
        finish();
    }
    // Has three states: none until a button or Enter answers, then false or true.
    std::shared_ptr<std::optional<bool>> m_result;
    QLabel* m_title;
    QLabel* m_lead;
    QList<QLabel*> m_rows;
    QLabel* m_note;
    QPushButton* m_cancel;
    QPushButton* m_continue;
};

// ---------------------------------------------------------------- second password

class SecondPasswordDialog final : public DialogOverlay {
    Q_OBJECT
public:
    // The typed password leaves the dialog only through submit(); every other way of closing
    // leaves the result empty.
    SecondPasswordDialog(QWidget* host, std::shared_ptr<std::optional<QString>> result)
        : DialogOverlay(host, QStringLiteral("secondPasswordDialog"), Geometry{440, 0, 24, 24, 20}),
          m_result(std::move(result)) {
        auto* col = new QVBoxLayout(card());
        col->setContentsMargins(Space::xl, Space::xl, Space::xl, Space::l);
        col->setSpacing(Space::m);
        m_header = addHeaderRow(this, col, QString(), Glyph::Person, TextStyle::TitleLarge);
        m_text = makeLabel(QString(), TextStyle::BodyMedium, -1, QStringLiteral("dialogMessage"), card());
        m_text->setWordWrap(true);
        setLabelRole(m_text, secondaryTextRole());
        col->addWidget(m_text);
        m_label = makeLabel(QString(), TextStyle::LabelLarge, 600, QStringLiteral("passwordLabel"), card());
        col->addWidget(m_label);
        auto* fieldRow = new QHBoxLayout;
        fieldRow->setSpacing(Space::s);
        m_field = new QLineEdit(card());
        m_field->setObjectName(QStringLiteral("passwordField"));
        m_field->setEchoMode(QLineEdit::Password);
        m_field->setMinimumHeight(Size::buttonHeight + 4);
        m_toggle = makeButton(ButtonKind::Text, QStringLiteral("showPasswordButton"), card());
        fieldRow->addWidget(m_field, 1);
        fieldRow->addWidget(m_toggle);
        col->addLayout(fieldRow);
        m_error = makeLabel(QString(), TextStyle::BodySmall, -1, QStringLiteral("passwordError"), card());
        setLabelRole(m_error, errorRole());
        m_error->hide();
        col->addWidget(m_error);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        m_cancel = makeButton(ButtonKind::Text, QStringLiteral("cancelButton"), card());
        m_confirm = makeButton(ButtonKind::Filled, QStringLiteral("confirmButton"), card());
        row->addWidget(m_cancel);
        row->addWidget(m_confirm);
        col->addLayout(row);
        // Cancel writes no result, so here cancelling and dismissing look the same to the caller,
        // unlike in the offline dialog.
        connect(m_cancel, &QPushButton::clicked, this, &DialogOverlay::dismiss);
        connect(m_confirm, &QPushButton::clicked, this, &SecondPasswordDialog::submit);
        // The echo mode itself is the state of the toggle; no separate flag exists. retranslate()
        // reads the new mode to pick the button's text, and the focus returns to the field so that
        // typing can go on.
        connect(m_toggle, &QPushButton::clicked, this, [this] {
            m_field->setEchoMode(m_field->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
            retranslate();
            m_field->setFocus();
        });
        // textEdited reports only changes by the user, so the error goes away with the first key
        // typed after it appeared.
        connect(m_field, &QLineEdit::textEdited, this, [this] { m_error->hide(); });
        retranslate();
    }
    QLineEdit* field() const { return m_field; }

protected:
    void onEnter() override { submit(); }
    void retranslate() override {
        m_header.title->setText(tr("Second password required"));
        m_text->setText(tr("SMS code accepted. This account also has a second password set for extra protection."));
        m_label->setText(tr("Password"));
        m_field->setPlaceholderText(tr("Enter second password"));
        // The button names what a click will do: "Show" while the password is masked, "Hide" while
        // it is readable.
        m_toggle->setText(m_field->echoMode() == QLineEdit::Password ? tr("Show") : tr("Hide"));
        m_error->setText(tr("Password is required for this account"));
        m_cancel->setText(tr("Cancel"));
        m_confirm->setText(tr("Confirm"));
    }

private:
    // Only the check ignores outer spaces; the stored password keeps them, since they may belong
    // to it. Three spaces are refused, while " ab " is passed on with both of its spaces.
    void submit() {
        if (m_field->text().trimmed().isEmpty()) {
            m_error->show();
            m_field->setFocus();
            // The error line has just become visible and needs room, so the card is laid out
            // again.
            relayout();
            return;
        }
        *m_result = m_field->text();
        finish();
    }
    std::shared_ptr<std::optional<QString>> m_result;
    HeaderRow m_header;
    QLabel* m_text;
    QLabel* m_label;
    QLineEdit* m_field;
    QPushButton* m_toggle;
    QLabel* m_error;
    QPushButton* m_cancel;
    QPushButton* m_confirm;
};

// ---------------------------------------------------------------- missing name

class UserNameDialog final : public DialogOverlay {
    Q_OBJECT
public:
    // Serves both as the field's limit and as the second number of the counter, so the two cannot
    // disagree.
    static constexpr int kMaxLength = 80;

    UserNameDialog(QWidget* host, Auth* account, std::optional<QString> suggestion)
        : DialogOverlay(host, QStringLiteral("userNamePrompt"), Geometry{440, 0, 24, 24, 20}, false),
          m_account(account) {
        auto* col = new QVBoxLayout(card());
        col->setContentsMargins(Space::xl, Space::xl, Space::xl, Space::l);
        col->setSpacing(Space::m);
        m_title = makeLabel(QString(), TextStyle::TitleLarge, 700, QStringLiteral("dialogTitle"), card());
        m_title->setWordWrap(true);
        col->addWidget(m_title);
        m_text = makeLabel(QString(), TextStyle::BodyMedium, -1, QStringLiteral("dialogMessage"), card());
        m_text->setWordWrap(true);
        setLabelRole(m_text, secondaryTextRole());
        col->addWidget(m_text);
        m_label = makeLabel(QString(), TextStyle::LabelLarge, 600, QStringLiteral("nameLabel"), card());
        col->addWidget(m_label);
        m_field = new QLineEdit(card());
        m_field->setObjectName(QStringLiteral("nameField"));
        // The field cuts longer input itself, so save() needs no length check. The limit and the
        // counter both measure QString units, in which some symbols, such as many emoji, take two
        // or more.
        m_field->setMaxLength(kMaxLength);
        m_field->setMinimumHeight(Size::buttonHeight + 4);
        // The suggestion is only a placeholder and never becomes the field's text. Saving with the
        // field untouched therefore reports an empty name instead of storing the suggestion.
        if (suggestion) m_field->setPlaceholderText(*suggestion);
        col->addWidget(m_field);
        auto* under = new QHBoxLayout;
        m_error = makeLabel(QString(), TextStyle::BodySmall, -1, QStringLiteral("nameError"), card());
        m_error->setWordWrap(true);
        setLabelRole(m_error, errorRole());
        m_counter = makeLabel(QString(), TextStyle::BodySmall, -1, QStringLiteral("nameCounter"), card());
        setLabelRole(m_counter, secondaryTextRole());
        under->addWidget(m_error, 1);
        under->addWidget(m_counter, 0, Qt::AlignTop);
        col->addLayout(under);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        m_notNow = makeButton(ButtonKind::Text, QStringLiteral("notNowButton"), card());
        m_save = makeButton(ButtonKind::Filled, QStringLiteral("saveButton"), card());
        row->addWidget(m_notNow);
        row->addWidget(m_save);
        col->addLayout(row);
        connect(m_save, &QPushButton::clicked, this, &UserNameDialog::save);
        connect(m_notNow, &QPushButton::clicked, this, &UserNameDialog::notNow);
        // textChanged also covers changes made by code, so the counter follows the field however
        // its text is set.
        connect(m_field, &QLineEdit::textChanged, this, [this] { updateCounter(); });
        retranslate();
        // The field has not changed yet, so no signal has filled the counter; this call makes it
        // start at "0/80".
        updateCounter();
    }
    QLineEdit* field() const { return m_field; }

protected:
    void onEnter() override { save(); }
    void retranslate() override {
        m_title->setText(tr("What should others call you?"));
        m_text->setText(tr("This name will appear to people who share devices with you and in device activity."));
        m_label->setText(tr("Name"));
        m_notNow->setText(tr("Not now"));
        m_save->setText(m_saving ? tr("Saving...") : tr("Save"));
        // Only the empty-name error can be translated again from here. A message that came from a
        // failed save stays as it was, because only its finished text is kept.
        if (m_errorIsEmpty) m_error->setText(tr("Enter a name or choose Not now."));
    }

private:
    void updateCounter() { m_counter->setText(QStringLiteral("%1/%2").arg(m_field->text().size()).arg(kMaxLength)); }
    // Locks the field and both buttons while a save runs. The flag is needed besides the disabled
    // buttons, because Enter calls save() directly; retranslate() then switches the button between
    // "Save" and "Saving...".
    void setSaving(bool on) {
        m_saving = on;
        m_save->setEnabled(!on);
        m_notNow->setEnabled(!on);
        m_field->setEnabled(!on);
        retranslate();
    }
    // An empty text hides the error line. emptyName tells retranslate() whether it may replace the
    // text when the language changes.
    void showError(const QString& text, bool emptyName) {
        m_errorIsEmpty = emptyName;
        m_error->setText(text);
        m_error->setVisible(!text.isEmpty());
        relayout();
    }
    void save() {
        if (m_saving) return;
        // Outer spaces are dropped before both the check and the save: " Ann " is saved as "Ann",
        // and a name of spaces alone counts as empty.
        const QString name = m_field->text().trimmed();
        if (name.isEmpty()) {
            showError(tr("Enter a name or choose Not now."), true);
            return;
        }
        setSaving(true);
        // Clears the error of an earlier try, so it does not stand beside "Saving...".
        showError(QString(), false);
        // The task is not awaited. A QCoro task starts at once and runs on by itself, reporting
        // back through the dialog.
        runSave(this, m_account, name);
    }
    // Locks the dialog first, so a second press or Enter cannot start a save while it closes. The
    // account is told of the refusal; if it is gone, the dialog just closes.
    void notNow() {
        if (m_saving) return;
        setSaving(true);
        if (m_account) m_account->dismissNamePrompt();
        finish();
    }
    // Static, with guarded pointers and its own copy of the name, because the dialog or the
    // account may be destroyed while the update is under way. A member function would then go on
    // with a dead object.
    static QCoro::Task<> runSave(QPointer<UserNameDialog> self, QPointer<Auth> auth, QString name) {
        std::exception_ptr error;
        try {
            // Throwing sends a missing account down the same path as a failed update, so the user
            // sees a message and can press a button again.
            if (!auth) throw AppError(QStringLiteral("The account service is not available"));
            co_await auth->updateDisplayName(name);
        } catch (...) {
            error = std::current_exception();
        }
        // Checked before the error is looked at: once the dialog is gone there is nowhere to show
        // a failure, and it is dropped.
        if (!self) co_return;
        if (!error) {
            self->finish();
            co_return;
        }
        // Unlocks the dialog before the message is shown. The typed name is still in the field for
        // another try.
        self->setSaving(false);
        self->showError(Utils::generateErrorMessage(error), false);
    }

    QPointer<Auth> m_account;
    bool m_saving = false;
    // True while the error shown is the dialog's own empty-name text, which retranslate() may
    // rewrite.
    bool m_errorIsEmpty = false;
    QLabel* m_title;
    QLabel* m_text;
    QLabel* m_label;
    QLineEdit* m_field;
    QLabel* m_error;
    QLabel* m_counter;
    QPushButton* m_notNow;
    QPushButton* m_save;
};

// ---------------------------------------------------------------- special mode

// Its texts are English in every language.
class SpecialModeDialog final : public DialogOverlay {
    Q_OBJECT
public:
    SpecialModeDialog(QWidget* host, bool demo, std::shared_ptr<std::optional<bool>> result)
        : DialogOverlay(host, QStringLiteral("specialModeDialog"), Geometry{420, 0, 24, 24, 20}, false),
          m_result(std::move(result)) {
        // The mode's name is built into the title, the message and the stay button, for example
        // "Demo Mode Active" and "Stay in Demo".
        const QString m = demo ? QStringLiteral("Demo") : QStringLiteral("Offline");
        const GlyphWidget::ColorFn accent = demo ? demoRole() : offlineRole();
        auto* col = new QVBoxLayout(card());
        col->setContentsMargins(Space::xxl, Space::xxl, Space::xxl, Space::l);
        col->setSpacing(Space::m);
        col->addWidget(new HeroIcon(demo ? Glyph::Sensor : Glyph::CloudOff, accent, card()), 0, Qt::AlignHCenter);
        auto* title = makeLabel(m + QStringLiteral(" Mode Active"), TextStyle::TitleLarge, 700,
                                QStringLiteral("dialogTitle"), card());
        title->setAlignment(Qt::AlignCenter);
        col->addWidget(title);
        auto* text = makeLabel(QStringLiteral("You are currently in ") + m + QStringLiteral(" Mode."),
                               TextStyle::BodyMedium, -1, QStringLiteral("dialogMessage"), card());
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        col->addWidget(text);
        auto* box = new QWidget(card());
        box->setObjectName(QStringLiteral("featureBox"));
        auto* boxCol = new QVBoxLayout(box);
        boxCol->setContentsMargins(0, Space::s, 0, Space::s);
        boxCol->setSpacing(Space::s);
        boxCol->addWidget(makeLabel(QStringLiteral("To enable cloud features:"), TextStyle::LabelLarge, 700,
                                    QStringLiteral("featureHead"), box));
        // The texts are converted with fromLatin1, so they must stay within Latin-1. The four rows
        // share the accent colour of the mode and differ only in icon and text.
        const std::pair<Glyph, const char*> features[] = {{Glyph::CloudOff, "Remote access from anywhere"},
                                                          {Glyph::Clock, "Schedule synchronization"},
                                                          {Glyph::Info, "Push notifications"},
                                                          {Glyph::Timer, "Event history"}};
        for (const auto& [g, t] : features)
            boxCol->addLayout(iconRow(box, g, accent,
                                      makeLabel(QString::fromLatin1(t), TextStyle::BodyMedium, -1,
                                                QStringLiteral("featureRow"), box)));
        col->addWidget(box);
        auto* hint = makeLabel(QStringLiteral("Sign in with your phone number to unlock all features."),
                               TextStyle::BodySmall, -1, QStringLiteral("specialModeHint"), card());
        QFont f = hint->font();
        f.setItalic(true);
        hint->setFont(f);
        hint->setWordWrap(true);
        setLabelRole(hint, secondaryTextRole());
        col->addWidget(hint);
        auto* row = new QHBoxLayout;
        row->setSpacing(Space::s);
        auto* stay = makeButton(ButtonKind::Outlined, QStringLiteral("stayButton"), card());
        stay->setText(QStringLiteral("Stay in ") + m);
        auto* signIn = makeButton(ButtonKind::Filled, QStringLiteral("signInButton"), card(), Glyph::Person);
        signIn->setText(QStringLiteral("Sign In"));
        row->addWidget(stay, 1);
        row->addWidget(signIn, 1);
        col->addLayout(row);
        connect(stay, &QPushButton::clicked, this, [this] { answer(false); });
        connect(signIn, &QPushButton::clicked, this, [this] { answer(true); });
    }

private:
    // True means the user wants to sign in, false to stay. The dialog only records the choice; the
    // sign-out is done by showSpecialModeDialog() after it has closed.
    void answer(bool signIn) {
        *m_result = signIn;
        finish();
    }
    std::shared_ptr<std::optional<bool>> m_result;
};

}  // namespace

QCoro::Task<std::optional<bool>> dOfflineModeConfirmation() {
    QWidget* host = WindowHost::host();
    // With no window to show the question in, the caller gets the same value as for a dismissal
    // and must not take it as consent.
    if (!host) co_return std::nullopt;
    auto result = std::make_shared<std::optional<bool>>();
    auto* dlg = new OfflineModeDialog(host, result);
    co_return co_await detail::awaitDialog(dlg, result, dlg->continueButton());
}

QCoro::Task<std::optional<QString>> dSecondPassword() {
    QWidget* host = WindowHost::host();
    // No host counts as no password given, just like a cancelled dialog.
    if (!host) co_return std::nullopt;
    auto result = std::make_shared<std::optional<QString>>();
    auto* dlg = new SecondPasswordDialog(host, result);
    co_return co_await detail::awaitDialog(dlg, result, dlg->field());
}

QCoro::Task<> promptForMissingUserName(QWidget* page, Auth* auth, const DemoModeService* modes) {
    QPointer<QWidget> guard(page);
    if (!auth) co_return;
    const std::optional<UserModel> user = auth->currentUser();
    // The request is taken before the conditions are tested, so it is used up even when no prompt
    // follows, for example in demo mode or when the user already has a name.
    const bool requested = auth->takeNamePromptRequest();
    const bool normal = !modes || !modes->isSpecialMode();
    // A missing name and one made of spaces both count as blank. With no signed-in user this is
    // false, so nobody is asked.
    const bool blankName = user && (!user->displayName || user->displayName->trimmed().isEmpty());
    if (!requested || !normal || !blankName) co_return;
    QWidget* host = WindowHost::host();
    if (!host) co_return;
    // The name dialog never writes this value. It is passed because the wait needs one, and only
    // the closing matters here.
    auto result = std::make_shared<std::optional<bool>>();
    // The phone number goes in as the suggestion, which the field shows as its placeholder.
    auto* dlg = new UserNameDialog(host, auth, user->phone);
    co_await detail::awaitDialog(dlg, result, dlg->field());
}

QCoro::Task<> showSpecialModeDialog(Auth* account, bool isDemo) {
    // The dialog can stay open for long, so the account is held by a guarded pointer and tested
    // again after the wait.
    QPointer<Auth> auth(account);
    QWidget* host = WindowHost::host();
    // Tested before the new dialog exists, so the search can find only others. Repeated taps
    // therefore do not stack dialogs.
    if (!host || anyDialogOpen(host)) co_return;
    auto result = std::make_shared<std::optional<bool>>();
    auto* dlg = new SpecialModeDialog(host, isDemo, result);
    const std::optional<bool> signIn = co_await detail::awaitDialog(dlg, result);
    // Comparing the optional with true covers both "Stay" and a dismissal: an empty optional is
    // unequal to true as well.
    if (signIn != true || !auth) co_return;
    try {
        co_await auth->signOut();
    } catch (...) {
        // The failure ends here with a log entry and a notice and does not reach the caller, so
        // the user stays in the special mode and is told why.
        LogA::e(QStringLiteral("Sign-out from the special mode failed"), errorText(std::current_exception()));
        AppNotice::error(Utils::generateErrorMessage(std::current_exception()));
    }
}

// Each state gives a message, but only those other than connected and connecting ask for a
// connection. A tap during an attempt therefore starts no second one, and an empty ensureConnected
// is allowed.
void onCloudIconTap(WSReconnectStatus status, const std::function<void()>& ensureConnected) {
    switch (status) {
    case WSReconnectStatus::connected: Snackbars::info(QStringLiteral("Connected to cloud")); return;
    case WSReconnectStatus::connecting: Snackbars::info(QStringLiteral("Connecting...")); return;
    default:
        Snackbars::info(QStringLiteral("Reconnecting to cloud..."));
        if (ensureConnected) ensureConnected();
    }
}

}  // namespace halvo

#include "LoginDialogs.moc"
