#pragma once

// The CSV export of the contact rows a list shows.

#include "models/contacts.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>

class QWidget;

namespace orvo {

// The file bytes of the export of `rows`: a byte-order mark, the translated header, then one line
// per row (names, mobile, phone, e-mail, company, the type's text, the status name), every field
// quoted and made safe for spreadsheets, lines joined by a line feed with none after the last.
QByteArray contactsExportCsv(const QList<Contact>& rows);

// Saves the export of `rows` where the user chooses: nothing to save gives the snack bar
// "contacts.nothingToExport" and no dialog; a saved file "contacts.exported", a failure
// "common.error", a cancelled dialog nothing. Never throws; the snack bars show only while
// `context` still exists.
[[nodiscard]] QCoro::Task<> exportContactsCsv(QWidget* context, QList<Contact> rows);

}  // namespace orvo
