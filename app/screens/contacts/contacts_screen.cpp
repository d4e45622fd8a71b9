#include "screens/contacts/contacts_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

ContactsScreen::ContactsScreen(std::optional<QString> contactType, std::optional<QString> titleKey,
                               std::optional<QString> initialSearch, QWidget* parent)
    : QWidget(parent),
      m_contactType(std::move(contactType)),
      m_titleKey(std::move(titleKey)),
      m_initialSearch(std::move(initialSearch))
{
    setObjectName(QStringLiteral("contactsScreen"));
    fillWithPlaceholder(this, m_titleKey.value_or(QStringLiteral("nav.contacts.all")));
}

}  // namespace orvo
