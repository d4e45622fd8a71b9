/*
 * Registers the contact lists, of which three keys share ContactsScreen, and the company import
 * page.
 */
#include "nav/page_table.h"
#include "nav/routes.h"
#include "screens/contacts/cdb_companies_screen.h"
#include "screens/contacts/contacts_screen.h"

namespace orvo::routes {

// The identity of contacts-all includes the search: "anna" gives contacts-all-anna, while a
// missing and an empty text both give contacts-all-.
void registerContacts()
{
    // A new search text is a new list; the sidebar entry (no text) starts one too.
    registerPage({QStringLiteral("contacts-all"),
                  [](const PageRequest& request) -> QWidget* {
                      // Written out because the search is known only when the page is opened;
                      // screenOf copies its arguments at registration.
                      return new ContactsScreen(std::nullopt, std::nullopt, request.search, request.parent);
                  },
                  [](const PageRequest& request) { return QStringLiteral("contacts-all-") + request.search.value_or(QString()); }});
    // The last argument is a fixed empty search, so a search text in the request does not reach
    // this screen.
    registerPage(QStringLiteral("contacts-leads"),
                 screenOf<ContactsScreen>(std::optional<QString>(QStringLiteral("lead")),
                                          std::optional<QString>(QStringLiteral("nav.contacts.leads")), std::optional<QString>()));
    registerPage(QStringLiteral("contacts-customers"),
                 screenOf<ContactsScreen>(std::optional<QString>(QStringLiteral("customer")),
                                          std::optional<QString>(QStringLiteral("nav.customers.all")), std::optional<QString>()));
    registerPage(QStringLiteral("contacts-import-leads"), screenOf<CdbCompaniesScreen>());
}

}  // namespace orvo::routes
