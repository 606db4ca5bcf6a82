#pragma once
// The signed-in home page until the real home screen exists: who is signed in, the app
// mode badge, the stored modules, and sign-out.
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace halvo {

class CScaffold;

class HomePlaceholder final : public QWidget {
    Q_OBJECT
public:
    explicit HomePlaceholder(QWidget* parent = nullptr);
    // The module ids listed, in order.
    QStringList listedModules() const { return m_mids; }

protected:
    void changeEvent(QEvent* e) override;

private:
    void retranslate();
    void reload();

    CScaffold* m_scaffold;
    QLabel* m_user;
    QPushButton* m_badge;
    QLabel* m_heading;
    QVBoxLayout* m_list;
    QPushButton* m_signOut;
    QStringList m_mids;
};

}  // namespace halvo
