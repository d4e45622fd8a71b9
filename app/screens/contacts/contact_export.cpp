/*
 * Builds a CSV text from contact rows and offers it to the user for saving. exportContactsCsv()
 * stops early on an empty list, otherwise passes the bytes from contactsExportCsv() to the save
 * dialog and reports the outcome in a snack bar, provided the owner widget still exists.
 */
#include "screens/contacts/contact_export.h"

#include "i18n/i18n.h"
#include "utils/csv_writer.h"
#include "utils/save_bytes.h"
#include "widgets/views/snack_bar.h"

#include <QPointer>
#include <QWidget>

#include <optional>

#define L QStringLiteral

namespace orvo {

QByteArray contactsExportCsv(const QList<Contact>& rows)
{
    CsvOptions options;
    options.byteOrderMark = true;  // spreadsheets then read the file as UTF-8
    options.quoting = CsvQuoting::all;
    options.lineEnd = CsvLineEnd::lf;
    options.finalLineEnd = false;
    CsvWriter csv(options);
    QStringList header;
    // The order of these keys must match the order of the cells added for each contact below,
    // since nothing else ties a heading to its column.
    for (const char* key : {"contacts.firstName", "contacts.lastName", "contacts.mobile", "contacts.phone", "contacts.email",
                            "contacts.company", "contacts.type", "contacts.status"})
        header.append(i18n::tr(QString::fromLatin1(key)));
    csv.addRow(header);
    const QString lead = i18n::tr(L("contacts.lead"));
    const QString customer = i18n::tr(L("contacts.customer"));
    for (const Contact& c : rows) {
        // An absent optional becomes an empty cell, so each row keeps its eight columns.
        csv.addRow({c.firstName, c.lastName, c.mobile.value_or(QString()), c.phone.value_or(QString()),
                    c.email.value_or(QString()), c.contactCompanyName.value_or(QString()), c.isLead() ? lead : customer,
                    c.statusName.value_or(QString())});
    }
    return csv.toUtf8();
}

// The rows are taken by value: the coroutine keeps its own copy while the dialog is open, whatever
// happens to the caller's list.
QCoro::Task<> exportContactsCsv(QWidget* context, QList<Contact> rows)
{
    QPointer<QWidget> owner(context);
    if (rows.isEmpty()) {
        if (owner)
            showSnackBar(owner, i18n::tr(L("contacts.nothingToExport")));
        co_return;
    }
    // Together with `failed` this tells three outcomes apart: an exception, a saved file, and a
    // cancelled dialog, which leaves both unset.
    std::optional<QString> saved;
    bool failed = false;
    try {
        const QByteArray bytes = contactsExportCsv(rows);
        const QString title = i18n::tr(L("common.export"));
        const QStringList filters{L("CSV (*.csv)")};
        QCoro::Task<std::optional<QString>> saving = saveBytesAs(title, L("contacts_export.csv"), filters, bytes);
        saved = co_await std::move(saving);
    } catch (...) {
        // No dialog, an unwritable place or a full disk: the user is only told it did not work.
        failed = true;
    }
    if (!owner)
        co_return;
    if (failed)
        showSnackBar(owner, i18n::tr(L("common.error")));
    else if (saved)
        showSnackBar(owner, i18n::tr(L("contacts.exported")));
}

}  // namespace orvo
