/*
 * Paints the building blocks of the module settings hub: tappable rows, the cards that group them,
 * a connection chip and a plain icon box. Small lookup functions turn a row, section or module
 * type into a HubIcon, and paintHubIcon strokes it in whatever box the widget gives. The widgets
 * measure and paint with the same fonts and constants, so a size changed on one side must change
 * on the other. Rows and chip compute positions themselves and mirror them for right-to-left
 * pages.
 */
#include "ui/module/settings/HubWidgets.h"

#include "ui/kit/GlyphCanvas.h"
#include "ui/theme/Theme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

namespace halvo::modsettings {

// The switch has no default label, so a compiler that warns about unhandled enum values can point
// to a row added to the enum but not here. The return after it covers a value outside the listed
// cases.
HubIcon rowIcon(HubRow row) {
    switch (row) {
    case HubRow::generalSettings: return HubIcon::gear;
    case HubRow::networkSettings: return HubIcon::wifi;
    case HubRow::inputs: return HubIcon::input;
    case HubRow::notifications: return HubIcon::bell;
    case HubRow::events: return HubIcon::events;
    case HubRow::internetConnection: return HubIcon::cloud;
    case HubRow::mqtt: return HubIcon::arrows;
    case HubRow::modbus: return HubIcon::server;
    case HubRow::localPassword: return HubIcon::padlock;
    case HubRow::sharing: return HubIcon::personPlus;
    case HubRow::zonesKeyfobs: return HubIcon::motion;
    case HubRow::securitySettings: return HubIcon::shield;
    case HubRow::scenes: return HubIcon::wand;
    case HubRow::advancedControllers: return HubIcon::sliders;
    case HubRow::irRemotes: return HubIcon::remote;
    case HubRow::rfSignals: return HubIcon::waves;
    case HubRow::simUsers: return HubIcon::sim;
    case HubRow::setTime: return HubIcon::clock;
    case HubRow::deviceInfo: return HubIcon::info;
    case HubRow::update: return HubIcon::download;
    }
    return HubIcon::gear;
}

HubIcon sectionIcon(HubSection section) {
    switch (section) {
    case HubSection::general: return HubIcon::tune;
    case HubSection::connectivity: return HubIcon::network;
    case HubSection::security: return HubIcon::shield;
    case HubSection::automation: return HubIcon::sparkles;
    case HubSection::device: return HubIcon::chip;
    }
    return HubIcon::tune;
}

// A type outside these two pairs gets the board, so a newly added type still shows a picture.
HubIcon moduleTypeIcon(const ModuleType& type) {
    if (type == ModuleType::NIVO || type == ModuleType::NIVOPRO) return HubIcon::drop;
    if (type == ModuleType::DOVA || type == ModuleType::PELI) return HubIcon::bolt;
    return HubIcon::board;
}

namespace {

// Arc angles are in degrees, counterclockwise from three o'clock, and a negative sweep runs
// clockwise. The left arc climbs from (6.5, 18) to (6.5, 11), the middle one passes over the top,
// and the right one comes down to (18, 18). Closing the path back to (7, 18) draws the flat base.
void cloudPath(QPainter& p) {
    QPainterPath path;
    path.moveTo(7, 18);
    path.arcTo(QRectF(3, 11, 7, 7), 270, -180);
    path.arcTo(QRectF(6, 5, 11, 11), 160, -150);
    path.arcTo(QRectF(14, 10, 8, 8), 90, -180);
    path.closeSubpath();
    p.drawPath(path);
}

void shieldPath(QPainter& p) {
    QPainterPath path;
    path.moveTo(12, 3);
    path.lineTo(19, 6);
    path.lineTo(19, 11);
    // The outline is symmetric about x = 12: this curve leaves the right edge at x = 19 for the
    // tip at (12, 21), and the next one mirrors it up to x = 5.
    path.cubicTo(19, 16, 16, 19, 12, 21);
    path.cubicTo(8, 19, 5, 16, 5, 11);
    path.lineTo(5, 6);
    path.closeSubpath();
    p.drawPath(path);
}

}  // namespace

// The glyph coordinates below are not widget pixels: cv maps them onto box, which is why direct
// calls on p and calls on cv can be mixed in one icon. Callers keep using the same painter in
// widget coordinates afterwards, but set their own pen and brush again before drawing more.
void paintHubIcon(QPainter& p, HubIcon icon, const QRectF& box, const QColor& color) {
    GlyphCanvas cv(p, box, color, 1.8, false, GlyphCanvas::Fit::Stretch);
    const auto dot = [&](double x, double y, double r = 1.3) { cv.dot(x, y, r); };
    switch (icon) {
    case HubIcon::gear: {
        p.drawEllipse(QPointF(12, 12), 3, 3);
        // Eight teeth, 45 degrees apart, run from the ring at radius 6 out to 8.5. For i = 1 the
        // tooth goes from about (16.2, 16.2) to (18.0, 18.0).
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            p.drawLine(QPointF(12 + 6 * std::cos(a), 12 + 6 * std::sin(a)),
                       QPointF(12 + 8.5 * std::cos(a), 12 + 8.5 * std::sin(a)));
        }
        p.drawEllipse(QPointF(12, 12), 6, 6);
        break;
    }
    case HubIcon::wifi:
        // The three arcs share the dot's point (12, 19) and differ in radius alone, which keeps
        // them concentric.
        cv.arc(12, 19, 14, 45, 90);
        cv.arc(12, 19, 9.5, 45, 90);
        cv.arc(12, 19, 5, 45, 90);
        dot(12, 19);
        break;
    case HubIcon::input:
        p.drawRoundedRect(QRectF(4, 8, 16, 10), 2, 2);
        p.drawLine(QPointF(9, 8), QPointF(9, 4));
        p.drawLine(QPointF(15, 8), QPointF(15, 4));
        p.drawLine(QPointF(12, 18), QPointF(12, 21));
        break;
    case HubIcon::bell: {
        QPainterPath path;
        path.moveTo(5, 17);
        path.lineTo(19, 17);
        path.lineTo(17, 14);
        path.lineTo(17, 10);
        // The arc starts at (17, 9) and sweeps counterclockwise over the top to (7, 9). arcTo
        // first joins the current point (17, 10) to that start with a straight line, so the side
        // needs no step of its own.
        path.arcTo(QRectF(7, 4, 10, 10), 0, 180);
        path.lineTo(7, 14);
        path.closeSubpath();
        p.drawPath(path);
        p.drawLine(QPointF(10.5, 20), QPointF(13.5, 20));
        break;
    }
    case HubIcon::events:
        p.drawRoundedRect(QRectF(4, 5, 16, 15), 2, 2);
        p.drawLine(QPointF(4, 9), QPointF(20, 9));
        p.drawLine(QPointF(8, 13), QPointF(16, 13));
        p.drawLine(QPointF(8, 16), QPointF(13, 16));
        break;
    case HubIcon::cloud: cloudPath(p); break;
    case HubIcon::cloudCheck:
        cloudPath(p);
        cv.polyline({{9.5, 13}, {11.5, 15}, {15, 11}});
        break;
    case HubIcon::cloudOff:
        cloudPath(p);
        p.drawLine(QPointF(4, 4), QPointF(20, 20));
        break;
    case HubIcon::arrows:
        p.drawLine(QPointF(4, 8), QPointF(19, 8));
        cv.polyline({{15, 4.5}, {19, 8}, {15, 11.5}});
        p.drawLine(QPointF(20, 16), QPointF(5, 16));
        cv.polyline({{9, 12.5}, {5, 16}, {9, 19.5}});
        break;
    case HubIcon::server:
        // Units 5 high start 6 apart, which leaves a gap of 1 between them. The lamp sits at half
        // height: 6.5, 12.5 and 18.5.
        for (double y : {4.0, 10.0, 16.0}) {
            p.drawRoundedRect(QRectF(4, y, 16, 5), 1.5, 1.5);
            dot(7.5, y + 2.5, 0.9);
        }
        break;
    case HubIcon::padlock:
        p.drawRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
        cv.shackle(8, 16, 8, 11, 11);
        break;
    case HubIcon::personPlus:
        p.drawEllipse(QPointF(10, 8), 3.5, 3.5);
        // QPainter::drawArc counts in sixteenths of a degree, unlike arcTo on a path, so 180 * 16
        // is a half turn. It draws the upper half of the ellipse as the shoulders.
        p.drawArc(QRectF(3, 14, 14, 12), 0, 180 * 16);
        p.drawLine(QPointF(19, 6), QPointF(19, 12));
        p.drawLine(QPointF(16, 9), QPointF(22, 9));
        break;
    case HubIcon::motion:
        dot(12, 12, 2);
        p.drawEllipse(QPointF(12, 12), 5, 5);
        cv.arc(12, 12, 9, 20, 140);
        cv.arc(12, 12, 9, 200, 140);
        break;
    case HubIcon::shield:
        shieldPath(p);
        cv.polyline({{9, 12}, {11, 14}, {15, 10}});
        break;
    case HubIcon::wand:
        p.drawLine(QPointF(5, 19), QPointF(15, 9));
        p.drawLine(QPointF(17, 3), QPointF(17, 7));
        p.drawLine(QPointF(15, 5), QPointF(19, 5));
        p.drawLine(QPointF(20, 10), QPointF(20, 12));
        p.drawLine(QPointF(19, 11), QPointF(21, 11));
        break;
    case HubIcon::sliders:
    case HubIcon::tune:
        p.drawLine(QPointF(4, 7), QPointF(20, 7));
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        p.drawLine(QPointF(4, 17), QPointF(20, 17));
        // Set after the lines and before the knobs, so the knobs are solid discs lying over the
        // lines.
        p.setBrush(color);
        p.drawEllipse(QPointF(9, 7), 1.8, 1.8);
        p.drawEllipse(QPointF(15, 12), 1.8, 1.8);
        p.drawEllipse(QPointF(7, 17), 1.8, 1.8);
        break;
    case HubIcon::remote:
        p.drawRoundedRect(QRectF(8, 3, 8, 18), 2.5, 2.5);
        dot(12, 7);
        p.drawLine(QPointF(10.5, 12), QPointF(13.5, 12));
        p.drawLine(QPointF(10.5, 15), QPointF(13.5, 15));
        break;
    case HubIcon::waves:
    case HubIcon::radio:
        dot(12, 12, 1.8);
        // The right-hand arc spans -50 to 50 degrees and the left-hand one 130 to 230, so the two
        // sides mirror each other about the dot.
        cv.arc(12, 12, 5, -50, 100);
        cv.arc(12, 12, 5, 130, 100);
        cv.arc(12, 12, 9, -50, 100);
        cv.arc(12, 12, 9, 130, 100);
        break;
    case HubIcon::sim: {
        cv.outline({{6, 3}, {14, 3}, {18, 7}, {18, 21}, {6, 21}});
        p.drawRoundedRect(QRectF(9, 11, 6, 6), 1, 1);
        break;
    }
    case HubIcon::clock:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        cv.polyline({{12, 7}, {12, 12}, {15.5, 14}});
        break;
    case HubIcon::info:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.drawLine(QPointF(12, 11), QPointF(12, 16.5));
        dot(12, 7.8, 1.1);
        break;
    case HubIcon::download:
        p.drawLine(QPointF(12, 3), QPointF(12, 14));
        cv.polyline({{8, 10}, {12, 14}, {16, 10}});
        p.drawRoundedRect(QRectF(4, 16, 16, 5), 1.5, 1.5);
        break;
    case HubIcon::network:
        p.drawRoundedRect(QRectF(9, 3, 6, 5), 1, 1);
        p.drawRoundedRect(QRectF(3, 16, 6, 5), 1, 1);
        p.drawRoundedRect(QRectF(15, 16, 6, 5), 1, 1);
        cv.polyline({{12, 8}, {12, 12}, {6, 12}, {6, 16}});
        cv.polyline({{12, 12}, {18, 12}, {18, 16}});
        break;
    case HubIcon::sparkles: {
        QPainterPath star;
        // The four tips are (10, 4), (16, 11), (10, 18) and (4, 11). The control points lie close
        // to the centre (10, 11), which pulls the sides inward and gives the star its narrow
        // points.
        star.moveTo(10, 4);
        star.quadTo(11, 10, 16, 11);
        star.quadTo(11, 12, 10, 18);
        star.quadTo(9, 12, 4, 11);
        star.quadTo(9, 10, 10, 4);
        p.drawPath(star);
        p.drawLine(QPointF(18, 3), QPointF(18, 7));
        p.drawLine(QPointF(16, 5), QPointF(20, 5));
        p.drawLine(QPointF(18, 17), QPointF(18, 21));
        p.drawLine(QPointF(16, 19), QPointF(20, 19));
        break;
    }
    case HubIcon::chip:
        p.drawRoundedRect(QRectF(7, 7, 10, 10), 1.5, 1.5);
        // Each pass draws one pin on all four sides at the same offset, twelve pins in total. They
        // start at the body's edges, 7 and 17, and reach out to 3.5 and 20.5.
        for (double v : {9.5, 12.0, 14.5}) {
            p.drawLine(QPointF(v, 3.5), QPointF(v, 7));
            p.drawLine(QPointF(v, 17), QPointF(v, 20.5));
            p.drawLine(QPointF(3.5, v), QPointF(7, v));
            p.drawLine(QPointF(17, v), QPointF(20.5, v));
        }
        break;
    case HubIcon::drop: {
        QPainterPath path;
        path.moveTo(12, 3);
        path.cubicTo(16, 9, 18, 12, 18, 15);
        // Runs clockwise from (18, 15) through the bottom (12, 21) to (6, 15), exactly where the
        // curves on both sides meet it.
        path.arcTo(QRectF(6, 9, 12, 12), 0, -180);
        path.cubicTo(6, 12, 8, 9, 12, 3);
        p.drawPath(path);
        break;
    }
    case HubIcon::bolt: cv.outline({{13, 2.5}, {5.5, 13.5}, {11.5, 13.5}, {10.5, 21.5}, {18.5, 10}, {12.5, 10}}); break;
    case HubIcon::board:
        p.drawRoundedRect(QRectF(3.5, 5, 17, 14), 2, 2);
        cv.polyline({{7, 9}, {11, 9}, {13, 12}, {17, 12}});
        dot(7, 15, 1.1);
        dot(17, 15, 1.1);
        break;
    }
}

// ---- rows ----------------------------------------------------------------------------------

namespace {
// Pixel sizes shared by titleRect(), heightForWidth() and paintEvent(). The title gets its room
// from these sums while the icon, chevron and lock chip are placed from them, so a literal number
// in one place would let them overlap.
constexpr int kRowPadH = 12;
constexpr int kRowPadV = 10;
constexpr int kIconBox = 36;
constexpr int kChevron = 16;
constexpr int kLockChip = 21;

// Three titles are plain literals and read the same in every language; the others are looked up in
// the "ModuleSettingsV" translation context. That context must stay as it is for existing
// translations to be found.
QString rowTitle(HubRow row) {
    switch (row) {
    case HubRow::generalSettings: return QCoreApplication::translate("ModuleSettingsV", "General settings");
    case HubRow::networkSettings: return QCoreApplication::translate("ModuleSettingsV", "Network settings");
    case HubRow::inputs: return QCoreApplication::translate("ModuleSettingsV", "Inputs");
    case HubRow::notifications: return QCoreApplication::translate("ModuleSettingsV", "Notifications");
    case HubRow::events: return QCoreApplication::translate("ModuleSettingsV", "Events");
    case HubRow::internetConnection: return QCoreApplication::translate("ModuleSettingsV", "Internet connection");
    case HubRow::mqtt: return QCoreApplication::translate("ModuleSettingsV", "MQTT settings");
    case HubRow::modbus: return QCoreApplication::translate("ModuleSettingsV", "Modbus server");
    case HubRow::localPassword: return QStringLiteral("Local password");
    case HubRow::sharing: return QCoreApplication::translate("ModuleSettingsV", "Sharing");
    case HubRow::zonesKeyfobs: return QStringLiteral("Zones & Keyfobs");
    case HubRow::securitySettings: return QCoreApplication::translate("ModuleSettingsV", "Security settings");
    case HubRow::scenes: return QCoreApplication::translate("ModuleSettingsV", "Scenes");
    case HubRow::advancedControllers: return QCoreApplication::translate("ModuleSettingsV", "Advanced controllers");
    case HubRow::irRemotes: return QCoreApplication::translate("ModuleSettingsV", "IR remotes");
    case HubRow::rfSignals: return QStringLiteral("RF Signals");
    case HubRow::simUsers: return QCoreApplication::translate("ModuleSettingsV", "SIM users");
    case HubRow::setTime: return QCoreApplication::translate("ModuleSettingsV", "Set time");
    case HubRow::deviceInfo: return QCoreApplication::translate("ModuleSettingsV", "Device info");
    case HubRow::update: return QCoreApplication::translate("ModuleSettingsV", "Update");
    }
    return {};
}

QString sectionTitle(HubSection section) {
    switch (section) {
    case HubSection::general: return QCoreApplication::translate("ModuleSettingsV", "General");
    case HubSection::connectivity: return QCoreApplication::translate("ModuleSettingsV", "Connectivity");
    case HubSection::security: return QCoreApplication::translate("ModuleSettingsV", "Security");
    case HubSection::automation: return QCoreApplication::translate("ModuleSettingsV", "Automation");
    case HubSection::device: return QCoreApplication::translate("ModuleSettingsV", "Device");
    }
    return {};
}
}  // namespace

SettingRow::SettingRow(HubRowState state, QColor accent, QWidget* parent)
    : PaintedButton(QString(), parent), m_state(state), m_accent(accent), m_title(rowTitle(state.row)) {
    // A button's text marks its shortcut with "&": the "&" of a title is doubled there, or
    // "Zones & Keyfobs" would take Alt+Space. The row draws m_title itself.
    setText(QString(m_title).replace(u'&', QStringLiteral("&&")));
    // Gives assistive tools the title with its single "&" instead of the doubled one in the button
    // text.
    setAccessibleName(m_title);
    setProperty("locked", state.locked);
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The height is fixed for a given width but depends on it: this flag makes a layout ask
    // heightForWidth(), so a row can grow when its title wraps.
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

// Returns the title's horizontal span in left-to-right terms; the caller mirrors it and fills in
// the height. The start is 12 + 36 + 12 = 60. The end leaves room for the padding, the chevron
// and, on a locked row, the lock chip, with a gap before each. At a width of 80 the rest would be
// negative, so the floor of 40 applies.
QRect SettingRow::titleRect(int width) const {
    const int start = kRowPadH + kIconBox + kRowPadH;
    int end = kRowPadH + kChevron + Space::s;
    if (m_state.locked) end += kLockChip + Space::s;
    return QRect(start, 0, std::max(40, width - start - end), 0);
}

// Must use the same font as paintEvent(), or the row is measured for other text than it shows. The
// title counts as one or two lines, however far it wraps, and the inner max avoids a division by
// zero. With a line spacing of 20, one line gives max(36, 20) + 20 = 56 and two lines give 40 + 20
// = 60.
int SettingRow::heightForWidth(int width) const {
    const QFont f = Theme::font(TextStyle::TitleSmall, 600);
    const QFontMetrics fm(f);
    const QRect r = fm.boundingRect(titleRect(width), Qt::TextWordWrap, m_title);
    const int lines = std::min(2, std::max(1, r.height() / std::max(1, fm.lineSpacing())));
    return std::max(kIconBox, lines * fm.lineSpacing()) + 2 * kRowPadV;
}

QSize SettingRow::sizeHint() const { return {320, heightForWidth(320)}; }

void SettingRow::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Pressed wins over hovered: both may hold at once, and the stronger tint is then used.
    if (isDown() || hovered()) p.fillRect(rect(), Theme::alpha(c.onSurface, isDown() ? 0.10 : 0.04));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Rectangles are computed left to right and mirrored for right-to-left pages.
    const auto place = [&](QRect r) {
        // At a width of 320 the icon box at x = 12 moves to 320 - 12 - 36 = 272, which keeps its
        // 12 pixels from the other edge.
        return rtl ? QRect(width() - r.x() - r.width(), r.y(), r.width(), r.height()) : r;
    };
    const QColor ink = m_state.locked ? c.onSurfaceVariant : m_accent;
    const QRect box = place(QRect(kRowPadH, (height() - kIconBox) / 2, kIconBox, kIconBox));
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::alpha(ink, m_state.locked ? 0.08 : 0.13));
    p.drawRoundedRect(box, Radius::m, Radius::m);
    // The inset of 8.5 on every side leaves a 19 pixel icon inside the 36 pixel box.
    paintHubIcon(p, rowIcon(m_state.row), QRectF(box).adjusted(8.5, 8.5, -8.5, -8.5), ink);

    QRect title = titleRect(width());
    // titleRect() has height 0, so the rectangle is stretched over the whole row here; vertical
    // centring then works for one line and for two.
    title.setTop(0);
    title.setHeight(height());
    p.setFont(Theme::font(TextStyle::TitleSmall, 600));
    p.setPen(Theme::alpha(c.onSurface, m_state.locked ? 0.55 : 1.0));
    const QFontMetrics fm(p.font());
    QString shown = m_title;
    // Two lines are estimated as twice the title's width. With 200 pixels, a title of 390 stays
    // whole, while one of 420 is cut to 400 less an average character, which leaves a little slack
    // for the line break.
    if (fm.horizontalAdvance(shown) > title.width() * 2)
        shown = fm.elidedText(shown, Qt::ElideRight, title.width() * 2 - fm.averageCharWidth());
    p.drawText(place(title), Qt::AlignVCenter | Qt::AlignLeading | Qt::TextWordWrap, shown);

    // x is the left edge of the trailing item before mirroring and moves inward as items are
    // added. At a width of 320 the chevron starts at 292, and the lock chip at 271 less Space::s.
    int x = width() - kRowPadH - kChevron;
    const QRect chevron = place(QRect(x, (height() - kChevron) / 2, kChevron, kChevron));
    p.setPen(QPen(c.onSurfaceVariant, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF mid = QRectF(chevron).center();
    const double dir = rtl ? -1 : 1;  // points toward the reading end
    p.drawPolyline(QPolygonF({QPointF(mid.x() - 2.5 * dir, mid.y() - 5), QPointF(mid.x() + 2.5 * dir, mid.y()),
                              QPointF(mid.x() - 2.5 * dir, mid.y() + 5)}));
    if (m_state.locked) {
        x -= Space::s + kLockChip;
        const QRect chip = place(QRect(x, (height() - kLockChip) / 2, kLockChip, kLockChip));
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::alpha(c.onSurfaceVariant, 0.12));
        p.drawRoundedRect(chip, Radius::s, Radius::s);
        paintHubIcon(p, HubIcon::padlock, QRectF(chip).adjusted(4, 4, -4, -4), c.onSurfaceVariant);
    }
    // Drawn last, so that the row's own painting cannot cover it.
    paintFocusRing(p, QRectF(rect()).adjusted(2, 2, -2, -2), Radius::s);
}

// ---- section card --------------------------------------------------------------------------

SectionCard::SectionCard(HubSection section, QWidget* parent) : QFrame(parent), m_section(section) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, Space::m, 0, Space::xs);
    col->setSpacing(Space::xs);
    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(Space::l, 0, Space::l, 0);
    headerRow->setSpacing(Space::s);
    // Box and icon are both 15 pixels, so the icon fills the box without a margin. The transparent
    // fill set next makes HubIconBox skip its background.
    auto* icon = new HubIconBox(sectionIcon(section), 15, 0, 15, header);
    icon->setColors(Qt::transparent, Theme::colors().onSurfaceVariant);
    headerRow->addWidget(icon);
    m_title = new QLabel(header);
    m_title->setObjectName(QStringLiteral("sectionTitle"));
    m_title->setFont(Theme::font(TextStyle::LabelMedium, 700));
    headerRow->addWidget(m_title, 1);
    col->addWidget(header);
    // Without spacing the rows touch, so the top of one row is also the bottom of the one before,
    // where paintEvent() puts the divider.
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(0);
    col->addLayout(m_rows);
    // Writes into m_title, so it has to come after the label is created.
    setTitle(sectionTitle(section));
}

// Capitals are applied here, so callers and translations can keep normal case.
void SectionCard::setTitle(const QString& title) { m_title->setText(title.toUpper()); }

// The card becomes the row's parent and so owns it. Layout and m_list must receive rows in the
// same order, because the dividers are taken from the list's positions.
void SectionCard::addRow(SettingRow* row) {
    row->setParent(this);
    m_rows->addWidget(row);
    m_list << row;
}

void SectionCard::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c.outlineVariant, 1));
    p.setBrush(c.surfaceContainerLow);
    // The half pixel inset puts the centre of the one pixel border on pixel centres; on the bare
    // rectangle, half of it would fall outside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::xl, Radius::xl);
    // Dividers between rows, inset 62 at the start and 12 at the end.
    p.setPen(QPen(c.outlineVariant, 1));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Starts at 1 because a divider belongs above every row but the first: three rows get two
    // lines, and a card with one row or none gets no line.
    for (int i = 1; i < m_list.size(); ++i) {
        const int y = m_list[i]->geometry().top();
        // On a right-to-left page 400 wide the line runs from 338 to 12, so the wider inset stays
        // on the icon's side.
        const int start = rtl ? width() - 62 : 62;
        const int end = rtl ? 12 : width() - 12;
        p.drawLine(start, y, end, y);
    }
}

// ---- connection chip -----------------------------------------------------------------------

ConnectionChip::ConnectionChip(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Refreshes everything that depends on the kind: the accessible name, the size the layout reserves
// and the picture. changeEvent() calls it with the current kind to pick up new translations, so an
// early return for an unchanged kind would leave the old language's width and name in place.
void ConnectionChip::setKind(ChipKind kind) {
    m_kind = kind;
    setAccessibleName(text());
    updateGeometry();
    update();
}

// connected and localConnected share one text; icon() is what tells them apart, with a checked
// cloud against radio waves.
QString ConnectionChip::text() const {
    switch (m_kind) {
    case ChipKind::connected:
    case ChipKind::localConnected: return QCoreApplication::translate("ModuleSettingsV", "connected");
    case ChipKind::localOnly: return QStringLiteral("Local only");
    case ChipKind::online: return QStringLiteral("Online");
    case ChipKind::unreachable: return QCoreApplication::translate("ModuleSettingsV", "Unreachable");
    }
    return {};
}

QColor ConnectionChip::color() const {
    const ColorScheme& c = Theme::colors();
    switch (m_kind) {
    // A colour scheme may come without a valid tertiary colour; secondary then takes its place.
    case ChipKind::localOnly: return c.tertiary.isValid() ? c.tertiary : c.secondary;
    case ChipKind::unreachable: return c.onSurfaceVariant;
    default: return c.primary;
    }
}

HubIcon ConnectionChip::icon() const {
    switch (m_kind) {
    case ChipKind::connected: return HubIcon::cloudCheck;
    case ChipKind::localOnly:
    case ChipKind::localConnected: return HubIcon::radio;
    case ChipKind::online: return HubIcon::cloud;
    case ChipKind::unreachable: return HubIcon::cloudOff;
    }
    return HubIcon::cloud;
}

// Adds up the same parts that paintEvent() lays out: margin, 14 pixel icon, gap, text, margin. A
// text 60 wide therefore gets exactly 60 back once paintEvent() subtracts the rest, as long as
// both use the same font.
QSize ConnectionChip::sizeHint() const {
    const QFontMetrics fm(Theme::font(TextStyle::LabelMedium, 700));
    return {Space::m + 14 + Space::xs + fm.horizontalAdvance(text()) + Space::m, 28};
}

void ConnectionChip::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) setKind(m_kind);
    QWidget::changeEvent(e);
}

void ConnectionChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = color();
    p.setPen(QPen(Theme::alpha(ink, 0.35), 0.8));
    p.setBrush(Theme::alpha(ink, 0.12));
    // A radius of 20 is more than half of the 28 pixel height; Qt limits it to half the height
    // vertically, so the ends come out fully round.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int iconX = rtl ? width() - Space::m - 14 : Space::m;
    paintHubIcon(p, icon(), QRectF(iconX, (height() - 14) / 2.0, 14, 14), ink);
    p.setPen(ink);
    p.setFont(Theme::font(TextStyle::LabelMedium, 700));
    // Both cases have the same width. Only the start differs, since the icon takes the right end
    // on right-to-left pages.
    const QRect textRect = rtl ? QRect(Space::m, 0, width() - 2 * Space::m - 14 - Space::xs, height())
                               : QRect(Space::m + 14 + Space::xs, 0, width() - 2 * Space::m - 14 - Space::xs, height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeading, text());
}

// ---- icon box ------------------------------------------------------------------------------

HubIconBox::HubIconBox(HubIcon icon, int size, int radius, int iconSize, QWidget* parent)
    : QWidget(parent), m_icon(icon), m_radius(radius), m_iconSize(iconSize) {
    // The box is square, which paintEvent() relies on when it uses one offset for both axes.
    setFixedSize(size, size);
}

void HubIconBox::setColors(QColor fill, QColor ink) {
    m_fill = fill;
    m_ink = ink;
    update();
}

void HubIconBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_fill);
    // A fully transparent fill would draw nothing visible, so the background is skipped.
    if (m_fill.alpha() > 0) p.drawRoundedRect(rect(), m_radius, m_radius);
    // Centres the icon: a 36 pixel box with a 20 pixel icon gives an offset of 8, and equal sizes
    // give 0.
    const double off = (width() - m_iconSize) / 2.0;
    paintHubIcon(p, m_icon, QRectF(off, off, m_iconSize, m_iconSize), m_ink);
}

}  // namespace halvo::modsettings
