// The views that offer actions by right follow the signed-in user's rights through the kit's one
// mechanism (widgets/views/follow_rights.h): a reload of the bootstrap record that removes a
// right and one that restores it take the action away and bring it back on the automation rules
// page and detail sheet and on the warehouse items, transfers and warehouses pages, wide and
// narrow, without the page being made anew.

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "screens/automation/automation_detail_sheet.h"
#include "screens/automation/automation_detail_state.h"
#include "screens/automation/automations_screen.h"
#include "screens/warehouse/warehouse_items_screen.h"
#include "screens/warehouse/warehouse_transfers_screen.h"
#include "screens/warehouse/warehouses_screen.h"
#include "state/app_state.h"
#include "widgets/list/entity_list_view.h"

#include <QJsonArray>
#include <QPointer>
#include <QtTest>

using namespace orvo;

namespace {

// Checks, row by row, that an action leaves a living screen when its right is withdrawn and comes
// back when the right does. Each data row gives a screen, a window width, the permissions to take
// away and the action that hangs on them. The test builds the screen, waits for its content, and
// then polls for the action around two refreshes of AppState. The first refresh is answered with a
// planted record that lacks the permissions, the second by the server itself. Content has to come
// first, because the search among cell actions reads the first row of the list.
enum class Screen { rules, ruleSheet, stockItems, transfers, warehouses };

// How an action shows: a control found by name, or an icon among the first row's cell actions.
enum class Shown { control, cellAction };

QWidget* makeScreen(Screen kind, QWidget* window)
{
    switch (kind) {
    case Screen::rules:
        return new AutomationsScreen(window);
    case Screen::ruleSheet:
        return new AutomationDetailSheet(1, window);
    case Screen::stockItems:
        return new WarehouseItemsScreen(window);
    case Screen::transfers:
        return new WarehouseTransfersScreen(window);
    case Screen::warehouses:
        return new WarehousesScreen(window);
    }
    // The switch has no default, so a compiler that warns about unhandled enumerators points at a
    // Screen value added without a case.
    return nullptr;
}

// The screen is ready when its rows (or its rule) are there.
bool ready(Screen kind, QWidget* screen)
{
    // The cast holds because makeScreen builds an AutomationDetailSheet for this kind and no
    // other. Both the rule and the fields must have come; one alone does not count.
    if (kind == Screen::ruleSheet) {
        const AutomationDetailState* state = static_cast<AutomationDetailSheet*>(screen)->state();
        return state->rule() && state->fields();
    }
    // A screen that has no list yet counts as not ready, so a polling caller simply asks again.
    auto* list = screen->findChild<EntityListView*>();
    return list && !list->state()->rows().isEmpty();
}

// The name is an object name for a control and an icon name for a cell action. For a cell action
// the screen must already hold a list with at least one row, so call this only after ready() has
// answered true.
bool offered(QWidget* screen, Shown how, const QString& name)
{
    if (how == Shown::control) {
        // Several widgets may bear one name, and a single visible one is enough. isVisibleTo()
        // leaves aside whether the screen itself is on display and looks only at what is hidden
        // beneath it.
        for (const QWidget* control : screen->findChildren<QWidget*>(name))
            if (control->isVisibleTo(screen))
                return true;
        return false;
    }
    auto* list = screen->findChild<EntityListView*>();
    const QList<TableColumnDef>& columns = list->options().columns;
    const QJsonObject row = list->state()->rows().first();
    for (const TableColumnDef& column : columns) {
        // A column without a cell function has no actions to look through.
        if (!column.cell)
            continue;
        // The cell function is called anew on every poll, so the answer reflects what it offers
        // now and not what was last painted. The loop binds to a member of the returned value,
        // which keeps that value alive until the loop ends.
        for (const CellAction& action : column.cell(row).actions)
            if (action.icon == name)
                return true;
    }
    return false;
}

// The bootstrap record the stand-in gives now, as a user of another role who holds every
// permission but `removed`.
QJsonObject withoutRights(test::DevServer& server, const QStringList& removed)
{
    // The token is dereferenced unchecked, so a user must be signed in before this is called.
    QJsonObject answer = server.getJson(QStringLiteral("/api/v1/app/bootstrap"), *ApiClient::instance().token());
    QJsonObject data = answer.value(QStringLiteral("data")).toObject();
    // Qt's JSON objects are values: data and user are copies, so each changed level has to be
    // inserted back into the one around it, the innermost first.
    QJsonObject user = data.value(QStringLiteral("user")).toObject();
    user.insert(QStringLiteral("role"), QStringLiteral("operator"));
    data.insert(QStringLiteral("user"), user);
    QJsonArray kept;
    for (const QJsonValue& permission : data.value(QStringLiteral("permissions")).toArray())
        if (!removed.contains(permission.toString()))
            kept.append(permission);
    data.insert(QStringLiteral("permissions"), kept);
    answer.insert(QStringLiteral("data"), data);
    return answer;
}

}  // namespace

// Qt Test carries column values in QVariant, which needs these declarations for the two enums. The
// macro specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Screen)
Q_DECLARE_METATYPE(Shown)

class FollowRightsTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    // Runs before each data row, so rights and rules changed by one row do not reach the next,
    // although all rows share one server.
    void init()
    {
        QVERIFY(test::resetInEnglish(m_server));
        test::controlOk(m_server, QStringLiteral("automations"), {{QStringLiteral("reset"), true}});
    }

    void screensFollowTheRights_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<Shown>("how");
        // Qt Test stores a plain character literal streamed into a row as a QString, so the names
        // below need no wrapping.
        QTest::addColumn<QString>("name");
        const QStringList create{QStringLiteral("automations.create")};
        const QStringList edit{QStringLiteral("automations.edit")};
        const QStringList remove{QStringLiteral("automations.delete")};
        QTest::newRow("rules: AI create") << Screen::rules << 1100 << create << Shown::control << "automationsAiCreate";
        QTest::newRow("rules: delete in the table") << Screen::rules << 1100 << remove << Shown::cellAction << "delete_outline";
        QTest::newRow("rules: run in the table") << Screen::rules << 1100 << edit << Shown::cellAction << "bolt";
        // The same right as in the table row above, but at 480 the action is looked for as a
        // widget of its own, not among the cell actions.
        QTest::newRow("rules: delete on a narrow row") << Screen::rules << 480 << remove << Shown::control
                                                      << "rowAction_delete_outline";
        QTest::newRow("rule sheet: delete") << Screen::ruleSheet << 700 << remove << Shown::control << "detailDelete";
        QTest::newRow("rule sheet: run") << Screen::ruleSheet << 700 << edit << Shown::control << "detailRun";
        QTest::newRow("rule sheet: schedule editor") << Screen::ruleSheet << 700 << edit << Shown::control << "autScheduleEditor";
        QTest::newRow("rule sheet: mapper's save") << Screen::ruleSheet << 700 << edit << Shown::control << "fieldMapperSave";
        QTest::newRow("stock items: adjust") << Screen::stockItems << 1200 << QStringList{QStringLiteral("warehouse_movements.create")}
                                             << Shown::control << "adjustStock";
        QTest::newRow("stock items: reorder edit") << Screen::stockItems << 1200
                                                   << QStringList{QStringLiteral("warehouse_items.manage")} << Shown::cellAction << "edit";
        QTest::newRow("stock items: reorder edit, narrow") << Screen::stockItems << 480
                                                           << QStringList{QStringLiteral("warehouse_items.manage")} << Shown::control
                                                           << "editReorder";
        QTest::newRow("transfers: new") << Screen::transfers << 1200 << QStringList{QStringLiteral("warehouse_transfers.manage")}
                                        << Shown::control << "newTransfer";
        QTest::newRow("warehouses: add") << Screen::warehouses << 1200 << QStringList{QStringLiteral("warehouses.create")}
                                         << Shown::control << "addWarehouse";
        // The three rights go together, so this row does not tell what the menu does when only one
        // of them is missing.
        QTest::newRow("warehouses: row menu")
            << Screen::warehouses << 1200
            << QStringList{QStringLiteral("warehouses.edit"), QStringLiteral("warehouse_items.manage"), QStringLiteral("warehouses.delete")}
            << Shown::cellAction << "more_vert";
    }

    void screensFollowTheRights()
    {
        QFETCH(Screen, screen);
        QFETCH(int, width);
        QFETCH(QStringList, removed);
        QFETCH(Shown, how);
        QFETCH(QString, name);
        auto window = test::makeWindow({width, 900});
        // QPointer turns null if the screen is deleted, which is what lets the last check notice a
        // screen that was replaced.
        QPointer<QWidget> view = makeScreen(screen, window.get());
        view->resize(window->size());
        view->show();
        QTRY_VERIFY(ready(screen, view));
        // The action has to be there at first; otherwise its absence later would prove nothing.
        QTRY_VERIFY(offered(view, how, name));

        // The record is fetched while the arguments are evaluated, before the answer is planted,
        // so it is built from the server's own reply. Nothing takes the planted answer away again:
        // the test relies on the first refresh using it up.
        test::plantAnswer(m_server, QStringLiteral("/app/bootstrap"), withoutRights(m_server, removed));
        test::runTask(AppState::instance().refreshBootstrap());
        // Checking AppState first separates a refresh that changed nothing from a screen that did
        // not follow.
        for (const QString& permission : removed)
            QVERIFY(!AppState::instance().can(permission));
        QTRY_VERIFY(!offered(view, how, name));

        test::runTask(AppState::instance().refreshBootstrap());
        QTRY_VERIFY(offered(view, how, name));
        QVERIFY2(view, "the screen follows without being made anew");
    }
};

QTEST_MAIN(FollowRightsTest)
#include "test_follow_rights.moc"
