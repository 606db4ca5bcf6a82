#pragma once
// "Internet connection" of one module: the switch of its cloud access (changed over the
// local link), the enrollment check that follows turning it on (a module nobody owns is
// offered to the account with the claim code the module gave before the change), and the
// danger zone that removes the module from the account and deletes its local data. The
// page follows its module: the switch shows the module's state, never the user's tap, and
// a module that leaves the list closes it back to the first page.
#include "net/commands/ModuleAccess.h"
#include "ui/kit/HomeLinks.h"
#include "ui/kit/Glyph.h"
#include "ui/nav/Screen.h"
#include "ui/page/ModulePage.h"

#include <functional>

class QAbstractButton;
class QPushButton;

namespace halvo {

class TintLabel;
class WSwitch;

class CloudSettingsV final : public ModulePage {
    Q_OBJECT
public:
    // What the page asks of the app, the module, the backend and the user.
    struct Calls {
        std::function<HomeAppMode()> appMode;
        std::function<QCoro::Task<>(bool isDemo)> specialModeDialog;
        // None when the module did not give a claim code.
        std::function<QCoro::Task<std::optional<QString>>(ModuleVM)> readClaimCode;
        // Throws on failure (after its own notice for a transport failure).
        std::function<QCoro::Task<>(ModuleVM, bool on)> setRemote;
        std::function<QCoro::Task<ModuleEnrollmentStatus>(QString mid, QString claimCode)> enrollmentStatus;
        std::function<QCoro::Task<>(QString mid, QString claimCode)> claim;
        // Asks, deletes, tells; true when the module's local data was deleted.
        std::function<QCoro::Task<bool>(ModuleVM)> deleteRemote;
        // The claim offer: true only when the user chose to add the module.
        std::function<QCoro::Task<bool>(QString title, QString text, QString confirm, QString cancel)> ask;
        // An information dialog with a title and an icon.
        std::function<QCoro::Task<>(QString title, QString text, Glyph icon)> tell;
    };
    static Calls callsFor(const ScreenContext& ctx);

    CloudSettingsV(const ScreenContext& ctx, const ScreenArgs& args, Calls calls, QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }
    bool isRemote() const;
    WSwitch* accessSwitch() const { return m_switch; }

    void onToggleRemote(bool on);
    void onDeleteRemoteAccess();

protected:
    void moduleChanged(const ModuleVM& module) override;
    void retranslate() override;

private:
    QCoro::Task<> toggle(bool on, ModuleVM module);
    QCoro::Task<> handleEnrollment(ModuleVM module, QString claimCode);
    QCoro::Task<> handleClaimFailure(QString mid, QString claimCode);
    QCoro::Task<> showSharedOwner(std::optional<QString> lastDigits);
    QCoro::Task<> showOtherOwner(std::optional<QString> lastDigits);
    // The owner dialog: withDigits names the owner's last phone digits as %1; withoutDigits
    // stands when the backend gave none.
    QCoro::Task<> showOwner(std::optional<QString> lastDigits, QString withDigits, QString withoutDigits, Glyph icon);
    void setBusy(bool busy);
    void accountUnchecked();
    QString moduleLabel() const;

    Calls m_calls;
    bool m_busy = false;
    TintLabel* m_title;
    TintLabel* m_subtitle;
    WSwitch* m_switch;
    QAbstractButton* m_dangerHeader;
    TintLabel* m_dangerTitle;
    QWidget* m_dangerBody;
    TintLabel* m_dangerText;
    QPushButton* m_delete;
};

}  // namespace halvo
