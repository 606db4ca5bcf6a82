#pragma once
// The sheet that tells how one module can be reached now and why not when it cannot: the
// verdict, the module's own links, the two legs (phone to module, module to internet), the
// cellular chain of a SIM module and what to check.
#include "core/module/ModuleVM.h"
#include "ui/kit/HomeLinks.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/TransportGlyph.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class QVBoxLayout;
class QLabel;
class QTimer;

namespace halvo {

enum class Reach { unreachable, localOnly, local, cloud };
enum class StepState { ok, fail, unknown };

struct ChainStep {
    QString label;
    QString value;
    StepState state = StepState::unknown;
};

class ConnectivitySheet final : public QWidget {
    Q_OBJECT
public:
    // links may be null (no hub): unavailable, cloud socket down, no connected-at time.
    ConnectivitySheet(const ModuleVM& vm, HomeLinks* links, QWidget* parent = nullptr);

    static Reach _reachFor(const ModuleVM& vm, const LinkInputs& in, std::optional<Micros> now = {});
    static std::optional<QString> _lastReportedReason(const ModuleVM& vm);
    static QString _cellularSummary(const ModuleVM& vm);
    static QList<ChainStep> _cellularChain(const ModuleVM& vm);
    // The cellular glyph of the sheet (18 px) without its colour decided.
    static GlyphLook cellularGlyph(const ModuleVM& vm, const QColor& neutral, const QColor& warning);

    Reach reach() const { return m_reach; }

Q_SIGNALS:
    void confirmed();

protected:
    void changeEvent(QEvent*) override;

private:
    void rebuild();
    QWidget* transportRow(const GlyphLook& g, const QString& title, const QString& subtitle,
                          const std::optional<QColor>& tone);
    QWidget* reachRow(QWidget* icon, const QString& title, const QString& failure, bool ok, const QString& okText,
                      bool neutral);
    QWidget* chainRow(const ChainStep& step);
    QLabel* sectionLabel(const QString& text);
    void updateLastReport();

    ModuleVM m_vm;
    QPointer<HomeLinks> m_links;
    Reach m_reach = Reach::unreachable;
    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
    QLabel* m_lastReport = nullptr;
    QTimer* m_lastReportTimer;
};

// Opens the sheet of one module over the window; completes when it closes.
QCoro::Task<> showDeviceConnectivitySheet(QWidget* host, ModuleVM vm, QPointer<HomeLinks> links);

}  // namespace halvo
