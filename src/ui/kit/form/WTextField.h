#pragma once
// A one-line text field with a caption and an error line.
// Modes: text; numeric (whole numbers, optionally signed or within a range); phone (digits,
// "+", blanks and dashes); ipv4 (an IPv4 address with an optional port). Every mode but
// text is laid out left to right in every language and turns Persian, Arabic-Indic and any
// other decimal digits into ASCII as they are typed or pasted. An obscured field (a
// password) has a show/hide toggle "<name>Show".
#include "ui/kit/form/WField.h"

#include <optional>

class QLineEdit;

namespace halvo {

class IconButton;

class WTextField final : public WField {
    Q_OBJECT
public:
    enum class Mode { text, numeric, phone, ipv4 };

    WTextField(const QString& objectName, const QString& caption, Mode mode = Mode::text, QWidget* parent = nullptr);

    QString value() const;
    // Sets the value without counting it as an edit.
    void setValue(const QString& text);
    QLineEdit* lineEdit() const { return m_edit; }
    Mode mode() const { return m_mode; }

    void setPlaceholder(const QString& text);
    void setMaxLength(int length);
    // An empty value is a problem with this text (none: empty is fine).
    void setRequired(const QString& problemText);
    // Numeric mode: the accepted range (whole numbers); a minimum below zero allows a sign.
    void setRange(int64_t minimum, int64_t maximum);
    // The owner's own check: the problem text for a value, empty when it is fine. Runs
    // after the built-in checks.
    void setValidator(std::function<QString(const QString&)> validator);
    // Hides the text behind dots and offers the show toggle.
    void setObscured(bool obscured);
    bool isObscured() const;

    // Numeric mode: the value as a number (none when empty or not a number).
    std::optional<int64_t> number() const;

    QString problem() const override;
    QWidget* focusTarget() const override;

private:
    void normalise();
    void retranslate();

    Mode m_mode;
    QLineEdit* m_edit;
    IconButton* m_show = nullptr;
    QString m_required;
    std::optional<std::pair<int64_t, int64_t>> m_range;
    std::function<QString(const QString&)> m_validator;

protected:
    void changeEvent(QEvent* e) override;
};

}  // namespace halvo
