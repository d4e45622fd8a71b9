#include "screens/assistant/ai_chat_overlay.h"

namespace orvo {

AiChatOverlay::AiChatOverlay(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("aiChatOverlay"));
    // Nothing to draw yet.
    setVisible(false);
}

}  // namespace orvo
