#pragma once
// The small card of one output (or input) in the classic module block: an icon that shows
// the state, the title and a value line, a frame that warms up while the output is on, and
// a spinner while a tap's command runs. Output cards switch on a click and offer a timed
// command and the output's settings on a long press.
#include "core/module/ModuleVM.h"
#include "core/time/Clock.h"
#include "ui/home/OutputTile.h"
#include "ui/kit/Glyph.h"

#include <QWidget>
#include <functional>

class QTimer;
class QVariantAnimation;

namespace halvo {

enum class CardTone { primary, secondary };

class DeviceCard final : public OutputCell {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPendingLimit{10000};
    using Action = std::function<QCoro::Task<>()>;

    struct Fields {
        QString title;
        QString value;
        bool state = false;
        const CIcon* icon = nullptr;   // drawn on the filled holder (the on look)
        const CIcon* icon2 = nullptr;  // drawn on the outlined holder (the off look); none: icon in both
        Glyph glyph = Glyph::None;     // drawn on the filled holder when there is no icon
        CardTone tone = CardTone::primary;
        bool statusDot = false;
        bool enableGestures = false;
        bool centerContentOnWide = false;
        bool emphasizeState = false;
        Action onTap;
        Action onLongPress;
    };

    explicit DeviceCard(Fields f, Clock* clock = nullptr, QWidget* parent = nullptr);
    // New fields from a rebuilt module; the pending flag stays.
    void setFields(Fields f);
    const Fields& fields() const { return m_f; }

    // An output of a module: switches on a click; the long press opens the timed-command
    // and settings menu. A locked output shows "Locked" and offers no gesture.
    static Fields outputFields(const ModuleVM& vm, const ModuleDOut& out, bool enableGestures,
                               const OutputCommands& commands);
    static DeviceCard* output(const ModuleVM& vm, const ModuleDOut& out, bool enableGestures,
                              const OutputCommands& commands, Clock* clock, QWidget* parent);
    // An input: a tap does nothing; the long press opens the input's settings. The value
    // line names the linked output ("o", else the output with the input's own id) when the
    // module has it.
    static Fields inputFields(const ModuleVM& vm, const ModuleDIn& in, bool enableGestures,
                              const OutputCommands& commands);
    static DeviceCard* input(const ModuleVM& vm, const ModuleDIn& in, bool enableGestures,
                             const OutputCommands& commands, Clock* clock, QWidget* parent);
    // One sensor value, read only: its type's name over the formatted reading.
    static Fields sensorFields(const SensorValueVM& value);
    static DeviceCard* sensor(const SensorValueVM& value, Clock* clock, QWidget* parent);
    // The card of one group member without gestures, in a box sized for a grid of the
    // window's width: an empty zero-size box for a hidden or missing output, input or value,
    // a "Not Implemented" line for a kind the client does not know.
    static QWidget* from_groupitem(const GroupItemM& item, const ModuleVM& vm, double windowWidth,
                                   QWidget* parent = nullptr);
    // The box width of from_groupitem: 4 columns from 1200, 3 from 900, else 2, in the
    // window width less 16 of padding and 8 between cards.
    static double groupItemWidth(double windowWidth);

    // The output card's long-press menu at _tapPos.
    static QCoro::Task<> _onCardLongPress(ModuleVM vm, int64_t outputId, OutputCommands commands);

    // Where the last press on any card went down (global).
    static QPoint _tapPos;

    bool isPending() const override { return m_pending; }
    bool isOn() const override { return m_f.state; }
    // "device-card-wide-centered-layout" or "device-card-list-tile-layout".
    QString layoutKey() const;
    void _onTap() override;
    void _onLongPress();

    QSize sizeHint() const override { return {200, 86}; }

    // Faded, as the cards of a module that cannot be reached are. The card fades its own
    // painting: an effect over the whole grid would paint every card again off screen
    // whenever one of them changes.
    static constexpr double kDimOpacity = 0.46;
    void setDimmed(bool dimmed);
    bool isDimmed() const { return m_dimmed; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    void run(const Action& action, const char* timeoutLine);
    void setPending(bool on);
    bool tapOffered() const { return m_f.enableGestures && m_f.onTap && !m_pending; }
    bool longPressOffered() const { return m_f.enableGestures && bool(m_f.onLongPress); }

    Fields m_f;
    Clock* m_clock;
    bool m_pending = false;
    bool m_longFired = false;
    bool m_ring = false;
    bool m_dimmed = false;
    uint64_t m_run = 0;
    Timer* m_longTimer;
    QTimer* m_spin;
    int m_spinAngle = 0;
    QVariantAnimation* m_emphasis;
};

}  // namespace halvo
