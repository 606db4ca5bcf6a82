#pragma once
// Laying out a page at once after its content changed.
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QWidget>

namespace halvo {

// Qt re-measures a changed widget's ancestors one layout per turn of the event loop, and
// the frames drawn between show the changed text in its old box: a wrapped label that grew
// a line has that line cut until the layouts above it caught up. This lays out every
// ancestor of `changed` now, innermost first (each one hands its new size to the next), and
// lets a scroll area on the way resize its content.
inline void settleLayouts(QWidget* changed) {
    for (QWidget* w = changed; w; w = w->parentWidget()) {
        if (QLayout* layout = w->layout()) layout->activate();
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
            QEvent request(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(area, &request);
        }
        if (w->isWindow()) break;
    }
}

}  // namespace halvo
