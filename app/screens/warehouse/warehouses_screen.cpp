/*
 * Shows the warehouses as a list under a row of statistic cards, with a menu on each row for
 * editing, seeding products and deleting. Those actions and the add button start coroutines that
 * open a form or a dialog, wait for it and then go to the state to write or reload. A QPointer to
 * the page is checked after the waits, before the page is used again. The cards are drawn anew
 * when the state reports a changed dashboard and after a language change. The menu entries come
 * from the state, worked out from the user's present rights.
 */
#include "screens/warehouse/warehouses_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/warehouse/seed_state.h"
#include "screens/warehouse/seed_view.h"
#include "screens/warehouse/warehouse_api.h"
#include "screens/warehouse/warehouse_form_state.h"
#include "screens/warehouse/warehouse_form_view.h"
#include "screens/warehouse/warehouses_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/table_columns.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/saving_form_view.h"
#include "widgets/views/flow_trigger.h"
#include "widgets/views/follow_rights.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

// Any value other than "edit" and "seed" is labelled as delete, and openMenu sends it to remove in
// the same way. A new menu entry needs a branch in both places.
QString entryLabel(const QString& value)
{
    if (value == QLatin1String("edit"))
        return i18n::tr(L("common.edit"));
    if (value == QLatin1String("seed"))
        return i18n::tr(L("wh.seedProducts"));
    return i18n::tr(L("common.delete"));
}

QString orDash(const QString& text) { return text.isEmpty() ? L("—") : text; }

}  // namespace

WarehousesScreen::WarehousesScreen(QWidget* parent) : QWidget(parent), m_state(new WarehousesState(this))
{
    setObjectName(L("warehousesScreen"));
    // The cards get a header and a column of their own, so renderCards can empty the column
    // without touching the rest of the list.
    m_header = new QWidget;
    m_headerColumn = new QVBoxLayout(m_header);
    m_headerColumn->setContentsMargins(0, 0, 0, 0);

    // Title, columns and row builder come from the function that relabel uses too; the header and
    // the add button are set just here, once.
    EntityListViewOptions look = columnsAndRows();
    look.header = m_header;
    m_add = new QPushButton(icons::icon(L("add"), QColor(Qt::white)), i18n::tr(L("common.add")));
    m_add->setObjectName(L("addWarehouse"));
    // No warehouse means a new one; the row menu passes the row in order to edit it.
    onPress(m_add, [this] { spawn(form(std::nullopt)); });
    // The button is tied to the "form" flow without a warehouse id, the one its own press begins.
    bindToFlow(&m_flows, FlowGuard::key(u"form"), m_add);
    showByRight(m_add, L("warehouses.create"));
    look.headerActions = {m_add};
    m_list = new EntityListView(m_state->list(), std::move(look), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);
    connect(m_state, &WarehousesState::dashboardChanged, this, &WarehousesScreen::renderCards);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &WarehousesScreen::relabel);
    // Draws the cards from what the state holds now; the dashboard itself is requested on the
    // first show.
    renderCards();
}

EntityListViewOptions WarehousesScreen::columnsAndRows()
{
    EntityListViewOptions look;
    look.title = i18n::tr(L("nav.warehouse.list"));
    using namespace columns;
    // Decides for the table whether a row gets a menu button. With no entries for the user's
    // rights it returns no action, so no button opens an empty menu.
    const auto menuOf = [this](const QJsonObject&) -> QList<CellAction> {
        if (WarehousesState::menuEntries(WarehousesState::currentRights()).isEmpty())
            return {};
        // The action is kept by the table and can be called later, so it holds a QPointer to the
        // page and checks it first.
        QPointer<WarehousesScreen> self(this);
        return {{L("more_vert"), i18n::tr(L("common.actions")),
                 [self](const QJsonObject& row, QPoint at) {
                     if (self)
                         self->openMenu(row, at);
                 },
                 std::nullopt}};
    };
    look.columns = {
        text(i18n::tr(L("common.name")), [](const QJsonObject& r) { return warehouse::nameLine(r); }, Tone::bold),
        text(i18n::tr(L("wh.default")),
             [](const QJsonObject& r) {
                 return asBool(r.value(L("is_default"))) ? L("★ ") + i18n::tr(L("wh.default")) : L("—");
             }),
        text(i18n::tr(L("wh.location")), [](const QJsonObject& r) { return orDash(asString(r.value(L("location_name")))); }),
        text(i18n::tr(L("wh.manager")), [](const QJsonObject& r) { return warehouse::managerName(r, L("—")); }),
        text(i18n::tr(L("wh.quantity")), [](const QJsonObject& r) { return warehouse::quantityText(r); }),
        columns::actions(menuOf, 2),
    };
    // Indexes count from 0: 4 is the quantity column and 5 the actions column. Adding or moving a
    // column above means changing these two numbers.
    look.columns[4].numeric = true;
    look.columns[5].label = i18n::tr(L("common.actions"));
    look.rowBuilder = [this](const QJsonObject& r, QWidget* host) -> QWidget* {
        auto* row = new QWidget(host);
        auto* line = new QHBoxLayout(row);
        auto* glyph = new QLabel(row);
        const bool isDefault = asBool(r.value(L("is_default")));
        glyph->setPixmap(icons::icon(L("warehouse"), isDefault ? T::accent() : T::muted()).pixmap(24, 24));
        line->addWidget(glyph);
        auto* texts = new QVBoxLayout;
        auto* title = new ElidedLabel(warehouse::nameLine(r), row);
        // Location and manager go in as outside parts, which may be shortened, while the page's
        // own words and the quantity are kept whole. Empty parts drop out: a warehouse that is not
        // the default and has no location shows just manager and quantity.
        auto* subtitle = new ElidedLabel(SubtitleParts()
                                             .own(isDefault ? L("★ ") + i18n::tr(L("wh.default")) : QString())
                                             .outside(asString(r.value(L("location_name"))))
                                             .outside(warehouse::managerName(r, QString()))
                                             .own(warehouse::quantityText(r)),
                                         row);
        subtitle->setProperty("tone", L("muted"));
        texts->addWidget(title);
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        // The rights are read while the row is built, by the same test as in the table.
        if (!WarehousesState::menuEntries(WarehousesState::currentRights()).isEmpty()) {
            auto* more = new QToolButton(row);
            more->setIcon(icons::icon(L("more_vert"), T::muted()));
            more->setObjectName(L("rowMenu"));
            more->setAutoRaise(true);
            more->setToolTip(i18n::tr(L("common.actions")));
            QPointer<WarehousesScreen> self(this);
            // The row's data is copied because the click comes long after this builder has
            // returned. The button is the sender of the signal, so it exists whenever the lambda
            // runs.
            connect(more, &QToolButton::clicked, row, [self, r, more] {
                // The point is the button's lower left corner in screen coordinates: a button 24
                // high at (300, 200) opens the menu at (300, 224).
                if (self)
                    self->openMenu(r, more->mapToGlobal(QPoint(0, more->height())));
            });
            line->addWidget(more);
        }
        return row;
    };
    return look;
}

void WarehousesScreen::relabel()
{
    // Cells and rows read the language when drawn; the labels made once are made again.
    m_list->relabelFrom(columnsAndRows());
    if (m_add)
        m_add->setText(i18n::tr(L("common.add")));
    // The cards are made again as a whole, so their texts are taken from the state anew.
    renderCards();
}

void WarehousesScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show loads the dashboard; later changes reach the cards through
    // dashboardChanged.
    if (!m_started) {
        m_started = true;
        spawn(m_state->loadDashboard());
    }
}

void WarehousesScreen::renderCards()
{
    // takeAt hands over the layout item without freeing it or its widget, so both are deleted
    // here. It returns null once the column is empty, which also covers the first call. Without
    // this loop each redraw would add another row of cards below the old one.
    while (QLayoutItem* item = m_headerColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto* cards = new StatCardsRow(m_state->statCards(), m_header);
    cards->setObjectName(L("warehouseCards"));
    m_headerColumn->addWidget(cards);
}

void WarehousesScreen::openMenu(const QJsonObject& row, QPoint at)
{
    // Made on the heap because popup returns at once while the menu stays open. It deletes itself
    // on closing, and the page as parent frees it if the page goes first.
    auto* menu = new QMenu(this);
    menu->setObjectName(L("warehouseMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Rights are read again at each opening, so the entries can differ from those at the time the
    // row was drawn.
    for (const QString& value : WarehousesState::menuEntries(WarehousesState::currentRights())) {
        QAction* action = menu->addAction(entryLabel(value));
        action->setData(value);
        // value and row are captured by copy, since the press comes after openMenu has returned.
        onPress(action, this, [this, value, row] {
            if (value == QLatin1String("edit"))
                spawn(form(row));
            else if (value == QLatin1String("seed"))
                spawn(seed(row));
            else
                spawn(remove(row));
        });
    }
    menu->popup(at);
}

// Creates a warehouse when called without one and edits the given one otherwise. Locations and
// users are loaded one after the other before the form opens.
QCoro::Task<> WarehousesScreen::form(std::optional<QJsonObject> warehouse)
{
    // The id is part of the key, so warehouses 7 and 8 have separate flows, while a second start
    // for 7 gets an empty ticket as long as the first is running.
    const FlowTicket flow = m_flows.begin(FlowGuard::key(u"form", warehouse ? QVariant(asInt(warehouse->value(L("id")))) : QVariant()));
    if (!flow)
        co_return;
    QPointer<WarehousesScreen> self(this);
    auto locationsCall = warehouse::loadList(L("/locations"));
    const QList<QJsonObject> locations = co_await std::move(locationsCall);
    auto usersCall = warehouse::loadList(L("/users"));
    const QList<QJsonObject> users = co_await std::move(usersCall);
    // One check after both loads is enough: they are free functions, and no member of the page is
    // used between them.
    if (!self)
        co_return;
    // The builder owns copies of the warehouse and both lists, so the form does not rely on
    // references into this frame.
    ModalBuilder builder = [warehouse, locations, users](ModalLayer&) -> QWidget* {
        return new WarehouseFormView(new WarehouseFormState(warehouse, locations, users));
    };
    auto shown = showSavingFormThen(this, std::move(builder), {520}, [this] { return m_state->reloadAfterWrite(); });
    // The flow ticket lives as long as this frame, so waiting for the form keeps the flow marked
    // as running.
    co_await std::move(shown);
}

QCoro::Task<> WarehousesScreen::seed(QJsonObject warehouse)
{
    QPointer<WarehousesScreen> self(this);
    // Id and name are read out first, because the seed dialog needs nothing else from the row.
    const qint64 id = asInt(warehouse.value(L("id")));
    const QString name = asString(warehouse.value(L("warehouse_name")));
    ModalBuilder builder = [id, name](ModalLayer&) -> QWidget* { return new SeedView(new SeedState(id), name); };
    ModalOptions options;
    options.maxWidth = 760;
    options.showCloseButton = false;
    auto shown = showAppModal<QJsonObject>(this, std::move(builder), options);
    const std::optional<QJsonObject> result = co_await std::move(shown);
    // A dialog closed without a result ends here, with no message and no reload.
    if (!self || !result)
        co_return;
    // The message helper used for refusals also shows this result. With seeded 12 and skipped 3,
    // the text's {seeded} and {skipped} are replaced by "12" and "3".
    warehouse::apiError(this, i18n::tr(L("m2.seedResult"))
                                  .replace(L("{seeded}"), QString::number(asInt(result->value(L("seeded")))))
                                  .replace(L("{skipped}"), QString::number(asInt(result->value(L("skipped"))))));
    // Seeding can change the stock figures, so the state is asked to reload as it is after a saved
    // form.
    auto reload = m_state->reloadAfterWrite();
    co_await std::move(reload);
}

// Asks first, with the warehouse's name as the question's text, and sends the deletion only after
// a yes.
QCoro::Task<> WarehousesScreen::remove(QJsonObject warehouse)
{
    QPointer<WarehousesScreen> self(this);
    ConfirmOptions options;
    options.title = i18n::tr(L("common.deleteQuestion"));
    options.type = ConfirmType::danger;
    auto ask = showAppConfirm(this, asString(warehouse.value(L("warehouse_name"))), i18n::tr(L("common.delete")),
                              i18n::tr(L("common.cancel")), options);
    const bool confirmed = co_await std::move(ask);
    // Either the user declined or the page went away during the question; in both cases nothing is
    // deleted.
    if (!self || !confirmed)
        co_return;
    auto call = m_state->remove(asInt(warehouse.value(L("id"))));
    const std::optional<QString> refusal = co_await std::move(call);
    // A returned text is the reason the deletion was refused; no text means there is nothing to
    // show.
    if (self && refusal)
        warehouse::apiError(this, *refusal);
}

}  // namespace orvo
