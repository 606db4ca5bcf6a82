/*
 * Builds two sheets that each ask one question and hand back the answer through a coroutine. A
 * static ask() creates the result holder and the sheet, then waits in awaitDialog(); the sheet and
 * the waiting coroutine share the holder by shared_ptr, so it outlives whichever ends first.
 * Choosing writes the holder and then calls finish(), while Cancel calls dismiss() and leaves it
 * without a value. The first sheet closes on one tap; the second separates highlighting a row from
 * confirming it.
 */
#include "ui/security/SecuritySheets.h"

#include "ui/kit/Buttons.h"
#include "ui/kit/CardParts.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/PageStack.h"
#include "ui/security/SecurityParts.h"
#include "ui/theme/Theme.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace halvo {

namespace {

// Shared by both sheets: up to 560 wide and with no margin to the host's edges.
DialogOverlay::Geometry sheetGeometry() {
    DialogOverlay::Geometry g;
    g.maxWidth = 560;
    g.marginH = 0;
    g.marginV = 0;
    g.sheet = true;
    return g;
}

// The grab handle, the header (tinted icon, title, one-line subtitle) and a divider.
void addSheetTop(QVBoxLayout* col, QWidget* card, Glyph glyph, ColorRole accent, const QString& title,
                 const QString& subtitle) {
    auto* handle = new QWidget(card);
    handle->setFixedSize(36, 4);
    // A plain QWidget paints no background from its palette unless this is set; the divider below
    // needs it too.
    handle->setAutoFillBackground(true);
    QPalette p = handle->palette();
    p.setColor(QPalette::Window, Theme::alpha(Theme::colors().onSurfaceVariant, 0.4));
    handle->setPalette(p);
    col->addWidget(handle, 0, Qt::AlignHCenter);
    auto* head = new QHBoxLayout;
    head->setSpacing(Space::m);
    head->addWidget(new IconBox(glyph, 44, 22, std::move(accent), card));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(Space::xxs);
    texts->addWidget(makeLabel(title, TextStyle::TitleMedium, 700, QStringLiteral("title"), card));
    auto* sub = makeLabel(subtitle, TextStyle::BodySmall, -1, QStringLiteral("subtitle"), card);
    sub->setWordWrap(true);
    setLabelRole(sub, secondaryTextRole());
    texts->addWidget(sub);
    head->addLayout(texts, 1);
    col->addLayout(head);
    auto* line = new QWidget(card);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette linePalette = line->palette();
    linePalette.setColor(QPalette::Window, Theme::alpha(Theme::colors().outlineVariant, 0.6));
    line->setPalette(linePalette);
    line->setObjectName(QStringLiteral("divider"));
    col->addWidget(line);
}

}  // namespace

// ---- kind of entry ----------------------------------------------------------------------------

SensorTypeDialog::SensorTypeDialog(QWidget* host, std::shared_ptr<std::optional<SSSensorType>> result)
    : DialogOverlay(host, QStringLiteral("sensorTypeDialog"), sheetGeometry()), m_result(std::move(result)) {
    auto* col = new QVBoxLayout(card());
    col->setContentsMargins(Space::xl, Space::m, Space::xl, Space::xl);
    col->setSpacing(Space::m);
    addSheetTop(
        col, card(), Glyph::Plus, [](const ColorScheme& c) { return c.primary; },
        QCoreApplication::translate("SensorTypeDialog", "Input type"),
        QCoreApplication::translate("SensorTypeDialog", "Choose the type of sensor you want to add"));
    // The order here is the order on screen and of row(index).
    const QList<SSSensorType> kinds{SSSensorType::Wired, SSSensorType::RF, SSSensorType::RF_Remote};
    for (const SSSensorType& kind : kinds) {
        auto* row = new SecurityChoiceRow(securityKindGlyph(kind), securityKindAccent(kind), kind.toStringFa(),
                                          kind.description(), SecurityChoiceRow::Trailing::Chevron, card());
        row->setObjectName(QStringLiteral("sensorType.%1").arg(kind.value()));
        // kind is captured by value, since the list it refers to is gone once the constructor
        // returns.
        connect(row, &SecurityChoiceRow::activated, this, [this, kind] {
            *m_result = kind;
            // The value is stored before closing, so it is there when the waiting ask() goes on.
            finish();
        });
        m_rows << row;
        col->addWidget(row);
    }
    QPushButton* cancel = makeButton(ButtonKind::Outlined, QStringLiteral("cancelButton"), card());
    cancel->setText(QCoreApplication::translate("SensorTypeDialog", "Cancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { dismiss(); });
    col->addWidget(cancel);
}

// With focus on none of the rows nothing is emitted, so this chooses nothing.
void SensorTypeDialog::onEnter() {
    for (SecurityChoiceRow* row : std::as_const(m_rows))
        if (row->hasFocus()) Q_EMIT row->activated();
}

QCoro::Task<std::optional<SSSensorType>> SensorTypeDialog::ask() {
    // Without a window to host the sheet the answer is the same as a cancel.
    QWidget* host = WindowHost::host();
    if (!host) co_return std::nullopt;
    auto result = std::make_shared<std::optional<SSSensorType>>();
    auto* dlg = new SensorTypeDialog(host, result);
    co_return co_await detail::awaitDialog<SSSensorType>(dlg, result, dlg->m_rows.first());
}

// ---- wired input ------------------------------------------------------------------------------

SelectWiredInputDialog::SelectWiredInputDialog(QWidget* host, const QList<ModuleDIn>& inputs,
                                               std::shared_ptr<std::optional<int>> result)
    : DialogOverlay(host, QStringLiteral("selectWiredInputDialog"), sheetGeometry()), m_result(std::move(result)) {
    auto* col = new QVBoxLayout(card());
    col->setContentsMargins(Space::xl, Space::m, Space::xl, Space::xl);
    col->setSpacing(Space::m);
    addSheetTop(col, card(), Glyph::Cable, securityKindAccent(SSSensorType::Wired),
                QCoreApplication::translate("SelectWiredInputDialog", "Select input"),
                QCoreApplication::translate("SelectWiredInputDialog",
                                            "Select which wired input to use for this sensor"));
    // Has no parent yet; setWidget() below gives it to the scroll area.
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(Space::s);
    for (int i = 0; i < inputs.size(); ++i) {
        // Labels count from 1 while results count from 0: the third row reads "Input 3" and yields
        // 2. A named input shows its name as title and that label as subtitle; an unnamed one
        // shows the label alone.
        const QString inputN = QCoreApplication::translate("SelectWiredInputDialog", "Input ") + QString::number(i + 1);
        const QString name = inputs[i].name.value_or(QString());
        auto* row = new SecurityChoiceRow(i + 1, name.isEmpty() ? inputN : name, name.isEmpty() ? QString() : inputN,
                                          SecurityChoiceRow::Trailing::CheckWhenSelected, list);
        row->setObjectName(QStringLiteral("input.%1").arg(i));
        connect(row, &SecurityChoiceRow::activated, this, [this, i] { select(i); });
        m_rows << row;
        rows->addWidget(row);
    }
    rows->addStretch(1);
    auto* scroll = new QScrollArea(card());
    scroll->setObjectName(QStringLiteral("inputs"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    // At most 40 % of the window's height.
    const int limit = int(host->height() * 0.4);
    // Both bounds use the same cap of at least 80, so the minimum cannot pass the maximum. In a
    // host 600 high the cap is 240: a list of 150 gets at least 150, one of 500 gets exactly 240
    // and scrolls.
    scroll->setMaximumHeight(std::max(limit, 80));
    scroll->setMinimumHeight(std::min(list->sizeHint().height(), std::max(limit, 80)));
    col->addWidget(scroll);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(Space::m);
    QPushButton* cancel = makeButton(ButtonKind::Outlined, QStringLiteral("cancelButton"), card());
    cancel->setText(QCoreApplication::translate("SelectWiredInputDialog", "Cancel"));
    QPushButton* confirm = makeButton(ButtonKind::Filled, QStringLiteral("selectButton"), card());
    confirm->setText(QCoreApplication::translate("SelectWiredInputDialog", "Select"));
    buttons->addWidget(cancel, 1);
    buttons->addWidget(confirm, 1);
    col->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] { dismiss(); });
    connect(confirm, &QPushButton::clicked, this, [this] { submit(); });
    // Comes last, because select() updates the rows built above.
    select(0);
}

// Clears the mark on every other row, so at most one row is highlighted. The sheet stays open
// until submit().
void SelectWiredInputDialog::select(int index) {
    m_selected = index;
    for (int i = 0; i < m_rows.size(); ++i) m_rows[i]->setSelected(i == index);
}

// A focused row has already selected itself through activated() when it passes Enter on; with
// focus on no row, the highlighted one is submitted. With row 0 highlighted, Tab to row 2 and
// Enter give 2.
void SelectWiredInputDialog::onEnter() {
    // Enter on a focused row takes that row.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i]->hasFocus()) select(i);
    submit();
}

void SelectWiredInputDialog::submit() {
    *m_result = m_selected;
    finish();
}

// The inputs are taken by value, so the coroutine holds its own copy for as long as it runs.
QCoro::Task<std::optional<int>> SelectWiredInputDialog::ask(QList<ModuleDIn> inputs) {
    QWidget* host = WindowHost::host();
    if (!host) co_return std::nullopt;
    auto result = std::make_shared<std::optional<int>>();
    auto* dlg = new SelectWiredInputDialog(host, inputs, result);
    // first() must not be called on an empty list, so a sheet without rows passes null.
    QWidget* first = dlg->m_rows.isEmpty() ? nullptr : dlg->m_rows.first();
    co_return co_await detail::awaitDialog<int>(dlg, result, first);
}

}  // namespace halvo
