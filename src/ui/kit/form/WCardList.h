#pragma once
// Cards the user puts in order: by dragging a card onto another place, or from the keyboard
// with Alt+Up / Alt+Down on the focused card (it keeps the focus). Cards stand one under
// the other, or wrap in rows in the reading direction. Every move reports moved(from, to)
// with to counted in the list after the move.
#include <QList>
#include <QPoint>
#include <QWidget>

namespace halvo {

class WCardList final : public QWidget {
    Q_OBJECT
public:
    enum class Arrangement { vertical, wrapping };

    WCardList(const QString& objectName, Arrangement arrangement, QWidget* parent = nullptr);

    // Adds a card at the end; the list owns it. Cards without a focus policy get Tab focus.
    void addCard(QWidget* card);
    // Deletes every card.
    void clear();
    QList<QWidget*> cards() const { return m_cards; }
    int count() const { return int(m_cards.size()); }
    int indexOf(const QWidget* card) const;

    // Moves the card at from to position to (both in the list's order); false when either
    // is out of range or they are equal.
    bool moveCard(int from, int to);
    // Where a card dragged from position from lands when dropped at pos (in this widget's
    // coordinates), counted after the move.
    int dropIndex(int from, QPoint pos) const;

    void setReorderable(bool on) { m_reorderable = on; }
    bool isReorderable() const { return m_reorderable; }

    // The MIME type of a dragged card (its position as text).
    static QString mimeType();

Q_SIGNALS:
    void moved(int from, int to);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void startDrag(QWidget* card);
    QWidget* cardOf(QObject* o) const;

    Arrangement m_arrangement;
    QList<QWidget*> m_cards;
    bool m_reorderable = true;
    QWidget* m_pressed = nullptr;
    QPoint m_pressPos;
};

}  // namespace halvo
