#pragma once
// "RF Signals": the RF codes a module keeps in its library, the last code its receiver
// reported, and storing, renaming and deleting codes. It keeps the module as it was when
// opened, and follows only its link: while the module cannot be reached, storing, renaming
// and deleting are off. Every text is English in every language.
#include "core/module/ModuleVM.h"
#include "core/module/RFCodeM.h"
#include "net/hub/HubPacket.h"
#include "ui/nav/ScreenContext.h"
#include "ui/page/PageBase.h"

#include <chrono>


namespace halvo {

class LazyRowList;
class ModuleLinkLine;
class Timer;

class RFSignalsV final : public PageBase {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kHighlight{900};
    static constexpr std::chrono::seconds kRedraw{30};

    RFSignalsV(const ScreenContext& ctx, const ModuleVM& module);

    // The reception line for that much time since the last code (none: no code yet).
    static QString _lastReceivedLabel(std::optional<std::chrono::microseconds> elapsed);

    const QList<RFCodeM>& codes() const { return m_codes; }
    std::optional<QString> errorText() const { return m_error; }
    std::optional<int64_t> lastCode() const { return m_last; }
    std::optional<int64_t> highlighted() const { return m_highlight; }
    bool isBusy() const { return m_busy; }
    // The first listed code with the last received code, if any.
    std::optional<RFCodeM> _savedLastCode() const;

    void _load();
    void _saveLast();
    void _rename(int index);
    void _delete(int index);
    void _handleWsData(const HubPacket& packet);

private:
    void setBusy(bool busy);
    // The module can be reached and nothing runs: a code may be stored, renamed or deleted.
    bool canChange() const;
    void runSave(Json request);
    // The reception card (or the error) and every code card.
    void rebuild();
    // Only the reception card, or the error.
    void rebuildTop();
    QWidget* codeCard(int index);
    void setHighlight(std::optional<int64_t> code);
    void notice(const QString& text, bool error);

    ScreenContext m_ctx;
    ModuleVM m_module;
    ModuleLinkLine* m_link;
    LazyRowList* m_list;
    QList<RFCodeM> m_codes;
    std::optional<QString> m_error;
    std::optional<int64_t> m_last;
    std::optional<Micros> m_lastAt;
    std::optional<int64_t> m_highlight;
    Timer* m_highlightTimer;
    Timer* m_redrawTimer;
    bool m_busy = false;
};

}  // namespace halvo
