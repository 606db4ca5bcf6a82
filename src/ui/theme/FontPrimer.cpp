/*
 * Measures and paints a sample text in each font of a list, on an image that is then thrown away.
 * Each turn handles one font and queues the next through a zero timer, so other events can run in
 * between. The index of the next font doubles as the count reported at the end.
 */
#include "ui/theme/FontPrimer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTimer>

namespace halvo {

FontPrimer* FontPrimer::start(QObject* parent, QList<QFont> fonts, QString sample, std::function<bool()> wanted) {
    return new FontPrimer(parent, std::move(fonts), std::move(sample), std::move(wanted));
}

FontPrimer::FontPrimer(QObject* parent, QList<QFont> fonts, QString sample, std::function<bool()> wanted)
    : QObject(parent), m_fonts(std::move(fonts)), m_sample(std::move(sample)), m_wanted(std::move(wanted)) {
    // Runs only from the event loop, so a caller can still connect to finished after start()
    // returns, even with no fonts.
    QTimer::singleShot(0, this, &FontPrimer::primeNext);
}

void FontPrimer::primeNext() {
    // Asked before each font; an empty wanted never stops early. If it refuses on its third call,
    // finished reports 2.
    if (m_next >= m_fonts.size() || (m_wanted && !m_wanted())) {
        Q_EMIT finished(m_next);
        deleteLater();
        return;
    }
    const QFont& font = m_fonts.at(m_next++);
    // Measuring opens the font and shapes the sample; drawing it renders its glyphs into the
    // font's glyph cache, which windows painted on this thread share. An opaque image, as
    // a window's back buffer is.
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(m_sample);
    // An empty sample measures zero wide, and a painter cannot open on a null image.
    QImage canvas(qMax(1, qCeil(width)), qMax(1, qCeil(metrics.height())), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(0, metrics.ascent()), m_sample);
    painter.end();
    QTimer::singleShot(0, this, &FontPrimer::primeNext);
}

QString FontPrimer::sampleFor(const QLocale& locale) {
    QString sample = QStringLiteral("0123456789 .,:%\u00B0-+ abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    if (locale.script() == QLocale::ArabicScript)
        sample.prepend(
            QStringLiteral("\u06F0\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7\u06F8\u06F9 "
                           "\u0627\u0628\u067E\u062A\u062B\u062C\u0686\u062D\u062E\u062F\u0630\u0631"
                           "\u0632\u0698\u0633\u0634\u0635\u0636\u0637\u0638\u0639\u063A\u0641\u0642"
                           "\u06A9\u06AF\u0644\u0645\u0646\u0648\u0647\u06CC "));
    return sample;
}

}  // namespace halvo
