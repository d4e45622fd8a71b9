/*
 * Registers the customer record pages and the contacts archive.
 */
#include "nav/page_table.h"
#include "nav/routes.h"
#include "screens/sales/contacts_archive_screen.h"
#include "screens/sales/customer_records_screen.h"

namespace orvo::routes {

void registerSales()
{
    // Five keys share CustomerRecordsScreen, and the RecordKind stored in the factory tells them
    // apart. With the key as identity, going from orders to deliveries builds a new screen rather
    // than switching the one on show.
    registerPage(QStringLiteral("customer-requests"), screenOf<CustomerRecordsScreen>(RecordKind::requests));
    registerPage(QStringLiteral("customer-orders"), screenOf<CustomerRecordsScreen>(RecordKind::orders));
    registerPage(QStringLiteral("customer-deliveries"), screenOf<CustomerRecordsScreen>(RecordKind::deliveries));
    registerPage(QStringLiteral("customer-transactions"), screenOf<CustomerRecordsScreen>(RecordKind::transactions));
    registerPage(QStringLiteral("customer-activity-log"), screenOf<CustomerRecordsScreen>(RecordKind::activityLog));
    registerPage(QStringLiteral("contacts-archive"), screenOf<ContactsArchiveScreen>());
}

}  // namespace orvo::routes
