#pragma once
// The application object: errors that escape an event handler are logged as "Uncaught zone
// error" instead of ending the process; toolkit errors are logged as "Uncaught Frontkit
// error" after their usual console output.
#include "ui/shell/FirstFrame.h"

#include <QApplication>
#include <functional>

namespace halvo::ui {

class HalvoApplication : public QApplication {
public:
    HalvoApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Routes Qt's critical and fatal messages to the log (and on to the previous handler).
void installToolkitErrorHook();

}  // namespace halvo::ui
