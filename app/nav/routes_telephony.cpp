/*
 * Registers the calls page, with its route key as identity.
 */
#include "nav/page_table.h"
#include "nav/routes.h"
#include "screens/telephony/calls_screen.h"

namespace orvo::routes {

void registerTelephony()
{
    registerPage(QStringLiteral("calls"), screenOf<CallsScreen>());
}

}  // namespace orvo::routes
