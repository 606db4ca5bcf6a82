#pragma once
// Layout checks that stand in for looking at a picture: a label whose text needs more
// height than it got shows its last line cut, and so does one that reaches below the
// widget it sits in.
#include <QImage>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace halvo::test {

// The shown labels under root whose text does not fit, one line each for the failure
// message.
inline QStringList cutLabels(const QWidget* root) {
    QStringList out;
    for (const QLabel* l : root->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(root) || l->text().isEmpty()) continue;
        const int needed = l->heightForWidth(l->width());
        const QWidget* parent = l->parentWidget();
        const bool below = parent && l->geometry().bottom() > parent->rect().bottom();
        if (needed > l->height() || below)
            out << QStringLiteral("%1 \"%2\": %3x%4, needs height %5%6")
                       .arg(l->objectName(), l->text().left(40))
                       .arg(l->width())
                       .arg(l->height())
                       .arg(needed)
                       .arg(below ? QStringLiteral(", reaches below its parent") : QString());
    }
    return out;
}

// Where w paints something other than its background (its top-left pixel), in its own
// coordinates: the place a user sees its text or glyph at. Empty when it paints nothing.
inline QRect inkRect(QWidget* w) {
    const QImage img = w->grab().toImage();
    const QRgb background = img.pixel(0, 0);
    QRect ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != background) ink |= QRect(x, y, 1, 1);
    // A grab of a scaled screen has more pixels than the widget has points.
    const qreal ratio = img.devicePixelRatio();
    return QRectF(QPointF(ink.topLeft()) / ratio, QSizeF(ink.size()) / ratio).toAlignedRect();
}

}  // namespace halvo::test
