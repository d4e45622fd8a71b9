#include "screens/telephony/calls_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

CallsScreen::CallsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("callsScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.comms.calls"));
}

}  // namespace orvo
