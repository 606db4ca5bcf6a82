#include "ui/support/NewSupportTicketV.h"

#include "app/support/SupportDesk.h"
#include "core/support/SupportKeys.h"
#include "net/commands/Handlers.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/form/WChoice.h"
#include "ui/kit/form/WTextField.h"
#include "ui/kit/PageStack.h"
#include "ui/nav/Navigator.h"
#include "ui/support/SupportParts.h"
#include "ui/theme/Theme.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <stdexcept>

namespace halvo {

namespace {

// A failure of this page's own making; shown as "Bad state: " and its message.
struct SupportStateError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace

NewSupportTicketV::NewSupportTicketV(const ScreenContext& ctx, SupportConfiguration configuration, QWidget* parent)
    : PageBase(QStringLiteral("newSupportTicketPage"), parent),
      m_ctx(ctx),
      m_configuration(std::move(configuration)),
      m_key(supportIdempotencyKey(QStringLiteral("ticket"), ctx.clock ? *ctx.clock : Clock::defaultClock())) {
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Space::xs);
    auto muted = [](const ColorScheme& c) { return c.onSurfaceVariant; };
    m_overline = new TintLabel({}, Theme::font(TextStyle::LabelSmall, QFont::Bold),
                               [](const ColorScheme& c) { return c.primary; }, content);
    m_heading = new TintLabel({}, Theme::font(TextStyle::HeadlineSmall, QFont::Bold),
                              [](const ColorScheme& c) { return c.onSurface; }, content);
    m_line = new TintLabel({}, Theme::font(TextStyle::BodyMedium), muted, content);
    for (QLabel* l : {m_overline, m_heading, m_line}) l->setWordWrap(true);
    col->addWidget(m_overline);
    col->addWidget(m_heading);
    col->addWidget(m_line);
    col->addSpacing(Space::m);

    auto* form = new QWidget;
    auto* fields = new QVBoxLayout(form);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(Space::m);
    if (!m_configuration.categories.isEmpty()) {
        QList<Choice> choices;
        for (const SupportCategory& c : m_configuration.categories) choices << Choice{localizedSupportCategoryName(c), c.key};
        m_category = named(new WDropDown(QStringLiteral("categoryField"), {}, choices, form), QStringLiteral("categoryField"));
        m_category->setValue(m_configuration.categories.first().key);
        fields->addWidget(m_category);
    }
    m_device = named(new WDropDown(QStringLiteral("deviceField"), {}, {}, form), QStringLiteral("deviceField"));
    fields->addWidget(m_device);
    m_subject = named(new WTextField(QStringLiteral("subjectField"), {}, WTextField::Mode::text, form),
                      QStringLiteral("subjectField"));
    m_subject->setMaxLength(300);
    fields->addWidget(m_subject);
    m_description = named(new SupportTextArea(QStringLiteral("descriptionField"), {}, 6, 12, 10000, form),
                          QStringLiteral("descriptionField"));
    m_description->setValidator([](const QString& text) {
        return text.trimmed().size() < 3 ? NewSupportTicketV::tr("Please enter a description") : QString();
    });
    fields->addWidget(m_description);
    m_emoji = new SupportEmojiPickerButton(m_description->edit(), {}, form);
    fields->addWidget(m_emoji, 0, Qt::AlignLeading);
    m_consent = new QCheckBox(form);
    m_consent->setObjectName(QStringLiteral("support-diagnostics-consent"));
    fields->addWidget(m_consent);
    m_consentText = new TintLabel({}, Theme::font(TextStyle::BodySmall), muted, form);
    m_consentText->setWordWrap(true);
    m_consentText->setContentsMargins(Space::xxl, 0, 0, 0);
    fields->addWidget(m_consentText);
    m_submit = named(makeButton(ButtonKind::Filled, QStringLiteral("submitButton"), form, Glyph::Forward),
                     QStringLiteral("submitButton"));
    fields->addWidget(m_submit);
    col->addWidget(supportSectionCard(form, QStringLiteral("formCard"), content));
    col->addStretch(1);

    connect(m_consent, &QCheckBox::toggled, this, [this] { updateButton(); });
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    connect(m_subject, &WField::submitted, this, [this] { submit(); });

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("newSupportTicketScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(new SupportPageColumn(content, 1120, 1240));
    frame()->setBodyPadding({0, 0, 0, 0});
    frame()->setBody(scroll);
    retranslate();
    updateButton();

    if (m_ctx.support) {
        start(
            m_ctx.support->deviceOptions(),
            [this](QList<SupportDeviceOption> options) {
                m_options = std::move(options);
                fillDevices();
            },
            // Without options the form stays usable with "No device selected" alone.
            [](std::exception_ptr) {});
    }
}

void NewSupportTicketV::retranslate() {
    frame()->appBar()->setTitle(tr("Ask for help"));
    m_overline->setText(tr("New conversation").toUpper());
    m_heading->setText(tr("What can we help with?"));
    m_line->setText(tr("Your message becomes a support request you can return to at any time."));
    if (m_category) m_category->setCaption(tr("Type of help"));
    m_device->setCaption(tr("Related device (optional)"));
    fillDevices();
    m_subject->setCaption(tr("Subject"));
    m_subject->setPlaceholder(tr("For example: Device goes offline every evening"));
    m_description->setCaption(tr("What happened?"));
    m_description->setPlaceholder(tr("Tell us what you expected, what you saw, and what you already tried."));
    m_consent->setText(tr("Share diagnostics with support"));
    m_consentText->setText(tr("Includes app/platform details; configuration, state, and telemetry for all known "
                              "devices; and recent app, packet, command, and connection logs. Credentials and raw "
                              "packet contents are removed."));
    m_submit->setText(tr("Create support request"));
}

void NewSupportTicketV::fillDevices() {
    const QVariant chosen = m_device->value();
    QList<Choice> choices{Choice{tr("No device selected"), QString()}};
    for (const SupportDeviceOption& o : m_options) choices << Choice{supportDeviceOptionText(o), o.mid};
    m_device->setChoices(choices);
    m_device->setValue(chosen.isValid() ? chosen : QVariant(QString()));
}

void NewSupportTicketV::updateButton() {
    m_submit->setEnabled(!m_submitting && m_consent->isChecked());
    m_consent->setEnabled(!m_submitting);
    m_emoji->setEnabled(!m_submitting);
}

void NewSupportTicketV::setSubmitting(bool on) {
    m_submitting = on;
    frame()->setBusy(on);
    updateButton();
}

void NewSupportTicketV::fail(const QString& text) {
    if (m_ctx.dialogs) m_ctx.dialogs->errorNotice(text, std::chrono::seconds(3));
    setSubmitting(false);
}

void NewSupportTicketV::submit() {
    if (m_submitting || !m_consent->isChecked() || !m_ctx.support) return;
    bool valid = true;
    for (WField* f : std::initializer_list<WField*>{m_category, m_device, m_subject, m_description})
        if (f && !f->validate()) valid = false;
    if (!valid) return;
    setSubmitting(true);
    if (!m_payload) {
        SupportReportRequest r;
        r.description = m_description->value();
        r.subject = m_subject->value();
        const QString key = m_category ? m_category->value().toString() : QString();
        std::optional<SupportCategory> category;
        for (const SupportCategory& c : m_configuration.categories)
            if (!key.isEmpty() && c.key == key) category = c;
        if (category) r.categoryKey = category->key;
        r.priority = category ? category->defaultPriority : QStringLiteral("normal");
        const QString mid = m_device->value().toString();
        if (!mid.isEmpty()) r.moduleId = mid;
        r.idempotencyKey = m_key;
        r.options = m_options;
        try {
            m_payload = m_ctx.support->buildReport(r);
        } catch (...) {
            fail(m_ctx.dialogs ? m_ctx.dialogs->errorMessage(std::current_exception()) : QString());
            return;
        }
    }
    start(
        [](std::shared_ptr<SupportDesk> desk, Json payload) -> QCoro::Task<QString> {
            const SupportDiagnosticReceipt receipt = co_await desk->diagnosticCreate(std::move(payload));
            if (!receipt.ticketId || receipt.ticketId->isEmpty())
                throw SupportStateError("Support request was not linked");
            co_return *receipt.ticketId;
        }(m_ctx.support, *m_payload),
        [this](QString ticketId) {
            // Closed while the request was on its way: the user has moved on.
            if (!onStack()) return;
            if (m_ctx.dialogs) m_ctx.dialogs->snackbar(tr("Support request created"));
            setSubmitting(false);
            if (!m_ctx.navigator) return;
            ScreenArgs args;
            args.text = ticketId;
            args.value = true;  // just created
            m_ctx.navigator->open(Screen::supportTicket, std::move(args));
            m_ctx.navigator->close(this);
        },
        [this](std::exception_ptr error) {
            if (!onStack()) return;
            try {
                std::rethrow_exception(error);
            } catch (const SupportStateError& e) {
                fail(QStringLiteral("Bad state: ") + QString::fromUtf8(e.what()));
            } catch (...) {
                fail(m_ctx.dialogs ? m_ctx.dialogs->errorMessage(error) : QString());
            }
        });
}

QCoro::Task<bool> NewSupportTicketV::mayLeave() {
    // A request on its way takes the text with it; an empty form loses nothing.
    const bool typed = !m_subject->value().trimmed().isEmpty() || !m_description->value().trimmed().isEmpty();
    if (m_submitting || !typed || !m_ctx.dialogs) co_return true;
    QPointer<NewSupportTicketV> self(this);
    const bool discard = co_await m_ctx.dialogs->confirm(tr("Discard your request?"));
    co_return discard && self;
}

bool NewSupportTicketV::onStack() const {
    return m_ctx.navigator && m_ctx.navigator->stack() && m_ctx.navigator->stack()->indexOf(this) >= 0;
}

}  // namespace halvo
