/*
 * Sets up the contact statuses page from shared parts: a list state for its table, a look that
 * describes the columns and the narrow entries, and a form opened through the page. statusesLook()
 * is passed on as a function and not as a finished look, and its column labels are translated each
 * time it runs. Its small functions read the JSON row they are given and keep no data of their
 * own.
 */
#include "screens/catalogue/contact_statuses_screen.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/catalogue/reference_cells.h"
#include "screens/catalogue/reference_forms.h"
#include "screens/catalogue/reference_list_state.h"
#include "screens/catalogue/reference_list_view.h"
#include "screens/catalogue/status_form_dialog.h"
#include "utils/record_format.h"
#include "utils/spawn.h"
#include "widgets/list/table_columns.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

// The table column and the narrow entry both go through here, so a row without a type reads as
// "both" in either.
QString typeOf(const QJsonObject& row) { return asString(row.value(L("status_type")), L("both")); }

ReferenceLook statusesLook()
{
    using namespace columns;
    ReferenceLook look;
    TableColumnDef colour;
    colour.label = i18n::tr(L("status.color"));
    // The cell itself stays empty because the paint function below draws the colour square in it.
    colour.cell = [](const QJsonObject&) { return TableCell(); };
    colour.paint = [](QPainter& p, const QRect& rect, const QJsonObject& row) {
        paintColourSquare(p, rect, hexColor(row.value(L("color"))));
    };
    colour.width = 70;
    TableColumnDef isDefault;
    isDefault.label = i18n::tr(L("status.defaultCol"));
    isDefault.cell = [](const QJsonObject& row) {
        return asBool(row.value(L("is_default"))) ? checkCell() : TableCell::mutedText(L("—"));
    };
    look.columns = {colour, text(i18n::tr(L("status.statusName")), L("status_name"), Tone::bold),
                    text(i18n::tr(L("status.type")), [](const QJsonObject& row) { return reference::statusTypeLabel(typeOf(row)); }),
                    isDefault, number(i18n::tr(L("status.sortOrder")), L("sort_order"))};
    look.entryIcon = [](const QJsonObject& row, QWidget* parent) -> QWidget* {
        return iconLabel(L("label"), hexColor(row.value(L("color"))), parent);
    };
    look.entryTitle = [](const QJsonObject& row) { return asString(row.value(L("status_name"))); };
    look.entrySubtitle = [](const QJsonObject& row) {
        // A default status with sort order 3 gives three parts: the type label, "#3" and the
        // starred default label. Other statuses give the first two.
        QStringList parts{reference::statusTypeLabel(typeOf(row)), L("#") + QString::number(asInt(row.value(L("sort_order"))))};
        if (asBool(row.value(L("is_default"))))
            parts.append(L("★ ") + i18n::tr(L("status.default")));
        return parts;
    };
    return look;
}

}  // namespace

ContactStatusesScreen::ContactStatusesScreen(QWidget* parent)
    : QWidget(parent), m_state(new ReferenceListState(ReferenceTableDef::contactStatuses(), this))
{
    setObjectName(L("contactStatusesScreen"));
    m_page = placeReferencePage(this, m_state, statusesLook);
}

QCoro::Task<> ContactStatusesScreen::form(std::optional<QJsonObject> row)
{
    // The row goes in twice: to the page, and by value into the function that makes the dialog,
    // which so does not depend on this coroutine's parameter. Without a row the dialog is for a
    // new status.
    auto run = m_page->runForm(row, [row](RecordSaveState* save) { return new StatusFormDialog(row, save); });
    co_await std::move(run);
}

}  // namespace orvo
