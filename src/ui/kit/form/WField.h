#pragma once
// The frame every form field shares: a caption above, the control, and an error line under
// it. A field checks its own value (required, range, format, the owner's validator);
// validate() shows the result on the error line, and from then on the line follows every
// edit. Object names: the field carries its own name; its control "<name>Input", its error
// line "<name>Error", its caption "<name>Caption".
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QVBoxLayout;

namespace halvo {

class WField : public QWidget {
    Q_OBJECT
public:
    WField(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const;

    // The reason the current value is not acceptable, empty when it is.
    virtual QString problem() const = 0;
    // Shows problem() on the error line (and keeps it up to date from now on); true when
    // the value is acceptable.
    bool validate();
    // An error from elsewhere (the module refused the value); cleared by the next edit.
    void setError(const QString& text);
    QString errorText() const;
    bool hasError() const { return !errorText().isEmpty(); }

    // The control that takes the focus for this field.
    virtual QWidget* focusTarget() const = 0;

Q_SIGNALS:
    // The user changed the value (not emitted for values set in code).
    void edited();
    // Enter in the field: the form may submit.
    void submitted();

protected:
    // Adds the control between caption and error line.
    void setControl(QWidget* control);
    // Subclasses call this after each user edit.
    void userEdited();
    void changeEvent(QEvent* e) override;

private:
    void showError(const QString& text);

    QVBoxLayout* m_layout;
    QLabel* m_caption;
    QLabel* m_error;
    bool m_live = false;  // after the first validate(), the error line follows edits
};

}  // namespace halvo
