#include "ui/theme/ThemeManager.h"

#include "app/l10n/Localization.h"
#include "ui/theme/AppFonts.h"
#include "ui/theme/Theme.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QScrollArea>
#include <QStyleFactory>
#include <QStyleOption>

namespace halvo {

namespace {

class HalvoStyle final : public QProxyStyle {
public:
    HalvoStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const override {
        switch (m) {
        case PM_LayoutHorizontalSpacing:
        case PM_LayoutVerticalSpacing: return Space::s;
        case PM_SmallIconSize: return Size::iconM;
        case PM_ButtonIconSize: return Size::iconM;
        case PM_ToolBarIconSize: return Size::iconXL;
        default: return QProxyStyle::pixelMetric(m, opt, w);
        }
    }
    // A page's scroll area is no stop of its own for Tab: it draws no focus, so the key
    // seemed to vanish there once on every page. Its content keeps Tab, and Page Up/Down
    // and the arrows still reach the area from the focused widget inside it.
    void polish(QWidget* w) override {
        QProxyStyle::polish(w);
        if (auto* area = qobject_cast<QScrollArea*>(w); area && (area->focusPolicy() & Qt::TabFocus))
            area->setFocusPolicy(Qt::ClickFocus);
    }
    using QProxyStyle::polish;

    int styleHint(StyleHint h, const QStyleOption* opt, const QWidget* w, QStyleHintReturn* ret) const override {
        switch (h) {
        case SH_DialogButtonBox_ButtonsHaveIcons: return 0;
        case SH_UnderlineShortcut: return 0;
        default: return QProxyStyle::styleHint(h, opt, w, ret);
        }
    }
    // Radio marks and check boxes in the theme's colours: Fusion outlines them with a
    // darker shade of the window, which vanishes on a dark surface.
    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const override {
        if (pe != PE_IndicatorRadioButton && pe != PE_IndicatorCheckBox)
            return QProxyStyle::drawPrimitive(pe, opt, p, w);
        const ColorScheme& c = Theme::colors();
        const bool enabled = opt->state & State_Enabled;
        const bool on = opt->state & State_On;
        const bool partial = opt->state & State_NoChange;
        const auto shade = [enabled](const QColor& col) { return enabled ? col : Theme::alpha(col, 0.38); };
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const qreal side = std::min(opt->rect.width(), opt->rect.height()) - 2;
        QRectF box(0, 0, side, side);
        box.moveCenter(QRectF(opt->rect).center());
        if (pe == PE_IndicatorRadioButton) {
            p->setPen(QPen(shade(on ? c.primary : c.onSurfaceVariant), 2));
            p->setBrush(Qt::NoBrush);
            p->drawEllipse(box.adjusted(1, 1, -1, -1));
            if (on) {
                p->setPen(Qt::NoPen);
                p->setBrush(shade(c.primary));
                p->drawEllipse(box.center(), side * 0.24, side * 0.24);
            }
        } else if (on || partial) {
            p->setPen(Qt::NoPen);
            p->setBrush(shade(c.primary));
            p->drawRoundedRect(box, 3, 3);
            p->setPen(QPen(shade(c.onPrimary), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            if (partial) {
                p->drawLine(QPointF(box.left() + side * 0.25, box.center().y()),
                            QPointF(box.right() - side * 0.25, box.center().y()));
            } else {
                const QPointF pts[] = {{box.left() + side * 0.22, box.top() + side * 0.52},
                                       {box.left() + side * 0.42, box.top() + side * 0.72},
                                       {box.left() + side * 0.78, box.top() + side * 0.30}};
                p->drawPolyline(pts, 3);
            }
        } else {
            p->setPen(QPen(shade(c.onSurfaceVariant), 2));
            p->setBrush(Qt::NoBrush);
            p->drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
        }
        p->restore();
    }
};

QString rgba(const QColor& c) {
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QPalette paletteFor(const ColorScheme& c) {
    QPalette p;
    p.setColor(QPalette::Window, c.surface);
    p.setColor(QPalette::WindowText, c.onSurface);
    p.setColor(QPalette::Base, c.surface);
    p.setColor(QPalette::AlternateBase, c.surfaceContainer);
    p.setColor(QPalette::Text, c.onSurface);
    p.setColor(QPalette::PlaceholderText, Theme::alpha(c.onSurfaceVariant, 0.72));
    p.setColor(QPalette::Button, c.surfaceContainerHigh);
    p.setColor(QPalette::ButtonText, c.onSurface);
    p.setColor(QPalette::Highlight, c.primary);
    p.setColor(QPalette::HighlightedText, c.onPrimary);
    p.setColor(QPalette::Link, c.primary);
    p.setColor(QPalette::ToolTipBase, c.inverseSurface);
    p.setColor(QPalette::ToolTipText, c.onInverseSurface);
    p.setColor(QPalette::BrightText, c.onError);
    p.setColor(QPalette::Light, c.surfaceContainerLowest);
    p.setColor(QPalette::Midlight, c.surfaceContainerLow);
    p.setColor(QPalette::Mid, c.outlineVariant);
    p.setColor(QPalette::Dark, c.outline);
    p.setColor(QPalette::Shadow, c.shadow);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, Theme::alpha(c.onSurface, 0.38));
    return p;
}

}  // namespace

ThemeManager& ThemeManager::instance() {
    static ThemeManager* m = new ThemeManager;  // lives for the process
    return *m;
}

void ThemeManager::ensureInstalled() {
    if (m_installed) return;
    m_installed = true;
    Theme::setFontFamily(appFontFamily());
    QApplication::setStyle(new HalvoStyle);
    applyDark(false);
}

void ThemeManager::attach(ThemeController* controller) {
    ensureInstalled();
    if (!controller) {
        applyThemeMode(ThemeMode::System);
        return;
    }
    controller->setHost(this);
    applyThemeMode(controller->themeMode());
    applyLocale(controller->locale());
}

bool ThemeManager::systemPrefersDark() const {
    // The platform's own palette tells whether the desktop runs dark.
    const QPalette sys = QApplication::style() ? QApplication::style()->standardPalette() : QPalette();
    return sys.color(QPalette::Window).lightness() < 128;
}

void ThemeManager::applyThemeMode(ThemeMode mode) {
    ensureInstalled();
    m_mode = mode;
    applyDark(mode == ThemeMode::Dark || (mode == ThemeMode::System && systemPrefersDark()));
}

void ThemeManager::applyDark(bool dark) {
    Theme::setCurrent(dark);
    const ColorScheme& c = Theme::colors();
    QFont f = Theme::font(TextStyle::BodyMedium);
    QApplication::setFont(f);
    QApplication::setPalette(paletteFor(c));
    // Setting a style sheet styles every widget again, even with the same text: start-up
    // applies the light theme first and then the chosen one, most often the same.
    const QString sheet = styleSheetFor(dark);
    if (qApp->styleSheet() != sheet) qApp->setStyleSheet(sheet);
    Q_EMIT themeApplied(dark);
}

void ThemeManager::applyLocale(const std::optional<AppLocale>& /*locale*/) {
    // Direction follows the language of the text set shown, as the locale describes it.
    const QLocale shown(Localization::activeLanguage());
    QGuiApplication::setLayoutDirection(shown.textDirection() == Qt::RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
}

QString ThemeManager::styleSheetFor(bool dark) {
    const ColorScheme& c = dark ? Theme::dark() : Theme::light();
    const QColor fieldFill = dark ? Theme::alpha(c.surfaceContainerHighest, 0.46) : c.surface;
    QString s;
    s += QStringLiteral(
             "QPushButton{border-radius:%1px;padding:%2px %3px;font-weight:600;min-height:%4px;text-align:center;}"
             "QPushButton[kind=\"filled\"]{background:%5;color:%6;border:none;}"
             "QPushButton[kind=\"filled\"]:disabled{background:%7;color:%8;}"
             "QPushButton[kind=\"danger\"]{background:%9;color:%10;border:none;}"
             "QPushButton[kind=\"danger\"]:disabled{background:%15;color:%16;}"
             "QPushButton[kind=\"outlined\"]{background:transparent;color:%5;border:1px solid %11;}"
             "QPushButton[kind=\"text\"]{background:transparent;color:%5;border:none;padding:%12px %13px;}"
             "QPushButton[kind=\"text\"]:hover,QPushButton[kind=\"outlined\"]:hover{background:%14;}")
             .arg(Radius::l)
             .arg(Space::s)
             .arg(Space::l)
             .arg(Size::buttonHeight - 2 * Space::s)
             .arg(rgba(c.primary), rgba(c.onPrimary), rgba(Theme::alpha(c.onSurface, 0.12)),
                  rgba(Theme::alpha(c.onSurface, 0.38)), rgba(c.error), rgba(c.onError), rgba(c.outline))
             .arg(Space::sm / 2)
             .arg(Space::m)
             .arg(rgba(Theme::alpha(c.primary, 0.08)))
             // A disabled danger button is the button at 35 % over the surface.
             .arg(rgba(Theme::blend(c.error, c.surface, 0.35)), rgba(Theme::blend(c.onError, c.surface, 0.35)));
    s += QStringLiteral(
             "QLineEdit{background:%1;border:1px solid %2;border-radius:%3px;padding:%4px %5px;color:%6;}"
             "QLineEdit:focus{border:2px solid %7;}"
             "QLineEdit:disabled{border:1px solid %8;}"
             "QLineEdit[error=\"true\"]{border:1px solid %9;}"
             "QLineEdit[dense=\"true\"]{padding:%10px %5px;}")
             .arg(rgba(fieldFill), rgba(Theme::alpha(c.outlineVariant, 0.9)))
             .arg(Radius::lm)
             .arg(Space::ml - Space::xs)
             .arg(Space::l - Space::xs)
             .arg(rgba(c.onSurface), rgba(c.primary), rgba(Theme::alpha(c.outlineVariant, 0.45)), rgba(c.error))
             .arg(Space::xs);
    s += QStringLiteral(
             "QToolButton[kind=\"icon\"]{border:none;background:transparent;border-radius:%1px;padding:%2px;}"
             "QToolButton[kind=\"icon\"]:hover{background:%3;}"
             "QPushButton[kind=\"success\"]{background:%6;color:%7;border:none;border-radius:%8px;font-weight:700;font-"
             "size:14pt;}"
             "QToolTip{background:%4;color:%5;border:none;padding:%2px;}"
             "QScrollArea{background:transparent;border:none;}"
             "QScrollArea>QWidget>QWidget{background:transparent;}")
             .arg(Radius::xxl)
             .arg(Space::xs)
             .arg(rgba(Theme::alpha(c.onSurface, 0.08)), rgba(c.inverseSurface), rgba(c.onInverseSurface),
                  rgba(c.success), rgba(c.onSuccess))
             .arg(Radius::s);
    s += QStringLiteral(
             "QScrollBar:vertical{background:transparent;width:%1px;margin:0;}"
             "QScrollBar::handle:vertical{background:%2;border-radius:%3px;min-height:%4px;}"
             "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}"
             "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}")
             .arg(Space::s)
             .arg(rgba(c.outlineVariant))
             .arg(Radius::xs + 1)
             .arg(Size::iconXL);
    return s;
}

}  // namespace halvo
