#pragma once
// The device manager: every entry of the hub's device list (found on the network or added
// by address) with its state; search (Ctrl+F), filter, the auto-scan switch, a scan on
// demand (F5), add by address, and per entry approve, hide, restore, re-read, copy, change
// address and remove. The list is read afresh from the hub on each change.
#include "core/time/Timestamp.h"
#include "ui/devices/DevicesRules.h"
#include "ui/page/PageBase.h"

#include <QSet>
#include <functional>
#include <optional>
#include <set>

class QLineEdit;
class QPushButton;
class QLabel;

namespace halvo {

class DeviceManagerPort;
class IconButton;
class LazyRowList;
class ICommandUi;
class WSwitch;
struct ScreenContext;

class DevicesV final : public PageBase {
    Q_OBJECT
public:
    // After a scan the scan control stays busy this long, so a quick repeat starts none.
    static constexpr std::chrono::milliseconds kScanSettle{350};

    struct Prompts {
        // The address dialog (title, prefilled text): the trimmed text, or none.
        std::function<QCoro::Task<std::optional<QString>>(QString title, QString initial)> askIp;
        // The remove question with the device title: true to remove.
        std::function<QCoro::Task<bool>(QString deviceTitle)> confirmRemove;
        // The clipboard.
        std::function<void(QString)> copy;
    };

    // At most about this many cards are made in one turn of the event loop (a line of the
    // grid is made whole); rows past it stand in with their expected height and get their
    // cards on the next turns, those on screen first. So a list of any length opens, or
    // arrives, without holding the window up for a whole screen of cards.
    static constexpr int kCardsPerTurn = 3;

    DevicesV(const ScreenContext& ctx, DeviceManagerPort* port, Prompts prompts = {}, QWidget* parent = nullptr);

    devices::Filter filter() const { return m_filter; }
    void setFilter(devices::Filter f);
    const devices::Listing& listing() const { return m_listing; }
    bool isScanning() const { return m_scanning; }
    bool autoScan() const { return m_autoScan; }
    QString thisComputerIp() const { return m_myIp; }
    void setSearchOpen(bool open);
    void setSearchText(const QString& text);
    void toggleExpanded(const QString& mid);

    QCoro::Task<> runScan();
    QCoro::Task<> toggleMdns(bool on);
    void addByIpDialog();
    void changeIpDialog(const WsListEntry& entry);
    void refreshConfig(const QString& mid);
    void copy(const QString& value, const QString& label);
    void confirmRemove(const WsListEntry& entry);
    void setShow(const QString& mid, std::optional<bool> show);
    // Rows standing in for their cards until a later turn makes them.
    int rowsAwaitingCards() const { return int(m_standIns.size()); }

protected:
    void retranslate() override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void rebuild();
    void rebuildAppBar();
    QWidget* buildHeader();
    QWidget* buildFilterBar();
    QWidget* buildEmpty();
    // The cards per line of the grid at this width.
    int gridColumns() const;
    QWidget* makeCard(const WsListEntry& entry);
    QWidget* makeRow(int row);
    int guessRowHeight(int row) const;
    void comeBackNextTurn();
    void noteCardMade();
    QWidget* makeStandIn(int row);
    // A new turn: makes the cards of rows that stood in, as many as a turn takes.
    void continueCards();
    void cardOp(const WsListEntry& entry, int op);
    void openOverflow();
    bool isPhone() const;

    const ScreenContext& m_ctx;
    QPointer<DeviceManagerPort> m_port;
    ICommandUi* m_ui;
    Prompts m_prompts;
    devices::Filter m_filter = devices::Filter::all;
    devices::Listing m_listing;
    QSet<QString> m_expanded;
    QString m_search;
    bool m_searchOpen = false;
    bool m_autoScan = true;
    bool m_scanning = false;
    bool m_phoneLayout = true;
    QString m_myIp;
    QLineEdit* m_searchField = nullptr;
    IconButton* m_searchToggle = nullptr;
    IconButton* m_scanButton = nullptr;
    QWidget* m_scanBusy = nullptr;
    IconButton* m_addIcon = nullptr;
    IconButton* m_overflow = nullptr;
    QPushButton* m_fab = nullptr;
    LazyRowList* m_list = nullptr;
    int m_columns = 1;  // cards per row of the list
    Micros m_now{};     // the time the cards measure ages from
    int m_turnCards = 0;
    bool m_turnPosted = false;  // continueCards is posted for the next turn
    int m_rowToMake = -1;       // made whatever the turn has spent (it holds the focus)
    std::set<int> m_standIns;

};

}  // namespace halvo
