#pragma once
// The card of a list of things a module runs (rules, schedules): a focusable frame that opens
// its thing on a click or Enter, flips its switch on Space, deletes on Delete and offers
// Run once / Edit / Delete from its menu button, the menu key, Shift+F10 or a right click.
// While the card is busy only the switch key does anything (the derived card ignores it).
#include <QWidget>
#include <functional>

class QPainter;

namespace halvo {

class IconButton;

class ActionCard : public QWidget {
    Q_OBJECT
public:
    struct CardActions {
        std::function<void()> runOnce;
        std::function<void()> edit;
        std::function<void()> remove;
    };
    // objectName: "<page>.card.<mid>:<id>"; its parts are named below it (".title" …).
    ActionCard(const QString& objectName, CardActions actions, QWidget* parent = nullptr);

    void openMenu();
    virtual void flipSwitch() = 0;

protected:
    virtual bool isCardBusy() const { return false; }
    virtual void redraw() = 0;
    // Gives w the name "<card>.<name>".
    template <typename W>
    W* part(W* w, const QString& name) {
        w->setObjectName(objectName() + u'.' + name);
        return w;
    }
    // The menu button at the end of the header (named "<card>.menu"); the card's menu opens under it.
    IconButton* makeMenuButton();
    // The rounded frame, in the primary colour while focused.
    void paintFrame(QPainter& p, const QColor& border, qreal width) const;

    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void changeEvent(QEvent*) override;

    IconButton* m_menu = nullptr;

private:
    CardActions m_cardActions;
};

}  // namespace halvo
