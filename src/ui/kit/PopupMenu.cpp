#include "ui/kit/PopupMenu.h"

#include "ui/kit/DialogOverlay.h"
#include "ui/kit/Navigator.h"

#include <QMenu>

namespace halvo::detail {

QCoro::Task<std::optional<int>> showMenuIndex(QPoint globalPos, QList<QPair<QString, bool>> entries) {
    QWidget* host = Navigator::host();
    if (!host || entries.isEmpty()) co_return std::nullopt;
    auto result = std::make_shared<std::optional<int>>();
    auto sink = std::make_unique<DialogSink>();
    QPointer<DialogSink> sinkPtr(sink.get());
    auto* menu = new QMenu(host);
    menu->setObjectName(QStringLiteral("popupMenu"));
    for (int i = 0; i < entries.size(); ++i) {
        // Labels are shown as written; a single "&" would otherwise mark a shortcut letter.
        QAction* a = menu->addAction(QString(entries[i].first).replace(QLatin1Char('&'), QStringLiteral("&&")));
        a->setObjectName(QStringLiteral("menuEntry_%1").arg(i));
        a->setEnabled(entries[i].second);
        QObject::connect(a, &QAction::triggered, menu, [result, i] { *result = i; });
    }
    // The menu hides before it reports the chosen action, so it goes only after the events
    // of that moment; its end (chosen or dismissed) ends the wait.
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    QObject::connect(menu, &QObject::destroyed, sink.get(), [sinkPtr] {
        if (sinkPtr) Q_EMIT sinkPtr->done();
    });
    menu->popup(globalPos);
    co_await qCoro(sink.get(), &DialogSink::done);
    co_return *result;
}

}  // namespace halvo::detail
