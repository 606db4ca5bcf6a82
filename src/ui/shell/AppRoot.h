#pragma once
// The root application once start-up is done: the app's own theme and language take over
// from the shell's, a user who never chose a language is asked once over the first frame,
// the home page follows the sign-in (phone page without a user, home page with one), and
// the window's hiding and showing drive the app's background and foreground.
#include <QPointer>
#include <QWidget>
#include <memory>

namespace halvo {
class Navigator;
class PageStack;
struct ScreenContext;
}  // namespace halvo

namespace halvo::ui {

class MyApp final : public QWidget {
    Q_OBJECT
public:
    explicit MyApp(QWidget* parent = nullptr);
    ~MyApp() override;

    PageStack* pages() const { return m_pages; }
    Navigator* navigator() const { return m_navigator; }
    const ScreenContext& screenContext() const { return *m_context; }
    // The page at the bottom of the stack: the phone page or the home page.
    QWidget* homePage() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    enum class Home { none, signIn, signedIn };
    void selectHome();
    // Opens what a notification payload names (this start's own, or one a later start hands over).
    void routeNotifications();
    void watchWindow();
    void setBackground(bool background);

    PageStack* m_pages;
    Navigator* m_navigator;
    std::shared_ptr<ScreenContext> m_context;
    Home m_home = Home::none;
    QPointer<QWidget> m_window;
    bool m_background = false;
};

QWidget* createAppRoot();

}  // namespace halvo::ui
