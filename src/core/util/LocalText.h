#pragma once
// Texts the app puts together, in the active language's way: numbers, phones, versions,
// ids, addresses and units keep their left-to-right order inside a right-to-left sentence
// ("+49…", not "…49+"; "-58 dBm", not "dBm -58"); one digit script per text; and a name
// that already says what it is ("Input 1") is not prefixed with that word again.
#include <QLocale>
#include <QString>

namespace halvo {

// The text isolated left to right where the active language reads right to left; unchanged
// in a left-to-right language, where it already keeps its order.
inline QString ltrInRtl(const QString& text) {
    if (QLocale().textDirection() != Qt::RightToLeft) return text;
    return QChar(0x2066) + text + QChar(0x2069);
}

// The text with its ASCII digits written in the digits of the active language ("12" is
// "۱۲" in Persian), so a text made of numbers from several sources shows one script.
// Only for texts the app composes: names a person typed keep their digits.
inline QString localDigits(const QString& text) {
    const QString zero = QLocale().zeroDigit();
    if (zero.size() != 1 || zero.front() == u'0') return text;
    QString out = text;
    for (QChar& c : out)
        if (c >= u'0' && c <= u'9') c = QChar(char16_t(zero.front().unicode() + (c.unicode() - u'0')));
    return out;
}

// A count (seconds of a duration, a number of items) in the digits of the active language.
inline QString localDigits(qint64 n) { return localDigits(QString::number(n)); }

// Whether a name already begins with the word for its kind ("Input 1", "Eingang 2" for
// "Input"/"Eingang"): a text that says the kind itself then shows the name alone, so no word
// stands twice. The word counts whole ("Outputfan" does not say "Output").
inline bool nameSaysKind(const QString& name, const QString& word) {
    const QString n = name.trimmed();
    return !word.isEmpty() && n.startsWith(word, Qt::CaseInsensitive) &&
           (n.size() == word.size() || !n.at(word.size()).isLetter());
}

}  // namespace halvo
