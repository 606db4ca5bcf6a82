// The executable: shows the start-up shell's first frame (its frame, logo and spinner) with
// nothing but Qt Widgets and Qt SVG loaded, and meanwhile loads the client itself from its
// module on a thread of its own (with it the network, D-Bus, keyring, ICU, OpenSSL and
// discovery libraries, which the first frame does not need). The client then builds its
// start-up shell into the same window, at the same place, and runs it. The secret store's key
// is asked for first: a small module of its own begins the keyring read as the process starts,
// while the client module is loaded, and the client takes its answer.
#include "BuildConfig.h"
#include "app/startup/ProcessMemory.h"
#include "core/util/StartTimeline.h"
#include "ui/shell/ClientModule.h"
#include "ui/shell/FirstFrame.h"
#include "ui/shell/PaintedFrameMark.h"
#include "ui/shell/ShellFrame.h"
#include "ui/shell/StartupProgress.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QVBoxLayout>
#include <cstdio>
#include <dlfcn.h>
#include <functional>
#include <memory>
#include <utility>

namespace {

using namespace halvo;

// Errors that escape an event handler go to the client's handler once it is loaded.
class LauncherApplication final : public QApplication {
public:
    using QApplication::QApplication;
    client::UncaughtFn uncaught = nullptr;

    // The start-up benchmark's mark: fn runs as the window's first painted frame has been
    // flushed, in that turn, as the benchmark's minimal window marks its own.
    void afterFirstFrame(QWidget* window, std::function<void()> fn) {
        m_frame.watch(window);
        m_afterFrame = std::move(fn);
    }

    bool notify(QObject* receiver, QEvent* event) override {
        // With the start-up timeline on, each turn of the UI thread over half a millisecond is
        // printed on it, with what it delivered.
        static const bool timeline = qEnvironmentVariableIsSet("HALVO_PRINT_START_TIMES");
        if (timeline && m_depth == 0 && QThread::currentThread() == thread()) {
            ++m_depth;
            // Named before: the event may delete its receiver.
            const char* name = receiver->metaObject()->className();
            const int type = int(event->type());
            const double from = startClockMs();
            const bool handled = deliver(receiver, event);
            const double ms = startClockMs() - from;
            --m_depth;
            if (ms > 0.5) std::fprintf(stderr, "start-mark turn %s/%d %.1fms %.2f\n", name, type, ms, from);
            return handled;
        }
        if (!m_afterFrame) return deliver(receiver, event);
        m_frame.entering(receiver, event);
        const bool handled = deliver(receiver, event);
        if (m_frame.leaving()) std::exchange(m_afterFrame, {})();
        return handled;
    }

private:
    bool deliver(QObject* receiver, QEvent* event) {
        if (!uncaught) return QApplication::notify(receiver, event);
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            uncaught(std::current_exception());
            return false;
        }
    }

    ui::PaintedFrameMark m_frame;
    std::function<void()> m_afterFrame;
    int m_depth = 0;
};

void printFirstFrame() {
    std::printf("first-frame\n");
    std::fflush(stdout);
}

struct Client {
    void* handle = nullptr;
    QString error;
    client::StartFn start = nullptr;
    client::FinishFn finish = nullptr;
    client::UncaughtFn uncaught = nullptr;
};

// A module of the executable's own, beside it in the build tree and when installed: its handle,
// or why there is none.
void* openModule(const char* fileName, QString* error) {
    const QString app = QCoreApplication::applicationDirPath();
    const QString file = QString::fromLatin1(fileName);
    for (const QString& dir :
         {QDir::cleanPath(app + QLatin1Char('/') + QLatin1String(build::kModuleDirFromBin)), app}) {
        const QString path = QDir(dir).filePath(file);
        if (!QFileInfo::exists(path)) continue;
        void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) *error = QString::fromLocal8Bit(dlerror());
        return handle;
    }
    *error = file + QStringLiteral(" was not found beside ") + app;
    return nullptr;
}

template <typename Fn>
Fn entry(void* handle, const char* name) {
    return handle ? reinterpret_cast<Fn>(dlsym(handle, name)) : nullptr;
}

Client loadClient() {
    Client c;
    c.handle = openModule(build::kClientModuleFile, &c.error);
    if (!c.handle) return c;
    c.start = entry<client::StartFn>(c.handle, client::kStart);
    c.finish = entry<client::FinishFn>(c.handle, client::kFinish);
    c.uncaught = entry<client::UncaughtFn>(c.handle, client::kUncaught);
    if (!c.start || !c.finish || !c.uncaught)
        c.error = QString::fromLatin1(build::kClientModuleFile) + QStringLiteral(" is not the client module");
    return c;
}

// The early key read. Without its module the client reads the key itself, later.
struct Keyring {
    keyring::TakeFn take = nullptr;
    keyring::EndFn end = nullptr;
};

Keyring beginKeyRead() {
    QString error;
    void* handle = openModule(build::kKeyringModuleFile, &error);
    const auto begin = entry<keyring::BeginFn>(handle, keyring::kBegin);
    Keyring k{entry<keyring::TakeFn>(handle, keyring::kTake), entry<keyring::EndFn>(handle, keyring::kEnd)};
    if (!begin || !k.take || !k.end) return {};
    begin();
    return k;
}

// Without its client the window says so and stays open until closed.
void showLoadFailure(QWidget* window, const QString& error) {
    std::fprintf(stderr, "HALVO could not start: %s\n", qPrintable(error));
    QLayout* layout = window->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    auto* text = new QLabel(QStringLiteral("VELTO could not start\n") + error);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace halvo;
    startMark("main");
    startup::limitMallocArenas();
    LauncherApplication app(argc, argv);
    // The start-up benchmark's baselines: this same executable showing an empty window, or
    // ("text") one with a single line of text.
    if (qEnvironmentVariableIsSet("HALVO_BENCH_EMPTY_WINDOW")) {
        QWidget window;
        window.resize(1024, 720);
        if (qEnvironmentVariable("HALVO_BENCH_EMPTY_WINDOW") == QLatin1String("text"))
            (new QLabel(QStringLiteral("Starting"), &window))->move(480, 340);
        app.afterFirstFrame(&window, [] {
            printFirstFrame();
            QCoreApplication::exit(0);
        });
        window.show();
        return QApplication::exec();
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("HALVO"));
    window.resize(1024, 720);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    Client client;
    Keyring keyring;
    std::unique_ptr<QThread> keyringLoader;
    bool started = false;
    QPointer<QThread> loading;
    const auto startClient = [&] {
        if (!client.error.isEmpty()) {
            showLoadFailure(&window, client.error);
            return true;
        }
        app.uncaught = client.uncaught;
        started = client.start(&window, keyring.take);
        return started;
    };
    // A start with arguments may only hand a notification over to a running window and end:
    // it loads the client before it shows anything.
    if (QCoreApplication::arguments().size() > 1) {
        client = loadClient();
        if (!startClient()) return 0;
    } else {
        // The keyring module is small (its libraries are D-Bus and the keychain's): loaded
        // beside the first frame, its read then waits on the secret service while the client
        // module loads.
        keyringLoader.reset(QThread::create([&keyring] {
            keyring = beginKeyRead();
            startMark("keyring-begun");
        }));
        keyringLoader->start();
        // The first text laid out reads the font configuration and lists every system font;
        // the first frame has no text, so a pool thread does that meanwhile (the client adds
        // its own fonts later, see FontWarmup.h).
        QThreadPool::globalInstance()->start([] { (void)QFontDatabase::families(); });
        auto* progress = new ui::StartupProgressView;
        progress->setStage(QStringLiteral("startup"));
        layout->addWidget(ui::buildShellFrame(progress));
        // The loader thread holds the dynamic loader's lock while it maps and relocates the
        // module; it starts once the first frame is out, so nothing that frame loads waits.
        ui::onFirstFrame(&window, [&] {
            startMark("first-frame");
            QThread* loader = QThread::create([&client, &keyringLoader] {
                client = loadClient();
                startMark("client-loaded");
                keyringLoader->wait();
            });
            loading = loader;
            QObject::connect(loader, &QThread::finished, &window, [&, loader] {
                loader->deleteLater();
                if (!startClient()) QCoreApplication::exit(0);
            });
            loader->start();
        });
    }
    // The start-up benchmark asks for the first frame.
    if (qEnvironmentVariableIsSet("HALVO_EXIT_AFTER_FIRST_FRAME")) app.afterFirstFrame(&window, printFirstFrame);
    window.show();
    const int rc = QApplication::exec();
    if (loading) loading->wait();  // closed before the client was loaded
    if (keyringLoader) keyringLoader->wait();
    if (started) client.finish();
    if (keyring.end) keyring.end();
    // Work on the pool threads (the fonts registered beside the first frame among it) uses the
    // GUI application, which goes before the pool is waited for by the core application: a
    // quick exit would pull the font database from under it.
    QThreadPool::globalInstance()->waitForDone();
    return rc;
}
