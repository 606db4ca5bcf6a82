#pragma once
// A scrolling list of any length whose rows are widgets made only near the visible part.
// The rows on screen are made at once; those within a view's height around them over the
// next turns of the event loop, a few milliseconds' worth per turn; rows that drift far from
// the view are deleted again (a row holding the focus stays). A row not made yet stands in
// with a guessed height; once made it is measured at the list's width, and the first row on
// screen keeps its place when the guesses above it were wrong. So ten or a hundred thousand
// rows cost a few integers each, not a few widgets.
//
// Keyboard: the made rows' focusable parts follow each other in the tab order in row order;
// Up and Down move the focus to the previous or next row (making and showing it), Page Up and
// Page Down by a view, Home and End to the first and last row. Enter and the menu key are
// the row widgets' own. A screen reader reads the row widgets as they are.
#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <functional>
#include <map>
#include <vector>

namespace halvo {

class LazyRowList : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Each turn makes rows off screen for about this long, then leaves the rest to the next.
    static constexpr int kTurnShareMs = 6;
    // Rows are made this far around the view (at least), and deleted beyond twice that.
    static constexpr int kMinAhead = 600;
    // The arrows look this many rows on for one that takes the focus.
    static constexpr int kSkipRows = 8;

    // Makes the widget of a row; the list parents, places and shows it.
    using MakeRow = std::function<QWidget*(int row)>;
    // The height a row is expected to have at this width before it is made.
    using GuessHeight = std::function<int(int row, int width)>;

    explicit LazyRowList(const QString& objectName, QWidget* parent = nullptr);
    ~LazyRowList() override;

    void setRowMaker(MakeRow make, GuessHeight guess);
    // Margins around the rows and the gap between two rows.
    void setRowMargins(const QMargins& margins);
    void setRowSpacing(int spacing);
    // Rows (and the header) no wider than this, centred in a wider view; 0: the view's width.
    void setMaxRowWidth(int width);
    // A widget above the rows that scrolls with them and is always made (null: none).
    void setHeader(QWidget* header);
    // Shown filling the view while there are no rows (null: nothing). The list owns it.
    void setEmptyWidget(QWidget* empty);

    // Takes a new set of rows: every made row is dropped and the rows near the view are made
    // again before this returns. The view keeps its offset unless toTop.
    void resetRows(int count, bool toTop = false);
    // Makes one row again (its data changed) if it is made.
    void remakeRow(int row);
    // Makes again the made rows for which which(row) holds.
    void remakeRows(const std::function<bool(int row)>& which);

    int rowCount() const { return int(m_height.size()); }
    // How many row widgets exist now (tests and benchmarks watch this).
    int madeCount() const { return int(m_made.size()); }
    // How many rows were made since the list was built.
    int madeTotal() const { return m_madeTotal; }
    // The widget of a row, or null while it is not made.
    QWidget* rowWidget(int row) const;
    // The row whose widget is w or holds it; -1 for none.
    int rowOf(const QWidget* w) const;
    // The made row widgets in row order.
    QList<QWidget*> madeRows() const;
    // Makes a row, scrolls it into view and returns its widget.
    QWidget* showRow(int row);
    // Moves the focus into a row (its first focusable part, else the row itself).
    bool focusRow(int row);
    // The rows at least partly on screen: first and last, or {-1, -1}.
    std::pair<int, int> visibleRows() const;

protected:
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int contentWidth() const;
    int rowLeft() const;
    int headerHeight() const;
    int rowsTop() const;
    void ensureTops();
    qint64 top(int row) const;  // from the first row's top
    void setRowHeight(int row, int height);
    int rowAtY(qint64 y) const;
    int measure(QWidget* w) const;
    QWidget* make(int row);
    void drop(int row);
    bool holdsFocus(const QWidget* w) const;
    // Makes what the view needs, deletes what is far, places the rest; may leave work for
    // a later turn. Without makeRows it only places what is made.
    void layoutRows(bool makeRows = true);
    void placeOnly();
    void scheduleMore();
    void updateBar();
    // The last Tab stop before a row: the nearest made row above, else the header, else the list.
    QWidget* lastPartBefore(int row);
    void chainAfter(QWidget* prev, const QList<QPointer<QWidget>>& parts);
    void followFocus(QWidget* now);
    int focusedRow() const;

    QMetaObject::Connection m_focusWatch;
    MakeRow m_make;
    GuessHeight m_guess;
    QMargins m_margins;
    int m_spacing = 0;
    int m_maxWidth = 0;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_empty;
    std::vector<int> m_height;      // measured or guessed, per row
    std::vector<qint64> m_tree;     // Fenwick tree of height + spacing per row (see ensureTops)
    bool m_topsDirty = true;        // the tree is to be built anew
    std::map<int, QWidget*> m_made;
    QHash<QWidget*, QList<QPointer<QWidget>>> m_parts;  // of each made row: where Tab stops
    QList<QPointer<QWidget>> m_headerParts;
    int m_width = -1;
    int m_madeTotal = 0;
    bool m_inLayout = false;
    bool m_moreScheduled = false;
    bool m_remeasure = false;
};

}  // namespace halvo
