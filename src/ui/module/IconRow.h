#pragma once
// The "Icon" row of the input and output editors: the title at the start and the record's
// icon at the end; a click, Enter or Space opens the icon picker.
#include "core/module/CIcon.h"
#include "ui/kit/Buttons.h"

namespace halvo {

class IconRow final : public PaintedButton {
    Q_OBJECT
public:
    IconRow(const QString& objectName, const CIcon* icon, QWidget* parent = nullptr);
    void setIcon(const CIcon* icon);
    const CIcon* icon() const { return m_icon; }
    void setTitle(const QString& title);
    QSize sizeHint() const override { return {240, 56}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const CIcon* m_icon;
    QString m_title;
};

}  // namespace halvo
