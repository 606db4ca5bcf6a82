#pragma once
// The working state of the condition group editor: one row per input, output, sensor value
// and the internet link, the time window, the security conditions and the RF and IR codes.
// It is filled from a group's conditions, changed by the editor's cards, and turned back
// into a list of conditions by build(), which reports the first problem it meets.
#include "core/module/IRCodeM.h"
#include "core/module/RFCodeM.h"
#include "core/rules/IfBase.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace halvo {

class ModuleVM;

namespace rules {

struct ConditionRow {
    IfType type;
    int64_t id = 0;
    std::optional<int64_t> id2;  // sensor values: the value index
    bool enabled = false;
    // Inputs, outputs: 1 on, 0 off. Internet: 1 connected. Sensor values: 1 greater than,
    // 0 less than. A row is enabled exactly when it has a state.
    std::optional<int> state;
    QString valueText;    // a sensor value's threshold as typed
    QString timeoutText;  // the hold time in seconds as typed
};

enum class GroupProblem { none, noState, badThreshold, noDays, noSecurityMode, noAlarmStatus, noRfCode, noIrCode };

class ConditionGroupState {
public:
    // "<type name>:<id>:<id2 or nothing>".
    static QString key(const IfType& type, int64_t id, std::optional<int64_t> id2);
    // The row of that key, appended (off, no state, empty texts) when there is none.
    ConditionRow& ensure(const IfType& type, int64_t id, std::optional<int64_t> id2);
    ConditionRow* row(const QString& key);
    const ConditionRow* row(const QString& key) const;
    const std::vector<std::pair<QString, ConditionRow>>& rows() const { return m_rows; }
    // The rows the cards show, in their order: inputs, outputs, sensor values, internet.
    void ensureModuleRows(const ModuleVM& module);
    // A card's state control: enabled exactly when a state is given.
    void setRowState(const QString& key, std::optional<int> state);

    void hydrate(const QList<IfPtr>& conditions);

    struct Result {
        QList<IfPtr> conditions;
        GroupProblem problem = GroupProblem::none;  // the first one met
    };
    // Rows in their order, kept older sensor conditions, then the time window, security
    // mode, alarm status, RF and IR. The list is built to the end even with a problem.
    Result build() const;

    // Trimmed; empty, not an integer or beyond 64 bits gives none.
    static std::optional<int64_t> parseInt(const QString& text);
    // A threshold as the field shows it: a whole number keeps ".0".
    static QString realText(double v);
    // "HH:MM" of seconds of the day (86400 reads 24:00).
    static QString clockText(int64_t seconds);

    // The codes of a code-list reply's "params": each map read, hidden RF codes dropped;
    // anything but a list gives none.
    static QList<RFCodeM> rfCodesOf(const Json& reply);
    static QList<IRCodeM> irCodesOf(const Json& reply);

    // An RF code's key: its "rid", else its raw code, else 0.
    static int64_t rfKey(const RFCodeM& code);
    // The chosen RF key: the id, else the raw code.
    std::optional<int64_t> chosenRfKey() const;
    // The fetched codes, and one more for a chosen code that is not among them.
    QList<RFCodeM> offeredRfCodes() const;
    void chooseRf(int64_t key);
    QList<IRCodeM> offeredIrCodes() const;
    void chooseIr(int64_t id);
    // The IR codes arrived: a loaded hash without a code id finds its code.
    void irCodesArrived(QList<IRCodeM> codes);

    // Time window. Seconds of the day; a loaded value stays as it was until edited.
    bool timeEnabled = false;
    int64_t startSeconds = 8 * 3600;
    int64_t endSeconds = 18 * 3600;
    int64_t days = 127;  // bit 0 Saturday … bit 6 Friday
    bool outside = false;

    bool rfEnabled = false;
    std::optional<int64_t> rfRid;
    std::optional<int64_t> rfCode;
    std::optional<int64_t> rfTimeout;
    bool rfLoading = false;
    std::optional<QString> rfError;
    QList<RFCodeM> rfCodes;

    bool irEnabled = false;
    std::optional<int64_t> irCodeId;
    std::optional<int64_t> irHash;
    bool irLoading = false;
    std::optional<QString> irError;
    QList<IRCodeM> irCodes;

    bool secStateEnabled = false;
    std::optional<int64_t> secState;
    QString secStateTimeout;
    bool secRuntimeEnabled = false;
    std::optional<int64_t> secRuntime;
    QString secRuntimeTimeout;

    // Older sensor conditions (temperature, humidity, level meter) no card edits: written
    // back as they came.
    QList<IfPtr> kept;

    // What the loaded group held, so its card stays offered even when the module no longer
    // reports that capability.
    bool hadTime = false;
    bool hadSecurity = false;
    bool hadRf = false;
    bool hadIr = false;

private:
    std::vector<std::pair<QString, ConditionRow>> m_rows;
};

}  // namespace rules
}  // namespace halvo
