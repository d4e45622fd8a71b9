#include "screens/admin/locations_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

LocationsScreen::LocationsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("locationsScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.warehouse.locations"));
}

}  // namespace orvo
