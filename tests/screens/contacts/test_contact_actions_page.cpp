// The contact list's action controls on screen, against the stand-in: which tool-bar buttons the
// signed-in user's rights show, the row actions of the table's last column, the selection bar,
// and a row's Delete asked in the confirmation dialog.

#include "contact_fixture.h"

#include "screens/contacts/contacts_actions.h"
#include "screens/contacts/contacts_screen.h"
#include "screens/contacts/contacts_state.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/list/responsive_table.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace orvo;

namespace {

// An empty string becomes no value, so a data row can write "" for a list opened without a type.
std::optional<QString> typeOf(const QString& type) { return type.isEmpty() ? std::nullopt : std::optional(type); }

// The buttons of the tool bar after Filters that are shown, in order.
QStringList shownToolButtons(ContactsScreen* screen)
{
    QStringList shown;
    // The result follows the order of this array and not the layout on screen, so expected lists
    // must name the buttons in the same order.
    for (const char* name : {"exportButton", "importButton", "bulkMessageButton", "addContactButton"}) {
        auto* button = screen->findChild<QPushButton*>(QLatin1String(name));
        // isVisibleTo asks whether the button would show if the screen did, so the window's own
        // state does not matter. A button that is not found counts as not shown.
        if (button && button->isVisibleTo(screen))
            shown.append(QLatin1String(name));
    }
    return shown;
}

}  // namespace

// One server is started for the whole class and shared. Each test therefore resets it and names
// its user first, then makes a window and opens the screen in it, so that no test depends on what
// an earlier one deleted.
class ContactActionsPageTest : public QObject {
    Q_OBJECT

    test::DevServer m_server;

    // A list of `type` in a window, its first page in.
    ContactsScreen* openScreen(QWidget* window, const QString& type)
    {
        auto* screen = new ContactsScreen(typeOf(type), std::nullopt, std::nullopt, window);
        screen->resize(window->size());
        screen->show();
        // QTRY_VERIFY leaves its function with a plain return, which would not compile in one that
        // returns a pointer, so it sits in a lambda. After a timeout the failure is recorded but
        // the screen is still returned. The list must hold at least one row, or the wait runs out.
        [&] { QTRY_VERIFY(!screen->state()->list()->loading() && !screen->state()->rows().isEmpty()); }();
        return screen;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    // QtTest calls init before each test function and each data row, so the page size is reset for
    // all of them.
    void init() { ContactsState::resetPageSizeForTesting(); }

    void toolBarFollowsTheRights_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("shown");
        const QString demo = test::kDemoEmail;
        const QString demoPassword = test::kDemoPassword;
        QTest::newRow("customers, every right") << demo << demoPassword << "customer"
                                                << QStringList{"exportButton", "importButton", "bulkMessageButton", "addContactButton"};
        // Same user as the row above with another type, so the missing import button comes from
        // the type and not from the rights.
        QTest::newRow("leads never import") << demo << demoPassword << "lead"
                                            << QStringList{"exportButton", "bulkMessageButton", "addContactButton"};
        // The empty type goes through typeOf and opens the list without a type; the same user gets
        // no button at all on the lead list below.
        QTest::newRow("manager creates contacts") << "manager@orvo.example" << "manager1234" << ""
                                                  << QStringList{"addContactButton"};
        QTest::newRow("manager on the lead list") << "manager@orvo.example" << "manager1234" << "lead" << QStringList{};
    }

    void toolBarFollowsTheRights()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, type);
        QFETCH(QStringList, shown);
        QVERIFY(test::resetInEnglish(m_server, email, password));
        auto window = test::makeWindow({1300, 900});
        ContactsScreen* screen = openScreen(window.get(), type);
        QCOMPARE(shownToolButtons(screen), shown);
        // Filters is expected in each data row, also where the list of other buttons is empty, so
        // a screen without its tool bar cannot pass.
        QVERIFY(screen->findChild<QPushButton*>(QStringLiteral("filtersButton"))->isVisibleTo(screen));
    }

    void rowActionsAreTheLastColumnsButtons()
    {
        QVERIFY(test::resetInEnglish(m_server));
        auto window = test::makeWindow({1300, 900});
        ContactsScreen* screen = openScreen(window.get(), QStringLiteral("customer"));
        JsonRowsModel* model = screen->table()->model();
        // A copy, because the rows are replaced after the deletion and the old id is still needed
        // for the last comparison.
        const Contact first = screen->state()->rows().first();
        const TableCell cell = model->cell(0, model->columnCount() - 1);
        QStringList icons;
        for (const CellAction& action : cell.actions)
            icons.append(action.icon);
        // The order matters beyond this line: the checks below pick actions by position, 1 being
        // "forum", 5 "undo" and the last "delete_outline".
        QCOMPARE(icons, (QStringList{"person", "forum", "visibility", "add_task", "edit", "undo", "delete_outline"}));
        QCOMPARE(cell.actions.first().label, QStringLiteral("Profile"));
        // The second action carries a number in place of a label, the contact's count of
        // communications.
        QVERIFY(cell.actions.at(1).label.isEmpty());
        QCOMPARE(cell.actions.at(1).count, communicationsCount(first));
        QCOMPARE(cell.actions.at(5).toolTip, QStringLiteral("Revert to lead"));
        QCOMPARE(cell.actions.last().colour, std::optional<QColor>(QColor(0xEF4444)));

        // A tap on Delete asks first; cancelling sends nothing.
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        // The callback is called directly with the data of row 0, so the test does not depend on
        // where the icon is painted.
        cell.actions.last().onTap(model->row(0), QPoint());
        QTRY_VERIFY(ModalLayer::topmost(window.get()));
        ModalLayer* dialog = ModalLayer::topmost(window.get());
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("confirmTitle"))->text(), QStringLiteral("Delete?"));
        // The contact's name is read from the accessible name of the message widget, not from a
        // label's text.
        QCOMPARE(dialog->findChild<QWidget*>(QStringLiteral("confirmMessage"))->accessibleName(), first.fullName());
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
        // Looked at once the dialog has gone, with the record cleared before the tap, so a request
        // found here could only come from the cancelled deletion.
        QVERIFY(test::sent(m_server, QStringLiteral("DELETE"), QStringLiteral("/contacts/%1").arg(first.id)).isEmpty());

        // Confirmed, the row goes and the page shown is read again.
        cell.actions.last().onTap(model->row(0), QPoint());
        QTRY_VERIFY(ModalLayer::topmost(window.get()));
        QTest::mouseClick(ModalLayer::topmost(window.get())->findChild<QPushButton*>(QStringLiteral("confirmButton")),
                          Qt::LeftButton);
        QTRY_COMPARE(test::sent(m_server, QStringLiteral("DELETE"), QStringLiteral("/contacts/%1").arg(first.id)).size(), 1);
        // Both conditions are needed: before the new read starts, loading is already false while
        // the old rows are still there.
        QTRY_VERIFY(!screen->state()->list()->loading() && screen->state()->rows().first().id != first.id);
    }

    void selectionBarShowsWithTheSelection()
    {
        QVERIFY(test::resetInEnglish(m_server));
        auto window = test::makeWindow({1300, 900});
        ContactsScreen* screen = openScreen(window.get(), QStringLiteral("lead"));
        auto* bar = screen->findChild<QWidget*>(QStringLiteral("selectionBar"));
        QVERIFY(!bar->isVisibleTo(screen));
        const QList<Contact> rows = screen->state()->rows();
        // Rows are selected by id through the list state, and two that are not neighbours are
        // taken. The bar is checked without waiting, so it has to follow the selection at once.
        screen->state()->list()->setRowSelected(rows.at(0).id, true);
        screen->state()->list()->setRowSelected(rows.at(2).id, true);
        QVERIFY(bar->isVisibleTo(screen));
        QCOMPARE(bar->findChild<QLabel*>(QStringLiteral("selectionCount"))->text(), QStringLiteral("2 selected"));
        QVERIFY(bar->findChild<QPushButton*>(QStringLiteral("sendSelected"))->isVisibleTo(bar));
        QVERIFY(bar->findChild<QPushButton*>(QStringLiteral("deleteSelected"))->isVisibleTo(bar));

        // Delete asks first; cancelling keeps the selection and sends nothing.
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("deleteSelected")), Qt::LeftButton);
        QTRY_VERIFY(ModalLayer::topmost(window.get()));
        // For several contacts the dialog names the count, "2 selected", where a single row's
        // Delete gives the full name.
        QCOMPARE(ModalLayer::topmost(window.get())->findChild<QWidget*>(QStringLiteral("confirmMessage"))->accessibleName(),
                 QStringLiteral("2 selected"));
        QTest::mouseClick(ModalLayer::topmost(window.get())->findChild<QPushButton*>(QStringLiteral("cancelButton")),
                          Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
        // Deleting a selection is one POST to its own path, so looking for DELETE requests would
        // prove nothing here.
        QVERIFY(test::sent(m_server, QStringLiteral("POST"), QStringLiteral("/contacts/bulk-delete")).isEmpty());
        QCOMPARE(screen->state()->list()->selectedIds().size(), 2);

        // Cancelling the selection asks nothing: the ids are gone and the bar is hidden straight
        // after the click.
        QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("cancelSelection")), Qt::LeftButton);
        QVERIFY(screen->state()->list()->selectedIds().isEmpty());
        QVERIFY(!bar->isVisibleTo(screen));
    }

    void selectionBarNeedsMessageOrDeleteRight()
    {
        // May edit leads only: no message and no delete right.
        QVERIFY(test::resetInEnglish(m_server, QStringLiteral("leadedit@orvo.example"), QStringLiteral("leadedit1234")));
        auto window = test::makeWindow({1300, 900});
        ContactsScreen* screen = openScreen(window.get(), QStringLiteral("lead"));
        // Without a selected row the bar would be hidden anyway, and the test would say nothing
        // about the rights.
        screen->state()->list()->setRowSelected(screen->state()->rows().first().id, true);
        QVERIFY(!screen->findChild<QWidget*>(QStringLiteral("selectionBar"))->isVisibleTo(screen));
        QVERIFY(shownToolButtons(screen).isEmpty());
    }
};

// Widgets need a QApplication, which this macro creates. The moc file is included below because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(ContactActionsPageTest)
#include "test_contact_actions_page.moc"
