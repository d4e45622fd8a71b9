#pragma once

// The pages "customer-requests", "customer-orders", "customer-deliveries",
// "customer-transactions" and "customer-activity-log": the list of one kind of sales record with
// its statistics, filters, status chips and row menus, or the activity log as a table or a
// timeline with its export.

#include "screens/sales/record_kind.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QPoint>
#include <QWidget>

class QPushButton;
class QToolButton;

namespace orvo {

class CustomerRecordsState;
class EntityListView;
class SegmentedSwitch;
struct EntityListViewOptions;

class CustomerRecordsScreen : public QWidget {
    Q_OBJECT
public:
    explicit CustomerRecordsScreen(RecordKind kind, QWidget* parent = nullptr);

    RecordKind kind() const { return m_kind; }
    CustomerRecordsState* state() const { return m_state; }
    EntityListView* list() const { return m_list; }

    // The read-only view of a record (of the record an activity entry names).
    [[nodiscard]] QCoro::Task<> openDetail(QJsonObject row);
    // The row's menu at `globalPos`, its items by the user's rights now.
    void openRowMenu(const QJsonObject& row, QPoint globalPos);
    // The deliveries' date picker.
    [[nodiscard]] QCoro::Task<> pickScheduledDate();

private:
    EntityListViewOptions look();
    QWidget* buildHeader();
    void relabel();
    void renderControls();

    RecordKind m_kind;
    CustomerRecordsState* m_state;
    EntityListView* m_list = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_dateChip = nullptr;
    QToolButton* m_clearDate = nullptr;
    SegmentedSwitch* m_viewSwitch = nullptr;
    QPushButton* m_export = nullptr;
    QWidget* m_header = nullptr;
};

}  // namespace orvo
