/*
 * Decides after a start whether to show a note about what changed, by comparing the version kept
 * in the key-value box with the running one. run() waits out the delay and hands over to check(),
 * which picks the entries, shows the last of them and then stores the running version. The stored
 * version is the only state carried between runs, so it has to be read before updateVersion()
 * replaces it.
 */
#include "app/update/LatestChangesService.h"

namespace halvo {

namespace {
constexpr auto kVersionKey = "version";
}  // namespace

LatestChangesService::LatestChangesService(IKeyValueBox& box, QString versionCurrent, Clock& clock, ShowNote show)
    : m_box(box), m_current(std::move(versionCurrent)), m_clock(clock), m_show(std::move(show)) {}

QList<ChangeData> LatestChangesService::getChanges() {
    return {ChangeData{QStringLiteral("3.10.0+36"), []() -> QString {
                           return tr("A new version of the app has been released.") + QLatin1Char('\n') +
                                  tr("To update the current apps, upgrade your module from the Update section to a "
                                     "version higher than 3.10.") +
                                  QLatin1Char('\n') +
                                  tr("If you can't update the module, download app version 3.00.30 from the website.");
                       }}};
}

QString LatestChangesService::versionPrevious() const {
    const auto stored = m_box.get(QString::fromLatin1(kVersionKey));
    if (!stored || !stored->is_string()) return {};
    return toQ(stored->get<std::string>());
}

// With nothing stored, or a value that isn't text, the previous version is empty and this doesn't
// count as an update. Any other difference does, a lower running version included.
bool LatestChangesService::isUpdated() const {
    const QString previous = versionPrevious();
    return !previous.isEmpty() && previous != m_current;
}

void LatestChangesService::updateVersion() { m_box.put(QString::fromLatin1(kVersionKey), jsonText(m_current)); }

// With "3.00.30" stored, the entry "3.10.0+36" is picked, because '1' sorts after '0' at the third
// character. An empty previous version sorts before every entry, so check() also needs
// isUpdated().
QList<ChangeData> LatestChangesService::selectedChanges() const {
    const QString previous = versionPrevious();
    QList<ChangeData> out;
    // Plain code-unit order, as the stored versions have always been compared.
    for (const auto& c : getChanges())
        if (QString::compare(c.version, previous, Qt::CaseSensitive) > 0) out.append(c);
    return out;
}

// The returned task is dropped: a QCoro task starts at once and carries on without its handle, so
// this object must outlive the delay and the note.
void LatestChangesService::dialog() { run(); }

QCoro::Task<> LatestChangesService::run() {
    co_await m_clock.sleep(kDelay);
    co_await check();
}

QCoro::Task<> LatestChangesService::check() {
    const auto selected = selectedChanges();
    if (isUpdated() && !selected.isEmpty() && m_show)
        co_await m_show(tr("Update") + QLatin1Char(' ') + m_current, selected.last().text());
    // Runs whether or not a note was shown, and only after the note was closed; ending the app
    // before that leaves the old version stored.
    updateVersion();
}

}  // namespace halvo
