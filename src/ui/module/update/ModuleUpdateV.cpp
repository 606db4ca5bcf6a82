/*
 * Compares a module's firmware version with the latest one on the server and, when newer firmware
 * exists, downloads it and sends it to the module over the local link. The constructor builds the
 * page and asks for the latest version; _onUpdate asks for consent, and runUpdate hands a Job to
 * UpdateRun::run. That coroutine can outlive the page, so it holds a guarded pointer and writes
 * progress, image and digest into the page only while it exists. redraw turns this state into
 * widgets and is called after the changes. The downloaded image stays in the page, so another
 * attempt goes straight to the upload.
 */
#include "ui/module/update/ModuleUpdateV.h"

#include "core/log/LogA.h"
#include "core/time/Clock.h"
#include "core/util/AppError.h"
#include "core/util/Uncaught.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "net/http/HttpClient.h"
#include "net/update/UploadService.h"
#include "ui/kit/Adaptive.h"
#include "ui/kit/AppNotice.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/Kit.h"
#include "ui/theme/Theme.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QLabel>
#include <QNetworkProxy>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvo {

namespace {

using namespace std::chrono_literals;

QFrame* firmwareRule(QWidget* parent) {
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("color: %1; background: %1;").arg(Theme::colors().outlineVariant.name()));
    return rule;
}

// A busy bar has equal bounds, which Qt draws as endless movement. The other kind counts in
// thousandths, and showProgress relies on that range of 0 to 1000.
QProgressBar* firmwareBar(const QString& name, bool busy, QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setTextVisible(false);
    bar->setFixedHeight(Space::xs);
    if (busy) bar->setRange(0, 0);
    else bar->setRange(0, 1000);
    return bar;
}

// A label and, at the end, what it says: a left-to-right value or a mark.
QWidget* infoLine(QLabel*& label, QWidget* value, const QString& name, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(Space::l, Space::m, Space::l, Space::m);
    h->setSpacing(Space::m);
    // The label starts blank and is handed back through the reference, so retranslate can fill it
    // now and after a language change.
    label = makeLabel(QString(), TextStyle::BodyLarge, -1, QStringLiteral("label"), row);
    h->addWidget(label, 1);
    value->setParent(row);
    h->addWidget(value, 0, Qt::AlignVCenter);
    return row;
}

// "Downloading latest firmware" / "Updating": title, mark and bar.
QWidget* progressSection(const QString& name, QLabel*& title, QProgressBar*& bar, GlyphWidget*& done,
                         QWidget*& running, QWidget* parent) {
    auto* section = new QWidget(parent);
    section->setObjectName(name);
    auto* v = new QVBoxLayout(section);
    v->setContentsMargins(0, Space::m, 0, 0);
    v->setSpacing(Space::s);
    auto* head = new QHBoxLayout;
    head->setSpacing(Space::s);
    // The title, bar, mark and running indicator go back to the page through references, because
    // retranslate and redraw set them later.
    title = makeLabel(QString(), TextStyle::TitleSmall, 600, QStringLiteral("title"), section);
    head->addWidget(title, 1);
    done = new GlyphWidget(Glyph::Check, 20, section);
    done->setObjectName(name + QStringLiteral(".done"));
    done->setColorFn([](const ColorScheme& c) { return c.primary; });
    head->addWidget(done);
    running = firmwareBar(name + QStringLiteral(".running"), true, section);
    // A narrow endless bar serves as the running indicator beside the title; redraw shows either
    // it or the check mark.
    running->setFixedWidth(24);
    head->addWidget(running, 0, Qt::AlignVCenter);
    v->addLayout(head);
    bar = firmwareBar(name + QStringLiteral(".bar"), false, section);
    v->addWidget(bar);
    // Hidden until redraw finds a progress value for the section.
    section->hide();
    return section;
}

// Turns a share into thousandths and cuts off the rest: 0.4567 becomes 456. No value counts as 0,
// and anything above 1, such as 1.2, is held at 1000.
void showProgress(QProgressBar* bar, std::optional<double> value) {
    bar->setValue(int(std::clamp(value.value_or(0.0), 0.0, 1.0) * 1000));
}

}  // namespace

// The transfers of one update. They belong to no page: closing the page lets them run on.
// A download that ends after the page closed stops the update silently; an upload that
// then succeeds still says so; a failure after closing says nothing.
class UpdateRun {
public:
    // Carries what the run needs from the page's context, so it need not ask the page for it after
    // closing. The three pointers are not owned and must stay valid until the run ends. The clock
    // must be set, since run dereferences it; dialogs are tested before use.
    struct Job {
        ICommandUi* dialogs = nullptr;
        Clock* clock = nullptr;
        LocalAuthHooks* auth = nullptr;
        QUrl endpoint;
        QString imageName;
    };
    static QCoro::Task<> run(QPointer<ModuleUpdateV> self, Job job);
};

// self turns null when the page is destroyed, which can happen during any wait. It must therefore
// be tested again after each co_await before the page is used. Both clients are locals of the
// coroutine and live as long as the transfers.
QCoro::Task<> UpdateRun::run(QPointer<ModuleUpdateV> self, Job job) {
    ICommandUi* dialogs = job.dialogs;
    HttpClient backend(nullptr, *job.clock);
    HttpClient local(nullptr, *job.clock);
    // The module is reached directly on the local network, so a configured proxy must not be used
    // for it.
    local.setProxy(QNetworkProxy::NoProxy);
    try {
        if (!self) co_return;
        QByteArray image;
        // An image from an earlier attempt is used again, and the download is skipped.
        if (self->m_image) {
            image = *self->m_image;
        } else {
            auto downloaded = [self](qint64 received, qint64 total) {
                // A total of 0 or less means that the size is unknown; no share can be worked out
                // then, and the division is avoided.
                if (!self || total <= 0) return;
                self->m_downloadProgress = double(received) / double(total);
                self->redraw();
            };
            image = co_await UploadService::download(backend, job.endpoint, job.imageName, downloaded);
            if (!self) co_return;
            LogA::i(QStringLiteral("download finished = ") + QString::number(image.size()));
            // Kept in the page so that an upload that fails, or cannot start, does not cost a
            // second download.
            self->m_image = image;
        }
        // The digest is worked out once and belongs to m_image. Code that ever replaces the image
        // must also clear the digest, or the old one would be sent with the new image.
        if (self->m_digest.isEmpty()) self->m_digest = UploadService::sha256Hex(image);
        self->redraw();

        // The module is looked up only now because its state may have changed during the download.
        const ModuleVM* vm = self->module();
        if (!vm) throw AppError(QStringLiteral("Module not found"));
        if (vm->localStatus != WSReconnectStatus::connected) {
            // A missing local link is not treated as a failure: the user gets a hint, and the
            // image stays ready for the next attempt.
            if (dialogs) dialogs->info(ModuleUpdateV::tr("Update requires WiFi connection to module"));
        } else {
            // A module without a name is given its mid as the name.
            FirmwareTarget target{vm->mid, vm->name.value_or(vm->mid), QString::fromLatin1(vm->type.name), vm->localIp};
            auto uploaded = [self](qint64 sent, qint64 total) {
                if (!self || total <= 0) return;
                self->m_uploadProgress = double(sent) / double(total);
                self->redraw();
            };
            // Digest and version are read from the page before the wait starts, while self is
            // known to exist. Moving the local image away leaves the page's own copy in place.
            co_await UploadService::uploadToModule(local, job.auth, std::move(target), std::move(image),
                                                   self->m_digest, self->m_latest, uploaded);
            if (dialogs) dialogs->toast(ModuleUpdateV::tr("Update completed successfully"), false);
            // The success message does not need the page, but this mark does, so self is tested
            // first.
            if (self) self->m_finished = true;
        }
    } catch (...) {
        if (self) {
            LogA::e(QStringLiteral("Firmware update failed: ") + errorText(std::current_exception()));
            if (dialogs) dialogs->errorNotice(ModuleUpdateV::tr("Update failed"), 3s);
        }
    }
    // Success, failure and a missing link all arrive here. The early returns above happen only
    // when the page is gone, so an existing page does not stay busy.
    if (self) self->setBusy(false);
}

// The order at the end matters: retranslate needs the labels and titles to exist, and the version
// request needs module() and m_updateApi.
ModuleUpdateV::ModuleUpdateV(const ScreenContext& ctx, const ScreenArgs& args)
    : ModulePage(ctx, args.mid, QStringLiteral("moduleUpdatePage"), ModuleLeavePolicy::keepLastData) {
    Clock& clock = ctx.clock ? *ctx.clock : Clock::defaultClock();
    // Its own client: the version check carries no account token.
    m_updateApi = new HttpClient(this, clock);

    auto* scroll = named(new QScrollArea, QStringLiteral("scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, Space::l, 0, Space::l);
    column->setSpacing(Space::l);

    m_spinner = firmwareBar(objectName() + QStringLiteral(".loading"), true, body);
    column->addWidget(m_spinner);

    m_content = new QWidget(body);
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(Space::l);
    auto* rows = new QWidget;
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    m_current = new ValueText(QString());
    m_current->setObjectName(objectName() + QStringLiteral(".currentVersion"));
    m_latestValue = new ValueText(QString());
    m_latestValue->setObjectName(objectName() + QStringLiteral(".latestVersion"));
    m_link = new GlyphWidget(Glyph::Check, 22);
    m_link->setObjectName(objectName() + QStringLiteral(".directConnection"));
    rowsLayout->addWidget(infoLine(m_currentLabel, m_current, QStringLiteral("currentRow"), rows));
    rowsLayout->addWidget(firmwareRule(rows));
    rowsLayout->addWidget(infoLine(m_latestLabel, m_latestValue, QStringLiteral("latestRow"), rows));
    rowsLayout->addWidget(firmwareRule(rows));
    rowsLayout->addWidget(infoLine(m_linkLabel, m_link, QStringLiteral("linkRow"), rows));
    AppCard::Options card;
    card.padding = QMargins(0, Space::xs, 0, Space::xs);
    card.border = [](const ColorScheme& c) { return c.outlineVariant; };
    content->addWidget(new AppCard(rows, card, m_content));

    m_update = named(makeButton(ButtonKind::Filled, QString(), m_content, Glyph::ArrowDown), QStringLiteral("update"));
    // Off from the start; redraw enables it once a newer version is known.
    m_update->setEnabled(false);
    connect(m_update, &QPushButton::clicked, this, [this] { _onUpdate(); });
    content->addWidget(m_update);
    m_downloadSection = progressSection(objectName() + QStringLiteral(".download"), m_downloadTitle, m_downloadBar,
                                        m_downloadDone, m_downloadRunning, m_content);
    content->addWidget(m_downloadSection);
    m_uploadSection = progressSection(objectName() + QStringLiteral(".upload"), m_uploadTitle, m_uploadBar,
                                      m_uploadDone, m_uploadRunning, m_content);
    content->addWidget(m_uploadSection);
    column->addWidget(m_content);
    column->addStretch(1);
    scroll->setWidget(new AdaptivePageBody(body, 720, 720, 720));
    contentLayout()->addWidget(scroll, 1);

    retranslate();
    followModule();
    redraw();
    _getLatestVersion();
}

ModuleUpdateV::~ModuleUpdateV() {
    // The server error notice belongs to this page; the version request ends with its client.
    if (m_errorNotice) m_errorNotice->close();
}

// Compares the two texts character by character, not as numbers. 1.2.0 against 1.3.0 gives true,
// because 2 sorts before 3; equal texts give false, and so does a version that is not known yet.
bool ModuleUpdateV::canUpdate(const std::optional<QString>& current, const std::optional<QString>& latest) {
    if (!current || !latest) return false;
    return QString::compare(*current, *latest, Qt::CaseSensitive) < 0;
}

bool ModuleUpdateV::_canUpdate() const {
    const ModuleVM* vm = module();
    return vm && canUpdate(vm->v, m_latest);
}

// The module's type decides which image is asked for, so nothing is requested without a module.
void ModuleUpdateV::_getLatestVersion() {
    const ModuleVM* vm = module();
    if (!vm || !m_updateApi) return;
    m_checking = true;
    const QString image = UploadService::imageName(QString::fromLatin1(vm->type.name));
    start(
        UploadService::latestVersion(*m_updateApi, UploadService::firmwareEndpoint(), image),
        [this](QString version) {
            m_checking = false;
            m_latest = std::move(version);
            redraw();
        },
        [this](std::exception_ptr error) {
            m_checking = false;
            bool noNewer = false;
            bool http = false;
            // The type of a stored exception can only be found by throwing it again. The handlers
            // just record what it was, and the second one keeps other errors from leaving this
            // callback.
            try {
                std::rethrow_exception(error);
            } catch (const HttpError& e) {
                http = true;
                noNewer = e.statusCode() == 404;
            } catch (...) {
            }
            if (noNewer) {
                // No newer firmware: the current version is the latest.
                if (const ModuleVM* m = module()) m_latest = m->v;
                redraw();
                return;
            }
            // Errors that are not an HTTP status are logged here; both kinds go on to the notice
            // below.
            if (!http) LogA::w(QStringLiteral("Could not load latest firmware version. ") + errorText(error));
            // At most one notice is shown for each page, however often the check fails.
            if (m_errorShown) return;
            m_errorShown = true;
            m_errorNotice = AppNotice::error(tr("Server connection error"));
        });
}

void ModuleUpdateV::_onUpdate() {
    // The conditions are tested here as well as in redraw, so the method does not rely on the
    // button being disabled.
    if (m_busy || !_canUpdate() || !context().dialogs) return;
    start(context().dialogs->confirm(tr("Update")), [this](bool yes) {
        // The page is not busy while the question is open, so m_busy is tested again to keep two
        // runs from overlapping.
        if (yes && !m_busy) runUpdate();
    });
}

void ModuleUpdateV::runUpdate() {
    const ModuleVM* vm = module();
    if (!vm) return;
    // Set before the run starts, since a coroutine of this kind runs at once up to its first wait
    // and can even finish there; setting it later could leave the page busy.
    setBusy(true);
    LogA::i(QStringLiteral("starting download"));
    UpdateRun::Job job;
    job.dialogs = context().dialogs;
    // Falls back to the default clock because the run uses this pointer without a test.
    job.clock = context().clock ? context().clock : &Clock::defaultClock();
    job.auth = context().commands ? context().commands->deps().localAuth : nullptr;
    job.endpoint = UploadService::firmwareEndpoint();
    job.imageName = UploadService::imageName(QString::fromLatin1(vm->type.name));
    runGuarded(UpdateRun::run(QPointer<ModuleUpdateV>(this), std::move(job)));
}

// The update button depends on m_busy, so each change of the flag needs a redraw.
void ModuleUpdateV::setBusy(bool busy) {
    m_busy = busy;
    frame()->setBusy(busy);
    redraw();
}

void ModuleUpdateV::moduleChanged(const ModuleVM&) { redraw(); }

void ModuleUpdateV::retranslate() {
    ModulePage::retranslate();
    frame()->appBar()->setTitle(tr("Update"));
    m_currentLabel->setText(tr("Current version"));
    m_latestLabel->setText(tr("Latest version"));
    m_linkLabel->setText(tr("Direct connection"));
    m_update->setText(tr("Update"));
    m_downloadTitle->setText(tr("Downloading latest firmware"));
    m_uploadTitle->setText(tr("Updating"));
}

// Only reads state and sets widgets, so it can be called as often as needed once the constructor
// has made them. Without a module just the moving bar is visible and the remaining widgets keep
// their last values.
void ModuleUpdateV::redraw() {
    const ModuleVM* vm = module();
    m_spinner->setVisible(!vm);
    m_content->setVisible(vm != nullptr);
    if (!vm) return;
    m_current->setText(vm->v.value_or(QString()));
    // Dots stand in for the latest version until it is known, and also after a check that failed
    // with an error other than 404.
    m_latestValue->setText(m_latest.value_or(QStringLiteral("...")));
    const bool linked = vm->localStatus == WSReconnectStatus::connected;
    m_link->setGlyph(linked ? Glyph::Check : Glyph::Close);
    // The plus sign turns each lambda into a function pointer; as two different lambda types they
    // could not be the branches of one conditional expression.
    m_link->setColorFn(linked ? +[](const ColorScheme& c) { return c.primary; }
                              : +[](const ColorScheme& c) { return c.error; });
    m_link->setToolTip(linked ? tr("Connected") : tr("Not connected"));
    m_update->setEnabled(_canUpdate() && !m_busy);

    // The section depends on progress and its mark on the image, so the mark changes when the
    // image is stored, not when the bar reaches its end.
    m_downloadSection->setVisible(m_downloadProgress.has_value());
    showProgress(m_downloadBar, m_downloadProgress);
    m_downloadDone->setVisible(m_image.has_value());
    m_downloadRunning->setVisible(!m_image.has_value());
    m_uploadSection->setVisible(m_uploadProgress.has_value());
    showProgress(m_uploadBar, m_uploadProgress);
    // An update that has not finished has no value here and counts as still running.
    m_uploadDone->setVisible(m_finished.value_or(false));
    m_uploadRunning->setVisible(!m_finished.value_or(false));
}

}  // namespace halvo
