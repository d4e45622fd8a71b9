// Two rules every press keeps. One flow per page: while a press of a page is being answered, the
// page's other rows, cards, table taps and flow buttons take no press, whatever record they
// name, until the tasks the first press started have ended. And the second click of a double
// click goes to the control that took the first or to none: not to a page a closing dialog
// uncovers, nor to a control built in the place of the one clicked.

#include "app_fixture.h"

#include "models/json_readers.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/responsive_table_pane.h"
#include "widgets/views/card_grid.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/page_flow.h"

#include <QCoroSignal>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace orvo;

namespace {

// What a held press waits for: the stand-in's answer, played by a signal the test sends (the
// waiting task goes on a turn of the event loop later, as after a reply).
class Gate : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void opened(bool fail);
};

[[nodiscard]] QCoro::Task<> waitAt(Gate* gate)
{
    auto opened = qCoro(gate, &Gate::opened);
    const bool fail = co_await std::move(opened);
    if (fail)
        throw std::runtime_error("refused");
}

// A page with every kind of trigger the kit has; each press counts itself and waits at the gate.
class Page : public QWidget {
public:
    Page()
    {
        resize(700, 640);
        auto* column = new QVBoxLayout(this);
        for (const char* name : {"rowA", "rowB"}) {
            auto* row = new ClickableRow(this);
            row->setObjectName(QString::fromLatin1(name));
            row->setFixedHeight(40);
            connect(row, &ClickableRow::activated, this, [this, name] { held(QString::fromLatin1(name)); });
            column->addWidget(row);
        }
        CardGridOptions options;
        options.cardHeight = 60;
        grid = new CardGrid(options, this);
        grid->setFixedHeight(80);
        grid->setCards(2, [](int, QWidget* parent) { return new QLabel(QStringLiteral("card"), parent); });
        connect(grid, &CardGrid::cardActivated, this, [this](int index) { held(QStringLiteral("card%1").arg(index)); });
        column->addWidget(grid);

        ResponsiveTableOptions table;
        TableColumnDef name;
        name.label = QStringLiteral("Name");
        name.cell = [](const QJsonObject& row) -> TableCell { return asString(row.value("name")); };
        TableColumnDef actions;
        actions.label = QStringLiteral("Actions");
        actions.width = 80;
        actions.cell = [this](const QJsonObject&) -> TableCell {
            TableCell cell;
            CellAction done;
            done.icon = QStringLiteral("check");
            done.toolTip = QStringLiteral("Done");
            done.onTap = [this](const QJsonObject& row, QPoint) { held(QStringLiteral("done%1").arg(asInt(row.value("id")))); };
            cell.actions.append(done);
            return cell;
        };
        table.columns = {name, actions};
        table.breakpoint = 300;
        table.onRowTap = [this](const QJsonObject& row) { held(QStringLiteral("tableRow%1").arg(asInt(row.value("id")))); };
        this->table = new ResponsiveTable(std::move(table), this);
        this->table->setRows({QJsonObject{{"id", 1}, {"name", "One"}}, QJsonObject{{"id", 2}, {"name", "Two"}}});
        this->table->setMinimumHeight(220);
        column->addWidget(this->table);

        ship = new QPushButton(QStringLiteral("Ship"), this);
        onPress(ship, [this] { held(QStringLiteral("ship")); });
        column->addWidget(ship);
    }

    void held(const QString& what)
    {
        started << what;
        spawn(waitAt(&gate));
    }

    Gate gate;
    QStringList started;
    CardGrid* grid = nullptr;
    ResponsiveTable* table = nullptr;
    QPushButton* ship = nullptr;
};

TablePane* paneOf(ResponsiveTable* table)
{
    const auto panes = table->findChildren<TablePane*>();
    for (TablePane* pane : panes) {
        if (pane->isVisible())
            return pane;
    }
    return nullptr;
}

// Presses the trigger named `what` on `page` with the mouse, as a user does.
void pressOn(Page& page, const QString& what)
{
    if (what.startsWith(QLatin1String("row"))) {
        QTest::mouseClick(page.findChild<QWidget*>(what), Qt::LeftButton);
    } else if (what.startsWith(QLatin1String("card"))) {
        QTest::mouseClick(page.grid->cardView(what.mid(4).toInt()), Qt::LeftButton);
    } else if (what.startsWith(QLatin1String("tableRow")) || what.startsWith(QLatin1String("done"))) {
        TablePane* pane = paneOf(page.table);
        const bool row = what.startsWith(QLatin1String("tableRow"));
        const int index = what.right(1).toInt() - 1;
        // The row's own tap first, then its cell action.
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, pane->tapPoints(index).at(row ? 0 : 1));
    } else if (what == QLatin1String("ship")) {
        QTest::mouseClick(page.ship, Qt::LeftButton);
    }
}

}  // namespace

class PressRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { test::resetApp(); }

    void onePressAnsweredAtATime_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("a row pressed again") << "rowA" << "rowA";
        QTest::newRow("another row") << "rowA" << "rowB";
        QTest::newRow("a card after a row") << "rowB" << "card1";
        QTest::newRow("another card") << "card0" << "card1";
        QTest::newRow("another table row") << "tableRow1" << "tableRow2";
        QTest::newRow("another row's table action") << "done1" << "done2";
        QTest::newRow("a flow button after a row") << "rowA" << "ship";
        QTest::newRow("a row after a flow button") << "ship" << "tableRow2";
    }

    // The second press comes while the first waits for its answer: it does nothing; once the
    // answer is in, it acts.
    void onePressAnsweredAtATime()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        Page page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(!pageFlowRuns(&page));

        pressOn(page, first);
        QCOMPARE(page.started, QStringList{first});
        QVERIFY(pageFlowRuns(page.ship));
        pressOn(page, second);
        QCOMPARE(page.started, QStringList{first});

        Q_EMIT page.gate.opened(false);
        QTRY_VERIFY(!pageFlowRuns(&page));
        pressOn(page, second);
        QCOMPARE(page.started, (QStringList{first, second}));
        Q_EMIT page.gate.opened(false);
    }

    // A refused answer ends the flow as well (the task fails, the page takes presses again).
    void aFailedPressEndsItsFlow()
    {
        Page page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        pressOn(page, QStringLiteral("rowA"));
        QVERIFY(pageFlowRuns(&page));
        QTest::ignoreMessage(QtWarningMsg, "orvo: background task failed: refused");
        Q_EMIT page.gate.opened(true);
        QTRY_VERIFY(!pageFlowRuns(&page));
        pressOn(page, QStringLiteral("rowB"));
        QCOMPARE(page.started, (QStringList{QStringLiteral("rowA"), QStringLiteral("rowB")}));
        Q_EMIT page.gate.opened(false);
    }

    // A dialog and a marked page are pages of their own: what the window's page waits for holds
    // neither of them, and what they wait for does not hold the window's page.
    void dialogsAndMarkedPagesHoldOnlyThemselves()
    {
        Page page;
        auto* side = new QWidget(&page);
        markFlowPage(side);
        auto* sideRow = new ClickableRow(side);
        sideRow->resize(100, 40);
        side->setGeometry(560, 0, 100, 40);
        connect(sideRow, &ClickableRow::activated, &page, [&page] { page.held(QStringLiteral("side")); });
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(flowPage(sideRow), side);

        pressOn(page, QStringLiteral("rowA"));
        auto* layer = new ModalLayer(&page);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* dialogRow = new ClickableRow(content);
        dialogRow->setFixedSize(200, 40);
        column->addWidget(dialogRow);
        layer->setContent(content, false);
        connect(dialogRow, &ClickableRow::activated, &page, [&page] { page.held(QStringLiteral("inDialog")); });
        layer->open();
        QTRY_VERIFY(dialogRow->isVisible());
        QCOMPARE(flowPage(dialogRow), layer);
        dialogRow->activate();
        sideRow->activate();
        QCOMPARE(page.started, (QStringList{QStringLiteral("rowA"), QStringLiteral("inDialog"), QStringLiteral("side")}));
        layer->closeWithoutValue();
        layer->deleteLater();
        // The window's page still waits for its own answer.
        page.findChild<ClickableRow*>(QStringLiteral("rowB"))->activate();
        QCOMPARE(page.started.size(), 3);
        Q_EMIT page.gate.opened(false);
    }

    void secondClick_data()
    {
        QTest::addColumn<int>("gap");
        QTest::addColumn<bool>("behindTakesIt");
        // The two clicks of a double click (the first closes the dialog or rebuilds the
        // control), and two presses further apart than a double click, which are two presses.
        QTest::newRow("double click") << 60 << false;
        QTest::newRow("second press past the double-click time") << 600 << true;
    }

    // A dialog's button lies over a page button; the first click closes the dialog.
    void secondClick()
    {
        QFETCH(int, gap);
        QFETCH(bool, behindTakesIt);
        QWidget page;
        page.resize(400, 300);
        auto* behind = new QPushButton(QStringLiteral("Edit"), &page);
        behind->setGeometry(150, 130, 100, 40);
        int behindClicks = 0;
        connect(behind, &QPushButton::clicked, &page, [&behindClicks] { ++behindClicks; });
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        QPointer<ModalLayer> layer = new ModalLayer(&page);
        layer->setLook(ModalLook{});
        auto* content = new QWidget;
        content->setFixedSize(300, 200);
        auto* close = new QPushButton(QStringLiteral("Close"), content);
        layer->setContent(content, false);
        connect(close, &QPushButton::clicked, layer, [layer] { layer->closeWithoutValue(); });
        layer->open();
        QTRY_VERIFY(close->isVisible());
        // Over the page button.
        close->move(close->parentWidget()->mapFrom(&page, behind->geometry().topLeft()));
        close->resize(behind->size());
        const QPoint at = behind->geometry().center();
        QCOMPARE(page.childAt(at), close);

        test::clickAfter(&page, at, 5000);
        QVERIFY(!layer || layer->isFinished());
        test::clickAfter(&page, at, gap);
        QCOMPARE(behindClicks, behindTakesIt ? 1 : 0);
    }

    // The control clicked is rebuilt in its place: the second click of the double click does not
    // press the new one; a control that stays keeps its double click (a word selected).
    void secondClickOnARebuiltControl()
    {
        QWidget page;
        page.resize(400, 300);
        auto* field = new QLineEdit(QStringLiteral("one two"), &page);
        field->setGeometry(20, 200, 200, 30);
        QPointer<QPushButton> old = new QPushButton(QStringLiteral("Add"), &page);
        old->setGeometry(20, 20, 100, 40);
        int oldClicks = 0;
        int newClicks = 0;
        QPushButton* rebuilt = nullptr;
        connect(old, &QPushButton::clicked, &page, [&] {
            ++oldClicks;
            rebuilt = new QPushButton(QStringLiteral("Add"), &page);
            rebuilt->setGeometry(20, 20, 100, 40);
            rebuilt->show();
            connect(rebuilt, &QPushButton::clicked, &page, [&newClicks] { ++newClicks; });
            old->deleteLater();
        });
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        test::clickAfter(&page, QPoint(70, 40), 5000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!old);
        test::clickAfter(&page, QPoint(70, 40), 60);
        QCOMPARE(oldClicks, 1);
        QCOMPARE(newClicks, 0);

        const QPoint onWord = field->mapTo(&page, QPoint(12, 15));
        test::clickAfter(&page, onWord, 5000);
        test::clickAfter(&page, onWord, 60);
        QVERIFY(!field->selectedText().isEmpty());
    }
};

QTEST_MAIN(PressRulesTest)
#include "test_press_rules.moc"
