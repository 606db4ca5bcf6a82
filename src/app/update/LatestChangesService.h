#pragma once
// The note about what changed, shown once after the app was updated: the first time the
// home screen opens with a version that differs from the one stored at the previous run.
#include "core/time/Clock.h"
#include "store/IKeyValueBox.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

namespace halvo {

struct ChangeData {
    QString version;
    std::function<QString()> text;  // in the active language
};

class LatestChangesService {
    Q_DECLARE_TR_FUNCTIONS(LatestChangesService)
public:
    static constexpr std::chrono::milliseconds kDelay{2000};
    // Shows the note (title, text) and completes when it was closed.
    using ShowNote = std::function<QCoro::Task<>(QString title, QString text)>;

    LatestChangesService(IKeyValueBox& box, QString versionCurrent, Clock& clock, ShowNote show);

    // Returns at once; two seconds later shows the note when it applies and stores the
    // running version.
    void dialog();
    // The same work, awaited (the home screen does not wait for it).
    QCoro::Task<> run();
    // The work after the delay, for callers that keep the delay on their own timer.
    QCoro::Task<> check();

    static QList<ChangeData> getChanges();
    QString versionCurrent() const { return m_current; }
    QString versionPrevious() const;
    bool isUpdated() const;
    void updateVersion();
    // The entries newer than the previous version, by plain text order.
    QList<ChangeData> selectedChanges() const;

private:
    IKeyValueBox& m_box;
    QString m_current;
    Clock& m_clock;
    ShowNote m_show;
};

}  // namespace halvo
