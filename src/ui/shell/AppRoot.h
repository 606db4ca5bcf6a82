#pragma once
// What the start-up shell shows once every service is registered: the app's own theme and
// language take over from the shell's, and a user who never chose a language is asked once,
// over the first frame of the app.
#include <QWidget>

namespace halvo::ui {

QWidget* createAppRoot();

}  // namespace halvo::ui
