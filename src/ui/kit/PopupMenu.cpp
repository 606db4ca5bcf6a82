#include "ui/kit/PopupMenu.h"

#include "ui/kit/DialogOverlay.h"
#include "ui/kit/PageStack.h"
#include "ui/theme/Theme.h"

#include <QMenu>
#include <algorithm>

namespace halvo::detail {

QPoint placeInside(QPoint anchor, QSize size, const QWidget* window) {
    // The menu opens from the anchor toward the reading end, and then moves (or opens the
    // other way) as far as it must to stay inside the window.
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    const bool rtl = window->layoutDirection() == Qt::RightToLeft;
    int x = rtl ? anchor.x() - size.width() : anchor.x();
    int y = anchor.y();
    if (y + size.height() > area.bottom() + 1) y = anchor.y() - size.height();
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    y = std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    return {x, y};
}

QCoro::Task<std::optional<int>> showMenuIndex(QPoint globalPos, QList<MenuRow> entries) {
    QWidget* host = WindowHost::host();
    if (!host || entries.isEmpty()) co_return std::nullopt;
    auto result = std::make_shared<std::optional<int>>();
    auto sink = std::make_unique<DialogSink>();
    QPointer<DialogSink> sinkPtr(sink.get());
    auto* menu = new QMenu(host);
    menu->setObjectName(QStringLiteral("popupMenu"));
    for (int i = 0; i < entries.size(); ++i) {
        // An empty entry that cannot be chosen is a divider.
        if (entries[i].label.isEmpty() && !entries[i].enabled) {
            menu->addSeparator();
            continue;
        }
        // Labels are shown as written; a single "&" would otherwise mark a shortcut letter.
        QAction* a = menu->addAction(QString(entries[i].label).replace(QLatin1Char('&'), QStringLiteral("&&")));
        if (entries[i].glyph != Glyph::None)
            a->setIcon(Glyphs::icon(entries[i].glyph, Theme::colors().onSurfaceVariant, 18));
        a->setObjectName(QStringLiteral("menuEntry_%1").arg(i));
        a->setEnabled(entries[i].enabled);
        QObject::connect(a, &QAction::triggered, menu, [result, i] { *result = i; });
    }
    // The menu hides before it reports the chosen action, so it goes only after the events
    // of that moment; its end (chosen or dismissed) ends the wait.
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    QObject::connect(menu, &QObject::destroyed, sink.get(), [sinkPtr] {
        if (sinkPtr) Q_EMIT sinkPtr->done();
    });
    const QPoint at = placeInside(globalPos, menu->sizeHint(), host);
    menu->popup(at);
    // QMenu places itself against the screen and, in right to left, once more from the
    // given point; the window is what the user sees.
    menu->move(at);
    co_await qCoro(sink.get(), &DialogSink::done);
    co_return *result;
}

}  // namespace halvo::detail
