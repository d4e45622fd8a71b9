// The action message editor: the placeholders of a text, the card's texts and what counts as a
// change, the save sending the texts untrimmed and handing on the new actions (or asking for the
// rule again when the answer holds none), failures shown with the typed text kept, a reloaded
// rule re-seeding an unedited card while an unsaved edit stays, and the card's look per kind and
// right.

#include "automation_test_support.h"

#include "screens/automation/action_card_state.h"
#include "screens/automation/action_card_view.h"
#include "screens/automation/automation_record.h"
#include "screens/automation/tint_chip.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace orvo;

namespace {

QString messagePath(qint64 id) { return test::rulePathOf(id, QStringLiteral("action-message")); }

using test::loadRule;

// The action at `index` of the stand-in's rule `id`.
QJsonObject actionOf(qint64 id, int index)
{
    // Loads the rule anew on each call, so the result is what the server holds at that moment. An
    // index past the end, or an element that is no object, gives an empty object.
    return loadRule(id).value(QStringLiteral("actions")).toArray().at(index).toObject();
}

// Lists the chips in the order of the child objects, which one test compares. isVisibleTo() leaves
// out a chip that is itself hidden but does not ask whether the window is on screen.
QStringList chipTexts(QWidget* card)
{
    QStringList texts;
    for (const TintChip* chip : card->findChildren<TintChip*>(QStringLiteral("varChip")))
        if (chip->isVisibleTo(card))
            texts.append(chip->text());
    return texts;
}

}  // namespace

class ActionCardTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    // When this fails, Qt Test runs none of the test functions, so a server that does not start is
    // reported once.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    // Also runs before each data row, so a rule changed by one save is back in its seeded state
    // for the next.
    void init() { QVERIFY(test::startAutomations(m_server)); }

    void msgVars_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("none") << "Hello there" << QStringList{};
        QTest::newRow("custom prefix stripped") << "Happy {{custom_fields.birthday}}!" << QStringList{"birthday"};
        QTest::newRow("blanks inside braces") << "Hi {{ first_name }}" << QStringList{"first_name"};
        // The last placeholder has a blank before its name and still counts as the first_name
        // already seen, so blanks are removed before duplicates are dropped. The order is that of
        // the first appearance.
        QTest::newRow("each once, in order")
            << "{{last_name}} {{first_name}} {{last_name}} {{ first_name}}" << QStringList{"last_name", "first_name"};
        // The hyphen disqualifies the whole placeholder; it is not cut down to "first".
        QTest::newRow("hyphen is no placeholder") << "{{first-name}} {{city}}" << QStringList{"city"};
        // A dot alone does not shorten a name: custom_fields. was stripped above, order. stays.
        QTest::newRow("dotted name kept") << "{{order.total}}" << QStringList{"order.total"};
        QTest::newRow("single braces") << "{first_name} {{}}" << QStringList{};
        QTest::newRow("case kept") << "{{First_Name}} {{first_name}}" << QStringList{"First_Name", "first_name"};
    }

    void msgVars()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QCOMPARE(autMsgVars(text), names);
    }

    void appointmentHint_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("shown");
        QTest::newRow("time alone") << QStringList{"appointment_time"} << true;
        // One matching name is enough, whatever stands beside it.
        QTest::newRow("date") << QStringList{"first_name", "appointment_date"} << true;
        QTest::newRow("date and time") << QStringList{"appointment_datetime"} << true;
        // The bare word appointment does not match, so the check is not a plain prefix test on it.
        QTest::newRow("other") << QStringList{"appointment", "first_name"} << false;
    }

    void appointmentHint()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, shown);
        QCOMPARE(autHasAppointmentVar(names), shown);
    }

    void changedFollowsTheSavedTexts()
    {
        AutActionCardState state;
        state.setCanEdit(true);
        state.setAction(2, 1, actionOf(2, 1));  // e-mail "See you today"
        QVERIFY(!state.isChanged());
        state.setBody(QStringLiteral("Dear {{first_name}}, see you at {{appointment_time}}."));
        QVERIFY(state.canSave());
        // The typed body already holds appointment_time, but savedVars() reads the saved texts and
        // so still gives first_name alone.
        QCOMPARE(state.savedVars(), QStringList{QStringLiteral("first_name")});
        // isChanged() compares texts instead of remembering that something was typed, so putting
        // the saved body back clears it.
        state.setBody(actionOf(2, 1).value(QStringLiteral("body")).toString());
        QVERIFY2(!state.isChanged(), "the saved text typed again");
        // An e-mail ignores the SMS text, an SMS the e-mail texts.
        state.setMessageText(QStringLiteral("x"));
        QVERIFY(!state.isChanged());
    }

    void readOnlyWithoutTheRight()
    {
        AutActionCardState state;
        // setCanEdit() is left out on purpose: a new state has no right to edit, and its setter
        // must then drop the text.
        state.setAction(1, 0, actionOf(1, 0));
        state.setMessageText(QStringLiteral("changed"));
        QCOMPARE(state.messageText(), actionOf(1, 0).value(QStringLiteral("message")).toString());
        QVERIFY(!state.canSave());
    }

    void saveSendsTheTextsUntrimmed_data()
    {
        QTest::addColumn<qint64>("rule");
        QTest::addColumn<int>("index");
        QTest::addColumn<QJsonObject>("expected");
        // The expected object serves twice, as the source of the texts typed into the state and as
        // the request body that must arrive. The blanks at both ends and the closing newline
        // therefore have to survive the whole way.
        QTest::newRow("e-mail: subject and body") << qint64(5) << 0
                                                  << QJsonObject{{"index", 0}, {"subject", "  Hot lead {{first_name}} "},
                                                                 {"body", "Score {{score}}\n"}};
        QTest::newRow("sms: message") << qint64(2) << 0
                                      << QJsonObject{{"index", 0}, {"message", "  Reminder {{appointment_time}} "}};
    }

    void saveSendsTheTextsUntrimmed()
    {
        QFETCH(qint64, rule);
        QFETCH(int, index);
        QFETCH(QJsonObject, expected);
        AutActionCardState state;
        state.setCanEdit(true);
        state.setAction(rule, index, actionOf(rule, index));
        if (state.isEmail()) {
            state.setSubject(expected.value(QStringLiteral("subject")).toString());
            state.setBody(expected.value(QStringLiteral("body")).toString());
        } else {
            state.setMessageText(expected.value(QStringLiteral("message")).toString());
        }
        // The spies must be in place before save() runs, as signals emitted earlier are not
        // recorded.
        QSignalSpy handed(&state, &AutActionCardState::actionsSaved);
        QSignalSpy stale(&state, &AutActionCardState::ruleStale);
        QSignalSpy messages(&state, &AutActionCardState::message);
        test::runTask(state.save());
        // Filtering by path keeps the rule loads made through actionOf() out of the count.
        const QList<QJsonObject> sent = test::requestsTo(m_server, messagePath(rule));
        QCOMPARE(sent.size(), 1);
        // Whole objects are compared, so a field of the other kind sent along, such as message
        // with an e-mail, would fail as well.
        QCOMPARE(sent.first().value(QStringLiteral("body")).toObject(), expected);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().first().toString(), QStringLiteral("Message saved"));
        // ruleStale and actionsSaved exclude each other: with the new list in the answer there is
        // nothing to load again.
        QCOMPARE(stale.count(), 0);
        QCOMPARE(handed.count(), 1);
        // The new list as the server holds it, other elements (not objects) included.
        const QJsonArray actions = handed.first().first().toJsonArray();
        // Rule 5 has an element at index 1 that is no object. A list rebuilt from the parsed
        // actions alone would lose it and differ here.
        QCOMPARE(actions, loadRule(rule).value(QStringLiteral("actions")).toArray());
        QVERIFY(!state.isChanged());
        // The chips follow the text now saved.
        QVERIFY(state.savedVars().contains(state.isEmail() ? QStringLiteral("score") : QStringLiteral("appointment_time")));
    }

    void answerWithoutActionsAsksForTheRule()
    {
        test::controlOk(m_server, QStringLiteral("automations"), {{"omit_actions", true}});
        AutActionCardState state;
        state.setCanEdit(true);
        state.setAction(1, 0, actionOf(1, 0));
        state.setMessageText(QStringLiteral("Happy birthday, {{first_name}}!"));
        QSignalSpy handed(&state, &AutActionCardState::actionsSaved);
        QSignalSpy stale(&state, &AutActionCardState::ruleStale);
        test::runTask(state.save());
        QCOMPARE(handed.count(), 0);
        QCOMPARE(stale.count(), 1);
        QCOMPARE(state.messageText(), QStringLiteral("Happy birthday, {{first_name}}!"));
        // The save itself succeeded, so the typed text becomes the saved one even though no list
        // came back to confirm it.
        QVERIFY(!state.isChanged());
    }

    void failedSaveKeepsTheTypedText_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("expected");
        QTest::newRow("refused") << false << "index does not name an action of this rule";
        QTest::newRow("lost connection") << true << "Cannot reach server";
    }

    void failedSaveKeepsTheTypedText()
    {
        QFETCH(bool, offline);
        QFETCH(QString, expected);
        AutActionCardState state;
        state.setCanEdit(true);
        // Index 1 of rule 5 is no object on the server: a save there is refused.
        state.setAction(5, offline ? 0 : 1, actionOf(5, 0));
        // There is a body to edit in both rows, because the action handed over is the e-mail at
        // index 0 even where the index to be sent is 1. The refusal thus comes from the server and
        // not from the card.
        state.setBody(QStringLiteral("typed"));
        // The connection is cut only now because actionOf() above still needed the server.
        if (offline)
            QVERIFY(test::cutConnection());
        QSignalSpy messages(&state, &AutActionCardState::message);
        test::runTask(state.save());
        QCOMPARE(messages.count(), 1);
        // Only the start is compared, so more text may follow the expected words.
        QVERIFY2(messages.first().first().toString().startsWith(expected), qPrintable(messages.first().first().toString()));
        QCOMPARE(state.body(), QStringLiteral("typed"));
        QVERIFY(state.canSave());
        // "typed" holds no placeholder, yet the three names remain: a failed save must not move
        // the saved texts.
        QCOMPARE(state.savedVars(), (QStringList{"first_name", "last_name", "score"}));
    }

    void reloadReseedsOnlyAnUneditedCard()
    {
        AutActionCardState untouched;
        AutActionCardState edited;
        // Both states start from the same action, so the edit that follows is the only difference
        // between them.
        for (AutActionCardState* state : {&untouched, &edited}) {
            state->setCanEdit(true);
            state->setAction(8, 0, actionOf(8, 0));
        }
        edited.setMessageText(QStringLiteral("my own words"));
        // The AI rewrites the SMS.
        QJsonArray actions = loadRule(8).value(QStringLiteral("actions")).toArray();
        // toObject() gives a copy, so changing it does not touch the array until replace() puts it
        // back.
        QJsonObject sms = actions.at(0).toObject();
        sms.insert(QStringLiteral("message"), QStringLiteral("{{first_name}}, your box leaves on {{appointment_date}}."));
        actions.replace(0, sms);
        // Changes the rule on the server directly. Neither state learns of it before the next
        // setAction().
        test::controlOk(m_server, QStringLiteral("automations"), {{"rule", QJsonObject{{"id", 8}, {"actions", actions}}}});
        // The same rule and index a second time means a reload. Without an edit, the new text
        // becomes both the shown and the saved one.
        untouched.setAction(8, 0, actionOf(8, 0));
        edited.setAction(8, 0, actionOf(8, 0));
        QCOMPARE(untouched.messageText(), sms.value(QStringLiteral("message")).toString());
        QVERIFY(!untouched.isChanged());
        QVERIFY(autHasAppointmentVar(untouched.savedVars()));
        QCOMPARE(edited.messageText(), QStringLiteral("my own words"));
        QVERIFY(edited.isChanged());
    }

    void cardLooksPerKindAndRight_data()
    {
        QTest::addColumn<QJsonObject>("action");
        QTest::addColumn<bool>("canEdit");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("fields");
        QTest::addColumn<bool>("saveButton");
        // The fields column counts line edits and plain text edits together: two for an e-mail,
        // one for an SMS.
        QTest::newRow("e-mail, editable") << QJsonObject{{"type", "send_email"}, {"body", "Hi {{name}}"}} << true << "Email" << 2
                                          << true;
        // Without the right the text field is still there; the save button is not.
        QTest::newRow("sms, read-only") << QJsonObject{{"type", "send_sms"}, {"message", "x"}} << false << "SMS" << 1 << false;
        // The right to edit alone gives no field and no button, as this kind has no message to
        // write.
        QTest::newRow("field update") << QJsonObject{{"type", "update_field"}, {"field", "tags"}, {"value", "vip"}} << true
                                      << "Update field" << 0 << false;
        // A kind the card does not know shows its raw type as the title.
        QTest::newRow("unknown kind") << QJsonObject{{"type", "webhook"}} << true << "webhook" << 0 << false;
    }

    void cardLooksPerKindAndRight()
    {
        QFETCH(QJsonObject, action);
        QFETCH(bool, canEdit);
        auto window = test::makeWindow({600, 500});
        auto* layout = new QVBoxLayout(window.get());
        AutActionCardState state;
        state.setCanEdit(canEdit);
        state.setAction(1, 0, action);
        auto* card = new AutActionCard(&state, window.get());
        layout->addWidget(card);
        QTRY_VERIFY(card->isVisible());
        // QTEST fetches the column named in its second argument, which is why title, fields and
        // saveButton have no QFETCH above.
        QTEST(card->findChild<QLabel*>(QStringLiteral("actionTitle"))->text(), "title");
        // The cast matters: QTEST looks the column up by the type of this value, and the column
        // was added as int.
        const int fields = int(card->findChildren<QLineEdit*>().size() + card->findChildren<QPlainTextEdit*>().size());
        QTEST(fields, "fields");
        QTEST(card->findChild<QPushButton*>(QStringLiteral("actionSave")) != nullptr, "saveButton");
        // The label needs both the right and a message kind, so the field update row must not show
        // it despite being editable.
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("actionEditable")) != nullptr, canEdit && state.isMessage());
        for (const QPlainTextEdit* edit : card->findChildren<QPlainTextEdit*>())
            QCOMPARE(edit->isReadOnly(), !canEdit);
        if (action.value(QStringLiteral("type")) == QLatin1String("update_field"))
            QCOMPARE(card->findChild<QLabel*>(QStringLiteral("actionAssignment"))->text(), QStringLiteral("tags = vip"));
    }

    void chipsFollowOnlyTheSavedText()
    {
        auto window = test::makeWindow({600, 600});
        auto* layout = new QVBoxLayout(window.get());
        AutActionCardState state;
        state.setCanEdit(true);
        state.setAction(5, 0, actionOf(5, 0));  // "Hot lead: {{first_name}} {{last_name}}" / "Score {{score}}"
        auto* card = new AutActionCard(&state, window.get());
        layout->addWidget(card);
        QTRY_VERIFY(card->isVisible());
        // Names from the subject come first, then those from the body.
        QCOMPARE(chipTexts(card), (QStringList{"{{first_name}}", "{{last_name}}", "{{score}}"}));
        QVERIFY(!card->findChild<QLabel*>(QStringLiteral("actionAppointmentHint")));
        auto* body = card->findChild<QPlainTextEdit*>(QStringLiteral("actionBody"));
        auto* save = card->findChild<QPushButton*>(QStringLiteral("actionSave"));
        QVERIFY(!save->isEnabled());
        body->setFocus();
        // The keys must land behind "Score {{score}}" for the comparison below to hold.
        body->moveCursor(QTextCursor::End);
        QTest::keyClicks(body, QStringLiteral(" {{appointment_time}}"));
        QCOMPARE(state.body(), QStringLiteral("Score {{score}} {{appointment_time}}"));
        QVERIFY(save->isEnabled());
        QCOMPARE(chipTexts(card).size(), 3);
        // A card that rebuilt its fields on each change would lose the focus after the first key.
        QVERIFY2(body->hasFocus(), "typing keeps the field");
        QSignalSpy messages(&state, &AutActionCardState::message);
        QTest::mouseClick(save, Qt::LeftButton);
        // The click only starts the save, so the test has to wait for its message while the event
        // loop runs.
        QTRY_COMPARE(messages.count(), 1);
        QCOMPARE(messages.first().first().toString(), QStringLiteral("Message saved"));
        QTRY_COMPARE(chipTexts(card).size(), 4);
        QTRY_VERIFY(card->findChild<QLabel*>(QStringLiteral("actionAppointmentHint")));
        // The pointer was taken before the save, so the card has to keep this very button while it
        // renews chips and hint.
        QVERIFY(!save->isEnabled());
    }
};

QTEST_MAIN(ActionCardTest)
#include "test_action_card.moc"
