#include "screens/home/guide_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

GuideScreen::GuideScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("guideScreen"));
    fillWithPlaceholder(this, QStringLiteral("common.guide"));
}

}  // namespace orvo
