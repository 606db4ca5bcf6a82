#pragma once
// The first-run language screen: four language cards and "Confirm". A tap stores and applies
// the language at once (the screen's own texts follow); Confirm stores the selection and
// closes the screen, and the keys go back to where they were on the page below. It covers
// the page below until then: Escape and Alt+Left do not leave it.
#include "app/l10n/AppLocale.h"

#include <QLocale>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace halvo {

class Navigator;
class ThemeController;
struct ScreenContext;

class LanguageInitV final : public QWidget {
    Q_OBJECT
public:
    struct Language {
        QString code;
        QString flag;         // regional-indicator pair
        QString flagLetters;  // shown when no font has the flag
        QString ownName;
        QString englishName;
    };
    // The offered languages, in order: en, fa, de, ar.
    static const QList<Language>& languages();
    // The preselected language for a device locale ("en" when none matches).
    static QString initialCode(const QLocale& device);

    explicit LanguageInitV(const ScreenContext& ctx, const QLocale& device = QLocale::system(),
                           QWidget* parent = nullptr);

    QString selectedCode() const { return m_selected; }
    void select(const QString& code);
    // Gives the keys to the selected card.
    void focusSelected();

Q_SIGNALS:
    void done();

protected:
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void retranslate();
    void onDone();
    bool handleKey(QKeyEvent* e);

    QPointer<Navigator> m_navigator;
    QPointer<ThemeController> m_theme;
    // Where the keys were before this page took them; they go back there when it closes.
    QPointer<QWidget> m_focusBelow;
    bool m_shownOnce = false;
    QString m_selected;
    QLabel* m_welcome;
    QLabel* m_language;
    QPushButton* m_confirm;
    QList<QWidget*> m_cards;
};

}  // namespace halvo
