#pragma once

#include "widgets/views/painted_button.h"

namespace orvo {

// The round send button of a chat: a filled accent circle with a white paper-plane glyph, in the
// border colour while disabled. The caller names it (tool tip).
class SendButton : public PaintedButton {
    Q_OBJECT
public:
    explicit SendButton(int diameter, int iconSize, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_iconSize;
};

}  // namespace orvo
