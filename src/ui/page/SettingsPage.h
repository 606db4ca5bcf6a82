#pragma once
// A settings form of one module: loads the settings from the module (within loadLimit(),
// with an error line and Retry on failure), then edits and saves them as EditorPage does;
// Discard puts the loaded values back. The form is not editable until loaded.
//
//   class MQTTEV final : public SettingsPage<MqttSettings> {
//   public:
//       MQTTEV(const ScreenContext& ctx, const ScreenArgs& args)
//           : SettingsPage(ctx, QStringLiteral("mqttPage"),
//                          [ctx, mid = args.mid] { return readMqtt(ctx, mid); },      // Task<MqttSettings>
//                          [ctx, mid = args.mid](MqttSettings s) { return saveMqtt(ctx, mid, s); }) {
//           formLayout()->addWidget(...);
//           retranslate();
//           load();
//       }
//   protected:
//       void showRecord(const MqttSettings& s) override { ... fill the fields ... }
//   };
#include "core/time/Clock.h"
#include "ui/kit/AppNotice.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/page/EditorPage.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvo {

template <class T>
class SettingsPage : public EditorPage<T> {
public:
    using Loader = std::function<QCoro::Task<T>()>;
    using SaveCommand = typename EditorPage<T>::SaveCommand;
    static constexpr std::chrono::milliseconds kDefaultLoadLimit{15000};

    SettingsPage(const ScreenContext& ctx, const QString& objectName, Loader loader, SaveCommand command,
                 QWidget* parent = nullptr)
        : EditorPage<T>(ctx, objectName, T{}, std::move(command), parent), m_loader(std::move(loader)) {
        m_retry = this->named(makeButton(ButtonKind::Outlined, {}), QStringLiteral("retry"));
        m_discard = this->named(makeButton(ButtonKind::Text, {}), QStringLiteral("discard"));
        m_retry->hide();
        this->formLayout()->insertWidget(1, m_retry, 0, Qt::AlignLeading);
        this->frame()->appBar()->addAction(m_discard);
        m_discard->setEnabled(false);
        QObject::connect(m_retry, &QPushButton::clicked, this, [this] { load(); });
        QObject::connect(m_discard, &QPushButton::clicked, this, [this] { discard(); });
        this->setEditable(false);
    }

    bool isLoaded() const { return m_loaded; }
    bool isLoading() const { return m_loading; }

    // Reads the settings from the module; a load that ends after loadLimit() is dropped.
    void load() {
        if (m_loading || !m_loader) return;
        m_loading = true;
        const int attempt = ++m_attempt;
        m_retry->hide();
        this->showError({});
        this->frame()->setBusy(true);
        if (Clock* clock = this->context().clock) {
            clock->singleShot(loadLimit(), this, [this, attempt] {
                loadFailed(attempt, QCoreApplication::translate("SettingsPage", "The module did not answer in time."));
            });
        }
        this->start(m_loader(), [this, attempt](T record) {
            if (attempt != m_attempt || !m_loading) return;
            ++m_attempt;
            m_loading = false;
            m_loaded = true;
            this->frame()->setBusy(false);
            this->setOriginal(record);
            this->setEditable(true);
            showRecord(this->copy());
        }, [this, attempt](std::exception_ptr error) { loadFailed(attempt, Utils::generateErrorMessage(error)); });
    }
    // Puts the loaded values back.
    void discard() {
        if (!m_loaded || this->isSaving()) return;
        this->setOriginal(this->original());
        showRecord(this->copy());
    }

protected:
    virtual std::chrono::milliseconds loadLimit() const { return kDefaultLoadLimit; }
    // Fill the form from the record (after loading and after a discard).
    virtual void showRecord(const T& record) = 0;

    void retranslate() override {
        EditorPage<T>::retranslate();
        m_retry->setText(QCoreApplication::translate("SettingsPage", "Retry"));
        m_discard->setText(QCoreApplication::translate("SettingsPage", "Discard"));
    }
    void editStateChanged() override { m_discard->setEnabled(m_loaded && this->isDirty() && !this->isSaving()); }

private:
    void loadFailed(int attempt, const QString& text) {
        if (attempt != m_attempt || !m_loading) return;
        ++m_attempt;
        m_loading = false;
        this->frame()->setBusy(false);
        this->showError(text);
        m_retry->show();
    }

    Loader m_loader;
    QPushButton* m_retry;
    QPushButton* m_discard;
    int m_attempt = 0;
    bool m_loading = false;
    bool m_loaded = false;
};

}  // namespace halvo
