#pragma once
// "IR remotes": the infrared codes a module stores, the code it received last, learning a
// new code, sending, renaming, deleting and the details of a code. Every request goes over
// the local network only. It keeps the module as it was when opened, and follows only its
// link: while the module cannot be reached, what would send a request is off (the details
// show the code as listed).
#include "core/module/IRCodeM.h"
#include "core/module/ModuleVM.h"
#include "net/hub/HubPacket.h"
#include "ui/nav/ScreenContext.h"
#include "ui/page/PageBase.h"

#include <chrono>

class QPushButton;

namespace halvo {

class IconButton;
class LazyRowList;
class ModuleLinkLine;
class Timer;

class IRRemotesV final : public PageBase {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kLearnWindow{45};
    static constexpr std::chrono::milliseconds kHighlight{900};
    enum class CodeAction { details, rename, remove };

    IRRemotesV(const ScreenContext& ctx, const ModuleVM& module);

    const QList<IRCodeM>& codes() const { return m_codes; }
    std::optional<IRCodeM> lastCode() const { return m_last; }
    std::optional<QString> errorText() const { return m_error; }
    std::optional<int64_t> highlightHash() const { return m_highlightHash; }
    bool isBusy() const { return m_busy; }
    bool isLearning() const { return m_learning; }

    void _load();
    void _onLearn();
    void _cancelLearn();
    void _onSend(int index);
    void _onSendLast();
    void _onSaveLast();
    void _onCodeAction(int index, CodeAction action);
    void _handleWsData(const HubPacket& packet);

protected:
    void retranslate() override;

private:
    void setBusy(bool busy);
    // The module can be reached and nothing runs: a request may be sent.
    bool canSendNow() const;
    void runMutation(Json request, QString success, bool reload);
    void onDetails(IRCodeM code);
    // The banners, the last code and every code card.
    void rebuild();
    // Only what stands above the codes.
    void rebuildTop();
    QWidget* codeCard(int index);
    void setHighlight(std::optional<int64_t> hash);
    void notice(const QString& text, bool error);

    ScreenContext m_ctx;
    ModuleVM m_module;
    ModuleLinkLine* m_link;
    LazyRowList* m_list;
    IconButton* m_refresh;
    QPushButton* m_learn;
    QList<IRCodeM> m_codes;
    std::optional<IRCodeM> m_last;
    std::optional<QString> m_error;
    std::optional<int64_t> m_highlightHash;
    Timer* m_learnTimer;
    Timer* m_highlightTimer;
    bool m_busy = false;
    bool m_learning = false;
};

}  // namespace halvo
