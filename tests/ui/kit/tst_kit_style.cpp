// The kit's look of the standard widgets (push buttons by kind, line edits, scroll areas and
// their bars, tool tips): a gallery of every kind and state in both themes and directions
// for review.
#include "UiFixture.h"
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/form/WTextField.h"
#include "ui/theme/Theme.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionFrame>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

using namespace halvo;
using halvo::test::UiHost;

namespace {

// The look a sample widget is frozen in. Test data carries it as an int column and casts it back;
// the gallery carries it as the ending of an object name.
enum class StyleState { Normal, Hover, Pressed, Disabled, Focus };

// Fakes a state without real input events. Hover sets the attribute that underMouse() reads, which
// QStyleOption::initFrom() turns into State_MouseOver. Focus uses the Tab reason so that it counts
// as keyboard focus. A window has one focus widget, so a later Focus call on another widget moves
// it. Nothing here undoes a state: use it on a fresh widget.
void putInState(QWidget* w, StyleState s) {
    switch (s) {
    case StyleState::Normal: break;
    case StyleState::Hover: w->setAttribute(Qt::WA_UnderMouse); break;
    // Only push buttons can be held down; a line edit put in this state keeps its normal look.
    // setDown() emits neither pressed() nor clicked().
    case StyleState::Pressed:
        if (auto* b = qobject_cast<QPushButton*>(w)) b->setDown(true);
        break;
    case StyleState::Disabled: w->setEnabled(false); break;
    case StyleState::Focus: w->setFocus(Qt::TabFocusReason); break;
    }
}

// These words are part of two naming schemes: the data row names and the object names that
// gallery() matches by their ending. Both sides call this function, so a word can be changed here
// alone, as long as the words stay distinct.
const char* stateName(StyleState s) {
    switch (s) {
    case StyleState::Normal: return "normal";
    case StyleState::Hover: return "hover";
    case StyleState::Pressed: return "pressed";
    case StyleState::Disabled: return "disabled";
    case StyleState::Focus: return "focus";
    }
    // Reached only by a value outside the enum, such as a bad int cast.
    return "";
}

// The order fixes the gallery's columns: index 0 is normal, 4 is focus. buildGallery() also picks
// a field's content by whether this index is odd, so reordering changes which states show a
// placeholder.
constexpr StyleState kStyleStates[] = {StyleState::Normal, StyleState::Hover, StyleState::Pressed, StyleState::Disabled,
                                       StyleState::Focus};

// Makes the sample for a kind named by string, so the same names serve as test data and as object
// names. An unknown kind doesn't fail: it falls through to a bare QPushButton, which is how
// "plain" gets its button.
QPushButton* galleryButton(const QString& kind, QWidget* parent) {
    QPushButton* b = nullptr;
    if (kind == QLatin1String("filled")) b = makeButton(ButtonKind::Filled, kind, parent);
    else if (kind == QLatin1String("outlined")) b = makeButton(ButtonKind::Outlined, kind, parent);
    else if (kind == QLatin1String("text")) b = makeButton(ButtonKind::Text, kind, parent);
    else if (kind == QLatin1String("danger")) b = makeButton(ButtonKind::Danger, kind, parent);
    else if (kind == QLatin1String("glyph")) b = makeButton(ButtonKind::Filled, kind, parent, Glyph::Back);
    else if (kind == QLatin1String("success")) b = new CEButton(QString(), parent);
    else b = new QPushButton(parent);
    // Set after creation so every kind wears the same label and their widths can be compared;
    // buttonLabelColour() replaces it.
    b->setText(QStringLiteral("Save"));
    return b;
}

// Every button kind in every state, the fields in theirs, a scroll area over a tinted
// backdrop and the item views with their bars.
QWidget* buildGallery(QWidget* parent) {
    auto* root = new QWidget(parent);
    root->setObjectName(QStringLiteral("kitGallery"));
    auto* grid = new QGridLayout(root);
    const QStringList kinds{QStringLiteral("filled"), QStringLiteral("outlined"), QStringLiteral("text"),
                            QStringLiteral("danger"), QStringLiteral("success"),  QStringLiteral("plain"),
                            QStringLiteral("glyph")};
    // One row per kind, one column per state. The states themselves are not applied here:
    // gallery() does that once the widgets are shown.
    for (int r = 0; r < kinds.size(); ++r) {
        for (int c = 0; c < int(std::size(kStyleStates)); ++c) {
            auto* b = galleryButton(kinds[r], root);
            // Gives names such as "filled-hover". gallery() reads the state back from the part
            // after the last dash, so the state must stay last.
            b->setObjectName(kinds[r] + QLatin1Char('-') + QLatin1String(stateName(kStyleStates[c])));
            grid->addWidget(b, r, c);
        }
    }
    // The fields continue in the same grid below the buttons: seven kinds fill rows 0 to 6, so the
    // first field row is 7.
    int row = int(kinds.size());
    const QStringList fields{QStringLiteral("plain"), QStringLiteral("error"), QStringLiteral("dense"),
                             QStringLiteral("password")};
    for (const QString& f : fields) {
        for (int c = 0; c < int(std::size(kStyleStates)); ++c) {
            auto* e = new QLineEdit(root);
            e->setObjectName(QStringLiteral("field-") + f + QLatin1Char('-') +
                             QLatin1String(stateName(kStyleStates[c])));
            // Odd columns (hover, disabled) show the placeholder and even ones (normal, pressed,
            // focus) real text, so both text colours appear without doubling the rows.
            if (c % 2) e->setPlaceholderText(QStringLiteral("Name"));
            else e->setText(QStringLiteral("Kitchen"));
            // "error" and "dense" are dynamic properties, not QLineEdit API, so a misspelled name
            // compiles and simply has no effect.
            if (f == QLatin1String("error")) e->setProperty("error", true);
            if (f == QLatin1String("dense")) e->setProperty("dense", true);
            if (f == QLatin1String("password")) {
                e->setEchoMode(QLineEdit::Password);
                // A style sheet on the widget itself makes Qt wrap its style in a style sheet
                // style, so this row shows the field's look with such a wrapper in between.
                e->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226; }"));
                e->setClearButtonEnabled(true);
            }
            grid->addWidget(e, row, c);
        }
        ++row;
    }
    auto* backdrop = new QWidget(root);
    // A plain child widget doesn't paint its palette's Window colour unless this is set; without
    // it the tint would be missing.
    backdrop->setAutoFillBackground(true);
    QPalette pal = backdrop->palette();
    // The colour is read once, here. The theme must be applied before the gallery is built, as the
    // palette won't follow a later switch.
    pal.setColor(QPalette::Window, Theme::colors().surfaceContainerHigh);
    backdrop->setPalette(pal);
    auto* bl = new QVBoxLayout(backdrop);
    auto* area = new QScrollArea(backdrop);
    area->setObjectName(QStringLiteral("galleryArea"));
    area->setWidgetResizable(true);
    // Created without a parent: setWidget() below hands it to the scroll area, which then owns it.
    auto* content = new QWidget;
    auto* cl = new QVBoxLayout(content);
    // Inside a scroll area too, where the page's widgets live.
    auto* innerCombo = new QComboBox(content);
    innerCombo->addItems({QStringLiteral("Kitchen"), QStringLiteral("Hall")});
    cl->addWidget(innerCombo);
    auto* innerSpin = new QSpinBox(content);
    cl->addWidget(innerSpin);
    auto* innerList = new QListWidget(content);
    innerList->addItems({QStringLiteral("One"), QStringLiteral("Two")});
    innerList->setFixedHeight(50);
    cl->addWidget(innerList);
    cl->addWidget(new QLineEdit(QStringLiteral("Hall"), content));
    cl->addWidget(makeButton(ButtonKind::Outlined, QStringLiteral("innerOutlined"), content));
    for (int i = 0; i < 12; ++i) cl->addWidget(new QLabel(QStringLiteral("Row %1").arg(i), content));
    area->setWidget(content);
    // Held lower than the five widgets and twelve labels inside need, so the vertical bar has
    // something to scroll.
    area->setFixedHeight(260);
    bl->addWidget(area);
    // Spans columns 0 and 1, which leaves 2, 3 and 4 for the list, the text and the combo column:
    // five in all, as in the rows above.
    grid->addWidget(backdrop, row, 0, 1, 2);
    auto* list = new QListWidget(root);
    for (int i = 0; i < 12; ++i) list->addItem(QStringLiteral("Item %1").arg(i));
    list->setFixedHeight(120);
    grid->addWidget(list, row, 2);
    auto* text = new QPlainTextEdit(root);
    // Twenty lines in a height of 120 overflow, so the text edit shows its bar too.
    text->setPlainText(QStringLiteral("Line\n").repeated(20));
    text->setFixedHeight(120);
    grid->addWidget(text, row, 3);
    // The layout has no parent until addLayout() puts it in the grid. Its widgets are given root
    // as parent directly, so they don't depend on it for ownership.
    auto* col = new QVBoxLayout;
    auto* combo = new QComboBox(root);
    combo->setEditable(true);
    combo->addItems({QStringLiteral("Kitchen"), QStringLiteral("Hall")});
    col->addWidget(combo);
    auto* plainCombo = new QComboBox(root);
    plainCombo->addItems({QStringLiteral("Kitchen"), QStringLiteral("Hall")});
    col->addWidget(plainCombo);
    auto* spin = new QSpinBox(root);
    spin->setValue(12);
    col->addWidget(spin);
    grid->addLayout(col, row, 4);
    return root;
}

// top laid over bottom by top's alpha, as the screen shows it.
QColor composed(const QColor& top, const QColor& bottom) {
    // Each channel is top * a + bottom * (1 - a). Black at alpha 0.12 over white gives 0.88, or
    // 224 of 255. The result is opaque, so bottom is taken to be opaque as well.
    const float a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a), top.greenF() * a + bottom.greenF() * (1 - a),
                            top.blueF() * a + bottom.blueF() * (1 - a));
}
// Allows 3 steps per channel for the rounding of blended colours: 224 matches 227 but not 228.
// Alpha is ignored, so compare colours already composed over their backdrop.
bool nearColour(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
           std::abs(a.blue() - b.blue()) <= 3;
}
// The failure text for QVERIFY2, such as "#e0e0e0 want #ffffff". name() leaves out alpha, as
// nearColour() does.
QByteArray colourPair(const QColor& got, const QColor& want) {
    return (got.name() + QStringLiteral(" want ") + want.name()).toLatin1();
}
// The widget as a window shows it over a backdrop of one colour.
QImage shownOver(QWidget* w, const QColor& backdrop) {
    // The image takes the widget's current size, so callers resize first. The widget need not be
    // visible: render() works on a hidden one.
    QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(backdrop);
    QPainter p(&img);
    // DrawChildren alone leaves out DrawWindowBackground. With that flag the widget's window
    // background would be painted first and hide the backdrop wherever the widget is see-through.
    w->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    // Ends painting before the image is returned, so it isn't copied while a painter is still
    // active on it.
    p.end();
    return img;
}

}  // namespace

// Checks the look by pixels: a test builds a widget in its own UiHost, renders it and compares
// chosen points with colours worked out from the theme. The theme and the layout direction are
// global to the application, so a test that changes them puts light and left to right back;
// several others read Theme::light() or Theme::colors() and count on that.
class TestKitStyle : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanupTestCase() { halvo::test::resetShotMode(); }

    // Goes through both themes because a switch could set a sheet as well as the installation
    // could. It ends on light, the theme the other tests start from.
    void noApplicationStyleSheet() {
        ThemeManager::instance().ensureInstalled();
        ThemeManager::instance().applyDark(true);
        ThemeManager::instance().applyDark(false);
        QVERIFY(qApp->styleSheet().isEmpty());
    }

    // Each kind's fill in its states, over the page's surface, and the height it asks for.
    void buttonFillAndHeight_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<int>("minHeight");
        // Twelve rows per theme, 24 in all. The schemes are named directly, not through
        // Theme::colors(), because the rows are built before any of them applies its theme.
        for (const bool dark : {false, true}) {
            const ColorScheme& c = dark ? Theme::dark() : Theme::light();
            const QColor hoverTint = composed(Theme::alpha(c.primary, 0.08), c.surface);
            // Fills the first three columns and returns the row, so each line below appends only
            // the fill and the height. Values must follow the column order: kind, state, dark,
            // fill, minHeight.
            const auto row = [dark](const char* kind, StyleState s) -> QTestData& {
                return QTest::addRow("%s_%s_%s", kind, stateName(s), dark ? "dark" : "light")
                       << QString::fromLatin1(kind) << int(s) << dark;
            };
            row("filled", StyleState::Normal) << c.primary << 40;
            row("filled", StyleState::Hover) << c.primary << 40;
            row("filled", StyleState::Pressed) << c.primary << 40;
            row("filled", StyleState::Disabled) << composed(Theme::alpha(c.onSurface, 0.12), c.surface) << 40;
            row("danger", StyleState::Normal) << c.error << 40;
            // A disabled danger button keeps some of its red: the fill mixes the error colour with
            // the surface, unlike the grey tint of a disabled filled one.
            row("danger", StyleState::Disabled) << Theme::blend(c.error, c.surface, 0.35) << 40;
            row("outlined", StyleState::Normal) << c.surface << 42;
            row("outlined", StyleState::Hover) << hoverTint << 42;
            row("text", StyleState::Normal) << c.surface << 34;
            row("text", StyleState::Hover) << hoverTint << 34;
            row("success", StyleState::Normal) << c.success << 44;
            row("plain", StyleState::Normal) << c.surface << 40;
        }
    }
    void buttonFillAndHeight() {
        QFETCH(QString, kind);
        QFETCH(int, state);
        QFETCH(bool, dark);
        QFETCH(QColor, fill);
        QFETCH(int, minHeight);
        UiHost host;
        ThemeManager::instance().applyDark(dark);
        // QCOMPARE and QVERIFY2 return from the function when they fail, so the reset sits in a
        // guard; at the end of the body a failed row would leave dark on for the rows after it.
        auto restore = qScopeGuard([] { ThemeManager::instance().applyDark(false); });
        QPushButton* b = galleryButton(kind, host.window.get());
        b->show();
        // Sized to the hint explicitly, as no layout manages the button. The height compared below
        // is therefore the hint, within the button's own limits.
        b->resize(b->sizeHint());
        putInState(b, StyleState(state));
        // The green action button is fixed at 44 whatever its larger font asks for.
        QCOMPARE(b->height(), minHeight);
        const QImage img = shownOver(b, Theme::colors().surface);
        // Beside the label, clear of the rounded corners.
        const QColor got = img.pixelColor(8, b->height() / 2);
        QVERIFY2(nearColour(got, fill), colourPair(got, fill));
        // An outlined button has the surface as its fill, so the check above would pass without
        // any border. This one samples the middle of the top pixel row, where the border runs.
        if (kind == QLatin1String("outlined")) {
            const QColor edge = img.pixelColor(b->width() / 2, 0);
            QVERIFY2(nearColour(edge, Theme::colors().outline), colourPair(edge, Theme::colors().outline));
        }
    }

    // A kind's label in its colour; disabled labels fade to the theme's disabled text.
    void buttonLabelColour_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QColor>("text");
        const ColorScheme& c = Theme::light();
        // Disabled text on a kind without a fill: 38% of onSurface straight over the surface.
        const QColor faded = composed(Theme::alpha(c.onSurface, 0.38), c.surface);
        QTest::newRow("filled") << QStringLiteral("filled") << true << c.onPrimary;
        // Composed twice, because the faded label lies on the faded fill. With black on white the
        // fill is 224 and the label 139; over the bare surface the label would be 158, well
        // outside the tolerance.
        QTest::newRow("filled disabled") << QStringLiteral("filled") << false
                                         << composed(Theme::alpha(c.onSurface, 0.38),
                                                     composed(Theme::alpha(c.onSurface, 0.12), c.surface));
        QTest::newRow("danger") << QStringLiteral("danger") << true << c.onError;
        QTest::newRow("outlined") << QStringLiteral("outlined") << true << c.primary;
        QTest::newRow("outlined disabled") << QStringLiteral("outlined") << false << faded;
        QTest::newRow("text") << QStringLiteral("text") << true << c.primary;
        QTest::newRow("text disabled") << QStringLiteral("text") << false << faded;
        QTest::newRow("success") << QStringLiteral("success") << true << c.onSuccess;
    }
    void buttonLabelColour() {
        QFETCH(QString, kind);
        QFETCH(bool, enabled);
        QFETCH(QColor, text);
        UiHost host;
        QPushButton* b = galleryButton(kind, host.window.get());
        b->setText(QStringLiteral("\u2588"));  // a full block: the pen's colour, unblended
        b->setEnabled(enabled);
        // Comes after setText(), since the hint depends on the label. The centred block then
        // covers the button's middle, where the pixel is read.
        b->resize(b->sizeHint());
        b->show();
        const QImage img = shownOver(b, Theme::colors().surface);
        const QColor got = img.pixelColor(b->width() / 2, b->height() / 2);
        QVERIFY2(nearColour(got, text), colourPair(got, text));
    }

    // The border of a line edit in each state: an error outranks focus and disabled.
    void fieldBorder_data() {
        QTest::addColumn<bool>("error");
        QTest::addColumn<int>("state");
        QTest::addColumn<QColor>("border");
        const ColorScheme& c = Theme::light();
        QTest::newRow("normal") << false << int(StyleState::Normal)
                                << composed(Theme::alpha(c.outlineVariant, 0.9), c.surface);
        QTest::newRow("focus") << false << int(StyleState::Focus) << c.primary;
        QTest::newRow("disabled") << false << int(StyleState::Disabled)
                                  << composed(Theme::alpha(c.outlineVariant, 0.45), c.surface);
        // The three error rows expect the same colour, so focus or disabled can't replace the
        // error border unnoticed.
        QTest::newRow("error") << true << int(StyleState::Normal) << c.error;
        QTest::newRow("error focus") << true << int(StyleState::Focus) << c.error;
        QTest::newRow("error disabled") << true << int(StyleState::Disabled) << c.error;
    }
    void fieldBorder() {
        QFETCH(bool, error);
        QFETCH(int, state);
        QFETCH(QColor, border);
        UiHost host;
        auto* edit = new QLineEdit(QStringLiteral("Kitchen"), host.window.get());
        edit->setProperty("error", error);
        edit->resize(200, edit->sizeHint().height());
        edit->show();
        // After show(), so that setFocus() acts on a shown field and not one still hidden.
        putInState(edit, StyleState(state));
        const QImage img = shownOver(edit, Theme::colors().surface);
        // The middle of the top pixel row: the border itself, away from the corners.
        const QColor got = img.pixelColor(edit->width() / 2, 0);
        QVERIFY2(nearColour(got, border), colourPair(got, border));
        // The focus border is twice as wide; the others one pixel.
        const bool wide = state == int(StyleState::Focus) && !error;
        QCOMPARE(nearColour(img.pixelColor(edit->width() / 2, 1), border), wide);
    }

    // A dense field is shorter by its smaller padding; the text keeps its place when focused.
    void fieldDenseAndFocusPadding() {
        UiHost host;
        auto* plain = new QLineEdit(host.window.get());
        auto* dense = new QLineEdit(host.window.get());
        dense->setProperty("dense", true);
        // Padding 10 above and below the text, 4 when dense, inside a border of 1.
        QCOMPARE(plain->sizeHint().height(), QFontMetrics(plain->font()).height() + 2 + 2 * (1 + 10));
        // With a font 16 high the plain field asks for 16 + 2 + 22 = 40 and the dense one for 16 +
        // 2 + 10 = 28.
        QCOMPARE(dense->sizeHint().height(), QFontMetrics(dense->font()).height() + 2 + 2 * (1 + 4));
        plain->show();
        // Asks the style directly with a hand-made option, so the focused case needs no active
        // window. Only State_HasFocus differs between the two calls; the wider focus border must
        // not push the text rectangle inwards.
        QStyleOptionFrame opt;
        opt.initFrom(plain);
        const QRect before = plain->style()->subElementRect(QStyle::SE_LineEditContents, &opt, plain);
        opt.state |= QStyle::State_HasFocus;
        QCOMPARE(plain->style()->subElementRect(QStyle::SE_LineEditContents, &opt, plain), before);
    }

    // A form field's error (shown and cleared) reaches its line edit's border at once.
    void formFieldErrorBorder() {
        UiHost host;
        auto* field =
            new WTextField(QStringLiteral("name"), QStringLiteral("Name"), WTextField::Mode::text, host.window.get());
        field->resize(240, field->sizeHint().height());
        field->show();
        QLineEdit* edit = field->lineEdit();
        // Renders the edit anew at each call. No events are processed between setError() and the
        // reading, so the border must have changed by the time setError() returns.
        const auto top = [edit] { return shownOver(edit, Theme::colors().surface).pixelColor(edit->width() / 2, 0); };
        const QColor normal = top();
        field->setError(QStringLiteral("Too long"));
        QVERIFY2(nearColour(top(), Theme::colors().error), colourPair(top(), Theme::colors().error));
        field->setError(QString());
        // Compared exactly, without the tolerance: clearing the error must bring back the very
        // pixel taken before it was set.
        QCOMPARE(top(), normal);
    }

    // The page (or card) behind a scroll area shows through it and its content, whether the
    // content came before the area was first shown or after.
    void scrollAreaShowsBackdrop_data() {
        QTest::addColumn<bool>("contentLater");
        QTest::newRow("content first") << false;
        QTest::newRow("content later") << true;
    }
    void scrollAreaShowsBackdrop() {
        QFETCH(bool, contentLater);
        UiHost host;
        const QColor backdrop = Theme::colors().surfaceContainerHigh;
        auto* page = new QWidget(host.window.get());
        page->setAutoFillBackground(true);
        QPalette pal = page->palette();
        pal.setColor(QPalette::Window, backdrop);
        page->setPalette(pal);
        page->resize(200, 200);
        auto* area = new QScrollArea(page);
        area->setWidgetResizable(true);
        area->resize(200, 200);
        auto* content = new QWidget;
        // Twice the area's height, so the vertical bar is needed and its handle covers only part
        // of the track.
        content->setMinimumHeight(400);
        if (!contentLater) area->setWidget(content);
        page->show();
        QApplication::processEvents();
        if (contentLater) {
            area->setWidget(content);
            // Qt doesn't show a widget added to an area that is already visible; it has to be
            // shown explicitly.
            content->show();
        }
        // Lets the area lay out its content and bar before anything is measured or grabbed.
        QApplication::processEvents();
        QCOMPARE(area->frameWidth(), 0);
        const QImage img = page->grab().toImage();
        // A point inside the viewport, clear of the bar. If the area, its viewport or the content
        // filled its own background, another colour would show here.
        QCOMPARE(img.pixelColor(60, 60).rgb(), backdrop.rgb());
        // The thin bar: its handle at the top, the track see-through.
        QScrollBar* bar = area->verticalScrollBar();
        QCOMPARE(bar->width(), Space::s);
        // The image is of the page, so points on the bar are mapped to page coordinates. With 200
        // of 400 visible and the bar at the top, a proportional handle covers about the upper 100
        // pixels: 40 falls on it, and 10 from the bottom falls on the track.
        const QPoint handle = bar->mapTo(page, QPoint(bar->width() / 2, 40));
        const QPoint track = bar->mapTo(page, QPoint(bar->width() / 2, bar->height() - 10));
        QCOMPARE(img.pixelColor(handle).rgb(), Theme::colors().outlineVariant.rgb());
        QCOMPARE(img.pixelColor(track).rgb(), backdrop.rgb());
    }

    // A theme switch at run time recolours a shown button in place; a language switch to
    // right to left repaints it.
    void themeAndDirectionSwitchInPlace() {
        UiHost host;
        // One guard for both globals: whichever check fails, later tests get light and left to
        // right back.
        auto restore = qScopeGuard([] {
            ThemeManager::instance().applyDark(false);
            QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        });
        QPushButton* b = makeButton(ButtonKind::Filled, QStringLiteral("save"), host.window.get(), Glyph::Check);
        b->setText(QStringLiteral("Save"));
        b->resize(160, b->sizeHint().height());
        b->show();
        QApplication::processEvents();
        // Turns null if the button is deleted, so the check after the switches shows that the same
        // widget was recoloured and not replaced.
        const QPointer<QPushButton> same(b);
        // Samples beside the label, as in buttonFillAndHeight(). grab() paints the button on the
        // spot, so no event processing is needed after a theme switch.
        const auto fill = [b] { return b->grab().toImage().pixelColor(8, b->height() / 2).rgb(); };
        QCOMPARE(fill(), Theme::light().primary.rgb());
        ThemeManager::instance().applyDark(true);
        QCOMPARE(fill(), Theme::dark().primary.rgb());
        ThemeManager::instance().applyDark(false);
        QCOMPARE(fill(), Theme::light().primary.rgb());
        QVERIFY(same);
        // The glyph and label stay centred as one in either direction.
        const auto labelLeft = [b] {
            const QImage img = b->grab().toImage();
            // Walks the middle row from the left to the first pixel that isn't the fill, the start
            // of the glyph or label. This needs a button wider than its content and a solid fill
            // up to its left edge; -1 means nothing but fill was found.
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, b->height() / 2).rgb() != Theme::colors().primary.rgb()) return x;
            return -1;
        };
        // Taken before the direction changes, as the reference for the mirrored layout.
        const int ltr = labelLeft();
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        QApplication::processEvents();
        // The button has no direction of its own, so it must have taken up the application's.
        QCOMPARE(b->layoutDirection(), Qt::RightToLeft);
        // Mirroring swaps glyph and label, and their outlines start at slightly different places,
        // hence 4 pixels of play. A pair held to one side, not centred, would jump across the
        // button.
        QVERIFY2(std::abs(labelLeft() - ltr) <= 4, qPrintable(QStringLiteral("%1 %2").arg(ltr).arg(labelLeft())));
    }

    // The row names, such as "dark_rtl", also become part of the image file names, so they must
    // stay unique and fit for a file name.
    void gallery_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("rtl");
        for (const bool dark : {false, true})
            for (const bool rtl : {false, true})
                QTest::addRow("%s_%s", dark ? "dark" : "light", rtl ? "rtl" : "ltr") << dark << rtl;
    }
    void gallery() {
        QFETCH(bool, dark);
        QFETCH(bool, rtl);
        UiHost host({900, 760});
        ThemeManager::instance().applyDark(dark);
        auto restore = qScopeGuard([] {
            ThemeManager::instance().applyDark(false);
            QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        });
        QGuiApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        // Marks the window as used by keyboard, which style options report as
        // State_KeyboardFocusChange; styles commonly show a focus ring only then.
        host.window->setAttribute(Qt::WA_KeyboardFocusChange);
        // Built after the theme and direction are set, because the backdrop's tint is read while
        // building.
        auto* root = buildGallery(host.window.get());
        root->setGeometry(host.window->rect());
        root->show();
        QApplication::processEvents();
        // Finds the samples at any depth and applies the state their name ends in. The dash is
        // part of the match: "field-error-disabled" gets disabled, and widgets without such an
        // ending are left alone.
        for (QWidget* w : root->findChildren<QWidget*>()) {
            const QString name = w->objectName();
            for (const StyleState s : kStyleStates)
                if (name.endsWith(QLatin1Char('-') + QLatin1String(stateName(s)))) putInState(w, s);
        }
        QApplication::processEvents();
        const QImage img = host.window->grab().toImage();
        // A blank or barely painted window has only a few colours, so this keeps an empty picture
        // from passing as a gallery.
        QVERIFY(halvo::test::distinctColours(img) > 20);
        QVERIFY(
            img.save(QDir(halvo::test::shotDir())
                         .filePath(QStringLiteral("kit_style_%1.png").arg(QLatin1String(QTest::currentDataTag())))));
        // The tool tip, as its own window.
        QToolTip::showText(host.window->mapToGlobal(QPoint(20, 20)), QStringLiteral("Rename"), host.window.get());
        QWidget* tip = nullptr;
        // Polls until the tip is up, running the search again each time. It is looked up by class
        // name because QTipLabel is private to Qt and has no public header.
        QTRY_VERIFY((tip = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->inherits("QTipLabel") && w->isVisible()) return w;
            // The cast gives both returns the type QWidget*; a bare nullptr would leave the lambda
            // without a single return type.
            return static_cast<QWidget*>(nullptr);
        }()));
        QVERIFY(tip->grab().save(
            QDir(halvo::test::shotDir())
                .filePath(QStringLiteral("kit_style_tip_%1.png").arg(QLatin1String(QTest::currentDataTag())))));
        QToolTip::hideText();
    }
};

HALVO_TEST(TestKitStyle)

#include "tst_kit_style.moc"
