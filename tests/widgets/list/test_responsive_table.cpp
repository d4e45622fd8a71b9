// The responsive table: the layout by width, the three-pane split and its scroll following, the
// selection column, sort arrows, taps, cell actions and column widths.

#include "app_fixture.h"

#include "models/json_readers.h"
#include "theme/theme.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/list/responsive_table_delegate.h"
#include "widgets/list/responsive_table_pane.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/clickable_row.h"

#include <QLabel>
#include <QScrollBar>

#include <QtTest>

#include <functional>
#include <memory>

using namespace orvo;

namespace {

// Ids start at 1, so the row at index i has the id i + 1: a click on row 3 is expected to report
// 4. Names and amounts follow the id, as in "Customer 4" and 40.
QList<QJsonObject> makeRows(int count)
{
    QList<QJsonObject> rows;
    for (int i = 1; i <= count; ++i)
        rows.append(QJsonObject{{"id", i}, {"name", QStringLiteral("Customer %1").arg(i)}, {"amount", i * 10}});
    return rows;
}

// Without a sort key a click on the title reports nothing. Without a width the column is measured
// from its cells in the data table and gets the default of 170 in the three panes.
TableColumnDef column(const QString& label, const QString& key, std::optional<QString> sortKey = std::nullopt,
                      std::optional<int> width = std::nullopt)
{
    TableColumnDef c;
    c.label = label;
    // The key is captured by value because the cell function runs long after this call has
    // returned.
    c.cell = [key](const QJsonObject& row) -> TableCell { return asString(row.value(key)); };
    c.sortKey = std::move(sortKey);
    c.width = width;
    return c;
}

// The columns differ in their label and share the key "name". Labels count from 0, so with a check
// column in front "Column 0" stands in model column 1.
QList<TableColumnDef> columns(int count)
{
    QList<TableColumnDef> list;
    for (int i = 0; i < count; ++i)
        list.append(column(QStringLiteral("Column %1").arg(i), QStringLiteral("name")));
    return list;
}

// Records what the table reports.
struct Calls {
    QList<qint64> tapped;
    // The row's id and the state the click asks for, not the state it had.
    QList<std::pair<qint64, bool>> selected;
    int toggledAll = 0;
    QStringList sorted;
};

// The callbacks keep the bare pointer, so the Calls object has to outlive the table; the tests
// declare it first for that reason. With selection off, rowId, onSelect and onToggleAll stay
// empty. With it on, the check column still needs a call of setSelectedIds().
ResponsiveTableOptions options(Calls* calls, QList<TableColumnDef> cols, bool selection)
{
    ResponsiveTableOptions o;
    o.columns = std::move(cols);
    o.mobileCardBuilder = [](const QJsonObject& row, QWidget* parent) {
        auto* card = new QLabel(asString(row.value("name")), parent);
        // The layout test finds and counts the cards by this name.
        card->setObjectName(QStringLiteral("card"));
        return card;
    };
    o.onRowTap = [calls](const QJsonObject& row) { calls->tapped.append(asInt(row.value("id"))); };
    if (selection) {
        o.rowId = [](const QJsonObject& row) { return asInt(row.value("id")); };
        o.onSelect = [calls](qint64 id, bool on) { calls->selected.append({id, on}); };
        o.onToggleAll = [calls] { ++calls->toggledAll; };
    }
    o.onSort = [calls](const QString& key) { calls->sorted.append(key); };
    return o;
}

// A column with one "edit" action in each row, which reports the row's id.
TableColumnDef editColumn(std::function<void(qint64)> acted)
{
    TableColumnDef actions;
    actions.label = QStringLiteral("Actions");
    actions.width = 120;
    // The cell does not look at its row, which lets tests call it with an empty object and get the
    // same geometry as the painted cell.
    actions.cell = [acted](const QJsonObject&) {
        TableCell cell;
        CellAction edit;
        edit.icon = QStringLiteral("edit");
        edit.onTap = [acted](const QJsonObject& row, QPoint) { acted(asInt(row.value("id"))); };
        cell.actions = {edit};
        return cell;
    };
    return actions;
}

// The column is the model's, so it counts the check column when there is one. The pane has to show
// that column and the row has to be scrolled into view, or the point does not lie on the cell.
QPoint cellCentre(TablePane* pane, int row, int column)
{
    return pane->visualRect(pane->model()->index(row, column)).center();
}

// Counts the paints of the table panes' row areas.
class RowPaints : public QObject {
public:
    explicit RowPaints(const QList<TablePane*>& panes)
    {
        // A scroll area paints its content on its viewport, so the filter sits there and not on
        // the pane. The entry of 0 also marks the viewport as watched, since eventFilter() counts
        // known keys only.
        for (TablePane* pane : panes) {
            pane->viewport()->installEventFilter(this);
            m_counts.insert(pane->viewport(), 0);
        }
    }
    int total() const
    {
        int sum = 0;
        for (int n : m_counts)
            sum += n;
        return sum;
    }
    int of(TablePane* pane) const { return m_counts.value(pane->viewport()); }
    // The counts go back to 0 but the keys stay: with the keys gone, no later paint would be
    // counted.
    void clear()
    {
        for (auto it = m_counts.begin(); it != m_counts.end(); ++it)
            it.value() = 0;
    }

protected:
    // Returning false lets the paint go on to the widget, so counting changes nothing in what is
    // drawn.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_counts.contains(watched))
            ++m_counts[watched];
        return false;
    }

private:
    QHash<QObject*, int> m_counts;
};

// Runs the event loop until a few passes in a row paint nothing: what the last change asked
// for (posted events and zero timers included) has been drawn.
void settle(const RowPaints& paints)
{
    // Any paint sets the quiet count back to 0. With paints in passes one and two, passes three to
    // five are quiet and the loop ends after five. The cap of 200 ends it for a widget that
    // repaints without end.
    for (int quiet = 0, passes = 0; quiet < 3 && passes < 200; ++passes) {
        const int before = paints.total();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        quiet = paints.total() == before ? quiet + 1 : 0;
    }
}

}  // namespace

// A typical test builds a table from options(), gives it rows, sizes and shows it, and waits for
// the window to be exposed, since column widths, scroll ranges and click points need a shown
// table. It then sends events and compares what Calls has recorded.
class ResponsiveTableTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        test::resetApp();
        // One row of the stripes test applies a dark theme, so the light one is put back before
        // each test and each data row.
        applyAppTheme(QStringLiteral("light"), false);
    }

    // The breakpoint is at 760: one pixel less gives cards, even with frozen columns. From 760 on,
    // a frozen column at either side is enough for the three panes.
    void layoutByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("frozenLeading");
        QTest::addColumn<bool>("frozenTrailing");
        QTest::addColumn<int>("layout");
        QTest::newRow("759 cards") << 759 << 0 << false << int(ResponsiveTable::Layout::narrow);
        QTest::newRow("760 table") << 760 << 0 << false << int(ResponsiveTable::Layout::dataTable);
        QTest::newRow("759 frozen cards") << 759 << 1 << true << int(ResponsiveTable::Layout::narrow);
        QTest::newRow("760 frozen leading") << 760 << 1 << false << int(ResponsiveTable::Layout::threePane);
        QTest::newRow("wide frozen trailing") << 1400 << 0 << true << int(ResponsiveTable::Layout::threePane);
    }

    void layoutByWidth()
    {
        QFETCH(int, width);
        QFETCH(int, frozenLeading);
        QFETCH(bool, frozenTrailing);
        QFETCH(int, layout);
        Calls calls;
        ResponsiveTableOptions o = options(&calls, columns(3), false);
        o.frozenLeading = frozenLeading;
        o.frozenTrailing = frozenTrailing;
        ResponsiveTable table(o);
        table.setRows(makeRows(5));
        table.resize(width, 500);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QCOMPARE(int(table.currentLayout()), layout);
        // Only the panes of the table's kind are made: one table, or three with frozen columns.
        const bool frozen = frozenLeading > 0 || frozenTrailing;
        // This holds in the card layout too: at 759 with frozen columns the three panes exist
        // although cards are shown.
        QCOMPARE(table.findChildren<TablePane*>().size(), frozen ? 3 : 1);
        if (layout == int(ResponsiveTable::Layout::narrow)) {
            QCOMPARE(table.cards()->rowCount(), 5);
            QCOMPARE(table.findChildren<QLabel*>(QStringLiteral("card")).size(), 5);
        } else {
            QVERIFY(table.findChildren<QLabel*>(QStringLiteral("card")).isEmpty());  // cards are made only when shown
        }
        // Crossing the breakpoint switches the layout.
        table.resize(width >= 760 ? 700 : 900, 500);
        QVERIFY(table.currentLayout() != ResponsiveTable::Layout(layout));
        // The other kind's panes are made when asked for, once.
        TablePane* other = frozen ? table.dataTable() : table.middlePane();
        QVERIFY(other);
        QCOMPARE(frozen ? table.dataTable() : table.middlePane(), other);
        QCOMPARE(table.findChildren<TablePane*>().size(), 4);
        // The rows were set before this pane existed, so it has to pick them up when it is made.
        QCOMPARE(other->model()->rowCount(), 5);
    }

    // An empty pane is written with its last column one below its first, as in 2, 1 or 0, -1, so a
    // loop from first to last does nothing.
    void splitColumns_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("leading");
        QTest::addColumn<bool>("trailing");
        QTest::addColumn<QList<int>>("panes");  // left, middle and right as first/last pairs
        QTest::newRow("contacts") << 6 << 1 << true << QList<int>{0, 0, 1, 4, 5, 5};
        // Three leading columns of two are cut to two: the left pane takes 0 to 1, and the middle
        // starts at 2 and ends at 1, which is empty.
        QTest::newRow("more leading than columns") << 2 << 3 << false << QList<int>{0, 1, 2, 1, 0, -1};
        // Both sides claim the one column. The leading side wins and the right pane stays empty,
        // so a column is not shown twice.
        QTest::newRow("single leading and trailing") << 1 << 1 << true << QList<int>{0, 0, 1, 0, 0, -1};
        QTest::newRow("trailing only") << 3 << 0 << true << QList<int>{0, -1, 0, 1, 2, 2};
        QTest::newRow("negative leading") << 3 << -2 << false << QList<int>{0, -1, 0, 2, 0, -1};
    }

    void splitColumns()
    {
        QFETCH(int, count);
        QFETCH(int, leading);
        QFETCH(bool, trailing);
        QFETCH(QList<int>, panes);
        // The namespace is needed: the test slot has the same name and would hide the free
        // function inside this class.
        const PaneSplit s = orvo::splitColumns(count, leading, trailing);
        QCOMPARE((QList<int>{s.leftFirst, s.leftLast, s.middleFirst, s.middleLast, s.rightFirst, s.rightLast}), panes);
    }

    // A follower moves when it is more than half a pixel away, and its target is held between 0
    // and its own maximum: a leader at 1200 takes a follower with a maximum of 800 to 800.
    void followOffset_data()
    {
        QTest::addColumn<double>("leader");
        QTest::addColumn<double>("follower");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("expected");  // -1: does not move
        QTest::newRow("moves") << 300.0 << 0.0 << 1000.0 << 300.0;
        QTest::newRow("0.4 apart stays") << 300.4 << 300.0 << 1000.0 << -1.0;
        // 300.5 and 300.0 have exact binary values, so the difference is exactly 0.5 and the row
        // settles that the limit itself does not move the follower.
        QTest::newRow("0.5 apart stays") << 300.5 << 300.0 << 1000.0 << -1.0;
        QTest::newRow("0.6 apart moves") << 300.6 << 300.0 << 1000.0 << 300.6;
        QTest::newRow("clamped to the end") << 1200.0 << 0.0 << 800.0 << 800.0;
        QTest::newRow("clamped to 0") << -5.0 << 10.0 << 100.0 << 0.0;
    }

    void followOffset()
    {
        QFETCH(double, leader);
        QFETCH(double, follower);
        QFETCH(double, max);
        QFETCH(double, expected);
        const auto offset = orvo::followOffset(leader, follower, max);
        // -1 can stand for "does not move" because a real offset is held at 0 or more.
        QCOMPARE(offset.value_or(-1.0), expected);
    }

    void threePaneFollowsAndSplits()
    {
        Calls calls;
        QList<TableColumnDef> cols = columns(6);
        // The third definition becomes model column 3, behind the check column, which is why the
        // width is read back there and the default at column 4.
        cols[2].width = 240;
        ResponsiveTableOptions o = options(&calls, cols, true);
        o.frozenLeading = 1;
        o.frozenTrailing = true;
        ResponsiveTable table(o);
        table.setRows(makeRows(200));
        // The empty set is not the same as no call: without it the selection is off, the check
        // column is missing and the column numbers below are one too high.
        table.setSelectedIds(SelectedIds{});
        table.resize(900, 600);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QCOMPARE(table.currentLayout(), ResponsiveTable::Layout::threePane);

        // Model column 0 is the check column; definitions start at 1.
        QCOMPARE(table.leftPane()->visibleColumns(), (QList<int>{0, 1}));
        QCOMPARE(table.middlePane()->visibleColumns(), (QList<int>{2, 3, 4, 5}));
        QCOMPARE(table.rightPane()->visibleColumns(), QList<int>{6});
        // One data column at the default of 170 plus the check column of 52.
        QCOMPARE(table.leftPane()->width(), 170 + 52);
        QCOMPARE(table.rightPane()->width(), 170);
        QCOMPARE(table.middlePane()->columnWidth(3), 240);  // its own width
        QCOMPARE(table.middlePane()->columnWidth(4), 170);  // the default

        QScrollBar* middle = table.middlePane()->verticalScrollBar();
        // With a smaller range setValue(300) would be cut to the maximum, and the comparisons with
        // 300 would fail for a reason other than the following.
        QVERIFY(middle->maximum() > 300);
        middle->setValue(300);
        QCOMPARE(table.leftPane()->verticalScrollBar()->value(), 300);
        QCOMPARE(table.rightPane()->verticalScrollBar()->value(), 300);
        // At the very end the ranges have to agree: a frozen pane with a shorter one would stop
        // early and its rows would stand out of line with the middle.
        middle->setValue(middle->maximum());
        QCOMPARE(table.leftPane()->verticalScrollBar()->value(), middle->maximum());

        // The middle header strip follows the body sideways.
        QScrollBar* sideways = table.middlePane()->horizontalScrollBar();
        // The middle columns need 170 + 240 + 170 + 170 = 750 pixels. Of the 900, the left pane
        // takes 222 and the right one 170, which leaves at most 508, so there is room to move by
        // 120.
        QVERIFY(sideways->maximum() > 0);
        sideways->setValue(120);
        QCOMPARE(table.middlePane()->tableHeader()->offset(), 120);

        // A wheel turn over a frozen pane scrolls the middle pane, and the panes follow it.
        middle->setValue(0);
        // An angle of -120 is one notch towards the user, which scrolls down. The event goes
        // straight to the left pane's viewport, as it would with the pointer over it.
        QWheelEvent wheel(QPointF(50, 100), table.leftPane()->viewport()->mapToGlobal(QPointF(50, 100)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(table.leftPane()->viewport(), &wheel);
        QVERIFY(middle->value() > 0);
        QCOMPARE(table.leftPane()->verticalScrollBar()->value(), middle->value());

        // Taps: left and middle panes tap the row, the right pane does not.
        middle->setValue(0);
        QTest::mouseClick(table.middlePane()->viewport(), Qt::LeftButton, {}, cellCentre(table.middlePane(), 0, 3));
        QTest::mouseClick(table.leftPane()->viewport(), Qt::LeftButton, {}, cellCentre(table.leftPane(), 1, 1));
        QTest::mouseClick(table.rightPane()->viewport(), Qt::LeftButton, {}, cellCentre(table.rightPane(), 2, 6));
        QCOMPARE(calls.tapped, (QList<qint64>{1, 2}));
        // Row 3 has the id 4. A click on its box asks for the selection and is no row tap, so the
        // number of taps stays at two.
        QTest::mouseClick(table.leftPane()->viewport(), Qt::LeftButton, {}, cellCentre(table.leftPane(), 3, 0));
        QCOMPARE(calls.selected, (QList<std::pair<qint64, bool>>{{4, true}}));
        QCOMPARE(calls.tapped.size(), 2);
    }

    // Without rows the three panes show their header row alone: every column's header in its
    // pane, the select-all box unticked, and no row under it.
    void threePaneWithoutRowsShowsTheHeaderAlone()
    {
        Calls calls;
        ResponsiveTableOptions o = options(&calls, columns(4), true);
        o.frozenLeading = 1;
        o.frozenTrailing = true;
        ResponsiveTable table(o);
        table.setRows({});
        table.setSelectedIds(SelectedIds{});
        table.resize(900, 500);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QCOMPARE(table.currentLayout(), ResponsiveTable::Layout::threePane);
        QCOMPARE(table.model()->rowCount(), 0);
        // With no rows there is no unticked one either; the empty table still has to count as not
        // all checked.
        QVERIFY(!table.model()->allChecked());
        // Four definitions and the check column make model columns 0 to 4: the check column goes
        // with the leading one to the left, the last to the right, and two remain in the middle.
        const QList<std::pair<TablePane*, QList<int>>> panes{
            {table.leftPane(), {0, 1}}, {table.middlePane(), {2, 3}}, {table.rightPane(), {4}}};
        for (const auto& [pane, shown] : panes) {
            QCOMPARE(pane->visibleColumns(), shown);
            QVERIFY(pane->tableHeader()->isVisible());
            QCOMPARE(pane->tableHeader()->height(), 46);
            // No row lies at the top of the row area, which is how an empty pane differs from one
            // scrolled to its start.
            QCOMPARE(pane->rowAt(0), -1);
            QCOMPARE(pane->verticalScrollBar()->maximum(), 0);
        }
        QCOMPARE(table.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Column 0"));
    }

    void dataTableSelectionAndSort()
    {
        Calls calls;
        // "Note" has no sort key, which the clicks on the titles below depend on.
        QList<TableColumnDef> cols = {column("Name", "name", QStringLiteral("name")), column("Note", "name"),
                                      column("Amount", "amount", QStringLiteral("amount"))};
        cols[2].numeric = true;
        ResponsiveTable table(options(&calls, cols, true));
        table.setRows(makeRows(3));
        SelectedIds selected;
        selected.insert(2);
        table.setSelectedIds(selected);
        // The sort is given by key, and the table finds the column itself: "amount" is the third
        // definition and so model column 3.
        table.setSort(QStringLiteral("amount"), false);
        table.resize(1000, 400);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        TablePane* pane = table.dataTable();
        QCOMPARE(table.currentLayout(), ResponsiveTable::Layout::dataTable);
        QCOMPARE(table.model()->columnCount(), 4);
        // The sorted column counts the check column.
        QCOMPARE(pane->tableHeader()->sortedColumn(), 3);
        // The selection holds ids, not row numbers: the id 2 ticks row 1 and leaves row 0
        // unticked.
        QCOMPARE(table.model()->data(table.model()->index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(table.model()->data(table.model()->index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // The role may carry a vertical alignment as well, so the right flag is masked out before
        // it is compared.
        QCOMPARE(table.model()->data(table.model()->index(0, 3), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));

        TableHeader* header = pane->tableHeader();
        // Points are in the header viewport's coordinates, so a section's position already takes
        // sideways scrolling into account.
        auto headerPoint = [header](int section) {
            return QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
        };
        // The title of the check column stands for all rows: a click there reports the toggle and
        // no sort.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, headerPoint(0));
        QCOMPARE(calls.toggledAll, 1);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, headerPoint(1));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, headerPoint(2));  // no sort key
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, headerPoint(3));
        QCOMPARE(calls.sorted, (QStringList{"name", "amount"}));

        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, cellCentre(pane, 0, 0));
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, cellCentre(pane, 1, 0));
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, cellCentre(pane, 2, 2));
        // Row 0 was unticked and asks to be on; row 1 held the selected id 2 and asks to be off.
        // The click in column 2 of the last row is an ordinary tap for the id 3.
        QCOMPARE(calls.selected, (QList<std::pair<qint64, bool>>{{1, true}, {2, false}}));
        QCOMPARE(calls.tapped, QList<qint64>{3});

        // A key that matches no column marks none.
        table.setSort(QStringLiteral("created_at"), true);
        QCOMPARE(pane->tableHeader()->sortedColumn(), -1);

        // All rows selected ticks the head; no rows unticks it.
        for (qint64 id : {1, 3})
            selected.insert(id);
        table.setSelectedIds(selected);
        QVERIFY(table.model()->allChecked());
        table.setRows({});
        QVERIFY(!table.model()->allChecked());
        QCOMPARE(pane->tableHeader()->count(), 4);  // the head alone
    }

    // Rows that may not be selected keep their box: a click, a tap on the box and Space leave it,
    // and the head counts only the rows that may be selected.
    void rowsThatMayNotBeSelected()
    {
        Calls calls;
        ResponsiveTableOptions o = options(&calls, columns(2), true);
        // Refuses the id 2, which is row 1, so the row in the middle is barred with a selectable
        // one on either side.
        o.maySelect = [](const QJsonObject& row) { return asInt(row.value("id")) != 2; };
        ResponsiveTable table(o);
        table.setRows(makeRows(3));
        table.setSelectedIds(SelectedIds{});
        table.resize(1000, 400);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        TablePane* pane = table.dataTable();
        QVERIFY(table.model()->isRowSelectable(0));
        QVERIFY(!table.model()->isRowSelectable(1));
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, cellCentre(pane, 1, 0));
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, cellCentre(pane, 2, 0));
        // Space acts on the key row and needs the keyboard focus. Row 1 is tried first and must
        // stay silent; row 0 then shows that the key does work.
        pane->setFocus();
        pane->setKeyRow(1);
        QTest::keyClick(pane, Qt::Key_Space);
        pane->setKeyRow(0);
        QTest::keyClick(pane, Qt::Key_Space);
        // The order tells the ways apart: 3 came from the click, 1 from the key. Row 1 was tried
        // both ways and left nothing.
        QCOMPARE(calls.selected, (QList<std::pair<qint64, bool>>{{3, true}, {1, true}}));

        SelectedIds selected;
        selected.insert(1);
        selected.insert(3);
        table.setSelectedIds(selected);
        // The ids 1 and 3 are enough for a ticked head, because the id 2 can never be selected and
        // does not count.
        QVERIFY(table.model()->allChecked());
        // With no selectable row nothing is left to tick, and the head stays unticked as it does
        // for an empty table. The model answers this without the table being shown.
        o.maySelect = [](const QJsonObject&) { return false; };
        ResponsiveTable none(o);
        none.setRows(makeRows(2));
        none.setSelectedIds(SelectedIds{});
        QVERIFY(!none.model()->allChecked());
    }

    // Each row but the first leaves out one of the three parts, so each part is shown to be needed
    // by itself.
    void selectionNeedsAllThree_data()
    {
        QTest::addColumn<bool>("rowId");
        QTest::addColumn<bool>("selectedIds");
        QTest::addColumn<bool>("onSelect");
        QTest::newRow("all given") << true << true << true;
        QTest::newRow("no rowId") << false << true << true;
        QTest::newRow("no selected ids") << true << false << true;
        QTest::newRow("no onSelect") << true << true << false;
    }

    void selectionNeedsAllThree()
    {
        QFETCH(bool, rowId);
        QFETCH(bool, selectedIds);
        QFETCH(bool, onSelect);
        Calls calls;
        ResponsiveTableOptions o = options(&calls, columns(2), true);
        if (!rowId)
            o.rowId = {};
        if (!onSelect)
            o.onSelect = {};
        ResponsiveTable table(o);
        table.setRows(makeRows(2));
        // Leaving the call out is the case under test; an empty set would count as given and turn
        // the selection on.
        if (selectedIds)
            table.setSelectedIds(SelectedIds{});
        const bool on = rowId && selectedIds && onSelect;
        QCOMPARE(table.selectionOn(), on);
        // The check column adds one to the two definitions when the selection is on, and is
        // missing entirely when it is off.
        QCOMPARE(table.model()->columnCount(), on ? 3 : 2);
    }

    void cellActionsAreNotRowTaps()
    {
        Calls calls;
        QList<qint64> acted;
        const TableColumnDef actions = editColumn([&acted](qint64 id) { acted.append(id); });
        QList<TableColumnDef> cols = {column("Name", "name"), actions};
        ResponsiveTable table(options(&calls, cols, false));
        table.setRows(makeRows(2));
        table.resize(900, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        TablePane* pane = table.dataTable();
        const QRect cell = pane->visualRect(pane->model()->index(1, 1));
        // The delegate is asked where it puts the icon, so the test does not depend on paddings.
        // There is no check column here, so the actions stand in model column 1.
        const CellGeometry g = pane->cellDelegate()->geometry(actions.cell({}), cell, Qt::AlignLeft);
        QCOMPARE(g.actions.size(), 1);
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, g.actions.first().center());
        QCOMPARE(acted, QList<qint64>{2});
        QVERIFY(calls.tapped.isEmpty());
        // Eight pixels left of the icon is still the same cell: the icon takes the click, the rest
        // of the cell belongs to the row.
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, QPoint(g.actions.first().left() - 8, cell.center().y()));
        QCOMPARE(calls.tapped, QList<qint64>{2});
    }

    // A double click is one press: the row is tapped, the action run or the title sorted once
    // (the first may be waiting for the server), while a check box flips and flips back.
    void aDoubleClickIsOnePress_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("row tap") << "row" << QStringList{"tap 2"};
        QTest::newRow("cell action") << "action" << QStringList{"act 2"};
        QTest::newRow("card") << "card" << QStringList{"tap 2"};
        QTest::newRow("sortable title") << "title" << QStringList{"sort name"};
        QTest::newRow("check box") << "check" << QStringList{"select 2 on", "select 2 on"};
    }

    void aDoubleClickIsOnePress()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, expected);
        // All callbacks write into one list, so a tap that comes along with an action or a sort
        // would show as an extra entry.
        QStringList seen;
        const TableColumnDef actions = editColumn([&seen](qint64 id) { seen.append(QStringLiteral("act %1").arg(id)); });
        ResponsiveTableOptions o;
        o.columns = {column("Name", "name", QStringLiteral("name")), actions};
        // The card is a ClickableRow and not a label, because the handling of the second press is
        // what the card case tests.
        o.mobileCardBuilder = [](const QJsonObject&, QWidget* parent) -> QWidget* {
            auto* card = new ClickableRow(parent);
            card->setObjectName(QStringLiteral("card"));
            card->setMinimumHeight(48);
            return card;
        };
        o.onRowTap = [&seen](const QJsonObject& row) { seen.append(QStringLiteral("tap %1").arg(asInt(row.value("id")))); };
        o.rowId = [](const QJsonObject& row) { return asInt(row.value("id")); };
        // The screen's copy of the selection is what it was: each press asks for the same change.
        o.onSelect = [&seen](qint64 id, bool on) { seen.append(QStringLiteral("select %1 %2").arg(id).arg(on ? "on" : "off")); };
        o.onSort = [&seen](const QString& key) { seen.append(QStringLiteral("sort ") + key); };
        // 500 lies under the breakpoint of 760 and gives cards, 1000 lies above it and gives the
        // data table.
        auto window = test::makeWindow({target == "card" ? 500 : 1000, 400});
        auto* table = new ResponsiveTable(o, window.get());
        table->setRows(makeRows(3));
        table->setSelectedIds(SelectedIds{});
        table->resize(window->size());
        table->show();
        if (target == "card") {
            QTRY_COMPARE(table->currentLayout(), ResponsiveTable::Layout::narrow);
            for (const QJsonObject& row : makeRows(3)) {
                auto* card = qobject_cast<ClickableRow*>(table->cards()->rowView(asInt(row.value("id")) - 1));
                QVERIFY(card);
                // The builder returns a bare row, so the test connects the tap here. The row is
                // captured by value because the loop variable is gone when the signal comes.
                connect(card, &ClickableRow::activated, table, [table, row] { table->options().onRowTap(row); });
            }
            QWidget* card = table->cards()->rowView(1);
            QTRY_VERIFY(card->isVisible() && card->height() > 0);
            test::doubleClick(card, card->rect().center());
        } else {
            QTRY_COMPARE(table->currentLayout(), ResponsiveTable::Layout::dataTable);
            TablePane* pane = table->dataTable();
            // The rows are laid out once the pane has its size.
            QTRY_VERIFY(pane->viewport()->rect().contains(cellCentre(pane, 2, 2)));
            QWidget* at = pane->viewport();
            // The default target is the name in model column 1 of row 1, the id 2; the action is
            // in column 2 and the check box in column 0 of the same row.
            QPoint point = cellCentre(pane, 1, 1);
            if (target == "action") {
                const QRect cell = pane->visualRect(pane->model()->index(1, 2));
                point = pane->cellDelegate()->geometry(actions.cell({}), cell, Qt::AlignLeft).actions.first().center();
            } else if (target == "check") {
                point = cellCentre(pane, 1, 0);
            } else if (target == "title") {
                TableHeader* header = pane->tableHeader();
                at = header->viewport();
                point = QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2);
            }
            test::doubleClick(at, point);
        }
        QCOMPARE(seen, expected);
    }

    void aClampedCellShowsItsWholeTextInsteadOfATap()
    {
        Calls calls;
        TableColumnDef note;
        note.label = QStringLiteral("Note");
        note.width = 240;
        note.cell = [](const QJsonObject& row) {
            // "Customer 1" has ten characters and fits the limit of 40; "Customer 2" meets a limit
            // of 5 and is cut.
            return TableCell::clamped(asString(row.value("name")), asInt(row.value("id")) == 1 ? 40 : 5, 10);
        };
        auto window = test::makeWindow({900, 400});
        auto* table = new ResponsiveTable(options(&calls, {note}, false), window.get());
        table->setRows(makeRows(2));  // "Customer 1" whole; "Customer 2" cut to "Custo", then "…"
        table->resize(900, 300);
        table->show();
        QTRY_COMPARE(table->currentLayout(), ResponsiveTable::Layout::dataTable);
        TablePane* pane = table->dataTable();
        // wholeText is set for a cut cell alone, so it tells whether a click opens the dialog or
        // taps the row.
        QVERIFY(!table->model()->cell(0, 0).wholeText);
        QCOMPARE(table->model()->cell(1, 0).text, QStringLiteral("Custo"));

        // A whole text is an ordinary row tap.
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, cellCentre(pane, 0, 0));
        QCOMPARE(calls.tapped, QList<qint64>{1});
        QVERIFY(!ModalLayer::topmost(window.get()));

        // A cut text opens whole in a dialog, and is no row tap.
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, cellCentre(pane, 1, 0));
        QCOMPARE(calls.tapped, QList<qint64>{1});
        QTRY_VERIFY(ModalLayer::topmost(window.get()));
        // The search starts at the window and not at the table, because the dialog is a layer over
        // the window; that is also why this test makes one.
        auto* whole = window->findChild<QLabel*>(QStringLiteral("clampTextWhole"));
        QVERIFY(whole);
        QCOMPARE(whole->text(), QStringLiteral("Customer 2"));
        ModalLayer::topmost(window.get())->closeWithoutValue();
    }

    void columnWidths()
    {
        Calls calls;
        QList<TableColumnDef> cols = columns(12);
        // The longest text is in the second row, so a table that measured just the first row would
        // come out too narrow.
        cols[0].cell = [](const QJsonObject& row) -> TableCell {
            return asInt(row.value("id")) == 2 ? QStringLiteral("A much longer text than the others in this column")
                                                : QStringLiteral("short");
        };
        cols[1].width = 90;
        ResponsiveTable table(options(&calls, cols, false));
        table.setRows(makeRows(3));
        table.resize(800, 300);  // narrower than the columns: nothing is stretched
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        TablePane* pane = table.dataTable();
        const TableCellDelegate* delegate = pane->cellDelegate();
        // The width is exactly that of the widest cell. This holds because the twelve columns need
        // more than the 800 pixels; with room to spare the column would be stretched.
        QCOMPARE(pane->columnWidth(0), delegate->naturalWidth(table.model()->cell(1, 0)));
        QCOMPARE(pane->columnWidth(1), 90);
        QVERIFY(pane->horizontalScrollBar()->maximum() > 0);

        // Wider than the columns: the table fills the space, fixed widths stay.
        ResponsiveTable wide(options(&calls, {column("A", "name"), column("B", "name", std::nullopt, 100)}, false));
        wide.setRows(makeRows(3));
        wide.resize(1200, 300);
        wide.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wide));
        TablePane* widePane = wide.dataTable();
        QCOMPARE(widePane->columnWidth(1), 100);
        QCOMPARE(widePane->columnWidth(0) + widePane->columnWidth(1), widePane->viewport()->width());
    }

    // A text of 100,000 characters is measured and painted as the head a cell can show, and its tool
    // tip too: measured whole it would stop the window.
    void longTextsAreBoundBeforeTheyAreMeasured()
    {
        Calls calls;
        const QString longText = QString(100000, QLatin1Char('w'));
        QList<TableColumnDef> cols = columns(2);
        cols[0].cell = [longText](const QJsonObject&) -> TableCell {
            // The three texts are equal at first, so differences in the result come from the
            // bounds: text and secondary get the row bound, the tool tip the one for long texts.
            TableCell cell(longText);
            cell.secondary = longText;
            cell.toolTip = longText;
            return cell;
        };
        ResponsiveTable table(options(&calls, cols, false));
        table.setRows(makeRows(2));
        const TableCell cell = table.model()->cell(0, 0);
        QCOMPARE(cell.text, ui::boundForDisplay(longText, ui::kRowTextBound));
        QCOMPARE(cell.secondary, ui::boundForDisplay(longText, ui::kRowTextBound));
        QCOMPARE(cell.toolTip, ui::boundForDisplay(longText, ui::kLongTextBound));
        table.resize(800, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        TablePane* pane = table.dataTable();
        // The column is measured from the cell the model hands out, which is already cut, and not
        // from the definition's full text.
        QCOMPARE(pane->columnWidth(0), pane->cellDelegate()->naturalWidth(cell));
    }

    void spreadColumnWidths_data()
    {
        QTest::addColumn<QList<int>>("own");       // each column's own width
        QTest::addColumn<QList<int>>("fixed");     // 1: the width is fixed
        QTest::addColumn<QList<int>>("shares");
        QTest::addColumn<int>("room");
        QTest::addColumn<QList<int>>("widths");
        // The widths sum to 250, which leaves 101 of 351. The two flexible columns get 50 each and
        // the odd pixel goes to the last: 150, 50, 151.
        QTest::newRow("no shares: the flexible columns alike, the last one the rest")
            << QList<int>{100, 50, 100} << QList<int>{0, 1, 0} << QList<int>{0, 0, 0} << 351 << QList<int>{150, 50, 151};
        QTest::newRow("no shares, all fixed: the last column")
            << QList<int>{100, 50} << QList<int>{1, 1} << QList<int>{0, 0} << 200 << QList<int>{100, 100};
        // 200 pixels are spare and the shares sum to 4: the first column gains 50, the third 150,
        // the one between keeps its 100.
        QTest::newRow("shares 1 and 3, a column without one takes nothing")
            << QList<int>{100, 100, 100} << QList<int>{0, 0, 0} << QList<int>{1, 0, 3} << 500 << QList<int>{150, 100, 250};
        // A fixed width is a start and not a limit once a share is given: of 300 spare pixels two
        // thirds go to the first, 80 + 200 = 280, and 100 to the second.
        QTest::newRow("a fixed column with a share grows from its width")
            << QList<int>{80, 120} << QList<int>{1, 0} << QList<int>{2, 1} << 500 << QList<int>{280, 220};
        QTest::newRow("proportions only: widths 0 and shares 5, 2, 3")
            << QList<int>{0, 0, 0} << QList<int>{1, 1, 1} << QList<int>{5, 2, 3} << 1000 << QList<int>{500, 200, 300};
        QTest::newRow("rounding lands on the last share")
            << QList<int>{0, 0, 0} << QList<int>{1, 1, 1} << QList<int>{1, 1, 1} << 100 << QList<int>{33, 33, 34};
        // 101 spare pixels over two shares give 50 and 51. The rest goes to the last column with a
        // share, not to the last column, which stays at 10.
        QTest::newRow("the last share is not the last column")
            << QList<int>{10, 10, 10} << QList<int>{0, 0, 0} << QList<int>{1, 1, 0} << 131 << QList<int>{60, 61, 10};
        QTest::newRow("narrower than the columns: unchanged")
            << QList<int>{300, 300} << QList<int>{0, 0} << QList<int>{1, 1} << 500 << QList<int>{300, 300};
    }

    void spreadColumnWidths()
    {
        QFETCH(QList<int>, own);
        QFETCH(QList<int>, fixed);
        QFETCH(QList<int>, shares);
        QFETCH(int, room);
        QFETCH(QList<int>, widths);
        QList<TableColumnDef> defs;
        for (qsizetype i = 0; i < own.size(); ++i) {
            // The own widths go to the function as a list of their own. The definition carries a
            // width only where the column is fixed, which is how the two kinds are told apart; a
            // share of 0 is the same as none.
            TableColumnDef def = column(QStringLiteral("C"), QStringLiteral("name"));
            if (fixed.at(i))
                def = def.withWidth(own.at(i));
            defs.append(def.withShare(shares.at(i)));
        }
        QCOMPARE(orvo::spreadColumnWidths(defs, own, room), widths);
    }

    // A table wider than its columns gives the room over their own widths by their shares.
    void sharesInATable()
    {
        Calls calls;
        QList<TableColumnDef> cols{column("Name", "name").withWidth(200).withShare(1), column("Id", "id").withWidth(60),
                                   column("Amount", "amount").withWidth(100).withShare(3)};
        ResponsiveTable table(options(&calls, cols, true));
        table.setSelectedIds(SelectedIds{});
        table.setRows(makeRows(4));
        table.resize(1000, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        TablePane* pane = table.dataTable();
        const int room = pane->viewport()->width() - pane->columnWidth(0);  // the check column keeps its width
        // 360 is the sum of the widths given: 200 + 60 + 100.
        const int spare = room - 360;
        QVERIFY(spare > 0);
        // The quarter is rounded down and the last share takes the remainder. With 585 spare
        // pixels the first gains 146 and the third 439, giving 346, 60 and 539, which again sum to
        // 945.
        QCOMPARE(pane->columnWidth(1), 200 + spare / 4);
        QCOMPARE(pane->columnWidth(2), 60);
        QCOMPARE(pane->columnWidth(3), 100 + spare - spare / 4);
    }

    void stripes_data()
    {
        QTest::addColumn<bool>("striped");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<bool>("dark");
        QTest::newRow("plain") << false << 0.45 << false;
        QTest::newRow("striped") << true << 0.45 << false;
        QTest::newRow("striped at 18 %, a dark theme") << true << 0.18 << true;
    }

    // Odd rows of a striped data table lie on the field colour at the opacity given, even rows
    // on the card colour; without stripes all rows are alike.
    void stripes()
    {
        QFETCH(bool, striped);
        QFETCH(double, opacity);
        QFETCH(bool, dark);
        applyAppTheme(dark ? QStringLiteral("slate") : QStringLiteral("light"), false);
        Calls calls;
        ResponsiveTableOptions o = options(&calls, {column("Name", "name", std::nullopt, 200)}, false);
        o.onRowTap = {};
        o.striped = striped;
        o.stripeOpacity = opacity;
        ResponsiveTable table(o);
        table.setRows(makeRows(4));
        table.resize(900, 400);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        TablePane* pane = table.dataTable();
        const QImage image = pane->viewport()->grab().toImage();
        // Far right of each row: past every text, above the row's bottom line.
        const auto colourOfRow = [&](int row) {
            const QRect band = pane->visualRect(pane->model()->index(row, 0));
            // The image is measured in device pixels and the row in logical ones. At a ratio of 2
            // an image 1800 wide gives 900 - 20 = 880, which is scaled back to 1760 for the
            // lookup.
            return image.pixelColor(QPoint(image.width() / image.devicePixelRatio() - 20, band.center().y()) * image.devicePixelRatio());
        };
        QColor expected = T::card();
        if (striped) {
            // The field colour is mixed over the card colour per channel: at an opacity of 0.45, a
            // field of 0.9 over a card of 1.0 gives 0.405 + 0.55 = 0.955.
            const QColor field = T::field();
            expected = QColor::fromRgbF(field.redF() * opacity + expected.redF() * (1 - opacity),
                                        field.greenF() * opacity + expected.greenF() * (1 - opacity),
                                        field.blueF() * opacity + expected.blueF() * (1 - opacity));
        }
        // Painting rounds each channel to whole steps, so a difference of up to 2 still counts as
        // the same colour.
        const auto near = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
        };
        QVERIFY2(near(colourOfRow(0), T::card()), qPrintable(colourOfRow(0).name()));
        QVERIFY2(near(colourOfRow(2), T::card()), qPrintable(colourOfRow(2).name()));
        QVERIFY2(near(colourOfRow(1), expected), qPrintable(colourOfRow(1).name() + QStringLiteral(" ") + expected.name()));
        QVERIFY2(near(colourOfRow(3), expected), qPrintable(colourOfRow(3).name()));
        if (striped)
            QVERIFY(!near(T::card(), expected));  // the case shows a difference at all
    }

    // A list page shows its table first empty (loading), then the first answer's rows: the rows
    // are painted once, with the scroll bars and column widths they need already in place.
    void theFirstRowsArePaintedOnce_data()
    {
        QTest::addColumn<int>("frozenLeading");
        QTest::addColumn<int>("rows");
        QTest::newRow("data table, one screen") << 0 << 5;
        QTest::newRow("data table, scrolling") << 0 << 200;
        QTest::newRow("three panes, one screen") << 1 << 5;
        QTest::newRow("three panes, scrolling") << 1 << 200;
    }

    void theFirstRowsArePaintedOnce()
    {
        QFETCH(int, frozenLeading);
        QFETCH(int, rows);
        Calls calls;
        QList<TableColumnDef> cols = columns(8);
        // The three panes get fixed widths, while the data table has to measure its columns from
        // the rows, so the first paint there must come after the measuring.
        for (TableColumnDef& c : cols)
            c.width = frozenLeading ? std::optional<int>(170) : std::nullopt;
        ResponsiveTableOptions o = options(&calls, cols, true);
        o.frozenLeading = frozenLeading;
        o.frozenTrailing = frozenLeading > 0;
        ResponsiveTable table(o);
        table.setSelectedIds(SelectedIds{});
        table.resize(1000, 500);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // Only the panes of the layout shown are asked for: the accessors make a pane that does
        // not exist yet, and a hidden one would not paint.
        const QList<TablePane*> panes = frozenLeading ? QList<TablePane*>{table.leftPane(), table.middlePane(), table.rightPane()}
                                                      : QList<TablePane*>{table.dataTable()};
        RowPaints paints(panes);
        // The empty table has to finish drawing first, or its late paints would be counted as
        // paints of the rows.
        settle(paints);

        paints.clear();
        // Both calls come before the event loop runs again, as when a page takes in an answer, so
        // their changes have to end up in a single paint.
        table.setRows(makeRows(rows));
        table.setSelectedIds(SelectedIds{});
        settle(paints);
        // Exactly one is asked for: 0 would mean the rows were not drawn, and 2 that they were
        // first drawn in a state that did not last.
        for (TablePane* pane : panes)
            QCOMPARE(paints.of(pane), 1);
        // What was painted is the settled table: all rows reachable, every pane at the same row.
        TablePane* leader = panes.size() == 1 ? panes.first() : table.middlePane();
        // Five rows fit the height and leave nothing to scroll, 200 do not.
        QCOMPARE(leader->verticalScrollBar()->maximum() > 0, rows == 200);
        for (TablePane* pane : panes)
            QCOMPARE(pane->rowAt(0), 0);
    }

    void cardsAreMadeAsTheListScrolls()
    {
        Calls calls;
        ResponsiveTable table(options(&calls, columns(2), false));
        table.setRows(makeRows(500));
        table.resize(400, 500);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        CardList* cards = table.cards();
        QCOMPARE(cards->rowCount(), 500);
        const int first = cards->builtCount();
        // Some cards are there at once, but not one for each row: a widget per row would make a
        // long list slow to open.
        QVERIFY(first > 0 && first < 500);
        // Each jump to the end has further cards made, which moves the end again, so the jump is
        // repeated until the count is full. The events have to run in between, and the cap of 100
        // stops a list that no longer grows.
        for (int i = 0; i < 100 && cards->builtCount() < 500; ++i) {
            cards->verticalScrollBar()->setValue(cards->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
        }
        QCOMPARE(cards->builtCount(), 500);
        QCOMPARE(qobject_cast<QLabel*>(cards->rowView(499))->text(), QStringLiteral("Customer 500"));
    }

    // A further page joins the rows shown: the reader stays where they were, in either layout,
    // and the new rows are there to scroll to.
    void appendedRowsKeepThePlace_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("cards") << 400;
        QTest::newRow("data table") << 900;
    }
    void appendedRowsKeepThePlace()
    {
        QFETCH(int, width);
        Calls calls;
        ResponsiveTable table(options(&calls, columns(2), false));
        table.setRows(makeRows(25));
        table.resize(width, 400);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        const bool narrow = table.currentLayout() == ResponsiveTable::Layout::narrow;
        QCOMPARE(narrow, width < 760);
        // The two views have different types, so one is cast to the common base for the
        // conditional to compile; the rest of the test then serves both layouts.
        QAbstractScrollArea* area = narrow ? static_cast<QAbstractScrollArea*>(table.cards()) : table.dataTable();
        QScrollBar* bar = area->verticalScrollBar();
        // Cards are made while scrolling, so their end moves and takes several jumps; the data
        // table is at its end after the first.
        for (int i = 0; i < 20 && bar->value() < bar->maximum(); ++i) {
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
        }
        const int before = bar->value();
        QVERIFY(before > 0);

        // Drops the first 25 of 50, which leaves the ids 26 to 50, the page that follows the rows
        // already shown.
        QList<QJsonObject> more = makeRows(50).mid(25);
        table.appendRows(more);
        QCoreApplication::processEvents();
        QCOMPARE(table.rows().size(), 50);
        QCOMPARE(asInt(table.rows().last().value("id")), 50);
        // The place is checked twice: once right after the rows arrive and once when the scroll
        // range has grown, since either step could move the reader.
        QCOMPARE(bar->value(), before);
        QTRY_VERIFY(bar->maximum() > before);
        QCOMPARE(bar->value(), before);
        if (narrow) {
            QCOMPARE(table.cards()->rowCount(), 50);
            // The new cards are not made by the append itself, so the list is scrolled until the
            // last of them exists and can be read.
            for (int i = 0; i < 50 && table.cards()->builtCount() < 50; ++i) {
                bar->setValue(bar->maximum());
                QCoreApplication::processEvents();
            }
            QCOMPARE(qobject_cast<QLabel*>(table.cards()->rowView(49))->text(), QStringLiteral("Customer 50"));
        }
    }
};

QTEST_MAIN(ResponsiveTableTest)
#include "test_responsive_table.moc"
