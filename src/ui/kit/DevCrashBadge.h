#pragma once
// The small warning mark after a module's name when the module has reported a crash with a
// core dump. It takes no room at all when there is no warning, so headers and cards can
// always place one.
#include "core/support/CoredumpWarning.h"

#include <QWidget>
#include <optional>

namespace halvo {

class DevCrashBadge final : public QWidget {
    Q_OBJECT
public:
    explicit DevCrashBadge(std::optional<CoredumpWarning> warning = std::nullopt, QWidget* parent = nullptr);

    void setWarning(std::optional<CoredumpWarning> warning);
    const std::optional<CoredumpWarning>& warning() const { return m_warning; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    std::optional<CoredumpWarning> m_warning;
};

}  // namespace halvo
