#pragma once
// The dialogs of the RF signals and IR remotes screens: a code's name and device (RF with
// its code shown), and the details of an IR code.
#include "core/module/IRCodeM.h"
#include "ui/kit/DialogOverlay.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

class WTextField;

// "RF Code": code (read-only when given; left out when none is given and none is needed),
// name and device. Save needs a code above 0 unless none is needed; otherwise refuse is
// called with "RF code is required" and the dialog stays. English in every language.
struct RFEditValues {
    std::optional<int64_t> code;
    QString name;
    QString device;
};

class RFCodeDialog final : public DialogOverlay {
    Q_OBJECT
public:
    RFCodeDialog(QWidget* host, std::optional<int64_t> code, const QString& name, const QString& device,
                 bool allowMissingCode, std::function<void(QString)> refuse,
                 std::shared_ptr<std::optional<RFEditValues>> result);
    WTextField* codeField() const { return m_code; }
    WTextField* nameField() const { return m_name; }
    WTextField* deviceField() const { return m_device; }
    static QCoro::Task<std::optional<RFEditValues>> ask(std::optional<int64_t> code, QString name, QString device,
                                                        bool allowMissingCode, std::function<void(QString)> refuse);

protected:
    void onEnter() override { submit(); }

private:
    void submit();
    std::shared_ptr<std::optional<RFEditValues>> m_result;
    std::function<void(QString)> m_refuse;
    WTextField* m_code = nullptr;
    WTextField* m_name;
    WTextField* m_device;
    bool m_allowMissing;
    bool m_done = false;
};

// The IR name dialog: "Code name" and "Device (optional)", each trimmed, an empty one none.
struct IRNameResult {
    std::optional<QString> name;
    std::optional<QString> device;
};

class IRNameDialog final : public DialogOverlay {
    Q_OBJECT
public:
    IRNameDialog(QWidget* host, const QString& title, const QString& confirm, const QString& name, const QString& device,
                 std::shared_ptr<std::optional<IRNameResult>> result);
    WTextField* nameField() const { return m_name; }
    WTextField* deviceField() const { return m_device; }
    static QCoro::Task<std::optional<IRNameResult>> ask(QString title, QString confirm, QString name, QString device);

protected:
    void onEnter() override;

private:
    void submit();
    std::shared_ptr<std::optional<IRNameResult>> m_result;
    WTextField* m_name;
    WTextField* m_device;
    bool m_done = false;
};

// The details of one IR code as label and value rows; closes with nothing.
class IRDetailsSheet final : public DialogOverlay {
    Q_OBJECT
public:
    IRDetailsSheet(QWidget* host, const IRCodeM& code, std::shared_ptr<std::optional<bool>> result);
    // The rows shown, as "label: value".
    static QStringList rows(const IRCodeM& code);
    // The first 60 raw values joined with ", " (empty without raw values).
    static QString rawPreview(const IRCodeM& code);
    static QCoro::Task<> present(IRCodeM code);
};

}  // namespace halvo
