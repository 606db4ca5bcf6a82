#pragma once
// The page shown for a screen that is not built yet: its title, a line saying so and the
// module it was opened for. Named "standIn.<screen key>", so tests and the running app
// can see which screen a tap opened. Each screen's own class replaces its route's stand-in.
#include "ui/nav/Screen.h"
#include "ui/page/PageBase.h"

class QLabel;

namespace halvo {

class StandInPage final : public PageBase {
    Q_OBJECT
public:
    StandInPage(Screen screen, const ScreenArgs& args, QWidget* parent = nullptr);
    Screen screen() const { return m_screen; }
    static QString nameFor(Screen screen) { return QStringLiteral("standIn.") + screenKey(screen); }

protected:
    void retranslate() override;

private:
    Screen m_screen;
    QLabel* m_text;
};

}  // namespace halvo
