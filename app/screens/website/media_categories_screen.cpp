#include "screens/website/media_categories_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

MediaCategoriesScreen::MediaCategoriesScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mediaCategoriesScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.media.categories"));
}

}  // namespace orvo
