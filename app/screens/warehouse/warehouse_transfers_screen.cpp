/*
 * Shows the transfers between warehouses with a warehouse filter and runs two coroutine flows from
 * the page. open loads the tapped transfer, shows it in a modal and sends the step the modal
 * returns; create loads the choices and then shows the form for a new transfer. The page can be
 * destroyed while a flow waits, so both hold a QPointer to it and check it before they use the
 * page again. The state does the requests, while this page shows their errors.
 */
#include "screens/warehouse/warehouse_transfers_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/warehouse/transfer_detail_view.h"
#include "screens/warehouse/transfer_form_state.h"
#include "screens/warehouse/transfer_form_view.h"
#include "screens/warehouse/warehouse_fields.h"
#include "screens/warehouse/warehouse_transfers_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/table_columns.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/saving_form_view.h"
#include "widgets/views/flow_trigger.h"
#include "widgets/views/follow_rights.h"
#include "widgets/views/status_pills.h"
#include "i18n/counts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

using State = WarehouseTransfersState;

QWidget* transferRow(const QJsonObject& transfer, QWidget* parent, const std::function<void(const QJsonObject&)>& open)
{
    auto* row = new ClickableRow(parent);
    row->setObjectName(L("transferRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(14, 10, 14, 10);
    line->setSpacing(12);
    auto* glyph = new QLabel(row);
    glyph->setPixmap(icons::pixmap(L("swap_horiz"), T::muted(), 22));
    line->addWidget(glyph);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new ElidedLabel(State::route(transfer), row);
    title->setFont(ui::sizedFont(title->font(), 14, QFont::DemiBold));
    auto* subtitle = new ElidedLabel(State::subtitle(transfer), row);
    subtitle->setObjectName(L("transferSubtitle"));
    subtitle->setProperty("tone", L("muted"));
    texts->addWidget(title);
    texts->addWidget(subtitle);
    // The stretch gives the spare width to the texts, so the status pill stays at the right edge.
    line->addLayout(texts, 1);
    line->addWidget(statusPill(State::statusOf(transfer), row));
    // Copies the callback and the transfer, because the references passed in may be gone by the
    // time the row is pressed. With the row as context, the connection ends with the row.
    QObject::connect(row, &ClickableRow::activated, row, [open, transfer] { open(transfer); });
    return row;
}

QList<TableColumnDef> transferColumns()
{
    using namespace columns;
    TableColumnDef count = text(i18n::tr(L("wh.quantity")), [](const QJsonObject& t) {
        return i18n::trCount(L("common.itemCount"), asInt(t.value(L("items_count"))));
    });
    count.numeric = true;
    // Put together by hand because its cell gives a pill and not a text. It goes through statusOf
    // like the list row, so a transfer without a status shows as "draft" in both.
    TableColumnDef status;
    status.label = i18n::tr(L("common.status"));
    status.cell = [](const QJsonObject& t) { return TableCell::pillOf(statusPillStyle(State::statusOf(t))); };
    return {
        text(i18n::tr(L("wh.from")), [](const QJsonObject& t) { return asString(t.value(L("from_warehouse_name")), L("?")); }),
        text(i18n::tr(L("wh.to")), [](const QJsonObject& t) { return asString(t.value(L("to_warehouse_name")), L("?")); }),
        text(i18n::tr(L("wh.notes")), [](const QJsonObject& t) { return asString(t.value(L("transfer_number")), L("—")); }),
        count,
        text(i18n::tr(L("common.date")),
             [](const QJsonObject& t) {
                 const QString at = State::createdAt(t);
                 return at.isEmpty() ? L("—") : at;
             },
             Tone::muted),
        status,
    };
}

}  // namespace

// Builds the filter, the add button and the list, and fills the warehouse box last. The warehouses
// themselves are requested on the first show.
WarehouseTransfersScreen::WarehouseTransfersScreen(QWidget* parent)
    : QWidget(parent), m_state(new WarehouseTransfersState(this))
{
    setObjectName(L("warehouseTransfersScreen"));
    auto* header = new QWidget;
    auto* headerLine = new QHBoxLayout(header);
    headerLine->setContentsMargins(0, 0, 0, 0);
    m_warehouse = warehouse::warehouseFilterBox(header);
    m_warehouseField = warehouse::captioned(i18n::tr(L("wh.warehouse")), m_warehouse);
    headerLine->addWidget(m_warehouseField);
    headerLine->addStretch();
    // activated comes from the user's choice only, so filling the box in renderFilters does not
    // set the filter again.
    connect(m_warehouse, &QComboBox::activated, this,
            [this](int index) { m_state->setWarehouseId(warehouse::warehouseAt(m_warehouse, index)); });
    connect(m_state, &WarehouseTransfersState::filtersChanged, this, &WarehouseTransfersScreen::renderFilters);

    QPointer<WarehouseTransfersScreen> self(this);
    // Shared by the list rows and the table's row tap, so both start the same flow. It is stored
    // outside the page's own members, hence the QPointer in place of a bare this.
    const std::function<void(const QJsonObject&)> openRow = [self](const QJsonObject& transfer) {
        if (self)
            spawn(self->open(transfer));
    };
    EntityListViewOptions look;
    look.title = i18n::tr(L("nav.warehouse.transfers"));
    look.header = header;
    m_add = new QPushButton(icons::icon(L("add"), QColor(Qt::white)), i18n::tr(L("act.newTransfer")));
    m_add->setObjectName(L("newTransfer"));
    onPress(m_add, [this] { spawn(create()); });
    // The key has to be the one create() begins with, or the button would be tied to a flow that
    // does not run.
    bindToFlow(&m_flows, FlowGuard::key(u"create"), m_add);
    // Uses the same right that canManage checks, so the button and the detail's step depend on one
    // key.
    showByRight(m_add, State::manageRight());
    look.headerActions = {m_add};
    look.rowBuilder = [openRow](const QJsonObject& transfer, QWidget* host) { return transferRow(transfer, host, openRow); };
    look.columns = transferColumns();
    look.onRowTap = openRow;
    m_list = new EntityListView(m_state->list(), std::move(look), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &WarehouseTransfersScreen::relabel);
    renderFilters();
}

void WarehouseTransfersScreen::relabel()
{
    // The status chips are part of the list's options, which the state owns, so it renews their
    // labels; the rest of the texts are renewed here.
    m_state->relabel();
    warehouse::relabelList(m_list, i18n::tr(L("nav.warehouse.transfers")), transferColumns());
    warehouse::setCaption(m_warehouseField, i18n::tr(L("wh.warehouse")));
    if (m_add)
        m_add->setText(i18n::tr(L("act.newTransfer")));
    renderFilters();
}

void WarehouseTransfersScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Later shows of the page do not load the warehouses again.
    if (!m_started) {
        m_started = true;
        spawn(m_state->loadWarehouses());
    }
}

void WarehouseTransfersScreen::renderFilters()
{
    warehouse::fillWarehouseFilter(m_warehouse, m_state->warehouses(), m_state->warehouseId());
}

// Takes the transfer by value: the coroutine outlives the call that started it and needs its own
// copy.
QCoro::Task<> WarehouseTransfersScreen::open(QJsonObject transfer)
{
    QPointer<WarehouseTransfersScreen> self(this);
    // Only the id is taken from the row. The modal shows the record loaded now, which may be newer
    // than the list.
    const qint64 id = asInt(transfer.value(L("id")));
    auto loading = m_state->loadDetail(id);
    const TransferDetail detail = co_await std::move(loading);
    if (!self)
        co_return;
    // Without a record, detail.error holds the text to show, and no modal opens.
    if (!detail.record) {
        warehouse::apiError(this, detail.error);
        co_return;
    }
    // Read after the load, so the modal gets the right as it stands when it opens.
    const bool manage = State::canManage();
    const QJsonObject record = *detail.record;
    ModalBuilder builder = [record, manage](ModalLayer&) -> QWidget* { return new TransferDetailView(record, manage); };
    auto shown = showAppModal<QString>(this, std::move(builder), ModalOptions{});
    const std::optional<QString> step = co_await std::move(shown);
    // A modal closed without a result, or with an empty one, ends the flow with no request. For id
    // 7 and the step "ship", the call below posts to /warehouse/transfers/7/ship.
    if (!self || !step || step->isEmpty())
        co_return;
    auto taking = m_state->takeStep(id, *step);
    const std::optional<QString> refusal = co_await std::move(taking);
    // A step that went through needs nothing more here, since takeStep refreshes the list itself.
    if (self && refusal)
        warehouse::apiError(this, *refusal);
}

QCoro::Task<> WarehouseTransfersScreen::create()
{
    // The ticket stays in the coroutine frame until the flow ends. A second press in the meantime
    // gets an empty ticket and returns before anything is loaded.
    const FlowTicket flow = m_flows.begin(FlowGuard::key(u"create"));
    if (!flow)
        co_return;
    QPointer<WarehouseTransfersScreen> self(this);
    auto loading = m_state->transferChoices();
    const std::optional<TransferChoices> choices = co_await std::move(loading);
    if (!self)
        co_return;
    // No choices means fewer than two warehouses or no product; a transfer could not be filled in,
    // so a message replaces the form.
    if (!choices) {
        warehouse::apiError(this, i18n::tr(L("common.noData")));
        co_return;
    }
    // The choices are captured by value, so the builder does not depend on this frame.
    ModalBuilder builder = [choices](ModalLayer&) -> QWidget* { return new TransferFormView(new TransferFormState(*choices)); };
    auto shown = showSavingFormThen(this, std::move(builder), {520}, [this] { return m_state->list()->refresh(); });
    // Waiting for the form keeps the flow ticket alive, so the create flow counts as running until
    // the form closes.
    co_await std::move(shown);
}

}  // namespace orvo
