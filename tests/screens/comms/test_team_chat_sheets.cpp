// Team chat's dialogs over a window, against the stand-in: the message menu's entries, the
// new-group dialog's "Create" rule, the conversation info sheet as a member and as an admin (with
// the server's refusals), and the contact picker's searches and picks.

#include "dialog_probe.h"
#include "team_chat_fixture.h"

#include "screens/comms/comms_api.h"
#include "screens/comms/team_chat_dialogs.h"
#include "screens/comms/team_chat_info_sheet.h"
#include "screens/comms/team_chat_info_state.h"
#include "screens/comms/team_chat_share_modal.h"
#include "screens/comms/team_chat_share_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/chip.h"
#include "widgets/views/clickable_row.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QUrlQuery>
#include <QVBoxLayout>

using namespace orvo;

namespace {

// Runs `task` to its end in the background and keeps what it gave.
template <typename T>
struct Pending {
    std::shared_ptr<std::optional<std::optional<T>>> result = std::make_shared<std::optional<std::optional<T>>>();
};

template <typename T>
QCoro::Task<> keep(QCoro::Task<std::optional<T>> task, std::shared_ptr<std::optional<std::optional<T>>> into)
{
    std::optional<T> value = co_await std::move(task);
    *into = std::move(value);
}

QStringList objectNames(const QList<QWidget*>& widgets)
{
    QStringList names;
    for (const QWidget* w : widgets)
        names << w->objectName();
    return names;
}

}  // namespace

class TeamChatSheetsTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    std::unique_ptr<QWidget> m_window;

    QJsonObject control(const QString& what, const QJsonObject& body = {}) { return test::controlOk(m_server, what, body); }
    QList<QJsonObject> sent(const QString& method, const QString& path) { return test::sent(m_server, method, path); }

    ChatRecord conversation(qint64 id)
    {
        const ChatRecords all = chatRecordsOf(test::runTask(comms_api::chatConversations()));
        for (const ChatRecord& c : all)
            if (chatRecordId(c) == id)
                return c;
        return nullptr;
    }
    ChatRecords team() { return chatRecordsOf(test::runTask(comms_api::chatUsers())); }

    // The info sheet of conversation `id` in the test's window.
    ConversationInfoSheet* sheetOf(qint64 id)
    {
        auto* sheet = new ConversationInfoSheet(new ConversationInfoState(conversation(id), team()), m_window.get());
        m_window->layout()->addWidget(sheet);
        sheet->show();
        return sheet;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init()
    {
        QVERIFY(test::freshTeamChat(m_server));
        m_window = test::makeWindow({900, 760});
        new QVBoxLayout(m_window.get());
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
    }
    void cleanup()
    {
        m_window.reset();
        TeamChatSocket::resetForTesting();
    }

    // Everybody's messages offer the reactions and "Reply"; only one's own "Edit" and "Delete".
    void messageMenuEntries_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("own") << true << QStringList{"chatMenuReply", "chatMenuEdit", "chatMenuDelete"};
        QTest::newRow("someone else's") << false << QStringList{"chatMenuReply"};
    }
    void messageMenuEntries()
    {
        QFETCH(bool, own);
        QFETCH(QStringList, rows);
        Pending<QString> chosen;
        spawn(keep(showChatMessageMenu(m_window.get(), own), chosen.result));
        ModalLayer* menu = test::awaitDialog(m_window.get());
        QVERIFY(menu);
        QList<QWidget*> found;
        for (ClickableRow* row : menu->findChildren<ClickableRow*>())
            found << row;
        QCOMPARE(objectNames(found), rows);
        const QList<QToolButton*> reactions = menu->findChildren<QToolButton*>("chatMenuReact");
        QCOMPARE(reactions.size(), 16);
        QCOMPARE(reactions[1]->text(), QString::fromUtf8("\u2764\uFE0F"));
        reactions[1]->click();
        QTRY_VERIFY(chosen.result->has_value());
        QCOMPARE(chosen.result->value(), QStringLiteral("react:") + QString::fromUtf8("\u2764\uFE0F"));
    }

    // "Create" follows a name or a tick as they stood at the last tick; the ticks come back in the
    // order they were made.
    void newGroupCreateRule()
    {
        const ChatRecords users = team();
        Pending<NewChatGroup> chosen;
        spawn(keep(showNewChatGroupDialog(m_window.get(), users), chosen.result));
        ModalLayer* dialog = test::awaitDialog(m_window.get());
        QVERIFY(dialog);
        auto* name = dialog->findChild<QLineEdit*>("chatGroupName");
        auto* create = dialog->findChild<QPushButton*>("create");
        const QList<QCheckBox*> ticks = dialog->findChildren<QCheckBox*>("chatGroupPerson");
        QVERIFY(name && create);
        QCOMPARE(ticks.size(), users.size());
        TRY_FOCUS(name);
        QVERIFY(!create->isEnabled());
        ticks[3]->click();
        QVERIFY(create->isEnabled());
        ticks[0]->click();
        QTest::keyClicks(name, "  Ops ");
        ticks[0]->click();
        ticks[3]->click();
        QVERIFY(create->isEnabled());  // the name was there at the last tick
        ticks[5]->click();
        ticks[1]->click();
        create->click();
        QTRY_VERIFY(chosen.result->has_value());
        QCOMPARE(chosen.result->value()->name, QStringLiteral("  Ops "));
        QCOMPARE(chosen.result->value()->userIds, (QList<qint64>{chatRecordId(users[5]), chatRecordId(users[1])}));
    }

    // A plain member sees the members without add or remove, and "Leave group"; an owner can add
    // and remove everybody but themself; a direct conversation shows the switches only.
    void infoSheetControls_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("group");
        QTest::addColumn<bool>("add");
        QTest::addColumn<int>("removes");
        QTest::newRow("member") << qint64(10) << true << false << 0;
        QTest::newRow("owner") << test::kBigGroup << true << true << 7;
        QTest::newRow("direct") << test::kIvanChat << false << false << 0;
    }
    void infoSheetControls()
    {
        QFETCH(qint64, id);
        QFETCH(bool, group);
        QFETCH(bool, add);
        QFETCH(int, removes);
        ConversationInfoSheet* sheet = sheetOf(id);
        const int members = int(sheet->state().members().size());
        QCOMPARE(sheet->findChild<QLabel*>("chatInfoCount")->text(), QString::number(members) + " members");
        QCOMPARE(sheet->muteSwitch()->isVisibleTo(sheet), true);
        QCOMPARE(sheet->pinSwitch()->isVisibleTo(sheet), true);
        QCOMPARE(sheet->memberList()->isVisibleTo(sheet), group);
        QCOMPARE(sheet->addButton()->isVisibleTo(sheet), add);
        QCOMPARE(sheet->leaveButton()->isVisibleTo(sheet), group);
        QCOMPARE(int(sheet->findChildren<QToolButton*>("chatInfoRemove").size()), removes);
        if (group) {
            QCOMPARE(int(sheet->findChildren<QWidget*>("chatInfoMember").size()), members);
            // the server's role codes read as words of the page's language
            const QStringList words{"Owner", "Admin", "Member"};
            for (const QLabel* role : sheet->findChildren<QLabel*>("chatInfoMemberRole"))
                QVERIFY2(words.contains(role->text()), qPrintable(role->text()));
            QVERIFY(!sheet->findChildren<QLabel*>("chatInfoMemberRole").isEmpty());
        }
    }

    // An owner removes a member at once and adds one back through the picker; with everybody a
    // member already, "Add member" shows nothing.
    void ownerChangesMembers()
    {
        ConversationInfoSheet* sheet = sheetOf(test::kBigGroup);
        QSignalSpy updated(&sheet->state(), &ConversationInfoState::updated);
        test::runTask(sheet->addMember());
        QVERIFY(!ModalLayer::topmost(m_window.get()));
        QVERIFY(sent("POST", "/team-chat/conversations/11/members").isEmpty());

        const int before = int(sheet->state().members().size());
        test::runTask(sheet->state().removeMember(804));
        QCOMPARE(sent("DELETE", "/team-chat/conversations/11/members/804").size(), 1);
        QCOMPARE(int(sheet->state().members().size()), before - 1);
        QCOMPARE(int(sheet->findChildren<QWidget*>("chatInfoMember").size()), before - 1);
        QCOMPARE(updated.size(), 1);

        spawn(sheet->addMember());
        ModalLayer* picker = test::awaitDialog(m_window.get());
        QVERIFY(picker);
        const QList<ClickableRow*> rows = picker->findChildren<ClickableRow*>("chatColleague");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0]->accessibleName(), QStringLiteral("James Walker"));
        rows[0]->activated();
        QTRY_COMPARE(updated.size(), 2);
        QCOMPARE(sent("POST", "/team-chat/conversations/11/members")[0].value("body").toObject(),
                 (QJsonObject{{"user_ids", QJsonArray{804}}}));
        QCOMPARE(int(sheet->state().members().size()), before);
    }

    // A colleague is added once: a second add while the first is sent sends nothing more, and a
    // user who is a member already is neither sent nor listed again.
    void aMemberIsAddedOnce_data()
    {
        QTest::addColumn<bool>("removedFirst");
        QTest::addColumn<int>("adds");
        QTest::addColumn<int>("posts");
        QTest::newRow("added twice while the first is sent") << true << 2 << 1;
        QTest::newRow("a member already") << false << 1 << 0;
    }

    void aMemberIsAddedOnce()
    {
        QFETCH(bool, removedFirst);
        QFETCH(int, adds);
        QFETCH(int, posts);
        ConversationInfoState state(conversation(test::kBigGroup), team());
        const int members = int(state.members().size());
        if (removedFirst)
            test::runTask(state.removeMember(804));
        QSignalSpy updated(&state, &ConversationInfoState::updated);
        for (int i = 0; i < adds; ++i)
            spawn(state.addMember(804));
        if (posts > 0)
            QTRY_COMPARE(updated.size(), 1);
        test::settleRequests(m_server);
        QCOMPARE(int(sent("POST", "/team-chat/conversations/11/members").size()), posts);
        QCOMPARE(int(state.members().size()), members);
        int listed = 0;
        for (const QJsonObject& member : state.members())
            listed += asInt(member.value("user_id")) == 804 ? 1 : 0;
        QCOMPARE(listed, 1);
    }

    // "Add member" pressed again while its picker is open offers no second picker.
    void addMemberOffersOnePicker()
    {
        ConversationInfoSheet* sheet = sheetOf(test::kBigGroup);
        test::runTask(sheet->state().removeMember(804));
        auto* add = sheet->findChild<QPushButton*>("chatInfoAdd");
        QVERIFY(add);
        add->click();
        add->click();
        QVERIFY(test::awaitDialog(m_window.get()));
        QCOMPARE(test::openDialogs(m_window.get()), 1);
        ModalLayer::topmost(m_window.get())->closeWithoutValue();
        QTRY_VERIFY(add->isEnabled());
    }

    // The stand-in refuses member changes by a plain member, whatever the client shows.
    void memberChangesRefusedToAPlainMember()
    {
        ConversationInfoState state(conversation(10), team());
        QSignalSpy messages(&state, &ConversationInfoState::message);
        test::runTask(state.removeMember(4));
        test::runTask(state.addMember(803));
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages[0][0].toString(), QStringLiteral("Only the group's admins may change its members"));
        QCOMPARE(int(state.members().size()), 4);
    }

    // Leaving asks first: cancelling sends nothing and keeps the sheet; confirming leaves.
    void leaveAsksFirst()
    {
        ConversationInfoSheet* sheet = sheetOf(10);
        QSignalSpy left(&sheet->state(), &ConversationInfoState::left);
        sheet->leaveButton()->click();
        QVERIFY(test::awaitDialog(m_window.get()));
        QPushButton* cancel = test::dialogButton(m_window.get(), "Cancel");
        QVERIFY(cancel);
        cancel->click();
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        test::settleRequests(m_server);
        QVERIFY(sent("DELETE", "/team-chat/conversations/10").isEmpty());
        QCOMPARE(left.size(), 0);

        sheet->leaveButton()->click();
        QVERIFY(test::awaitDialog(m_window.get()));
        test::dialogButton(m_window.get(), "Confirm")->click();
        QTRY_COMPARE(left.size(), 1);
        QCOMPARE(sent("DELETE", "/team-chat/conversations/10").size(), 1);
    }

    // A refused pin goes back, with the server's message; an accepted mute stays.
    void refusedSwitchGoesBack()
    {
        ConversationInfoSheet* sheet = sheetOf(10);
        QVERIFY(sheet->muteSwitch()->isChecked());  // the seed mutes it for the demo author
        QVERIFY(!sheet->pinSwitch()->isChecked());
        control("fail-next", {{"status", 403}, {"path", "/team-chat/conversations/10"},
                              {"body", QJsonObject{{"success", false}, {"error", "Pinning is off"}}}});
        QSignalSpy messages(&sheet->state(), &ConversationInfoState::message);
        QSignalSpy updated(&sheet->state(), &ConversationInfoState::updated);
        sheet->pinSwitch()->click();
        QVERIFY(sheet->pinSwitch()->isChecked());
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages[0][0].toString(), QStringLiteral("Pinning is off"));
        QVERIFY(!sheet->pinSwitch()->isChecked());
        sheet->muteSwitch()->click();
        QTRY_COMPARE(updated.size(), 1);
        QVERIFY(!sheet->muteSwitch()->isChecked());
        const QList<QJsonObject> puts = sent("PUT", "/team-chat/conversations/10");
        QCOMPARE(puts.size(), 2);
        QCOMPARE(puts[1].value("body").toObject(), (QJsonObject{{"is_muted", false}}));
    }

    // One search at opening and one 350 ms after the last keystroke, with "limit" 200 and the
    // trimmed text; "Leads" asks at once for "lead"; picks stay through searches.
    void shareSearchesAndPicks()
    {
        const QList<ChatRecord> two = chatRecordsOf(test::runTask(ApiClient::instance().get("/team-chat/contacts", QueryMap{{"limit", "2"}})));
        QCOMPARE(two.size(), 2);
        control("clear-requests");
        control("delay-next", {{"ms", 300}, {"path", "/team-chat/contacts"}});
        Pending<ChatRecords> chosen;
        spawn(keep(showShareContacts(m_window.get(), two), chosen.result));
        ModalLayer* dialog = test::awaitDialog(m_window.get());
        QVERIFY(dialog);
        auto* modal = dialog->findChild<ShareContactsModal*>();
        QVERIFY(modal);
        QCOMPARE(modal->countLabel()->text(), QStringLiteral("2 selected"));  // before the first answer
        QTRY_VERIFY(!modal->state().loading());
        QList<QJsonObject> gets = sent("GET", "/team-chat/contacts");
        QCOMPARE(gets.size(), 1);
        QCOMPARE(gets[0].value("query").toObject(), (QJsonObject{{"limit", "200"}}));

        const QString last = asString(modal->state().contacts().value(0)->value("last_name"));
        // Typed one character after the other (the names are not all ASCII, which keyClicks needs).
        for (const QChar c : " " + last.left(3) + " ")
            modal->searchField()->insert(QString(c));
        QTRY_COMPARE(sent("GET", "/team-chat/contacts").size(), 2);
        QTRY_VERIFY(!modal->state().loading() && !modal->state().waiting());
        gets = sent("GET", "/team-chat/contacts");
        QCOMPARE(gets.size(), 2);
        QCOMPARE(gets[1].value("query").toObject(), (QJsonObject{{"limit", "200"}, {"search", last.left(3)}}));

        modal->typeChips()[2]->click();
        QTRY_COMPARE(sent("GET", "/team-chat/contacts").size(), 3);
        QCOMPARE(sent("GET", "/team-chat/contacts")[2].value("query").toObject().value("contact_type").toString(), QStringLiteral("lead"));
        QTRY_VERIFY(!modal->state().loading());
        QCOMPARE(modal->countLabel()->text(), QStringLiteral("2 selected"));

        // Unpicking both (wherever they are listed now) and adding gives an empty list.
        modal->state().toggle(two[0]);
        modal->state().toggle(two[1]);
        QCOMPARE(modal->countLabel()->text(), QStringLiteral("0 selected"));
        modal->addButton()->click();
        QTRY_VERIFY(chosen.result->has_value());
        QVERIFY(chosen.result->value().has_value());
        QVERIFY(chosen.result->value()->isEmpty());
    }

    // Ticking a row picks it; "Cancel" gives nothing, so the page keeps what it had.
    void shareCancelGivesNothing()
    {
        Pending<ChatRecords> chosen;
        spawn(keep(showShareContacts(m_window.get(), {}), chosen.result));
        ModalLayer* dialog = test::awaitDialog(m_window.get());
        QVERIFY(dialog);
        auto* modal = dialog->findChild<ShareContactsModal*>();
        QTRY_VERIFY(!modal->state().loading());
        QTRY_VERIFY(!dialog->findChildren<ClickableRow*>("chatShareRow").isEmpty());
        QCheckBox* tick = dialog->findChildren<QCheckBox*>("chatShareTick").value(0);
        QVERIFY(tick);
        tick->click();
        QVERIFY(tick->isChecked());
        QCOMPARE(modal->state().picked().size(), 1);
        QCOMPARE(modal->countLabel()->text(), QStringLiteral("1 selected"));
        test::dialogButton(m_window.get(), "Cancel")->click();
        QTRY_VERIFY(chosen.result->has_value());
        QVERIFY(!chosen.result->value().has_value());
    }
};

QTEST_MAIN(TeamChatSheetsTest)
#include "test_team_chat_sheets.moc"
