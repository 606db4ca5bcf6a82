#pragma once
// A module's collection as rows (schedules, rules, scenes, groups, codes …): live with its
// module, with a loading line until the module list is there, an empty state, an error
// line with Retry, an add button, and per row open (click, Enter), run and delete (the
// row's menu: menu key, Shift+F10, right click; Delete asks first). Run and delete await
// the command's Outcome; a failure shows its text on the page.
//
//   class ScenesV final : public ListPage<SceneM> {
//   public:
//       ScenesV(const ScreenContext& ctx, const ScreenArgs& args)
//           : ListPage(ctx, args.mid, QStringLiteral("scenesPage")) {
//           retranslate();
//           followModule();
//       }
//   protected:
//       QList<SceneM> itemsOf(const ModuleVM& m) const override { return m.sceneList(); }
//       int64_t idOf(const SceneM& s) const override { return s.id; }
//       QString titleOf(const SceneM& s) const override { return s.name; }
//       bool canAdd(const ModuleVM& m) const override { return m.sceneList().size() < 100; }
//       void addItem() override { context().navigator->open(Screen::sceneEditor, ScreenArgs::module(mid())); }
//       void openItem(const SceneM& s) override { ... Screen::sceneEditor with the record ... }
//       bool canRun() const override { return true; }
//       QCoro::Task<Outcome> runItem(SceneM s) override {
//           return context().commands->collections().runScene(*module(), s.id);
//       }
//       QCoro::Task<Outcome> deleteItem(SceneM s) override { ... }
//   };
#include "net/commands/Outcome.h"
#include "ui/page/ModulePage.h"

#include <QLabel>
#include <QList>
#include <optional>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace halvo {

class ListPageBase : public ModulePage {
    Q_OBJECT
public:
    ListPageBase(const ScreenContext& ctx, QString mid, const QString& objectName,
                 ModuleLeavePolicy policy = ModuleLeavePolicy::backToFirst, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    // Rows shown now.
    int rowCount() const;
    // The row's menu: "run" (when the page runs items) and "delete"; the page's menu widget
    // is named "<page>.rowMenu".
    void openRowMenu(int row);
    // Asks, then deletes the row's item.
    void askDelete(int row);
    void run(int row);
    bool isBusy() const { return m_busy; }
    QString failureText() const;

protected:
    // Shows a failure to load the collection with a Retry button (clear: empty text).
    void showLoadError(const QString& text);
    // Retry of a load error (default: nothing).
    virtual void reload() {}
    virtual QString emptyText() const;
    virtual bool canRun() const { return false; }
    virtual bool canDelete() const { return true; }

    // Called by ListPage<T>.
    void setRows(const QList<std::pair<QString, QString>>& rows, bool canAdd);
    virtual void openRow(int row) = 0;
    virtual void addItem() {}
    virtual QString rowTitle(int row) const = 0;
    virtual QCoro::Task<Outcome> runRow(int row) = 0;
    virtual QCoro::Task<Outcome> deleteRow(int row) = 0;

    void retranslate() override;
    void moduleMissing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runCommand(QCoro::Task<Outcome> task);
    void updateState();

    QListWidget* m_list;
    QLabel* m_empty;
    MessageLine* m_error;
    QPushButton* m_retry;
    QPushButton* m_add;
    bool m_busy = false;
    bool m_loaded = false;
    bool m_loadFailed = false;
};

template <class T>
class ListPage : public ListPageBase {
public:
    using ListPageBase::ListPageBase;

    const QList<T>& items() const { return m_items; }

protected:
    virtual QList<T> itemsOf(const ModuleVM& module) const = 0;
    virtual int64_t idOf(const T& item) const = 0;
    virtual QString titleOf(const T& item) const = 0;
    virtual QString subtitleOf(const T&) const { return {}; }
    // Whether one more item may be added (ids and limits per generation).
    virtual bool canAdd(const ModuleVM&) const { return true; }
    virtual void openItem(const T&) {}
    virtual QCoro::Task<Outcome> runItem(T) { co_return Outcome::failure({}); }
    virtual QCoro::Task<Outcome> deleteItem(T) { co_return Outcome::failure({}); }

    // The item with that id in the list shown, or none.
    std::optional<T> itemById(int64_t id) const {
        for (const T& item : m_items)
            if (idOf(item) == id) return item;
        return std::nullopt;
    }

    void moduleChanged(const ModuleVM& module) override {
        m_items = itemsOf(module);
        QList<std::pair<QString, QString>> rows;
        rows.reserve(m_items.size());
        for (const T& item : m_items) rows.append({titleOf(item), subtitleOf(item)});
        setRows(rows, canAdd(module));
    }

private:
    void openRow(int row) override {
        if (row >= 0 && row < m_items.size()) openItem(m_items[row]);
    }
    QString rowTitle(int row) const override { return row >= 0 && row < m_items.size() ? titleOf(m_items[row]) : QString(); }
    QCoro::Task<Outcome> runRow(int row) override { return runItem(m_items.value(row)); }
    QCoro::Task<Outcome> deleteRow(int row) override { return deleteItem(m_items.value(row)); }

    QList<T> m_items;
};

}  // namespace halvo
