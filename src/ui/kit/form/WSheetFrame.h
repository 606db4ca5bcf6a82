#pragma once
// The bottom-sheet frame for a small form: a grab handle, a title, the caller's body and
// "Cancel" / "Done" ("sheetCancel", "sheetDone"). Done (or Enter) runs the caller's accept,
// which reads the body's values and may refuse (e.g. a form that does not validate) to
// keep the sheet open; Escape, Cancel or a tap outside dismiss it.
#include "ui/kit/DialogOverlay.h"

#include <functional>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;

namespace halvo {

// The short rounded bar at the top of a bottom sheet.
class WSheetHandle final : public QWidget {
    Q_OBJECT
public:
    explicit WSheetHandle(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

class WSheetFrame final : public DialogOverlay {
    Q_OBJECT
public:
    WSheetFrame(QWidget* host, const QString& objectName, const QString& title, QWidget* body,
                std::function<bool()> accept, std::shared_ptr<std::optional<bool>> result);

    QPushButton* doneButton() const { return m_done; }

protected:
    void onEnter() override { tryDone(); }
    void retranslate() override;

private:
    void tryDone();

    QLabel* m_title;
    QPushButton* m_cancel;
    QPushButton* m_done;
    std::function<bool()> m_accept;
    std::shared_ptr<std::optional<bool>> m_result;
};

// Opens the sheet over host's window with body inside it (the sheet owns body from now on);
// true when Done was accepted, false when dismissed.
QCoro::Task<bool> openSheet(QWidget* host, QString objectName, QString title, QWidget* body,
                            std::function<bool()> accept);

}  // namespace halvo
