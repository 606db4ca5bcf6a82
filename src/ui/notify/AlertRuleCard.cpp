/*
 * Builds one event type's card once, in the constructor, and has no method to refresh it
 * afterwards. The event type, the offered channels and the two source states go through
 * alertrules::cardChips, and its result decides between a wrapping row of chips and a single dash.
 * The finished row is then wrapped in an AppCard, which receives the tap callback and the keyboard
 * focus. chipTexts reads the texts back from the child widgets, so it reports what was really
 * built.
 */
#include "ui/notify/AlertRuleCard.h"

#include "core/notify/AlertRules.h"
#include "ui/kit/Kit.h"
#include "ui/kit/form/FlowLayout.h"
#include "ui/notify/NotifyKit.h"
#include "ui/theme/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace halvo {

namespace {
// The square tile behind the event type's icon.
class AlertIconTile final : public QWidget {
public:
    AlertIconTile(Glyph g, QWidget* parent) : QWidget(parent) {
        setFixedSize(Size::badge + 4, Size::badge + 4);
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        auto* glyph = new GlyphWidget(g, Size::iconXL, this);
        glyph->setColorFn([](const ColorScheme& c) { return c.onPrimaryContainer; });
        l->addWidget(glyph, 0, Qt::AlignCenter);
    }

protected:
    // Takes the colour from the theme at each paint. The glyph is a child widget, so Qt draws it
    // over this square.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::colors().primaryContainer);
        p.drawRoundedRect(QRectF(rect()), Radius::l, Radius::l);
    }
};
}  // namespace

AlertRuleCard::AlertRuleCard(const NotificationEventType& type, const QList<NotificationChannel>& offered,
                             NotificationSourceState cloud, NotificationSourceState direct,
                             std::function<void()> onTap, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("alertRuleCard-") + type.code);
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Space::m);
    row->addWidget(new AlertIconTile(notifyGlyph(type.icon), inner), 0, Qt::AlignTop);
    auto* col = new QVBoxLayout;
    col->setSpacing(Space::xs);
    auto* title = new QLabel(type.name, inner);
    title->setObjectName(QStringLiteral("alertRuleTitle"));
    // QLabel guesses the format by default; plain text shows a name containing markup characters
    // as it is written.
    title->setTextFormat(Qt::PlainText);
    title->setFont(Theme::font(TextStyle::TitleMedium, QFont::DemiBold));
    col->addWidget(title);
    const alertrules::CardChips chips = alertrules::cardChips(type, offered, cloud, direct);
    if (chips.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("\u2014"), inner);
        // chipTexts finds the dash by this object name, so the two must change together.
        none->setObjectName(QStringLiteral("noChannels"));
        QPalette pal = none->palette();
        pal.setColor(QPalette::WindowText, Theme::colors().onSurfaceVariant);
        none->setPalette(pal);
        col->addWidget(none);
    } else {
        auto* box = new QWidget(inner);
        auto* flow = new FlowLayout(box, Space::xs + 2);
        flow->setContentsMargins(0, 0, 0, 0);
        // Channels come before sources, and that creation order is also the order in which
        // chipTexts lists them.
        for (const NotificationChannel& c : chips.channels) flow->addWidget(channelChip(c, box));
        for (const auto& [label, state] : chips.sources) flow->addWidget(sourceStateChip(label, state, box));
        col->addWidget(box);
    }
    // The stretch gives the text column all spare width, which pushes the chevron to the far edge.
    row->addLayout(col, 1);
    auto* chevron = new GlyphWidget(Glyph::Forward, Size::iconL, inner);
    chevron->setDirectional(true);
    chevron->setColorFn([](const ColorScheme& c) { return c.onSurfaceVariant; });
    row->addWidget(chevron, 0, Qt::AlignVCenter);

    AppCard::Options o;
    o.onTap = std::move(onTap);
    o.padding = QMargins(Space::m, Space::m, Space::m, Space::m);
    auto* card = new AppCard(inner, o, this);
    card->setObjectName(QStringLiteral("alertRuleTap-") + type.code);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(card);
    // Focus given to the outer widget goes to the AppCard, the part that holds the tap callback.
    setFocusProxy(card);
}

QStringList AlertRuleCard::chipTexts() const {
    QStringList out;
    for (auto* chip : findChildren<NotifyChip*>()) out << chip->text();
    // The dash is looked up only when no chip was found, so the list holds either chip texts or
    // the dash alone.
    if (out.isEmpty())
        if (auto* none = findChild<QLabel*>(QStringLiteral("noChannels"))) out << none->text();
    return out;
}

}  // namespace halvo
