#pragma once
// The body of a list page of cards: a scrolling column with room under the last card for
// the floating "New" button, and a "nothing here yet" state (glyph, title, text and a button
// that makes the first one) that fills the view while the list is empty.
#include "ui/kit/Glyph.h"

#include <QColor>
#include <QList>
#include <QScrollArea>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace halvo {

// The "nothing here yet" block of a list of cards: glyph, title, text and the button that
// makes the first one, named "<prefix>.empty", ".emptyTitle", ".emptyText", ".createFirst".
struct EmptyListState {
    QWidget* widget = nullptr;
    QLabel* title = nullptr;
    QLabel* text = nullptr;
    QPushButton* add = nullptr;
};
EmptyListState makeEmptyListState(const QString& prefix, Glyph glyph);

class CardColumn final : public QScrollArea {
    Q_OBJECT
public:
    // Parts are named "<prefix>.scroll", ".empty", ".emptyTitle", ".emptyText", ".createFirst".
    CardColumn(const QString& prefix, Glyph emptyGlyph, QWidget* parent = nullptr);
    // A column that shows nothing while it is empty and leaves no room for a floating button
    // (its list adds from the app bar). Named "<prefix>.scroll".
    explicit CardColumn(const QString& prefix, QWidget* parent = nullptr);

    // Widgets above the cards (a status strip) go here, in order.
    void addHeader(QWidget* header, int spacingAfter = 0);
    void setEmptyTexts(const QString& title, const QString& text, const QString& button);
    QPushButton* createFirstButton() const { return m_emptyAdd; }
    // Shows these cards in this order (moved only when the order changed), or the empty
    // state when there are none. A card placed here is shown and laid out before this
    // returns, so a click right after the list changed reaches it.
    void placeCards(const QList<QWidget*>& cards);

private:
    void buildBody(const QString& prefix, int bottomMargin, int spacing);

    QVBoxLayout* m_list = nullptr;
    int m_headers = 0;
    // The empty state; null in a column that shows nothing while empty.
    QWidget* m_empty = nullptr;
    QLabel* m_emptyTitle = nullptr;
    QLabel* m_emptyText = nullptr;
    QPushButton* m_emptyAdd = nullptr;
    QList<QWidget*> m_placed;
};

// One entry of a card's menu: its glyph and colour, text, object name (tests trigger the
// action by it) and what it does. An entry with separatorBefore is set apart from those above.
struct GlyphMenuEntry {
    Glyph glyph;
    QColor color;
    QString text;
    QString objectName;
    std::function<void()> run;
    bool separatorBefore = false;
};
// Pops up a menu named "<owner>.menuPopup" under the anchor at its reading end; the menu
// deletes itself when it closes.
void popupGlyphMenu(QWidget* owner, QWidget* anchor, const QList<GlyphMenuEntry>& entries);
// The menu of a card that runs, edits and deletes what it shows: "runOnce", "edit", "delete".
void popupRunEditDeleteMenu(QWidget* owner, QWidget* anchor, std::function<void()> runOnce, std::function<void()> edit,
                            std::function<void()> remove);

}  // namespace halvo
