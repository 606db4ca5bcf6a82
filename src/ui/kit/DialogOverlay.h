#pragma once
// The modal layer under every d… dialog: a scrim over the host window and a card (centred,
// or a bottom sheet). A tap outside the card or Escape dismisses it when it is dismissible;
// Enter presses the focused button, else the dialog's own confirm action; Tab cycles
// inside the card only. When it closes, the keyboard goes back to the widget that had it
// before it opened.
#include <QPointer>
#include <QWidget>
#include <optional>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

namespace halvo {

// Lives on the awaiting coroutine's side, so the result arrives even when the dialog's
// widgets are gone first (window closed).
class DialogSink final : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void done();
};

class DialogCard final : public QWidget {
    Q_OBJECT
public:
    DialogCard(int radius, bool sheet, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_radius;
    bool m_sheet;
};

class DialogOverlay : public QWidget {
    Q_OBJECT
public:
    struct Geometry {
        int maxWidth = 400;
        int maxHeight = 0;  // 0: no limit beyond the window
        int marginH = 24;
        int marginV = 24;
        int radius = 20;
        bool sheet = false;  // rises from the bottom edge, top corners rounded
    };
    DialogOverlay(QWidget* host, const QString& objectName, Geometry g, bool dismissible = true);
    ~DialogOverlay() override;

    DialogCard* card() const { return m_card; }
    void setSink(DialogSink* sink) { m_sink = sink; }
    // Shows the overlay and gives the first focusable widget (or the given one) the focus.
    void open(QWidget* firstFocus = nullptr);
    // Closes without a value.
    void dismiss();
    // Closes; the concrete dialog has stored its value before.
    void finish();
    // Places the card for its content's height at its width; runs again by itself whenever
    // the card's layout changes.
    void relayout();

protected:
    // Enter with no button focused; by default the dialog's one filled (confirming) button,
    // when it has exactly one that is shown and enabled.
    virtual void onEnter();
    // Sets the dialog's own texts; called again on every language switch.
    virtual void retranslate() {}
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void notify();
    // Back to the widget that had the keys before the dialog opened, or the control of that
    // name when the page below redrew it, or the top page's first control.
    void returnFocus();
    // No other open dialog lies above this one.
    bool isTopOverlay() const;

    Geometry m_geo;
    bool m_dismissible;
    DialogCard* m_card;
    QPointer<DialogSink> m_sink;
    QPointer<QWidget> m_returnFocus;  // had the keyboard before the dialog opened
    QString m_returnFocusName;
    QPointer<QWidget> m_lastFocus;  // the last of this dialog's widgets to have the keys
    bool m_finished = false;
};

namespace detail {
// Opens the overlay and completes when it closes, with what the dialog stored in result.
template <typename T>
QCoro::Task<std::optional<T>> awaitDialog(DialogOverlay* overlay, std::shared_ptr<std::optional<T>> result,
                                          QWidget* firstFocus = nullptr) {
    auto sink = std::make_unique<DialogSink>();
    overlay->setSink(sink.get());
    overlay->open(firstFocus);
    co_await qCoro(sink.get(), &DialogSink::done);
    co_return *result;
}
}  // namespace detail

}  // namespace halvo
