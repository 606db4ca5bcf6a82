#pragma once
// Width classes, gutters, maximum page widths and grid columns: every layout decision that
// depends on the width available to a page.
#include <QWidget>
#include <functional>
#include <limits>

class QGridLayout;

namespace halvo {

enum class AdaptiveSizeClass { phone, tablet, desktop, largeDesktop };
QString toString(AdaptiveSizeClass c);  // "AdaptiveSizeClass.phone" …

struct AdaptiveMetrics {
    double width = 0;
    AdaptiveSizeClass sizeClass = AdaptiveSizeClass::phone;
    double gutter = 8;
    double maxPageWidth = std::numeric_limits<double>::infinity();
    bool isPhone() const { return sizeClass == AdaptiveSizeClass::phone; }
};

class AdaptiveBreakpoints {
public:
    static constexpr double kTablet = 720, kDesktop = 1100, kLarge = 1500, kPermanentDrawer = 1100;
    // A width that is not a number counts as phone.
    static AdaptiveSizeClass sizeClassForWidth(double width);
    static double gutterForWidth(double width);
    // Infinity for phones.
    static double pageMaxWidthForWidth(double width, double desktop, double largeDesktop, double tablet = 840);
    // 1 for an unbounded, non-number or non-positive width; else width / minItem clamped.
    static int gridColumnCount(int maxColumns, double width, double minItemWidth);
    static AdaptiveMetrics metrics(double width, double desktop, double largeDesktop, double tablet = 840);
};

// Rebuilds its content from the metrics of its width whenever the size class changes
// (the window's width when it has none of its own yet).
class AdaptiveLayoutBuilder final : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*(const AdaptiveMetrics&)>;
    AdaptiveLayoutBuilder(Builder builder, double desktop, double largeDesktop, double tablet = 840,
                          QWidget* parent = nullptr);
    AdaptiveMetrics metrics() const { return m_metrics; }
    QWidget* content() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    Builder m_builder;
    double m_desktop, m_large, m_tablet;
    AdaptiveMetrics m_metrics;
    QWidget* m_content = nullptr;
    bool m_built = false;
};

// Lays its child out top-centred, no wider than the page maximum, with the gutter at the
// start and end and 16 at the bottom; re-decides on every resize. Reports the child's
// height at the width it would give it, so a scroll area around it scrolls to its end.
class AdaptivePageBody final : public QWidget {
    Q_OBJECT
public:
    AdaptivePageBody(QWidget* child, double desktop, double largeDesktop, double tablet = 840,
                     QWidget* parent = nullptr);
    AdaptiveMetrics metrics() const { return m_metrics; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;

private:
    // The child's width inside a body of that width.
    int childWidth(int width) const;
    int childHeight(int childWidth) const;
    void relayout();
    QWidget* m_child;
    double m_desktop, m_large, m_tablet;
    AdaptiveMetrics m_metrics;
};

// Children in equal columns: n = gridColumnCount(maxColumns, width, minItemWidth).
class AdaptiveGrid final : public QWidget {
    Q_OBJECT
public:
    AdaptiveGrid(double minItemWidth, int maxColumns, int spacing, int runSpacing, QWidget* parent = nullptr);
    void addItem(QWidget* w);
    int columnCount() const { return m_columns; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    int layoutFor(int width, bool apply) const;
    double m_minItem;
    int m_maxColumns, m_spacing, m_runSpacing;
    mutable int m_columns = 1;
    QList<QWidget*> m_items;
};

}  // namespace halvo
