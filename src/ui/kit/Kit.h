#pragma once
// The building blocks of settings and editor pages: sections, the switch and the card
// kit. Form fields are in ui/kit/form.
#include "ui/kit/Buttons.h"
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

// The on/off switch.
class WSwitch final : public PaintedButton {
    Q_OBJECT
public:
    explicit WSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {52, 32}; }

protected:
    void paintEvent(QPaintEvent*) override;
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
