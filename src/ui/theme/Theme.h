#pragma once
// The one look of the client: colour roles generated from the brand seed for light and
// dark, text styles, spacing and radius tokens. Page code takes colours, sizes and fonts
// from here only; ThemeManager pushes the current theme into the palette, the style and
// the application style sheet.
#include <QColor>
#include <QFont>

namespace halvo {

struct ColorScheme {
    bool dark = false;
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, onSurface, onSurfaceVariant;
    QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh, surfaceContainerHighest;
    QColor outline, outlineVariant;
    QColor inverseSurface, onInverseSurface, inversePrimary;
    QColor shadow, scrim;
    // Link problems (amber) and the standard green action button.
    QColor warning, success, onSuccess;
    // Muted text: on-surface-variant.
    QColor secondaryText() const { return onSurfaceVariant; }
};

// Spacing tokens (logical pixels).
namespace Space {
inline constexpr int xxs = 2, xs = 4, s = 8, sm = 10, m = 12, ml = 14, l = 16, lx = 18, xl = 20, xxl = 24, xxxl = 28,
                     huge = 32;
}
// Corner radius tokens.
namespace Radius {
inline constexpr int xs = 2, s = 6, sm = 8, m = 10, l = 12, lm = 14, xl = 16, xxl = 20;
}
// Fixed component sizes.
namespace Size {
inline constexpr int appBar = 56, badge = 36, heroIcon = 64, avatar = 40, iconS = 16, iconM = 18, iconL = 20,
                     iconXL = 24, iconTile = 26, iconHero = 32, drawerPanel = 280, buttonHeight = 40, bigButton = 52,
                     ceButton = 44, wheelHeight = 200, flagBox = 48, check = 24;
}

enum class TextStyle {
    HeadlineSmall,  // 24
    TitleLarge,     // 22
    TitleMedium,    // 16
    TitleSmall,     // 14
    BodyLarge,      // 16
    BodyMedium,     // 14
    BodySmall,      // 12
    LabelLarge,     // 14
    LabelMedium,    // 12
    LabelSmall,     // 11
    Caption,        // 14, for older module screens
    Headline7,      // 18, for older module screens
};

class Theme {
public:
    static constexpr quint32 kSeed = 0xFF0AA7B2;

    static const ColorScheme& light();
    static const ColorScheme& dark();
    // The scheme in effect (light until ThemeManager applied another).
    static const ColorScheme& colors();
    static bool isDark() { return colors().dark; }
    static void setCurrent(bool dark);

    // The family every text uses: "Vazirmatn" when embedded, else the DejaVu fallback.
    static QString fontFamily();
    static void setFontFamily(const QString& family);
    static QFont font(TextStyle style, int weight = -1);
    static QFont monoFont(int pixelSize, int weight = QFont::Normal);

    // A colour at an opacity (0..1), for tints.
    static QColor alpha(const QColor& c, double opacity);
    // c1 laid over c2 at opacity (an opaque tint of a surface).
    static QColor blend(const QColor& over, const QColor& under, double opacity);

    // Generated from a seed; exposed for tests.
    static ColorScheme fromSeed(QColor seed, bool dark);
};

}  // namespace halvo
