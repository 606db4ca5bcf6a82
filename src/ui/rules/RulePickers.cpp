/*
 * Lets the user pick one row from a list in a dialog and returns its index. pickRuleRow creates a
 * RulePickDialog, fills it with rows or with a message, and waits. The dialog and the coroutine
 * share one optional: a picked row writes its index there and finishes the dialog, while Cancel
 * leaves it empty. The show methods replace the body's whole content, so an open dialog can go
 * from loading to rows or to a message.
 */
#include "ui/rules/RulePickers.h"

#include "ui/kit/Buttons.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/PageStack.h"
#include "ui/theme/Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvo {

namespace {

class RulePickRowWidget final : public QWidget {
public:
    RulePickRowWidget(const RulePickRow& row, std::function<void()> picked, QWidget* parent)
        : QWidget(parent), m_picked(std::move(picked)), m_selected(row.selected) {
        // A disabled row takes no focus, and setEnabled(false) keeps mouse and key input from it,
        // so the handlers below need no test of their own.
        setFocusPolicy(row.enabled ? Qt::StrongFocus : Qt::NoFocus);
        setEnabled(row.enabled);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(row.label);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(Space::l, Space::sm, Space::l, Space::sm);
        line->setSpacing(Space::m);
        line->addWidget(makeBadge(row.icon == Glyph::None ? Glyph::Circle : row.icon, primaryRole(), this));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(Space::xxs);
        auto* label = makeLabel(row.label, TextStyle::TitleSmall, 600, QStringLiteral("label"), this);
        // A long label must not widen the list, which has no horizontal scroll bar; the layout
        // alone sets the width.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(label);
        if (row.second) {
            auto* second = makeLabel(*row.second, TextStyle::BodySmall, -1, QStringLiteral("second"), this);
            second->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            setLabelRole(second, secondaryTextRole());
            texts->addWidget(second);
        }
        line->addLayout(texts, 1);
        if (row.selected) {
            auto* check = new GlyphWidget(Glyph::Check, Size::iconL, this);
            check->setObjectName(QStringLiteral("selected"));
            check->setColorFn([](const ColorScheme& c) { return c.primary; });
            line->addWidget(check);
        }
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (rect().contains(e->position().toPoint()) && m_picked) m_picked();
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
            if (m_picked) m_picked();
            return;
        }
        QWidget::keyPressEvent(e);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const ColorScheme& c = Theme::colors();
        if (m_selected) p.fillRect(rect(), Theme::alpha(c.primary, 0.08));
        // Laid over the selection tint, so a selected row still shows focus and hover; focus is
        // the stronger of the two.
        if (hasFocus() || underMouse()) p.fillRect(rect(), Theme::alpha(c.onSurface, hasFocus() ? 0.10 : 0.05));
    }
    // paintEvent reads underMouse(), and without the hover attribute Qt does not repaint by itself
    // when the pointer crosses the edge.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    std::function<void()> m_picked;
    bool m_selected;
};

}  // namespace

RulePickDialog::RulePickDialog(QWidget* host, const QString& objectName, const QString& title,
                               std::shared_ptr<std::optional<int>> result)
    : DialogOverlay(host, objectName, Geometry{460, 520, 24, 24, 16}), m_result(std::move(result)) {
    auto* col = new QVBoxLayout(card());
    col->setContentsMargins(0, Space::l, 0, Space::s);
    col->setSpacing(Space::s);
    HeaderRow header = addHeaderRow(this, col, title, Glyph::None, TextStyle::TitleMedium);
    header.layout->setContentsMargins(Space::xl, 0, Space::m, 0);
    auto* scroll = new QScrollArea(card());
    scroll->setObjectName(QStringLiteral("list"));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget;
    m_body = new QVBoxLayout(inner);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    scroll->setWidget(inner);
    col->addWidget(scroll, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(Space::l, 0, Space::l, 0);
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::Text, QStringLiteral("cancelButton"), card());
    connect(m_cancel, &QPushButton::clicked, this, &DialogOverlay::dismiss);
    buttons->addWidget(m_cancel);
    col->addLayout(buttons);
    // The button was created without a text, and retranslate uses m_cancel, so this call has to
    // come after it.
    retranslate();
}

void RulePickDialog::retranslate() { m_cancel->setText(tr("Cancel")); }

void RulePickDialog::clearBody() {
    // Reset first, as the label it points to may be among the widgets deleted below and
    // messageText reads it.
    m_message = nullptr;
    while (QLayoutItem* item = m_body->takeAt(0)) {
        // takeAt hands over only the layout item: the widget has to be deleted separately, and a
        // stretch has none. deleteLater keeps a widget alive until its current event is over.
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
}

void RulePickDialog::showLoading(const QString& text) {
    clearBody();
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(Space::xl, Space::l, Space::xl, Space::l);
    line->setSpacing(Space::m);
    auto* spin = new CircularProgress(box, 18);
    spin->setObjectName(objectName() + QStringLiteral(".spinner"));
    line->addWidget(spin);
    m_message = makeLabel(text, TextStyle::BodyMedium, -1, objectName() + QStringLiteral(".message"), box);
    line->addWidget(m_message, 1);
    m_body->addWidget(box);
    m_body->addStretch(1);
    relayout();
}

void RulePickDialog::showMessage(const QString& text, bool error) {
    clearBody();
    m_message = makeLabel(text, TextStyle::BodyMedium, -1, objectName() + QStringLiteral(".message"), nullptr);
    m_message->setWordWrap(true);
    m_message->setContentsMargins(Space::xl, Space::l, Space::xl, Space::l);
    setLabelRole(m_message, error ? errorRole() : secondaryTextRole());
    m_body->addWidget(m_message);
    m_body->addStretch(1);
    relayout();
}

void RulePickDialog::showRows(const QList<RulePickRow>& rows) {
    clearBody();
    for (int i = 0; i < rows.size(); ++i) {
        // The index is the position in the caller's list, and disabled rows count too: with row 1
        // disabled, the third row still gives 2. It is stored before finish() ends the dialog.
        auto* w = new RulePickRowWidget(rows[i], [this, i] {
            *m_result = i;
            finish();
        }, nullptr);
        w->setObjectName(objectName() + QStringLiteral(".row%1").arg(i));
        m_body->addWidget(w);
    }
    // Takes up the spare height, so that a short list stays at the top instead of spreading out.
    m_body->addStretch(1);
    relayout();
}

QString RulePickDialog::messageText() const { return m_message ? m_message->text() : QString(); }

// By-value parameters give the coroutine its own copies, which outlive the caller's temporaries
// across the wait. Without a host window it returns no value, just as after Cancel, so callers
// cannot tell the two apart.
QCoro::Task<std::optional<int>> pickRuleRow(QString objectName, QString title, QList<RulePickRow> rows,
                                            QString emptyText) {
    QWidget* host = WindowHost::host();
    if (!host) co_return std::nullopt;
    auto result = std::make_shared<std::optional<int>>();
    auto* dlg = new RulePickDialog(host, objectName, title, result);
    if (rows.isEmpty())
        dlg->showMessage(emptyText, false);
    else
        dlg->showRows(rows);
    co_return co_await detail::awaitDialog(dlg, result);
}

}  // namespace halvo
