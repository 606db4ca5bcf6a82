#pragma once
// The link pill of a module card: the transports the module reports as painted glyphs with
// their fault marks, then the direct-link mark or the "Unreachable" chip. A click (or Enter
// / Space) opens the module's connectivity sheet.
#include "core/module/ModuleVM.h"
#include "ui/home/HomeLinks.h"
#include "ui/kit/TransportGlyph.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace halvo {

struct LinkPillModel {
    enum class Chip { none, local, unreachable };
    QList<GlyphLook> slots;
    Chip chip = Chip::none;
    bool isEmpty() const { return slots.isEmpty() && chip == Chip::none; }
    bool operator==(const LinkPillModel&) const = default;
};

class DeviceLinkStatus final : public QWidget {
    Q_OBJECT
public:
    DeviceLinkStatus(const ModuleVM& vm, HomeLinks* links, QWidget* parent = nullptr);

    // What the pill shows for a module and the link inputs, in the given colours.
    static LinkPillModel modelFor(const ModuleVM& vm, const LinkInputs& in, const QColor& neutral,
                                  const QColor& warning, std::optional<Micros> now = {});
    static QList<GlyphLook> _ethernetSlot(const ModuleVM& vm, const QColor& neutral);
    static QList<GlyphLook> _wifiSlot(const ModuleVM& vm, const QColor& neutral, const QColor& warning,
                                      bool directConnected);
    static QList<GlyphLook> _cellularSlot(const ModuleVM& vm, const QColor& neutral, const QColor& warning);
    static QList<GlyphLook> _cloudSlot(const ModuleVM& vm, const QColor& neutral, const QColor& warning,
                                       CloudPresence presence, std::optional<Micros> now = {});

    // Takes a new view model of the module; rebuilds its parts only when the drawing changes.
    void setModule(const ModuleVM& vm);
    // Re-reads the links (the screen calls it on every link change).
    void refresh();
    const LinkPillModel& model() const { return m_model; }

Q_SIGNALS:
    void activated();

protected:
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void rebuild();
    void open();

    ModuleVM m_vm;
    QPointer<HomeLinks> m_links;
    LinkPillModel m_model;
    bool m_keyboardFocus = false;
    bool m_drawn = false;
    QHBoxLayout* m_row;
    QList<QWidget*> m_parts;
};

}  // namespace halvo
