#pragma once
// "Update": a module's current and latest firmware, whether this computer reaches the
// module directly, and the update itself: the image is downloaded once per page, its
// digest computed, and uploaded to the module over the local network.
#include "ui/nav/Screen.h"
#include "ui/page/ModulePage.h"

#include <QByteArray>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;

namespace halvo {

class AppNoticeCard;
class GlyphWidget;
class HttpClient;

class ModuleUpdateV final : public ModulePage {
    Q_OBJECT
public:
    ModuleUpdateV(const ScreenContext& ctx, const ScreenArgs& args);
    ~ModuleUpdateV() override;

    // Update is offered when the current version sorts before the latest one in plain
    // character order (the first differing character decides; a proper prefix sorts first).
    static bool canUpdate(const std::optional<QString>& current, const std::optional<QString>& latest);
    bool _canUpdate() const;

    const std::optional<QString>& latestVersion() const { return m_latest; }
    bool isBusy() const { return m_busy; }
    bool isFinished() const { return m_finished.value_or(false); }
    bool holdsImage() const { return m_image.has_value(); }
    const QString& digest() const { return m_digest; }
    std::optional<double> downloadProgress() const { return m_downloadProgress; }
    std::optional<double> uploadProgress() const { return m_uploadProgress; }
    // The version request is running (it is made once in the page's life).
    bool isCheckingVersion() const { return m_checking; }

    // Asks, then downloads (once per page) and uploads.
    void _onUpdate();

protected:
    void moduleChanged(const ModuleVM& module) override;
    void retranslate() override;

private:
    friend class UpdateRun;
    void _getLatestVersion();
    void runUpdate();
    void setBusy(bool busy);
    void redraw();

    QPointer<HttpClient> m_updateApi;
    std::optional<QString> m_latest;
    std::optional<double> m_downloadProgress;
    std::optional<double> m_uploadProgress;
    std::optional<bool> m_finished;
    std::optional<QByteArray> m_image;
    QString m_digest;
    bool m_busy = false;
    bool m_checking = false;
    bool m_errorShown = false;
    QPointer<AppNoticeCard> m_errorNotice;

    QWidget* m_spinner;
    QWidget* m_content;
    QLabel* m_currentLabel;
    QLabel* m_current;
    QLabel* m_latestLabel;
    QLabel* m_latestValue;
    QLabel* m_linkLabel;
    GlyphWidget* m_link;
    QPushButton* m_update;
    QWidget* m_downloadSection;
    QLabel* m_downloadTitle;
    QProgressBar* m_downloadBar;
    GlyphWidget* m_downloadDone;
    QWidget* m_downloadRunning;
    QWidget* m_uploadSection;
    QLabel* m_uploadTitle;
    QProgressBar* m_uploadBar;
    GlyphWidget* m_uploadDone;
    QWidget* m_uploadRunning;
};

}  // namespace halvo
