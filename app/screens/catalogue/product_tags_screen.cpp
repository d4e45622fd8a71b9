/*
 * Joins a list state for the product tags to the shared reference page and describes how a tag row
 * looks there. The page gets its columns, entry texts and header cards from look(), through a
 * callback handed over in the constructor. When the state reports new counts, renderCards()
 * refreshes the cards in place. form() leaves the run of the dialog to the page and only supplies
 * the function that creates it.
 */
#include "screens/catalogue/product_tags_screen.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/catalogue/reference_cells.h"
#include "screens/catalogue/reference_list_state.h"
#include "screens/catalogue/reference_list_view.h"
#include "screens/catalogue/tag_form_dialog.h"
#include "theme/theme.h"
#include "utils/record_format.h"
#include "utils/spawn.h"
#include "widgets/list/table_columns.h"
#include "widgets/views/stat_cards_row.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

const QString kTagIcon = QStringLiteral("sell");

// Used for the first build and for each refresh, so the cards keep the same order and labels.
QList<StatCard> tagCards(const ReferenceListState* state)
{
    return {{i18n::tr(L("m2.total")), QString::number(state->total()), kTagIcon, T::accent()},
            {i18n::tr(L("m2.activeCount")), QString::number(state->activeCount()), L("check_circle"), QColor(0x22C55E)}};
}

}  // namespace

ProductTagsScreen::ProductTagsScreen(QWidget* parent)
    : QWidget(parent), m_state(new ReferenceListState(ReferenceTableDef::productTags(), this))
{
    setObjectName(L("productTagsScreen"));
    m_state->countRows();
    QPointer<ProductTagsScreen> self(this);
    // The callback holds a QPointer, so a call after the screen is gone gives an empty look
    // instead of reaching into a deleted object.
    m_page = placeReferencePage(this, m_state, [self] { return self ? self->look() : ReferenceLook(); });
    connect(m_state, &ReferenceListState::countsChanged, this, &ProductTagsScreen::renderCards);
}

ReferenceLook ProductTagsScreen::look()
{
    using namespace columns;
    ReferenceLook look;
    TableColumnDef name = twoLines(i18n::tr(L("common.name")), L("tag_name"), L("tag_slug"));
    // The two-line cell function is copied before name.cell is replaced; the new function calls
    // the copy and adds the icon in the tag's own colour.
    const auto nameCell = name.cell;
    name.cell = [nameCell](const QJsonObject& row) {
        TableCell cell = nameCell(row);
        cell.icon = kTagIcon;
        cell.iconColour = hexColor(row.value(L("color")));
        return cell;
    };
    TableColumnDef usage = text(i18n::tr(L("prod.stockQty")), [](const QJsonObject& row) { return countText(row, L("usage_count")); });
    usage.numeric = true;
    look.columns = {name, usage, text(i18n::tr(L("common.description")), L("description"), Tone::muted),
                    text(i18n::tr(L("common.status")), [](const QJsonObject& row) { return activityText(row); })};
    look.entryIcon = [](const QJsonObject& row, QWidget* host) -> QWidget* {
        return iconLabel(kTagIcon, hexColor(row.value(L("color"))), host);
    };
    look.entryTitle = [](const QJsonObject& row) { return asString(row.value(L("tag_name"))); };
    look.entrySubtitle = [](const QJsonObject& row) {
        return QStringList{asString(row.value(L("tag_slug"))), countText(row, L("usage_count")),
                           asString(row.value(L("description"))), inactiveText(row)};
    };
    // Each call of look() makes a new row of cards, and m_cards follows the latest. As a QPointer
    // it turns null when that row is deleted, which renderCards() tests.
    auto* cards = new StatCardsRow(tagCards(m_state));
    cards->setObjectName(L("tagCards"));
    m_cards = cards;
    look.header = cards;
    return look;
}

void ProductTagsScreen::renderCards()
{
    if (m_cards)
        m_cards->setCards(tagCards(m_state));
}

QCoro::Task<> ProductTagsScreen::form(std::optional<QJsonObject> row)
{
    // The row is captured by value, so the function owns its copy whenever the page calls it; an
    // empty row opens the dialog for a new tag.
    auto run = m_page->runForm(row, [row](RecordSaveState* save) { return new TagFormDialog(row, save); });
    co_await std::move(run);
}

}  // namespace orvo
