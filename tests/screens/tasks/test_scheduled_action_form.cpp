// The scheduled action form: the create and edit bodies (their keys, the worker ids as one text,
// left out against null, the wall-clock time), the three checks of which only the first is told
// and after which nothing is sent, the save against the stand-in with a refusal that keeps every
// value, and the sheet's customer button and worker chips.

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "screens/tasks/scheduled_action_form_sheet.h"
#include "screens/tasks/scheduled_action_form_state.h"
#include "state/app_state.h"
#include "widgets/list/elided_button.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/chip.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace orvo;

namespace {

// The list path as the server logs it; the edit test adds "/112", the id that stored() gives.
const QString kActions = QStringLiteral("/api/v1/customer-interactions/communications");
// Day, month, hour and minute have one digit each, so the expected "2026-03-03 09:05:00" also
// proves the zero padding.
const QDateTime kPicked(QDate(2026, 3, 3), QTime(9, 5));

// An action as the server would have sent it, for the edit form. The callers vary only who is
// notified; the other values turn up again in the expected edit bodies.
ScheduledAction stored(bool notifyAll, QList<qint64> ids)
{
    ScheduledAction a;
    a.id = 112;
    a.channel = QStringLiteral("sms");
    a.messageTitle = QStringLiteral("Call back");
    // The outer spaces are deliberate: the edit bodies expect the text trimmed.
    a.messageBody = QStringLiteral("  Ask about the quote ");
    a.status = QStringLiteral("in_progress");
    a.scheduledAt = kPicked;
    a.notifyAllWorkers = notifyAll;
    a.notifyWorkerIds = std::move(ids);
    return a;
}

}  // namespace

// Most tests drive ScheduledActionFormState without widgets, and the last one drives the sheet
// around it. init() signs in before each test, which gives the sheet its workers and the saves
// their session.
class ScheduledActionFormTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { QVERIFY(test::resetAndSignIn(m_server)); }

    void bodies_data()
    {
        // storedAll and storedIds describe the action being edited and play no part in the create
        // rows. notifyAll and chosen are what the user then does in the form.
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("storedAll");
        QTest::addColumn<QList<qint64>>("storedIds");
        QTest::addColumn<bool>("notifyAll");
        QTest::addColumn<QList<qint64>>("chosen");
        // Compared as raw bytes, so the order of the keys counts as much as their values.
        QTest::addColumn<QByteArray>("expected");

        using Ids = QList<qint64>;
        // An untouched form proposes the channel "phone" and sends the empty message as "". The
        // switch goes out as the number 1, not as true.
        QTest::newRow("create, all workers")
            << false << false << Ids{} << true << Ids{}
            << QByteArray(R"({"contact_id":9,"action_type":"scheduled_action","channel":"phone","message_title":"Call back",)"
                          R"("message_content":"","scheduled_at":"2026-03-03 09:05:00","notify_all_workers":1})");
        // A create body leaves the ids out when nobody is chosen, while an edit has to send null
        // to clear what the server holds.
        QTest::newRow("create, switch off, nobody: ids left out")
            << false << false << Ids{} << false << Ids{}
            << QByteArray(R"({"contact_id":9,"action_type":"scheduled_action","channel":"phone","message_title":"Call back",)"
                          R"("message_content":"","scheduled_at":"2026-03-03 09:05:00","notify_all_workers":0})");
        // The ids travel as a string with a space after each comma, "[3, 7]", and not as a JSON
        // array.
        QTest::newRow("create, ids as one text in choice order")
            << false << false << Ids{} << false << Ids{3, 7}
            << QByteArray(R"({"contact_id":9,"action_type":"scheduled_action","channel":"phone","message_title":"Call back",)"
                          R"("message_content":"","scheduled_at":"2026-03-03 09:05:00","notify_all_workers":0,"notify_worker_ids":"[3, 7]"})");
        // The stored worker 1 is not sent along once all workers are notified: the ids become null
        // even though the list was not empty.
        QTest::newRow("edit, all workers with stored ids: null")
            << true << true << Ids{1} << true << Ids{}
            << QByteArray(R"({"message_title":"Call back","channel":"sms","status":"in_progress","message_body":"Ask about the quote",)"
                          R"("scheduled_at":"2026-03-03 09:05:00","notify_all_workers":1,"notify_worker_ids":null})");
        QTest::newRow("edit, switch off, nobody: null")
            << true << false << Ids{} << false << Ids{}
            << QByteArray(R"({"message_title":"Call back","channel":"sms","status":"in_progress","message_body":"Ask about the quote",)"
                          R"("scheduled_at":"2026-03-03 09:05:00","notify_all_workers":0,"notify_worker_ids":null})");
        // Stored ids keep their places and new ones are appended, without sorting: {5, 2} and then
        // 7 and 3 give "[5, 2, 7, 3]".
        QTest::newRow("edit, stored ids first, then new ones")
            << true << false << Ids{5, 2} << false << Ids{7, 3}
            << QByteArray(R"({"message_title":"Call back","channel":"sms","status":"in_progress","message_body":"Ask about the quote",)"
                          R"("scheduled_at":"2026-03-03 09:05:00","notify_all_workers":0,"notify_worker_ids":"[5, 2, 7, 3]"})");
    }

    void bodies()
    {
        QFETCH(bool, edit);
        QFETCH(bool, storedAll);
        QFETCH(QList<qint64>, storedIds);
        QFETCH(bool, notifyAll);
        QFETCH(QList<qint64>, chosen);
        QFETCH(QByteArray, expected);
        // The contact is handed over for edits too, but only the create body has a contact_id.
        ScheduledActionFormState state(edit ? std::optional(stored(storedAll, storedIds)) : std::nullopt,
                                       PickedContact{9, QStringLiteral("Ani Hakobyan")});
        if (!edit) {
            // Trimmed on the way out: the expected bodies have "Call back" without the spaces.
            state.setTitle(QStringLiteral("  Call back "));
            state.setScheduledAt(QDateTime(kPicked.date(), QTime(9, 5, 41, 300)));  // seconds are not sent
        }
        // Follows the order of the sheet, where the chips are hidden while the switch is on: off
        // first, then the workers, then the value the data row asks for.
        state.setNotifyAll(false);
        for (qint64 id : chosen)
            state.setWorker(id, true);
        state.setNotifyAll(notifyAll);
        QCOMPARE(edit ? state.updateBody().toJson() : state.createBody().toJson(), expected);
    }

    // The list goes from {4, 6} to {4, 6, 2}, then {6, 2} without 4, then {6, 2, 4}. A worker
    // taken out and chosen again joins at the end and does not get the old place back.
    void chipsToggleOffAndBackKeepOrder()
    {
        ScheduledActionFormState state(stored(false, {4, 6}), std::nullopt);
        state.setWorker(2, true);
        state.setWorker(4, false);
        state.setWorker(4, true);
        state.setWorker(6, true);  // already chosen: stays where it was
        QCOMPARE(state.workerIds(), (QList<qint64>{6, 2, 4}));
        // No ids means no text at all, not "[]".
        QVERIFY(!ScheduledActionFormState::idsText({}));
        QCOMPARE(*ScheduledActionFormState::idsText({12}), QStringLiteral("[12]"));
    }

    void zonedTimeGoesBackAsLocalWallClock()
    {
        ScheduledAction a = stored(false, {});
        // Sent by the server with a zone far from the local one.
        a.scheduledAt = QDateTime::fromString(QStringLiteral("2026-03-03T09:05:00+13:00"), Qt::ISODate);
        ScheduledActionFormState state(a, std::nullopt);
        // The expected time is worked out with the zone of the machine, so the test holds wherever
        // it runs. 09:05 at +13:00 is 20:05 UTC on the day before, which means that even the date
        // may change.
        const QDateTime local = a.scheduledAt->toLocalTime();
        // The conversion happens when the form takes the action over, not only when the body is
        // built.
        QCOMPARE(state.scheduledAt()->timeSpec(), Qt::LocalTime);
        // The seconds are a literal 00 in the format, in line with the form dropping them.
        QCOMPARE(state.updateBody().toObject().value("scheduled_at").toString(),
                 local.toString(QStringLiteral("yyyy-MM-dd HH:mm:00")));
        // The time picker starts at the stored hour and minute, or at 10:00 when there is no time
        // yet.
        QCOMPARE(state.proposedTime(), QTime(local.time().hour(), local.time().minute()));
        QCOMPARE(ScheduledActionFormState(std::nullopt, std::nullopt).proposedTime(), QTime(10, 0));
    }

    void checks_data()
    {
        QTest::addColumn<bool>("customer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<QString>("problem");
        // All three are missing here, and the customer comes first. The next row lacks title and
        // date and is told of the title, which fixes the order: customer, title, date.
        QTest::newRow("nothing: only the customer is told") << false << "" << false << "ct.selectCustomer";
        // Spaces alone count as no title.
        QTest::newRow("blank title") << true << "   " << false << "tasks.titleRequired";
        QTest::newRow("no date") << true << "Call" << false << "ct.scheduledRequired";
    }

    void checks()
    {
        QFETCH(bool, customer);
        QFETCH(QString, title);
        QFETCH(bool, dated);
        QFETCH(QString, problem);
        ScheduledActionFormState state(std::nullopt, customer ? std::optional(PickedContact{9, QStringLiteral("Ani")}) : std::nullopt);
        state.setTitle(title);
        if (dated)
            state.setScheduledAt(kPicked);
        QSignalSpy notice(&state, &ScheduledActionFormState::notice);
        // save() gives false when a check fails, the same result as for a refusal by the server.
        QVERIFY(!test::runTask(state.save()));
        QCOMPARE(notice.size(), 1);
        QCOMPARE(notice.first().first().toString(), i18n::tr(problem));
        QVERIFY(!state.saving());
        // A request that goes after it is the first the server sees.
        test::runTask(ApiClient::instance().get(QStringLiteral("/app/ping")));
        const QList<QJsonObject> log = test::requestLog(m_server);
        // Had save() sent anything, it would stand before the ping in the log. This relies on the
        // log being empty after the sign-in in init().
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().value("path").toString(), QStringLiteral("/api/v1/app/ping"));
    }

    void createSendsItsMembersInOrder()
    {
        // Empties the server's record of received creates, so that the single entry read back
        // below is the one from this test.
        test::controlOk(m_server, QStringLiteral("communications-sent"), {{"clear", true}});
        ScheduledActionFormState state(std::nullopt, PickedContact{1001, QStringLiteral("Ani")});
        state.setTitle(QStringLiteral("Send the offer"));
        state.setChannel(QStringLiteral("telegram"));
        state.setScheduledAt(kPicked);
        QVERIFY(test::runTask(state.save()));
        const QJsonArray sent = test::controlOk(m_server, QStringLiteral("communications-sent")).value("data").toArray();
        QCOMPARE(sent.size(), 1);
        // The order is taken from what the server received, so it also covers the way from the
        // body to the wire. No worker was chosen, hence no notify_worker_ids.
        QCOMPARE(sent.first().toObject().value("order").toArray(),
                 (QJsonArray{"contact_id", "action_type", "channel", "message_title", "message_content", "scheduled_at",
                             "notify_all_workers"}));
        QCOMPARE(sent.first().toObject().value("fields").toObject().value("scheduled_at").toString(),
                 QStringLiteral("2026-03-03 09:05:00"));
    }

    void refusedEditKeepsEverything()
    {
        ScheduledActionFormState state(stored(false, {2}), std::nullopt);
        state.setTitle(QStringLiteral("Moved"));
        QSignalSpy notice(&state, &ScheduledActionFormState::notice);
        // Fails a single request, so the same form can be saved again below without any value
        // being entered anew.
        m_server.control(QStringLiteral("fail-next"),
                         {{"status", 403}, {"path", "/communications/112"}, {"body", QJsonObject{{"success", false}, {"error", "Not allowed here"}}}});
        QVERIFY(!test::runTask(state.save()));
        QCOMPARE(notice.size(), 1);
        // The text of the server's answer reaches the user unchanged.
        QCOMPARE(notice.first().first().toString(), QStringLiteral("Not allowed here"));
        QVERIFY(!state.saving());
        QCOMPARE(state.title(), QStringLiteral("Moved"));
        QCOMPARE(state.workerIds(), QList<qint64>{2});
        QVERIFY(test::runTask(state.save()));
        const QList<QJsonObject> puts = test::requestsTo(m_server, kActions + "/112");
        // The refused attempt is in the log as well, which makes two. The last one is the save
        // that went through.
        QCOMPARE(puts.size(), 2);
        QCOMPARE(puts.last().value("method").toString(), QStringLiteral("PUT"));
        QCOMPARE(puts.last().value("body").toObject().value("message_title").toString(), QStringLiteral("Moved"));
    }

    void sheetShowsPresetCustomerAndWorkerChips()
    {
        auto window = test::makeWindow({900, 800});
        auto* sheet = new ScheduledActionFormSheet(std::nullopt, PickedContact{1001, QStringLiteral("Ani & Co")}, window.get());
        sheet->show();
        auto* customer = sheet->findChild<ElidedButton*>(QStringLiteral("customerButton"));
        QVERIFY(customer);
        // An ampersand in the text of a Qt button marks a shortcut key, so the name is chosen to
        // show that caption() gives it back unharmed.
        QCOMPARE(customer->caption(), QStringLiteral("Ani & Co"));
        auto* chips = sheet->findChild<QWidget*>(QStringLiteral("workerChips"));
        // A new form notifies all workers, and the chips stay hidden for as long as it does.
        // isHidden() tells whether the widget itself was hidden, whatever its parents do.
        QVERIFY(chips->isHidden());
        auto* notifyAll = sheet->findChild<QCheckBox*>(QStringLiteral("notifyAllSwitch"));
        QVERIFY(notifyAll->isChecked());
        notifyAll->click();
        QVERIFY(!chips->isHidden());
        // Names are kept and not pointers, since a chip may be deleted and made again after a
        // click.
        QStringList names;
        for (const Chip* chip : chips->findChildren<Chip*>())
            names << chip->objectName();
        // The two clicks below need two workers in the record of the signed-in account; with
        // fewer, names.at(1) would be out of range.
        QVERIFY(names.size() >= 2);
        // Chosen second first: the ids go in the order of choice. The chips are made anew after
        // each change, so each is looked up again.
        chips->findChild<Chip*>(names.at(1))->click();
        QTRY_COMPARE(sheet->state()->workerIds().size(), 1);
        chips->findChild<Chip*>(names.at(0))->click();
        QTRY_COMPARE(sheet->state()->workerIds().size(), 2);
        // The object name of a chip holds the worker id after its first seven characters, which
        // mid(7) cuts off. The second chip was clicked first, so its id comes first.
        QCOMPARE(sheet->state()->workerIds(), (QList<qint64>{names.at(1).mid(7).toLongLong(), names.at(0).mid(7).toLongLong()}));
        QVERIFY(chips->findChild<Chip*>(names.at(1))->isChecked());
        notifyAll->click();  // on again: hidden, the choice kept
        QVERIFY(chips->isHidden());
        QCOMPARE(sheet->state()->workerIds().size(), 2);
        // A chip toggled from the keyboard keeps the focus: the same chip takes the next Space,
        // and a reload of the signed-in record leaves it as well.
        notifyAll->click();
        // A QPointer turns null when its chip is deleted, so the checks below notice if the chip
        // was replaced instead of kept. With only two workers the first chip is used, which is
        // already chosen.
        const QPointer<Chip> third = chips->findChild<Chip*>(names.size() > 2 ? names.at(2) : names.at(0));
        QVERIFY(third);
        third->setFocus();
        const bool before = third->isChecked();
        QTest::keyClick(third, Qt::Key_Space);
        // Two workers are chosen at this point: Space takes a chosen one out, leaving 1, or adds a
        // new one, giving 3.
        QTRY_COMPARE(sheet->state()->workerIds().size(), before ? 1 : 3);
        QVERIFY(third);
        TRY_FOCUS(third.data());
        test::runTask(AppState::instance().refreshBootstrap());
        QVERIFY(third);
        TRY_FOCUS(third.data());
        QTest::keyClick(third, Qt::Key_Space);
        // The second Space undoes the first, so the count is 2 again for either choice of chip. It
        // also shows that key presses still reach this chip after the reload.
        QTRY_COMPARE(sheet->state()->workerIds().size(), 2);
        QCOMPARE(third->isChecked(), before);
        // Edits have no customer button and offer the status.
        auto* edit = new ScheduledActionFormSheet(stored(false, {}), std::nullopt, window.get());
        // For an edit the button is not created at all, as the customer of a stored action can't
        // be changed here.
        QVERIFY(!edit->findChild<QPushButton*>(QStringLiteral("customerButton")));
        QVERIFY(edit->findChild<QWidget*>(QStringLiteral("statusChoice")));
        QCOMPARE(edit->findChild<QLineEdit*>(QStringLiteral("titleField"))->text(), QStringLiteral("Call back"));
    }
};

QTEST_MAIN(ScheduledActionFormTest)
#include "test_scheduled_action_form.moc"
