/*
 * Builds and paints the card of one device, and turns clicks, keys and menu choices into CardOp
 * values for a single callback, m_op. The constructor resolves the device's state once and lays
 * out everything from it and the list entry, so a changed entry needs a new card. The entry's show
 * value has three states, unset, true and false, and they decide which buttons and menu rows
 * appear. Colours are kept as roles: the painted parts look them up at each paint, while label and
 * chip text colours are fixed when built.
 */
#include "ui/devices/DeviceCard.h"

#include "core/util/Uncaught.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/DevCrashBadge.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/Kit.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/form/FlowLayout.h"
#include "ui/theme/Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvo::devices {

namespace {

Glyph deviceStateGlyph(StateKind k) {
    switch (k) {
    case StateKind::connected: return Glyph::Check;
    case StateKind::connecting: return Glyph::Sync;
    case StateKind::reachable: return Glyph::Wifi;
    case StateKind::offline: return Glyph::CloudOff;
    case StateKind::discovered: return Glyph::Sparkles;
    case StateKind::hidden: return Glyph::EyeOff;
    }
    // Reached only by a value outside the cases above, which all return.
    return Glyph::Circle;
}

QColor deviceAvatarFill(StateKind k) {
    const ColorScheme& c = Theme::colors();
    switch (k) {
    case StateKind::connected: return c.primaryContainer;
    case StateKind::discovered: return c.secondaryContainer;
    case StateKind::reachable:
    case StateKind::connecting: return c.tertiaryContainer;
    // Offline and hidden share this neutral fill; the icon and its colour tell them apart from the
    // other states.
    default: return c.surfaceContainerHighest;
    }
}

// The state icon in a circle with the state's dot at its bottom end corner.
class DeviceStateAvatar final : public QWidget {
public:
    DeviceStateAvatar(StateKind kind, StateColor color, QWidget* parent) : QWidget(parent), m_kind(kind), m_color(color) {
        setFixedSize(46, 46);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor col = stateColor(m_color);
        // The circle is inset by 1 so that its outline is not cut at the widget's edge: a pen 1
        // wide centred on x = 1 covers 0.5 to 1.5. The icon is centred by the same arithmetic, (46
        // - 22) / 2 = 12.
        const QRectF circle(1, 1, 44, 44);
        p.setPen(QPen(Theme::alpha(col, 0.35), 1));
        p.setBrush(deviceAvatarFill(m_kind));
        p.drawEllipse(circle);
        Glyphs::paint(p, deviceStateGlyph(m_kind), QRectF(12, 12, 22, 22), col);
        // Painter coordinates are not mirrored with the layout, so the end corner is worked out by
        // hand: the dot spans x 32 to 46 from left to right, and 0 to 14 from right to left.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF dot(rtl ? 0 : 46 - 14, 46 - 14, 14, 14);
        // The ring in the surface colour separates the dot from the circle beneath it. The pen is
        // 2 wide, so shrinking the dot by 1 on each side keeps the ring's outer edge within the 14
        // by 14 square.
        p.setPen(QPen(Theme::colors().surface, 2));
        p.setBrush(col);
        p.drawEllipse(dot.adjusted(1, 1, -1, -1));
    }

private:
    StateKind m_kind;
    StateColor m_color;
};

class DeviceStateDot final : public QWidget {
public:
    DeviceStateDot(StateColor color, QWidget* parent) : QWidget(parent), m_color(color) { setFixedSize(6, 6); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(stateColor(m_color));
        p.drawEllipse(rect());
    }

private:
    StateColor m_color;
};

QLabel* devicePlainLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    // QLabel guesses the format by default, so a device name that looks like markup would be
    // rendered as rich text instead of shown as written.
    l->setTextFormat(Qt::PlainText);
    return l;
}

QWidget* deviceMetaChip(Glyph g, const QString& text, bool mono, const QString& name, QWidget* parent,
                  GlyphWidget::ColorFn color = nullptr) {
    auto* chip = new QFrame(parent);
    chip->setObjectName(name);
    const ColorScheme& c = Theme::colors();
    // The selector names this one frame. QLabel is itself a QFrame, so a bare type selector would
    // draw the border and background around the text inside the chip too. The name passed in must
    // therefore work as a style sheet id.
    chip->setStyleSheet(QStringLiteral("QFrame#%1{background:%2;border:1px solid %3;border-radius:8px;}")
                            .arg(name, c.surfaceContainerHighest.name(), c.outlineVariant.name()));
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 3, 8, 3);
    row->setSpacing(4);
    auto* icon = new GlyphWidget(g, 13, chip);
    // Without a colour function of its own, the chip uses onSurfaceVariant for its icon here and
    // for its text below. The icon receives the function itself, the text only the colour it gives
    // now.
    icon->setColorFn(color ? color : +[](const ColorScheme& s) { return s.onSurfaceVariant; });
    row->addWidget(icon);
    QLabel* label = mono ? new ValueText(text, chip) : devicePlainLabel(text, chip);
    label->setFont(mono ? Theme::monoFont(11, QFont::Medium) : Theme::font(TextStyle::LabelSmall, QFont::Medium));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color ? color(c) : c.onSurfaceVariant);
    label->setPalette(pal);
    row->addWidget(label);
    return chip;
}

// A named function because the chip needs it twice, as the icon's colour function and for the text
// colour.
QColor deviceTertiary(const ColorScheme& c) { return c.tertiary; }

}  // namespace

// Looks the role up in the current theme at each call, so a caller that asks while painting
// follows a theme change at its next repaint. A value outside the known roles gets the outline
// colour.
QColor stateColor(StateColor role) {
    const ColorScheme& c = Theme::colors();
    switch (role) {
    case StateColor::muted: return c.onSurfaceVariant;
    case StateColor::primary: return c.primary;
    case StateColor::tertiary: return c.tertiary;
    case StateColor::error: return c.error;
    case StateColor::secondary: return c.secondary;
    case StateColor::outline: return c.outline;
    }
    return c.outline;
}

// The callback is moved into m_op, so whatever is built below has to call the member and not the
// parameter. The same now serves the state and the "Last seen" row, which keeps the two ages
// consistent.
DeviceCard::DeviceCard(const WsListEntry& e, bool connected, std::optional<WSReconnectStatus> status, bool expanded,
                       Micros now, Op op, QWidget* parent)
    : QFrame(parent),
      m_mid(e.mid),
      m_show(e.show),
      m_state(resolveState(e, connected, status, now)),
      m_connected(connected),
      m_op(std::move(op)) {
    setObjectName(QStringLiteral("deviceCard.") + e.mid);
    // The card takes focus by Tab and by click, which keyPressEvent depends on.
    setFocusPolicy(Qt::StrongFocus);
    // Makes Qt repaint the card when the pointer enters or leaves; paintEvent reads underMouse()
    // for the background and would otherwise show an outdated one.
    setAttribute(Qt::WA_Hover);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(14, 12, 8, 12);
    col->setSpacing(10);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(new DeviceStateAvatar(m_state.kind, m_state.color, this), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    QLabel* title = devicePlainLabel(deviceTitle(e), this);
    title->setObjectName(QStringLiteral("deviceTitle"));
    title->setFont(Theme::font(TextStyle::TitleSmall, QFont::DemiBold));
    // The Ignored policy keeps a long name from widening the card, as its size hint no longer
    // counts. The minimum of 40 leaves part of the name visible when the badge takes up room.
    title->setMinimumWidth(40);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A Latin name would otherwise sit at the left of a right-to-left card.
    title->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter |
                        (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    titleRow->addWidget(title, 1);
    if (e.coredumpWarning) titleRow->addWidget(new DevCrashBadge(e.coredumpWarning, this));
    texts->addLayout(titleRow);
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(6);
    statusRow->addWidget(new DeviceStateDot(m_state.color, this));
    QLabel* label = devicePlainLabel(m_state.label, this);
    label->setObjectName(QStringLiteral("deviceState"));
    label->setFont(Theme::font(TextStyle::BodySmall, QFont::DemiBold));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, stateColor(m_state.color));
    label->setPalette(pal);
    statusRow->addWidget(label);
    // The detail has a leading dot as separator, so the label is left out entirely when the state
    // has none.
    if (m_state.detail) {
        QLabel* detail = devicePlainLabel(QStringLiteral("\u00B7 ") + *m_state.detail, this);
        detail->setObjectName(QStringLiteral("deviceAge"));
        detail->setFont(Theme::font(TextStyle::BodySmall));
        QPalette dp = detail->palette();
        dp.setColor(QPalette::WindowText, Theme::colors().onSurfaceVariant);
        detail->setPalette(dp);
        statusRow->addWidget(detail);
    }
    statusRow->addStretch(1);
    texts->addLayout(statusRow);
    top->addLayout(texts, 1);
    m_more = new IconButton(Glyph::MoreVert, QStringLiteral("deviceMore"), this, 36, 20);
    m_more->setColorFn([](const ColorScheme& s) { return s.onSurfaceVariant; });
    m_more->setFocusPolicy(Qt::NoFocus);  // the card's menu key opens it
    connect(m_more, &QAbstractButton::clicked, this, &DeviceCard::openMenu);
    top->addWidget(m_more, 0, Qt::AlignTop);
    col->addLayout(top);

    col->addWidget(buildChips(e));
    if (expanded) {
        auto* line = new QFrame(this);
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("background:%1;").arg(Theme::colors().outlineVariant.name()));
        col->addWidget(line);
        col->addWidget(buildDetails(e, now));
    }
    // Covers both unset and false. A shown device has no buttons here and is handled through the
    // menu and keys.
    if (e.show != true) col->addWidget(buildActions(e));
}

QWidget* DeviceCard::buildChips(const WsListEntry& e) {
    auto* box = new QWidget(this);
    auto* flow = new FlowLayout(box, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    // The address chip is present even without an address and then holds a dash; the version chip,
    // in contrast, is left out when the version is unknown.
    flow->addWidget(deviceMetaChip(Glyph::Globe, e.ip.isEmpty() ? QStringLiteral("\u2014") : e.ip, true,
                             QStringLiteral("chipIp"), box));
    if (e.config && e.config->v)
        flow->addWidget(deviceMetaChip(Glyph::Chip, QStringLiteral("v") + *e.config->v, true, QStringLiteral("chipVersion"), box));
    flow->addWidget(deviceMetaChip(Glyph::Label, e.mid, true, QStringLiteral("chipMid"), box));
    if (e.detection == Detection::manualIp)
        flow->addWidget(deviceMetaChip(Glyph::Pencil, tr("Manual"), false, QStringLiteral("chipDetection"), box, deviceTertiary));
    else
        flow->addWidget(deviceMetaChip(Glyph::Wifi, tr("Auto"), false, QStringLiteral("chipDetection"), box));
    return box;
}

// Lists the details that are known, one row each. ID, IP and detection are always there, with a
// dash for an empty address; the other rows are skipped when their value is missing, and part
// number and MAC also when they are empty.
QWidget* DeviceCard::buildDetails(const WsListEntry& e, Micros now) {
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("deviceDetails"));
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    const auto row = [&](Glyph g, const QString& label, const QString& value, bool mono) {
        auto* r = new QHBoxLayout;
        r->setSpacing(8);
        auto* icon = new GlyphWidget(g, 14, box);
        icon->setColorFn([](const ColorScheme& s) { return s.onSurfaceVariant; });
        r->addWidget(icon);
        QLabel* l = devicePlainLabel(label, box);
        // The fixed width lines up the values of all rows in one column.
        l->setFixedWidth(96);
        // A label longer than the column ("Firmware-Version") wraps instead of losing its end.
        l->setWordWrap(true);
        l->setFont(Theme::font(TextStyle::BodySmall, QFont::DemiBold));
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Theme::colors().onSurfaceVariant);
        l->setPalette(pal);
        r->addWidget(l);
        auto* v = new ValueText(value, box);
        // The object name is built from the label as shown, so for a translated label it changes
        // with the language.
        v->setObjectName(QStringLiteral("detail.") + label);
        // Lets the user select a value, such as the MAC, to copy it.
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        v->setFont(mono ? Theme::monoFont(12) : Theme::font(TextStyle::BodySmall));
        r->addWidget(v, 1);
        col->addLayout(r);
    };
    row(Glyph::Label, QStringLiteral("ID"), e.mid, true);
    row(Glyph::Globe, QStringLiteral("IP"), e.ip.isEmpty() ? QStringLiteral("\u2014") : e.ip, true);
    if (e.config) {
        const ConfigM& c = *e.config;
        if (c.part_number && !c.part_number->isEmpty()) row(Glyph::Title, QStringLiteral("Part #"), *c.part_number, false);
        if (const std::optional<ModuleType> t = c.moduleType())
            row(Glyph::Grid, QStringLiteral("Type"), QString::fromLatin1(t->name), false);
        if (c.mac && !c.mac->isEmpty()) row(Glyph::Chip, QStringLiteral("MAC"), *c.mac, true);
        if (c.v) row(Glyph::Chip, tr("Firmware version"), QStringLiteral("v") + *c.v, false);
        if (c.hv) row(Glyph::Gear, tr("Hardware version"), QString::number(*c.hv), false);
    }
    if (e.lastMdnsSeen) row(Glyph::Clock, QStringLiteral("Last seen"), absoluteAgo(*e.lastMdnsSeen, now), false);
    row(e.detection == Detection::manualIp ? Glyph::Pencil : Glyph::Wifi, QStringLiteral("Detection"),
        e.detection == Detection::manualIp ? tr("Manual") : tr("Auto"), false);
    return box;
}

QWidget* DeviceCard::buildActions(const WsListEntry& e) {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 6, 0);
    row->setSpacing(8);
    const auto button = [&](ButtonKind kind, const QString& name, Glyph g, const QString& text, CardOp op) {
        QPushButton* b = makeButton(kind, name, box, g);
        b->setText(text);
        // The operation is captured by value, since the parameter is gone by the time of the
        // click. The card is the connection's context, so the connection ends with it.
        connect(b, &QPushButton::clicked, this, [this, op] { m_op(op); });
        row->addWidget(b, 1);
        return b;
    };
    // This tests for an unset value, not for false. A device not yet decided on gets "Show" and
    // "Hide"; the other branch is false, a hidden device, because the constructor skips this
    // method when show is true.
    if (!e.show) {
        button(ButtonKind::Filled, QStringLiteral("deviceShow"), Glyph::Check, tr("Show"), CardOp::approve);
        button(ButtonKind::Outlined, QStringLiteral("deviceHide"), Glyph::EyeOff, tr("Hide"), CardOp::hide);
    } else {
        button(ButtonKind::Outlined, QStringLiteral("deviceRestore"), Glyph::Refresh, QStringLiteral("Restore"),
               CardOp::restore);
        auto* remove = new IconButton(Glyph::Trash, QStringLiteral("deviceRemove"), box, 40, 20);
        remove->setToolTip(tr("Remove"));
        remove->setColorFn([](const ColorScheme& s) { return s.error; });
        connect(remove, &QAbstractButton::clicked, this, [this] { m_op(CardOp::remove); });
        row->addWidget(remove);
    }
    return box;
}

// The first rows depend on show: unset gives approve and hide, true gives refresh and hide, false
// gives only restore. As in buildActions, the negation means unset. Each key needs an entry in the
// table in openMenu, or choosing its row does nothing.
QList<std::pair<QString, QString>> DeviceCard::menuRows() const {
    QList<std::pair<QString, QString>> rows;
    if (!m_show) rows.append({QStringLiteral("approve"), tr("Show")});
    if (m_show == true) rows.append({QStringLiteral("refresh"), tr("Refresh")});
    if (m_show != false) rows.append({QStringLiteral("hide"), tr("Hide")});
    if (m_show == false) rows.append({QStringLiteral("restore"), QStringLiteral("Restore")});
    // A pair of empty strings marks a break between groups; openMenu leaves it out of the entries.
    rows.append({QString(), QString()});
    rows.append({QStringLiteral("copyMid"), QStringLiteral("Copy ID")});
    rows.append({QStringLiteral("copyIp"), QStringLiteral("Copy IP")});
    rows.append({QStringLiteral("changeIp"), QStringLiteral("Change IP")});
    rows.append({QString(), QString()});
    rows.append({QStringLiteral("remove"), tr("Remove")});
    return rows;
}

void DeviceCard::openMenu() {
    QList<MenuEntry<QString>> entries;
    for (const auto& [key, label] : menuRows())
        if (!key.isEmpty()) entries.append({key, label});
    // The bottom left corner of the button in screen coordinates, so the menu opens right below
    // it.
    const QPoint at = m_more->mapToGlobal(QPoint(0, m_more->height()));
    // The coroutine outlives this call while the menu is open. Its position and list are
    // parameters by value, which are stored in the coroutine's own frame; captures would belong to
    // the lambda object, which is destroyed when openMenu returns.
    auto choose = [](QPoint pos, QList<MenuEntry<QString>> list) -> QCoro::Task<std::optional<QString>> {
        QCoro::Task<std::optional<QString>> t = PopupMenu::show_menu(pos, std::move(list));
        co_return co_await std::move(t);
    };
    // The page remakes its cards whenever a module's link changes (every retry of one that
    // cannot be reached); the choice goes to the page's action, which outlives this card, or
    // "Change IP" on such a module was lost while its menu was open.
    QCoro::connect(choose(at, std::move(entries)), window(), [op = m_op](std::optional<QString> key) {
        // No key means the menu was dismissed without a choice.
        if (!key || !op) return;
        static const QHash<QString, CardOp> ops{{QStringLiteral("approve"), CardOp::approve},
                                                {QStringLiteral("hide"), CardOp::hide},
                                                {QStringLiteral("refresh"), CardOp::refresh},
                                                {QStringLiteral("restore"), CardOp::restore},
                                                {QStringLiteral("copyMid"), CardOp::copyId},
                                                {QStringLiteral("copyIp"), CardOp::copyIp},
                                                {QStringLiteral("changeIp"), CardOp::changeIp},
                                                {QStringLiteral("remove"), CardOp::remove}};
        // The lookup is checked first because value() on an unknown key would return a default
        // CardOp, and an unrelated action could run.
        if (ops.contains(*key)) op(ops.value(*key));
    });
}

void DeviceCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& c = Theme::colors();
    const bool focus = hasFocus();
    // Focus takes precedence over the link: 2 wide when focused, otherwise 1.2 when connected and
    // 1 when not.
    const qreal w = focus ? 2.0 : m_connected ? 1.2 : 1.0;
    p.setPen(QPen(focus ? c.primary : Theme::alpha(stateColor(m_state.color), 0.4), w));
    p.setBrush(underMouse() ? Theme::blend(c.onSurface, c.surface, 0.03) : c.surface);
    // A pen is drawn centred on its path, so the rectangle shrinks by half the width: 1 on each
    // side for a focused card, 0.6 for a connected one. Without this the border would be cut at
    // the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), 14, 14);
}

void DeviceCard::mouseReleaseEvent(QMouseEvent* e) {
    // Only a release inside the card counts, so dragging off it before letting go cancels the
    // click. The base call below still uses the card, so the callback must not destroy it at once;
    // deleteLater is fine.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) m_op(CardOp::toggle);
    QFrame::mouseReleaseEvent(e);
}

void DeviceCard::keyPressEvent(QKeyEvent* e) {
    // Shift+F10 is the usual keyboard equivalent of the menu key. This is the keyboard's way to
    // the menu, since the button takes no focus.
    const bool menuKey = e->key() == Qt::Key_Menu || (e->key() == Qt::Key_F10 && e->modifiers() & Qt::ShiftModifier);
    if (menuKey) {
        openMenu();
    } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
        m_op(CardOp::toggle);
    } else if (e->key() == Qt::Key_Delete) {
        m_op(CardOp::remove);
    } else {
        // Other keys, such as Tab and the arrows, go to the base class, and the return skips the
        // accept below so that a parent can still handle them.
        QFrame::keyPressEvent(e);
        return;
    }
    e->accept();
}

void DeviceCard::focusInEvent(QFocusEvent* e) {
    // The border's width and colour depend on hasFocus(), so gaining or losing focus has to
    // trigger a repaint.
    update();
    QFrame::focusInEvent(e);
}

void DeviceCard::focusOutEvent(QFocusEvent* e) {
    update();
    QFrame::focusOutEvent(e);
}

}  // namespace halvo::devices
