#pragma once
// The condition group editor: cards for the module's inputs, outputs, sensor values and
// internet link, and, as the module offers them, the time window, the security system, RF
// and IR codes. Every card changes the page's state; Save turns it into the group's
// conditions (an empty list removes the group) or shows the first problem. It sends no
// change to the module; it only reads the module's RF and IR codes to offer them.
#include "core/module/ModuleVM.h"
#include "core/rules/ConditionGroupState.h"
#include "ui/kit/Glyph.h"
#include "ui/nav/ScreenContext.h"
#include "ui/page/PageBase.h"

#include <functional>

class QAbstractButton;
class QBoxLayout;
class QPushButton;
class QScrollArea;
class QLabel;

namespace halvo {

struct ScreenArgs;

class IFT_ifV final : public PageBase {
    Q_OBJECT
public:
    // args.mid: the module; args.value: the group (rules::RuleGroupArgs), none for a new one.
    IFT_ifV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent = nullptr);
    // Null when the module is not listed.
    static IFT_ifV* create(const ScreenContext& ctx, const ScreenArgs& args);

    rules::ConditionGroupState& state() { return m_state; }
    // Save: closes with the conditions, or shows the first problem.
    void save();
    void loadRfCodes();
    void loadIrCodes();
    // Rebuilds the cards from the state (after the current event).
    void changed();

protected:
    void retranslate() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void redraw();
    QWidget* buildBody();
    QWidget* timeoutField(const QString& name, const QString& text, std::function<void(const QString&)> typed);
    QWidget* rowTimeout(const QString& name, const QString& rowKey, const QString& text);
    void addStatePills(QBoxLayout* into, const QString& rowKey, std::optional<int> state, QAbstractButton* zero,
                       QAbstractButton* one);
    QWidget* dioCard(const QString& key, const QString& title, Glyph icon, const QList<int64_t>& ids,
                     const IfType& type, const QString& rowWord);
    QWidget* sensorCard();
    QWidget* internetCard();
    QWidget* timeCard();
    QWidget* securityCard();
    QWidget* rfCard();
    QWidget* irCard();
    void pickTime(bool start);
    // "Enabled"/"Disabled" and the switch of a card's flag.
    QWidget* enabledLine(const QString& name, bool* flag);

    ScreenContext m_ctx;
    QString m_mid;
    ModuleVM m_module;
    rules::ConditionGroupState m_state;
    bool m_redrawPending = false;
    QLabel* m_strip;
    QPushButton* m_save;
    QScrollArea* m_scroll;
};

}  // namespace halvo
