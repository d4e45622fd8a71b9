#include "screens/telephony/active_call_overlay.h"

#include "services/realtime_clock.h"

namespace orvo {

ActiveCallOverlay::ActiveCallOverlay(realtime::Clock& clock, QWidget* parent) : QWidget(parent), m_clock(clock)
{
    setObjectName(QStringLiteral("activeCallOverlay"));
    // No call is ever shown yet.
    setVisible(false);
}

}  // namespace orvo
