/*
 * An event filter turns Alt with an arrow into a step of -1 or 1, moves the current row by that
 * step and swallows the key.
 */
#include "ui/kit/ListReorder.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <algorithm>

namespace halvo {

namespace {

// Moves the row at `from` by `step` places (clamped to the list).
void moveListRow(QListWidget* list, int from, int step) {
    if (!list || from < 0 || from >= list->count()) return;
    // In a list of five, row 4 with step 1 clamps back to 4, and the move ends before anything is
    // taken out.
    const int to = std::clamp(from + step, 0, list->count() - 1);
    if (to == from) return;
    QListWidgetItem* item = list->takeItem(from);
    // The index holds after the take: moving B down in A B C leaves A C, and inserting at 2 gives
    // A C B.
    list->insertItem(to, item);
    list->setCurrentItem(item);
    list->scrollToItem(item);
}

class ReorderKeys final : public QObject {
public:
    explicit ReorderKeys(QListWidget* list) : QObject(list), m_list(list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_list || event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // An exact match, so Alt+Shift+Up still goes to the list.
        if (key->modifiers() != Qt::AltModifier) return false;
        const int step = key->key() == Qt::Key_Up ? -1 : key->key() == Qt::Key_Down ? 1 : 0;
        if (step == 0) return false;
        moveListRow(m_list, m_list->currentRow(), step);
        return true;  // at either end the key does nothing else either
    }

private:
    QListWidget* m_list;
};

}  // namespace

void enableKeyboardReorder(QListWidget* list) {
    if (!list) return;
    list->installEventFilter(new ReorderKeys(list));
}

}  // namespace halvo
