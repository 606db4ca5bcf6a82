#pragma once
// A window that dialogs and notices open over, with the theme installed.
#include "support/UiHost.h"
#include "ui/theme/Theme.h"

#include <QImage>
#include <QWidget>

#include <cstdlib>

namespace halvo::test {

// Pixels of w drawn in (nearly) the theme's primary colour, the colour of the focus ring.
inline int primaryPixels(QWidget* w) {
    const QImage img = w->grab().toImage();
    const QColor ring = Theme::colors().primary;
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            n += std::abs(c.red() - ring.red()) + std::abs(c.green() - ring.green()) + std::abs(c.blue() - ring.blue()) < 60;
        }
    return n;
}

}  // namespace halvo::test
