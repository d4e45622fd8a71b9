#pragma once

// The quick view of one contact: a read-only summary in a dialog over the list.

#include "models/contacts.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <utility>

class QWidget;

namespace orvo {

// One titled block of the quick view: label and value pairs, all texts ready to show.
struct QuickViewSection {
    QString heading;
    QList<std::pair<QString, QString>> rows;

    bool operator==(const QuickViewSection&) const = default;
};

// The sections of the quick view of a contact's map (the detail answer or the list row):
// personal, company and additional information, the consents, and the notes when there are any.
// Missing texts read "—", a missing lead score 0, a missing last contact "customers.never".
QList<QuickViewSection> contactQuickViewSections(const QJsonObject& map);

// Shows the quick view of `row` (GET /contacts/{id}, falling back to the row); resolves when
// it closes; returns true when the user pressed "Open profile".
[[nodiscard]] QCoro::Task<bool> showContactQuickView(QWidget* context, Contact row);

}  // namespace orvo
