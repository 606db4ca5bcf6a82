#pragma once
// Shows the app-update decision on top of everything else: nothing, a banner, a blocking
// dialog over the app, or a page that replaces the app. It keeps no state of its own: every
// redraw follows from the policy service.
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;

namespace halvo {

class AppUpdatePolicyService;
class DialogCard;

class AppUpdateGate final : public QWidget {
    Q_OBJECT
public:
    AppUpdateGate(AppUpdatePolicyService& policy, QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    // Back navigation is refused while the required page or the persistent dialog shows.
    bool allowsBack() const;
    // The maker's support page (https, path "/support") on the configured host.
    static QUrl supportUrl();
    // Opens the link in the external browser; a failure shows the error notice.
    static void openLink(const std::optional<QUrl>& url);

protected:
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void redraw();
    void place();
    void buildBanner();
    void buildPersistent();
    void buildRequired();

    AppUpdatePolicyService& m_policy;
    QWidget* m_child;
    QWidget* m_banner = nullptr;
    QWidget* m_scrim = nullptr;
    QWidget* m_persistentCard = nullptr;
    QWidget* m_required = nullptr;
};

}  // namespace halvo
