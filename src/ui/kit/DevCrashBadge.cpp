/*
 * Shows a small mark in the theme's error colour while a crash warning is set, and takes no room
 * otherwise. Both the constructor and later changes go through setWarning, which stores the
 * warning first because visibility, tooltip, size hint and painting are all derived from it.
 */
#include "ui/kit/DevCrashBadge.h"

#include "ui/kit/Glyph.h"
#include "ui/theme/Theme.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QLocale>
#include <QPainter>

namespace halvo {

namespace {
constexpr int kGlyphSize = 16;
}

DevCrashBadge::DevCrashBadge(std::optional<CoredumpWarning> warning, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("devCrashBadge"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setWarning(std::move(warning));
}

void DevCrashBadge::setWarning(std::optional<CoredumpWarning> warning) {
    m_warning = std::move(warning);
    // Hidden rather than empty, so a layout closes the gap after the name.
    setVisible(m_warning.has_value());
    retranslate();
    updateGeometry();
    update();
}

// The 4 extra pixels of width become 2 on either side, since paintEvent centres the glyph. The
// fixed size policy makes this hint the actual size.
QSize DevCrashBadge::sizeHint() const { return m_warning ? QSize(kGlyphSize + 4, kGlyphSize) : QSize(0, 0); }

void DevCrashBadge::retranslate() {
    if (!m_warning) {
        setToolTip({});
        setAccessibleName({});
        return;
    }
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(ts::toEpochMillis(m_warning->crashAt), Qt::UTC).toLocalTime();
    // The time is wrapped in left-to-right marks so digits keep their order in right-to-left text.
    const QString when = QChar(0x2066) + QLocale().toString(at, QLocale::ShortFormat) + QChar(0x2069);
    const QString text = QCoreApplication::translate("DevCrashBadge", "Crash reported: %1").arg(when);
    setToolTip(text);
    // The mark is only a drawing, so screen readers get the tooltip's text as its name.
    setAccessibleName(text);
}

void DevCrashBadge::changeEvent(QEvent* event) {
    // A locale change matters as well as a language change: the short date format inside the text
    // comes from QLocale.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange) retranslate();
    QWidget::changeEvent(event);
}

void DevCrashBadge::paintEvent(QPaintEvent*) {
    if (!m_warning) return;
    QPainter p(this);
    const QRectF box((width() - kGlyphSize) / 2.0, (height() - kGlyphSize) / 2.0, kGlyphSize, kGlyphSize);
    Glyphs::paint(p, Glyph::Warning, box, Theme::colors().error);
}

}  // namespace halvo
