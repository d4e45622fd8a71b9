// Rendering speed of the list kit, offscreen: the first paint of a page of rows after the data
// arrives (100 and 1,000 rows of 8 columns, through the table alone and through the whole list
// page), and every frame of scrolling through 10,000 rows.
//
//   bench_listkit [repeats]
//
// Prints medians in milliseconds. Targets: 100 rows under one 16 ms frame, 1,000 rows under
// 50 ms, no scrolling frame over 16 ms.

#include "../frame_stats.h"

#include "models/json_readers.h"
#include "platform/platform.h"
#include "theme/theme.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/list/responsive_table_pane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLabel>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace orvo;

namespace {

const char* const kNames[] = {"Anna Hakobyan", "Armen Grigoryan", "Lilit Avetisyan", "Davit Sargsyan",
                              "Sona Mkrtchyan", "Ivan Petrov", "Olga Smirnova", "Tigran Hovhannisyan"};
const char* const kStatuses[] = {"pending", "paid", "completed", "canceled", "processing"};

QJsonObject makeRow(int i)
{
    // Unique texts, as real rows have: no width is known before its row arrives.
    const QString name = QString::fromLatin1(kNames[i % 8]) + QStringLiteral(" %1").arg(i);
    return {{"id", i},
            {"name", name},
            {"email", name.toLower().replace(QLatin1Char(' '), QLatin1Char('.')) + QStringLiteral("%1@example.am").arg(i)},
            {"company", QStringLiteral("Company %1").arg(i)},
            {"status", QString::fromLatin1(kStatuses[i % 5])},
            {"region", i % 2 ? QStringLiteral("Yerevan") : QStringLiteral("Gyumri")},
            {"items", i % 12},
            {"amount", QString::number(1000 + (i * 7919) % 250000) + QStringLiteral(".50")},  // as text, as servers send it
            {"created_at", QStringLiteral("2025-03-%1T10:30:00").arg(1 + i % 28, 2, 10, QLatin1Char('0'))}};
}

QList<QJsonObject> makeRows(int count, int offset = 0)
{
    QList<QJsonObject> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append(makeRow(offset + i + 1));
    return rows;
}

QColor statusColour(const QString& status)
{
    if (status == QLatin1String("pending"))
        return QColor(kWarningRgb);
    if (status == QLatin1String("canceled"))
        return QColor(kNeutralRgb);
    return status == QLatin1String("processing") ? T::accent() : QColor(kSuccessRgb);
}

// Eight columns of the kinds screens use: two-line text, plain text, a pill, an icon, numbers,
// money read from text, a date read from text, and action buttons.
QList<TableColumnDef> columns()
{
    QList<TableColumnDef> c(8);
    c[0].label = QStringLiteral("Customer");
    c[0].sortKey = QStringLiteral("name");
    c[0].cell = [](const QJsonObject& r) {
        TableCell cell(asString(r.value("name")));
        cell.bold = true;
        cell.secondary = asString(r.value("email"));
        return cell;
    };
    c[1].label = QStringLiteral("Company");
    c[1].cell = [](const QJsonObject& r) -> TableCell { return asString(r.value("company")); };
    c[2].label = QStringLiteral("Status");
    c[2].cell = [](const QJsonObject& r) {
        const QString s = asString(r.value("status"));
        return TableCell::pillOf(s, statusColour(s));
    };
    c[3].label = QStringLiteral("Region");
    c[3].cell = [](const QJsonObject& r) {
        TableCell cell(asString(r.value("region")));
        cell.icon = QStringLiteral("place");
        return cell;
    };
    c[4].label = QStringLiteral("Items");
    c[4].numeric = true;
    c[4].cell = [](const QJsonObject& r) -> TableCell { return QString::number(asInt(r.value("items"))); };
    c[5].label = QStringLiteral("Amount");
    c[5].numeric = true;
    c[5].sortKey = QStringLiteral("amount");
    c[5].cell = [](const QJsonObject& r) -> TableCell {
        return QLocale::c().toString(asDouble(r.value("amount")), 'f', 2) + QStringLiteral(" AMD");
    };
    c[6].label = QStringLiteral("Created");
    c[6].cell = [](const QJsonObject& r) {
        const auto when = asDate(r.value("created_at"));
        return TableCell::mutedText(when ? when->toString(QStringLiteral("MMM d, yyyy")) : QString());
    };
    c[7].label = QString();
    c[7].width = 96;
    c[7].cell = [](const QJsonObject&) {
        TableCell cell;
        cell.actions = {CellAction{QStringLiteral("edit"), QStringLiteral("Edit"), {}, {}},
                        CellAction{QStringLiteral("more_vert"), QStringLiteral("More"), {}, {}}};
        return cell;
    };
    return c;
}

ResponsiveTableOptions tableOptions(bool frozen)
{
    ResponsiveTableOptions o;
    o.columns = columns();
    o.mobileCardBuilder = [](const QJsonObject& r, QWidget* parent) { return new QLabel(asString(r.value("name")), parent); };
    o.onRowTap = [](const QJsonObject&) {};
    o.rowId = [](const QJsonObject& r) { return asInt(r.value("id")); };
    o.onSelect = [](qint64, bool) {};
    o.onToggleAll = [] {};
    o.onSort = [](const QString&) {};
    if (frozen) {
        o.frozenLeading = 1;
        o.frozenTrailing = true;
    }
    return o;
}

// The table alone: setRows, then one synchronous paint of the window.
bench::Stats firstPaintTable(int rowCount, int repeats, QSize size)
{
    QWidget window;
    window.resize(size);
    auto* table = new ResponsiveTable(tableOptions(false), &window);
    table->resize(size);
    SelectedIds selected;
    selected.insert(3);
    table->setSelectedIds(selected);
    window.show();
    QCoreApplication::processEvents();
    QList<QList<QJsonObject>> sets;
    for (int i = 0; i < repeats + 2; ++i)
        sets.append(makeRows(rowCount, i * rowCount));
    QList<double> samples;
    for (int i = 0; i < repeats + 2; ++i) {
        QElapsedTimer t;
        t.start();
        table->setRows(sets.at(i));
        window.repaint();
        if (i >= 2)  // the first runs warm what every table warms once (glyphs, icons)
            samples.append(bench::msSince(t));
        QCoreApplication::processEvents();
    }
    return bench::stats(samples);
}

// The whole list page: the answer arrives, the state reads it and the page paints.
QCoro::Task<QJsonObject> answerNow(QJsonObject envelope)
{
    co_return envelope;
}

bench::Stats firstPaintPage(int rowCount, int repeats, QSize size, bool narrow)
{
    QList<QJsonObject> answers;
    for (int i = 0; i < repeats + 2; ++i) {
        QJsonArray rows;
        for (const QJsonObject& r : makeRows(rowCount, i * rowCount))
            rows.append(r);
        answers.append(QJsonObject{{"success", true},
                                   {"data", rows},
                                   {"pagination", QJsonObject{{"page", 1}, {"pages", 40}, {"total", rowCount * 40}}}});
    }
    int turn = 0;

    EntityListStateOptions query;
    query.endpoint = QStringLiteral("/orders");
    query.quickFilters = {{QStringLiteral("Paid"), QStringLiteral("paid")}};
    query.selectable = true;
    query.rowId = [](const QJsonObject& r) { return asInt(r.value("id")); };
    query.pageSize = rowCount;
    auto* state = new EntityListState(query);
    state->setFetcher([&turn, &answers](QString, QueryMap) { return answerNow(answers.at(turn++ % answers.size())); });
    EntityListViewOptions look;
    look.title = QStringLiteral("Orders");
    look.rowBuilder = [](const QJsonObject& r, QWidget* parent) { return new QLabel(asString(r.value("name")), parent); };
    look.columns = columns();
    EntityListView page(state, look);
    page.resize(narrow ? QSize(700, size.height()) : size);
    page.show();
    QCoreApplication::processEvents();  // the first answer arrives here
    QList<double> samples;
    for (int i = 0; i < repeats + 2; ++i) {
        QElapsedTimer t;
        t.start();
        page.state()->reload();  // the answer is at hand: the load completes inside this call
        page.repaint();
        if (i >= 2)
            samples.append(bench::msSince(t));
        QCoreApplication::processEvents();
    }
    return bench::stats(samples);
}

// Every frame of scrolling from the top of 10,000 rows to the bottom, three rows a step.
bench::Stats scrolling(int rowCount, QSize size, bool frozen)
{
    QWidget window;
    window.resize(size);
    auto* table = new ResponsiveTable(tableOptions(frozen), &window);
    table->resize(size);
    table->setSelectedIds(SelectedIds{});
    table->setRows(makeRows(rowCount));
    window.show();
    QCoreApplication::processEvents();
    TablePane* pane = frozen ? table->middlePane() : table->dataTable();
    QScrollBar* bar = pane->verticalScrollBar();
    const int step = 3 * pane->rowHeight(0);
    QList<double> samples;
    for (int value = step; value <= bar->maximum(); value += step) {
        QElapsedTimer t;
        t.start();
        bar->setValue(value);
        // Only what the scroll left to paint, as the event loop would.
        QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
        samples.append(bench::msSince(t));
        QCoreApplication::processEvents();
    }
    return bench::stats(samples);
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::Registry::registerPreferences(std::make_unique<platform::MemoryPreferenceStore>());
    applyAppTheme(QStringLiteral("light"), false);
    const int repeats = argc > 1 ? std::max(3, atoi(argv[1])) : 31;
    const QSize window(1440, 880);

    bench::report("table, 100 rows x 8 columns, first paint", firstPaintTable(100, repeats, window));
    bench::report("table, 1,000 rows x 8 columns, first paint", firstPaintTable(1000, repeats, window));
    bench::report("list page, 100 rows arrive and paint", firstPaintPage(100, repeats, window, false));
    bench::report("list page, 1,000 rows arrive and paint", firstPaintPage(1000, repeats, window, false));
    bench::report("list page narrow (cards), 100 rows", firstPaintPage(100, repeats, window, true));
    bench::report("scrolling 10,000 rows, per frame", scrolling(10000, window, false));
    bench::report("scrolling 10,000 rows, three panes, per frame", scrolling(10000, window, true));
    platform::Registry::reset();
    return 0;
}
