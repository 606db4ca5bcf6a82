/*
 * Builds the frame of a page: app bar, body and footer in one column, with a drawer, a floating
 * button and a busy layer around them. CScaffold::relayout() is the centre: a new drawer or
 * floating button, a resize and a change of direction lead there, and it decides by width whether
 * the one drawer widget sits in the fixed side panel or in the slide-in. The slide-in, the busy
 * layer and the floating button are in no layout, so their place and stacking are set by hand. The
 * bar places its title and buttons itself too, and also watches its window's size.
 */
#include "ui/kit/CScaffold.h"

#include "ui/kit/Adaptive.h"
#include "ui/kit/CardParts.h"
#include "ui/kit/Focus.h"
#include "ui/kit/PageStack.h"
#include "ui/theme/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace halvo {

namespace {

// A plain surface painted with a colour role (follows theme switches).
class Surface final : public QWidget {
public:
    Surface(GlyphWidget::ColorFn fn, QWidget* parent) : QWidget(parent), m_fn(fn) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), m_fn(Theme::colors()));
    }

private:
    GlyphWidget::ColorFn m_fn;
};

// The slide-in drawer: scrim over the page, drawer panel at the start edge.
class SlideIn final : public QWidget {
public:
    explicit SlideIn(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("cscaffold-drawer"));
        panel = new Surface([](const ColorScheme& c) { return c.surfaceContainerLow; }, this);
        panel->setObjectName(QStringLiteral("cscaffold-drawer-panel"));
        auto* l = new QVBoxLayout(panel);
        l->setContentsMargins(0, 0, 0, 0);
        hide();
    }
    QWidget* panel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Theme::alpha(Theme::colors().scrim, 0.32));
    }
    void resizeEvent(QResizeEvent*) override { placePanel(); }
    void changeEvent(QEvent* e) override {
        // A language of the other direction chosen while the drawer is open.
        if (e->type() == QEvent::LayoutDirectionChange) placePanel();
        QWidget::changeEvent(e);
    }
    void showEvent(QShowEvent* e) override {
        QWidget::showEvent(e);
        placePanel();
    }
    void mousePressEvent(QMouseEvent*) override { hide(); }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) hide();
        else QWidget::keyPressEvent(e);
    }
    // The page under the scrim is out of reach, for the keys as for the pointer.
    bool focusNextPrevChild(bool next) override { return cycleFocusWithin(panel, next); }

private:
    void placePanel() {
        // At least 56 pixels of scrim stay free to press: in a page 320 wide the panel gets at
        // most 264. Right to left, such a panel has its right edge at 319, since QRect counts the
        // last pixel inside, and its left edge at 56.
        const int w = std::min(Size::drawerPanel + 24, width() - 56);
        QRect r(0, 0, w, height());
        if (layoutDirection() == Qt::RightToLeft) r.moveRight(width() - 1);
        panel->setGeometry(r);
    }
};

// Grey layer with a spinner that swallows input while the page is busy.
class BusyOverlay final : public QWidget {
public:
    explicit BusyOverlay(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("cscaffold-busy"));
        setFocusPolicy(Qt::StrongFocus);
        auto* l = new QVBoxLayout(this);
        l->addWidget(new CircularProgress(this), 0, Qt::AlignCenter);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.3f));
    }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    // Accepting matters: an ignored key or press would go on to the parent, the page that is meant
    // to be out of reach.
    void keyPressEvent(QKeyEvent* e) override { e->accept(); }
};

}  // namespace

// ---------------------------------------------------------------- CAppBar2

CAppBar2::CAppBar2(const QString& title, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("appBar"));
    setFixedHeight(Size::appBar);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("appBarTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(Theme::font(TextStyle::TitleLarge, 600));
    m_subtitle = new TintLabel(
        {}, Theme::font(TextStyle::BodySmall), [](const ColorScheme& c) { return c.onSurfaceVariant; }, this);
    m_subtitle->setObjectName(QStringLiteral("appBarSubtitle"));
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->hide();
    m_back = new IconButton(Glyph::Back, QStringLiteral("backButton"), this);
    m_back->setDirectional(true);
    m_back->setColorFn([](const ColorScheme& c) { return c.onSurface; });
    m_back->setToolTip(tr("Back"));
    m_back->hide();
    connect(m_back, &QAbstractButton::clicked, this, [this] {
        if (auto* s = PageStack::of(this)) s->requestBack();
    });
}

void CAppBar2::setTitle(const QString& title) {
    m_title->setText(title);
    relayout();
}
QString CAppBar2::title() const { return m_title->text(); }

void CAppBar2::setSubtitle(const QString& subtitle) {
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
    relayout();
}

// Takes ownership and replaces the former widget; null brings back the arrow if there is a page to
// go back to. m_leading must be set before the two calls at the end, which read it.
void CAppBar2::setLeading(QWidget* leading) {
    if (m_leading) m_leading->deleteLater();
    m_leading = leading;
    if (leading) leading->setParent(this), leading->show();
    chainTabOrder();
    updateBack();
}

void CAppBar2::addAction(QWidget* action) {
    action->setParent(this);
    action->show();
    // A page hides an action it does not offer at the moment; the others close up.
    action->installEventFilter(this);
    m_actions.append(action);
    chainTabOrder();
    relayout();
}

void CAppBar2::chainTabOrder() {
    // The first action added stands at the far end, so reading order (either direction) is
    // the leading button, then the actions from the last added to the first.
    QWidget* prev = m_leading ? m_leading.data() : m_back;
    // With A added before B, relayout() puts A outermost and B beside it, and Tab goes from the
    // leading button to B, then to A.
    for (qsizetype i = m_actions.size() - 1; i >= 0; --i) {
        QWidget::setTabOrder(prev, m_actions[i]);
        prev = m_actions[i];
    }
}

void CAppBar2::updateBack() {
    // The back arrow belongs to pages above the first one, unless the page leads itself.
    bool canPop = false;
    if (auto* s = PageStack::of(this)) {
        // Climbs from the bar to the widget that sits directly in the stack, which is the page;
        // index 0 is the first page and gets no arrow.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (w->parentWidget() == s) {
                canPop = s->indexOf(w) > 0;
                break;
            }
    }
    m_back->setVisible(!m_leading && canPop);
    relayout();
}

void CAppBar2::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The title's alignment depends on the window's width, and the bar may have moved to another
    // window since it was last shown, so the filter moves along.
    if (window() != m_watchedWindow) {
        if (m_watchedWindow) m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        if (m_watchedWindow) m_watchedWindow->installEventFilter(this);
    }
    // This event comes again whenever the page returns to the screen; the unique connection keeps
    // updateBack() from running several times per change.
    if (auto* s = PageStack::of(this))
        connect(s, &PageStack::pagesChanged, this, &CAppBar2::updateBack, Qt::UniqueConnection);
    updateBack();
}

bool CAppBar2::eventFilter(QObject* o, QEvent* e) {
    if (o == m_watchedWindow && e->type() == QEvent::Resize) relayout();
    // The ToParent events tell of an action shown or hidden for itself; plain Show and Hide also
    // come when the whole bar appears or goes.
    if ((e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent) && o->parent() == this &&
        m_actions.contains(static_cast<QWidget*>(o)))
        relayout();
    return QWidget::eventFilter(o, e);
}

void CAppBar2::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::LanguageChange) m_back->setToolTip(tr("Back"));
    if (e->type() == QEvent::LayoutDirectionChange || e->type() == QEvent::FontChange) relayout();
}

void CAppBar2::resizeEvent(QResizeEvent*) { relayout(); }

// Works in distances from the start edge and mirrors at the end: in a bar 400 wide, a 40 wide
// button at start 8 goes to x = 400 - 8 - 40 = 352 when right to left. The buttons take their room
// first, and the title gets what is left between start and end.
void CAppBar2::relayout() {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int inset = Space::s;
    const int h = height();
    auto place = [&](QWidget* w, int startX, int wd) {
        const int wh = std::min(h, w->sizeHint().height());
        QRect r(startX, (h - wh) / 2, wd, wh);
        if (rtl) r.moveLeft(width() - startX - wd);
        w->setGeometry(r);
    };
    int start = inset;
    // isVisibleTo() answers as if the bar were shown, so the arrow gets its room even while the
    // bar is not on screen.
    QWidget* lead = m_leading ? m_leading.data() : (m_back->isVisibleTo(this) ? m_back : nullptr);
    if (lead) {
        place(lead, start, lead->sizeHint().width());
        start += lead->sizeHint().width() + Space::xs;
    }
    int end = width() - inset;
    for (QWidget* a : m_actions) {
        if (a->isHidden()) continue;
        const int aw = a->sizeHint().width();
        end -= aw;
        place(a, end, aw);
        end -= Space::xs;
    }
    // Measured on the window and not on the bar, which is narrower beside a permanent drawer: in
    // such a wide window the title goes to the start side.
    const int winW = window() ? window()->width() : width();
    m_centered = winW < AdaptiveBreakpoints::kPermanentDrawer;
    const bool twoLines = !m_subtitle->text().isEmpty();
    const int wanted = std::max(m_title->sizeHint().width(), twoLines ? m_subtitle->sizeHint().width() : 0);
    const int titleW = std::min(wanted, std::max(0, end - start));
    int tx = start;
    if (m_centered) {
        // Centred in the bar, pushed aside only as far as the buttons require.
        tx = (width() - titleW) / 2;
        // With start 48, end 280 and a 200 wide title in a bar of 400, the centred 100 is pulled
        // back to 80. The inner maximum keeps the upper bound from falling below the lower one,
        // which std::clamp() does not allow.
        tx = std::clamp(tx, start, std::max(start, end - titleW));
    }
    const Qt::Alignment side = m_centered ? Qt::AlignHCenter : Qt::AlignLeading;
    m_title->setAlignment(Qt::AlignVCenter | side);
    if (!twoLines) {
        place(m_title, tx, titleW);
        return;
    }
    // Title and subtitle as one block, centred in the bar's height.
    m_subtitle->setAlignment(Qt::AlignVCenter | side);
    const int th = m_title->sizeHint().height();
    const int sh = m_subtitle->sizeHint().height();
    // In a bar 56 high, lines of 28 and 16 start at 6; if they do not fit, the block starts at the
    // top edge.
    const int top = std::max(0, (h - th - sh) / 2);
    const auto placeAt = [&](QWidget* w, int y, int wh) {
        QRect r(tx, y, titleW, wh);
        if (rtl) r.moveLeft(width() - tx - titleW);
        w->setGeometry(r);
    };
    placeAt(m_title, top, th);
    placeAt(m_subtitle, top + th, sh);
}

// ---------------------------------------------------------------- CScaffold

CScaffold::CScaffold(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("scaffold"));
    setAutoFillBackground(false);

    m_permanent = new QWidget(this);
    m_permanent->setObjectName(QStringLiteral("cscaffold-permanent-navigation"));
    auto* pl = new QHBoxLayout(m_permanent);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(0);
    auto* panel = new Surface([](const ColorScheme& c) { return c.surface; }, m_permanent);
    panel->setObjectName(QStringLiteral("cscaffold-permanent-panel"));
    // relayout() reckons with this width plus 1 for the divider, so the three belong together.
    panel->setFixedWidth(Size::drawerPanel);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto* divider = new Surface([](const ColorScheme& c) { return c.outlineVariant; }, m_permanent);
    divider->setObjectName(QStringLiteral("cscaffold-divider"));
    divider->setFixedWidth(1);
    pl->addWidget(panel);
    pl->addWidget(divider);
    m_permanent->hide();

    m_main = new QWidget(this);
    m_main->setObjectName(QStringLiteral("cscaffold-main"));
    m_mainLayout = new QVBoxLayout(m_main);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);
    m_bodyArea = new QWidget(m_main);
    m_bodyArea->setObjectName(QStringLiteral("cscaffold-body"));
    m_bodyLayout = new QVBoxLayout(m_bodyArea);
    m_bodyLayout->setContentsMargins(Space::l, Space::s, Space::l, 0);
    m_mainLayout->addWidget(m_bodyArea, 1);

    m_slideIn = new SlideIn(this);
    m_slideIn->installEventFilter(this);
    m_busyOverlay = new BusyOverlay(this);
}

// As with the body, footer, drawer and floating button, the scaffold owns what it is given and
// schedules the former widget for deletion, so a call needs a new widget or null. Inserting at 0
// keeps the bar on top even when the footer was set first.
void CScaffold::setAppBar(CAppBar2* bar) {
    if (m_appBar) m_appBar->deleteLater();
    m_appBar = bar;
    if (bar) m_mainLayout->insertWidget(0, bar);
}

void CScaffold::setBody(QWidget* body) {
    if (m_body) m_body->deleteLater();
    m_body = body;
    if (body) m_bodyLayout->addWidget(body, 1);
}

void CScaffold::setBodyPadding(QMargins m) { m_bodyLayout->setContentsMargins(m); }

void CScaffold::setFooter(QWidget* footer) {
    if (m_footer) m_footer->deleteLater();
    m_footer = footer;
    if (footer) m_mainLayout->addWidget(footer);
}

void CScaffold::setDrawer(QWidget* drawer) {
    if (m_drawer) m_drawer->deleteLater();
    m_drawer = drawer;
    relayout();
}

void CScaffold::setGradient(bool on) {
    m_gradient = on;
    update();
}

void CScaffold::setFloatingActionButton(QWidget* fab) {
    if (m_fab) m_fab->deleteLater();
    m_fab = fab;
    if (fab) fab->setParent(this), fab->show();
    relayout();
}

void CScaffold::setBusy(bool busy) {
    // Remembered for relayout(), which raises the floating button and must then put the busy layer
    // on top again.
    m_busy = busy;
    m_busyOverlay->setVisible(busy);
    if (busy) {
        m_busyOverlay->raise();
        m_busyOverlay->setFocus();
    }
}

bool CScaffold::hasPermanentDrawer() const { return m_drawer && width() >= AdaptiveBreakpoints::kPermanentDrawer; }

void CScaffold::openDrawer() {
    if (!m_drawer || hasPermanentDrawer()) return;
    // Must be read before the focus moves below; eventFilter() gives the keys back to it on
    // closing.
    m_beforeDrawer = window()->focusWidget();
    // relayout() sizes the slide-in just while it is visible, so a closed one may still have an
    // old size.
    m_slideIn->setGeometry(rect());
    m_slideIn->show();
    m_slideIn->raise();
    // The first row takes the keys, so Tab, Enter and Escape work at once.
    m_slideIn->setFocus();
    // The focus chain is a ring through the window, so the walk stops on coming back to the
    // slide-in. If no row can take the keys, they stay with the slide-in itself, where Escape
    // still closes it.
    for (QWidget* n = m_slideIn->nextInFocusChain(); n && n != m_slideIn; n = n->nextInFocusChain())
        if (m_slideIn->isAncestorOf(n) && (n->focusPolicy() & Qt::TabFocus) && n->isVisibleTo(m_slideIn) &&
            n->isEnabled()) {
            n->setFocus(Qt::OtherFocusReason);
            break;
        }
}
void CScaffold::closeDrawer() { m_slideIn->hide(); }
bool CScaffold::isDrawerOpen() const { return m_slideIn->isVisible(); }

void CScaffold::resizeEvent(QResizeEvent*) { relayout(); }

void CScaffold::changeEvent(QEvent* e) {
    // The permanent panel moves to the other side when the language changes direction.
    if (e->type() == QEvent::LayoutDirectionChange) relayout();
    QWidget::changeEvent(e);
}

bool CScaffold::eventFilter(QObject* o, QEvent* e) {
    // Closing the drawer gives the keys back to where they were (the menu button).
    if (o == m_slideIn && e->type() == QEvent::Hide) {
        QWidget* back = m_beforeDrawer;
        m_beforeDrawer = nullptr;
        QWidget* now = window()->focusWidget();
        // A drawer row may have opened something that took the focus, and it is left there; it
        // goes back if it is nowhere or still inside the drawer.
        if (back && back->isVisible() && back->window() == window() && (!now || m_slideIn->isAncestorOf(now)))
            back->setFocus(Qt::OtherFocusReason);
    }
    return QWidget::eventFilter(o, e);
}

// Settles where the drawer lives first, then places the rest around it. The drawer is moved
// between the panels and not rebuilt, so its state survives a change of width, and the parent
// check spares the move while the mode stays the same.
void CScaffold::relayout() {
    const bool permanent = hasPermanentDrawer();
    auto* panel = m_permanent->findChild<QWidget*>(QStringLiteral("cscaffold-permanent-panel"));
    auto* slidePanel = static_cast<SlideIn*>(m_slideIn)->panel;
    if (m_drawer) {
        QWidget* target = permanent ? panel : slidePanel;
        if (m_drawer->parentWidget() != target) {
            m_drawer->setParent(target);
            target->layout()->addWidget(m_drawer);
            // In a panel not on screen (the closed slide-in, or a home not shown yet) the
            // drawer comes with its panel: showing it now would lay out its whole tree for
            // a frame that does not show it.
            if (target->isVisible()) m_drawer->show();
        }
    }
    if (permanent) m_slideIn->hide();
    m_permanent->setVisible(permanent);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QRect mainRect = rect();
    if (permanent) {
        const int pw = Size::drawerPanel + 1;
        QRect pr(0, 0, pw, height());
        if (rtl) pr.moveRight(width() - 1);
        m_permanent->setGeometry(pr);
        // If the panel were 300 wide, a page of 1200 would leave the content 1200 - 301 = 899,
        // starting at x = 301 or, right to left, at 0.
        mainRect = rtl ? QRect(0, 0, width() - pw, height()) : QRect(pw, 0, width() - pw, height());
    }
    m_main->setGeometry(mainRect);
    if (m_slideIn->isVisible()) m_slideIn->setGeometry(rect());
    m_busyOverlay->setGeometry(rect());
    if (m_fab) {
        const QSize s = m_fab->sizeHint();
        // QRect::right() is the last pixel inside, hence the + 1: in content 400 wide with a
        // margin of 16, a 56 wide button starts at 399 - 16 - 56 + 1 = 328 and ends at 383,
        // leaving 16 free.
        QRect fr(mainRect.right() - Space::l - s.width() + 1, height() - Space::l - s.height(), s.width(), s.height());
        if (rtl) fr.moveLeft(mainRect.left() + Space::l);
        m_fab->setGeometry(fr);
        m_fab->raise();
    }
    if (m_busy) m_busyOverlay->raise();
}

void CScaffold::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ColorScheme& c = Theme::colors();
    if (!m_gradient) {
        p.fillRect(rect(), c.surface);
        return;
    }
    // The body area's geometry is relative to m_main, which a permanent drawer shifts, so it is
    // moved into this widget's coordinates before painting.
    const QRect body = m_bodyArea->geometry().translated(m_main->pos());
    p.fillRect(rect(), c.surface);
    QLinearGradient g(body.topRight(), QPointF(body.center().x(), body.bottom()));
    g.setColorAt(0, c.surface);
    g.setColorAt(1, c.surfaceContainerHighest);
    p.fillRect(body, g);
}

}  // namespace halvo
