/*
 * Sets up the lead sources page from a list state, a look for table and narrow entries, and a form
 * opened through the page. sourcesLook() is passed on as a function, so labels and columns are
 * made each time it is called.
 */
#include "screens/catalogue/lead_sources_screen.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/catalogue/lead_source_form_dialog.h"
#include "screens/catalogue/reference_cells.h"
#include "screens/catalogue/reference_list_state.h"
#include "screens/catalogue/reference_list_view.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/list/table_columns.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

const QString kSourceIcon = QStringLiteral("campaign");

ReferenceLook sourcesLook()
{
    using namespace columns;
    ReferenceLook look;
    TableColumnDef name = text(i18n::tr(L("common.name")), L("source_name"), Tone::bold);
    // The standard cell function is copied out before name.cell is replaced. The new one calls the
    // copy for the text and style, then adds the icon.
    const auto nameCell = name.cell;
    name.cell = [nameCell](const QJsonObject& row) {
        TableCell cell = nameCell(row);
        cell.icon = kSourceIcon;
        cell.iconColour = T::muted();
        return cell;
    };
    look.columns = {name, text(i18n::tr(L("common.description")), L("description"), Tone::muted)};
    look.entryIcon = [](const QJsonObject&, QWidget* parent) -> QWidget* { return iconLabel(kSourceIcon, T::muted(), parent); };
    look.entryTitle = [](const QJsonObject& row) { return asString(row.value(L("source_name"))); };
    // Gives a list of one part, even for an empty description.
    look.entrySubtitle = [](const QJsonObject& row) { return QStringList{asString(row.value(L("description")))}; };
    return look;
}

}  // namespace

LeadSourcesScreen::LeadSourcesScreen(QWidget* parent)
    : QWidget(parent), m_state(new ReferenceListState(ReferenceTableDef::leadSources(), this))
{
    setObjectName(L("leadSourcesScreen"));
    m_page = placeReferencePage(this, m_state, sourcesLook);
}

QCoro::Task<> LeadSourcesScreen::form(std::optional<QJsonObject> row)
{
    // The dialog is made by this function, which keeps its own copy of the row; an absent row
    // opens an empty form under the new-source title.
    auto run = m_page->runForm(row, [row](RecordSaveState* save) { return new LeadSourceFormDialog(row, save); });
    co_await std::move(run);
}

}  // namespace orvo
