#pragma once
// The frame of every page: app bar, padded body, optional footer, busy overlay and the
// drawer, which becomes a permanent side panel once the page is wide enough.
#include "ui/kit/Buttons.h"

#include <QLabel>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QVBoxLayout;

namespace halvo {

class CAppBar2 final : public QWidget {
    Q_OBJECT
public:
    explicit CAppBar2(const QString& title = {}, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QString title() const;
    QLabel* titleLabel() const { return m_title; }
    // A line of small secondary text under the title; none while empty.
    void setSubtitle(const QString& subtitle);
    QLabel* subtitleLabel() const { return m_subtitle; }
    // Replaces the automatic back arrow.
    void setLeading(QWidget* leading);
    // Actions line up from the far end inwards: the first added stands at the far end.
    void addAction(QWidget* action);
    // The back arrow shown when the page's navigator can pop (nullptr otherwise).
    IconButton* backButton() const { return m_back; }
    bool isTitleCentered() const { return m_centered; }
    QSize sizeHint() const override { return {320, Size::appBar}; }

protected:
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void changeEvent(QEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void relayout();
    void updateBack();
    void chainTabOrder();

    QLabel* m_title;
    QLabel* m_subtitle;
    QPointer<QWidget> m_leading;
    IconButton* m_back;
    QList<QWidget*> m_actions;
    bool m_centered = true;
    QPointer<QWidget> m_watchedWindow;
};

class CScaffold final : public QWidget {
    Q_OBJECT
public:
    explicit CScaffold(QWidget* parent = nullptr);

    void setAppBar(CAppBar2* bar);
    CAppBar2* appBar() const { return m_appBar; }
    void setBody(QWidget* body);
    QWidget* body() const { return m_body; }
    // Default start 16, top 8, end 16, bottom 0.
    void setBodyPadding(QMargins m);
    void setFooter(QWidget* footer);
    void setDrawer(QWidget* drawer);
    // The drawer made by make(parent) when it is first needed (opened, or shown as the
    // permanent panel): a page on a narrow window that is never opened never builds it.
    void setDrawerMaker(std::function<QWidget*(QWidget* parent)> make);
    void setGradient(bool on);
    void setFloatingActionButton(QWidget* fab);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

    // The drawer is a permanent side panel (width >= 1100 with a drawer).
    bool hasPermanentDrawer() const;
    void openDrawer();
    void closeDrawer();
    bool isDrawerOpen() const;

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void relayout();
    bool hasDrawer() const { return m_drawer || m_makeDrawer; }

    CAppBar2* m_appBar = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_footer = nullptr;
    QPointer<QWidget> m_drawer;
    std::function<QWidget*(QWidget* parent)> m_makeDrawer;
    QPointer<QWidget> m_fab;
    QWidget* m_permanent;  // the 280-wide side panel with its divider
    QWidget* m_main;       // app bar, body, footer
    QVBoxLayout* m_mainLayout;
    QWidget* m_bodyArea;
    QVBoxLayout* m_bodyLayout;
    QWidget* m_slideIn;                // scrim + drawer over the page when not permanent
    QPointer<QWidget> m_beforeDrawer;  // had the keys when the drawer opened
    QWidget* m_busyOverlay;
    bool m_busy = false;
    bool m_gradient = false;
};

}  // namespace halvo
