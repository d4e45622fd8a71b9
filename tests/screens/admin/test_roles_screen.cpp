// The roles page against the stand-in: the list asked for without a query, rows in both key
// shapes, the actions each user is offered, the detail sheet (also when its request fails), the
// refused delete, and the templates sheet that opens the editor.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "second_press.h"
#include "task_runner.h"

#include "screens/admin/role_form_screen.h"
#include "screens/admin/role_form_state.h"
#include "screens/admin/role_sheets.h"
#include "screens/admin/roles_screen.h"
#include "screens/admin/roles_state.h"
#include "utils/spawn.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/views/card_grid.h"
#include "widgets/views/pill.h"
#include "widgets/views/snack_bar.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace orvo;

namespace {

// Finds the row by its id in the list as it is at the moment of the call, so the tests do not
// depend on the order of the rows.
QJsonObject rowOf(RolesScreen* screen, qint64 id) { return test::rowWithId(screen->state()->list()->rows(), id); }

// What a column shows for a row, as the table draws it.
TableCell cellOf(RolesScreen* screen, int column, const QJsonObject& row)
{
    // Runs the column's own cell function on the raw row, so texts and actions can be compared
    // without reading anything painted. The column is a zero-based index and must exist, because
    // at() has no fallback.
    return screen->list()->options().columns.at(column).cell(row);
}

QStringList actionTips(RolesScreen* screen, const QJsonObject& row)
{
    QStringList tips;
    // Column 5 carries the row's actions. Their order is kept, so comparing the lists checks the
    // order of the actions as well as the choice.
    for (const CellAction& action : cellOf(screen, 5, row).actions)
        tips << action.toolTip;
    return tips;
}

}  // namespace

// One server serves the whole class, while init() resets it and each test builds its own window
// and page. Qt Test runs init() before every data row too, so a row does not inherit the account
// of the one before it.
class RolesScreenTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    // A failure here ends the run before the first test, with the server's own error as the
    // message.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { QVERIFY(test::resetInEnglish(m_server)); }

    void theListAndItsRows()
    {
        auto window = test::makeWindow({1200, 800});
        RolesScreen* screen = test::shownScreen<RolesScreen>(window.get());
        // Compared without waiting, so this relies on shownScreen() returning after the first load
        // is done.
        QCOMPARE(screen->state()->list()->rows().size(), 5);
        const QList<QJsonObject> asked = test::requestsTo(m_server, QStringLiteral("/api/v1/roles"));
        // The size is checked first because a failed QCOMPARE leaves the test, and first() must
        // not be called on an empty list.
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.first().value("query").toObject().isEmpty());

        const QJsonObject fromTemplate = rowOf(screen, 2);
        QCOMPARE(cellOf(screen, 0, fromTemplate).text, QStringLiteral("Sales manager"));
        QCOMPARE(cellOf(screen, 0, fromTemplate).secondary, QStringLiteral("sales_manager_0427"));
        QCOMPARE(cellOf(screen, 1, fromTemplate).text, QStringLiteral("Sales manager"));
        QCOMPARE(cellOf(screen, 4, fromTemplate).secondary, QStringLiteral("Aram Petrosyan"));
        // The older shape: "name", "user_count", "permission_count".
        const QJsonObject older = rowOf(screen, 3);
        QCOMPARE(cellOf(screen, 0, older).text, QStringLiteral("Support agent"));
        QCOMPARE(cellOf(screen, 1, older).text, QStringLiteral("Custom"));
        QCOMPARE(cellOf(screen, 2, older).text, QStringLiteral("1"));
        QCOMPARE(cellOf(screen, 3, older).text, QStringLiteral("11"));
        QCOMPARE(roles::rowSubtitle(older).joined(), QStringLiteral("support · Users: 1 · Permissions: 11"));
        // A bare object that never was in the list: with no name in either shape, the cell shows a
        // dash instead of staying blank.
        QCOMPARE(cellOf(screen, 0, QJsonObject{{"id", 9}}).text, QStringLiteral("—"));
    }

    void actionsFollowTheRights_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("creates");
        QTest::addColumn<QStringList>("actions");
        QTest::newRow("author") << "demo@orvo.example" << true << QStringList{"View", "Edit", "Delete"};
        QTest::newRow("team lead") << "teamlead@orvo.example" << false << QStringList{"View", "Edit"};
    }
    void actionsFollowTheRights()
    {
        QFETCH(QString, email);
        QFETCH(bool, creates);
        QFETCH(QStringList, actions);
        // Replaces the account set up by init() before the window is built, so the page is created
        // with this user's rights. The password is derived from the part of the email before the
        // @, so a new data row needs an account that follows the same pattern.
        QVERIFY(test::resetInEnglish(m_server, email, email.section('@', 0, 0) + QStringLiteral("1234")));
        auto window = test::makeWindow({1200, 800});
        RolesScreen* screen = test::shownScreen<RolesScreen>(window.get());
        // The button is looked up and used without a null check in both cases: a user who may not
        // create has it hidden, not left out.
        QCOMPARE(screen->findChild<QPushButton*>(QStringLiteral("newRoleButton"))->isVisible(), creates);
        QCOMPARE(screen->findChild<QPushButton*>(QStringLiteral("roleTemplatesButton"))->isVisible(), creates);
        for (const QJsonObject& row : screen->state()->list()->rows())
            QCOMPARE(actionTips(screen, row), actions);
    }

    void theDetailSheet_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("chips");
        QTest::addColumn<QString>("permissions");
        QTest::newRow("read") << qint64(2) << "Sales manager" << 14 << "Permissions: 14";
        // Without the role's own answer there are no chips to show, but the title and the count of
        // 5 are still known from the list row passed to view().
        QTest::newRow("failed: the row") << qint64(5) << "Stock keeper" << 0 << "Permissions: 5";
    }
    void theDetailSheet()
    {
        QFETCH(qint64, id);
        QFETCH(QString, title);
        QFETCH(int, chips);
        QFETCH(QString, permissions);
        auto window = test::makeWindow({1200, 800});
        RolesScreen* screen = test::shownScreen<RolesScreen>(window.get());
        spawn(screen->view(rowOf(screen, id)));
        ModalLayer* layer = test::awaitDialog(window.get());
        QVERIFY(layer);
        auto* detail = layer->findChild<RoleDetailView*>();
        QVERIFY(detail);
        QCOMPARE(detail->findChild<QLabel*>(QStringLiteral("sheetTitle"))->text(), title);
        QCOMPARE(detail->findChild<Pill*>(QStringLiteral("permissionsPill"))->label(), permissions);
        auto* group = detail->findChild<QWidget*>(QStringLiteral("permissionChips"));
        // A missing chip container counts as 0 chips, so the failed case passes without one. The
        // cast gives both sides the type int, which QCOMPARE needs.
        QCOMPARE(group ? int(group->findChildren<Pill*>().size()) : 0, chips);
        // Holds for the failed read too: the sheet falls back to the row and the page shows no
        // message.
        QVERIFY(!SnackBarHost::of(window.get())->isShowing());
    }

    void aSecondPressWhileReadingOpensNothing_data()
    {
        QTest::addColumn<bool>("detail");
        QTest::addColumn<QString>("read");
        QTest::newRow("role detail") << true << "/roles/2";
        QTest::newRow("templates") << false << "/roles/templates";
    }
    // A second press while the sheet's read is under way is ignored at once: one read, one sheet.
    void aSecondPressWhileReadingOpensNothing()
    {
        QFETCH(bool, detail);
        QFETCH(QString, read);
        auto window = test::makeWindow({1200, 800});
        RolesScreen* screen = test::shownScreen<RolesScreen>(window.get());
        // The helper gets a function and not a task, because each press has to start a task of its
        // own.
        test::checkSecondPressIgnored(m_server, window.get(), read, [screen, detail] {
            return detail ? screen->view(rowOf(screen, 2)) : screen->showTemplates();
        });
    }

    void aRefusedDeleteKeepsTheRow()
    {
        auto window = test::makeWindow({1200, 800});
        RolesScreen* screen = test::shownScreen<RolesScreen>(window.get());
        spawn(screen->remove(rowOf(screen, 4)));
        ModalLayer* confirm = test::awaitDialog(window.get());
        QVERIFY(confirm);
        QTest::mouseClick(confirm->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
        QTRY_COMPARE(test::snackText(window.get()), QStringLiteral("Users still hold this role; give them another role first"));
        QCOMPARE(screen->state()->list()->rows().size(), 5);
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/roles")).size(), 1);  // not reloaded
        // Cancelled: nothing is sent.
        test::controlOk(m_server, "clear-requests");
        spawn(screen->remove(rowOf(screen, 2)));
        // The first question has closed by now, so its pointer must not be used for the second
        // one.
        QVERIFY((confirm = test::awaitDialog(window.get())));
        QTest::mouseClick(confirm->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
        QVERIFY(test::sent(m_server, QStringLiteral("DELETE"), QStringLiteral("/roles/2")).isEmpty());
    }

    void noTemplates()
    {
        auto window = test::makeWindow({1200, 800});
        RolesScreen* screen = test::shownScreen<RolesScreen>(window.get());
        // Planted after the page has loaded and before the sheet asks. The answer is a success
        // with an empty array, so this is the empty state and not the error path.
        test::plantAnswer(m_server, QStringLiteral("/api/v1/roles/templates"), QJsonObject{{"success", true}, {"data", QJsonArray{}}});
        // The task is kept instead of spawned, so that its end can be waited for once the sheet is
        // closed.
        auto flow = screen->showTemplates();
        ModalLayer* layer = test::awaitDialog(window.get());
        QVERIFY(layer);
        QCOMPARE(layer->findChild<QLabel*>(QStringLiteral("templatesEmpty"))->text(), QStringLiteral("No templates"));
        QTest::mouseClick(layer->findChild<QPushButton*>(QStringLiteral("closeTemplates")), Qt::LeftButton);
        test::runTask(std::move(flow));
        QVERIFY(!ModalLayer::topmost(window.get()));
    }

    // A template picked in the sheet opens the editor started from it; its save reloads the list.
    void aTemplateOpensTheEditor()
    {
        auto window = test::makeWindow({1200, 900});
        RolesScreen* screen = test::shownScreen<RolesScreen>(window.get());
        auto flow = screen->showTemplates();
        ModalLayer* sheet = test::awaitDialog(window.get());
        QVERIFY(sheet);
        auto* cards = sheet->findChild<RoleTemplatesView*>()->cards();
        QCOMPARE(cards->count(), 3);
        cards->setFocus();
        // The index is zero-based, so this is the second of the three cards, the one for "Support
        // agent".
        cards->setFocusIndex(1);
        QTest::keyClick(cards, Qt::Key_Return);
        RoleFormScreen* form = nullptr;
        // The assignment sits inside the macro, so each try searches again until the editor has
        // opened.
        QTRY_VERIFY((form = test::inDialog<RoleFormScreen>(window.get(), "roleForm")));
        QTRY_VERIFY(!form->state()->loading());
        QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("roleName"))->text(), QStringLiteral("Support agent"));
        // Just the start of the key is fixed: "support_agent_0427" would pass, and so would
        // another ending.
        QVERIFY(form->state()->key().startsWith(QStringLiteral("support_agent_")));
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("saveRole")), Qt::LeftButton);
        test::runTask(std::move(flow));
        // The five rows of the first load plus the saved role, which is expected at the end of the
        // list.
        QTRY_COMPARE(screen->state()->list()->rows().size(), 6);
        QCOMPARE(screen->state()->list()->rows().last().value("template_name").toString(), QStringLiteral("Support agent"));
    }
};

// Creates the QApplication that widgets need. The moc output is included below it because a
// Q_OBJECT class declared in a .cpp file has no header to carry it.
QTEST_MAIN(RolesScreenTest)
#include "test_roles_screen.moc"
