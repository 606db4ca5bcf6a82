#include "ui/kit/LazyRowList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

namespace halvo {

namespace {
// Posted to the list to go on making rows on a later turn.
const QEvent::Type kMoreEvent = QEvent::Type(QEvent::registerEventType());

// A row leaves the list at once (nothing finds it any more) and is deleted later: it may be
// the one whose click is being delivered.
void discard(QWidget* w) {
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
}
}  // namespace

LazyRowList::LazyRowList(const QString& objectName, QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(objectName);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // As a page's scroll area: no Tab stop of its own (its rows are), and the page shows
    // through.
    setFocusPolicy(Qt::ClickFocus);
    viewport()->setAutoFillBackground(false);
    viewport()->setBackgroundRole(QPalette::NoRole);
    viewport()->installEventFilter(this);
    verticalScrollBar()->setSingleStep(40);
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // A far row kept only for the focus may go now.
        if (old && rowOf(old) >= 0) scheduleMore();
        followFocus(now);
    });
}

// The rows go after this destructor, and the focus moves as they do: the watch must not call
// into a list that is no longer one.
LazyRowList::~LazyRowList() { disconnect(m_focusWatch); }

void LazyRowList::setRowMaker(MakeRow make, GuessHeight guess) {
    m_make = std::move(make);
    m_guess = std::move(guess);
}

void LazyRowList::setRowMargins(const QMargins& margins) {
    m_margins = margins;
    m_width = -1;
    placeOnly();
}

void LazyRowList::setRowSpacing(int spacing) {
    m_spacing = spacing;
    m_topsDirty = true;
    placeOnly();
}

void LazyRowList::placeOnly() {
    // The page may be between changing its data and handing over the new rows: nothing is
    // made now, the next pass (or resetRows) makes what is missing.
    layoutRows(false);
    scheduleMore();
}

void LazyRowList::setMaxRowWidth(int width) {
    m_maxWidth = width;
    m_width = -1;
    placeOnly();
}

void LazyRowList::setHeader(QWidget* header) {
    if (m_header == header) return;
    if (m_header) discard(m_header);
    m_header = header;
    m_headerParts.clear();
    if (header) {
        header->setParent(viewport());
        header->show();
        for (QWidget* c : header->findChildren<QWidget*>())
            if (c->focusPolicy() & Qt::TabFocus) m_headerParts << c;
        chainAfter(this, m_headerParts);
    }
    placeOnly();
}

void LazyRowList::setEmptyWidget(QWidget* empty) {
    if (m_empty == empty) return;
    if (m_empty) discard(m_empty);
    m_empty = empty;
    if (empty) empty->setParent(viewport());
    placeOnly();
}

void LazyRowList::resetRows(int count, bool toTop) {
    // The focus leaves the rows for the list first: a hidden focus widget hands it on along
    // the chain, to the next row going away, and on.
    if (focusedRow() >= 0) setFocus(Qt::OtherFocusReason);
    m_inLayout = true;
    for (auto& [row, w] : m_made) discard(w);
    m_inLayout = false;
    m_made.clear();
    m_parts.clear();
    const int width = std::max(1, contentWidth());
    m_height.assign(size_t(std::max(0, count)), 0);
    for (int r = 0; r < count; ++r) m_height[size_t(r)] = m_guess ? std::max(1, m_guess(r, width)) : 48;
    m_topsDirty = true;
    if (toTop) {
        m_inLayout = true;
        verticalScrollBar()->setValue(0);
        m_inLayout = false;
    }
    layoutRows();
}

void LazyRowList::remakeRow(int row) {
    if (!m_made.count(row)) return;
    const bool focused = holdsFocus(m_made[row]);
    if (focused) setFocus(Qt::OtherFocusReason);
    drop(row);
    make(row);
    layoutRows();
    if (focused) focusRow(row);
}

void LazyRowList::remakeRows(const std::function<bool(int row)>& which) {
    QList<int> rows;
    for (const auto& [row, w] : m_made)
        if (which(row)) rows << row;
    for (int row : rows) remakeRow(row);
}

QWidget* LazyRowList::rowWidget(int row) const {
    const auto it = m_made.find(row);
    return it == m_made.end() ? nullptr : it->second;
}

int LazyRowList::rowOf(const QWidget* w) const {
    while (w && w->parentWidget() != viewport()) w = w->parentWidget();
    if (!w) return -1;
    for (const auto& [row, made] : m_made)
        if (made == w) return row;
    return -1;
}

QList<QWidget*> LazyRowList::madeRows() const {
    QList<QWidget*> out;
    out.reserve(int(m_made.size()));
    for (const auto& [row, w] : m_made) out << w;
    return out;
}

int LazyRowList::contentWidth() const {
    const int room = viewport()->width() - m_margins.left() - m_margins.right();
    return m_maxWidth > 0 ? std::min(room, m_maxWidth) : room;
}

int LazyRowList::rowLeft() const {
    const int room = viewport()->width() - m_margins.left() - m_margins.right();
    return m_margins.left() + std::max(0, room - contentWidth()) / 2;
}

int LazyRowList::headerHeight() const {
    if (!m_header || m_header->isHidden()) return 0;
    const int w = std::max(1, contentWidth());
    return m_header->hasHeightForWidth() ? m_header->heightForWidth(w) : m_header->sizeHint().height();
}

int LazyRowList::rowsTop() const {
    const int header = headerHeight();
    return m_margins.top() + (header > 0 ? header + m_spacing : 0);
}

// The rows' tops are prefix sums of (height + spacing), kept in a Fenwick tree: a row that
// gets its real height and the row at a given offset both cost a logarithm of the count, so a
// hundred thousand rows scroll as lightly as a hundred.
void LazyRowList::ensureTops() {
    if (!m_topsDirty) return;
    const size_t n = m_height.size();
    m_tree.assign(n + 1, 0);
    for (size_t i = 1; i <= n; ++i) {
        m_tree[i] += m_height[i - 1] + m_spacing;
        const size_t parent = i + (i & (~i + 1));
        if (parent <= n) m_tree[parent] += m_tree[i];
    }
    m_topsDirty = false;
}

qint64 LazyRowList::top(int row) const {
    qint64 sum = 0;
    for (size_t i = size_t(row); i > 0; i -= i & (~i + 1)) sum += m_tree[i];
    return sum;
}

void LazyRowList::setRowHeight(int row, int height) {
    const int delta = height - m_height[size_t(row)];
    if (delta == 0) return;
    m_height[size_t(row)] = height;
    if (m_topsDirty) return;
    for (size_t i = size_t(row) + 1; i < m_tree.size(); i += i & (~i + 1)) m_tree[i] += delta;
}

int LazyRowList::rowAtY(qint64 y) const {
    const size_t n = m_height.size();
    if (n == 0) return -1;
    // The last row whose top is at or above y.
    size_t pos = 0;
    size_t step = 1;
    while (step * 2 <= n) step *= 2;
    for (; step > 0; step /= 2)
        if (pos + step <= n && m_tree[pos + step] <= y) {
            pos += step;
            y -= m_tree[pos];
        }
    return std::clamp(int(pos), 0, int(n) - 1);
}

int LazyRowList::measure(QWidget* w) const {
    const int width = std::max(1, contentWidth());
    const int h = w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
    return std::max({1, h, w->minimumHeight()});
}

QWidget* LazyRowList::make(int row) {
    QWidget* w = m_make ? m_make(row) : nullptr;
    if (!w) w = new QWidget;
    w->setParent(viewport());
    w->ensurePolished();
    m_made[row] = w;
    // The parts Tab stops at, in their order, read while they still follow the row in the
    // focus chain. The row joined the window's chain at its end; its parts are moved to
    // follow the row before it (else the list), so Tab walks the rows as they stand (a
    // container without focus of its own cannot be placed, its parts can).
    QList<QPointer<QWidget>>& parts = m_parts[w];
    if (w->focusPolicy() & Qt::TabFocus) parts << w;
    for (QWidget* c = w->nextInFocusChain(); c && c != w && w->isAncestorOf(c); c = c->nextInFocusChain())
        if (c->focusPolicy() & Qt::TabFocus) parts << c;
    chainAfter(lastPartBefore(row), parts);
    ++m_madeTotal;
    setRowHeight(row, measure(w));
    return w;
}

void LazyRowList::drop(int row) {
    const auto it = m_made.find(row);
    if (it == m_made.end()) return;
    m_parts.remove(it->second);
    discard(it->second);
    m_made.erase(it);
}

bool LazyRowList::holdsFocus(const QWidget* w) const {
    const QWidget* f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

int LazyRowList::focusedRow() const { return rowOf(QApplication::focusWidget()); }

std::pair<int, int> LazyRowList::visibleRows() const {
    if (m_height.empty() || m_topsDirty) return {-1, -1};  // before the first layout
    const int y0 = verticalScrollBar()->value() - rowsTop();
    return {rowAtY(std::max(0, y0)), rowAtY(y0 + viewport()->height())};
}

void LazyRowList::layoutRows(bool makeRows) {
    if (m_inLayout) return;
    m_inLayout = true;
    QScrollBar* bar = verticalScrollBar();
    const int width = contentWidth();
    const int viewH = viewport()->height();
    if (width != m_width || m_remeasure) {
        m_width = width;
        m_remeasure = false;
        ensureTops();
        for (auto& [row, w] : m_made) setRowHeight(row, measure(w));
    }
    ensureTops();
    const int n = rowCount();
    int y = bar->value();
    QElapsedTimer clock;
    clock.start();
    bool pending = false;
    if (makeRows && n > 0 && width > 0) {
        // The first row on screen stays where it is while rows get their real heights.
        int y0 = y - rowsTop();
        const int anchor = rowAtY(std::max(0, y0));
        const qint64 anchorOffset = top(anchor) - y0;
        const auto keepAnchor = [&] {
            y = int(std::max<qint64>(0, rowsTop() + top(anchor) - anchorOffset));
            y0 = y - rowsTop();
        };
        // What is on screen is made now, whatever it costs.
        for (int pass = 0; pass < 8; ++pass) {
            const int first = rowAtY(std::max(0, y0));
            const int last = rowAtY(y0 + viewH);
            bool madeSome = false;
            for (int r = first; r <= last; ++r)
                if (!m_made.count(r)) {
                    make(r);
                    madeSome = true;
                }
            if (!madeSome) break;
            keepAnchor();
        }
        // Then around it, below first, for a share of this turn.
        const int ahead = std::max(viewH, kMinAhead);
        for (int r = rowAtY(y0 + viewH); r < n && top(r) < y0 + viewH + ahead; ++r) {
            if (m_made.count(r)) continue;
            if (clock.elapsed() >= kTurnShareMs) {
                pending = true;
                break;
            }
            make(r);
        }
        for (int r = rowAtY(std::max(0, y0)); r >= 0 && top(r + 1) > y0 - ahead; --r) {
            if (m_made.count(r)) continue;
            if (clock.elapsed() >= kTurnShareMs) {
                pending = true;
                break;
            }
            make(r);
            keepAnchor();
        }
        keepAnchor();
        // Far rows go, unless they hold the focus.
        for (auto it = m_made.begin(); it != m_made.end();) {
            const int r = it->first;
            const bool far = r >= n || top(r + 1) < y0 - 2 * ahead || top(r) > y0 + viewH + 2 * ahead;
            if (far && (r >= n || !holdsFocus(it->second))) {
                m_parts.remove(it->second);
                discard(it->second);
                it = m_made.erase(it);
            } else {
                ++it;
            }
        }
    }
    updateBar();
    bar->setValue(y);
    y = bar->value();
    if (m_header) m_header->setGeometry(rowLeft(), m_margins.top() - y, std::max(1, width), headerHeight());
    if (m_empty) {
        m_empty->setGeometry(QRect(0, m_header ? rowsTop() - y : 0, viewport()->width(),
                                   std::max(0, viewH - (m_header ? rowsTop() - y : 0))));
        m_empty->setVisible(n == 0);
    }
    for (auto& [row, w] : m_made) {
        w->setGeometry(rowLeft(), int(rowsTop() + top(row) - y), std::max(1, width),
                       m_height[size_t(row)]);
        if (w->isHidden()) w->show();
    }
    m_inLayout = false;
    if (pending) scheduleMore();
}

void LazyRowList::scheduleMore() {
    if (m_moreScheduled) return;
    m_moreScheduled = true;
    QCoreApplication::postEvent(this, new QEvent(kMoreEvent), Qt::LowEventPriority);
}

void LazyRowList::updateBar() {
    ensureTops();
    const qint64 rows = m_height.empty() ? 0 : top(rowCount()) - m_spacing;
    const qint64 total = rowsTop() + rows + m_margins.bottom();
    const int viewH = viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, int(std::clamp<qint64>(total - viewH, 0, std::numeric_limits<int>::max())));
    bar->setPageStep(viewH);
}

QWidget* LazyRowList::lastPartBefore(int row) {
    auto it = m_made.lower_bound(row);
    while (it != m_made.begin()) {
        --it;
        const QList<QPointer<QWidget>>& parts = m_parts[it->second];
        for (auto p = parts.crbegin(); p != parts.crend(); ++p)
            if (*p) return *p;
    }
    for (auto p = m_headerParts.crbegin(); p != m_headerParts.crend(); ++p)
        if (*p) return *p;
    return this;
}

void LazyRowList::chainAfter(QWidget* prev, const QList<QPointer<QWidget>>& parts) {
    for (const QPointer<QWidget>& part : parts)
        if (part) {
            QWidget::setTabOrder(prev, part);
            prev = part;
        }
}

void LazyRowList::followFocus(QWidget* now) {
    if (m_inLayout || !now) return;
    const int row = rowOf(now);
    if (row < 0) return;
    // The focused part comes fully into view (as far as it fits).
    const QRect r(now->mapTo(viewport(), QPoint(0, 0)), now->size());
    QScrollBar* bar = verticalScrollBar();
    if (r.top() < 0) bar->setValue(bar->value() + r.top());
    else if (r.bottom() > viewport()->height()) bar->setValue(bar->value() + std::min(r.top(), r.bottom() - viewport()->height() + 1));
}

QWidget* LazyRowList::showRow(int row) {
    if (row < 0 || row >= rowCount()) return nullptr;
    ensureTops();
    if (!rowWidget(row)) make(row);
    const qint64 upper = rowsTop() + top(row);
    const qint64 lower = upper + m_height[size_t(row)];
    QScrollBar* bar = verticalScrollBar();
    const int viewH = viewport()->height();
    int y = bar->value();
    if (upper < y) y = int(upper);
    else if (lower > y + viewH) y = int(std::min(upper, lower - viewH));
    m_inLayout = true;
    updateBar();
    bar->setValue(y);
    m_inLayout = false;
    layoutRows();
    return rowWidget(row);
}

bool LazyRowList::focusRow(int row) {
    QWidget* w = showRow(row);
    if (!w) return false;
    for (const QPointer<QWidget>& part : std::as_const(m_parts[w]))
        if (part && part->isVisibleTo(w->parentWidget()) && part->isEnabled()) {
            part->setFocus(Qt::TabFocusReason);
            return true;
        }
    return false;
}

void LazyRowList::keyPressEvent(QKeyEvent* e) {
    const int n = rowCount();
    const int current = focusedRow();
    const auto [first, last] = visibleRows();
    if (n == 0 || first < 0) {
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    const int from = current >= 0 ? current : first;
    const int page = std::max(1, last - first);
    int target = 0;
    switch (e->key()) {
    case Qt::Key_Down: target = current >= 0 ? current + 1 : first; break;
    case Qt::Key_Up: target = current >= 0 ? current - 1 : first; break;
    case Qt::Key_PageDown: target = std::min(n - 1, from + page); break;
    case Qt::Key_PageUp: target = std::max(0, from - page); break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = n - 1; break;
    default: QAbstractScrollArea::keyPressEvent(e); return;
    }
    e->accept();
    if (target < 0 || target >= n) return;  // at an end: the focus stays
    // Rows with nothing to focus (a heading) are passed over in the key's direction; when
    // none follows, the row is still scrolled to.
    const int k = e->key();
    const int step = k == Qt::Key_Up || k == Qt::Key_PageUp || k == Qt::Key_End ? -1 : 1;
    for (int r = target, tries = 0; r >= 0 && r < n && tries < kSkipRows; r += step, ++tries)
        if (focusRow(r)) return;
    showRow(target);
}

void LazyRowList::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    // Given the focus by Tab (a page that focuses its list): the first row on screen (the
    // last one going back) takes it.
    if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason) {
        const auto [first, last] = visibleRows();
        if (first >= 0) focusRow(e->reason() == Qt::TabFocusReason ? first : last);
    }
}

void LazyRowList::scrollContentsBy(int, int) { layoutRows(); }

void LazyRowList::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    layoutRows();
}

bool LazyRowList::event(QEvent* e) {
    if (e->type() == kMoreEvent) {
        m_moreScheduled = false;
        layoutRows();
        return true;
    }
    return QAbstractScrollArea::event(e);
}

bool LazyRowList::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::LayoutRequest) {
        // A made row changed its size: measure them again on the next pass.
        m_remeasure = true;
        scheduleMore();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(e);
}

bool LazyRowList::eventFilter(QObject* o, QEvent* e) {
    if (o == viewport() && e->type() == QEvent::Show) scheduleMore();
    return QAbstractScrollArea::eventFilter(o, e);
}

}  // namespace halvo
