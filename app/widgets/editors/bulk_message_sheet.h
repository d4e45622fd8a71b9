#pragma once

// The bulk message sheet: one SMS, e-mail or Viber message to many contacts, opened over a
// contact list.
//
// How a list opens it (without waiting for it; it gives nothing back, and closing it changes
// nothing in the list):
//
//     spawn(openBulkMessageSheet(this, filters, selectedRows));
//
// - With a selection: `filters` = {"contact_ids": [the selected ids, integers, in the order they
//   were selected]} and `selectedContacts` = every selected contact's row. The recipients are
//   counted from those rows; no preview is asked for.
// - Without one: `filters` = the list's own filter map ("search", "contact_type", "status_id",
//   ..., and "cf" as a map of custom-field name to value, each only when set) and no rows. The
//   server counts the recipients from the filters.
// Either way `filters` travel unchanged in the send request.

#include "models/contacts.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace orvo {

class BulkMessageState;

class BulkMessageSheet : public QWidget {
    Q_OBJECT
public:
    BulkMessageSheet(QJsonObject filters, QList<Contact> selectedContacts, QWidget* parent = nullptr);
    // A sheet on a state made beforehand (tests give it their clock); the sheet owns it from now on.
    explicit BulkMessageSheet(BulkMessageState* state, QWidget* parent = nullptr);

    BulkMessageState* state() const { return m_state; }

private:
    void build();
    void render();

    BulkMessageState* m_state;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_phaseView = nullptr;
    int m_phaseShown = -1;
};

// Shows the sheet over the window of `context` as a modal dialog (at most 640 wide; a click
// outside, Escape or its close button closes it); completes when it closes.
[[nodiscard]] QCoro::Task<> openBulkMessageSheet(QWidget* context, QJsonObject filters, QList<Contact> selectedContacts);

}  // namespace orvo
