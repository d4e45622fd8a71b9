#include "screens/comms/email_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

EmailScreen::EmailScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("emailScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.comms.email"));
}

}  // namespace orvo
