#include "screens/admin/custom_field_settings_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

CustomFieldSettingsScreen::CustomFieldSettingsScreen(QString entityType, QString titleKey, QWidget* parent)
    : QWidget(parent), m_entityType(std::move(entityType)), m_titleKey(std::move(titleKey))
{
    setObjectName(QStringLiteral("customFieldSettingsScreen"));
    fillWithPlaceholder(this, m_titleKey);
}

}  // namespace orvo
