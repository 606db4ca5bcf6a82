/*
 * Lets the user tick the modules of one location and hands the ticked ids back, leaving the
 * storing to the caller. showHomeLocationModules() creates a shared result, passes it to the sheet
 * and waits for the sheet to close. The check boxes edit m_ticked, and save() copies that set into
 * the result. Closing in another way leaves the result unset, which tells a cancel apart from a
 * Save with nothing ticked.
 */
#include "ui/locations/HomeLocationModulesSheet.h"

#include "ui/kit/HomeLinks.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/PageStack.h"
#include "ui/locations/HomeLocationAssignment.h"
#include "ui/theme/Theme.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvo {

// host must not be null, as its height is read here. An id in selection without a module in the
// list has no row to untick, so Save hands it back as it came.
HomeLocationModulesSheet::HomeLocationModulesSheet(QWidget* host, HomeLocation location, QList<ModuleVM> modules,
                                                   QSet<QString> selection,
                                                   std::shared_ptr<std::optional<QSet<QString>>> result)
    : DialogOverlay(host, QStringLiteral("homeLocationModules"),
                    Geometry{560, int(host->height() * 0.82), 0, 24, 20, true}),
      m_ticked(std::move(selection)),
      m_result(std::move(result)) {
    QLabel* name = makeLabel(location.name, TextStyle::TitleMedium, 700, QStringLiteral("dialogTitle"), card());
    QLabel* sub =
        makeLabel(tr("Assign modules"), TextStyle::BodySmall, -1, QStringLiteral("locationModulesSub"), card());
    QVBoxLayout* col = locationSheetColumn(this, name, sub);

    if (modules.isEmpty()) {
        QLabel* none = makeLabel(tr("No modules available"), TextStyle::BodyMedium, -1,
                                 QStringLiteral("locationModulesEmpty"), card());
        none->setAlignment(Qt::AlignCenter);
        col->addSpacing(12);
        col->addWidget(none);
        col->addSpacing(12);
    } else {
        auto* scroll = new QScrollArea(card());
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        auto* rows = new QWidget(scroll);
        rows->setAutoFillBackground(false);
        auto* list = new QVBoxLayout(rows);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(0);
        for (const ModuleVM& vm : modules) {
            // Row names, ticks and the returned set all use this normalised id. A raw one could
            // miss its entry in m_ticked and show an assigned module as unticked.
            const QString mid = HomeLocationsPrefs::normalizeMid(vm.mid);
            // The type goes on a second line of the tick's text: a check box has no subtitle.
            auto* tick = new QCheckBox(homeLocationModuleLabel(vm) + u'\n' + homeLocationModuleTypeLabel(vm), rows);
            tick->setObjectName(QStringLiteral("locationModule-") + mid);
            tick->setMinimumHeight(52);
            tick->setCursor(Qt::PointingHandCursor);
            // Set before the handler is connected, so building the rows does not write to
            // m_ticked.
            tick->setChecked(m_ticked.contains(mid));
            connect(tick, &QCheckBox::toggled, this, [this, mid](bool on) {
                if (on) m_ticked.insert(mid);
                else m_ticked.remove(mid);
            });
            list->addWidget(tick);
        }
        // Takes up the spare height, so a few rows stay together at the top instead of spreading
        // out.
        list->addStretch(1);
        scroll->setWidget(rows);
        col->addWidget(scroll, 1);
    }

    // The footer is there without modules too; Save then returns the selection the sheet was
    // opened with.
    auto* foot = new QHBoxLayout;
    foot->setSpacing(Space::s);
    foot->addStretch(1);
    QPushButton* cancel = makeButton(ButtonKind::Text, QStringLiteral("locationModulesCancel"), card());
    cancel->setText(tr("Cancel"));
    connect(cancel, &QPushButton::clicked, this, &DialogOverlay::dismiss);
    foot->addWidget(cancel);
    QPushButton* save = makeButton(ButtonKind::Filled, QStringLiteral("locationModulesSave"), card());
    save->setText(tr("Save"));
    connect(save, &QPushButton::clicked, this, &HomeLocationModulesSheet::save);
    foot->addWidget(save);
    col->addLayout(foot);
}

// Expects the normalised id, the form used in the object names. Null when no such row exists, as
// with an empty module list.
QCheckBox* HomeLocationModulesSheet::row(const QString& mid) const {
    return card()->findChild<QCheckBox*>(QStringLiteral("locationModule-") + mid);
}

// The result is filled before finish(), because the waiting caller reads it once the sheet has
// closed. It must not be null.
void HomeLocationModulesSheet::save() {
    *m_result = m_ticked;
    finish();
}

QCoro::Task<std::optional<QSet<QString>>> showHomeLocationModules(HomeLocation location, QList<ModuleVM> modules,
                                                                  QSet<QString> selection) {
    QWidget* host = WindowHost::host();
    // No window gives the same answer as a cancel, so the caller changes nothing.
    if (!host) co_return std::nullopt;
    // Shared by the sheet and this coroutine, so the answer can still be read after the sheet is
    // gone.
    auto result = std::make_shared<std::optional<QSet<QString>>>();
    auto* sheet =
        new HomeLocationModulesSheet(host, std::move(location), std::move(modules), std::move(selection), result);
    QCoro::Task<std::optional<QSet<QString>>> closed = detail::awaitDialog(sheet, result);
    co_return co_await std::move(closed);
}

}  // namespace halvo
