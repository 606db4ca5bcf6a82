#pragma once
// The body of a list page of cards that may be long (a module's schedules, rules or
// controls): as CardColumn (headers above the cards, room under the last one for the floating
// "New", the "nothing here yet" state while empty), but only the cards near the view exist.
// The page makes a card for a position when asked and updates the made ones in place.
#include "ui/kit/Glyph.h"
#include "ui/kit/LazyRowList.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace halvo {

class LazyCardColumn final : public LazyRowList {
    Q_OBJECT
public:
    // Parts are named "<prefix>.scroll", ".empty", ".emptyTitle", ".emptyText", ".createFirst".
    LazyCardColumn(const QString& prefix, Glyph emptyGlyph, QWidget* parent = nullptr);
    // A column that shows nothing while it is empty and leaves no room for a floating button.
    explicit LazyCardColumn(const QString& prefix, QWidget* parent = nullptr);

    // Widgets above the cards (a status strip) go here, in order.
    void addHeader(QWidget* header, int spacingAfter = 0);
    void setEmptyTexts(const QString& title, const QString& text, const QString& button);
    QPushButton* createFirstButton() const { return m_emptyAdd; }

private:
    QWidget* m_headers = nullptr;
    QVBoxLayout* m_headerColumn = nullptr;
    QLabel* m_emptyTitle = nullptr;
    QLabel* m_emptyText = nullptr;
    QPushButton* m_emptyAdd = nullptr;
};

}  // namespace halvo
