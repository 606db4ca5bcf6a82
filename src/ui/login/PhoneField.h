#pragma once
// The phone-number field: a country button (opens a searchable country list) and the
// number, formatted for the country while typing, always left to right. After every
// change of text or country it reports the country, its dial code, the number (E.164 when
// valid for the country) and whether it is valid.
#include "app/account/PhoneRules.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace halvo {

class PhoneField final : public QWidget {
    Q_OBJECT
public:
    explicit PhoneField(const QString& iso, QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    QPushButton* countryButton() const { return m_country; }
    QString iso() const { return m_iso; }
    // Selects another country; the typed text stays and is formatted for it.
    void setIso(const QString& iso);
    QString text() const;
    const phone::Report& lastReport() const { return m_report; }
    // The message under the field; empty hides it.
    void setError(const QString& message);
    QString error() const;

Q_SIGNALS:
    void changed(const QString& iso, const QString& dialCode, const QString& number, bool valid);
    void focusGained();
    void submitted();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void onEdited(const QString& text);
    void pickCountry();
    void report();
    void updateCountryLabel();

    QString m_iso;
    QLineEdit* m_edit;
    QPushButton* m_country;
    QLabel* m_error;
    phone::Report m_report;
};

}  // namespace halvo
