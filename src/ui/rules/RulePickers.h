#pragma once
// The rule editor's list dialog: a title, one row per choice (a badge, a label, a second
// line, the current choice marked) or a state line instead (a spinner while codes load,
// an error, an empty-list text), and "Cancel". A tap on a row closes it with that row;
// Cancel, Escape or a tap outside with none.
#include "ui/kit/DialogOverlay.h"
#include "ui/kit/Glyph.h"

#include <QList>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace halvo {

struct RulePickRow {
    QString label;
    std::optional<QString> second;
    Glyph icon = Glyph::None;
    bool selected = false;
    bool enabled = true;
};

class RulePickDialog final : public DialogOverlay {
    Q_OBJECT
public:
    // objectName names the overlay; its rows are "<objectName>.row<i>".
    RulePickDialog(QWidget* host, const QString& objectName, const QString& title,
                   std::shared_ptr<std::optional<int>> result);

    void showLoading(const QString& text);
    // An error (in the error colour) or an empty-list text (muted).
    void showMessage(const QString& text, bool error);
    void showRows(const QList<RulePickRow>& rows);
    QString messageText() const;

protected:
    void retranslate() override;

private:
    void clearBody();

    std::shared_ptr<std::optional<int>> m_result;
    QVBoxLayout* m_body;
    QLabel* m_message = nullptr;
    QPushButton* m_cancel;
};

// Opens the dialog over the window with these rows (or emptyText when there are none) and
// completes with the picked row's position.
QCoro::Task<std::optional<int>> pickRuleRow(QString objectName, QString title, QList<RulePickRow> rows,
                                            QString emptyText);

}  // namespace halvo
