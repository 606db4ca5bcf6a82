#pragma once
// The building blocks of settings and editor pages: sections, form fields, toggles,
// spacers and the card kit.
#include "ui/kit/Dialogs.h"
#include "ui/kit/Glyph.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMargins>
#include <QVariant>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace halvo {

inline bool isRTL(const QWidget* w) { return w && w->layoutDirection() == Qt::RightToLeft; }
// A phone number, version, id or address inside a sentence: it keeps its left-to-right
// order in a right-to-left text ("+49…", not "…49+"), and leaves the sentence's order alone.
inline QString ltrIsolated(const QString& text) { return QChar(0x2066) + text + QChar(0x2069); }

// A named value that the enclosing form collects (toggles and text fields).
class FormField {
public:
    virtual ~FormField() = default;
    virtual QString fieldName() const = 0;
    // The value as the form collects it (after the value transformer).
    virtual QVariant fieldValue() const = 0;
};
using ValueTransformer = std::function<QVariant(const QVariant&)>;

class WForm {
public:
    // Every field below root, by name.
    static QVariantMap collect(const QWidget* root);
    // Disables or enables every field below root.
    static void setEnabled(QWidget* root, bool enabled);
};

// The on/off switch.
class WSwitch final : public QAbstractButton {
    Q_OBJECT
public:
    explicit WSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {52, 32}; }

protected:
    void paintEvent(QPaintEvent*) override;
};

// A list row with a title and a trailing element; taps on the row itself do nothing.
class Wtile final : public QWidget {
    Q_OBJECT
public:
    Wtile(QWidget* title, QWidget* trailing, QMargins contentPadding, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class WToggle final : public QWidget, public FormField {
    Q_OBJECT
public:
    struct Options {
        QMargins contentPadding{16, 0, 12, 0};  // start, top, end, bottom
        std::function<void(bool)> onChanged;
        ValueTransformer valueTransformer;
    };
    WToggle(bool initialValue, const QString& name, QWidget* title, Options o, QWidget* parent = nullptr);
    WToggle(bool initialValue, const QString& name, QWidget* title, QWidget* parent = nullptr)
        : WToggle(initialValue, name, title, Options{}, parent) {}
    QString fieldName() const override { return m_name; }
    QVariant fieldValue() const override;
    bool value() const;
    WSwitch* switchButton() const { return m_switch; }

private:
    QString m_name;
    WSwitch* m_switch;
    Options m_options;
};

class WSpacer final : public QWidget {
    Q_OBJECT
public:
    explicit WSpacer(double height, QWidget* parent = nullptr);
};

class AW {
public:
    static WSpacer* Spacer16(QWidget* parent = nullptr) { return new WSpacer(16, parent); }
    static WSpacer* Spacer32(QWidget* parent = nullptr) { return new WSpacer(32, parent); }
};

// A child with an optional caption above it.
class AppLabeledField final : public QWidget {
    Q_OBJECT
public:
    AppLabeledField(QWidget* child, const std::optional<QString>& label, QWidget* parent = nullptr);
    QLabel* caption() const { return m_caption; }
    QWidget* child() const { return m_child; }

private:
    QLabel* m_caption = nullptr;
    QWidget* m_child;
};

struct InputDecoration {
    std::optional<QString> labelText;
    std::optional<QString> hintText;
};

class WCustomTextFormField final : public QWidget, public FormField {
    Q_OBJECT
public:
    struct Options {
        std::optional<QString> initialValue;
        std::optional<QString> label;
        std::optional<Qt::LayoutDirection> textDirection;
        KeyboardType keyboardType = KeyboardType::text;
        std::function<void(const QString&)> onChanged;
        std::optional<InputDecoration> decoration;
        ValueTransformer valueTransformer;
        bool obscure = false;
    };
    WCustomTextFormField(const QString& name, Options o, QWidget* parent = nullptr);
    QString fieldName() const override { return m_name; }
    QVariant fieldValue() const override;
    QLineEdit* lineEdit() const { return m_edit; }
    // The caption shown above the field (empty when none).
    QString caption() const;

private:
    QString m_name;
    QLineEdit* m_edit;
    AppLabeledField* m_labeled = nullptr;
    ValueTransformer m_transform;
};

// A titled group: a divided list of rows, or a stack of form fields.
class WSection final : public QWidget {
    Q_OBJECT
public:
    WSection(const std::optional<QString>& title, QList<QWidget*> children,
             std::optional<Qt::LayoutDirection> direction = std::nullopt, QWidget* parent = nullptr);
    bool isFormMode() const { return m_form; }
    static bool containsFormControl(const QWidget* w);
    QLabel* titleLabel() const { return m_title; }
    void setTitle(const QString& title);

private:
    bool m_form = false;
    QLabel* m_title = nullptr;
};

// A rounded surface that reacts to taps.
class AppCard final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::function<void()> onTap;
        std::function<void()> onLongPress;
        std::function<void(QPoint)> onTapDown;
        QMargins padding{12, 12, 12, 12};
        std::optional<QMargins> margin;
        GlyphWidget::ColorFn color = nullptr;   // surface when none
        GlyphWidget::ColorFn border = nullptr;  // no border when none
    };
    AppCard(QWidget* child, Options o, QWidget* parent = nullptr);
    explicit AppCard(QWidget* child, QWidget* parent = nullptr) : AppCard(child, Options{}, parent) {}

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    Options m_o;
    qint64 m_pressMs = -1;
    bool m_pressed = false;
};

// Numbers, ids and addresses: always laid out left to right.
class ValueText final : public QLabel {
    Q_OBJECT
public:
    explicit ValueText(const QString& text, QWidget* parent = nullptr);
    void setValue(const QString& text) { setText(text); }

protected:
    // QLabel picks the paragraph direction from the text; this one is always left to right.
    void paintEvent(QPaintEvent*) override;
};

class InfoRow final : public QWidget {
    Q_OBJECT
public:
    InfoRow(Glyph glyph, const QString& label, const QString& value, QWidget* parent = nullptr);
    QLabel* labelWidget() const { return m_label; }
    QLabel* valueWidget() const { return m_value; }

private:
    QLabel* m_label;
    QLabel* m_value;
};

enum class SchemeTone { primary, secondary };
QString toString(SchemeTone t);  // "SchemeTone.primary" …

class AppIconAvatar final : public QWidget {
    Q_OBJECT
public:
    AppIconAvatar(Glyph icon, SchemeTone tone, bool active, bool statusDot = false, QWidget* parent = nullptr);
    void setActive(bool active);
    QSize sizeHint() const override { return {Size::avatar, Size::avatar}; }
    // Fill colours as drawn (tests).
    QColor fillColor() const;
    QColor dotColor() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Glyph m_icon;
    SchemeTone m_tone;
    bool m_active, m_dot;
};

// A plain alert: title, message, "Cancel" and the confirm label.
class AppDialog {
public:
    static QCoro::Task<std::optional<bool>> confirm(QWidget* context, QString title, QString message,
                                                    QString confirmLabel);
};

}  // namespace halvo
