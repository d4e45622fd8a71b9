// The job detail sheet against the stand-in: both answer shapes of the job and its recipients,
// the recipient pages and status, the self-refresh of a running job and the switch value it
// opened with, the actions and what follows them, a failed first load; and the sheet drawn: its
// buttons by channel, status and right, the breakdown or "Queue is empty", the pager.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "fake_clock.h"
#include "json_fixture.h"
#include "task_runner.h"

#include "screens/marketing/send_jobs_detail_sheet.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/views/pill.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace orvo;
using send_jobs::JobAction;

// Lets Qt Test keep these enums in data columns, for addColumn and QFETCH. The macro specializes a
// template of Qt, so it has to stand at global scope, before the first use and outside the
// namespaces.
Q_DECLARE_METATYPE(orvo::JobKind)
Q_DECLARE_METATYPE(orvo::send_jobs::JobAction)

namespace {

// As a map the whole query can be compared at once, so a surplus key fails a test just as a
// missing one does. The values are text: page 1 is "1", not the number.
QVariantMap queryOf(const QJsonObject& request)
{
    return request.value("query").toObject().toVariantMap();
}

// The actions the history page would run, noted; delete answers as told.
struct ActionLog {
    // One entry for each call, in the order of the calls, with what the sheet passed along.
    QStringList ran;
    // What the delete callback answers: false as if the user had declined, true as if the job was
    // deleted.
    bool deleted = false;
};

// Both tasks end without waiting for anything. In these tests the time a sheet action takes is
// therefore the time of the reload after it.
[[nodiscard]] QCoro::Task<> done() { co_return; }
[[nodiscard]] QCoro::Task<bool> answered(bool yes) { co_return yes; }

// Each callback holds its own shared_ptr to the log, so the log lives as long as a sheet can still
// call, even after init() has given the test class a new one.
JobSheetActions actionsFor(std::shared_ptr<ActionLog> log)
{
    JobSheetActions actions;
    actions.cancel = [log](qint64 id) {
        log->ran.append(QStringLiteral("cancel %1").arg(id));
        return done();
    };
    actions.retry = [log](qint64 id) {
        log->ran.append(QStringLiteral("retry %1").arg(id));
        return done();
    };
    actions.remove = [log](qint64 id) {
        log->ran.append(QStringLiteral("delete %1").arg(id));
        // Read when the callback runs, not when it is made, so a test can change the answer
        // between two presses on the same sheet.
        return answered(log->deleted);
    };
    actions.resend = [log](QJsonObject job, bool onlyFailed, std::optional<QJsonObject> breakdown) {
        // Job 703 with 4 failed recipients gives "resend 703 failed 4" for the failed ones and
        // "resend 703 4" for the whole job. The last number comes from the breakdown passed along,
        // and -1 would mean that none was passed.
        log->ran.append(QStringLiteral("resend %1%2 %3")
                            .arg(asInt(job.value("id")))
                            .arg(onlyFailed ? QStringLiteral(" failed") : QString())
                            .arg(breakdown ? asInt(breakdown->value("failed")) : -1));
        return done();
    };
    return actions;
}

// Takes the buttons in the order of the sheet's children and skips the hidden ones.
// isVisibleTo(sheet) asks about the sheet's inside alone, so it does not matter whether the window
// itself is on the screen.
QStringList buttonNames(QWidget* sheet)
{
    QStringList names;
    for (QPushButton* button : sheet->findChild<QWidget*>("jobActions")->findChildren<QPushButton*>())
        if (button->isVisibleTo(sheet))
            names.append(button->objectName());
    return names;
}

}  // namespace

class SendJobsDetailTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // One clock for the whole class: the states get its address, and time moves when a test calls
    // advance(). init() does not reset it, so a state has to stop its timer when it is destroyed,
    // or the timer would carry over into the next test.
    test::FakeClock m_clock;
    std::shared_ptr<ActionLog> m_log;

    // Uses the log that is current at the time of the call, so a definition belongs to the test
    // that made it. Both switches default to true; the rows that test a missing right or a
    // switched-off refresh pass false.
    JobSheetDef def(JobKind kind, qint64 id, bool canManage = true, bool autoRefresh = true)
    {
        return {kind, id, canManage, autoRefresh, actionsFor(m_log)};
    }

    // A state that has loaded its job and first recipients.
    std::unique_ptr<JobDetailSheetState> loaded(JobSheetDef sheet)
    {
        // The clock is lent, not owned, and outlives the state because it is a member of the test
        // class. loadAll() has ended on return, so callers can check the result without waiting.
        auto state = std::make_unique<JobDetailSheetState>(std::move(sheet), &m_clock);
        test::runTask(state->loadAll());
        return state;
    }

    QList<QJsonObject> sent(const QString& method, const QString& path) { return test::sent(m_server, method, path); }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init()
    {
        QVERIFY(test::resetInEnglish(m_server));
        // Jobs are put back before each test and each data row, since tests change them on the
        // server: one cancels job 701, another changes the answer shapes. The log is cleared last,
        // so that the requests made so far are not counted.
        test::controlOk(m_server, QStringLiteral("send-jobs"), {{"reset", true}});
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        m_log = std::make_shared<ActionLog>();
    }

    // "data" holding "job" and "breakdown", and "data" the job holding "breakdown", give one sheet;
    // the recipients in both shapes alike.
    void bothShapes_data()
    {
        // The two words mean different things in the two columns. For the detail, "nested" puts
        // job and breakdown side by side in data; for the recipients, "nested" puts the list
        // inside data. Two crossed rows are enough to meet each of the four shapes once.
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("recipients");
        QTest::newRow("job and breakdown, list beside paging") << "nested" << "flat";
        QTest::newRow("record with breakdown, recipients inside data") << "flat" << "nested";
    }

    void bothShapes()
    {
        QFETCH(QString, detail);
        QFETCH(QString, recipients);
        // Chosen before the sheet is loaded, and for SMS jobs alone, the kind that both rows open.
        test::controlOk(m_server, QStringLiteral("send-jobs"),
                        {{"detail_shape", QJsonObject{{"sms", detail}}}, {"recipients_shape", QJsonObject{{"sms", recipients}}}});
        auto state = loaded(def(JobKind::sms, 705));
        QVERIFY(state->job());
        QCOMPARE(asInt(state->job()->value("id")), 705);
        QCOMPARE(state->job()->value("status").toString(), QStringLiteral("partial"));
        // When job and breakdown come side by side, the job must not have the breakdown mixed in.
        // In the flat shape the record carries it itself, so there it may stay.
        QVERIFY(!state->job()->contains("breakdown") || detail == "flat");
        // The two counts add up to the recipient total below: 188 sent + 22 failed = 210.
        QCOMPARE(send_jobs::breakdownCount(state->breakdown(), "sent"), 188);
        QCOMPARE(send_jobs::breakdownCount(state->breakdown(), "failed"), 22);
        QCOMPARE(state->recipients().size(), 50);
        QCOMPARE(state->total(), 210);
        // Pages are rounded up: 210 recipients at 50 a page fill 4 pages, and the last 10 need a
        // fifth.
        QCOMPARE(state->pages(), 5);
        QVERIFY(!state->recipientsLoading());
        QCOMPARE(queryOf(sent("GET", "/sms-jobs/705/recipients").first()), (QVariantMap{{"page", "1"}, {"limit", "50"}}));
        // A partly sent job has ended, so cancel is not offered, and with failed recipients it can
        // be sent again to those alone.
        QCOMPARE(state->actions(), (QList<JobAction>{JobAction::resend, JobAction::resendFailed, JobAction::remove}));
    }

    void recipientPagesAndStatus()
    {
        auto state = loaded(def(JobKind::email, 302));
        QCOMPARE(state->total(), 342);
        // The load is started and not awaited. The request is waited for first and then the end of
        // loading, as the loading flag alone could be read before the request is in the log.
        state->nextPage();
        QTRY_COMPARE(queryOf(sent("GET", "/email-jobs/302/recipients").last()).value("page"), QVariant("2"));
        QTRY_VERIFY(!state->recipientsLoading());
        QCOMPARE(state->page(), 2);
        // Chosen on page 2 on purpose: the new filter has to start from page 1, because its 11
        // recipients fill a single page and a second one would be empty.
        state->setRecipientStatus(QStringLiteral("failed"));
        QTRY_VERIFY(!state->recipientsLoading());
        QCOMPARE(queryOf(sent("GET", "/email-jobs/302/recipients").last()),
                 (QVariantMap{{"page", "1"}, {"limit", "50"}, {"status", "failed"}}));
        QCOMPARE(state->page(), 1);
        QCOMPARE(state->total(), 11);
        QCOMPARE(state->pages(), 1);
        // Recognizes failed recipients by their error text, which shows that the rows themselves
        // were replaced and not just the total.
        for (const QJsonObject& recipient : state->recipients())
            QVERIFY(!recipient.value("last_error").toString().isEmpty());
        // No status means that the key is left out of the query, not sent empty.
        state->setRecipientStatus(std::nullopt);
        QTRY_VERIFY(!state->recipientsLoading());
        QVERIFY(!queryOf(sent("GET", "/email-jobs/302/recipients").last()).contains("status"));
    }

    // A running job reloads every 5 s without spinners while the switch was on at opening; a
    // finished one, or one opened with the switch off, does not; closing stops the timer.
    void selfRefresh_data()
    {
        // "autoRefresh" is the switch at opening, "armed" whether a timer is expected. The same
        // job 305 appears with the switch on and off, so the difference there comes from the
        // switch and not from the job.
        QTest::addColumn<JobKind>("kind");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("autoRefresh");
        QTest::addColumn<bool>("armed");
        QTest::newRow("running e-mail job") << JobKind::email << qint64(305) << true << true;
        QTest::newRow("running Viber job") << JobKind::viber << qint64(801) << true << true;
        QTest::newRow("pending SMS job") << JobKind::sms << qint64(702) << true << true;
        QTest::newRow("running, opened with the switch off") << JobKind::email << qint64(305) << false << false;
        // The switch is on here and still no timer may start: a finished job has nothing left to
        // follow.
        QTest::newRow("finished") << JobKind::sms << qint64(703) << true << false;
    }

    void selfRefresh()
    {
        QFETCH(JobKind, kind);
        QFETCH(qint64, id);
        QFETCH(bool, autoRefresh);
        QFETCH(bool, armed);
        auto state = loaded(def(kind, id, true, autoRefresh));
        QCOMPARE(state->refreshArmed(), armed);
        if (!armed)
            return;
        // The last start is read because the clock is shared by the tests and may hold starts of
        // earlier ones.
        QCOMPARE(m_clock.starts(JobDetailSheetState::kRefreshTimer).last(), 5000);
        // Clears the first load out of the log and sets the spy after it, so that both record the
        // refresh alone.
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        QSignalSpy recipients(state.get(), &JobDetailSheetState::recipientsChanged);
        m_clock.advance(5000);
        const QString path = send_jobs::endpoint(kind) + "/" + QString::number(id);
        // Job and recipients are each read once by a refresh. The recipients are the request
        // waited for; by then the one for the job has to be in the log too.
        QTRY_COMPARE(sent("GET", path + "/recipients").size(), 1);
        QCOMPARE(sent("GET", path).size(), 1);
        QVERIFY(!state->recipientsLoading());
        // The timer is armed anew after the answer, so this needs a wait. A refresh that did not
        // re-arm would update the sheet once and then stop.
        QTRY_VERIFY(state->refreshArmed());  // still running
        QCOMPARE(recipients.size(), 0);      // the same recipients: nothing redrawn
        // Destroying the state has to take its timer off the clock; a pending one would later call
        // into a state that is gone.
        state.reset();
        QVERIFY(!m_clock.pending(JobDetailSheetState::kRefreshTimer));
    }

    // The refresh stops by itself once the job has ended.
    void refreshEndsWithTheJob()
    {
        auto state = loaded(def(JobKind::sms, 701));
        QVERIFY(state->refreshArmed());
        m_log->ran.clear();
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        // Cancelled meanwhile (by another user): the next refresh sees it.
        QJsonObject answer = m_server.postJson("/api/v1/auth/login", {{"email", test::kDemoEmail}, {"password", test::kDemoPassword}});
        // The cancel goes straight to the server with a token of its own, past the state under
        // test. The state therefore cannot know of it until its next refresh reads the job.
        const QString token = answer.value("token").toString();
        m_server.postJson("/api/v1/sms-jobs/701/cancel", {}, token);
        m_clock.advance(5000);
        // The new status is waited for before the timer is checked, since the timer is still armed
        // until the answer has come.
        QTRY_COMPARE(state->job()->value("status").toString(), QStringLiteral("cancelled"));
        QTRY_VERIFY(!sent("GET", "/sms-jobs/701/recipients").isEmpty());
        QTRY_VERIFY(!state->refreshArmed());
        // Ended: it may be deleted now; its 6 failed recipients may be sent to again.
        QCOMPARE(state->actions(), (QList<JobAction>{JobAction::resend, JobAction::resendFailed, JobAction::remove}));
    }

    void actionsThenReload()
    {
        auto state = loaded(def(JobKind::sms, 703));
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        // runTask returns after the action and its reload, so the log and both requests can be
        // compared at once. Job 703 has 4 failed recipients, the number at the end of the entry.
        test::runTask(state->run(JobAction::resendFailed));
        QCOMPARE(m_log->ran, QStringList{"resend 703 failed 4"});
        QCOMPARE(sent("GET", "/sms-jobs/703").size(), 1);  // the whole sheet again
        QCOMPARE(sent("GET", "/sms-jobs/703/recipients").size(), 1);

        // Delete declined: the sheet stays as it was; accepted: it asks to close.
        QSignalSpy closing(state.get(), &JobDetailSheetState::closeRequested);
        // Cleared so that an empty log afterwards proves that a declined delete does not reload.
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        test::runTask(state->run(JobAction::remove));
        QCOMPARE(closing.size(), 0);
        QVERIFY(test::requestLog(m_server).isEmpty());
        QVERIFY(state->job());
        // Takes effect on the state already open, because the callback reads this value when it is
        // called.
        m_log->deleted = true;
        test::runTask(state->run(JobAction::remove));
        QCOMPARE(closing.size(), 1);
        // mid(1) leaves out the resend from the start. Two deletes show that the declined one did
        // not block the button for the next press.
        QCOMPARE(m_log->ran.mid(1), (QStringList{"delete 703", "delete 703"}));
    }

    // A sheet button pressed again while its action and the reload after it run does nothing more.
    void aSecondPressWhileTheActionRunsIsIgnored_data()
    {
        QTest::addColumn<JobAction>("action");
        QTest::addColumn<QString>("ran");
        // Job 703 has ended, and its sheet offers neither cancel nor retry, yet run() carries them
        // out when called. The choice of what to offer lies in actions(), so one job can serve
        // these four rows.
        QTest::newRow("cancel") << JobAction::cancel << "cancel 703";
        QTest::newRow("retry") << JobAction::retry << "retry 703";
        QTest::newRow("resend") << JobAction::resend << "resend 703 4";
        QTest::newRow("resend failed") << JobAction::resendFailed << "resend 703 failed 4";
    }
    void aSecondPressWhileTheActionRunsIsIgnored()
    {
        QFETCH(JobAction, action);
        QFETCH(QString, ran);
        auto state = loaded(def(JobKind::sms, 703));
        // The second call comes while the first is still under way. Since the noted action ends at
        // once, it is the reload after it that keeps the first one running and has to keep the
        // second out.
        spawn(state->run(action));
        spawn(state->run(action));
        // Once no flow is running, the first run has ended with its reload, and a second entry
        // would be in the log by now if it had been let through.
        QTRY_VERIFY(!state->flows()->anyRunning());
        QCOMPARE(m_log->ran, QStringList{ran});
        // Ended, it runs again.
        test::runTask(state->run(action));
        QCOMPARE(m_log->ran.size(), 2);
    }

    // A failed first load says why; once the job was shown, a failed reload keeps it.
    void failures()
    {
        // Only the job's own address fails, and only once, so the next loadAll() finds the real
        // job. The recipients have an address of their own and are not affected.
        test::plantAnswer(m_server, "/api/v1/viber-jobs/802", {{"success", false}, {"error", "Job store is offline"}}, 503);
        auto state = loaded(def(JobKind::viber, 802));
        QVERIFY(!state->job());
        QCOMPARE(state->error(), std::optional<QString>("Job store is offline"));
        test::runTask(state->loadAll());
        QVERIFY(state->job());
        QVERIFY(!state->error());
        // Copies of what the sheet shows, to be compared after the failed reload. A reload that
        // cleared the state first and filled it later would lose them.
        const QJsonObject shown = *state->job();
        const QList<QJsonObject> recipients = state->recipients();
        test::plantAnswer(m_server, "/api/v1/viber-jobs/802", {{"success", false}, {"error", "Job store is offline"}}, 503);
        // This time both requests fail, with different texts. Neither may reach error() once a job
        // is shown, and the loading flag of the recipients has to be taken back although no list
        // came.
        test::plantAnswer(m_server, "/api/v1/viber-jobs/802/recipients", {{"success", false}, {"error", "Busy"}}, 503);
        test::runTask(state->loadAll());
        QCOMPARE(*state->job(), shown);
        QVERIFY(!state->error());
        QCOMPARE(state->recipients(), recipients);
        QVERIFY(!state->recipientsLoading());
    }

    // The sheet drawn: the buttons the job offers (none without the right), the breakdown pills
    // or "Queue is empty", the error box, the pager only with more than one page.
    void sheetDrawn_data()
    {
        // "buttons" serves twice: as the buttons drawn in the action row and as the beginning of
        // the expected Tab order. "pills" are the breakdown entries in the order drawn.
        QTest::addColumn<JobKind>("kind");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("canManage");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QStringList>("pills");
        QTest::addColumn<bool>("errorShown");
        QTest::addColumn<bool>("pager");
        QTest::newRow("running e-mail job") << JobKind::email << qint64(305) << true
                                            << QStringList{"cancelJob", "resendJob"}
                                            << QStringList{"breakdown_pending", "breakdown_sending", "breakdown_sent",
                                                           "breakdown_failed"}
                                            << false << true;
        // The one row with an error box: the job failed as a whole, so it offers Retry, and its
        // breakdown has a pill for the failed recipients alone.
        QTest::newRow("failed e-mail job") << JobKind::email << qint64(304) << true
                                           << QStringList{"retryJob", "resendJob", "deleteJob"}
                                           << QStringList{"breakdown_failed"} << true << true;
        QTest::newRow("SMS with failed recipients") << JobKind::sms << qint64(703) << true
                                                    << QStringList{"resendJob", "resendFailedJob", "deleteJob"}
                                                    << QStringList{"breakdown_sent", "breakdown_failed"} << false << true;
        // Job 703 again, now without the right to manage. Buttons disappear, while breakdown and
        // pager stay as in the row before.
        QTest::newRow("no right") << JobKind::sms << qint64(703) << false << QStringList{}
                                  << QStringList{"breakdown_sent", "breakdown_failed"} << false << true;
        // Its recipients fit on one page, so the pager is hidden and the Tab order ends at the
        // status selector.
        QTest::newRow("small Viber job") << JobKind::viber << qint64(802) << true << QStringList{"resendJob", "deleteJob"}
                                         << QStringList{"breakdown_sent", "breakdown_failed"} << false << false;
    }

    void sheetDrawn()
    {
        QFETCH(JobKind, kind);
        QFETCH(qint64, id);
        QFETCH(bool, canManage);
        QFETCH(QStringList, buttons);
        QFETCH(QStringList, pills);
        QFETCH(bool, errorShown);
        QFETCH(bool, pager);
        auto window = test::makeWindow({900, 800});
        JobSheetDef sheetDef = def(kind, id, canManage);
        // The lambda copies this pointer and the definition, so it needs nothing from the test
        // function when the dialog calls it.
        test::FakeClock* clock = &m_clock;
        ModalOptions options;
        options.fillHeight = true;
        options.maxWidth = 860;
        // The task stays open as long as the dialog does. It is kept here and run to its end after
        // the dialog has been closed; awaiting it now would block the test.
        auto shown = showAppModalAny(window.get(), [sheetDef, clock](ModalLayer&) -> QWidget* {
            return new JobDetailSheet(sheetDef, clock);
        }, options);
        JobDetailSheet* sheet = nullptr;
        // Assigns and tests in one expression, repeated until the sheet is in the dialog. The
        // inner brackets mark the assignment as intended.
        QTRY_VERIFY((sheet = test::inDialog<JobDetailSheet>(window.get(), "jobDetailSheet")));
        // The recipients come by a request of their own, so waiting for the job alone would let
        // the row count below run too early.
        QTRY_VERIFY(sheet->state()->job() && !sheet->state()->recipientsLoading());
        QCOMPARE(buttonNames(sheet), buttons);
        // Without buttons the row as a whole has to be hidden, so that it leaves no empty strip in
        // the sheet.
        QCOMPARE(sheet->findChild<QWidget*>("jobActions")->isVisibleTo(sheet), !buttons.isEmpty());
        QStringList drawn;
        for (const Pill* pill : sheet->findChild<QWidget*>("jobBreakdown")->findChildren<Pill*>())
            drawn.append(pill->objectName());
        QCOMPARE(drawn, pills);
        QCOMPARE(sheet->findChild<QLabel*>("jobError")->isVisibleTo(sheet), errorShown);
        QCOMPARE(sheet->findChild<QWidget*>("recipientPager")->isVisibleTo(sheet), pager);
        QCOMPARE(sheet->findChild<QLabel*>("jobId")->text(), QStringLiteral("ID #%1").arg(id));
        const int rows = int(sheet->findChildren<QWidget*>("recipientRow").size());
        QCOMPARE(rows, int(sheet->state()->recipients().size()));
        // From the dialog's close button, Tab runs through the buttons, then to the recipients'
        // status selector and pager.
        QStringList order;
        QWidget* close = ModalLayer::topmost(window.get())->findChild<QWidget*>("modalCloseButton");
        QVERIFY(close);
        // The focus chain is a ring, so the walk ends when it comes back to the close button; 50
        // names are a limit in case it does not. Visibility and Tab focus are checked but not
        // whether a widget is enabled, so "previousPage" counts on page 1 too.
        for (QWidget* w = close->nextInFocusChain(); w && w != close && order.size() < 50; w = w->nextInFocusChain())
            if (sheet->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(sheet))
                order.append(w->objectName());
        // For the SMS job 703 this gives resendJob, resendFailedJob, deleteJob, recipientStatus,
        // and with the pager previousPage and nextPage.
        QStringList expected = buttons + QStringList{"recipientStatus"};
        if (pager)
            expected += QStringList{"previousPage", "nextPage"};
        QCOMPARE(order, expected);
        // Closing comes first, because the task ends with the dialog. It is moved into runTask, as
        // a QCoro task cannot be copied.
        closeDialog(sheet);
        test::runTask(std::move(shown));
    }

    void queueEmpty()
    {
        auto window = test::makeWindow({900, 800});
        test::FakeClock* clock = &m_clock;
        // A breakdown that counts nothing (as numeric text, and a value that is no number).
        test::plantAnswer(m_server, "/api/v1/viber-jobs/805",
                          test::object(R"({"success": true, "data": {"id": 805, "status": "cancelled",
                                           "breakdown": {"pending": "0", "sent": 0, "failed": "none"}}})"));
        // Built after the answer is planted, since the sheet reads the job when it opens and a
        // planted answer is used once.
        JobSheetDef sheetDef = def(JobKind::viber, 805);
        auto shown = showAppModalAny(window.get(), [sheetDef, clock](ModalLayer&) -> QWidget* {
            return new JobDetailSheet(sheetDef, clock);
        });
        JobDetailSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = test::inDialog<JobDetailSheet>(window.get(), "jobDetailSheet")));
        QTRY_VERIFY(sheet->state()->job());
        // "0", 0 and "none" each count as nothing, so no breakdown pill is left and this one takes
        // their place. A count read as mere presence of the key would draw three pills instead.
        auto* empty = sheet->findChild<Pill*>("queueEmpty");
        QVERIFY(empty);
        QCOMPARE(empty->label(), QStringLiteral("Queue is empty"));
        // The dot is what sets a status pill apart; this one reports no status and has to come
        // without it.
        QVERIFY(!empty->hasDot());
        closeDialog(sheet);
        test::runTask(std::move(shown));
    }
};

QTEST_MAIN(SendJobsDetailTest)
#include "test_send_jobs_detail.moc"
