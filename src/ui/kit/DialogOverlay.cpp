#include "ui/kit/DialogOverlay.h"

#include "ui/kit/AppNotice.h"
#include "ui/kit/Focus.h"
#include "ui/kit/PageStack.h"
#include "ui/theme/Theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace halvo {

namespace {
// The dialog's one filled button, the one Enter means; none when it has none or several
// (which one Enter means is then the dialog's to say).
QPushButton* soleFilledButton(const QWidget* card) {
    QPushButton* found = nullptr;
    for (QPushButton* b : card->findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(card) || b->property("kind").toString() != u"filled") continue;
        if (found) return nullptr;
        found = b;
    }
    return found;
}
}  // namespace

DialogCard::DialogCard(int radius, bool sheet, QWidget* parent) : QWidget(parent), m_radius(radius), m_sheet(sheet) {
    setObjectName(QStringLiteral("dialogCard"));
}

void DialogCard::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    if (m_sheet) {
        r.adjust(0, 0, 0, m_radius);  // square bottom corners below the visible edge
    }
    path.addRoundedRect(r, m_radius, m_radius);
    p.setPen(QPen(Theme::alpha(c.outlineVariant, c.dark ? 0.6 : 0.35), 1));
    p.setBrush(c.dark ? c.surfaceContainerHigh : c.surfaceContainerLow);
    p.setClipRect(rect());
    p.drawPath(path);
}

DialogOverlay::DialogOverlay(QWidget* host, const QString& objectName, Geometry g, bool dismissible)
    : QWidget(host), m_geo(g), m_dismissible(dismissible) {
    setObjectName(objectName);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    m_card = new DialogCard(g.radius, g.sheet, this);
    host->installEventFilter(this);
    hide();
}

DialogOverlay::~DialogOverlay() { notify(); }

void DialogOverlay::notify() {
    if (m_finished) return;
    m_finished = true;
    if (m_sink) Q_EMIT m_sink->done();
}

void DialogOverlay::open(QWidget* firstFocus) {
    if (QWidget* had = window()->focusWidget(); had && had != this && !isAncestorOf(had)) {
        m_returnFocus = had;
        m_returnFocusName = had->objectName();
    }
    setGeometry(parentWidget()->rect());
    relayout();
    show();
    raise();
    // The app's notice stays readable over a dialog that opens after it (a module's
    // password asked right after "Success"), moved clear of the dialog's buttons.
    if (AppNoticeCard* notice = AppNotice::current(); notice && notice->parentWidget() == parentWidget()) {
        notice->raise();
        notice->placeIn(parentWidget()->rect());
    }
    activateWindow();
    qApp->installEventFilter(this);
    // Typing goes to the first text field; without one nothing looks focused until Tab.
    if (!firstFocus) {
        for (QLineEdit* e : m_card->findChildren<QLineEdit*>())
            if (e->isVisibleTo(m_card) && e->isEnabled()) {
                firstFocus = e;
                break;
            }
    }
    // Without one, the button Enter presses (a question's one filled button), else the first
    // control (a picker's first choice): the focus mark shows where the keys go from the start.
    if (!firstFocus) {
        QPushButton* filled = soleFilledButton(m_card);
        firstFocus = filled && filled->isEnabled() ? filled : firstFocusTarget(m_card);
    }
    if (firstFocus) firstFocus->setFocus(Qt::PopupFocusReason);
    else setFocus();
}

void DialogOverlay::dismiss() { finish(); }

void DialogOverlay::finish() {
    qApp->removeEventFilter(this);
    // Before the result goes out: what follows may open the next dialog, which then takes the
    // focus from here. A hidden card that kept the focus would leave the window without any.
    returnFocus();
    notify();
    close();
}

void DialogOverlay::returnFocus() {
    const auto usable = [this](QWidget* w) {
        return w && w->window() == window() && w->isVisible() && w->isEnabled() && !isAncestorOf(w);
    };
    QWidget* to = m_returnFocus;
    // The page under the dialog redrew meanwhile: the control of that name in its new body.
    if (!usable(to) && !m_returnFocusName.isEmpty())
        for (QWidget* w : parentWidget()->findChildren<QWidget*>(m_returnFocusName))
            if (usable(w)) {
                to = w;
                break;
            }
    if (usable(to)) {
        to->setFocus(Qt::PopupFocusReason);
        return;
    }
    // Gone altogether, or on a page that another covers now: the top page's first control.
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus)) focus->clearFocus();
    for (PageStack* stack : parentWidget()->findChildren<PageStack*>())
        if (stack->isVisible()) {
            stack->focusTop();
            return;
        }
}

bool DialogOverlay::isTopOverlay() const {
    const QObjectList& siblings = parentWidget()->children();
    for (auto it = siblings.crbegin(); it != siblings.crend(); ++it)
        if (auto* o = qobject_cast<DialogOverlay*>(*it); o && o->isVisible() && !o->m_finished) return o == this;
    return false;
}

void DialogOverlay::relayout() {
    const QRect area = rect();
    const int availW = std::max(0, area.width() - 2 * m_geo.marginH);
    const int w = std::min(m_geo.maxWidth, availW);
    int availH = std::max(0, area.height() - (m_geo.sheet ? m_geo.marginV : 2 * m_geo.marginV));
    if (m_geo.maxHeight > 0) availH = std::min(availH, m_geo.maxHeight);
    QLayout* l = m_card->layout();
    int h = l ? (l->hasHeightForWidth() ? l->totalHeightForWidth(w) : l->totalSizeHint().height())
              : m_card->sizeHint().height();
    if (l) h = std::max(h, l->totalMinimumSize().height());
    h = std::min(h, availH);
    if (m_geo.sheet) {
        m_card->setGeometry((area.width() - w) / 2, area.height() - h, w, h);
    } else {
        m_card->setGeometry((area.width() - w) / 2, (area.height() - h) / 2, w, h);
    }
}

bool DialogOverlay::eventFilter(QObject* o, QEvent* e) {
    if (o == parentWidget() && e->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        relayout();
    }
    // While open, the keys stay in the top-most dialog: a page below that redraws and
    // focuses one of its controls gets nothing (Escape would close the page under the
    // dialog, typed text would go to it). Popups and other windows are left alone.
    if (e->type() == QEvent::FocusIn && o->isWidgetType() && !m_finished && isVisible()) {
        auto* w = static_cast<QWidget*>(o);
        if (isAncestorOf(w) || w == this) {
            m_lastFocus = w;
        } else if (w->window() == window() && isTopOverlay()) {
            QWidget* back = m_lastFocus && m_lastFocus->isVisible() && m_lastFocus->isEnabled() ? m_lastFocus.data()
                                                                                                 : firstFocusTarget(m_card);
            if (back) back->setFocus(Qt::PopupFocusReason);
            else setFocus(Qt::PopupFocusReason);
        }
    }
    return QWidget::eventFilter(o, e);
}

bool DialogOverlay::event(QEvent* e) {
    // The card's layout has taken in what changed inside it (a field polished by the style
    // at first show, a row added, an error line shown) and says so to this overlay, which has
    // no layout: the card's height at its width is only right from now on.
    if (e->type() == QEvent::LayoutRequest) relayout();
    return QWidget::event(e);
}

void DialogOverlay::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::LanguageChange) retranslate();
}

void DialogOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Theme::alpha(Theme::colors().scrim, 0.45));
}

void DialogOverlay::mousePressEvent(QMouseEvent* e) {
    e->accept();
    if (m_dismissible && !m_card->geometry().contains(e->position().toPoint())) dismiss();
}

void DialogOverlay::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape:
        if (m_dismissible) dismiss();
        e->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        e->accept();
        if (auto* b = qobject_cast<QAbstractButton*>(window()->focusWidget()); b && isAncestorOf(b)) {
            if (b->isEnabled()) b->click();
            return;
        }
        onEnter();
        return;
    }
    default: QWidget::keyPressEvent(e);
    }
}

void DialogOverlay::onEnter() {
    if (QPushButton* confirm = soleFilledButton(m_card); confirm && confirm->isEnabled()) confirm->click();
}

bool DialogOverlay::focusNextPrevChild(bool next) {
    // Keep Tab inside the card, in the order the widgets were laid out.
    return cycleFocusWithin(m_card, next);
}

}  // namespace halvo
