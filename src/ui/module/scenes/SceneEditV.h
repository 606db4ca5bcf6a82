#pragma once
// The editor of one scene: its name (a dialog) and its outputs, each on or off, kept in the
// order of their output ids. It works on a copy and saves it through the command facade;
// a passing save closes this page only and hands the saved scene to the opener, a failure
// keeps the page and the changes.
#include "core/module/ModuleVM.h"
#include "ui/page/EditorPage.h"

class QScrollArea;

namespace halvo {

class SceneEditV final : public EditorPage<SceneM> {
    Q_OBJECT
public:
    // args.mid: the module; args.value: the SceneM to edit (a new one carries only its id).
    SceneEditV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent = nullptr);

    using EditorPage<SceneM>::copy;
    bool isNew() const { return m_isNew; }

    void rename();
    void addOutput();
    void removeOutput(int64_t outputId);

protected:
    bool isDirty() const override;
    void retranslate() override;

private:
    const ModuleVM* module() const;
    void changed();
    void redraw();
    QWidget* buildBody();

    QString m_mid;
    bool m_isNew = true;
    bool m_redrawPending = false;
    QScrollArea* m_scroll;
};

}  // namespace halvo
