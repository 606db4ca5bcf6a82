/*
 * A placeholder screen built once in its constructor: it fills the shared frame with a message
 * label and, when the arguments carry a module id, that id.
 */
#include "ui/page/StandInPage.h"

#include "ui/kit/CScaffold.h"
#include "ui/kit/Kit.h"

#include <QLabel>
#include <QVBoxLayout>

namespace halvo {

StandInPage::StandInPage(Screen screen, const ScreenArgs& args, QWidget* parent)
    : PageBase(nameFor(screen), parent), m_screen(screen) {
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    m_text = named(new QLabel(body), QStringLiteral("text"));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    layout->addWidget(m_text);
    if (!args.mid.isEmpty()) {
        auto* mid = named(new ValueText(args.mid, body), QStringLiteral("module"));
        layout->addWidget(mid);
    }
    layout->addStretch(1);
    frame()->setBody(body);
    frame()->appBar()->setTitle(screenTitle(screen));
    // Sets the first text of m_text, so the label must already exist here.
    retranslate();
}

void StandInPage::retranslate() { m_text->setText(tr("This page is not available yet.")); }

}  // namespace halvo
