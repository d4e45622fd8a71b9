/*
 * Builds the category page from a state, a picture store and a look. The look is a set of
 * callbacks that turn a category's JSON row into table cells, the parts of a list entry and the
 * delete question. The page gets the state and a factory for the look, while the picture store is
 * shared between the painted name cell and the entry icon. When pictures change, the table is told
 * to redraw without a reload. The form takes its parent choices from the rows the state already
 * holds.
 */
#include "screens/catalogue/product_categories_screen.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/catalogue/category_form_dialog.h"
#include "screens/catalogue/category_pictures.h"
#include "screens/catalogue/reference_cells.h"
#include "screens/catalogue/reference_forms.h"
#include "screens/catalogue/reference_list_state.h"
#include "screens/catalogue/reference_list_view.h"
#include "utils/spawn.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/table_columns.h"

#include <QPointer>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

// The callbacks keep the bare `pictures` pointer, so it must outlive the look; the screen owns it
// as a child object.
ReferenceLook categoriesLook(CategoryPictures* pictures)
{
    using namespace columns;
    ReferenceLook look;
    TableColumnDef name;
    name.label = i18n::tr(L("common.name"));
    name.cell = [](const QJsonObject& row) { return TableCell(asString(row.value(L("category_name")))); };
    name.paint = [pictures](QPainter& p, const QRect& rect, const QJsonObject& row) { pictures->paintNameCell(p, rect, row); };
    TableColumnDef count = text(i18n::tr(L("prod.stockQty")), [](const QJsonObject& row) { return countText(row, L("products_count")); });
    // Set before `count` goes into `look.columns`, which takes a copy: a later change here would
    // not reach the table.
    count.numeric = true;
    look.columns = {name, count, text(i18n::tr(L("common.description")), L("description"), Tone::muted),
                    text(i18n::tr(L("common.status")), [](const QJsonObject& row) { return activityText(row, kCategoryWords); })};
    look.entryIcon = [pictures](const QJsonObject& row, QWidget* host) { return pictures->view(row, host); };
    look.entryTitle = [](const QJsonObject& row) { return asString(row.value(L("category_name"))); };
    look.entrySubtitle = [](const QJsonObject& row) {
        return QStringList{countText(row, L("products_count")), asString(row.value(L("description"))), inactiveText(row, kCategoryWords)};
    };
    look.deleteMessage = [](const QJsonObject& row) { return reference::categoryDeleteMessage(row); };
    return look;
}

}  // namespace

ProductCategoriesScreen::ProductCategoriesScreen(QWidget* parent)
    : QWidget(parent), m_state(new ReferenceListState(ReferenceTableDef::productCategories(), this)),
      m_pictures(new CategoryPictures(this))
{
    setObjectName(L("productCategoriesScreen"));
    // form() reads allRows() to work out the possible parents, so the state has to keep the full
    // list.
    m_state->keepAllRows();
    CategoryPictures* pictures = m_pictures;
    m_page = placeReferencePage(this, m_state, [pictures] { return categoriesLook(pictures); });
    connect(m_pictures, &CategoryPictures::changed, this, [this] {
        ResponsiveTable* table = m_page->listView()->table();
        JsonRowsModel* model = table ? table->model() : nullptr;
        // The range runs from the first cell to the last, so 3 rows and 4 columns give (0, 0) to
        // (2, 3). An empty model is skipped because its last row would be -1, which is no valid
        // index.
        if (model && model->rowCount() > 0)
            Q_EMIT model->dataChanged(model->index(0, 0), model->index(model->rowCount() - 1, model->columnCount() - 1));
    });
}

QCoro::Task<> ProductCategoriesScreen::form(std::optional<QJsonObject> row)
{
    // Worked out before the dialog exists and captured by value, so the choices stay as they were
    // when the form was opened, even if the list changes meanwhile.
    const QList<QJsonObject> options = reference::categoryParentOptions(m_state->allRows(), row);
    auto run = m_page->runForm(row, [row, options](RecordSaveState* save) { return new CategoryFormDialog(row, options, save); });
    co_await std::move(run);
}

}  // namespace orvo
