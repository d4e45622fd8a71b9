/*
 * Builds the support ticket page from one list state and one list view, both children of the
 * screen. Table columns and narrow rows take subject and status from the same ticket objects, so
 * both layouts show the same values. Translated titles and column labels come from look(), which
 * runs at construction and again at each language change.
 */
#include "screens/admin/support_tickets_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/admin/billing_lists.h"
#include "screens/admin/billing_records.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/table_columns.h"
#include "widgets/views/status_pills.h"

#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

QString subjectOf(const QJsonObject& ticket) { return asString(ticket.value(L("subject")), L("—")); }
// A ticket without a status counts as open. The status column is given the same fallback, which
// must stay equal to this one.
QString statusOf(const QJsonObject& ticket) { return billing::statusOf(ticket, L("open")); }

}  // namespace

SupportTicketsScreen::SupportTicketsScreen(QWidget* parent)
    : QWidget(parent),
      m_state(new EntityListState(billing::listOptions(L("/billing/support/tickets"), L("tickets")), this))
{
    setObjectName(L("supportTicketsScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_view = new EntityListView(m_state, look(), this);
    column->addWidget(m_view);
    // Labels are translated while look() runs, so a new language needs the options built again.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] { m_view->setOptions(look()); });
}

EntityListViewOptions SupportTicketsScreen::look()
{
    EntityListViewOptions look;
    look.title = i18n::tr(L("nav.billing.support"));
    look.columns = {
        columns::text(i18n::tr(L("common.name")), subjectOf).withShare(3),
        columns::text(i18n::tr(L("common.type")), billing::ticketCategory),
        columns::text(i18n::tr(L("common.date")), billing::ticketDate),
        billing::statusColumn(L("open")),
    };
    look.rowBuilder = [](const QJsonObject& row, QWidget* parent) -> QWidget* {
        return billing::listRow({L("ticketRow"), L("support_agent"), subjectOf(row), billing::ticketSubtitle(row),
                                 statusPill(statusOf(row))},
                                parent);
    };
    return look;
}

}  // namespace orvo
