#pragma once
// The device manager's address dialog: one "IP Address" field (left to right), Cancel and
// OK. The address is not checked here: the hub asks only a well-formed one.
#include "ui/kit/DialogOverlay.h"

#include <memory>
#include <optional>

class QLineEdit;

namespace halvo {

class IpAddressDialog final : public DialogOverlay {
    Q_OBJECT
public:
    IpAddressDialog(QWidget* host, const QString& title, const QString& initial,
                    std::shared_ptr<std::optional<QString>> result);
    QLineEdit* field() const { return m_field; }

protected:
    void onEnter() override { submit(); }

private:
    void submit();
    QLineEdit* m_field;
    std::shared_ptr<std::optional<QString>> m_result;
};

// The trimmed text after OK; none after Cancel or dismissal.
QCoro::Task<std::optional<QString>> askIpAddress(QString title, QString initial);

}  // namespace halvo
