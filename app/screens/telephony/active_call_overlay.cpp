#include "screens/telephony/active_call_overlay.h"

namespace orvo {

ActiveCallOverlay::ActiveCallOverlay(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("activeCallOverlay"));
    // No call is ever shown yet.
    setVisible(false);
}

}  // namespace orvo
