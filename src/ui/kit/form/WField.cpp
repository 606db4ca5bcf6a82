/*
 * Lays out the shared frame of a form field and decides when its error line is shown. Before the
 * first validate() an edit hides the line; afterwards each edit runs the subclass's problem()
 * again. Both paths, and setError(), end in showError(), which also passes the text on to the
 * focus target for screen readers.
 */
#include "ui/kit/form/WField.h"

#include "ui/theme/Theme.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace halvo {

WField::WField(const QString& objectName, const QString& caption, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(Space::xs);
    m_caption = new QLabel(caption, this);
    m_caption->setObjectName(objectName + QStringLiteral("Caption"));
    m_caption->setFont(Theme::font(TextStyle::LabelLarge));
    m_caption->setVisible(!caption.isEmpty());
    m_layout->addWidget(m_caption);
    m_error = new QLabel(this);
    m_error->setObjectName(objectName + QStringLiteral("Error"));
    m_error->setFont(Theme::font(TextStyle::BodySmall));
    m_error->setWordWrap(true);
    m_error->setVisible(false);
    m_layout->addWidget(m_error);
}

void WField::setCaption(const QString& caption) {
    m_caption->setText(caption);
    m_caption->setVisible(!caption.isEmpty());
}

QString WField::caption() const { return m_caption->text(); }

void WField::setControl(QWidget* control) {
    // The caption is at index 0, so this pushes the error line from 1 to 2.
    m_layout->insertWidget(1, control);
    // focusTarget() is answered by the subclass, whose control must be set by now. A widget cannot
    // be its own focus proxy, so a field that returns itself is skipped.
    if (QWidget* target = focusTarget(); target && target != this) setFocusProxy(target);
}

bool WField::validate() {
    m_live = true;
    const QString p = problem();
    showError(p);
    return p.isEmpty();
}

void WField::setError(const QString& text) { showError(text); }

// isHidden() looks at the label's own flag, so an error counts even while the field or its window
// is not on screen.
QString WField::errorText() const { return m_error->isHidden() ? QString() : m_error->text(); }

void WField::userEdited() {
    showError(m_live ? problem() : QString());
    Q_EMIT edited();
}

void WField::showError(const QString& text) {
    QPalette pal = m_error->palette();
    pal.setColor(QPalette::WindowText, Theme::colors().error);
    m_error->setPalette(pal);
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
    // The style draws a line edit's border red while its "error" property is set.
    if (auto* edit = qobject_cast<QLineEdit*>(focusTarget())) {
        edit->setProperty("error", !text.isEmpty());
        edit->update();
    }
    focusTarget()->setAccessibleDescription(text);
}

void WField::changeEvent(QEvent* e) {
    // A theme switch changes the error colour.
    if (e->type() == QEvent::PaletteChange && !m_error->isHidden()) showError(m_error->text());
    QWidget::changeEvent(e);
}

}  // namespace halvo
