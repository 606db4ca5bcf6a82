#pragma once
// Pictures for review under HALVO_SCREENSHOT_DIR, and the checks that they really drew:
// not blank, and every character of every shown text present in its font.
#include "app/l10n/Localization.h"
#include "ui/theme/ThemeManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace halvo::test {

inline QString shotDir() {
    QString d = qEnvironmentVariable("HALVO_SCREENSHOT_DIR");
    if (d.isEmpty()) d = QDir::temp().filePath(QStringLiteral("halvo-screenshots"));
    QDir().mkpath(d);
    return d;
}

// Characters of shown texts that their font cannot draw.
inline QStringList missingGlyphs(const QWidget* root) {
    QStringList out;
    auto check = [&](const QWidget* w, const QString& text) {
        const QFontMetrics fm(w->font());
        for (char32_t cp : text.toUcs4()) {
            const QChar::Category cat = QChar::category(cp);
            if (QChar::isSpace(cp) || cat == QChar::Other_Format || cat == QChar::Other_Control) continue;
            if (!fm.inFontUcs4(cp))
                out << QStringLiteral("%1: U+%2 in \"%3\"")
                           .arg(w->objectName())
                           .arg(uint(cp), 4, 16, QLatin1Char('0'))
                           .arg(text);
        }
    };
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        if (auto* l = qobject_cast<const QLabel*>(w)) check(w, l->text());
        else if (auto* b = qobject_cast<const QAbstractButton*>(w)) check(w, b->text());
        else if (auto* e = qobject_cast<const QLineEdit*>(w)) check(w, e->text() + e->placeholderText());
        // Widgets that paint their own texts tell them to screen readers.
        else check(w, w->accessibleName() + w->accessibleDescription());
    }
    return out;
}

inline int distinctColours(const QImage& img) {
    QSet<QRgb> seen;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3) seen.insert(img.pixel(x, y));
    return int(seen.size());
}

// The four picture variants: columns "dark" and "lang", rows light/dark × en/fa.
inline void addShotRows() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("lang");
    QTest::newRow("light_en") << false << QStringLiteral("en");
    QTest::newRow("dark_en") << true << QStringLiteral("en");
    QTest::newRow("light_fa") << false << QStringLiteral("fa");
    QTest::newRow("dark_fa") << true << QStringLiteral("fa");
}

// The picture variants at each width: columns "dark", "lang" and "width", rows named
// "<light|dark>_<lang>_<width>".
inline void addShotRowsByWidth(std::initializer_list<int> widths) {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("width");
    for (const int w : widths)
        for (const bool dark : {false, true})
            for (const char* lang : {"en", "fa"})
                QTest::addRow("%s_%s_%d", dark ? "dark" : "light", lang, w) << dark << QString::fromLatin1(lang) << w;
}

// The picture sizes of a page (a phone, a wide window) and the name part of one picture:
// "<lang>_<light|dark>_<phone|wide>".
inline QList<QSize> shotSizes() { return {QSize(390, 844), QSize(1200, 860)}; }
inline QString shotTag(const QString& lang, bool dark, QSize size) {
    return QStringLiteral("%1_%2_%3")
        .arg(lang, dark ? QStringLiteral("dark") : QStringLiteral("light"),
             size.width() < 720 ? QStringLiteral("phone") : QStringLiteral("wide"));
}

// The theme and language of one picture row.
inline void applyShotMode(bool dark, const QString& lang) {
    ThemeManager::instance().ensureInstalled();
    ThemeManager::instance().applyDark(dark);
    Localization::apply(AppLocale{lang, {}});
    ThemeManager::instance().applyLocale(AppLocale{lang, {}});
    QApplication::processEvents();
}

// Back to the light theme and the default language after the pictures.
inline void resetShotMode() {
    ThemeManager::instance().applyDark(false);
    Localization::apply(std::nullopt);
    ThemeManager::instance().applyLocale(std::nullopt);
}

// The theme and language of one picture row until the returned guard goes.
[[nodiscard]] inline auto shotModeScope(bool dark, const QString& lang) {
    applyShotMode(dark, lang);
    return qScopeGuard([] { resetShotMode(); });
}

// Runs shoot(size, dark, lang) at each size in the theme and language of the current
// addShotRows() row; stops at the first failure. The defaults come back afterwards.
template <class Shoot>
void shootAtSizes(const QList<QSize>& sizes, Shoot&& shoot) {
    QFETCH(bool, dark);
    QFETCH(QString, lang);
    const auto mode = shotModeScope(dark, lang);
    for (const QSize size : sizes) {
        shoot(size, dark, lang);
        if (QTest::currentTestFailed()) return;
    }
}

// Runs shoot(size, end, lang) at a phone's width and at a wide window's, in the look and
// language of the current addShotRows() row; end closes each picture's name:
// "<row>_<narrow|wide>".
template <class Shoot>
void shootNarrowAndWide(Shoot&& shoot) {
    const QString row = QString::fromLatin1(QTest::currentDataTag());
    shootAtSizes({QSize(420, 860), QSize(1000, 760)}, [&](QSize size, bool, const QString& lang) {
        const QString width = size.width() < 600 ? QStringLiteral("narrow") : QStringLiteral("wide");
        shoot(size, row + QLatin1Char('_') + width, lang);
    });
}

// Draws w, checks that it drew (not blank, no missing characters) and saves it under name.
inline void saveShot(QWidget* w, const QString& name) {
    QApplication::processEvents();
    const QImage img = w->grab().toImage();
    QVERIFY(!img.isNull());
    QVERIFY2(distinctColours(img) > 20, qPrintable(name + QStringLiteral(" looks blank")));
    const QStringList missing = missingGlyphs(w);
    QVERIFY2(missing.isEmpty(), qPrintable(name + QStringLiteral(": ") + missing.join(QStringLiteral("; "))));
    QVERIFY(img.save(QDir(shotDir()).filePath(name + QStringLiteral(".png"))));
}

}  // namespace halvo::test
