#pragma once
// The inline message line of the page bases: a failure in the theme's error colour, or a
// notice in the muted text colour; plain text, wrapped, hidden while empty.
#include <QLabel>

namespace halvo {

class MessageLine final : public QLabel {
    Q_OBJECT
public:
    enum class Kind { error, notice };
    explicit MessageLine(Kind kind, QWidget* parent = nullptr);
    // Shows the text, or hides the line when it is empty.
    void show(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
};

}  // namespace halvo
