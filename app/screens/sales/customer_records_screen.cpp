#include "screens/sales/customer_records_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

namespace {

QString titleKeyOf(RecordKind kind)
{
    switch (kind) {
    case RecordKind::requests: return QStringLiteral("nav.customers.requests");
    case RecordKind::orders: return QStringLiteral("nav.customers.orders");
    case RecordKind::deliveries: return QStringLiteral("nav.customers.deliveries");
    case RecordKind::transactions: return QStringLiteral("nav.customers.transactions");
    case RecordKind::activityLog: return QStringLiteral("nav.company.activity");
    }
    return {};
}

}  // namespace

CustomerRecordsScreen::CustomerRecordsScreen(RecordKind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    setObjectName(QStringLiteral("customerRecordsScreen"));
    fillWithPlaceholder(this, titleKeyOf(kind));
}

}  // namespace orvo
