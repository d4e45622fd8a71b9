#pragma once

#include <QWidget>

namespace orvo {

// What CustomerRecordsScreen lists, in declaration order.
enum class RecordKind { requests, orders, deliveries, transactions, activityLog };

// The lists of the record chain: requests, orders, deliveries, payment transactions and the
// activity log ("customer-requests" ... "customer-activity-log").
class CustomerRecordsScreen : public QWidget {
    Q_OBJECT
public:
    explicit CustomerRecordsScreen(RecordKind kind, QWidget* parent = nullptr);

    RecordKind kind() const { return m_kind; }

private:
    RecordKind m_kind;
};

}  // namespace orvo
