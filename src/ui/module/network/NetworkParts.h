#pragma once
// The pieces of the network set-up page: the two mode cards, one row of a scan's networks
// and the look of a network's signal.
#include "core/module/WifiNetworkM.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/TransportGlyph.h"

#include <QGraphicsOpacityEffect>
#include <QPixmap>
#include <QPointer>

class QHBoxLayout;
class QLabel;
class QVariantAnimation;

namespace halvo {

class TintLabel;

namespace netsetup {

// The signal picture of a scanned network: strength bars, or a warning mark for a bad or
// unknown (0) signal.
GlyphLook signalLook(int64_t rssi);

// A selectable card: an icon in a circle, a title and a description; the selected card is
// tinted and ends with a check mark. Space and Enter select it.
class ModeCard final : public PaintedButton {
    Q_OBJECT
public:
    ModeCard(Glyph icon, const QString& objectName, QWidget* parent = nullptr);
    void setTexts(const QString& title, const QString& description);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    GlyphWidget* m_icon;
    TintLabel* m_title;
    TintLabel* m_description;
    GlyphWidget* m_check;
    bool m_selected = false;
};

// One scanned network: signal, name on one line, lock and "Password required" or
// "Open network", then the strength in dBm; the selected row ends with a check mark.
class NetworkRow final : public PaintedButton {
    Q_OBJECT
public:
    NetworkRow(const WifiNetworkM& network, bool selected, QWidget* parent = nullptr);
    const WifiNetworkM& network() const { return m_network; }
    bool isSelected() const { return m_selected; }
    // Marks the row in place, so focus and the list's scroll position stay where they are.
    void setSelected(bool selected);
    QString detailText() const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void elideName();

    WifiNetworkM m_network;
    bool m_selected = false;
    TintLabel* m_name;
    TintLabel* m_detail;
    QHBoxLayout* m_row;
    QWidget* m_check = nullptr;
};

// Exchanges what a box shows with a short cross-fade: a picture of the old look fades out on
// top while the new content fades in. Until the fade ends the box keeps at least its old
// height, so what follows it does not slide under the fading picture, and a box that now
// shows nothing is hidden only then.
class CrossFade final : public QObject {
public:
    static constexpr int kDurationMs = 180;
    // Held fades stay at their start until finished or moved by hand (tests move the time
    // themselves).
    static void setHeld(bool held);

    explicit CrossFade(QWidget* box);
    // Before the box's content changes: the picture of what it shows (nothing when hidden).
    // A fade still running ends first.
    void capture();
    // After the change: fades from the picture to the new content. shown: the box shows
    // something now. Without a window on screen the change is immediate.
    void run(bool shown);
    // Running or held.
    bool isRunning() const;
    // Ends a running fade at once, as if its time had passed.
    void finish();
    QVariantAnimation* animation() const { return m_animation; }

private:
    void step(double t);
    void done();

    QWidget* m_box;
    QVariantAnimation* m_animation;
    QPixmap m_picture;
    QPointer<QWidget> m_cover;
    QPointer<QGraphicsOpacityEffect> m_effect;
    bool m_shownAfter = false;
};

}  // namespace netsetup
}  // namespace halvo
