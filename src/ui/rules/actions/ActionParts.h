#pragma once
// What the notification, SMS and call action editors share: the page frame (a scrolling
// column, Save in the app bar, Enter saves), a field with an error line that the next edit
// clears, the "Auto message" row and the framed message preview.
#include "core/rules/ThenBase.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/form/WField.h"
#include "ui/nav/ScreenContext.h"
#include "ui/page/PageBase.h"
#include "ui/theme/Theme.h"

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace halvo {

class RuleTapCard;
class WSwitch;

// The characters a typed or pasted phone number keeps: the digits 0-9 (other decimal digits
// become them), blanks, "+", "-" and parentheses; everything else is dropped.
QString keepPhoneCharacters(const QString& text);
// The digits 0-9 alone (other decimal digits become them).
QString keepDigits(const QString& text);

// A phone number, a whole number or a multi-line message, with its error line; an edit
// clears a shown error. "<name>Input" is the control, "<name>Error" the error line.
class ActionEntry final : public WField {
    Q_OBJECT
public:
    enum class Kind { phone, digits, message };
    ActionEntry(const QString& objectName, Kind kind, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setPlaceholder(const QString& text);
    QLineEdit* lineEdit() const { return m_line; }
    QPlainTextEdit* textBox() const { return m_box; }

    QString problem() const override { return {}; }
    QWidget* focusTarget() const override;

private:
    void filterLine(const QString& typed);
    void fitBox();

    Kind m_kind;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_box = nullptr;
};

// The phone field with a phone icon before it and its hint, left to right in every language.
QWidget* actionPhoneRow(ActionEntry* field);

// "Auto message": a sparkle, a title, a subtitle and a switch; a tap on the row, Space or
// Enter flips it. "<name>" is the row, "<name>Switch" the switch.
class AutoMessageToggle final : public QWidget {
    Q_OBJECT
public:
    explicit AutoMessageToggle(const QString& objectName, QWidget* parent = nullptr);
    bool isOn() const;
    void setOn(bool on);
    void setTexts(const QString& title, const QString& subtitle);

Q_SIGNALS:
    void flipped(bool on);

private:
    RuleTapCard* m_card;
    WSwitch* m_switch;
    QLabel* m_title;
    QLabel* m_subtitle;
};

// The framed box of a message preview: the module's own text (a sparkle and a slanted,
// muted line), the message, or "(no message)".
class MessagePreview final : public QWidget {
    Q_OBJECT
public:
    explicit MessagePreview(const QString& objectName, QWidget* parent = nullptr);
    // automatic: the module writes the text; else the trimmed message (empty: none).
    void setContent(bool automatic, const QString& trimmedMessage);
    QString text() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    GlyphWidget* m_sparkle;
    QLabel* m_text;
};

// The frame of an action editor page: the body scrolls; Save (app bar) and Enter run
// save(); finish() closes the page with the edited action as its result.
class ActionEditorPage : public PageBase {
    Q_OBJECT
public:
    virtual void save() = 0;

protected:
    ActionEditorPage(const QString& objectName, const ScreenContext& ctx, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QVBoxLayout* column() const { return m_column; }
    // The preview card: an icon in a filled circle beside a column the page fills.
    QVBoxLayout* addPreview(Glyph glyph);
    // A caption in capitals (its text is set by the caller's retranslate).
    QLabel* addCaption();
    // The message section of the notify and SMS editors: a caption, the "auto message" toggle
    // and the message field named "<prefix>auto" and "<prefix>message"; changed runs on
    // every flip and edit.
    void addMessageFields(const QString& prefix, bool automatic, const std::optional<QString>& message,
                          std::function<void()> changed);
    void finish(const ThenPtr& edited);
    void keyPressEvent(QKeyEvent* event) override;

    ScreenContext m_ctx;
    QLabel* m_messageCaption = nullptr;
    AutoMessageToggle* m_auto = nullptr;
    ActionEntry* m_message = nullptr;

private:
    QScrollArea* m_scroll;
    QVBoxLayout* m_column;
    QPushButton* m_save;
};

// A plain-text label in a text style.
QLabel* actionLabel(TextStyle style, int weight = -1);
// Makes a label muted (onSurfaceVariant) and optionally slanted.
void setMuted(QLabel* label, bool muted, bool slanted = false);

}  // namespace halvo
