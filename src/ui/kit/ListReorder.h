#pragma once
// Rows that can be dragged into a new order can be moved from the keyboard too:
// Alt+Up and Alt+Down move the current row one place, keeping it current. The move is a
// take and an insert, as some styles make a drop, so a page that follows drops follows
// these moves as well.
class QListWidget;

namespace halvo {

void enableKeyboardReorder(QListWidget* list);

}  // namespace halvo
