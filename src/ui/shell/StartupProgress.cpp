#include "ui/shell/StartupProgress.h"

#include "app/startup/SupportCode.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSvgWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace halvo::ui {

namespace {
const QColor kSpinnerColour(0x0A, 0xA7, 0xB2);

// A line's height from the font's size alone: asking the font itself would load it.
int estimatedLineHeight(const QFont& font) {
    qreal px = font.pixelSize();
    if (px <= 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        px = font.pointSizeF() * (screen ? screen->logicalDotsPerInchY() : 96.0) / 72.0;
    }
    return qRound(px * 1.2);
}
}  // namespace

QLabel* shellTextLabel(const QString& text, qreal pointScale, bool bold) {
    auto* l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignHCenter);
    QFont f = l->font();
    // The app's theme sizes its font in pixels, the shell's default in points.
    if (f.pixelSize() > 0) f.setPixelSize(qRound(f.pixelSize() * pointScale));
    else f.setPointSizeF(f.pointSizeF() * pointScale);
    f.setBold(bold);
    // The family is fixed as well: the app's theme, applied while start-up runs, would
    // otherwise change the shell's font under the user's eyes.
    f.setFamilies(f.families().isEmpty() ? QStringList{f.family()} : f.families());
    l->setFont(f);
    return l;
}

StartupSpinner::StartupSpinner(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this)) {
    setFixedSize(sizeHint());
    m_timer->setInterval(33);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 12) % 360;
        update();
    });
    m_timer->start();
}

void StartupSpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal pen = 4;
    const QRectF r = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    p.setPen(QPen(kSpinnerColour, pen, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(r, -m_angle * 16, 270 * 16);
}

StartupProgressView::StartupProgressView(QWidget* parent) : QWidget(parent) {
    auto* col = new QVBoxLayout(this);
    col->setSpacing(20);
    auto* logo = new QSvgWidget(QStringLiteral(":/icons/app/logo.svg"));
    logo->setFixedSize(56, 56);
    logo->setAccessibleName(QStringLiteral("VELTO"));
    col->addWidget(logo, 0, Qt::AlignHCenter);
    col->addWidget(new StartupSpinner, 0, Qt::AlignHCenter);
    m_title = shellTextLabel(QString::fromUtf8("Starting VELTO\u2026"), 1.4);
    m_code = shellTextLabel(QString(), 0.85);
    m_textSpace = new QWidget;
    m_textSpace->setFixedHeight(estimatedLineHeight(m_title->font()) + col->spacing() +
                                estimatedLineHeight(m_code->font()));
    col->addWidget(m_textSpace);
    for (QLabel* text : {m_title, m_code}) {
        col->addWidget(text);
        text->hide();
    }
}

void StartupProgressView::showTexts() {
    if (m_textsShown) return;
    m_textsShown = true;
    m_textSpace->hide();
    m_title->show();
    m_code->show();
}

void StartupProgressView::setStage(const QString& stageLabel) {
    m_code->setText(startup::startupSupportCode(stageLabel));
}

QString StartupProgressView::supportCode() const { return m_code->text(); }

}  // namespace halvo::ui
