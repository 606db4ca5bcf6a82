// Confirmation, information, text entry and picker dialogs.
#include "ui/kit/AppNotice.h"
#include "ui/kit/DialogOverlay.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/EditNameOrBlank.h"
#include "ui/kit/PageStack.h"
#include "ui/theme/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvo {

namespace {

// ---------------------------------------------------------------- confirmation / info

class ConfirmationDialog final : public DialogOverlay {
    Q_OBJECT
public:
    // One dialog class serves two callers: dConfirmation passes info as false and gets two
    // buttons, dInfo passes true and gets one. The shared result starts empty and is held by both
    // the dialog and the waiting coroutine, so neither depends on the other's lifetime to reach
    // it. Closing without an answer leaves it empty. The options are moved into m_options here, so
    // the body has to read that member and not the parameter.
    ConfirmationDialog(QWidget* host, const QString& message, ConfirmationOptions o, bool info,
                       std::shared_ptr<std::optional<bool>> result)
        : DialogOverlay(host, info ? QStringLiteral("dInfo") : QStringLiteral("dConfirmation"),
                        Geometry{400, 0, 32, 24, 20}),
          m_options(std::move(o)),
          m_info(info),
          m_result(std::move(result)) {
        auto* col = new QVBoxLayout(card());
        col->setContentsMargins(Space::xxl, Space::xxxl, Space::xxl, Space::lx);
        col->setSpacing(0);
        // An information dialog ignores the destructive flag, so its icon and button keep the
        // primary look whatever the options say.
        const bool destructive = !info && m_options.destructive;
        Glyph glyph = m_options.icon;
        // The caller's icon wins; otherwise the kind of dialog decides. With no icon given, a
        // destructive confirmation gets Warning, a plain one Help and an information dialog Info.
        // The colour below depends on destructive alone, so a custom icon on a destructive
        // question is still drawn in the error role.
        if (glyph == Glyph::None) glyph = info ? Glyph::Info : destructive ? Glyph::Warning : Glyph::Help;
        auto* hero = new HeroIcon(glyph, destructive ? errorRole() : primaryRole(), card());
        hero->setObjectName(QStringLiteral("heroIcon"));
        col->addWidget(hero, 0, Qt::AlignHCenter);
        col->addSpacing(Space::lx);
        // Without a title neither the label nor its spacing is added, so the message moves up
        // directly under the icon's gap.
        if (m_options.title) {
            auto* t = makeLabel(*m_options.title, TextStyle::TitleLarge, 700, QStringLiteral("dialogTitle"), card());
            t->setAlignment(Qt::AlignCenter);
            t->setWordWrap(true);
            col->addWidget(t);
            col->addSpacing(Space::sm);
        }
        auto* msg = makeLabel(message, TextStyle::BodyMedium, -1, QStringLiteral("dialogMessage"), card());
        msg->setAlignment(Qt::AlignCenter);
        msg->setWordWrap(true);
        setLabelRole(msg, secondaryTextRole());
        col->addWidget(msg);
        col->addSpacing(Space::xxl);

        auto* row = new QHBoxLayout;
        row->setSpacing(Space::sm);
        // The information variant has nothing to refuse, so m_cancel stays null there. Code that
        // touches m_cancel has to check m_info first, as retranslate() does.
        if (info) {
            m_confirm = makeButton(ButtonKind::Filled, QStringLiteral("confirmButton"), card());
            row->addWidget(m_confirm, 1);
        } else {
            m_cancel = makeButton(ButtonKind::Outlined, QStringLiteral("cancelButton"), card());
            m_confirm = makeButton(destructive ? ButtonKind::Danger : ButtonKind::Filled,
                                   QStringLiteral("confirmButton"), card());
            // Equal stretch factors share the row evenly between the two buttons, however long
            // their labels are.
            row->addWidget(m_cancel, 1);
            row->addWidget(m_confirm, 1);
            connect(m_cancel, &QPushButton::clicked, this, [this] { answer(false); });
        }
        connect(m_confirm, &QPushButton::clicked, this, [this] { answer(true); });
        col->addLayout(row);
        // The buttons were created without text. This has to come after both branches above,
        // because retranslate() writes to the buttons they create.
        retranslate();
    }

protected:
    // Enter counts as pressing confirm, for destructive questions as well.
    void onEnter() override { answer(true); }

private:
    // Both buttons and Enter end here. The value is stored before finish(), so it is in place when
    // the dialog closes. In the information variant nothing is stored, because dInfo has no answer
    // to report and a confirmed notice ends like a dismissed one.
    void answer(bool v) {
        if (!m_info) *m_result = v;
        finish();
    }
    void retranslate() override {
        // The early return keeps the code below away from m_cancel, which is null in this variant.
        // It also means the label of an information dialog's button does not come from the
        // options.
        if (m_info) {
            m_confirm->setText(tr("Confirm"));
            return;
        }
        // Labels the caller gave are shown as they are.
        m_confirm->setText(m_options.confirmLabel ? *m_options.confirmLabel : tr("Yes"));
        // An empty optional selects the translated default. A label that is set but empty counts
        // as given and leaves the button without text.
        m_cancel->setText(m_options.cancelLabel ? *m_options.cancelLabel : tr("No"));
    }

    ConfirmationOptions m_options;
    bool m_info;
    // Empty means dismissed, true means confirmed and false means cancelled. The dialog writes it
    // and the coroutine that opened the dialog reads it.
    std::shared_ptr<std::optional<bool>> m_result;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_cancel = nullptr;
};

// ---------------------------------------------------------------- text entry

class TextDialog final : public DialogOverlay {
    Q_OBJECT
public:
    // Serves both dEditName2 and dEditNameOrBlank; the second calls allowBlank() after
    // construction. The confirm button and Enter both lead to submit(), while the other ways out
    // leave the shared result empty. Text is handed back exactly as typed, since trimming is used
    // only to test for blankness.
    TextDialog(QWidget* host, const QString& title, EditNameOptions o, std::shared_ptr<std::optional<QString>> result)
        : DialogOverlay(host, QStringLiteral("dEditName2"), Geometry{420, 0, 24, 24, 20}), m_result(std::move(result)) {
        auto* col = new QVBoxLayout(card());
        col->setContentsMargins(Space::xl, Space::xl, Space::xl, Space::l);
        col->setSpacing(Space::l);
        addHeaderRow(this, col, title, o.prefixIcon, TextStyle::TitleLarge);

        m_field = new QLineEdit(card());
        m_field->setObjectName(QStringLiteral("nameField"));
        // The initial text is set before textChanged is connected, so it does not trigger
        // refresh(). The constructor calls refresh() itself at the end, once the clear and confirm
        // buttons exist.
        m_field->setText(o.initialName.value_or(QString()));
        if (o.hint) m_field->setPlaceholderText(*o.hint);
        if (o.textDirection) m_field->setLayoutDirection(*o.textDirection);
        const KeyboardType kb = o.keyboardType.value_or(KeyboardType::text);
        // Only unsigned numbers get the large, centred, monospaced look. Signed decimals and phone
        // numbers keep the ordinary text font and alignment, although they get input hints below.
        const bool numericLook = kb == KeyboardType::number || kb == KeyboardType::numberDecimal;
        m_field->setProperty("numericLook", numericLook);
        if (numericLook) {
            m_field->setFont(Theme::monoFont(28, 800));
            m_field->setAlignment(Qt::AlignCenter);
        } else {
            m_field->setFont(Theme::font(TextStyle::TitleMedium, 600));
        }
        // Plain text gets no hint. The hint speaks to input methods such as on-screen keyboards;
        // no validator is set on the field, so the returned text is still free text that has to be
        // parsed by whoever needs a number.
        if (kb == KeyboardType::phone || kb == KeyboardType::number || kb == KeyboardType::numberDecimal ||
            kb == KeyboardType::numberSignedDecimal)
            m_field->setInputMethodHints(kb == KeyboardType::phone ? Qt::ImhDialableCharactersOnly
                                                                   : Qt::ImhFormattedNumbersOnly);
        // The button is a child of the field and lies on top of it, outside any layout.
        // placeClear() therefore has to position it by hand.
        m_clear = new IconButton(Glyph::Close, QStringLiteral("clearButton"), m_field, 28, 18);
        m_clear->setFilled(true);
        // Without focus of its own, the button leaves the cursor in the field when clicked, so
        // typing can go on at once. It also stays out of the tab order.
        m_clear->setFocusPolicy(Qt::NoFocus);
        m_clear->setCursor(Qt::ArrowCursor);
        // Installed after m_clear is created, because the filter's handler moves that button. The
        // layout's first resize of the field then puts the button in its place.
        m_field->installEventFilter(this);
        col->addWidget(m_field);

        auto* row = new QHBoxLayout;
        row->addStretch(1);
        m_cancel = makeButton(ButtonKind::Text, QStringLiteral("cancelButton"), card());
        m_confirm = makeButton(ButtonKind::Filled, QStringLiteral("confirmButton"), card(), Glyph::Check);
        row->addWidget(m_cancel);
        row->addWidget(m_confirm);
        col->addLayout(row);

        // Cancel dismisses without writing a result, so the caller sees the same empty value as
        // for Escape.
        connect(m_cancel, &QPushButton::clicked, this, &DialogOverlay::dismiss);
        connect(m_confirm, &QPushButton::clicked, this, &TextDialog::submit);
        connect(m_clear, &QAbstractButton::clicked, this, [this] { m_field->clear(); });
        connect(m_field, &QLineEdit::textChanged, this, &TextDialog::refresh);
        // Typing replaces a whole initial text, unless it is a prefix.
        if (!m_field->text().isEmpty()) {
            if (o.selectInitialText) m_field->selectAll();
            else m_field->end(false);
        }
        retranslate();
        // Needed for the starting state: an empty field must begin with the clear button hidden
        // and confirm disabled, and no textChanged signal has arrived to do that.
        refresh();
    }
    QLineEdit* field() const { return m_field; }
    // The constructor has already disabled confirm for an empty field, so changing the flag alone
    // would leave it disabled. Refreshing applies the new rule at once.
    void allowBlank() {
        m_allowBlank = true;
        refresh();
    }

protected:
    void onEnter() override { submit(); }
    bool eventFilter(QObject* o, QEvent* e) override {
        // The clear button's place depends on the field's size and reading direction, so both
        // events move it. The event is still passed on to the base, so the field handles it
        // normally.
        if (o == m_field && (e->type() == QEvent::Resize || e->type() == QEvent::LayoutDirectionChange)) placeClear();
        return DialogOverlay::eventFilter(o, e);
    }

private:
    // Centres the button vertically and puts it at the end edge of the field: right for
    // left-to-right text, left for right-to-left. With a field 300 wide and a button 28 wide, x is
    // 272 less Space::s, or just Space::s when mirrored. The text margin on that side equals the
    // button's width, which keeps typed text from running under it.
    void placeClear() {
        const int s = m_clear->width();
        const int y = (m_field->height() - s) / 2;
        const bool rtl = m_field->layoutDirection() == Qt::RightToLeft;
        m_clear->move(rtl ? Space::s : m_field->width() - s - Space::s, y);
        QMargins tm = m_field->textMargins();
        tm = rtl ? QMargins(s, 0, 0, 0) : QMargins(0, 0, s, 0);
        m_field->setTextMargins(tm);
    }
    void refresh() {
        m_clear->setVisible(!m_field->text().isEmpty());
        // Text made only of spaces counts as blank, so confirm stays disabled for it unless blanks
        // are allowed. The clear button looks at the untrimmed text instead and can still remove
        // those spaces.
        m_confirm->setEnabled(m_allowBlank || !m_field->text().trimmed().isEmpty());
    }
    void submit() {
        // The check is repeated here because Enter calls submit() directly and so bypasses the
        // disabled state of the confirm button.
        if (!m_allowBlank && m_field->text().trimmed().isEmpty()) return;
        *m_result = m_field->text();
        finish();
    }
    void retranslate() override {
        m_cancel->setText(tr("Cancel"));
        m_confirm->setText(tr("Confirm"));
        m_clear->setToolTip(tr("Clear"));
    }

    std::shared_ptr<std::optional<QString>> m_result;
    QLineEdit* m_field;
    IconButton* m_clear;
    QPushButton* m_cancel;
    QPushButton* m_confirm;
    // Must be initialised before the constructor body, whose final refresh() reads it.
    bool m_allowBlank = false;
};

// ---------------------------------------------------------------- picker

class PickerRow final : public QWidget {
    Q_OBJECT
public:
    // One option in the picker. The index is the option's position in the full list and does not
    // change when rows are filtered out, so the picked signal can be used directly as the result.
    PickerRow(const detail::PickerRowInfo& info, int index, QWidget* parent) : QWidget(parent), m_index(index) {
        setObjectName(QStringLiteral("pickerRow_%1").arg(index));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        // The visible label may be shortened by resizeEvent(), so the full text is given
        // separately for screen readers.
        setAccessibleName(info.label);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(Space::l, Space::sm, Space::l, Space::sm);
        row->setSpacing(Space::m);
        // An option without an icon still gets a circle, which keeps the labels of all rows
        // aligned. When a leading function is given, it is called once with the badge as parent,
        // and its widget takes the place of the glyph.
        auto* badge = makeBadge(info.icon == Glyph::None ? Glyph::Circle : info.icon, info.accent, this);
        if (info.leading) badge->setContent(info.leading(badge));
        row->addWidget(badge);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(Space::xxs);
        m_label = makeLabel(info.label, TextStyle::TitleSmall, 600, QStringLiteral("pickerLabel"), this);
        // A label without word wrap asks for the width of its whole text. Lowering the minimum to
        // 1 lets the row shrink to the list's width, so a long label is elided and does not push
        // the chevron out of view.
        m_label->setMinimumWidth(1);
        texts->addWidget(m_label);
        if (info.secondLine) {
            auto* second =
                makeLabel(*info.secondLine, TextStyle::BodySmall, -1, QStringLiteral("pickerSecondLine"), this);
            second->setWordWrap(true);
            // Limits the second line to two lines of text: with a line spacing of 16, the label is
            // at most 32 high. Further text is clipped.
            second->setMaximumHeight(QFontMetrics(second->font()).lineSpacing() * 2);
            setLabelRole(second, secondaryTextRole());
            texts->addWidget(second);
        }
        row->addLayout(texts, 1);
        auto* chevron = new GlyphWidget(Glyph::Forward, Size::iconM, this);
        chevron->setDirectional(true);
        chevron->setColorFn(secondaryTextRole());
        row->addWidget(chevron);
        m_full = info.label;
    }
    int index() const { return m_index; }

Q_SIGNALS:
    void picked(int index);

protected:
    // Elides from m_full and not from the label's current text, which may already be shortened.
    // Otherwise a row that became narrow and then wide again would keep its "…".
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        m_label->setText(QFontMetrics(m_label->font()).elidedText(m_full, Qt::ElideRight, m_label->width()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The release must land inside the row, so a press can be called off by dragging away
        // before letting go.
        if (rect().contains(e->position().toPoint())) Q_EMIT picked(m_index);
    }
    void keyPressEvent(QKeyEvent* e) override {
        // These keys are consumed here, so they do not travel on to the parent widgets. Other keys
        // go to the base class, which lets them through.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
            Q_EMIT picked(m_index);
            return;
        }
        QWidget::keyPressEvent(e);
    }
    void paintEvent(QPaintEvent*) override {
        // Draws nothing in the resting state. Focus gives the stronger tint and takes precedence
        // when the row is also hovered.
        if (!hasFocus() && !underMouse()) return;
        QPainter p(this);
        p.fillRect(rect(), Theme::alpha(Theme::colors().onSurface, hasFocus() ? 0.10 : 0.05));
    }
    // The tint depends on underMouse(), so entering and leaving must ask for a repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    int m_index;
    QLabel* m_label;
    QString m_full;
};

// A thin divider starting after the badge (56 from the row's start edge).
class RowDivider final : public QWidget {
public:
    RowDivider(int startInset, QWidget* parent) : QWidget(parent), m_inset(startInset) { setFixedHeight(1); }

protected:
    // The inset is taken from the start edge. At a width of 480 and an inset of 56, the line
    // covers x 56 to 479 in left-to-right layouts and 0 to 423 in right-to-left ones.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QRect r = rect();
        if (layoutDirection() == Qt::RightToLeft) r.setRight(r.right() - m_inset);
        else r.setLeft(m_inset);
        p.fillRect(r, Theme::colors().outlineVariant);
    }

private:
    int m_inset;
};

class PickerDialog final : public DialogOverlay {
    Q_OBJECT
public:
    // Builds a row for each option once; filtering later only shows and hides them. Entries of
    // m_infos and m_rows with the same position belong together, and that position is also the
    // result, so neither list may be reordered on its own.
    PickerDialog(QWidget* host, const QString& title, QList<detail::PickerRowInfo> rows, bool searchable,
                 std::shared_ptr<std::optional<int>> result)
        : DialogOverlay(host, QStringLiteral("dPicker"), Geometry{480, 520, 24, 24, 16}),
          m_infos(std::move(rows)),
          m_result(std::move(result)) {
        auto* col = new QVBoxLayout(card());
        col->setContentsMargins(0, Space::l, 0, Space::s);
        col->setSpacing(Space::s);
        HeaderRow header = addHeaderRow(this, col, title, Glyph::None, TextStyle::TitleMedium);
        // The column has no side margins so that dividers and rows can reach the card's edges. The
        // header therefore needs its own.
        header.layout->setContentsMargins(Space::xl, 0, Space::m, 0);
        // The field is offered for long lists only, counted before any filtering.
        if (searchable && m_infos.size() > 5) {
            m_search = new QLineEdit(card());
            m_search->setObjectName(QStringLiteral("searchField"));
            m_search->setProperty("dense", true);
            m_search->addAction(Glyphs::icon(Glyph::Search, Theme::colors().onSurfaceVariant, Size::iconM),
                                QLineEdit::LeadingPosition);
            auto* sw = new QWidget(card());
            auto* sl = new QVBoxLayout(sw);
            sl->setContentsMargins(Space::l, 0, Space::l, 0);
            sl->addWidget(m_search);
            col->addWidget(sw);
            connect(m_search, &QLineEdit::textChanged, this, &PickerDialog::filter);
        }
        auto* top = new RowDivider(0, card());
        col->addWidget(top);

        m_scroll = new QScrollArea(card());
        m_scroll->setObjectName(QStringLiteral("pickerList"));
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setFrameShape(QFrame::NoFrame);
        // Created without a parent because setWidget() below hands it to the scroll area, which
        // then owns it.
        auto* listW = new QWidget;
        m_list = new QVBoxLayout(listW);
        m_list->setContentsMargins(0, 0, 0, 0);
        m_list->setSpacing(0);
        for (int i = 0; i < m_infos.size(); ++i) {
            auto* r = new PickerRow(m_infos[i], i, listW);
            connect(r, &PickerRow::picked, this, [this](int index) {
                *m_result = index;
                finish();
            });
            auto* d = new RowDivider(56, listW);
            m_rows.append({r, d});
            m_list->addWidget(r);
            m_list->addWidget(d);
        }
        m_empty =
            makeLabel(QStringLiteral("Nothing here."), TextStyle::BodyMedium, -1, QStringLiteral("emptyLabel"), listW);
        m_empty->setAlignment(Qt::AlignCenter);
        m_empty->setMinimumHeight(96);
        setLabelRole(m_empty, secondaryTextRole());
        m_list->addWidget(m_empty);
        // Takes up the spare height, so a short or filtered list stays at the top and its rows are
        // not spread apart.
        m_list->addStretch(1);
        m_scroll->setWidget(listW);
        col->addWidget(m_scroll, 1);
        retranslate();
        // Runs once with no query to set the starting state. All rows are shown, and the empty
        // label appears only if there are no options at all.
        filter();
    }

    // The indexes of the rows shown, in order.
    QList<int> visibleRows() const {
        QList<int> out;
        // isHidden() reports the state set on the row itself. isVisible() would also be false
        // while a parent is not shown yet, as happens when the constructor runs filter().
        for (const auto& r : m_rows)
            if (!r.row->isHidden()) out.append(r.row->index());
        return out;
    }

protected:
    void onEnter() override {
        // Enter in the search field picks the only row left.
        const QList<int> rows = visibleRows();
        // With no rows or several left, Enter does nothing, as the choice would be unclear. A list
        // with a single option is answered by Enter even without a search field.
        if (rows.size() == 1) {
            *m_result = rows.first();
            finish();
        }
    }

private:
    void retranslate() override {
        if (m_search) m_search->setPlaceholderText(tr("Search"));
    }
    // Matches anywhere in the label or the second line, ignoring case and outer spaces: " ANA "
    // becomes "ana" and finds "Banana". Without a search field the query is empty and each row
    // matches.
    void filter() {
        const QString q = m_search ? m_search->text().trimmed().toLower() : QString();
        int shown = 0;
        for (int i = 0; i < m_rows.size(); ++i) {
            const auto& info = m_infos[i];
            const bool match = q.isEmpty() || info.label.toLower().contains(q) ||
                               info.secondLine.value_or(QString()).toLower().contains(q);
            m_rows[i].row->setVisible(match);
            if (match) ++shown;
        }
        // Dividers under every shown row but the last.
        int seen = 0;
        for (auto& r : m_rows)
            if (!r.row->isHidden()) r.divider->setVisible(++seen < shown);
        m_empty->setVisible(shown == 0);
        // Hiding rows or showing the empty label changes the room the content needs, so the layout
        // is brought up to date afterwards.
        relayout();
    }

    struct Row {
        PickerRow* row;
        RowDivider* divider;
    };
    QList<detail::PickerRowInfo> m_infos;
    std::shared_ptr<std::optional<int>> m_result;
    QLineEdit* m_search = nullptr;
    QScrollArea* m_scroll;
    QVBoxLayout* m_list;
    QList<Row> m_rows;
    QLabel* m_empty;
};

}  // namespace

// The parameters are taken by value because a coroutine may outlive the caller's arguments. The
// result separates three endings: true, false and none, so testing only whether a value is present
// would treat a press of "No" as an answer to act on.
QCoro::Task<std::optional<bool>> dConfirmation(QString message, ConfirmationOptions options) {
    QWidget* host = WindowHost::host();
    if (!host) co_return std::nullopt;
    auto result = std::make_shared<std::optional<bool>>();
    auto* dlg = new ConfirmationDialog(host, message, std::move(options), false, result);
    co_return co_await detail::awaitDialog(dlg, result);
}

QCoro::Task<> dInfo(QString message, InfoOptions options) {
    QWidget* host = WindowHost::host();
    if (!host) co_return;
    // Needed for the shared dialog and the wait, but it stays empty: ConfirmationDialog stores no
    // answer when its info flag is set.
    auto result = std::make_shared<std::optional<bool>>();
    ConfirmationOptions o;
    o.title = options.title;
    o.icon = options.icon;
    auto* dlg = new ConfirmationDialog(host, message, std::move(o), true, result);
    co_await detail::awaitDialog(dlg, result);
}

// A shorthand with default options, giving the information glyph and no title.
QCoro::Task<> Utils::info(QString text) { co_await dInfo(std::move(text)); }

QCoro::Task<std::optional<QString>> dEditName2(QString title, EditNameOptions options) {
    QWidget* host = WindowHost::host();
    if (!host) co_return std::nullopt;
    auto result = std::make_shared<std::optional<QString>>();
    auto* dlg = new TextDialog(host, title, std::move(options), result);
    co_return co_await detail::awaitDialog(dlg, result, dlg->field());
}

// Differs from dEditName2 in that blank text can be confirmed. Callers must tell two cases apart:
// a value holding an empty string means the user confirmed a blank, while none means the dialog
// was closed.
QCoro::Task<std::optional<QString>> dEditNameOrBlank(QString title, EditNameOptions options) {
    QWidget* host = WindowHost::host();
    if (!host) co_return std::nullopt;
    auto result = std::make_shared<std::optional<QString>>();
    auto* dlg = new TextDialog(host, title, std::move(options), result);
    dlg->allowBlank();
    co_return co_await detail::awaitDialog(dlg, result, dlg->field());
}

namespace detail {
// The part of dPicker that does not depend on the value type. It returns a position in the rows as
// passed in, which the template then maps back to the option's value.
QCoro::Task<std::optional<int>> pickIndex(QList<PickerRowInfo> rows, QString title, bool searchable) {
    QWidget* host = WindowHost::host();
    if (!host) co_return std::nullopt;
    auto result = std::make_shared<std::optional<int>>();
    auto* dlg = new PickerDialog(host, title, std::move(rows), searchable, result);
    co_return co_await awaitDialog(dlg, result);
}
}  // namespace detail

}  // namespace halvo

#include "DialogsBasic.moc"
