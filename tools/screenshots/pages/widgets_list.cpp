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
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/bulk_action_button.h"
#include "widgets/list/card_corner_mask.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/filter_bar.h"
#include "widgets/list/filter_bar_panel.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/list/responsive_table_pane.h"
#include "widgets/list/table_columns.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/status_pills.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace orvo;

namespace {

// Amounts are written in the English locale whatever the interface language is, so a row with
// 1234.5 and "USD" reads "1,234.50 USD". The code after the number falls back to AMD. Only card()
// uses this text; the table formats its amounts through columns::money.
QString money(const QJsonObject& row)
{
    const QLocale c(QLocale::English);
    return c.toString(asDouble(row.value("amount")), 'f', 2) + QLatin1Char(' ') + asString(row.value("currency"), QStringLiteral("AMD"));
}

// A row without a usable date shows a dash, so the card's second line keeps its form of company,
// dot and day.
QString day(const QJsonObject& row)
{
    const auto when = asDate(row.value("created_at"));
    return when ? i18n::fmtDate(*when) : QStringLiteral("—");
}

// A card's line of text: cut with an ellipsis in a narrow list, as the program's cards do.
QLabel* label(const QString& text, QWidget* parent, const char* tone = nullptr)
{
    auto* l = new ElidedLabel(text, parent);
    // Without a tone the property is left unset, and the label keeps the look of ordinary text.
    if (tone)
        l->setProperty("tone", QString::fromLatin1(tone));
    return l;
}

// The chips of the demo list; the status column names its pills by them.
QList<ListFilter> demoChips()
{
    // The one list of statuses: the quick filters, the status column and statusName() all take it
    // from here. The second string of a pair is compared with a row's "status" field, so it must
    // match the server's value exactly; the first is only shown.
    return {{i18n::tr(QStringLiteral("rec.pending")), QStringLiteral("pending")},
            {i18n::tr(QStringLiteral("rec.approved")), QStringLiteral("approved")},
            {i18n::tr(QStringLiteral("rec.paid")), QStringLiteral("paid")},
            {i18n::tr(QStringLiteral("rec.completed")), QStringLiteral("completed")},
            {i18n::tr(QStringLiteral("rec.canceled")), QStringLiteral("canceled")},
            {QStringLiteral("Archived"), QStringLiteral("archived")}};
}

// The label of a status as the chips name it.
QString statusName(const QString& status)
{
    for (const ListFilter& chip : demoChips())
        if (chip.value == status)
            return chip.label;
    // A status that no chip has gives an empty name, which card() passes on to the pill as it is.
    return {};
}

// One row as a card of the narrow layout.
QWidget* card(const QJsonObject& row, QWidget* parent)
{
    // The signature fits both rowBuilder of the list page and mobileCardBuilder of the bare table,
    // which share this card. The widget belongs to the given parent, and the labels inside belong
    // to the widget.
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
    // The stretch gives all spare width to the text side, so in a narrow list it is the name and
    // company that shrink, while the pill and the amount beside them keep their size.
    line->addLayout(text, 1);
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    const QString status = asString(row.value("status"));
    right->addWidget(statusPill(status, statusName(status), w), 0, Qt::AlignRight);
    // A figure is never cut: it keeps its width.
    auto* amount = ui::plainLabel(money(row), w);
    amount->setAlignment(Qt::AlignRight);
    right->addWidget(amount, 0, Qt::AlignRight);
    line->addLayout(right);
    return w;
}

// The order matters to renderFrozen(): it freezes one leading column, the customer, and the
// trailing one, the actions. Both must stay at the ends of this list. The names given to
// sortedBy() are the row's own field names; "created_at" is also the first sort of the list page
// and "amount" the one set in renderFrozen().
QList<TableColumnDef> demoColumns()
{
    // Built by hand because its cell carries an icon beside the text.
    TableColumnDef region;
    region.label = QStringLiteral("Region");
    region.cell = [](const QJsonObject& row) {
        TableCell cell(asString(row.value("region")));
        cell.icon = QStringLiteral("place");
        return cell;
    };
    const QList<CellAction> actions = {CellAction{QStringLiteral("edit"), QStringLiteral("Edit"), {}, {}},
                                       CellAction{QStringLiteral("more_vert"), QStringLiteral("More"), {}, {}}};
    return {
        columns::avatar(i18n::tr(QStringLiteral("rec.customer")), [](const QJsonObject& row) { return asString(row.value("name")); },
                        QStringLiteral("email"))
            .sortedBy(QStringLiteral("name")),
        columns::text(i18n::tr(QStringLiteral("contacts.company")), QStringLiteral("company")).sortedBy(QStringLiteral("company")),
        columns::status(i18n::tr(QStringLiteral("common.status")), QStringLiteral("status"), demoChips()).sortedBy(QStringLiteral("status")),
        region,
        columns::text(QStringLiteral("Owner"), QStringLiteral("owner"), columns::Tone::muted),
        columns::number(i18n::tr(QStringLiteral("rec.items")), QStringLiteral("items")),
        columns::money(i18n::tr(QStringLiteral("rec.amount")), QStringLiteral("amount"), QStringLiteral("currency")).sortedBy(QStringLiteral("amount")),
        columns::date(i18n::tr(QStringLiteral("rec.createdAt")), QStringLiteral("created_at")).sortedBy(QStringLiteral("created_at")),
        columns::actions(actions),
    };
}

// The demo list page: a page surface holding the list, as the shell's page area would. The list's
// state belongs to the page, as a screen's state object would hold it.
struct DemoPage {
    // Owns everything: the state and the list are children of this widget, so the two plain
    // pointers below are good only as long as it lives. Moving the struct moves the ownership and
    // leaves them valid.
    std::unique_ptr<QWidget> page;
    EntityListState* state = nullptr;
    EntityListView* list = nullptr;
};

// Builds the page but neither sizes nor shows it. Callers may therefore still change the filters
// or options through `state`, then show the page and wait for the rows before they take the
// picture.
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
    FilterFieldDef owner;
    owner.type = FilterType::text;
    owner.key = QStringLiteral("owner");
    owner.label = QStringLiteral("Owner");
    FilterFieldDef dates;
    // A date range is one field with two keys, one for each end. The initial filters and
    // renderFilterPanel() set its ends by these keys, "from" and "to".
    dates.type = FilterType::dateRange;
    dates.key = QStringLiteral("from");
    dates.key2 = QStringLiteral("to");
    dates.label = QStringLiteral("Created from");

    EntityListStateOptions query;
    query.endpoint = QStringLiteral("/demo-items");
    query.quickFilters = demoChips();
    query.filterFields = {region, owner, dates};
    query.initialFilters = {{"from", "2025-01-01"}, {"to", "2025-03-31"}};
    query.selectable = true;
    // Selection works with these ids, so code that selects a row must read its id in the same way,
    // as renderDemo() does.
    query.rowId = [](const QJsonObject& row) { return asInt(row.value("id")); };
    query.initialSort = QStringLiteral("created_at");
    demo.state = new EntityListState(query, demo.page.get());

    EntityListViewOptions look;
    look.title = QStringLiteral("Demo items");
    look.rowBuilder = card;
    look.columns = demoColumns();
    // The ids and the callback are ignored and the buttons are not connected to anything: the bar
    // is here to be seen once rows are selected.
    look.bulkActionsBuilder = [](QWidget* parent, const SelectedIds&, std::function<void()>) {
        auto* box = new QWidget(parent);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(bulkActionButton(QStringLiteral("send"), i18n::tr(QStringLiteral("common.send")), false, box));
        row->addWidget(bulkActionButton(QStringLiteral("delete_outline"), i18n::tr(QStringLiteral("common.delete")), true, box));
        return box;
    };
    auto* add = new QPushButton(icons::icon(QStringLiteral("add"), QColor(kOnAccentRgb)), QStringLiteral("New item"));
    auto* exportButton = new QPushButton(icons::icon(QStringLiteral("download"), Token::text), i18n::tr(QStringLiteral("common.export")));
    exportButton->setProperty("variant", QStringLiteral("outlined"));
    look.headerActions = {exportButton, add};

    // The state has to exist before the view that shows it. `look` is moved from here and must not
    // be read afterwards.
    demo.list = new EntityListView(demo.state, std::move(look), demo.page.get());
    column->addWidget(demo.list);
    return demo;
}

// The demo list when its query finds nothing, or when the server fails: the empty and error
// views of the page.
bool renderDemoState(const QString& dir, const QString& file, bool failing)
{
    if (!screens::signIn())
        return false;
    DemoPage demo = buildDemoPage();
    // The failing case starts from a copy of the current options and adds one query parameter, so
    // endpoint, filters and sort stay as built. The empty case asks for an owner that no row is
    // expected to have.
    if (failing)
        demo.state->setOptions([&] {
            EntityListStateOptions query = demo.state->options();
            query.baseQuery.insert(QStringLiteral("variant"), QStringLiteral("fail"));
            return query;
        }());
    else
        demo.state->applyFilters({{"owner", "Nobody"}});
    const QSize size(1100, 620);
    demo.page->resize(size);
    demo.page->show();
    // Checks started() as well as loading(), because a query that has not begun is not loading
    // either and the loop would end too soon. It gives up after 100 rounds of settle(50), and the
    // page is then saved as it stands.
    for (int i = 0; i < 100 && (!demo.state->started() || demo.state->loading()); ++i)
        screens::settle(50);
    return screens::save(demo.page.get(), dir, file, size);
}

// With `keyboard`, the rows have the keyboard focus and it has moved three rows down.
bool renderDemo(const QString& dir, const QString& file, QSize size, bool keyboard = false)
{
    if (!screens::signIn())
        return false;
    DemoPage demo = buildDemoPage();
    demo.page->resize(size);
    demo.page->show();
    for (int i = 0; i < 100 && (!demo.list->state()->started() || demo.list->state()->loading()); ++i)
        screens::settle(50);
    EntityListState* state = demo.list->state();
    const QList<QJsonObject> rows = state->rows();
    // Positions count from zero: the second, third and fifth rows. The check keeps a short answer
    // in range; with three rows only 1 and 2 are selected.
    for (int i : {1, 2, 4})
        if (i < rows.size())
            state->setRowSelected(asInt(rows.at(i).value("id")), true);
    if (keyboard) {
        // Qt gives a widget the keyboard focus only in the active window, so this has to come
        // before setFocus().
        QApplication::setActiveWindow(demo.page.get());
        auto* table = demo.page->findChild<ResponsiveTable*>();
        QWidget* rowsWidget = nullptr;
        if (table) {
            // The table shows its rows in a different widget for each layout, and the keys must go
            // to the one in use. With no table or no layout yet there is nothing to focus, and the
            // page fails instead of saving a picture without the ring.
            switch (table->currentLayout()) {
            case ResponsiveTable::Layout::narrow: rowsWidget = table->cards(); break;
            case ResponsiveTable::Layout::dataTable: rowsWidget = table->dataTable(); break;
            case ResponsiveTable::Layout::threePane: rowsWidget = table->middlePane(); break;
            case ResponsiveTable::Layout::none: break;
            }
        }
        if (!rowsWidget)
            return false;
        rowsWidget->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(rowsWidget, Qt::Key_Down);
        screens::settle();
    }
    return screens::save(demo.page.get(), dir, file, size);
}

// The three-pane table with the first column and the actions kept in place, as the contacts list
// shows it, scrolled sideways and down.
bool renderFrozen(const QString& dir, const QString& file)
{
    if (!screens::signIn())
        return false;
    QueryMap query{{QStringLiteral("limit"), QStringLiteral("60")}};
    // Fetches the rows directly, without an EntityListState, and has the whole answer before the
    // table is built, so no waiting loop is needed here.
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
    // Selection and sort do nothing when clicked; the marks in the picture come from
    // setSelectedIds() and setSort() below.
    o.onSelect = [](qint64, bool) {};
    o.onSort = [](const QString&) {};
    o.frozenLeading = 1;
    o.frozenTrailing = true;
    auto* table = new ResponsiveTable(o, frame);
    table->setRows(page.items);
    SelectedIds selected;
    // value(1) gives an empty object when there are fewer than two rows, where at(1) would be out
    // of range.
    selected.insert(asInt(page.items.value(1).value("id")));
    table->setSelectedIds(selected);
    table->setSort(QStringLiteral("amount"), true);
    inner->addWidget(table);
    new CardCornerMask(frame);
    column->addWidget(frame);
    host->resize(1100, 700);
    host->show();
    screens::settle();
    // Scrolled only after the page is shown and settled: a scroll bar cuts a value to its range,
    // and before the layout is done that range may still be empty, which would leave the table at
    // its start.
    table->middlePane()->horizontalScrollBar()->setValue(140);
    table->middlePane()->verticalScrollBar()->setValue(300);
    return screens::save(host.get(), dir, file, QSize(1100, 700));
}

// The demo list's filter panel as it opens over the list, with a value in each kind of field.
bool renderFilterPanel(const QString& dir, const QString& file)
{
    if (!screens::signIn())
        return false;
    DemoPage demo = buildDemoPage();
    // Set before the page is shown, so the rows and the panel's fields both start from these
    // values. The date range gets only its first end.
    demo.state->applyFilters({{"region", "Gyumri"}, {"owner", "Davit Sargsyan"}, {"from", "2025-01-01"}});
    demo.page->resize(screens::kWindowSize);
    demo.page->show();
    for (int i = 0; i < 100 && (!demo.state->started() || demo.state->loading()); ++i)
        screens::settle(50);
    FilterBar* bar = demo.list->filterBar();
    if (!bar)
        return false;
    bar->openPanel();
    screens::settle();
    // The result is kept instead of returned at once, so that the panel is closed whether or not
    // the picture was saved.
    const bool ok = bar->panel() && screens::save(demo.page.get(), dir, file);
    if (ModalLayer* layer = ModalLayer::topmost(demo.page.get()))
        layer->closeWithoutValue();
    // Lets the closing finish while the page still exists; `demo` is destroyed on return.
    screens::settle();
    return ok;
}

}  // namespace

// These two already take just the folder and the file, so they are registered directly. The pages
// below need a lambda to fix the further arguments.
ORVO_SCREEN_PAGE("widgets-list-frozen", renderFrozen);
ORVO_SCREEN_PAGE("widgets-list-filters", renderFilterPanel);
ORVO_SCREEN_PAGE("widgets-list-empty", [](const QString& dir, const QString& file) { return renderDemoState(dir, file, false); });
ORVO_SCREEN_PAGE("widgets-list-error", [](const QString& dir, const QString& file) { return renderDemoState(dir, file, true); });

ORVO_SCREEN_PAGE("widgets-list-wide", [](const QString& dir, const QString& file) {
    return renderDemo(dir, file, screens::kWindowSize);
});

// At 700 wide the table turns to its narrow layout, and the rows are drawn by card().
ORVO_SCREEN_PAGE("widgets-list-narrow", [](const QString& dir, const QString& file) {
    return renderDemo(dir, file, QSize(700, 880));
});

// The rows from the keyboard: the ring on the row the arrows moved to.
ORVO_SCREEN_PAGE("widgets-list-keyboard", [](const QString& dir, const QString& file) {
    return renderDemo(dir, file, screens::kWindowSize, true);
});

// The same three key presses as on the wide page, but sent to the list of cards.
ORVO_SCREEN_PAGE("widgets-list-keyboard-narrow", [](const QString& dir, const QString& file) {
    return renderDemo(dir, file, QSize(700, 880), true);
});
