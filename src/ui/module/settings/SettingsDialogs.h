#pragma once
// The two dialogs of the module settings: the new local password and a SIM user's entry.
#include "core/module/LConfigM.h"
#include "ui/kit/DialogOverlay.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

class WTextField;

namespace modsettings {

// "Local password": the text as typed (untrimmed, possibly empty) on Save or Enter; none on
// Cancel or a dismissal. Texts are English only but for Cancel and Save.
class NewLocalPasswordDialog final : public DialogOverlay {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 31;
    NewLocalPasswordDialog(QWidget* host, const QString& target, const QString& details,
                           std::shared_ptr<std::optional<QString>> result);
    WTextField* field() const { return m_field; }
    static QCoro::Task<std::optional<QString>> ask(QString target, QString details);

protected:
    void onEnter() override { submit(); }

private:
    void submit();
    std::shared_ptr<std::optional<QString>> m_result;
    WTextField* m_field;
    bool m_done = false;
};

// A SIM user's entry: a new one (none given) or an edit. Confirm needs a phone with at
// least one digit 0 to 9; the entry keeps the trimmed phone as typed and the trimmed name
// (none when blank).
class SimUserDialog final : public DialogOverlay {
    Q_OBJECT
public:
    SimUserDialog(QWidget* host, const std::optional<SimUserM>& entry, std::shared_ptr<std::optional<SimUserM>> result);
    WTextField* nameField() const { return m_name; }
    WTextField* phoneField() const { return m_phone; }
    static QCoro::Task<std::optional<SimUserM>> ask(std::optional<SimUserM> entry);

protected:
    void onEnter() override { submit(); }

private:
    void submit();
    std::shared_ptr<std::optional<SimUserM>> m_result;
    WTextField* m_name;
    WTextField* m_phone;
    bool m_done = false;
};

}  // namespace modsettings
}  // namespace halvo
