#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("HALVO"));
    QLabel label(QStringLiteral("Starting…"));
    label.setAlignment(Qt::AlignCenter);
    label.resize(480, 320);
    label.show();
    return QApplication::exec();
}
