#pragma once
// The pieces of the network set-up page: the two mode cards, one row of a scan's networks
// and the look of a network's signal.
#include "core/module/WifiNetworkM.h"
#include "ui/home/TransportGlyph.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Glyph.h"

class QLabel;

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
    QString detailText() const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void elideName();

    WifiNetworkM m_network;
    bool m_selected;
    TintLabel* m_name;
    TintLabel* m_detail;
};

}  // namespace netsetup
}  // namespace halvo
