#pragma once
// The sheet in which the user edits one event type's alert rule: a switch per channel, the
// SIM users an SMS or call from the module's own SIM reaches, and how long such a call lasts.
// It sends nothing itself: Save hands the choices to the screen's save and closes only when
// that answers true.
#include "core/module/LConfigM.h"
#include "core/notify/AlertRules.h"
#include "ui/kit/DialogOverlay.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <qcoro/qcorotask.h>

class QPushButton;

namespace halvo {

class WSwitch;
class WTextField;

struct RuleEditorInputs {
    NotificationEventType eventType{{}, {}, {}, {}};
    QList<NotificationChannel> channels;
    QSet<QString> editableChannels;
    QHash<QString, QString> unavailableTexts;
    QList<SimUserM> simUsers;
    QHash<QString, QStringList> initialRecipients;  // "dsms", "dcal"
    int64_t initialCallDuration = 0;
    std::function<QCoro::Task<bool>(alertrules::RuleEditorResult)> onSave;
    std::function<void(QString)> notice;
    QString saveText, cancelText;
};

class DirectRuleEditorSheet final : public DialogOverlay {
    Q_OBJECT
public:
    DirectRuleEditorSheet(QWidget* host, RuleEditorInputs inputs);

    WSwitch* channelSwitch(const QString& id) const;
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    bool isSaving() const { return m_saving; }
    // The recipients chosen now, in the order they were added.
    QStringList selected(const QString& id) const { return m_selected.value(id); }

protected:
    void onEnter() override { save(); }
    void retranslate() override;

private:
    struct Block {
        QString id;
        WSwitch* toggle = nullptr;
        QWidget* details = nullptr;
    };
    void flip(const QString& id, bool on);
    void toggleRecipient(const QString& id, const QString& phone, bool on);
    void save();
    void updateButtons();

    RuleEditorInputs m_in;
    ChannelFlags m_enabled;
    QHash<QString, QStringList> m_selected;
    QList<Block> m_blocks;
    WTextField* m_duration = nullptr;
    QPushButton* m_save;
    QPushButton* m_cancel;
    bool m_saving = false;
};

// Opens the sheet over host's window; completes when it has closed.
QCoro::Task<> openDirectRuleEditor(QWidget* host, RuleEditorInputs inputs);

}  // namespace halvo
