// The start-up benchmarks' baseline: an empty Qt Widgets window of the client's size in an
// executable of its own, linked to Qt Widgets only and built with the same compiler and build
// type as the client. It prints "first-frame" once its first frame has been painted and
// flushed (marked as the client's executable marks its own, see PaintedFrameMark.h) and exits;
// with --stay it waits 2 s more and prints its resident set ("rss_mb <MB>") first.
#include "ui/shell/PaintedFrameMark.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>

namespace {

double rssMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

class App final : public QApplication {
public:
    App(int& argc, char** argv, bool stay) : QApplication(argc, argv), m_stay(stay) {}
    void watch(const QWidget* window) { m_frame.watch(window); }
    bool notify(QObject* receiver, QEvent* event) override {
        if (m_done) return QApplication::notify(receiver, event);
        m_frame.entering(receiver, event);
        const bool handled = QApplication::notify(receiver, event);
        if (m_frame.leaving()) {
            m_done = true;
            std::printf("first-frame\n");
            std::fflush(stdout);
            if (!m_stay) {
                std::fflush(stdout);
                std::_Exit(0);
            }
            QTimer::singleShot(2000, this, [] {
                std::printf("rss_mb %.1f\n", rssMb());
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return handled;
    }

private:
    bool m_stay;
    bool m_done = false;
    halvo::ui::PaintedFrameMark m_frame;
};

}  // namespace

int main(int argc, char** argv) {
    bool stay = false;
    for (int i = 1; i < argc; ++i) stay = stay || std::strcmp(argv[i], "--stay") == 0;
    App app(argc, argv, stay);
    QWidget window;
    window.setWindowTitle(QStringLiteral("HALVO"));
    window.resize(1024, 720);
    app.watch(&window);
    window.show();
    return QApplication::exec();
}
