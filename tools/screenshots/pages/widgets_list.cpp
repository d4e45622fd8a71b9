// The shared list page over the stand-in's demo list: columns, chips, search, a filter bar,
// selection with the bulk bar, and the page bar; wide (a table) and narrow (cards).

#include "screens.h"

#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "models/paged.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/entity_list_parts.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/filter_bar.h"
#include "widgets/list/filter_bar_panel.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/responsive_table_pane.h"
#include "widgets/views/status_pills.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

using namespace orvo;

namespace {

QString money(const QJsonObject& row)
{
    const QLocale c(QLocale::English);
    return c.toString(asDouble(row.value("amount")), 'f', 2) + QLatin1Char(' ') + asString(row.value("currency"), QStringLiteral("AMD"));
}

QString day(const QJsonObject& row)
{
    const auto when = asDate(row.value("created_at"));
    return when ? i18n::fmtDate(*when) : QStringLiteral("—");
}

QLabel* label(const QString& text, QWidget* parent, const char* tone = nullptr)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    if (tone)
        l->setProperty("tone", QString::fromLatin1(tone));
    return l;
}

// One row as a card of the narrow layout.
QWidget* card(const QJsonObject& row, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* line = new QHBoxLayout(w);
    line->setContentsMargins(12, 12, 16, 12);
    line->setSpacing(12);
    auto* text = new QVBoxLayout;
    text->setSpacing(3);
    auto* name = label(asString(row.value("name")), w);
    QFont bold = name->font();
    bold.setWeight(QFont::DemiBold);
    name->setFont(bold);
    text->addWidget(name);
    text->addWidget(label(asString(row.value("company")) + QStringLiteral("  ·  ") + day(row), w, "muted"));
    line->addLayout(text, 1);
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(statusPill(asString(row.value("status")), w), 0, Qt::AlignRight);
    auto* amount = label(money(row), w);
    amount->setAlignment(Qt::AlignRight);
    right->addWidget(amount, 0, Qt::AlignRight);
    line->addLayout(right);
    return w;
}

QList<TableColumnDef> demoColumns()
{
    TableColumnDef customer;
    customer.label = QStringLiteral("Customer");
    customer.sortKey = QStringLiteral("name");
    customer.cell = [](const QJsonObject& row) {
        TableCell cell(asString(row.value("name")));
        cell.bold = true;
        cell.secondary = asString(row.value("email"));
        return cell;
    };
    TableColumnDef company;
    company.label = QStringLiteral("Company");
    company.sortKey = QStringLiteral("company");
    company.cell = [](const QJsonObject& row) -> TableCell { return asString(row.value("company")); };
    TableColumnDef status;
    status.label = QStringLiteral("Status");
    status.sortKey = QStringLiteral("status");
    status.cell = [](const QJsonObject& row) { return TableCell::pillOf(statusPillStyle(asString(row.value("status")))); };
    TableColumnDef region;
    region.label = QStringLiteral("Region");
    region.cell = [](const QJsonObject& row) {
        TableCell cell(asString(row.value("region")));
        cell.icon = QStringLiteral("place");
        return cell;
    };
    TableColumnDef owner;
    owner.label = QStringLiteral("Owner");
    owner.cell = [](const QJsonObject& row) { return TableCell::mutedText(asString(row.value("owner"))); };
    TableColumnDef items;
    items.label = QStringLiteral("Items");
    items.numeric = true;
    items.cell = [](const QJsonObject& row) -> TableCell { return QString::number(asInt(row.value("items"))); };
    TableColumnDef amount;
    amount.label = QStringLiteral("Amount");
    amount.numeric = true;
    amount.sortKey = QStringLiteral("amount");
    amount.cell = [](const QJsonObject& row) {
        TableCell cell(money(row));
        cell.bold = true;
        return cell;
    };
    TableColumnDef created;
    created.label = QStringLiteral("Created");
    created.sortKey = QStringLiteral("created_at");
    created.cell = [](const QJsonObject& row) { return TableCell::mutedText(day(row)); };
    TableColumnDef actions;
    actions.label = QString();
    actions.width = 96;
    actions.cell = [](const QJsonObject&) {
        TableCell cell;
        cell.actions = {CellAction{QStringLiteral("edit"), QStringLiteral("Edit"), {}, {}},
                        CellAction{QStringLiteral("more_vert"), QStringLiteral("More"), {}, {}}};
        return cell;
    };
    return {customer, company, status, region, owner, items, amount, created, actions};
}

// The demo list page: a page surface holding the list, as the shell's page area would.
struct DemoPage {
    std::unique_ptr<QWidget> page;
    EntityListView* list = nullptr;
};

DemoPage buildDemoPage()
{
    DemoPage demo;
    demo.page = std::make_unique<QWidget>();
    demo.page->setProperty("surface", QStringLiteral("page"));
    demo.page->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(demo.page.get());
    column->setContentsMargins(0, 0, 0, 0);

    FilterFieldDef region;
    region.type = FilterType::select;
    region.key = QStringLiteral("region");
    region.label = QStringLiteral("Region");
    for (const char* r : {"Yerevan", "Gyumri", "Vanadzor", "Dilijan", "Abovyan"})
        region.options.append({QString::fromLatin1(r), QString::fromLatin1(r)});
    FilterFieldDef dates;
    dates.type = FilterType::dateRange;
    dates.key = QStringLiteral("from");
    dates.key2 = QStringLiteral("to");
    dates.label = QStringLiteral("From");
    auto filters = std::make_shared<FilterValues>(FilterValues{{"from", "2025-01-01"}, {"to", "2025-03-31"}});

    EntityListOptions o;
    o.title = QStringLiteral("Demo items");
    o.endpoint = QStringLiteral("/demo-items");
    o.rowBuilder = card;
    o.columns = demoColumns();
    o.quickFilters = {{QStringLiteral("Pending"), QStringLiteral("pending")},
                      {QStringLiteral("Approved"), QStringLiteral("approved")},
                      {QStringLiteral("Paid"), QStringLiteral("paid")},
                      {QStringLiteral("Completed"), QStringLiteral("completed")},
                      {QStringLiteral("Canceled"), QStringLiteral("canceled")}};
    o.extraQuery = [filters]() -> std::optional<QueryMap> { return filters->toQueryMap(); };
    o.selectable = true;
    o.rowId = [](const QJsonObject& row) { return asInt(row.value("id")); };
    o.bulkActionsBuilder = [](QWidget* parent, const SelectedIds&, std::function<void()>) {
        auto* box = new QWidget(parent);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        auto* message = new QPushButton(icons::icon(QStringLiteral("send"), Token::accent), QStringLiteral("Send message"), box);
        message->setProperty("variant", QStringLiteral("text"));
        auto* remove = new QPushButton(icons::icon(QStringLiteral("delete_outline"), QColor(kErrorRgb)), QStringLiteral("Delete"), box);
        remove->setProperty("variant", QStringLiteral("text"));
        row->addWidget(message);
        row->addWidget(remove);
        return box;
    };
    o.initialSort = QStringLiteral("created_at");

    auto* add = new QPushButton(icons::icon(QStringLiteral("add"), QColor(kOnAccentRgb)), QStringLiteral("New item"));
    auto* exportButton = new QPushButton(icons::icon(QStringLiteral("download"), Token::text), QStringLiteral("Export"));
    exportButton->setProperty("variant", QStringLiteral("outlined"));
    auto* filterBar = new FilterBar({region, dates}, [](const FilterValues&) {}, *filters);
    o.headerActions = {filterBar, exportButton, add};

    demo.list = new EntityListView(std::move(o), demo.page.get());
    column->addWidget(demo.list);
    return demo;
}

bool renderDemo(const QString& dir, const QString& file, QSize size)
{
    if (!screens::signIn())
        return false;
    test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    DemoPage demo = buildDemoPage();
    demo.page->resize(size);
    demo.page->show();
    for (int i = 0; i < 100 && (!demo.list->state()->started() || demo.list->state()->loading()); ++i)
        screens::settle(50);
    EntityListState* state = demo.list->state();
    const QList<QJsonObject> rows = state->rows();
    for (int i : {1, 2, 4})
        if (i < rows.size())
            state->setRowSelected(asInt(rows.at(i).value("id")), true);
    return screens::save(demo.page.get(), dir, file, size);
}

// The three-pane table with the first column and the actions kept in place, as the contacts list
// shows it, scrolled sideways and down.
bool renderFrozen(const QString& dir, const QString& file)
{
    if (!screens::signIn())
        return false;
    QueryMap query{{QStringLiteral("limit"), QStringLiteral("60")}};
    const QJsonObject answer = test::runTask(ApiClient::instance().get(QStringLiteral("/demo-items"), query));
    const Paged<QJsonObject> page = readPagedRows(answer);
    auto host = std::make_unique<QWidget>();
    host->setProperty("surface", QStringLiteral("page"));
    host->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(host.get());
    column->setContentsMargins(24, 24, 24, 24);
    auto* frame = new QFrame(host.get());
    frame->setProperty("surface", QStringLiteral("card"));
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(1, 1, 1, 1);
    ResponsiveTableOptions o;
    o.columns = demoColumns();
    o.mobileCardBuilder = card;
    o.rowId = [](const QJsonObject& row) { return asInt(row.value("id")); };
    o.onSelect = [](qint64, bool) {};
    o.onSort = [](const QString&) {};
    o.frozenLeading = 1;
    o.frozenTrailing = true;
    auto* table = new ResponsiveTable(o, frame);
    table->setRows(page.items);
    SelectedIds selected;
    selected.insert(asInt(page.items.value(1).value("id")));
    table->setSelectedIds(selected);
    table->setSort(QStringLiteral("amount"), true);
    inner->addWidget(table);
    new CardCornerMask(frame);
    column->addWidget(frame);
    host->resize(1100, 700);
    host->show();
    screens::settle();
    table->middlePane()->horizontalScrollBar()->setValue(140);
    table->middlePane()->verticalScrollBar()->setValue(300);
    return screens::save(host.get(), dir, file, QSize(1100, 700));
}

// The filter panel as it opens over a list, with a value in each kind of field.
bool renderFilterPanel(const QString& dir, const QString& file)
{
    FilterFieldDef status;
    status.type = FilterType::select;
    status.key = QStringLiteral("status");
    status.label = QStringLiteral("Status");
    status.options = {{QStringLiteral("Pending"), QStringLiteral("pending")}, {QStringLiteral("Paid"), QStringLiteral("paid")}};
    FilterFieldDef text;
    text.type = FilterType::text;
    text.key = QStringLiteral("company");
    text.label = QStringLiteral("Company");
    FilterFieldDef dates;
    dates.type = FilterType::dateRange;
    dates.key = QStringLiteral("from");
    dates.key2 = QStringLiteral("to");
    dates.label = QStringLiteral("Created from");
    auto host = std::make_unique<QWidget>();
    host->setProperty("surface", QStringLiteral("page"));
    host->setAttribute(Qt::WA_StyledBackground);
    auto* bar = new FilterBar({status, text, dates}, [](const FilterValues&) {},
                              {{"status", "paid"}, {"company", "Ararat"}, {"from", "2025-01-01"}}, host.get());
    bar->move(24, 24);
    host->resize(760, 640);
    host->show();
    screens::settle();
    bar->openPanel();
    const bool ok = bar->panel() && screens::save(host.get(), dir, file, QSize(760, 640));
    if (ModalLayer* layer = ModalLayer::topmost(host.get()))
        layer->closeWithoutValue();
    screens::settle();
    return ok;
}

}  // namespace

ORVO_SCREEN_PAGE("widgets-list-frozen", renderFrozen);
ORVO_SCREEN_PAGE("widgets-list-filters", renderFilterPanel);

ORVO_SCREEN_PAGE("widgets-list-wide", [](const QString& dir, const QString& file) {
    return renderDemo(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("widgets-list-narrow", [](const QString& dir, const QString& file) {
    return renderDemo(dir, file, QSize(700, 880));
});
