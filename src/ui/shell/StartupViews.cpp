#include "ui/shell/StartupViews.h"

#include "app/startup/Startup.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QSvgWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace halvo::ui {

namespace {
const QColor kErrorColour(0xBA, 0x1A, 0x1A);
const QColor kPrimary(0x0A, 0xA7, 0xB2);

QLabel* textLabel(const QString& text, qreal pointScale = 1.0, bool bold = false) {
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

// A line's height from the font's size alone: asking the font itself would load it.
int estimatedLineHeight(const QFont& font) {
    qreal px = font.pixelSize();
    if (px <= 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        px = font.pointSizeF() * (screen ? screen->logicalDotsPerInchY() : 96.0) / 72.0;
    }
    return qRound(px * 1.2);
}

QPixmap errorOutlineIcon(int size, qreal dpr) {
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size / 12.0;
    p.setPen(QPen(kErrorColour, w, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(QRectF(w, w, size - 2 * w, size - 2 * w));
    p.drawLine(QPointF(size / 2.0, size * 0.28), QPointF(size / 2.0, size * 0.56));
    p.setBrush(kErrorColour);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(size / 2.0, size * 0.71), w * 0.7, w * 0.7);
    return pm;
}

QIcon copyIcon(int size, const QColor& colour) {
    QPixmap pm(QSize(size, size) * 2);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 1.6));
    const qreal s = size;
    p.drawRoundedRect(QRectF(s * 0.34, s * 0.30, s * 0.50, s * 0.58), 2, 2);
    QPainterPath back;
    back.moveTo(s * 0.24, s * 0.74);
    back.lineTo(s * 0.16, s * 0.74);
    back.lineTo(s * 0.16, s * 0.12);
    back.lineTo(s * 0.62, s * 0.12);
    back.lineTo(s * 0.62, s * 0.20);
    p.drawPath(back);
    return QIcon(pm);
}
}  // namespace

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
    p.setPen(QPen(kPrimary, pen, Qt::SolidLine, Qt::RoundCap));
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
    m_title = textLabel(QString::fromUtf8("Starting VELTO\u2026"), 1.4);
    m_code = textLabel(QString(), 0.85);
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

StartupFailureView::StartupFailureView(QWidget* parent) : QWidget(parent) {
    auto* col = new QVBoxLayout(this);
    col->setSpacing(14);
    auto* icon = new QLabel;
    icon->setPixmap(errorOutlineIcon(60, devicePixelRatioF()));
    col->addWidget(icon, 0, Qt::AlignHCenter);
    col->addWidget(textLabel(QStringLiteral("VELTO could not start"), 1.6, true));
    auto* persian = textLabel(QString::fromUtf8("برنامهٔ VELTO نتوانست اجرا شود"));
    persian->setLayoutDirection(Qt::RightToLeft);
    col->addWidget(persian);
    m_details = textLabel(QString());
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    col->addWidget(m_details);
    col->addWidget(textLabel(
        QStringLiteral("Force-close and reopen the app. If this screen returns, send a screenshot to support.")));
    m_copy = new QPushButton(copyIcon(18, kPrimary), QStringLiteral("Copy diagnostic details"));
    m_copy->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid #6F7979; border-radius: 18px;"
                       " padding: 8px 20px; min-height: 24px; color: #006970; background: transparent; }"));
    col->addWidget(m_copy, 0, Qt::AlignHCenter);
    connect(m_copy, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(diagnosticText()); });
}

void StartupFailureView::setFailure(const QString& stageLabel, std::exception_ptr error) {
    m_details->setText(startup::startupSupportCode(stageLabel) + u'\n' + startup::startupErrorDetails(error));
}

QString StartupFailureView::diagnosticText() const { return m_details->text(); }

}  // namespace halvo::ui
