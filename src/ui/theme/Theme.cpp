/*
 * Builds the light and dark colour schemes from one seed colour and hands out the scheme in
 * effect, fonts and mixed colours. A seed goes through toLab() to a hue and a chroma, a Palette
 * keeps such a pair, and tone() turns it into an sRGB colour of the wanted lightness. light() and
 * dark() build their schemes on first use, and colors() picks between them by a flag. That flag
 * and the font family are plain globals without a lock.
 */
#include "ui/theme/Theme.h"

#include <QFontDatabase>
#include <cmath>

namespace halvo {

namespace {

// Tonal palettes in CIE L*C*h: a tone is the lightness L*, so tone 40 of any hue has the
// same perceived lightness. Chroma that falls outside sRGB is reduced until it fits.
struct Lab {
    double l, a, b;
};

double srgbToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double linearToSrgb(double c) { return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }

constexpr double kXn = 0.95047, kYn = 1.0, kZn = 1.08883;

// The cube root and the straight line meet at t = 216/24389, where both give 6/29: 24389/27 * t is
// 8, and (8 + 16) / 116 = 6/29. labFInv() must switch at the same point, so it tests the cube of
// its argument.
double labF(double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116; }
double labFInv(double t) {
    const double t3 = t * t * t;
    return t3 > 216.0 / 24389.0 ? t3 : (116 * t - 16) / (24389.0 / 27.0);
}

Lab toLab(const QColor& c) {
    const double r = srgbToLinear(c.redF()), g = srgbToLinear(c.greenF()), b = srgbToLinear(c.blueF());
    const double x = 0.4124 * r + 0.3576 * g + 0.1805 * b;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = 0.0193 * r + 0.1192 * g + 0.9505 * b;
    const double fx = labF(x / kXn), fy = labF(y / kYn), fz = labF(z / kZn);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// sRGB of a Lab colour; false when it lies outside the gamut.
bool fromLab(const Lab& lab, double rgb[3]) {
    const double fy = (lab.l + 16) / 116, fx = fy + lab.a / 500, fz = fy - lab.b / 200;
    const double x = kXn * labFInv(fx), y = kYn * labFInv(fy), z = kZn * labFInv(fz);
    const double lin[3] = {3.2406 * x - 1.5372 * y - 0.4986 * z, -0.9689 * x + 1.8758 * y + 0.0415 * z,
                           0.0557 * x - 0.2040 * y + 1.0570 * z};
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        // The matrices are rounded to four digits, so a colour on the edge can miss 0..1 slightly:
        // white gives a green of about 1.00008. Without this tolerance tone() would take it for a
        // colour that does not fit.
        if (lin[i] < -1e-4 || lin[i] > 1.0001) inside = false;
        // Filled in even when the result is false, with the channels clipped.
        rgb[i] = std::clamp(linearToSrgb(std::clamp(lin[i], 0.0, 1.0)), 0.0, 1.0);
    }
    return inside;
}

// Hue and lightness stay and chroma gives way. When the full chroma does not fit, lo moves up to
// values that fit and hi down to values that do not; 24 halvings narrow a span of 40 to about
// 0.000002.
QColor tone(double hueDeg, double chroma, double t) {
    const double h = hueDeg * M_PI / 180.0;
    double rgb[3];
    double lo = 0, hi = chroma;
    if (fromLab({t, chroma * std::cos(h), chroma * std::sin(h)}, rgb)) return QColor::fromRgbF(rgb[0], rgb[1], rgb[2]);
    for (int i = 0; i < 24; ++i) {
        const double mid = (lo + hi) / 2;
        if (fromLab({t, mid * std::cos(h), mid * std::sin(h)}, rgb)) lo = mid;
        else hi = mid;
    }
    // The last value tried may have been a rejected one, so rgb is computed again from lo.
    fromLab({t, lo * std::cos(h), lo * std::sin(h)}, rgb);
    return QColor::fromRgbF(rgb[0], rgb[1], rgb[2]);
}

struct Palette {
    double hue, chroma;
    QColor operator()(double t) const { return tone(hue, chroma, t); }
};

bool g_dark = false;
QString g_family;

}  // namespace

ColorScheme Theme::fromSeed(QColor seed, bool dark) {
    const Lab s = toLab(seed);
    // atan2 gives -180..180 degrees; adding 360 before the remainder brings it to 0..360, so -135
    // becomes 225.
    const double hue = std::fmod(std::atan2(s.b, s.a) * 180.0 / M_PI + 360.0, 360.0);
    const double chroma = std::hypot(s.a, s.b);
    // The lower bound keeps the primary colour vivid when the seed is dull. The seed's lightness
    // is not used, so the seed itself need not appear in the scheme.
    const Palette p{hue, std::max(chroma, 40.0)};
    const Palette sp{hue, 14};
    const Palette tp{std::fmod(hue + 60.0, 360.0), 22};
    const Palette n{hue, 3};
    const Palette nv{hue, 7};
    // A fixed hue, so errors look the same whatever the seed.
    const Palette ep{30, 75};

    ColorScheme c;
    c.dark = dark;
    // Each accent fill and its "on" colour lie 60 or 80 tones apart, here 40 with 100 and 90 with
    // 10, which keeps text readable. The dark branch keeps at least 60 as well. Change both tones
    // of a pair together.
    if (!dark) {
        c.primary = p(40), c.onPrimary = p(100), c.primaryContainer = p(90), c.onPrimaryContainer = p(10);
        c.secondary = sp(40), c.onSecondary = sp(100), c.secondaryContainer = sp(90), c.onSecondaryContainer = sp(10);
        c.tertiary = tp(40), c.onTertiary = tp(100), c.tertiaryContainer = tp(90), c.onTertiaryContainer = tp(10);
        c.error = ep(40), c.onError = ep(100), c.errorContainer = ep(90), c.onErrorContainer = ep(10);
        c.surface = n(98), c.onSurface = n(10), c.onSurfaceVariant = nv(30);
        c.surfaceContainerLowest = n(100), c.surfaceContainerLow = n(96), c.surfaceContainer = n(94);
        c.surfaceContainerHigh = n(92), c.surfaceContainerHighest = n(90);
        c.outline = nv(50), c.outlineVariant = nv(80);
        c.inverseSurface = n(20), c.onInverseSurface = n(95), c.inversePrimary = p(80);
        c.warning = QColor::fromRgba(0xFF915C04);
    } else {
        c.primary = p(80), c.onPrimary = p(20), c.primaryContainer = p(30), c.onPrimaryContainer = p(90);
        c.secondary = sp(80), c.onSecondary = sp(20), c.secondaryContainer = sp(30), c.onSecondaryContainer = sp(90);
        c.tertiary = tp(80), c.onTertiary = tp(20), c.tertiaryContainer = tp(30), c.onTertiaryContainer = tp(90);
        c.error = ep(80), c.onError = ep(20), c.errorContainer = ep(30), c.onErrorContainer = ep(90);
        c.surface = n(6), c.onSurface = n(90), c.onSurfaceVariant = nv(80);
        // From lowest to highest the containers get lighter here (4 to 22), while in the light
        // scheme they get darker (100 to 90).
        c.surfaceContainerLowest = n(4), c.surfaceContainerLow = n(10), c.surfaceContainer = n(12);
        c.surfaceContainerHigh = n(17), c.surfaceContainerHighest = n(22);
        c.outline = nv(60), c.outlineVariant = nv(30);
        c.inverseSurface = n(90), c.onInverseSurface = n(20), c.inversePrimary = p(40);
        c.warning = QColor::fromRgba(0xFFE3A544);
    }
    c.shadow = QColor(0, 0, 0);
    c.scrim = QColor(0, 0, 0);
    c.success = QColor::fromRgba(0xFF369638);
    c.onSuccess = QColor(255, 255, 255);
    return c;
}

const ColorScheme& Theme::light() {
    static const ColorScheme s = fromSeed(QColor::fromRgba(kSeed), false);
    return s;
}

// Differs from fromSeed(kSeed, true) in primary and error; the colours drawn on them stay the
// generated ones.
const ColorScheme& Theme::dark() {
    static const ColorScheme s = [] {
        ColorScheme c = fromSeed(QColor::fromRgba(kSeed), true);
        // The brand's dark primary and error, as the notices and dialogs are drawn with them.
        c.primary = QColor::fromRgba(0xFF6DD7DE);
        c.error = QColor::fromRgba(0xFFFF8F91);
        return c;
    }();
    return s;
}

const ColorScheme& Theme::colors() { return g_dark ? dark() : light(); }
// Changes the flag and nothing else: palette, application font and repaint follow in
// ThemeManager::applyDark(). A reference taken earlier from colors() still names the former
// scheme.
void Theme::setCurrent(bool dark) { g_dark = dark; }

QString Theme::fontFamily() {
    if (g_family.isEmpty()) return QStringLiteral("DejaVu Sans");
    return g_family;
}
void Theme::setFontFamily(const QString& family) { g_family = family; }

QFont Theme::font(TextStyle style, int weight) {
    struct Metrics {
        int px;
        int weight;
    };
    // This value stands in for a style the switch does not list.
    Metrics m{14, QFont::Normal};
    switch (style) {
    case TextStyle::HeadlineSmall: m = {24, QFont::Normal}; break;
    case TextStyle::TitleLarge: m = {22, QFont::Normal}; break;
    case TextStyle::TitleMedium: m = {16, QFont::Medium}; break;
    case TextStyle::TitleSmall: m = {14, QFont::Medium}; break;
    case TextStyle::BodyLarge: m = {16, QFont::Normal}; break;
    case TextStyle::BodyMedium: m = {14, QFont::Normal}; break;
    case TextStyle::BodySmall: m = {12, QFont::Normal}; break;
    case TextStyle::LabelLarge: m = {14, QFont::Medium}; break;
    case TextStyle::LabelMedium: m = {12, QFont::Medium}; break;
    case TextStyle::LabelSmall: m = {11, QFont::Medium}; break;
    case TextStyle::Caption: m = {14, QFont::Normal}; break;
    case TextStyle::Headline7: m = {18, QFont::Normal}; break;
    }
    QFont f(fontFamily());
    f.setPixelSize(m.px);
    // A positive weight replaces the style's own, so 700 makes BodySmall bold; the default -1
    // keeps it.
    f.setWeight(static_cast<QFont::Weight>(weight > 0 ? weight : m.weight));
    return f;
}

QFont Theme::monoFont(int pixelSize, int weight) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(pixelSize);
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

// The opacity replaces the alpha c already has and is not multiplied with it: a half-transparent
// colour at 0.5 stays at 0.5.
QColor Theme::alpha(const QColor& c, double opacity) {
    QColor out = c;
    out.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    return out;
}

QColor Theme::blend(const QColor& over, const QColor& under, double opacity) {
    const double o = std::clamp(opacity, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(over.redF() * o + under.redF() * (1 - o)),
                            static_cast<float>(over.greenF() * o + under.greenF() * (1 - o)),
                            static_cast<float>(over.blueF() * o + under.blueF() * (1 - o)));
}

}  // namespace halvo
