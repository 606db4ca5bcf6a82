/*
 * Shows and changes one module's internet access. Its outside effects go through the Calls
 * functions, which callsFor() binds to the app's real services. A tap on the switch runs toggle(),
 * which reads the claim code, changes the module and, after turning access on for a module that
 * supports enrollment, passes the code to handleEnrollment() and from there to the owner dialogs,
 * the claim or the claim's failure. The page can close during a wait, so the coroutines copy Calls
 * into their frame and test a QPointer to the page before they use its members again. m_busy
 * blocks a second change while one runs.
 */
#include "ui/module/network/CloudSettingsV.h"

#include "app/account/Auth.h"
#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/CardParts.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Kit.h"
#include "ui/login/LoginDialogs.h"
#include "ui/module/network/KeptCall.h"
#include "ui/nav/Navigator.h"
#include "ui/theme/Theme.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvo {

namespace {

constexpr std::chrono::seconds kClaimErrorNotice{3};

// Labels and icons get these functions and not a colour, so the colour is looked up in whatever
// scheme they are given.
QColor csOnSurface(const ColorScheme& c) { return c.onSurface; }
QColor csMuted(const ColorScheme& c) { return c.onSurfaceVariant; }
QColor csError(const ColorScheme& c) { return c.error; }

// The danger zone's header: warning icon, title in the error colour, an arrow that says
// whether the zone is open.
class DangerHeader final : public PaintedButton {
public:
    // The title label is handed back through the reference, because the page writes its text later
    // in retranslate().
    DangerHeader(const QString& objectName, TintLabel*& title, QWidget* parent) : PaintedButton(objectName, parent) {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(Space::l, Space::m, Space::l, Space::m);
        row->setSpacing(Space::m);
        auto* icon = new GlyphWidget(Glyph::Warning, 22, this);
        icon->setColorFn(csError);
        title = new TintLabel({}, Theme::font(TextStyle::TitleSmall, QFont::DemiBold), csError, this);
        m_arrow = new GlyphWidget(Glyph::ArrowDown, 20, this);
        m_arrow->setColorFn(csMuted);
        row->addWidget(icon);
        row->addWidget(title, 1);
        row->addWidget(m_arrow);
        // Without this the icon, title and arrow would take the mouse events themselves, and a
        // press on them would not reach the button.
        for (QWidget* w : findChildren<QWidget*>()) w->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(this, &QAbstractButton::toggled, this, [this](bool open) {
            m_arrow->setGlyph(open ? Glyph::ArrowUp : Glyph::ArrowDown);
        });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // At rest the header paints nothing of its own, and the card behind it shows through.
        if (!hovered() && !keyboardFocus()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& c = Theme::colors();
        p.setPen(keyboardFocus() ? QPen(c.primary, 2) : Qt::NoPen);
        // With keyboard focus alone the fill has alpha 0, so just the outline appears; hovering
        // adds a 4 % tint.
        p.setBrush(Theme::alpha(c.onSurface, hovered() ? 0.04 : 0.0));
        // The 2-pixel focus pen is centred on the path, so an inset of 1 pixel keeps the whole
        // stroke, pixels 0 to 2, inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), Radius::xl, Radius::xl);
    }

private:
    GlyphWidget* m_arrow;
};

// Free functions have no tr() of the class, so the context is written out. It has to equal the
// class's full name, or the translations are not found.
QString accountUncheckedText() {
    return QCoreApplication::translate(
        "halvo::CloudSettingsV",
        "Internet connection is enabled, but the device account could not be checked. You can try again later.");
}
QString accountTitle() { return QCoreApplication::translate("halvo::CloudSettingsV", "Device account"); }
QString claimedText() { return QCoreApplication::translate("halvo::CloudSettingsV", "Device added to your account"); }

}  // namespace

CloudSettingsV::Calls CloudSettingsV::callsFor(const ScreenContext& ctx) {
    Calls calls;
    HomeLinks* links = ctx.links;
    // Without links the app counts as being in normal mode, so toggle() does not stop at the
    // special-mode dialog.
    calls.appMode = [links] { return links ? links->appMode() : HomeAppMode::normal; };
    QPointer<Auth> account(ctx.account);
    calls.specialModeDialog = [account](bool isDemo) { return showSpecialModeDialog(account, isDemo); };
    // Without a command layer these three functions stay empty. Calling an empty std::function
    // throws std::bad_function_call, so the coroutines test each of them before use.
    if (ctx.commands) {
        QPointer<commands::ModuleAccess> access(&ctx.commands->moduleAccess());
        calls.readClaimCode = [access](ModuleVM m) -> QCoro::Task<std::optional<QString>> {
            // When the access object is gone the answer is the same as for a module that gave no
            // code: the change goes on, and the enrollment check is left out.
            if (!access) co_return std::nullopt;
            co_return co_await access->readClaimCode(std::move(m));
        };
        calls.enrollmentStatus = [access](QString mid, QString code) -> QCoro::Task<ModuleEnrollmentStatus> {
            if (!access) throw AppError(QStringLiteral("No module access"));
            co_return co_await access->enrollmentStatus(std::move(mid), std::move(code));
        };
        calls.claim = [access](QString mid, QString code) -> QCoro::Task<> {
            if (!access) throw AppError(QStringLiteral("No module access"));
            co_await access->claim(std::move(mid), std::move(code));
        };
    }
    QPointer<Handlers> handlers(ctx.handlers);
    calls.setRemote = [handlers](ModuleVM m, bool on) -> QCoro::Task<> {
        // The exception reaches the catch block in toggle(), which shows the error toast and ends
        // the busy state.
        if (!handlers) throw AppError(QStringLiteral("No command layer"));
        co_await handlers->onRemoteNetworkSet(std::move(m), on);
    };
    calls.deleteRemote = [handlers](ModuleVM m) -> QCoro::Task<bool> {
        // False means nothing was deleted, so onDeleteRemoteAccess() leaves the page open.
        if (!handlers) co_return false;
        co_return co_await handlers->onDeleteModuleRemote(std::move(m));
    };
    calls.ask = [](QString title, QString text, QString confirm, QString cancel) -> QCoro::Task<bool> {
        ConfirmationOptions o;
        o.title = title;
        o.icon = Glyph::Share;
        o.confirmLabel = confirm;
        o.cancelLabel = cancel;
        const std::optional<bool> answer = co_await dConfirmation(text, o);
        // A dialog closed without an answer counts as a refusal, so no module is claimed unless
        // the user agreed.
        co_return answer.value_or(false);
    };
    calls.tell = [](QString title, QString text, Glyph icon) -> QCoro::Task<> {
        InfoOptions o;
        o.title = title;
        o.icon = icon;
        co_await dInfo(text, o);
    };
    return calls;
}

CloudSettingsV::CloudSettingsV(const ScreenContext& ctx, const ScreenArgs& args, Calls calls, QWidget* parent)
    : ModulePage(ctx, args.mid, QStringLiteral("cloudSettingsPage"), ModuleLeavePolicy::backToFirst, parent),
      m_calls(std::move(calls)) {
    auto* column = new QWidget;
    column->setMaximumWidth(640);
    auto* col = new QVBoxLayout(column);
    col->setContentsMargins(0, Space::s, 0, Space::xxl);
    col->setSpacing(Space::l);

    // The switch row.
    auto* switchCard = new CardSurface(column, Radius::xl);
    auto* switchRow = new QHBoxLayout(switchCard);
    switchRow->setContentsMargins(Space::l, Space::m, Space::l, Space::m);
    switchRow->setSpacing(Space::m);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(Space::xxs);
    m_title = new TintLabel({}, Theme::font(TextStyle::TitleSmall, QFont::DemiBold), csOnSurface, switchCard);
    m_subtitle = named(new TintLabel({}, Theme::font(TextStyle::BodySmall), csMuted, switchCard),
                       QStringLiteral("subtitle"));
    m_subtitle->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    switchRow->addLayout(texts, 1);
    m_switch = named(new WSwitch(switchCard), QStringLiteral("internet"));
    switchRow->addWidget(m_switch, 0, Qt::AlignVCenter);
    // The switch shows the module's state; a tap asks for the other one.
    connect(m_switch, &QAbstractButton::clicked, this, [this] {
        // The click has already flipped the button, so the wanted state comes from the module.
        // With access off, a tap checks the switch: wanted becomes true, the next line unchecks
        // the switch again, and it turns on once the module reports the change.
        const bool wanted = !isRemote();
        m_switch->setChecked(isRemote());
        onToggleRemote(wanted);
    });
    col->addWidget(switchCard);

    // The danger zone.
    auto* dangerCard = new CardSurface(column, Radius::xl);
    auto* danger = new QVBoxLayout(dangerCard);
    danger->setContentsMargins(0, 0, 0, 0);
    danger->setSpacing(0);
    m_dangerHeader = new DangerHeader(objectName() + QStringLiteral(".dangerZone"), m_dangerTitle, dangerCard);
    danger->addWidget(m_dangerHeader);
    m_dangerBody = new QWidget(dangerCard);
    auto* body = new QVBoxLayout(m_dangerBody);
    body->setContentsMargins(Space::l, 0, Space::l, Space::l);
    body->setSpacing(Space::m);
    m_dangerText = named(new TintLabel({}, Theme::font(TextStyle::BodyMedium), csOnSurface, m_dangerBody),
                         QStringLiteral("dangerText"));
    m_dangerText->setWordWrap(true);
    m_delete = makeButton(ButtonKind::Danger, objectName() + QStringLiteral(".deleteRemote"), m_dangerBody, Glyph::Trash);
    body->addWidget(m_dangerText);
    body->addWidget(m_delete, 0, Qt::AlignLeading);
    // Matches the header's unchecked start. toggled fires on a change only, so the first state has
    // to be set by hand.
    m_dangerBody->hide();
    danger->addWidget(m_dangerBody);
    connect(m_dangerHeader, &QAbstractButton::toggled, m_dangerBody, &QWidget::setVisible);
    connect(m_delete, &QPushButton::clicked, this, &CloudSettingsV::onDeleteRemoteAccess);
    col->addWidget(dangerCard);
    col->addStretch(1);

    auto* centre = new QHBoxLayout;
    centre->addStretch(0);
    // The column takes the width up to its maximum of 640, and the two stretches share the rest:
    // 1000 pixels leave 180 on each side.
    centre->addWidget(column, 1);
    centre->addStretch(0);
    contentLayout()->addLayout(centre, 1);
    // The labels were made without text; this call fills them and sets the switch. It needs the
    // widgets above to exist, and so does moduleChanged(), which leads to the same method.
    retranslate();
    followModule();
}

bool CloudSettingsV::isRemote() const {
    const ModuleVM* vm = module();
    // A module that is not there counts as not remote, so the drawing code needs no null test of
    // its own.
    return vm && vm->isCloudAccessConfigured();
}

QString CloudSettingsV::moduleLabel() const {
    const ModuleVM* vm = module();
    if (!vm) return mid();
    // A missing name and an empty one both fall back to the module's id, so the deletion warning
    // names something in either case.
    return vm->name && !vm->name->isEmpty() ? *vm->name : vm->mid;
}

void CloudSettingsV::moduleChanged(const ModuleVM&) { retranslate(); }

// Runs on a language change and, through moduleChanged(), on a module change. It therefore sets
// the switch and the enabled states along with the texts, and it respects m_busy so that an update
// arriving during a change does not unlock the buttons.
void CloudSettingsV::retranslate() {
    ModulePage::retranslate();
    frame()->appBar()->setTitle(tr("Internet connection"));
    m_title->setText(tr("Internet"));
    const QString restricted =
        tr("Device will be restricted to your local network and cannot be accessed via internet");
    m_subtitle->setText(isRemote() ? tr("Internet connection is enabled") : restricted);
    m_switch->setChecked(isRemote());
    m_switch->setEnabled(!m_busy);
    m_switch->setAccessibleName(m_title->text());
    m_dangerTitle->setText(tr("Danger zone"));
    m_dangerHeader->setAccessibleName(m_dangerTitle->text());
    m_dangerText->setText(QCoreApplication::translate("Handlers",
                                                      "This will remove your remote access to %1 from VELTO servers "
                                                      "and delete this device's local cache from this app. Restoring "
                                                      "access may require being physically near the device and "
                                                      "adding it again. Continue?")
                              .arg(moduleLabel()));
    m_delete->setText(tr("Delete remote access"));
    m_delete->setEnabled(!m_busy);
}

void CloudSettingsV::setBusy(bool busy) {
    m_busy = busy;
    frame()->setBusy(busy);
    m_switch->setEnabled(!busy);
    m_delete->setEnabled(!busy);
}

// ---- switching -------------------------------------------------------------------------------

void CloudSettingsV::onToggleRemote(bool on) {
    const ModuleVM* vm = module();
    // Taps are dropped while a change runs. The module is passed on by value, so the coroutine
    // works with the module as it was at the tap.
    if (!vm || m_busy) return;
    start(toggle(on, *vm), [] {});
}

QCoro::Task<> CloudSettingsV::toggle(bool on, ModuleVM module) {
    // Turns to null when the page is destroyed during a wait. From then on the coroutine may use
    // its own locals but no member.
    QPointer<CloudSettingsV> self(this);
    // What the change needs outlives the page: it goes on when the page closes meanwhile.
    const Calls calls = m_calls;
    ICommandUi* ui = context().dialogs;
    // Only turning on is stopped in a special mode; the dialog replaces the change, and nothing is
    // sent to the module.
    if (on && calls.appMode && calls.appMode() != HomeAppMode::normal) {
        const bool demo = calls.appMode() == HomeAppMode::demo;
        if (calls.specialModeDialog) co_await calls.specialModeDialog(demo);
        co_return;
    }
    if (!on) {
        const QString question =
            tr("Device will be restricted to your local network and cannot be accessed via internet");
        bool yes = false;
        // Without a dialog layer the answer stays no, so access is not turned off unasked.
        if (ui) yes = co_await ui->confirm(question);
        if (!self || !yes) co_return;
    }
    const bool enroll = on && module.supportsLocalEnrollment();
    setBusy(true);
    // The claim code is read before the change: the module may restart with it.
    std::optional<QString> claimCode;
    // A missing code does not stop the change. It is remembered as nullopt and leads to the "could
    // not be checked" message further down. The result is not followed by a page test, because the
    // change is to go on without the page.
    if (enroll && calls.readClaimCode) claimCode = co_await calls.readClaimCode(module);
    try {
        if (!calls.setRemote) throw AppError(QStringLiteral("No command layer"));
        co_await calls.setRemote(module, on);
    } catch (...) {
        LogA::e(QStringLiteral("Failed to set remote connection: ") + errorText(std::current_exception()));
        if (ui) ui->toast(QCoreApplication::translate("halvo::CloudSettingsV", "Error"), false);
        if (self) self->setBusy(false);
        co_return;
    }
    // The change itself is done by now; a closed page merely skips the enrollment check.
    if (!self) co_return;
    // The busy state covers the code reading and the change, not the enrollment dialogs that
    // follow.
    setBusy(false);
    if (!enroll) co_return;
    if (!claimCode) {
        if (ui) ui->snackbar(accountUncheckedText());
        co_return;
    }
    co_await handleEnrollment(std::move(module), *claimCode);
}

QCoro::Task<> CloudSettingsV::handleEnrollment(ModuleVM module, QString claimCode) {
    QPointer<CloudSettingsV> self(this);
    const Calls calls = m_calls;
    ICommandUi* ui = context().dialogs;
    // The id is copied out because the backend calls below need just this part of the module.
    const QString mid = module.mid;
    ModuleEnrollmentStatus status;
    try {
        if (!calls.enrollmentStatus) throw AppError(QStringLiteral("No backend client"));
        status = co_await calls.enrollmentStatus(mid, claimCode);
    } catch (...) {
        LogA::w(QStringLiteral("Ownership check unavailable for ") + mid + QStringLiteral(": ") +
                commands::ModuleAccess::failureKind(std::current_exception()));
        // The access stays on when the check fails; only the account question remains open, and
        // the text says so.
        if (self && ui) ui->snackbar(accountUncheckedText());
        co_return;
    }
    if (!self) co_return;
    // Only an unclaimed module leaves the switch by break and reaches the offer below; the other
    // states end here. A module the user already owns ends without a message.
    switch (status.status) {
    case ModuleEnrollmentState::ownedByYou: co_return;
    case ModuleEnrollmentState::sharedWithYou: co_await showSharedOwner(status.ownerPhoneLast4); co_return;
    case ModuleEnrollmentState::ownedByAnother: co_await showOtherOwner(status.ownerPhoneLast4); co_return;
    case ModuleEnrollmentState::notRegistered: {
        const QString title = accountTitle();
        const QString text = tr("Internet connection is enabled, but this device is not registered for account "
                                "assignment. Please contact support.");
        if (calls.tell) co_await calls.tell(title, text, Glyph::CloudOff);
        co_return;
    }
    case ModuleEnrollmentState::unclaimed: break;
    }
    const QString offerTitle = tr("Add device to your account?");
    const QString offer = tr("Internet connection is enabled. Would you also like to add this device to your account "
                             "for remote access and cloud features?");
    const QString addLabel = tr("Add to my account");
    const QString notNow = tr("Not now");
    bool add = false;
    if (calls.ask) add = co_await calls.ask(offerTitle, offer, addLabel, notNow);
    // A refusal and a page closed during the question both end here, before anything is claimed.
    if (!self || !add) co_return;
    // C++ does not allow co_await inside a catch block, so the failure is recorded here and
    // handled after the block.
    bool claimed = true;
    try {
        if (!calls.claim) throw AppError(QStringLiteral("No backend client"));
        co_await calls.claim(mid, claimCode);
    } catch (...) {
        claimed = false;
        LogA::w(QStringLiteral("Device claim failed for ") + mid + QStringLiteral(": ") +
                commands::ModuleAccess::failureKind(std::current_exception()));
    }
    if (!self) co_return;
    if (!claimed) {
        co_await handleClaimFailure(mid, claimCode);
        co_return;
    }
    if (ui) ui->snackbar(claimedText());
}

// Asks the backend for the owner again, because a claim can take effect even though its answer was
// lost. If the second check reports the user as owner, the success message appears in spite of the
// exception. An unclaimed or unregistered module, or a second check that fails as well, leads to
// the error notice.
QCoro::Task<> CloudSettingsV::handleClaimFailure(QString mid, QString claimCode) {
    QPointer<CloudSettingsV> self(this);
    const Calls calls = m_calls;
    ICommandUi* ui = context().dialogs;
    std::optional<ModuleEnrollmentStatus> status;
    try {
        if (calls.enrollmentStatus) status = co_await calls.enrollmentStatus(mid, claimCode);
    } catch (...) {
        status.reset();
    }
    if (!self) co_return;
    // The fallback value decides nothing, since each branch below tests status first.
    const ModuleEnrollmentState state = status ? status->status : ModuleEnrollmentState::notRegistered;
    if (status && state == ModuleEnrollmentState::ownedByYou) {
        if (ui) ui->snackbar(claimedText());
    } else if (status && state == ModuleEnrollmentState::sharedWithYou) {
        co_await showSharedOwner(status->ownerPhoneLast4);
    } else if (status && state == ModuleEnrollmentState::ownedByAnother) {
        co_await showOtherOwner(status->ownerPhoneLast4);
    } else if (ui) {
        ui->errorNotice(tr("Internet connection is enabled, but the device could not be added to your account."),
                        kClaimErrorNotice);
    }
}

// Phone digits read left to right inside right-to-left text; blank digits count as none.
QCoro::Task<> CloudSettingsV::showOwner(std::optional<QString> lastDigits, QString withDigits, QString withoutDigits,
                                        Glyph icon) {
    if (!m_calls.tell) co_return;
    // The copy keeps the function alive in this frame while the dialog is open, even if the page
    // and its m_calls go away.
    const auto tell = m_calls.tell;
    // Trimming comes before the test: " 1234 " is shown as 1234, while a string of blanks selects
    // the text without digits.
    const QString digits = lastDigits.value_or(QString()).trimmed();
    const QString text = digits.isEmpty() ? withoutDigits : withDigits.arg(ltrIsolated(digits));
    const QString title = accountTitle();
    co_await tell(title, text, icon);
}

QCoro::Task<> CloudSettingsV::showSharedOwner(std::optional<QString> lastDigits) {
    // No co_await here, so this is a plain function that returns showOwner()'s task. The arguments
    // move into that task's frame, which leaves nothing behind that could dangle.
    return showOwner(std::move(lastDigits),
                     tr("Internet connection is enabled. This device is shared with your account. The owner's phone "
                        "number ends in %1."),
                     tr("Internet connection is enabled. This device is shared with your account and remains owned "
                        "by another account."),
                     Glyph::People);
}

QCoro::Task<> CloudSettingsV::showOtherOwner(std::optional<QString> lastDigits) {
    return showOwner(std::move(lastDigits),
                     tr("Internet connection is enabled. This device belongs to an account whose phone number ends in "
                        "%1, so it was not added to your account."),
                     tr("Internet connection is enabled. This device belongs to another account, so it was not added "
                        "to your account."),
                     Glyph::Person);
}

// ---- danger zone -----------------------------------------------------------------------------

void CloudSettingsV::onDeleteRemoteAccess() {
    const ModuleVM* vm = module();
    // An empty function is tested here because keptCall() would call it without looking.
    if (m_busy || !vm || !m_calls.deleteRemote) return;
    // keptCall() holds its own copy of the function, and the module is copied too, so the deletion
    // does not depend on the page's members. Leaving the page waits for a true result; after a
    // refusal or a failure the page stays.
    start(netsetup::keptCall(m_calls.deleteRemote, *vm), [this](bool deleted) {
        if (deleted && context().navigator) context().navigator->backToFirst();
    });
}

}  // namespace halvo
