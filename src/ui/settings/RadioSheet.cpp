/*
 * Builds a sheet of radio rows and returns the index of the clicked one through a coroutine. A
 * click writes its index into an optional shared with openRadioSheet, sets the marks again and
 * finishes the sheet. The marks are never a record of clicks: remark asks the owner's callback
 * each time.
 */
#include "ui/settings/RadioSheet.h"

#include "ui/kit/DialogParts.h"
#include "ui/kit/PageStack.h"
#include "ui/theme/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

namespace halvo {

namespace {
// The grip at the top edge that says the sheet rises from the bottom.
class DragHandle final : public QWidget {
public:
    explicit DragHandle(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("dragHandle"));
        setFixedSize(36, 4);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::colors().outline);
        // A radius of 2 is half the height of 4, which gives fully round ends.
        p.drawRoundedRect(QRectF(rect()), 2, 2);
    }
};
// The whole row takes the click, not only the mark and its text.
class RowRadio final : public QRadioButton {
public:
    RowRadio(const QString& text, QWidget* parent) : QRadioButton(text, parent) {}

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};
}  // namespace

RadioSheet::RadioSheet(QWidget* host, const QString& objectName, QString title, QList<RadioEntry> entries,
                       std::function<int()> marked, std::shared_ptr<std::optional<int>> result)
    : DialogOverlay(host, objectName, Geometry{560, 0, 0, 24, 20, true}),
      m_marked(std::move(marked)),
      m_result(std::move(result)) {
    auto* col = new QVBoxLayout(card());
    col->setContentsMargins(Space::xl, Space::s, Space::xl, Space::l);
    col->setSpacing(Space::s);
    col->addWidget(new DragHandle(card()), 0, Qt::AlignHCenter);
    auto* heading = makeLabel(title, TextStyle::TitleMedium, 700, QStringLiteral("dialogTitle"), card());
    col->addWidget(heading);
    for (int i = 0; i < entries.size(); ++i) {
        const RadioEntry& e = entries[i];
        QRadioButton* radio = new RowRadio(e.label, card());
        radio->setObjectName(e.objectName);
        radio->setFont(Theme::font(TextStyle::BodyLarge));
        radio->setMinimumHeight(44);
        radio->setCursor(Qt::PointingHandCursor);
        // Exclusive marks come from the owner's value, not from the clicks.
        radio->setAutoExclusive(false);
        // The button has already toggled itself when this runs, so remark puts the marks back to
        // the owner's value. With entry 0 in force and a click on entry 2, the result is 2 but the
        // mark returns to 0 until the owner changes.
        connect(radio, &QRadioButton::clicked, this, [this, i] {
            *m_result = i;
            remark();
            finish();
        });
        col->addWidget(radio);
        m_entries.append(radio);
    }
    remark();
}

void RadioSheet::remark() {
    // Without a callback, or when it returns -1, no index is equal and all rows stay unmarked.
    // setChecked emits no clicked signal, so this can't be taken for a choice.
    const int on = m_marked ? m_marked() : -1;
    for (int i = 0; i < m_entries.size(); ++i) m_entries[i]->setChecked(i == on);
}

QCoro::Task<std::optional<int>> openRadioSheet(RadioSheet* sheet, std::shared_ptr<std::optional<int>> result) {
    QWidget* focus = nullptr;
    // entry() yields null past the last index, which ends the loop; focus stays null if no row is
    // marked.
    for (int i = 0; sheet->entry(i); ++i)
        if (sheet->entry(i)->isChecked()) focus = sheet->entry(i);
    co_return co_await detail::awaitDialog(sheet, std::move(result), focus);
}

}  // namespace halvo
