#include "ui/shell/StartupViews.h"

#include "app/startup/Startup.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvo::ui {

namespace {
const QColor kErrorColour(0xBA, 0x1A, 0x1A);
const QColor kPrimary(0x0A, 0xA7, 0xB2);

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

StartupFailureView::StartupFailureView(QWidget* parent) : QWidget(parent) {
    auto* col = new QVBoxLayout(this);
    col->setSpacing(14);
    auto* icon = new QLabel;
    icon->setPixmap(errorOutlineIcon(60, devicePixelRatioF()));
    col->addWidget(icon, 0, Qt::AlignHCenter);
    col->addWidget(shellTextLabel(QStringLiteral("VELTO could not start"), 1.6, true));
    auto* persian = shellTextLabel(QString::fromUtf8("برنامهٔ VELTO نتوانست اجرا شود"));
    persian->setLayoutDirection(Qt::RightToLeft);
    col->addWidget(persian);
    m_details = shellTextLabel(QString());
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    col->addWidget(m_details);
    col->addWidget(shellTextLabel(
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
