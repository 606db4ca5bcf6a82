/*
 * Derives size class, gutter, page width and column count from a width, and applies them in three
 * widgets. The static functions of AdaptiveBreakpoints hold the rules and keep no state. The
 * builder replaces its content when the class changes, the page body centres one child, and the
 * grid flows its items into rows. Body and grid answer height queries with the same arithmetic
 * they use for placing, so the height they report fits the layout that follows.
 */
#include "ui/kit/Adaptive.h"

#include <QEvent>
#include <QResizeEvent>
#include <cmath>

namespace halvo {

QString toString(AdaptiveSizeClass c) {
    switch (c) {
    case AdaptiveSizeClass::phone: return QStringLiteral("AdaptiveSizeClass.phone");
    case AdaptiveSizeClass::tablet: return QStringLiteral("AdaptiveSizeClass.tablet");
    case AdaptiveSizeClass::desktop: return QStringLiteral("AdaptiveSizeClass.desktop");
    // The last enumerator leaves the switch, so the return below also covers a value outside the
    // enum.
    case AdaptiveSizeClass::largeDesktop: break;
    }
    return QStringLiteral("AdaptiveSizeClass.largeDesktop");
}

AdaptiveSizeClass AdaptiveBreakpoints::sizeClassForWidth(double w) {
    // NaN fails every comparison and would otherwise fall through to largeDesktop. Each threshold
    // belongs to the larger class: 719.5 is phone, 720 is tablet.
    if (std::isnan(w) || w < kTablet) return AdaptiveSizeClass::phone;
    if (w < kDesktop) return AdaptiveSizeClass::tablet;
    if (w < kLarge) return AdaptiveSizeClass::desktop;
    return AdaptiveSizeClass::largeDesktop;
}

double AdaptiveBreakpoints::gutterForWidth(double w) {
    switch (sizeClassForWidth(w)) {
    case AdaptiveSizeClass::phone: return 8;
    case AdaptiveSizeClass::tablet: return 16;
    case AdaptiveSizeClass::desktop: return 24;
    case AdaptiveSizeClass::largeDesktop: break;
    }
    return 32;
}

double AdaptiveBreakpoints::pageMaxWidthForWidth(double w, double desktop, double largeDesktop, double tablet) {
    switch (sizeClassForWidth(w)) {
    case AdaptiveSizeClass::phone: return std::numeric_limits<double>::infinity();
    case AdaptiveSizeClass::tablet: return tablet;
    case AdaptiveSizeClass::desktop: return desktop;
    case AdaptiveSizeClass::largeDesktop: break;
    }
    return largeDesktop;
}

int AdaptiveBreakpoints::gridColumnCount(int maxColumns, double width, double minItemWidth) {
    // Written as !(x > 0) so that a NaN item width is caught too, along with zero, before the
    // division.
    if (!std::isfinite(width) || width <= 0 || !(minItemWidth > 0)) return 1;
    const double n = std::floor(width / minItemWidth);
    // Width 1000 with items of 300 gives floor(3.33) = 3, or 2 if maxColumns is 2; width 200 gives
    // 0, raised to 1. The inner max keeps the upper bound from falling below the lower one, which
    // std::clamp requires. Clamping before the cast keeps a huge quotient out of the int
    // conversion.
    return static_cast<int>(std::clamp(n, 1.0, static_cast<double>(std::max(1, maxColumns))));
}

AdaptiveMetrics AdaptiveBreakpoints::metrics(double w, double desktop, double largeDesktop, double tablet) {
    return {w, sizeClassForWidth(w), gutterForWidth(w), pageMaxWidthForWidth(w, desktop, largeDesktop, tablet)};
}

AdaptiveLayoutBuilder::AdaptiveLayoutBuilder(Builder builder, double desktop, double largeDesktop, double tablet,
                                             QWidget* parent)
    : QWidget(parent), m_builder(std::move(builder)), m_desktop(desktop), m_large(largeDesktop), m_tablet(tablet) {
    setObjectName(QStringLiteral("adaptiveLayoutBuilder"));
}

void AdaptiveLayoutBuilder::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const double w = width() > 0 ? width() : (window() ? window()->width() : 0);
    const AdaptiveMetrics m = AdaptiveBreakpoints::metrics(w, m_desktop, m_large, m_tablet);
    // m_built forces the first build, since the default metrics already say phone and a phone
    // width would look unchanged.
    const bool rebuild = !m_built || m.sizeClass != m_metrics.sizeClass;
    m_metrics = m;
    if (rebuild && m_builder) {
        m_built = true;
        if (m_content) {
            m_content->hide();
            // Deletion waits for the event loop, so the old content is hidden at once to keep it
            // from showing beside the new one.
            m_content->deleteLater();
        }
        m_content = m_builder(m_metrics);
        if (m_content) {
            m_content->setParent(this);
            // setParent hides a widget, so the new content has to be shown explicitly.
            m_content->show();
        }
    }
    // Runs on every resize: within one size class the content is only stretched, not built again.
    if (m_content) m_content->setGeometry(rect());
}

AdaptivePageBody::AdaptivePageBody(QWidget* child, double desktop, double largeDesktop, double tablet, QWidget* parent)
    : QWidget(parent), m_child(child), m_desktop(desktop), m_large(largeDesktop), m_tablet(tablet) {
    setObjectName(QStringLiteral("adaptivePageBody"));
    // The child must not be null; it is used unchecked here and in every size query.
    child->setParent(this);
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

namespace {
constexpr int kBodyBottom = 16;
}

int AdaptivePageBody::childWidth(int width) const {
    const AdaptiveMetrics m = AdaptiveBreakpoints::metrics(width, m_desktop, m_large, m_tablet);
    const double avail = std::max(0, width - 2 * static_cast<int>(m.gutter));
    // With a desktop maximum of 960, a body of 1200 has 1200 - 2 * 24 = 1152 available and gives
    // the child 960. For a phone the maximum is infinite, so the available width wins and the cast
    // stays finite.
    return static_cast<int>(std::min(avail, m.maxPageWidth));
}

int AdaptivePageBody::childHeight(int w) const {
    // -1 marks a child without a height for this width; its size hint then decides. The result
    // never drops below the child's minimum heights.
    int h = m_child->hasHeightForWidth() ? m_child->heightForWidth(w) : -1;
    if (h < 0) h = m_child->sizeHint().height();
    return std::max({h, m_child->minimumSizeHint().height(), m_child->minimumHeight()});
}

int AdaptivePageBody::heightForWidth(int width) const { return childHeight(childWidth(width)) + kBodyBottom; }

QSize AdaptivePageBody::sizeHint() const {
    const int w = width() > 0 ? width() : m_child->sizeHint().width() + 2 * static_cast<int>(m_metrics.gutter);
    return {w, heightForWidth(w)};
}

QSize AdaptivePageBody::minimumSizeHint() const {
    const QSize child = m_child->minimumSizeHint();
    // Uses the phone gutter of 8, the smallest, so the minimum width does not stop the body from
    // shrinking to a narrower class. A child without a minimum reports -1, which counts as 0.
    return {std::max(0, child.width()) + 2 * static_cast<int>(AdaptiveBreakpoints::gutterForWidth(0)),
            std::max(0, child.height()) + kBodyBottom};
}

bool AdaptivePageBody::event(QEvent* e) {
    // The child's content changed its height (a section added, a language that wraps
    // otherwise): the scroll area around asks again.
    if (e->type() == QEvent::LayoutRequest) {
        updateGeometry();
        relayout();
    }
    return QWidget::event(e);
}

void AdaptivePageBody::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    relayout();
}

void AdaptivePageBody::relayout() {
    m_metrics = AdaptiveBreakpoints::metrics(width(), m_desktop, m_large, m_tablet);
    const int g = static_cast<int>(m_metrics.gutter);
    const double avail = std::max(0, width() - 2 * g);
    // Must match childWidth, or the height reported to the scroll area would belong to another
    // width than the child gets.
    const int w = static_cast<int>(std::min(avail, m_metrics.maxPageWidth));
    // Body 1200 and child 960 leave 120 on either side.
    const int x = (width() - w) / 2;
    m_child->setGeometry(x, 0, w, std::max(0, height() - kBodyBottom));
}

AdaptiveGrid::AdaptiveGrid(double minItemWidth, int maxColumns, int spacing, int runSpacing, QWidget* parent)
    : QWidget(parent), m_minItem(minItemWidth), m_maxColumns(maxColumns), m_spacing(spacing), m_runSpacing(runSpacing) {
    setObjectName(QStringLiteral("adaptiveGrid"));
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

void AdaptiveGrid::addItem(QWidget* w) {
    w->setParent(this);
    m_items.append(w);
    updateGeometry();
}

// Walks the items row by row and returns the total height. With apply false it only measures,
// which lets the const size queries share it with the real layout; m_columns is updated either
// way.
int AdaptiveGrid::layoutFor(int width, bool apply) const {
    // Inside a parent that gives no width yet, the window's width decides.
    const double wd = width > 0 ? width : (window() ? window()->width() : 0);
    const int n = AdaptiveBreakpoints::gridColumnCount(m_maxColumns, wd, m_minItem);
    m_columns = n;
    // The gaps are taken out of the columns: width 900, minimum 300 and spacing 12 give three
    // columns of (900 - 24) / 3 = 292.
    const double itemW = (wd - (n - 1) * m_spacing) / n;
    int y = 0, rowH = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        const int col = i % n;
        if (col == 0 && i > 0) {
            // A new row starts below the tallest item of the previous one; i > 0 keeps the first
            // row at the top without a gap.
            y += rowH + m_runSpacing;
            rowH = 0;
        }
        QWidget* w = m_items[i];
        const int h = w->hasHeightForWidth() ? w->heightForWidth(static_cast<int>(itemW)) : w->sizeHint().height();
        rowH = std::max(rowH, h);
        if (apply) {
            const int x = static_cast<int>(col * (itemW + m_spacing));
            QRect r(x, y, static_cast<int>(itemW), h);
            // QRect::right() is left + width - 1, hence the extra 1. In a grid of 900, an item of
            // 292 at x 0 moves to 900 - 291 - 1 = 608, flush with the right edge.
            if (layoutDirection() == Qt::RightToLeft) r.moveLeft(static_cast<int>(wd) - r.right() - 1);
            w->setGeometry(r);
        }
    }
    // The last row is added without run spacing after it.
    return m_items.isEmpty() ? 0 : y + rowH;
}

QSize AdaptiveGrid::sizeHint() const { return {static_cast<int>(m_minItem), heightForWidth(width())}; }
int AdaptiveGrid::heightForWidth(int w) const { return layoutFor(w, false); }

void AdaptiveGrid::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layoutFor(width(), true);
}

void AdaptiveGrid::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // A language of the other direction: the columns swap sides at once.
    if (e->type() == QEvent::LayoutDirectionChange) layoutFor(width(), true);
}

bool AdaptiveGrid::event(QEvent* e) {
    // An item asks for another height (a new language wraps its texts differently): the
    // rows are measured again, and the page around gets the grid's new height.
    if (e->type() == QEvent::LayoutRequest) {
        updateGeometry();
        layoutFor(width(), true);
    }
    return QWidget::event(e);
}

}  // namespace halvo
