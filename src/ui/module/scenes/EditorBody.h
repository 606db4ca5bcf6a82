#pragma once
// What the scene and group editors share: the scroll area their body is rebuilt in, the
// swap that keeps the focus, and the save through the command facade with the module as it
// is at the moment of the save.
#include "net/commands/Commands.h"
#include "net/vm/ModuleListModel.h"

#include <QPointer>
#include <QString>

class QScrollArea;
class QWidget;

namespace halvo::scenes {

// A frameless area scrolling vertically only.
QScrollArea* editorScroll(const QString& objectName);
// Puts body in place of the old one (deleted later); the widget named focusName, else the
// one of the focused widget's name, gets the focus back.
void swapEditorBody(QScrollArea* scroll, QWidget* body, QString focusName = {});

template <class T>
using CollectionSave = QCoro::Task<Outcome> (commands::Collections::*)(ModuleVM, T);

// Saves item with the module listed now; a module that left, or no commands, fail.
template <class T>
QCoro::Task<Outcome> saveToModule(QPointer<Commands> commands, QPointer<ModuleListModel> modules, QString mid, T item,
                                  CollectionSave<T> save) {
    const ModuleVM* vm = modules ? modules->find(mid) : nullptr;
    if (!commands || !vm) co_return Outcome::failure(CommandRoad::errorSendingText());
    ModuleVM module = *vm;
    commands::Collections& collections = commands->collections();
    co_return co_await (collections.*save)(std::move(module), std::move(item));
}

}  // namespace halvo::scenes
