// The list kit from the keyboard: the row a key moves to, and a table of key presses on a data
// table, the three panes, the narrow cards and the plain rows, with the row the keyboard is on,
// the taps and the selection they cause.

#include "app_fixture.h"

#include "models/json_readers.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/list/responsive_table_pane.h"
#include "widgets/list/row_keys.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {

// Ids count from 1 while row indexes count from 0, so the row at index 2 has id 3. The expected
// taps and selections below all rest on this shift by one.
QList<QJsonObject> makeRows(int count)
{
    QList<QJsonObject> rows;
    for (int i = 1; i <= count; ++i)
        rows.append(QJsonObject{{"id", i}, {"name", QStringLiteral("Customer %1").arg(i)}});
    return rows;
}

// The cell reads the "name" value of whichever row it is given, so all columns built here show the
// same text and differ just in their label.
TableColumnDef nameColumn(const QString& label)
{
    TableColumnDef c;
    c.label = label;
    c.cell = [](const QJsonObject& row) -> TableCell { return asString(row.value("name")); };
    return c;
}

// What the callbacks of tableOptions() record. They keep a pointer to it, so a test declares its
// Calls before the table; locals are destroyed in reverse order and the table goes first.
struct Calls {
    QList<qint64> tapped;
    QList<std::pair<qint64, bool>> selected;
    QList<std::pair<QString, qint64>> actions;
};

// A table of `columnCount` name columns and a last column with two actions; cards are plain
// labels, or rows with the kit's check box when `checkedCards`.
ResponsiveTableOptions tableOptions(Calls* calls, int columnCount)
{
    ResponsiveTableOptions o;
    // The name columns set no width of their own, so the table's default width applies to them.
    for (int i = 0; i < columnCount; ++i)
        o.columns.append(nameColumn(QStringLiteral("Column %1").arg(i)));
    TableColumnDef actions;
    actions.label = QStringLiteral("Actions");
    actions.width = 96;
    // Builds the two actions anew for each row. They record the same name and id pair as the
    // buttons on the cards, so both layouts can be checked through calls.actions.
    actions.cell = [calls](const QJsonObject&) -> TableCell {
        TableCell cell;
        for (const QString& name : {QStringLiteral("edit"), QStringLiteral("delete")}) {
            CellAction action;
            action.icon = name;
            action.toolTip = name;
            // The name is captured by copy, because the action runs long after the loop and its
            // reference are gone. The row comes in as an argument, so nothing of it has to be
            // kept.
            action.onTap = [calls, name](const QJsonObject& row, QPoint) { calls->actions.append({name, asInt(row.value("id"))}); };
            cell.actions.append(action);
        }
        return cell;
    };
    o.columns.append(actions);
    o.mobileCardBuilder = [calls](const QJsonObject& row, QWidget* parent) -> QWidget* {
        auto* card = new QWidget(parent);
        card->setObjectName(QStringLiteral("card"));
        // The fixed height gives the paging test its numbers: a list 300 high shows five cards of
        // 60.
        card->setFixedHeight(60);
        auto* line = new QHBoxLayout(card);
        auto* check = new QCheckBox(card);
        check->setObjectName(QStringLiteral("rowCheck"));
        // The id is copied out now because the handlers run later, when the row reference passed
        // to the builder may no longer be valid.
        const qint64 id = asInt(row.value("id"));
        // The signal is clicked and not toggled: it comes from a press, not from setChecked(), so
        // setting the box from code records nothing. The card as context object ends the
        // connection when the card is deleted.
        QObject::connect(check, &QCheckBox::clicked, card, [calls, id](bool on) { calls->selected.append({id, on}); });
        line->addWidget(check);
        line->addWidget(new QLabel(asString(row.value("name")), card));
        // The card's own buttons are no Tab stops; the menu key reaches them.
        for (const QString& name : {QStringLiteral("edit"), QStringLiteral("delete")}) {
            auto* button = new QToolButton(card);
            button->setToolTip(name);
            // Keeps the keyboard on the card list itself, which handles the row keys, instead of
            // stopping at every button of every card.
            button->setFocusPolicy(Qt::NoFocus);
            QObject::connect(button, &QToolButton::clicked, card, [calls, name, id] { calls->actions.append({name, id}); });
            line->addWidget(button);
        }
        return card;
    };
    o.onRowTap = [calls](const QJsonObject& row) { calls->tapped.append(asInt(row.value("id"))); };
    // The id by which selection knows a row; it is also what onSelect receives.
    o.rowId = [](const QJsonObject& row) { return asInt(row.value("id")); };
    o.onSelect = [calls](qint64 id, bool on) { calls->selected.append({id, on}); };
    // Does nothing, since no test here checks a toggle of all rows.
    o.onToggleAll = [] {};
    return o;
}

using Keys = QList<int>;

// A data table of ten rows on show.
std::unique_ptr<ResponsiveTable> dataTable(Calls* calls)
{
    // Two name columns and the actions column fit into 900 pixels, so callers work with the plain
    // data table and not the three panes. Callers still have to wait until the window is active
    // before they set the focus.
    auto table = std::make_unique<ResponsiveTable>(tableOptions(calls, 2));
    table->setRows(makeRows(10));
    table->resize(900, 400);
    table->show();
    return table;
}

}  // namespace

class ListKeysTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { test::resetApp(); }

    // The rule by itself, without widgets. All rows use a page of 4, the last argument of the call
    // in the test.
    void rowAfterKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected");  // -1: the key is not a row key
        QTest::newRow("down") << int(Qt::Key_Down) << 3 << 10 << 4;
        QTest::newRow("down at the end stays") << int(Qt::Key_Down) << 9 << 10 << 9;
        // -1 as the current row means that there is none yet. Down then enters the list at the top
        // and Up at the bottom.
        QTest::newRow("down from none: first") << int(Qt::Key_Down) << -1 << 10 << 0;
        QTest::newRow("up") << int(Qt::Key_Up) << 3 << 10 << 2;
        QTest::newRow("up at the start stays") << int(Qt::Key_Up) << 0 << 10 << 0;
        QTest::newRow("up from none: last") << int(Qt::Key_Up) << -1 << 10 << 9;
        // One page on from row 1 is 1 + 4 = 5.
        QTest::newRow("page down by a page") << int(Qt::Key_PageDown) << 1 << 10 << 5;
        // 8 + 4 would be 12, which is held at the last row, 9. In the next case 2 - 4 is held at 0
        // in the same way.
        QTest::newRow("page down clamps") << int(Qt::Key_PageDown) << 8 << 10 << 9;
        QTest::newRow("page up clamps") << int(Qt::Key_PageUp) << 2 << 10 << 0;
        QTest::newRow("home") << int(Qt::Key_Home) << 7 << 10 << 0;
        QTest::newRow("end") << int(Qt::Key_End) << 2 << 10 << 9;
        // Row 42 does not exist among 10 rows and is treated like no current row, so Down gives 0
        // and not the last row.
        QTest::newRow("a row past the end comes back") << int(Qt::Key_Down) << 42 << 10 << 0;
        QTest::newRow("letters are not row keys") << int(Qt::Key_A) << 3 << 10 << -1;
        QTest::newRow("no rows") << int(Qt::Key_Down) << -1 << 0 << -1;
    }

    void rowAfterKey()
    {
        QFETCH(int, key);
        QFETCH(int, current);
        QFETCH(int, count);
        QFETCH(int, expected);
        // The orvo:: prefix is needed because this slot has the same name and would hide the
        // function. A key that moves to no row gives an empty optional; -1 can stand for it
        // because it is never a valid row.
        QCOMPARE(orvo::rowAfterKey(key, current, count, 4).value_or(-1), expected);
    }

    // Key presses on each layout of one table: the keyboard's row after them, the rows tapped
    // (Enter) and the selection changes (Space).
    void keysOnEveryLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columnCount");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<int>("keyRow");
        QTest::addColumn<QList<qint64>>("tapped");
        QTest::addColumn<QList<qint64>>("selected");  // ids turned on
        const int enter = Qt::Key_Return;
        const int space = Qt::Key_Space;
        // The same cases run on two layouts. At the default width of 200 set in the test, three
        // name columns and the actions take 3 * 200 + 96 = 696 pixels and fit into 900, while
        // eight take 1696 and do not.
        for (const auto& [name, width, columnCount] : {std::tuple{"table", 900, 3}, std::tuple{"panes", 900, 8}}) {
            const QByteArray n(name);
            // With no key pressed, gaining the focus alone puts the keyboard on row 0. The cases
            // after it start from there.
            QTest::newRow(n + ": focus starts on the first row") << width << columnCount << Keys{} << 0 << QList<qint64>{} << QList<qint64>{};
            // From row 0 two steps lead to row 2, whose id is 3.
            QTest::newRow(n + ": down down enter") << width << columnCount << Keys{Qt::Key_Down, Qt::Key_Down, enter} << 2
                                                  << QList<qint64>{3} << QList<qint64>{};
            // End goes to row 29 and Up to row 28, whose id is 29. The row starts unselected, so
            // Space turns it on.
            QTest::newRow(n + ": end up space") << width << columnCount << Keys{Qt::Key_End, Qt::Key_Up, space} << 28
                                               << QList<qint64>{} << QList<qint64>{29};
            // Home makes the result independent of the page size, which differs between the
            // layouts.
            QTest::newRow(n + ": page down, home, enter") << width << columnCount << Keys{Qt::Key_PageDown, Qt::Key_Home, enter}
                                                         << 0 << QList<qint64>{1} << QList<qint64>{};
            QTest::newRow(n + ": up past the top stays") << width << columnCount << Keys{Qt::Key_Up, Qt::Key_Up} << 0
                                                        << QList<qint64>{} << QList<qint64>{};
        }
        // At a width of 500 the table shows cards. Down leads to row 1, so Enter taps id 2.
        QTest::newRow("cards: down enter taps") << 500 << 3 << Keys{Qt::Key_Down, enter} << 1 << QList<qint64>{2} << QList<qint64>{};
        QTest::newRow("cards: end space selects the last") << 500 << 3 << Keys{Qt::Key_End, space} << 29 << QList<qint64>{}
                                                          << QList<qint64>{30};
        // A page is the five cards of 60 that fit into 300, so the keyboard moves from row 0 to
        // row 5.
        QTest::newRow("cards: page down moves by a page") << 500 << 3 << Keys{Qt::Key_PageDown} << 5 << QList<qint64>{}
                                                         << QList<qint64>{};
    }

    void keysOnEveryLayout()
    {
        QFETCH(int, width);
        QFETCH(int, columnCount);
        QFETCH(Keys, keys);
        QFETCH(int, keyRow);
        QFETCH(QList<qint64>, tapped);
        QFETCH(QList<qint64>, selected);
        Calls calls;
        ResponsiveTableOptions o = tableOptions(&calls, columnCount);
        // One leading column and the trailing actions column stay frozen. In the three-pane layout
        // these are the left and right panes.
        o.frozenLeading = 1;
        o.frozenTrailing = true;
        o.defaultColWidth = 200;
        ResponsiveTable table(o);
        table.setRows(makeRows(30));
        // Starts with nothing selected, so that Space turns a row on and not off.
        table.setSelectedIds(SelectedIds{});
        // 300 high: a page of five cards of 60.
        table.resize(width, 300);
        table.show();
        // hasFocus() is true only in the active window, so an exposed window would not be enough
        // here.
        QVERIFY(QTest::qWaitForWindowActive(&table));
        QWidget* focusTarget = nullptr;
        // Picks the one widget that takes the keys in the current layout. With three panes this is
        // the middle one, which acts for the whole table.
        switch (table.currentLayout()) {
        case ResponsiveTable::Layout::narrow: focusTarget = table.cards(); break;
        case ResponsiveTable::Layout::dataTable: focusTarget = table.dataTable(); break;
        case ResponsiveTable::Layout::threePane: focusTarget = table.middlePane(); break;
        case ResponsiveTable::Layout::none: QFAIL("no layout");
        }
        // Tested as a bit, because policies such as Qt::StrongFocus contain Qt::TabFocus along
        // with other flags.
        QVERIFY(focusTarget->focusPolicy() & Qt::TabFocus);
        // The reason tells the widget that the focus came by keyboard, as it would with a real
        // Tab.
        focusTarget->setFocus(Qt::TabFocusReason);
        QVERIFY(focusTarget->hasFocus());
        for (int key : keys)
            QTest::keyClick(focusTarget, Qt::Key(key));

        if (table.currentLayout() == ResponsiveTable::Layout::narrow) {
            QCOMPARE(table.cards()->keyRow(), keyRow);
            // The ring of the cards is a widget of its own and may appear a moment later, so the
            // test waits for it before comparing its place with the card's.
            QTRY_VERIFY(table.cards()->keyRing()->isVisible());
            QCOMPARE(table.cards()->keyRing()->geometry(), table.cards()->rowView(keyRow)->geometry());
        } else {
            auto* pane = qobject_cast<TablePane*>(focusTarget);
            QCOMPARE(pane->keyRow(), keyRow);
            QVERIFY(pane->keyRingShown());
            // The row is in view.
            QVERIFY(pane->rowViewportPosition(keyRow) >= 0);
            // The lower edge has to fit as well: a row that is cut off at the bottom does not
            // count as in view.
            QVERIFY(pane->rowViewportPosition(keyRow) + pane->rowHeight(keyRow) <= pane->viewport()->height());
            if (table.currentLayout() == ResponsiveTable::Layout::threePane) {
                // The frozen panes show other columns of the same rows. They must share the key
                // row, the ring and the scroll position, or one row would appear at different
                // heights across the table.
                for (TablePane* frozen : {table.leftPane(), table.rightPane()}) {
                    QCOMPARE(frozen->keyRow(), keyRow);
                    QVERIFY(frozen->keyRingShown());
                    QCOMPARE(frozen->verticalScrollBar()->value(), pane->verticalScrollBar()->value());
                }
            }
        }
        QCOMPARE(calls.tapped, tapped);
        QList<qint64> turnedOn;
        // Keeps just the ids that were turned on, in the order of the calls, to match the
        // "selected" column.
        for (const auto& [id, on] : calls.selected)
            if (on)
                turnedOn.append(id);
        QCOMPARE(turnedOn, selected);
    }

    // The ring goes with the focus: Tab out of the table hides it on every pane.
    void ringOnlyWhileFocused()
    {
        Calls calls;
        // Eight name columns are too wide for 900 pixels, so the table splits into three panes.
        ResponsiveTableOptions o = tableOptions(&calls, 8);
        o.frozenLeading = 1;
        o.frozenTrailing = true;
        o.defaultColWidth = 200;
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* table = new ResponsiveTable(o, &window);
        // The next Tab stop after the table, so that the focus has somewhere to go.
        auto* after = new QLineEdit(&window);
        column->addWidget(table);
        column->addWidget(after);
        table->setRows(makeRows(5));
        window.resize(900, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        table->middlePane()->setFocus(Qt::TabFocusReason);
        // The focus is in the middle pane, yet the left one shows the ring too.
        QVERIFY(table->leftPane()->keyRingShown());
        // A single Tab has to leave the table: the three panes together are one stop, and the
        // frozen panes are not visited.
        QTest::keyClick(table->middlePane(), Qt::Key_Tab);
        QVERIFY(after->hasFocus());
        for (TablePane* pane : {table->leftPane(), table->middlePane(), table->rightPane()})
            QVERIFY(!pane->keyRingShown());
    }

    // The menu key offers the row's cell actions; choosing one runs it for that row.
    void menuKeyOpensTheRowsActions()
    {
        Calls calls;
        auto shown = dataTable(&calls);
        ResponsiveTable& table = *shown;
        QVERIFY(QTest::qWaitForWindowActive(&table));
        TablePane* pane = table.dataTable();
        pane->setFocus(Qt::TabFocusReason);
        // Focus starts on row 0, so one Down leads to row 1 with id 2, the id expected below.
        QTest::keyClick(pane, Qt::Key_Down);
        QTest::keyClick(pane, Qt::Key_Menu);
        QMenu* menu = nullptr;
        // The menu appears later, as a child of the pane. The assignment inside the condition
        // repeats the search on each try, and && keeps a null result from being used.
        QTRY_VERIFY((menu = pane->findChild<QMenu*>(QStringLiteral("rowActionsMenu"))) && menu->isVisible());
        QCOMPARE(menu->actions().size(), 2);
        // The menu entry shows the tool tip of the cell action as its text.
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("delete"));
        menu->actions().at(1)->trigger();
        QCOMPARE(calls.actions, (QList<std::pair<QString, qint64>>{{QStringLiteral("delete"), 2}}));
        // Running an action must not count as a tap on the row as well.
        QVERIFY(calls.tapped.isEmpty());
    }

    // On cards the menu key offers the card's buttons; choosing one presses it.
    void menuKeyOffersTheCardsButtons()
    {
        Calls calls;
        ResponsiveTable table(tableOptions(&calls, 2));
        table.setRows(makeRows(5));
        // 500 is narrow enough for the cards, the same width as in the key table above.
        table.resize(500, 400);
        table.show();
        QVERIFY(QTest::qWaitForWindowActive(&table));
        CardList* cards = table.cards();
        cards->setFocus(Qt::TabFocusReason);
        QTest::keyClick(cards, Qt::Key_Down);
        QTest::keyClick(cards, Qt::Key_Menu);
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = cards->findChild<QMenu*>(QStringLiteral("rowActionsMenu"))) && menu->isVisible());
        // Just the two tool buttons are offered. The card's check box is a QAbstractButton too,
        // but it is left out of the menu.
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("delete"));
        menu->actions().at(1)->trigger();
        // The entry went through the button's clicked handler, which recorded the id copied when
        // the card for row 1 was built.
        QCOMPARE(calls.actions, (QList<std::pair<QString, qint64>>{{QStringLiteral("delete"), 2}}));
    }

    // An empty list draws nothing to show the keyboard on, so it is no Tab stop until rows come.
    void emptyListsAreNoStop_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("table") << 900;
        QTest::newRow("cards") << 500;
    }

    void emptyListsAreNoStop()
    {
        QFETCH(int, width);
        Calls calls;
        ResponsiveTable table(tableOptions(&calls, 2));
        table.resize(width, 400);
        table.show();
        // 760 separates the two widths of the data table, 500 and 900. The cast is needed because
        // the two branches are different widget classes, and ?: finds no common pointer type by
        // itself.
        QWidget* rows = width < 760 ? static_cast<QWidget*>(table.cards()) : table.dataTable();
        QCOMPARE(rows->focusPolicy(), Qt::NoFocus);
        table.setRows(makeRows(2));
        // The same widget is asked before and after, so the list must change the policy of the
        // existing view when rows arrive.
        QVERIFY(rows->focusPolicy() & Qt::TabFocus);
        // The way back matters too: a list that becomes empty again, for example after a filter,
        // leaves the Tab order.
        table.setRows({});
        QCOMPARE(rows->focusPolicy(), Qt::NoFocus);
    }

    // New rows keep the keyboard's row inside the list.
    void fewerRowsClampTheKeyRow()
    {
        Calls calls;
        auto shown = dataTable(&calls);
        ResponsiveTable& table = *shown;
        QVERIFY(QTest::qWaitForWindowActive(&table));
        table.dataTable()->setFocus(Qt::TabFocusReason);
        // End puts the keyboard on row 9, an index that no longer exists once three rows are set.
        QTest::keyClick(table.dataTable(), Qt::Key_End);
        QCOMPARE(table.dataTable()->keyRow(), 9);
        table.setRows(makeRows(3));
        // Held at the new last row, 2, and not sent back to the first.
        QCOMPARE(table.dataTable()->keyRow(), 2);
        // Enter proves that the clamped row is really the one in use: row 2 has id 3.
        QTest::keyClick(table.dataTable(), Qt::Key_Return);
        QCOMPARE(calls.tapped, QList<qint64>{3});
    }
};

// Makes this source file a test program of its own, with its own main() and QApplication.
QTEST_MAIN(ListKeysTest)
#include "test_list_keys.moc"
