#pragma once

// The tabs of the customer page other than the communications timeline.

#include "models/contacts.h"
#include "models/custom_field.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace orvo {

class EntityListView;

// The overview: chips, the financial card (only with a summary), the information and
// engagement cards (only with content) and the custom fields (only with definitions).
class CustomerOverviewTab : public QWidget {
    Q_OBJECT
public:
    CustomerOverviewTab(const Contact& customer, const std::optional<QJsonObject>& summary,
                        const QList<CustomFieldDef>& definitions, QWidget* parent = nullptr);
};

// One record kind's list of the customer ("/customer-interactions/orders", ...), 25 rows a page.
EntityListView* customerRecordTab(const QString& path, qint64 contactId, QWidget* parent);
// The activity of the customer's records.
EntityListView* customerActivityTab(qint64 contactId, QWidget* parent);

}  // namespace orvo
