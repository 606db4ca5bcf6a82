#pragma once
// The link pill of a module card: the transports the module reports as glyphs with their
// fault marks, then the direct-link mark or the "Unreachable" chip, all painted by the pill
// itself. A click (or Enter / Space) opens the module's connectivity sheet.
#include "core/module/ModuleVM.h"
#include "ui/kit/HomeLinks.h"
#include "ui/kit/TransportGlyph.h"

#include <QList>
#include <QPointer>
#include <QWidget>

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
    // Where each part is painted: the slots in order, then the chip (when there is one).
    const QList<QRect>& partRects() const { return m_partRects; }
    // What a part says in its tool tip and to screen readers.
    QString partText(int part) const;

    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

Q_SIGNALS:
    void activated();

protected:
    bool event(QEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void measure();
    void open();

    ModuleVM m_vm;
    QPointer<HomeLinks> m_links;
    LinkPillModel m_model;
    bool m_keyboardFocus = false;
    bool m_drawn = false;
    QList<QRect> m_partRects;
    QSize m_size;
};

}  // namespace halvo
