// The users page against the stand-in: the list asked for without a query, what its cells show,
// the actions each user is offered, the pictures by their three kinds of address, the refused
// delete, and the form opened from the page (Cancel reloads nothing unless a member was created,
// a save reloads the list).

#include "app_fixture.h"
#include "dialog_probe.h"
#include "task_runner.h"

#include "screens/admin/team_screen.h"
#include "screens/admin/team_state.h"
#include "screens/admin/user_form_state.h"
#include "screens/admin/user_sheets.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/initials_avatar.h"
#include "widgets/views/network_image_cache.h"
#include "widgets/views/network_image_loader.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryFile>
#include <QtTest>

using namespace orvo;

namespace {

// Gives an empty object while the list has no such id. The tests that create a member rely on this
// to tell whether the list has been reloaded.
QJsonObject rowOf(TeamScreen* screen, qint64 id) { return test::rowWithId(screen->state()->list()->rows(), id); }

TableCell cellOf(TeamScreen* screen, int column, qint64 id)
{
    // The row is looked up again on each call, so the cell reflects the list as it is now. An id
    // that is not loaded reaches the cell function as an empty object.
    return screen->list()->options().columns.at(column).cell(rowOf(screen, id));
}

QStringList actionTips(TeamScreen* screen, qint64 id)
{
    QStringList tips;
    // The actions are in column 6 here. They are read from the cell itself, so the tips come in
    // the order in which the table offers them.
    for (const CellAction& action : cellOf(screen, 6, id).actions)
        tips << action.toolTip;
    return tips;
}

// The new-member form opened from the page; nothing when it does not open.
UserFormSheet* openNewForm(TeamScreen* screen, QWidget* window)
{
    // nullopt asks for a new member, where a row would open that member for editing. The task is
    // spawned because the form has to be used while it is open.
    spawn(screen->openForm(std::nullopt));
    if (!test::awaitDialog(window))
        return nullptr;
    return test::inDialog<UserFormSheet>(window, "userFormSheet");
}

// Fills in the two fields that these tests need for a successful save. The password has 7
// characters, which passes the minimum of 6 that theOwnersOwnForm() runs into.
void typeNewMember(UserFormSheet* form)
{
    QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("email")), QStringLiteral("lusine@orvo.example"));
    QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("password")), QStringLiteral("secret1"));
}

}  // namespace

// The server outlives the single tests, and some of them create members, so init() puts the users
// back each time. Two tests expect the member they create to get the id 2003, which holds only
// while that reset also restores the numbering.
class TeamScreenTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init()
    {
        QVERIFY(test::resetInEnglish(m_server));
        test::controlOk(m_server, "users-reset");
        // Comes last, so that requests made during the resets are not counted. The tests compare
        // exact numbers of requests, starting from the page's first load.
        test::controlOk(m_server, "clear-requests");
    }

    void theListAndItsCells()
    {
        auto window = test::makeWindow({1300, 800});
        TeamScreen* screen = test::shownScreen<TeamScreen>(window.get());
        const QList<QJsonObject> asked = test::requestsTo(m_server, QStringLiteral("/api/v1/users"));
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.first().value("query").toObject().isEmpty());
        QCOMPARE(cellOf(screen, 0, 1).text, QStringLiteral("Anna Petrosyan"));
        QCOMPARE(cellOf(screen, 0, 40).text, QStringLiteral("stock@orvo.example"));  // no names
        QCOMPARE(cellOf(screen, 2, 2000).text, QStringLiteral("+374 93 200 200"));
        // A member without a phone number gets a dash, so the cell is not left blank.
        QCOMPARE(cellOf(screen, 2, 2001).text, QStringLiteral("-"));
        QCOMPARE(cellOf(screen, 3, 1).text, QStringLiteral("Owner"));
        QCOMPARE(cellOf(screen, 3, 2002).text, QStringLiteral("Support agent"));  // a name without an id
        QCOMPARE(cellOf(screen, 3, 2400).text, QStringLiteral("Team lead"));
        QVERIFY(!cellOf(screen, 3, 3).pill);  // "-" is plain text
        QCOMPARE(cellOf(screen, 4, 2000).text, QStringLiteral("Inactive"));
        QCOMPARE(cellOf(screen, 4, 2001).text, QStringLiteral("Active"));
        QCOMPARE(cellOf(screen, 5, 2001).text, QStringLiteral("Never"));
        // The month name and the order of the parts are the English form, which depends on the
        // reset to English in init().
        QCOMPARE(cellOf(screen, 5, 2000).text, QStringLiteral("Jun 1, 2026"));
        // isVisibleTo() asks whether the button would show whenever the page does, so the answer
        // does not depend on the window being on screen.
        QVERIFY(screen->newButton()->isVisibleTo(screen));
    }

    // The three lists are the tips expected on the owner's row, on the signed-in user's own row
    // and on another member's row.
    void actionsFollowTheRules_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("create");
        QTest::addColumn<QStringList>("owner");
        QTest::addColumn<QStringList>("own");
        QTest::addColumn<QStringList>("other");
        const QStringList view{"View"};
        const QStringList viewEdit{"View", "Edit"};
        QTest::newRow("author") << "demo@orvo.example" << "demo1234" << true << viewEdit << viewEdit
                                << QStringList{"View", "Edit", "Delete"};
        QTest::newRow("team lead") << "teamlead@orvo.example" << "teamlead1234" << false << view << viewEdit << viewEdit;
        QTest::newRow("viewer") << "viewer@orvo.example" << "viewer1234" << false << view << view << view;
    }

    void actionsFollowTheRules()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QVERIFY(test::resetInEnglish(m_server, email, password));
        auto window = test::makeWindow({1300, 800});
        TeamScreen* screen = test::shownScreen<TeamScreen>(window.get());
        // Read from the session after the second sign-in, so the data table does not need the ids
        // of the accounts. 0 stands for a session without an id.
        const qint64 me = team::Viewer::current().id.value_or(0);
        // QTEST compares with the data column of the given name, which is why these columns are
        // not fetched above.
        QTEST(screen->newButton()->isVisibleTo(screen), "create");
        // For the demo account, row 1 is the user's own row, so the "own" list applies there and
        // not the "owner" one.
        QTEST(actionTips(screen, 1), email == u"demo@orvo.example" ? "own" : "owner");
        QTEST(actionTips(screen, me), "own");
        QTEST(actionTips(screen, 2001), "other");
    }

    // "/a.png" and "a.png" load from the server; the unreachable address leaves the initials.
    void picturesByAddress()
    {
        // Without this the pictures could come from the cache, and the counts of exactly one
        // request below would find none.
        NetworkImageLoader::clearCache();  // the list of an earlier test loaded them already
        auto window = test::makeWindow({1300, 800});
        TeamScreen* screen = test::shownScreen<TeamScreen>(window.get());
        const auto avatarOf = [screen](qint64 id) {
            return userAvatar(TeamUser::fromJson(rowOf(screen, id)), 40, screen->photos(), screen);
        };
        InitialsAvatar* rooted = avatarOf(1);
        InitialsAvatar* relative = avatarOf(2);
        InitialsAvatar* unreachable = avatarOf(2000);
        QTRY_VERIFY(!rooted->image().isNull());
        QTRY_VERIFY(!relative->image().isNull());
        // The page's list and the avatar made here share the page's photo cache, so a picture
        // shown in both places is still requested once.
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/uploads/a.png")).size(), 1);
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/uploads/b.png")).size(), 1);
        // Either outcome is accepted: no loader for the address, or a loader without a picture.
        // The .invalid domain is reserved and never resolves, so the picture cannot arrive.
        QTRY_VERIFY(!screen->photos()->loader(QStringLiteral("https://avatars.invalid/c.png"))
                         || screen->photos()->image(QStringLiteral("https://avatars.invalid/c.png")).isNull());
        QVERIFY(unreachable->image().isNull());
        QCOMPARE(unreachable->initials(), QStringLiteral("GA"));
    }

    void aRefusedDeleteShowsTheServerText()
    {
        auto window = test::makeWindow({1300, 800});
        TeamScreen* screen = test::shownScreen<TeamScreen>(window.get());
        // The count is taken before the attempt and compared afterwards, so the test does not
        // depend on how many users the server starts with.
        const int rows = screen->state()->list()->rows().size();
        spawn(screen->remove(rowOf(screen, 1)));
        ModalLayer* confirm = test::awaitDialog(window.get());
        QVERIFY(confirm);
        QVERIFY(confirm->findChild<QLabel*>() != nullptr);
        QTest::mouseClick(confirm->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
        QTRY_COMPARE(test::snackText(window.get()), QStringLiteral("The owner's account cannot be deleted"));
        QCOMPARE(screen->state()->list()->rows().size(), rows);
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/users")).size(), 1);  // not reloaded
    }

    void eachDialogOpensOnce_data()
    {
        // The number selects the case in the test's switch; 3, the removal, is taken by its
        // default branch.
        QTest::addColumn<int>("action");
        QTest::newRow("view sheet") << 0;
        QTest::newRow("edit form") << 1;
        QTest::newRow("new member form") << 2;
        QTest::newRow("removal question") << 3;
    }
    // A second press while the first one's dialog is open ends at once: the sheet, the form or
    // the question of one member is never open twice.
    void eachDialogOpensOnce()
    {
        QFETCH(int, action);
        auto window = test::makeWindow({1300, 800});
        TeamScreen* screen = test::shownScreen<TeamScreen>(window.get());
        const QJsonObject row = rowOf(screen, 2);
        // Each call starts a new task. The lambda is not a coroutine itself but hands on the
        // page's task, so isReady() below tells about the page's own call.
        const auto press = [screen, row, action]() -> QCoro::Task<> {
            switch (action) {
            case 0: return screen->view(row);
            case 1: return screen->openForm(row);
            case 2: return screen->openForm(std::nullopt);
            default: return screen->remove(row);
            }
        };
        // QCoro tasks start running when they are called, so the first press has already gone as
        // far as its first wait when the second one is made.
        QCoro::Task<> first = press();
        QCoro::Task<> second = press();
        // Checked before the event loop runs again: the second call has to return without waiting
        // for anything, not merely finish early.
        QVERIFY2(second.isReady(), "the second press ends at once");
        ModalLayer* layer = test::awaitDialog(window.get());
        QVERIFY(layer);
        layer->closeWithoutValue();
        // The first task lasts as long as its dialog, so it is run to its end only after the
        // dialog has been closed.
        test::runTask(std::move(first));
        // A second dialog under the closed one would be the topmost now, so this also shows that
        // just one was opened.
        QVERIFY(!ModalLayer::topmost(window.get()));
    }

    void theFormFromThePage()
    {
        auto window = test::makeWindow({1300, 800});
        TeamScreen* screen = test::shownScreen<TeamScreen>(window.get());
        auto* form = openNewForm(screen, window.get());
        QVERIFY(form);
        // With no name and no email typed yet, the preview has nothing to take initials from and
        // shows question marks.
        QCOMPARE(form->preview()->property("initials").toString(), QStringLiteral("??"));
        QTRY_VERIFY(!form->form()->roles().isEmpty());
        auto* first = form->findChild<QLineEdit*>(QStringLiteral("firstName"));
        TRY_FOCUS(first);
        QTest::keyClicks(first, QStringLiteral("lusine"));
        // The name is typed in lower case; the preview takes its first letter and raises it.
        QCOMPARE(form->preview()->property("initials").toString(), QStringLiteral("L"));
        // Cancel: nothing sent, nothing reloaded.
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
        // A full round trip to the server gives a reload wrongly started by Cancel the time to
        // show up in the log. Without it, the count below could be taken too early.
        test::runTask(ApiClient::instance().ping());
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/users")).size(), 1);

        form = openNewForm(screen, window.get());
        QVERIFY(form);
        typeNewMember(form);
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
        // One request from the page's first load, one POST for the new member and one reload make
        // 3. The cancelled form added none.
        QTRY_COMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/users")).size(), 3);  // POST, then the reload
        QTRY_VERIFY(!rowOf(screen, 2003).isEmpty());
    }

    // A member created before their picture was refused is on the server: Cancel then reloads the
    // list, which shows them.
    void cancelAfterACreateWhosePictureFailed()
    {
        // The X characters are replaced to make the name unique, while the .png ending stays.
        QTemporaryFile picture(QDir::tempPath() + QStringLiteral("/orvo-avatar-XXXXXX.png"));
        QVERIFY(picture.open());
        // Just the signature that opens a PNG file, with no image behind it. That is enough here,
        // since the upload is going to be refused.
        picture.write("\x89PNG\r\n\x1a\n");
        // Closing writes the bytes out so that the form can read them by name. The file itself
        // stays until the object is destroyed at the end of the test.
        picture.close();
        auto window = test::makeWindow({1300, 800});
        TeamScreen* screen = test::shownScreen<TeamScreen>(window.get());
        auto* form = openNewForm(screen, window.get());
        QVERIFY(form);
        typeNewMember(form);
        form->form()->choosePicture(picture.fileName());
        // The failure is tied to the picture's path, so the POST that creates the member still
        // succeeds. The path contains the id that member will get, 2003.
        m_server.control("fail-next", {{"status", 400}, {"path", "/users/2003/avatar"},
                                       {"body", QJsonObject{{"success", false}, {"error", "Picture refused"}}}});
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        QTRY_COMPARE(form->findChild<QLabel*>(QStringLiteral("userError"))->text(), QStringLiteral("Picture refused"));
        // The member exists on the server by now, but the list is not reloaded while the form is
        // still open.
        QVERIFY(rowOf(screen, 2003).isEmpty());
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
        QTRY_VERIFY(!rowOf(screen, 2003).isEmpty());
        // The member was created once: neither the failed picture nor Cancel sent the POST again.
        QCOMPARE(test::sent(m_server, "POST", "/users").size(), 1);
    }

    // The owner's own form: the eye shows and hides the password, Remove takes the picture away
    // and hides itself, and the password is forgotten once the form is gone.
    void theOwnersOwnForm()
    {
        auto window = test::makeWindow({1300, 800});
        TeamScreen* screen = test::shownScreen<TeamScreen>(window.get());
        spawn(screen->openForm(rowOf(screen, 1)));
        QVERIFY(test::awaitDialog(window.get()));
        auto* form = test::inDialog<UserFormSheet>(window.get(), "userFormSheet");
        QVERIFY(form);
        QVERIFY(form->findChild<QCheckBox*>(QStringLiteral("authorVisible")));
        // On this form the role is locked, while the active box stays open to change.
        QVERIFY(!form->findChild<QComboBox*>(QStringLiteral("role"))->isEnabled());
        QVERIFY(form->findChild<QCheckBox*>(QStringLiteral("isActive"))->isEnabled());
        auto* password = form->findChild<QLineEdit*>(QStringLiteral("password"));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        password->findChild<QAction*>(QStringLiteral("passwordEye"))->trigger();
        QCOMPARE(password->echoMode(), QLineEdit::Normal);
        password->findChild<QAction*>(QStringLiteral("passwordEye"))->trigger();
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        auto* remove = form->findChild<QPushButton*>(QStringLiteral("avatarRemove"));
        QVERIFY(remove->isVisibleTo(form));
        QTest::mouseClick(remove, Qt::LeftButton);
        QVERIFY(!remove->isVisibleTo(form));
        // The initials come from the name, Anna Petrosyan, once the picture is gone.
        QCOMPARE(form->preview()->property("initials").toString(), QStringLiteral("AP"));
        QTest::keyClicks(password, QStringLiteral("abc"));
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        // Compared at once, without waiting: three characters are too few, and the form says so
        // itself before anything is sent.
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("userError"))->text(), QStringLiteral("At least 6 characters"));
        // A QPointer turns null when its object is deleted, so the end of the state can be
        // observed below without touching freed memory.
        QPointer<UserFormState> state(form->form());
        QCOMPARE(state->password, QStringLiteral("abc"));
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
        // The typed password lives in this state, so it is gone when the state is. The wait allows
        // for a deletion that comes after the dialog has disappeared.
        QTRY_VERIFY(!state);
    }
};

QTEST_MAIN(TeamScreenTest)
#include "test_team_screen.moc"
