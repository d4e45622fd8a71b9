/*
 * Shows the stock items as a list with a filter header, and opens the reorder and stock movement
 * forms over it. Filter widgets write to the WarehouseItemsState, whose filtersChanged signal
 * brings the values back through renderFilters, so the state is the single source of what the
 * header shows. Both forms run as coroutines started with spawn and hand over a refresh of the
 * list as their follow-up. The narrow rows and the table columns share one edit callback, m_edit,
 * which has to exist before either is built.
 */
#include "screens/warehouse/warehouse_items_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/warehouse/adjust_stock_state.h"
#include "screens/warehouse/adjust_stock_view.h"
#include "screens/warehouse/reorder_form_state.h"
#include "screens/warehouse/reorder_form_view.h"
#include "screens/warehouse/warehouse_fields.h"
#include "screens/warehouse/warehouse_items_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/table_columns.h"
#include "widgets/views/flow_trigger.h"
#include "widgets/views/chip.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/saving_form_view.h"
#include "widgets/views/follow_rights.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

using State = WarehouseItemsState;

QString orDash(const QJsonObject& row, const QString& key) { return asString(row.value(key), L("—")); }

// A numeric column of a stock quantity.
TableColumnDef quantityColumn(const QString& label, const QString& key)
{
    TableColumnDef column = columns::text(label, [key](const QJsonObject& i) { return warehouse::stockNumber(i.value(key)); });
    column.numeric = true;
    return column;
}

// The whole-row layout: icon, product and its line of details, the quantities, the edit button.
QWidget* itemRow(const QJsonObject& item, QWidget* parent, const std::function<void(const QJsonObject&)>& edit)
{
    // The icon turns amber only for a low item and is muted otherwise, whereas the amount is amber
    // or green.
    QWidget* row = warehouse::stockRow(
        {L("itemRow"), L("inventory_2"), State::isLow(item) ? QColor(L("#F59E0B")) : T::muted(), warehouse::productLine(item),
         State::subtitle(item), State::quantityText(item), State::quantityColour(item), State::availableText(item)},
        parent);
    // An empty callback or a missing right leaves the row without its button.
    if (edit && State::canManage()) {
        auto* button = new QToolButton(row);
        button->setObjectName(L("editReorder"));
        button->setIcon(icons::icon(L("edit"), T::muted()));
        button->setAutoRaise(true);
        button->setToolTip(i18n::tr(L("wh.editReorder")));
        button->setAccessibleName(i18n::tr(L("wh.editReorder")));
        // Captures copies of the callback and the item, because both references may be gone by the
        // time the button is pressed.
        onPress(button, [edit, item] { edit(item); });
        warehouse::rowLine(row)->addWidget(button);
    }
    return row;
}

QList<TableColumnDef> itemColumns(const std::function<void(const QJsonObject&)>& edit)
{
    using namespace columns;
    // Uses the same text and colour functions as the narrow row, so both layouts show the quantity
    // alike.
    TableColumnDef quantity = warehouse::colouredNumberColumn(i18n::tr(L("wh.quantity")), State::quantityText, State::quantityColour);
    TableColumnDef reorder = text(i18n::tr(L("wh.reorderLevel")), [](const QJsonObject& i) { return State::reorderLevelText(i); });
    reorder.numeric = true;
    // The right is checked inside the callback, for the row being asked about, and not once when
    // the columns are made. Without it the cell has no actions.
    TableColumnDef actionsColumn = actions(
        [edit](const QJsonObject&) -> QList<CellAction> {
            if (!edit || !State::canManage())
                return {};
            return {{L("edit"), i18n::tr(L("wh.editReorder")), [edit](const QJsonObject& row, QPoint) { edit(row); },
                     std::nullopt}};
        },
        2);
    actionsColumn.label = i18n::tr(L("common.actions"));
    return {
        text(i18n::tr(L("wh.product")), [](const QJsonObject& i) { return warehouse::productLine(i); }),
        text(i18n::tr(L("wh.code")), [](const QJsonObject& i) { return orDash(i, L("product_sku")); }),
        text(i18n::tr(L("wh.warehouse")), [](const QJsonObject& i) { return orDash(i, L("warehouse_name")); }),
        text(i18n::tr(L("wh.binLocation")), [](const QJsonObject& i) { return orDash(i, L("bin_location")); }),
        quantity,
        quantityColumn(i18n::tr(L("wh.reserved")), L("reserved_quantity")),
        quantityColumn(i18n::tr(L("wh.available")), L("available_quantity")),
        reorder,
        actionsColumn,
    };
}

}  // namespace

WarehouseItemsScreen::WarehouseItemsScreen(QWidget* parent) : QWidget(parent), m_state(new WarehouseItemsState(this))
{
    setObjectName(L("warehouseItemsScreen"));
    auto* header = new QWidget;
    auto* flow = new FlowLayout(header, 10, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    m_warehouse = warehouse::warehouseFilterBox(header);
    m_lowStock = new Chip(i18n::tr(L("stock.low_stock")), L("warning_amber"), header);
    m_lowStock->setObjectName(L("lowStockChip"));
    m_lowStock->setCheckable(true);
    m_warehouseField = warehouse::captioned(i18n::tr(L("wh.warehouse")), m_warehouse);
    flow->addWidget(m_warehouseField);
    flow->addWidget(m_lowStock);
    // activated fires only on a user's choice, so refilling the drop-down in renderFilters doesn't
    // come back here as a new filter.
    connect(m_warehouse, &QComboBox::activated, this,
            [this](int index) { m_state->setWarehouseId(warehouse::warehouseAt(m_warehouse, index)); });
    // toggled also fires when code calls setChecked, which is why renderFilters blocks the chip's
    // signals.
    connect(m_lowStock, &QPushButton::toggled, this, [this](bool on) { m_state->setLowStockOnly(on); });
    connect(m_state, &WarehouseItemsState::filtersChanged, this, &WarehouseItemsScreen::renderFilters);

    EntityListViewOptions look;
    look.title = i18n::tr(L("nav.warehouse.items"));
    look.header = header;
    m_adjust = new QPushButton(icons::icon(L("tune"), QColor(Qt::white)), i18n::tr(L("act.adjustStock")));
    m_adjust->setObjectName(L("adjustStock"));
    onPress(m_adjust, [this] { spawn(adjustStock()); });
    // The key must equal the one adjustStock() begins its flow with, since it is what links the
    // button to that flow.
    bindToFlow(&m_flows, FlowGuard::key(u"adjustStock"), m_adjust);
    showByRight(m_adjust, State::adjustRight());
    look.headerActions = {m_adjust};
    // The rows and cells offer it while the user may manage items (read as they are drawn).
    QPointer<WarehouseItemsScreen> self(this);
    // Rows and column actions keep copies of this callback, so it holds a guarded pointer and does
    // nothing once the page is gone.
    m_edit = [self](const QJsonObject& item) {
        if (self)
            spawn(self->editReorder(item));
    };
    // Copies m_edit into the builder instead of capturing the page. Like the columns below, it
    // would copy an empty function, and so show no edit buttons, if m_edit were set later.
    look.rowBuilder = [edit = m_edit](const QJsonObject& item, QWidget* host) { return itemRow(item, host, edit); };
    look.columns = itemColumns(m_edit);
    m_list = new EntityListView(m_state->list(), std::move(look), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &WarehouseItemsScreen::relabel);
    // Brings the header in line with the state before the first filter change.
    renderFilters();
}

void WarehouseItemsScreen::relabel()
{
    // The labels are translated when the columns are built, so a new language needs a new set of
    // columns; the edit callback stays the same.
    warehouse::relabelList(m_list, i18n::tr(L("nav.warehouse.items")), itemColumns(m_edit));
    warehouse::setCaption(m_warehouseField, i18n::tr(L("wh.warehouse")));
    m_lowStock->setText(i18n::tr(L("stock.low_stock")));
    if (m_adjust)
        m_adjust->setText(i18n::tr(L("act.adjustStock")));
    // The drop-down's entries are filled again here, with the chosen warehouse kept.
    renderFilters();
}

void WarehouseItemsScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it is shown again; the flag limits loading the
    // warehouses to the first one.
    if (!m_started) {
        m_started = true;
        spawn(m_state->loadWarehouses());
    }
}

void WarehouseItemsScreen::renderFilters()
{
    warehouse::fillWarehouseFilter(m_warehouse, m_state->warehouses(), m_state->warehouseId());
    // Setting the chip would otherwise emit toggled and apply the low-stock filter a second time
    // through setLowStockOnly.
    const QSignalBlocker blocker(m_lowStock);
    m_lowStock->setChecked(m_state->lowStockOnly());
}

// The item is taken by value because the coroutine outlives the call that started it, and the
// builder keeps a further copy for the form.
QCoro::Task<> WarehouseItemsScreen::editReorder(QJsonObject item)
{
    ModalBuilder builder = [item](ModalLayer&) -> QWidget* { return new ReorderFormView(new ReorderFormState(item)); };
    auto shown = showSavingFormThen(this, std::move(builder), {480}, [this] { return m_state->list()->refresh(); });
    co_await std::move(shown);
}

QCoro::Task<> WarehouseItemsScreen::adjustStock()
{
    // The ticket is a local of the coroutine, so it is held across both waits, the loading and the
    // open form. A press while another run holds the key gets an empty ticket and ends here.
    const FlowTicket flow = m_flows.begin(FlowGuard::key(u"adjustStock"));
    if (!flow)
        co_return;
    // The page can be destroyed while the choices load, so this pointer is checked before any
    // member is used again.
    QPointer<WarehouseItemsScreen> self(this);
    auto loading = m_state->adjustmentChoices();
    const std::optional<AdjustmentChoices> choices = co_await std::move(loading);
    if (!self)
        co_return;
    // Nothing comes back when there is no warehouse or no product to choose from; the user then
    // gets a message instead of a form that can't be filled in.
    if (!choices) {
        warehouse::apiError(this, i18n::tr(L("common.noData")));
        co_return;
    }
    // The dereference relies on the check above: the captured optional has a value by now.
    ModalBuilder builder = [choices](ModalLayer&) -> QWidget* { return new AdjustStockView(new AdjustStockState(*choices)); };
    auto shown = showSavingFormThen(this, std::move(builder), {520}, [this] { return m_state->list()->refresh(); });
    co_await std::move(shown);
}

}  // namespace orvo
