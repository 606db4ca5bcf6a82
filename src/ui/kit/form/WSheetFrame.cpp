/*
 * Builds the sheet's content and lets a coroutine wait for its outcome. openSheet() shares an
 * empty optional<bool> with the frame; Done runs the accept callback and, if it agrees, writes
 * true and finishes. Nothing here writes false: an optional that is still empty when the wait ends
 * is read as a dismissal.
 */
#include "ui/kit/form/WSheetFrame.h"

#include "ui/kit/Buttons.h"
#include "ui/kit/DialogParts.h"
#include "ui/theme/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvo {

WSheetHandle::WSheetHandle(QWidget* parent) : QWidget(parent) { setFixedHeight(Space::l); }

void WSheetHandle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::alpha(Theme::colors().onSurfaceVariant, 0.4));
    QRectF bar(0, 0, 32, 4);
    bar.moveCenter(QRectF(rect()).center());
    p.drawRoundedRect(bar, 2, 2);
}

WSheetFrame::WSheetFrame(QWidget* host, const QString& objectName, const QString& title, QWidget* body,
                         std::function<bool()> accept, std::shared_ptr<std::optional<bool>> result)
    : DialogOverlay(host, objectName, Geometry{560, 0, 0, 24, Radius::xxl, true}),
      m_accept(std::move(accept)),
      m_result(std::move(result)) {
    auto* col = new QVBoxLayout(card());
    col->setContentsMargins(Space::xxl, Space::s, Space::xxl, Space::l);
    col->setSpacing(Space::m);
    col->addWidget(new WSheetHandle(card()));
    // The title starts where the sheet's language reads from, whatever script it is in.
    m_title = makeLabel(title, TextStyle::TitleLarge, -1, QStringLiteral("sheetTitle"), card());
    m_title->setWordWrap(true);
    col->addWidget(m_title);
    body->setParent(card());
    col->addWidget(body, 1);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(Space::s);
    actions->addStretch(1);
    m_cancel = makeButton(ButtonKind::Text, QStringLiteral("sheetCancel"), card());
    m_done = makeButton(ButtonKind::Filled, QStringLiteral("sheetDone"), card());
    actions->addWidget(m_cancel);
    actions->addWidget(m_done);
    col->addLayout(actions);
    connect(m_cancel, &QPushButton::clicked, this, &DialogOverlay::dismiss);
    connect(m_done, &QPushButton::clicked, this, &WSheetFrame::tryDone);
    // Gives the buttons their first text, so both must exist by now.
    retranslate();
}

void WSheetFrame::retranslate() {
    m_cancel->setText(tr("Cancel"));
    m_done->setText(tr("Done"));
}

void WSheetFrame::tryDone() {
    // Without a callback Done is accepted at once; a callback that returns false leaves the sheet
    // open and the result empty.
    if (m_accept && !m_accept()) return;
    *m_result = true;
    finish();
}

QCoro::Task<bool> openSheet(QWidget* host, QString objectName, QString title, QWidget* body,
                            std::function<bool()> accept) {
    // The sheet would have taken over body, so without a host it is deleted here, and the caller
    // must not use it after the call.
    if (!host) {
        delete body;
        co_return false;
    }
    auto result = std::make_shared<std::optional<bool>>();
    // host->window() puts the sheet over the whole window even when host is a small widget inside
    // it.
    auto* sheet = new WSheetFrame(host->window(), objectName, title, body, std::move(accept), result);
    const auto done = co_await detail::awaitDialog<bool>(sheet, result);
    co_return done.value_or(false);
}

}  // namespace halvo
