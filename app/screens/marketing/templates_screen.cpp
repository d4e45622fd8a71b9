#include "screens/marketing/templates_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

TemplatesScreen::TemplatesScreen(QString channel, QWidget* parent) : QWidget(parent), m_channel(std::move(channel))
{
    setObjectName(QStringLiteral("templatesScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.templates.") + m_channel);
}

}  // namespace orvo
