#include "screens/home/settings_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

SettingsScreen::SettingsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("settingsScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.settings"));
}

}  // namespace orvo
