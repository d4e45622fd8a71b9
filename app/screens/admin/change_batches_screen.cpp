#include "screens/admin/change_batches_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

ChangeBatchesScreen::ChangeBatchesScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("changeBatchesScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.company.history"));
}

}  // namespace orvo
