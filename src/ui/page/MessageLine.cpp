#include "ui/page/MessageLine.h"

#include "ui/theme/Theme.h"

namespace halvo {

MessageLine::MessageLine(Kind kind, QWidget* parent) : QLabel(parent), m_kind(kind) {
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    QLabel::hide();
}

void MessageLine::show(const QString& text) {
    setText(text);
    setVisible(!text.isEmpty());
}

void MessageLine::paintEvent(QPaintEvent* event) {
    // The colour follows the theme in force when painted (light or dark may change).
    const ColorScheme& c = Theme::colors();
    const QColor colour = m_kind == Kind::error ? c.error : c.onSurfaceVariant;
    if (palette().color(QPalette::WindowText) != colour) {
        QPalette p = palette();
        p.setColor(QPalette::WindowText, colour);
        setPalette(p);
    }
    QLabel::paintEvent(event);
}

}  // namespace halvo
