#pragma once
// Layout checks that stand in for looking at a picture: a label whose text needs more
// height than it got shows its last line cut, and so does one that reaches below the
// widget it sits in.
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

}  // namespace halvo::test
