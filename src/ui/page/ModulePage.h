#pragma once
// A screen of one module, live: it follows its module in the module feed and redraws only
// when that module was rebuilt, never for another module's packet. What happens when the
// module leaves the list or changes its protocol generation is the page's policy. While
// the module cannot be reached (the home's link pill says "Unreachable") the page says so
// under its app bar, and tells the subclass (linkChanged) to switch off what needs the link.
//
//   class ModuleInfoV final : public ModulePage {
//   public:
//       ModuleInfoV(const ScreenContext& ctx, const ScreenArgs& args)
//           : ModulePage(ctx, args.mid, QStringLiteral("moduleInfoPage")) {
//           contentLayout()->addWidget(m_name = named(new QLabel, QStringLiteral("name")));
//           retranslate();
//           followModule();  // moduleChanged() now when listed, then after each rebuild
//       }
//   protected:
//       void moduleChanged(const ModuleVM& vm) override { m_name->setText(vm.name.value_or(vm.mid)); }
//   };
#include "net/vm/ModuleWatch.h"
#include "ui/nav/ScreenContext.h"
#include "ui/page/PageBase.h"

#include <QPointer>

class QScrollArea;
class QScrollBar;
class QVBoxLayout;
class QWidget;

namespace halvo {

class HomeLinks;
class MessageLine;

enum class ModuleLeavePolicy {
    // The module left or changed generation: close every page above the first one.
    backToFirst,
    // Keep showing the last data with a notice; a module that comes back is shown again
    // (after a generation change the page stays on its last data).
    keepLastData,
};

class ModulePage : public PageBase {
    Q_OBJECT
public:
    ModulePage(const ScreenContext& ctx, QString mid, const QString& objectName,
               ModuleLeavePolicy policy = ModuleLeavePolicy::backToFirst, QWidget* parent = nullptr);

    const QString& mid() const { return m_watch->mid(); }
    const ScreenContext& context() const { return m_ctx; }
    ModuleLeavePolicy leavePolicy() const { return m_policy; }
    // The module as the page shows it: the live view model, else the last one seen.
    const ModuleVM* module() const;
    bool isModuleListed() const { return m_watch->isListed(); }
    // True after the module left or changed generation under keepLastData.
    bool isShowingLastData() const { return m_stale; }
    // How many times moduleChanged() ran (tests and benchmarks).
    int redraws() const { return m_redraws; }
    // The module can be reached now, on the local road or through the cloud; true while the
    // page cannot tell (no module, no links).
    bool isModuleReachable() const { return m_reachable; }
    // Whether a page of this module can reach it now (true for none, without links, and for
    // demo modules, which live in the app); the rule every module page and editor follows.
    static bool reachableNow(const ModuleVM* vm, HomeLinks* links);
    // The line a page shows while its module cannot be reached.
    static QString unreachableText();

protected:
    // Call once, at the end of the subclass's constructor.
    void followModule();
    // The module's view model was rebuilt (or is there when followModule() is called).
    virtual void moduleChanged(const ModuleVM& module) = 0;
    // The module is not listed when followModule() is called (default: nothing).
    virtual void moduleMissing() {}
    // The module became reachable or unreachable: switch off (or on again) what needs the
    // link, such as output tiles, runs and saves. Not called while it stays as it was.
    virtual void linkChanged(bool reachable) { Q_UNUSED(reachable) }

    // Under the app bar: the notice line, then what the subclass adds here.
    QVBoxLayout* contentLayout() const { return m_content; }
    // A subclass's retranslate() calls this one too.
    void retranslate() override;
    // Switches the widgets on while the module can be reached, off while it cannot.
    void enableWithLink(const QList<QWidget*>& widgets) const;

    // For pages that rebuild their whole body on each change: a scroll area filling the
    // page under the notice line, scrolling vertically only.
    QScrollArea* addScrollBody(const QString& objectName);
    // Puts a freshly built body in place of the old one, keeping where the user was: the
    // scroll position, and the focus when it was on this page (found again by object name,
    // if still enabled, with a text field's cursor). A page that is covered, or has a
    // dialog over it, never takes the focus here.
    void replaceScrollBody(QScrollArea* scroll, QWidget* body);
    // Scrolls bar to value now or, when the range is not there yet, as soon as it is.
    void keepScroll(QScrollBar* bar, int value);

private:
    void onLeft();
    void onGeneration(int from, int to);
    void showNotice(bool on);
    void updateNotice();
    void updateLink();
    void showLinkText();
    void redraw(const ModuleVM& vm);

    ScreenContext m_ctx;
    ModuleWatch* m_watch;
    ModuleLeavePolicy m_policy;
    MessageLine* m_notice;
    MessageLine* m_link;
    QPointer<HomeLinks> m_links;
    bool m_reachable = true;
    QVBoxLayout* m_content;
    std::optional<ModuleVM> m_shown;
    bool m_stale = false;
    bool m_generationChanged = false;
    int m_redraws = 0;
};

// The line "This module cannot be reached right now…" for a page of one module that is not a
// ModulePage (editors, and pages that keep the module as it was when opened): it follows the
// module's link by ModulePage::reachableNow and tells the page when the module comes and
// goes, so the page switches off (or on) what needs the link.
//
//   m_link = new ModuleLinkLine(ctx, mid, this);
//   frame()->setBody(m_link->over(m_list));
//   connect(m_link, &ModuleLinkLine::changed, this, [this] { m_save->setEnabled(m_link->isReachable()); });
class ModuleLinkLine final : public QObject {
    Q_OBJECT
public:
    // The line is named "<page name>.moduleLink"; until the caller places it, it is a hidden
    // child of page.
    ModuleLinkLine(const ScreenContext& ctx, QString mid, QWidget* page);

    bool isReachable() const { return m_reachable; }
    MessageLine* line() const { return m_line; }
    // A page body of the line over body.
    QWidget* over(QWidget* body);

Q_SIGNALS:
    // The module became reachable or unreachable (not emitted while it stays as it was).
    void changed(bool reachable);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool reachableNow() const;
    void update();
    void showText();

    // Either may go before the page does.
    QPointer<HomeLinks> m_links;
    QPointer<ModuleListModel> m_modules;
    QString m_mid;
    MessageLine* m_line;
    bool m_reachable = true;
};

}  // namespace halvo
