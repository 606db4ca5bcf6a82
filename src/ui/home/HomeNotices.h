#pragma once
// The cards that stand above the module blocks on the home screen: a card per module found
// on the network that waits for the user's decision, a notice for approved modules that
// have sent no data yet, the hint shown when nothing at all is known, and the note that
// the selected location holds none of the modules.
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace halvo {

class WNewDeviceCard final : public QWidget {
    Q_OBJECT
public:
    // decide(true) adds the module, decide(false) rejects it (after a confirmation).
    WNewDeviceCard(QString mid, QString name, std::function<void(bool)> decide, QWidget* parent = nullptr);
    const QString& mid() const { return m_mid; }
    const QString& name() const { return m_name; }
    void setName(const QString& name);
    // "NEW", or its right-to-left form.
    QString badgeText() const;

protected:
    void changeEvent(QEvent*) override;

private:
    void retranslate();
    void reject();

    QString m_mid, m_name;
    std::function<void(bool)> m_decide;
    QLabel* m_title;
    QLabel* m_subtitle;
    QLabel* m_badge;
    QLabel* m_nameLabel;
    QLabel* m_nameValue;
    QLabel* m_idLabel;
    QPushButton* m_add;
    QPushButton* m_reject;
};

class HomeDeviceRecoveryNotice final : public QWidget {
    Q_OBJECT
public:
    HomeDeviceRecoveryNotice(int count, std::function<void()> onTap, QWidget* parent = nullptr);
    void setCount(int count);
    int count() const { return m_count; }
    // The number in the circle: the count up to 99, else "99+".
    static QString badgeText(int count);
    // The title in the active language's plural form.
    static QString titleFor(int count);
    QString title() const;
    QString badge() const;

protected:
    void changeEvent(QEvent*) override;

private:
    void retranslate();

    int m_count;
    QWidget* m_badge;
    QLabel* m_title;
    QLabel* m_subtitle;
};

// No module and no device-list entry yet: a spinner and what to check.
class WDeviceNotFound final : public QWidget {
    Q_OBJECT
public:
    explicit WDeviceNotFound(QWidget* parent = nullptr);
    // Offline mode: also says what the mode offers and offers the way to sign in.
    void setOfflineMode(std::function<void()> signIn);

protected:
    void changeEvent(QEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void retranslate();

    QLabel* m_title;
    QLabel* m_lead;
    QLabel* m_rowWifi;
    QLabel* m_rowVpn;
    QLabel* m_offline = nullptr;
    QPushButton* m_signIn = nullptr;
};

// The selected location scope holds none of the modules (while other modules exist).
class LocationEmptyState final : public QWidget {
    Q_OBJECT
public:
    explicit LocationEmptyState(QWidget* parent = nullptr);
    void setScopeLabel(const QString& label);
    QString scopeLabel() const;
    QString title() const;

protected:
    void changeEvent(QEvent*) override;

private:
    void retranslate();

    QLabel* m_title;
    QLabel* m_scope;
};

}  // namespace halvo
