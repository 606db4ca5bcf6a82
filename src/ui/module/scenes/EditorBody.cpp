/*
 * Builds the scroll area of an editor and exchanges the widget inside it, carrying the focus over
 * by object name.
 */
#include "ui/module/scenes/EditorBody.h"

#include <QApplication>
#include <QScrollArea>

namespace halvo::scenes {

QScrollArea* editorScroll(const QString& objectName) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(objectName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}

void swapEditorBody(QScrollArea* scroll, QWidget* body, QString focusName) {
    if (focusName.isEmpty() && QApplication::focusWidget()) focusName = QApplication::focusWidget()->objectName();
    // Taken out first, because setWidget would delete the old body at once, perhaps while one of
    // its own widgets is still handling an event.
    QWidget* old = scroll->takeWidget();
    scroll->setWidget(body);
    if (old) old->deleteLater();
    if (!focusName.isEmpty())
        if (auto* w = body->findChild<QWidget*>(focusName)) w->setFocus(Qt::OtherFocusReason);
}

}  // namespace halvo::scenes
