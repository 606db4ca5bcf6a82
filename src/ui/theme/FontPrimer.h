#pragma once
// Loads fonts on the UI thread while it has nothing else to do, one font per turn of the
// event loop: a font's first text on a thread matches and opens the font, shapes with a fresh
// shaper and reads and draws each glyph for the first time, and none of that is shared with
// other threads. A screen that knows which fonts its first frame will use, and has to wait
// for its data first, primes them in that wait.
#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

namespace halvo {

class FontPrimer final : public QObject {
    Q_OBJECT
public:
    // Primes each font with the sample (measured and drawn once) in turns of the event loop,
    // until all are done, wanted() answers false, or parent goes; then it deletes itself.
    static FontPrimer* start(QObject* parent, QList<QFont> fonts, QString sample, std::function<bool()> wanted);
    // How many fonts were primed so far.
    int primed() const { return m_next; }

    // The sample for text in this locale's script, with digits and Latin letters beside it
    // (names of modules and places are often Latin in any language).
    static QString sampleFor(const QLocale& locale);

Q_SIGNALS:
    // Priming ended (not emitted when the owner went first), after this many fonts.
    void finished(int primed);

private:
    FontPrimer(QObject* parent, QList<QFont> fonts, QString sample, std::function<bool()> wanted);
    void primeNext();

    QList<QFont> m_fonts;
    QString m_sample;
    std::function<bool()> m_wanted;
    int m_next = 0;
};

}  // namespace halvo
