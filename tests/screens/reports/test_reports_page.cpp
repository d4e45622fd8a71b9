// The reports page and a report's detail sheet against the stand-in: what each permission shows,
// the rows' texts, the list asked for without a query, create (refusal keeps the sheet, success
// reloads and says so), delete from a row and from the sheet, the sheet's read → run → blocks,
// the run line, overlapping runs (only the newest shown), closing during a run, and the share link.

#include "reports_test_support.h"

#include "dialog_probe.h"

#include "api/api_client.h"
#include "platform/clipboard_text.h"
#include "platform/platform.h"
#include "i18n/i18n.h"
#include "screens/reports/report_detail_sheet.h"
#include "screens/reports/report_detail_state.h"
#include "screens/reports/reports_screen.h"
#include "screens/reports/reports_api.h"
#include "screens/reports/reports_state.h"
#include "widgets/views/status_pills.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/views/ai_create_sheet.h"
#include "widgets/views/clamp_text.h"

#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {

// Exercises the report list, creating and deleting, and a report's detail state, checking both
// what is shown and which requests went out. Widget tests build a window through showScreen, while
// logic tests construct ReportsState or ReportDetailState directly with a recorder that notes
// confirms, toasts and alerts. Because many checks count requests, it matters when the server's
// log was last emptied: startReports runs before each data row, and some tests clear the log again
// after the first load. Failures and overlaps are staged by planting or delaying an answer before
// the call that should meet it.
const QString kReportsApi = QStringLiteral("/api/v1/reports");

// Keeps the actions in their order, so comparing the result checks the order of the icons as well
// as their presence.
QStringList actionIcons(const QList<CellAction>& actions)
{
    QStringList icons;
    for (const CellAction& action : actions)
        icons.append(action.icon);
    return icons;
}

// A block without a text label gives an empty string, which then fails the comparison instead of
// crashing.
QString blockLabel(const QCborMap& block) { return block.value(QLatin1String("label")).toString(); }

}  // namespace

class ReportsPageTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Owns the screen and the sheets and dialogs parented to it, so resetting it takes them all
    // down together.
    std::unique_ptr<QWidget> m_window;

    // Replaces any earlier window and hands back a screen whose list has loaded. The window keeps
    // ownership, so callers must not delete the screen. It relies on the server having at least
    // one report, since an empty list would wait until the timeout.
    ReportsScreen* showScreen(QSize size = {1100, 800})
    {
        m_window = test::makeWindow(size);
        auto* screen = new ReportsScreen(m_window.get());
        screen->resize(size);
        screen->show();
        // QTRY_VERIFY leaves its function with a plain return, which would not compile in one that
        // returns a pointer, hence the lambda. A timeout is still recorded as a failure of the
        // running test.
        [&] { QTRY_VERIFY(!screen->state()->list()->rows().isEmpty()); }();
        return screen;
    }

    // Accepts a query logged either as an object or as text. QJsonValue gives an empty result when
    // asked for the wrong type, so a missing query passes both halves, while {"page": 1} fails the
    // first and "page=1" fails the second.
    static bool noQuery(const QJsonObject& request)
    {
        const QJsonValue query = request.value(QStringLiteral("query"));
        return query.toObject().isEmpty() && query.toString().isEmpty();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { QVERIFY(test::startReports(m_server)); }
    // Runs after each data row, also when a check has left the test early, so no screen lives on
    // into the next row's server state.
    void cleanup() { m_window.reset(); }

    // ----- The list -----------------------------------------------------------------------------

    void buttonsFollowPermissions_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("rowIcons");
        QTest::addColumn<bool>("create");
        QTest::addColumn<QStringList>("sheetButtons");
        // The buttons that need no permission beyond viewing; the rows below add to this set.
        const QStringList always{"reportRefresh", "reportShare", "reportClose"};
        QTest::newRow("author") << test::kDemoEmail << test::kDemoPassword
                                << QStringList{"visibility", "auto_awesome", "delete_outline"} << true
                                << QStringList{"reportRefresh", "reportAiEdit", "reportSchedules", "reportShare",
                                               "reportDelete", "reportClose"};
        // The edit permission brings the AI edit icon in the row and both the AI edit and
        // schedules buttons in the sheet, but neither create nor delete.
        QTest::newRow("edit only") << "reportedit@orvo.example" << "reportedit1234"
                                   << QStringList{"visibility", "auto_awesome"} << false
                                   << QStringList{"reportRefresh", "reportAiEdit", "reportSchedules", "reportShare",
                                                  "reportClose"};
        QTest::newRow("delete only") << "reportdelete@orvo.example" << "reportdelete1234"
                                     << QStringList{"visibility", "delete_outline"} << false
                                     << QStringList{"reportRefresh", "reportShare", "reportDelete", "reportClose"};
        QTest::newRow("manager views") << "manager@orvo.example" << "manager1234" << QStringList{"visibility"} << false
                                       << always;
    }
    // Checks one account at two places: the list with its row actions and create button, then a
    // detail sheet opened beside it. Both are built after the sign-in, so they see that account's
    // permissions.
    void buttonsFollowPermissions()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QStringList, rowIcons);
        QFETCH(bool, create);
        QFETCH(QStringList, sheetButtons);
        // init() has already called this with its default account; this call switches to the row's
        // user and has to come before any widget is built.
        QVERIFY(test::startReports(m_server, email, password));
        ReportsScreen* screen = showScreen();
        // The actions sit in the last column. Its cell function is called directly with a row, so
        // no painting or mouse position is involved.
        const TableColumnDef actions = screen->list()->options().columns.last();
        const QJsonObject row = screen->state()->list()->rows().first();
        QCOMPARE(actionIcons(actions.cell(row).actions), rowIcons);
        auto* button = screen->findChild<QPushButton*>(QStringLiteral("reportsCreate"));
        // A button that was never created and one that is hidden both count as absent. isVisibleTo
        // asks about visibility relative to the screen, whatever the state of the window around
        // it.
        QCOMPARE(button && button->isVisibleTo(screen), create);

        auto* sheet = new ReportDetailSheet(1, m_window.get());
        sheet->resize(800, 700);
        sheet->show();
        // The buttons are read only once the run has delivered its blocks, not in the middle of
        // loading.
        QTRY_VERIFY(sheet->state()->blocks().has_value());
        QStringList shown;
        // The name prefix leaves out tool buttons that belong to other widgets inside the sheet.
        // The list comparison below is strict about order too, so the sheet's buttons must be
        // found in the expected sequence.
        for (QToolButton* b : sheet->findChildren<QToolButton*>())
            if (b->objectName().startsWith(QLatin1String("report")) && b->isVisibleTo(sheet))
                shown.append(b->objectName());
        QCOMPARE(shown, sheetButtons);
        delete sheet;
    }

    void rowTexts_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("status");
        // With nothing but an id, the block count falls back to 0 in the plural and the status to
        // draft.
        QTest::newRow("bare") << QJsonObject{{"id", 9}} << "0 blocks" << "0 blocks" << "draft";
        // The two texts share description and block count but end differently: the summary adds
        // the schedule count, the subtitle the creator's name.
        QTest::newRow("schedules and a creator")
            << QJsonObject{{"id", 1}, {"description", "Revenue"}, {"block_count", 3}, {"schedule_count", 2},
                           {"status", "active"}, {"first_name", "Anna"}, {"last_name", "Petrosyan"}}
            << QString::fromUtf8("Revenue · 3 blocks · 2 ⏱") << QString::fromUtf8("Revenue · 3 blocks · Anna Petrosyan")
            << "active";
        // The count arrives as text here and still selects the singular. Zero schedules add no
        // part at all, and a lone last name gets no stray space.
        QTest::newRow("no schedules, one name") << QJsonObject{{"block_count", "1"}, {"schedule_count", 0}, {"last_name", "Li"}}
                                                << "1 block" << QString::fromUtf8("1 block · Li") << "draft";
    }
    void rowTexts()
    {
        QFETCH(QJsonObject, row);
        QFETCH(QString, summary);
        QFETCH(QString, subtitle);
        QFETCH(QString, status);
        QCOMPARE(reports::rowSummary(row), summary);
        QCOMPARE(reports::narrowSubtitle(row), subtitle);
        QCOMPARE(reports::reportStatus(row), status);
        // A row without a name key reads as a dash; first_name and last_name belong to the creator
        // and do not fill in for it.
        QCOMPARE(reports::reportName(row), row.contains("name") ? row.value("name").toString() : QStringLiteral("—"));
    }

    // The Type column clamps at 60 and shows the whole text on a tap; the seeded row without a
    // status gets the draft pill; every load of the list goes out without a query.
    void tableCellsAndPlainLoads()
    {
        ReportsScreen* screen = showScreen();
        const QList<TableColumnDef>& columns = screen->list()->options().columns;
        // value_or(0) turns an unset width into a failed comparison instead of an access to an
        // empty optional.
        QCOMPARE(columns.at(1).width.value_or(0), 360);
        const QJsonObject longRow = test::rowWithId(screen->state()->list()->rows(), 6);
        const TableCell clamped = columns.at(1).cell(longRow);
        // wholeText is set only when something was cut, which is what makes the tap available; the
        // short text of report 3 below must leave it empty.
        QVERIFY(clamped.wholeText.has_value());
        QCOMPARE(*clamped.wholeText, reports::rowSummary(longRow));
        // The limit covers the shown text as a whole, including whatever marks the cut.
        QVERIFY(clamped.text.size() <= 60);
        QVERIFY(!columns.at(1).cell(test::rowWithId(screen->state()->list()->rows(), 3)).wholeText);
        const TableCell pill = columns.at(2).cell(test::rowWithId(screen->state()->list()->rows(), 5));
        QVERIFY(pill.pill.has_value());
        QCOMPARE(pill.text, statusLabel(QStringLiteral("draft")));

        test::runTask(screen->state()->reload());
        const QList<QJsonObject> loads = test::sent(m_server, QStringLiteral("GET"), QStringLiteral("/reports"));
        // One load from showing the screen and one from the explicit reload above.
        QCOMPARE(loads.size(), 2);
        for (const QJsonObject& load : loads)
            QVERIFY2(noQuery(load), "the report list is asked for without a query");
    }

    // Narrow, each report is one entry: its name and the line with the creator's name.
    void narrowRowsShowTheCreator()
    {
        // A width of 480 puts the list in its narrow form, where labels take the place of table
        // cells.
        ReportsScreen* screen = showScreen({480, 800});
        QTRY_VERIFY(!screen->findChildren<ElidedLabel*>(QStringLiteral("reportSubtitle")).isEmpty());
        QStringList titles;
        QStringList subtitles;
        // fullText is read because the label may show a shortened text at this width.
        for (auto* label : screen->findChildren<ElidedLabel*>(QStringLiteral("reportTitle")))
            titles.append(label->fullText());
        for (auto* label : screen->findChildren<ElidedLabel*>(QStringLiteral("reportSubtitle")))
            subtitles.append(label->fullText());
        QVERIFY(titles.contains(QStringLiteral("Sales overview")));
        QVERIFY2(subtitles.contains(QString::fromUtf8("Revenue, orders and leads at a glance · 9 blocks · Anna Petrosyan")),
                 qPrintable(subtitles.join(QLatin1Char('\n'))));
        // The report without a description or a creator: the block count alone.
        QVERIFY(subtitles.contains(QStringLiteral("Nothing built yet · 0 blocks")));
    }

    // ----- Create and delete from the list ------------------------------------------------------

    void aRefusedCreateKeepsTheSheet()
    {
        // Drives the whole refusal by hand: open the sheet, send a prompt the server rejects,
        // dismiss the alert, and find the sheet as it was. The create flow stays open in the
        // background until the sheet is closed at the end.
        ReportsScreen* screen = showScreen();
        // The flow waits for the dialog, so it is started rather than run to its end; the returned
        // flag turns true when it finishes.
        auto creating = test::started(screen->aiCreate());
        ModalLayer* layer = test::awaitDialog(m_window.get());
        QVERIFY(layer);
        auto* sheet = layer->findChild<AiCreateSheet*>();
        QVERIFY(sheet);
        sheet->findChild<QPlainTextEdit*>(QStringLiteral("promptField"))->setPlainText(QStringLiteral("vague numbers please"));
        // create() sends the prompt held by the state, as the next test shows by setting only
        // that; the field is filled to agree with it.
        sheet->state()->setPrompt(QStringLiteral("vague numbers please"));
        // Not waited for here, because the alert it raises has to be found and clicked before the
        // sheet can settle.
        spawn(sheet->state()->create());
        // The error alert over the sheet, with the server's text.
        ModalLayer* alert = test::awaitDialog(m_window.get(), layer);
        QVERIFY(alert);
        QVERIFY(test::dialogButton(m_window.get(), i18n::tr(QStringLiteral("common.ok"))));
        QWidget* message = alert->findChild<QWidget*>(QStringLiteral("confirmMessage"));
        QVERIFY(message);
        // The message text is read through the accessible name, so the check does not depend on
        // how the widget draws it.
        QCOMPARE(message->accessibleName(), QStringLiteral("Prompt too vague"));
        test::dialogButton(m_window.get(), i18n::tr(QStringLiteral("common.ok")))->click();
        QTRY_VERIFY(!sheet->state()->busy());
        QTRY_COMPARE(ModalLayer::topmost(m_window.get()), layer);
        QCOMPARE(sheet->state()->prompt(), QStringLiteral("vague numbers please"));
        // Still only the load from showing the screen: a refused create must not reload the list.
        QCOMPARE(test::sent(m_server, QStringLiteral("GET"), QStringLiteral("/reports")).size(), 1);
        // Ends the flow started at the top; left open, it would still be waiting when cleanup()
        // destroys the window.
        layer->closeWithoutValue();
        QTRY_VERIFY(*creating);
    }

    void aCreatedReportReloadsTheListAndSaysDone()
    {
        ReportsScreen* screen = showScreen();
        const qsizetype before = screen->state()->list()->rows().size();
        auto creating = test::started(screen->aiCreate());
        ModalLayer* layer = test::awaitDialog(m_window.get());
        QVERIFY(layer);
        auto* sheet = layer->findChild<AiCreateSheet*>();
        QVERIFY(sheet);
        sheet->state()->setPrompt(QStringLiteral("  Monthly revenue as a bar chart  "));
        spawn(sheet->state()->create());
        // The flow ends only after the sheet has closed and the list has reloaded, which is why
        // the checks below compare at once instead of retrying.
        QTRY_VERIFY(*creating);
        QVERIFY(!ModalLayer::topmost(m_window.get()));
        QCOMPARE(screen->state()->list()->rows().size(), before + 1);
        QCOMPARE(test::snackText(m_window.get()), i18n::tr(QStringLiteral("act.done")));
        const QList<QJsonObject> posts = test::sent(m_server, QStringLiteral("POST"), QStringLiteral("/reports"));
        QCOMPARE(posts.size(), 1);
        // The blanks around the prompt are trimmed before it is sent, and message is the only
        // field in the body.
        QCOMPARE(posts.first().value("body").toObject(),
                 (QJsonObject{{"message", QStringLiteral("Monthly revenue as a bar chart")}}));
    }

    void deleteFromARow_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("deletes");
        QTest::addColumn<int>("loads");
        // The loads column counts only reloads after the delete, since the log is cleared once the
        // first load is done. Cancelling sends nothing, success sends one delete and one reload,
        // and a refusal sends the delete but leaves the list alone.
        QTest::newRow("cancelled") << false << false << 0 << 0;
        QTest::newRow("deleted") << true << false << 1 << 1;
        QTest::newRow("refused") << true << true << 1 << 0;
    }
    // Works on the state without a screen: the recorder answers the question with the row's
    // confirm value and keeps the toasts.
    void deleteFromARow()
    {
        QFETCH(bool, confirm);
        QFETCH(bool, refused);
        QFETCH(int, deletes);
        QFETCH(int, loads);
        auto said = std::make_shared<test::Said>();
        said->confirmAnswer = confirm;
        ReportsState state(test::recording(said));
        state.list()->start();
        // Both conditions are needed before the log is cleared, or the first load could be counted
        // as a reload.
        QTRY_VERIFY(!state.list()->rows().isEmpty() && !state.list()->loading());
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        if (refused)
            test::plantAnswer(m_server, QStringLiteral("/reports/4"),
                              {{"success", false}, {"error", "Report is in use"}}, 409);
        // Without a name the question's message is empty.
        test::runTask(state.removeRow(QJsonObject{{"id", 4}}));
        // The recorder joins title and message with a bar, so an empty message leaves the bar at
        // the end.
        QCOMPARE(said->confirms, QStringList{QStringLiteral("Delete?|")});
        QCOMPARE(test::sent(m_server, QStringLiteral("DELETE"), QStringLiteral("/reports/4")).size(), deletes);
        QTRY_COMPARE(test::sent(m_server, QStringLiteral("GET"), QStringLiteral("/reports")).size(), loads);
        QTRY_VERIFY(!state.list()->loading());
        // The server's own text becomes the toast; success and cancelling stay silent.
        QCOMPARE(said->toasts, refused ? QStringList{QStringLiteral("Report is in use")} : QStringList{});
    }

    // ----- The detail sheet ---------------------------------------------------------------------

    void loadThenRunThenBlocks()
    {
        // Follows one report from the untouched state through read and run, then runs it again
        // with a nearly empty answer.
        auto said = std::make_shared<test::Said>();
        ReportDetailState state(3, test::recording(said));
        QVERIFY(state.title() == QStringLiteral("…") && state.runLine().isEmpty());
        // A fixed clock makes the time in the run line predictable; it must be set before load(),
        // which leads to the run.
        state.setNow([] { return QDateTime(QDate(2025, 3, 5), QTime(14, 7)); });
        test::runTask(state.load());
        QCOMPARE(state.title(), QStringLiteral("Top products"));
        // load() sets the title, and the run it sets off may still be out when it returns, hence
        // the wait.
        QTRY_VERIFY(state.blocks().has_value() && !state.running());
        QCOMPARE(state.blocks()->size(), 1);
        QCOMPARE(blockLabel(state.blocks()->first()), QStringLiteral("Top products"));
        // One block gives 120 + 85 * 1 = 205 ms, by the same sum the API test uses for nine
        // blocks.
        QCOMPARE(state.runLine(), QStringLiteral("Ran in 205ms · ") + i18n::fmtShortDateTime(QDateTime(QDate(2025, 3, 5), QTime(14, 7))));
        const QList<QJsonObject> log = test::requestLog(m_server);
        // Exactly two requests, the read before the run.
        QCOMPARE(log.size(), 2);
        QCOMPARE(log.at(0).value("path").toString(), kReportsApi + QStringLiteral("/3"));
        QCOMPARE(log.at(1).value("path").toString(), kReportsApi + QStringLiteral("/3/run"));

        // A run answer without a duration reads 0 ms; without blocks, an empty list.
        test::plantAnswer(m_server, QStringLiteral("/reports/3/run"), {{"success", true}, {"data", QJsonObject{}}});
        test::runTask(state.run());
        // Only the start is compared, as the rest is the time of the run.
        QVERIFY(state.runLine().startsWith(QStringLiteral("Ran in 0ms · ")));
        QVERIFY(state.blocks()->isEmpty());
        QVERIFY(!state.error());
    }

    void aFailedReadShowsItsTextUntilRetry()
    {
        auto said = std::make_shared<test::Said>();
        ReportDetailState state(1, test::recording(said));
        // The planted answer serves one request, so the second load() below reaches the real
        // report without any clearing up.
        test::plantAnswer(m_server, QStringLiteral("/reports/1"), {{"success", false}, {"error", "Report not found"}}, 404);
        test::runTask(state.load());
        QCOMPARE(state.error().value_or(QString()), QStringLiteral("Report not found"));
        QCOMPARE(state.title(), QStringLiteral("…"));
        // A failed read must stop there: no run is sent for a report that could not be read.
        QCOMPARE(test::sent(m_server, QStringLiteral("POST"), QStringLiteral("/reports/1/run")).size(), 0);
        test::runTask(state.load());
        QTRY_VERIFY(state.blocks().has_value() && !state.running());
        // A successful retry clears the earlier error as well as filling the blocks.
        QVERIFY(!state.error());
    }

    // A slow older run answers after a fast newer one: the newer blocks stay, and the running
    // state ended with the newer run.
    void onlyTheNewestRunIsShown()
    {
        auto said = std::make_shared<test::Said>();
        ReportDetailState state(3, test::recording(said));
        // load() causes a run of its own. It has to be over before the delay is set, or it would
        // be the one held back.
        test::runTask(state.load());
        QTRY_VERIFY(!state.running());
        // The older run is held back; the newer one, sent while it waits, gets the planted answer.
        test::controlOk(m_server, QStringLiteral("delay-next"), {{"ms", 3000}, {"path", "/reports/3/run"}});
        std::shared_ptr<bool> older = test::started(state.run());
        // Two posts: the one from load() and the older run. Waiting until the server has the
        // second makes sure the delay is spent on it, so the answer planted next goes to the newer
        // run.
        QTRY_COMPARE(test::sent(m_server, QStringLiteral("POST"), QStringLiteral("/reports/3/run")).size(), 2);
        test::plantAnswer(m_server, QStringLiteral("/reports/3/run"),
                          {{"success", true},
                           {"data", QJsonObject{{"blocks", QJsonArray{QJsonObject{{"label", "Newer run"}}}}, {"duration_ms", 9}}}});
        std::shared_ptr<bool> newer = test::started(state.run());
        QTRY_VERIFY(*newer);
        // Proves the runs really overlapped; if the older one had already finished, the checks
        // around it would say nothing about order.
        QVERIFY(!*older);
        QVERIFY(!state.running());
        QCOMPARE(blockLabel(state.blocks()->first()), QStringLiteral("Newer run"));
        // The default wait is five seconds; ten leave ample room for the answer held back for
        // three.
        QTRY_VERIFY_WITH_TIMEOUT(*older, 10000);
        QCOMPARE(blockLabel(state.blocks()->first()), QStringLiteral("Newer run"));
        // The duration must come from the newer run too, so a late answer may not replace blocks,
        // run line or running state.
        QCOMPARE(*state.durationMs(), 9);
        QVERIFY(!state.running());
    }

    // The sheet goes while its run is out: the late answer touches nothing and says nothing.
    void closingDuringARunChangesNothing()
    {
        auto said = std::make_shared<test::Said>();
        // On the heap so that it can be destroyed while its run is waiting. The recorder is shared
        // and outlives it, which lets the last check read it.
        auto* state = new ReportDetailState(3, test::recording(said));
        test::controlOk(m_server, QStringLiteral("delay-next"), {{"ms", 600}, {"path", "/reports/3/run"}});
        std::shared_ptr<bool> running = test::started(state->run());
        // The request must have reached the server before the state goes, otherwise nothing would
        // be in flight.
        QTRY_COMPARE(test::sent(m_server, QStringLiteral("POST"), QStringLiteral("/reports/3/run")).size(), 1);
        delete state;
        // The task still has to run to its end after its state is gone, without using it.
        QTRY_VERIFY(*running);
        QVERIFY(said->alerts.isEmpty() && said->toasts.isEmpty() && said->confirms.isEmpty());
    }

    // Closing the sheet reloads the list at once, whatever the sheet was doing.
    void closingTheSheetReloadsTheList()
    {
        ReportsScreen* screen = showScreen();
        // Drops the load from showing the screen, so the single GET counted at the end is the
        // reload.
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        // Holds the run for 1.5 seconds, so the close click lands while it is still out.
        test::controlOk(m_server, QStringLiteral("delay-next"), {{"ms", 1500}, {"path", "/reports/1/run"}});
        std::shared_ptr<bool> open = test::started(screen->openDetail(1));
        ModalLayer* layer = test::awaitDialog(m_window.get());
        QVERIFY(layer && layer->findChild<ReportDetailSheet*>());
        QTRY_COMPARE(test::sent(m_server, QStringLiteral("POST"), QStringLiteral("/reports/1/run")).size(), 1);
        layer->findChild<QToolButton*>(QStringLiteral("reportClose"))->click();
        QTRY_VERIFY(*open);
        // Compared without retrying: by the time openDetail() finishes, the reload has already
        // been sent.
        QCOMPARE(test::sent(m_server, QStringLiteral("GET"), QStringLiteral("/reports")).size(), 1);
        QVERIFY(!ModalLayer::topmost(m_window.get()));
    }

    void deleteFromTheSheet_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("question");
        QTest::newRow("named") << qint64(2) << false << "Delete?|Lead sources";
        // Without a name the question falls back to the number, so report 2 is asked about as #2.
        QTest::newRow("nameless, refused") << qint64(2) << true << "Delete?|#2";
    }
    // The refused row plants two answers for the same path, one after the other: first a read
    // without a name, then the refusal of the delete. The second may be planted only after load()
    // has used up the first.
    void deleteFromTheSheet()
    {
        QFETCH(qint64, id);
        QFETCH(bool, refused);
        QFETCH(QString, question);
        auto said = std::make_shared<test::Said>();
        ReportDetailState state(id, test::recording(said));
        if (refused)
            test::plantAnswer(m_server, QStringLiteral("/reports/2"), {{"success", true}, {"data", QJsonObject{{"id", 2}}}});
        test::runTask(state.load());
        QTRY_VERIFY(!state.running());
        // Attached after the load, so it counts only what remove() emits.
        QSignalSpy closing(&state, &ReportDetailState::closeRequested);
        if (refused)
            test::plantAnswer(m_server, QStringLiteral("/reports/2"), {{"success", false}, {"error", "Not allowed"}}, 403);
        test::runTask(state.remove());
        QCOMPARE(said->confirms, QStringList{question});
        // The sheet is asked to close once the report is gone; after a refusal it stays open and
        // the toast carries the reason.
        QCOMPARE(closing.size(), refused ? 0 : 1);
        QCOMPARE(said->toasts, refused ? QStringList{QStringLiteral("Not allowed")} : QStringList{});
    }

    void share_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("hash");
        // Only the first report has something to share. An empty hash and a missing one are
        // separate rows because both must end in no link.
        QTest::newRow("hex hash") << qint64(1) << "7f3a9c21e40b5d18";
        QTest::newRow("empty hash") << qint64(2) << "";
        QTest::newRow("no hash") << qint64(4) << "";
    }
    void share()
    {
        QFETCH(qint64, id);
        QFETCH(QString, hash);
        // The cast confirms that the registered clipboard is the fake one, whose writes can be
        // read back; any other gives null and stops the test.
        auto* clipboard = dynamic_cast<test::FakeClipboardText*>(platform::Registry::clipboardText());
        QVERIFY(clipboard);
        auto said = std::make_shared<test::Said>();
        ReportDetailState state(id, test::recording(said));
        // The hash comes with the report, so share() has nothing to work with until the read is
        // done.
        test::runTask(state.load());
        test::runTask(state.share());
        // Without a hash nothing is copied and nothing is claimed: no clipboard write and no
        // alert.
        if (hash.isEmpty()) {
            QCOMPARE(clipboard->writes, 0);
            QVERIFY(said->alerts.isEmpty());
        } else {
            QCOMPARE(clipboard->text, ApiClient::instance().baseUrl() + QStringLiteral("/report?accesscode=") + hash);
            QCOMPARE(said->alerts, QStringList{QStringLiteral("Share|Link copied!")});
        }
    }

    // A hash that is not plain hexadecimal cannot add a parameter or change the path.
    void theShareLinkEncodesItsHash()
    {
        const QString origin = ApiClient::instance().baseUrl();
        // Each character with a meaning in a URL is encoded: the space becomes %20, & becomes %26,
        // = becomes %3D and # becomes %23, so the whole text stays one accesscode value.
        QCOMPARE(reports::reportShareLink(QStringLiteral("a b&admin=1#x")),
                 origin + QStringLiteral("/report?accesscode=a%20b%26admin%3D1%23x"));
        // An empty hash gives no link at all, not one with an empty accesscode.
        QCOMPARE(reports::reportShareLink(QString()), QString());
    }
};

// Supplies main() for this test class. The moc include after it is needed because a class with
// Q_OBJECT is declared in a source file, not a header.
QTEST_MAIN(ReportsPageTest)
#include "test_reports_page.moc"
