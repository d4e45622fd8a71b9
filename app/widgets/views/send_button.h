#pragma once

#include "widgets/views/painted_button.h"

namespace orvo {

// The round send button of a chat: a filled accent circle with a white glyph (a paper plane unless
// set otherwise), in the border colour while disabled. The caller names it (tool tip).
class SendButton : public PaintedButton {
    Q_OBJECT
public:
    explicit SendButton(int diameter, int iconSize, QWidget* parent = nullptr);

    // The glyph on the circle: "send" unless set (an edit being saved shows "check").
    void setIconName(const QString& name);
    QString iconName() const { return m_iconName; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_iconSize;
    QString m_iconName = QStringLiteral("send");
};

}  // namespace orvo
