// The users page's rules and the member form's logic: who may do what to which row, the checks
// before anything is sent, the bodies of a create and an edit, the role preselected by name, and
// the save against the stand-in (a create whose picture fails, then the retry).

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "screens/admin/team_state.h"
#include "screens/admin/user_form_state.h"

#include <QJsonArray>
#include <QTemporaryFile>
#include <QtTest>

using namespace orvo;

namespace {

// The check captures the held list and the owner flag by value, so the viewer stays valid after
// this call's arguments are gone. The owner flag alone answers yes to every permission, which is
// why owners below are built with an empty list.
team::Viewer viewerOf(qint64 id, QStringList held, bool owner = false)
{
    team::Viewer viewer;
    viewer.id = id;
    viewer.isOwner = owner;
    viewer.can = [held, owner](const QString& permission) { return owner || held.contains(permission); };
    return viewer;
}

TeamUser member(qint64 id, const QString& role = QStringLiteral("operator"))
{
    TeamUser user;
    user.id = id;
    user.role = role;
    user.email = QStringLiteral("m%1@orvo.example").arg(id);
    user.firstName = QStringLiteral("Mane");
    user.isActive = true;
    return user;
}

QJsonObject role(const QJsonValue& id, const QString& name) { return {{"id", id}, {"role_name", name}}; }

}  // namespace

// One server runs for the whole class, and its users are reset before each data row. The rule
// tests build a UserFormState and only read its answers; the save tests run the task to its end
// and then count what reached the server's log, so a request too many shows up as well as one too
// few.
class TeamStateTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init()
    {
        // init() runs before every data row too. The log is cleared last, so a test's counts start
        // from zero whatever the resets sent.
        QVERIFY(test::resetInEnglish(m_server));
        test::controlOk(m_server, "users-reset");
        test::controlOk(m_server, "clear-requests");
    }

    // Rows: the owner's row, the viewer's own row, anybody else's; viewers holding each set.
    void whoMayDoWhat_data()
    {
        QTest::addColumn<QString>("row");      // owner / self / other
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<bool>("viewerIsOwner");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<bool>("create");
        QTest::addColumn<bool>("roleLocked");  // in the form, when editing that row
        QTest::addColumn<bool>("activeLocked");
        QTest::addColumn<bool>("visibleSwitch");
        const QStringList all{"users.view", "users.create", "users.edit", "users.delete"};
        const QStringList editDelete{"users.view", "users.edit", "users.delete"};
        const QStringList viewOnly{"users.view"};
        // Holding all four permissions does not help against the owner's row: edit and remove are
        // refused, and a form opened on it locks both role and activity.
        QTest::newRow("owner's row, seen by a full member") << "owner" << all << false << false << false << true << true << false << false;
        QTest::newRow("other's row, full member") << "other" << all << false << true << true << true << false << false << false;
        // The viewer holds users.delete, yet removing their own row is refused; editing stays
        // allowed, with role and activity locked.
        QTest::newRow("own row, edit and delete") << "self" << editDelete << false << true << false << false << true << true << false;
        // The locks follow whose row it is, not the permissions: edit is refused here, yet neither
        // lock is set.
        QTest::newRow("other's row, view only") << "other" << viewOnly << false << false << false << false << false << false << false;
        QTest::newRow("own row, view only") << "self" << viewOnly << false << false << false << false << true << true << false;
        // Of these rows only this one, an owner on their own account, offers the visibility
        // switch; not even the owner may remove that account.
        QTest::newRow("owner on own row") << "self-owner" << QStringList() << true << true << false << true << true << false << true;
        QTest::newRow("owner on another's row") << "other" << QStringList() << true << true << true << true << false << false << false;
    }

    void whoMayDoWhat()
    {
        QFETCH(QString, row);
        QFETCH(QStringList, held);
        QFETCH(bool, viewerIsOwner);
        // Whose row it is comes down to ids: the owner is 1, the ordinary viewer 7, and member(9)
        // matches neither.
        const qint64 me = viewerIsOwner ? 1 : 7;
        const team::Viewer viewer = viewerOf(me, held, viewerIsOwner);
        TeamUser target = row == u"owner" ? member(1, "author")
                        : row == u"self"  ? member(7)
                        : row == u"self-owner" ? member(1, "author")
                                          : member(9);
        const team::MemberRights rights = team::rightsFor(target, viewer);
        QVERIFY(rights.view);
        QTEST(rights.edit, "edit");
        QTEST(rights.remove, "remove");
        QTEST(team::mayCreate(viewer), "create");
        UserFormState form(target, QJsonObject{}, viewer);
        QTEST(form.roleLocked(), "roleLocked");
        QTEST(form.activeLocked(), "activeLocked");
        QTEST(form.showAuthorVisible(), "visibleSwitch");
    }

    void checksBeforeSending_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("refusal");  // empty: passes
        QTest::newRow("create without @") << false << "mane.orvo.example" << "secret1" << "Email / Password";
        QTest::newRow("create without password") << false << "mane@orvo.example" << "" << "Email / Password";
        QTest::newRow("create, 5 characters") << false << "mane@orvo.example" << "12345" << "At least 6 characters";
        // The password is counted as typed: " 1234 " is four digits and two blanks, which makes 6
        // and passes. The blanks around the email do no harm either.
        QTest::newRow("create, 6 characters with blanks") << false << " mane@orvo.example " << " 1234 " << "";
        // An edit does not check the email, and an empty password means none was typed; only a
        // typed one has to reach 6 characters.
        QTest::newRow("edit, empty password") << true << "" << "" << "";
        QTest::newRow("edit, 3 characters") << true << "" << "abc" << "At least 6 characters";
    }

    void checksBeforeSending()
    {
        QFETCH(bool, editing);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, refusal);
        UserFormState form(editing ? std::optional(member(9)) : std::nullopt, std::nullopt, viewerOf(1, {}, true));
        form.email = email;
        form.password = password;
        QCOMPARE(form.invalidText().value_or(QString()), refusal);
        if (refusal.isEmpty())
            return;
        // save() must run the same check itself and fail before sending, leaving the refusal as
        // the form's error.
        QVERIFY(!test::runTask(form.save()));
        QCOMPARE(form.error(), refusal);
        test::runTask(ApiClient::instance().ping());  // marks the end of the log
        QCOMPARE(test::sent(m_server, "POST", "/users").size() + test::sent(m_server, "PUT", "/users/9").size(), 0);
    }

    void createBodyTrimsAllButThePassword()
    {
        UserFormState form(std::nullopt, std::nullopt, viewerOf(1, {}, true));
        form.email = QStringLiteral("  nor@orvo.example ");
        form.password = QStringLiteral(" pass word ");
        form.firstName = QStringLiteral(" Nor ");
        form.phone = QStringLiteral("\t+374 10 ");
        const OrderedJsonObject body = form.createBody();
        // The order is compared on the ordered object. QJsonObject sorts its keys, so the
        // comparison of values after this one could not notice a change of order.
        QCOMPARE(body.keys(), (QStringList{"email", "password", "first_name", "last_name", "phone", "pbx_extension",
                                           "company_role_id", "is_active"}));
        // Fields never filled in are sent as empty text, and a role not chosen as null, rather
        // than being left out.
        QCOMPARE(body.toObject(), (QJsonObject{{"email", "nor@orvo.example"}, {"password", " pass word "},
                                               {"first_name", "Nor"}, {"last_name", ""}, {"phone", "+374 10"},
                                               {"pbx_extension", ""}, {"company_role_id", QJsonValue::Null},
                                               {"is_active", true}}));
    }

    void editBodyOptionalKeys_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("picture");  // 0 untouched, 1 removed, 2 removed then chosen
        QTest::addColumn<bool>("ownerOnSelf");
        QTest::addColumn<QStringList>("keys");
        // There is no email among them: an edit does not send it. Optional keys come after these,
        // and the list comparison checks that position too.
        const QStringList base{"first_name", "last_name", "phone", "pbx_extension", "company_role_id", "is_active"};
        QTest::newRow("plain") << "" << 0 << false << base;
        QTest::newRow("password typed") << "secret1" << 0 << false << base + QStringList{"password"};
        QTest::newRow("picture removed") << "" << 1 << false << base + QStringList{"avatar_url"};
        // Choosing a picture cancels the removal, so avatar_url must not go out; the body has no
        // key for the chosen file.
        QTest::newRow("removed, then another chosen") << "" << 2 << false << base;
        QTest::newRow("owner on own account") << "" << 0 << true << base + QStringList{"author_visible"};
    }

    void editBodyOptionalKeys()
    {
        QFETCH(QString, password);
        QFETCH(int, picture);
        QFETCH(bool, ownerOnSelf);
        // The viewer is the owner, id 1, in every row, so author_visible depends on whose account
        // is edited and not on who edits.
        TeamUser target = ownerOnSelf ? member(1, "author") : member(9);
        target.avatarUrl = QStringLiteral("/uploads/a.png");
        UserFormState form(target, QJsonObject{}, viewerOf(1, {}, true));
        form.password = password;
        if (picture >= 1)
            form.removeAvatar();
        if (picture == 2)
            form.choosePicture(QStringLiteral("/tmp/me.png"));
        const OrderedJsonObject body = form.editBody();
        QTEST(body.keys(), "keys");
        if (picture == 1)
            QCOMPARE(body.toObject().value("avatar_url"), QJsonValue(""));
        if (ownerOnSelf)
            QCOMPARE(body.toObject().value("author_visible"), QJsonValue(true));  // no key in the row: on
    }

    void visibleToTeamStartsFromTheRow()
    {
        UserFormState form(member(1, "author"), QJsonObject{{"author_visible", false}}, viewerOf(1, {}, true));
        QVERIFY(!form.authorVisible);
        QCOMPARE(form.editBody().toObject().value("author_visible"), QJsonValue(false));
    }

    void rolePreselectedByName_data()
    {
        QTest::addColumn<QJsonValue>("roleId");      // the member's; null for none
        QTest::addColumn<QString>("roleName");
        QTest::addColumn<QJsonValue>("chosenId");    // null for none
        QTest::addColumn<int>("index");              // -1: the hint shows
        // Two roles are called Support, at places 1 and 2. The last one wins, and its id 12.7 is
        // read as 12.
        QTest::newRow("by name, the last wins") << QJsonValue() << "Support" << QJsonValue(12) << 2;
        QTest::newRow("id kept over the name") << QJsonValue(11) << "Support" << QJsonValue(11) << 0;
        // An id the role list does not know is still sent as 99, so saving does not silently drop
        // the member's role; only the choice shown is empty.
        QTest::newRow("id not among the roles") << QJsonValue(99) << "" << QJsonValue(99) << -1;
        QTest::newRow("no role at all") << QJsonValue() << "" << QJsonValue() << -1;
    }

    void rolePreselectedByName()
    {
        QFETCH(QJsonValue, roleId);
        QFETCH(QString, roleName);
        TeamUser target = member(9);
        if (!roleId.isNull())
            target.companyRoleId = roleId.toInteger();
        if (!roleName.isEmpty())
            target.companyRoleName = roleName;
        UserFormState form(target, QJsonObject{}, viewerOf(1, {}, true));
        form.setRoles({role(11, "Sales"), role("5", "Support"), role(12.7, "Support")});
        QTEST(form.roleIndex().value_or(-1), "index");
        // A missing key would read as undefined, which differs from the null expected in the last
        // row, so the key has to be there even without a role.
        QTEST(form.editBody().toObject().value("company_role_id"), "chosenId");
    }

    void previewInitials_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("initials");
        QTest::newRow("both empty") << "" << " " << "??";
        QTest::newRow("both") << "anna" << "petrosyan" << "AP";
        QTest::newRow("last only") << "" << "sargsyan" << "S";
        QTest::newRow("Armenian") << "նարեկ" << "" << "Ն";
    }

    void previewInitials()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        UserFormState form(std::nullopt, std::nullopt, viewerOf(1, {}, true));
        form.firstName = first;
        form.lastName = last;
        QTEST(form.previewInitials(), "initials");
    }

    // The picture fails after the member was created: the next save edits that member (the phone
    // typed in between included) and uploads again; one POST in all.
    void failedPictureThenRetry()
    {
        // The object must outlive both saves, because it deletes the file when it goes out of
        // scope.
        QTemporaryFile picture(QDir::tempPath() + QStringLiteral("/orvo-avatar-XXXXXX.png"));
        QVERIFY(picture.open());
        // The PNG signature is the whole content. Closing flushes it, so the upload can read it by
        // file name.
        picture.write("\x89PNG\r\n\x1a\n");
        picture.close();
        UserFormState form(std::nullopt, std::nullopt, team::Viewer::current());
        form.email = QStringLiteral("retry@orvo.example");
        form.password = QStringLiteral("secret1");
        form.choosePicture(picture.fileName());
        // The path names the id in advance: after the reset in init() the next created user gets
        // 2003. Failing only the upload lets the create before it succeed.
        m_server.control("fail-next", {{"status", 400}, {"path", "/users/2003/avatar"},
                                       {"body", QJsonObject{{"success", false}, {"error", "Picture refused"}}}});
        QVERIFY(!test::runTask(form.save()));
        QCOMPARE(form.error(), QStringLiteral("Picture refused"));
        // The id survives the failed save; without it the second save would create the account
        // again.
        QCOMPARE(form.createdId(), std::optional<qint64>(2003));
        QVERIFY(form.emailLocked());
        form.phone = QStringLiteral(" +374 55 ");
        QVERIFY(test::runTask(form.save()));
        QCOMPARE(test::sent(m_server, "POST", "/users").size(), 1);
        const QList<QJsonObject> puts = test::sent(m_server, "PUT", "/users/2003");
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts.first().value("body").toObject().value("phone"), QJsonValue("+374 55"));
        QCOMPARE(test::sent(m_server, "POST", "/users/2003/avatar").size(), 2);
    }

    void createAnswerWithoutIdUploadsNothing()
    {
        // A success with an empty data object: the account counts as created, but no id is known.
        test::plantAnswer(m_server, "/api/v1/users", QJsonObject{{"success", true}, {"data", QJsonObject{}}}, 201);
        UserFormState form(std::nullopt, std::nullopt, team::Viewer::current());
        form.email = QStringLiteral("noid@orvo.example");
        form.password = QStringLiteral("secret1");
        form.choosePicture(QStringLiteral("/tmp/none.png"));
        QVERIFY(test::runTask(form.save()));
        test::runTask(ApiClient::instance().ping());
        // A missing id read as 0 would show up as an upload to this path.
        QCOMPARE(test::requestsTo(m_server, "/api/v1/users/0/avatar").size(), 0);
        QCOMPARE(test::sent(m_server, "POST", "/users").size(), 1);
    }

    // The team lead's own role change, forged and sent directly, is refused by the server.
    void forgedSelfPromotionIsRefused()
    {
        // Replaces the session from init() with the team lead's. Member 2400 below must be that
        // same user, or the form would not lock the role.
        QVERIFY(test::resetInEnglish(m_server, QStringLiteral("teamlead@orvo.example"), QStringLiteral("teamlead1234")));
        TeamUser lead = member(2400);
        lead.companyRoleId = 4;
        UserFormState form(lead, QJsonObject{}, team::Viewer::current());
        QVERIFY(form.roleLocked());
        // Written straight to the field, past the lock, so the request carries role 2 instead of 4
        // and the server has to decide.
        form.roleId = 2;
        QVERIFY(!test::runTask(form.save()));
        QCOMPARE(form.error(), QStringLiteral("You cannot change your own role"));
    }

    void refusedDeleteGivesTheServerText()
    {
        TeamState state;
        // An empty optional means deleted, a text means refused. Deleting 2001 does not disturb
        // later tests, because init() resets the users.
        QCOMPARE(test::runTask(state.remove(1)), std::optional<QString>("The owner's account cannot be deleted"));
        QCOMPARE(test::runTask(state.remove(2001)), std::nullopt);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it; without that the program does not link.
QTEST_MAIN(TeamStateTest)
#include "test_team_state.moc"
