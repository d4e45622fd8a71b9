// The automation rules page and a rule's detail sheet against the stand-in: the row buttons and
// header buttons each permission gives, run now (refusal by status, confirmation, summary, one
// run at a time), activate/pause, delete, the sheet's loads (only the newest applied, the fields
// only for a condition that is not blank, a failure's text), the AI edit chat's change shown on
// return, AI create, and the texts of the prompt templates in every language.

#include "automation_test_support.h"

#include "i18n/automation_table.h"
#include "screens/automation/action_card_state.h"
#include "screens/automation/automation_detail_sheet.h"
#include "screens/automation/automation_detail_state.h"
#include "screens/automation/automation_templates.h"
#include "screens/automation/automations_screen.h"
#include "screens/automation/automations_state.h"
#include "screens/automation/field_mapper_state.h"
#include "screens/automation/schedule_editor_state.h"
#include "screens/automation/schedule_editor_view.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/views/ai_create_sheet.h"
#include "widgets/views/expandable_card.h"
#include "widgets/views/snack_bar.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCursor>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace orvo;
namespace api = orvo::automation_api;

namespace {

// The list is loaded from this path with GET and a rule is made by AI with POST on the same path,
// so a test that wants one of the two filters by method through bodiesTo. Refresh counts take the
// request log as a whole instead: they clear it first and expect exactly one entry here, so an
// extra reload of the list fails them.
const QString kRulesPath = QStringLiteral("/api/v1/automations");

// What the states said to the user, and how confirmations are answered.
struct Said {
    // Filled in the order of the calls. Two states may write into one Said, so the position in a
    // list also tells which of them spoke first.
    QStringList confirms;  // "title|message"
    QStringList alerts;    // "title|message"
    QStringList toasts;
    // Read at the moment a confirmation is asked, not when the prompts are built, so a test may
    // still change it afterwards.
    bool confirmAnswer = true;
};

// Has nothing to wait for, so a confirmation is answered at once and a test can drive a whole run
// or delete without a dialog.
QCoro::Task<bool> answer(bool value) { co_return value; }
QCoro::Task<> nothing() { co_return; }

// Each lambda keeps its own shared pointer to the record, so the record lives as long as any state
// that holds these prompts, and the test reads the same object through its own pointer.
AutPrompts recording(const std::shared_ptr<Said>& said)
{
    AutPrompts prompts;
    // The third text and the type are dropped, so tests built on these prompts check the title and
    // message of a confirmation but not its button or look.
    prompts.confirm = [said](QString title, QString message, QString, ConfirmType) {
        said->confirms.append(title + QLatin1Char('|') + message);
        return answer(said->confirmAnswer);
    };
    prompts.alert = [said](QString title, QString message, ConfirmType) {
        said->alerts.append(title + QLatin1Char('|') + message);
        return nothing();
    };
    prompts.toast = [said](QString text) { said->toasts.append(text); };
    return prompts;
}

// Gives the list state's methods a rule to act on without taking it from the loaded rows, so tests
// can call them even where the list was not started.
QJsonObject ruleRow(qint64 id) { return test::loadRule(id); }

// Keeps the order of the log, so last() is the latest call. A request whose body is not a JSON
// object still adds an empty object, which is why the size counts calls even for runs and deletes
// that may carry no body.
QList<QJsonObject> bodiesTo(test::DevServer& server, const QString& method, const QString& path)
{
    QList<QJsonObject> bodies;
    for (const QJsonObject& request : test::requestsTo(server, path))
        if (request.value(QStringLiteral("method")).toString() == method)
            bodies.append(request.value(QStringLiteral("body")).toObject());
    return bodies;
}

// The icons stand in for the buttons: comparing the list checks which buttons there are and also
// their order from left to right.
QStringList actionIcons(const QList<CellAction>& actions)
{
    QStringList icons;
    for (const CellAction& action : actions)
        icons.append(action.icon);
    return icons;
}

}  // namespace

// One server serves the whole class, while the sign-in and the window are renewed around each
// test. Screens and sheets are made with a plain new because the window is their parent and
// deletes them; a state made on the stack takes recording prompts instead and needs no window.
class AutomationsPageTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Parent of the screens, sheets and dialogs. Replacing or resetting it deletes them all, so
    // pointers taken from the old window must not be used afterwards.
    std::unique_ptr<QWidget> m_window;

    // Returns after the first load has ended with rows, so a test that then clears the request log
    // counts just the reloads its own action causes.
    void startList(AutomationsState& state)
    {
        state.list()->start();
        QTRY_VERIFY(state.list()->started() && !state.list()->loading() && !state.list()->rows().isEmpty());
    }

    // Returns while the rule may still be loading; a caller has to wait for state()->rule() before
    // it touches anything built from the rule. The window owns the sheet.
    AutomationDetailSheet* openSheet(qint64 id)
    {
        auto* sheet = new AutomationDetailSheet(id, m_window.get());
        sheet->resize(700, 900);
        sheet->show();
        return sheet;
    }

private Q_SLOTS:
    // Runs once. If the server does not start, Qt Test runs none of the tests rather than letting
    // each fail by itself.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    // Runs before each test and each data row. The tests count on the planted rules being back as
    // they were: one activates rule 3, for example, and a later one expects to find it paused.
    void init()
    {
        QVERIFY(test::startAutomations(m_server));
        m_window = test::makeWindow({1100, 900});
    }
    // Deletes the widgets while the server is still there, so no screen of one test lives on into
    // the next.
    void cleanup() { m_window.reset(); }

    // ----- The list -----------------------------------------------------------------------------

    void rowButtonsFollowPermissions_data()
    {
        // Each row is an account and what it must see: the row buttons in their exact order and
        // whether the AI create button shows. An account with neither right gets an empty list of
        // buttons.
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("icons");
        QTest::addColumn<bool>("createButton");
        QTest::newRow("all rights") << test::kDemoEmail << test::kDemoPassword
                                    << QStringList{"edit", "pause_circle_outline", "bolt", "delete_outline"} << true;
        QTest::newRow("edit only") << "autoedit@orvo.example" << "autoedit1234"
                                   << QStringList{"edit", "pause_circle_outline", "bolt"} << false;
        QTest::newRow("delete only") << "autodelete@orvo.example" << "autodelete1234" << QStringList{"delete_outline"}
                                     << false;
        QTest::newRow("neither") << "manager@orvo.example" << "manager1234" << QStringList{} << false;
    }
    void rowButtonsFollowPermissions()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QStringList, icons);
        QFETCH(bool, createButton);
        // Signs in again over the account from init(). This has to come before the screen is
        // built, so that its buttons are worked out for the account of this data row.
        QVERIFY(test::startAutomations(m_server, email, password));
        m_window = test::makeWindow({1100, 900});
        auto* screen = new AutomationsScreen(m_window.get());
        screen->resize(1100, 900);
        screen->show();
        QTRY_VERIFY(!screen->state()->list()->rows().isEmpty());
        // The buttons sit in the last column. Its cell function is called directly with a rule, so
        // the check does not depend on which rows are painted.
        const TableColumnDef actions = screen->list()->options().columns.last();
        QCOMPARE(actionIcons(actions.cell(ruleRow(1)).actions), icons);
        for (const CellAction& action : actions.cell(ruleRow(1)).actions)
            QVERIFY2(action.outlined, qPrintable(action.icon));
        // A button that was not made and one that is hidden both count as absent. Visibility is
        // asked relative to the screen, so it does not depend on the window itself being shown.
        auto* create = screen->findChild<QPushButton*>(QStringLiteral("automationsAiCreate"));
        QCOMPARE(create && create->isVisibleTo(screen), createButton);
        // The list call goes out without a query (not paged, no sort).
        const QList<QJsonObject> loads = test::requestsTo(m_server, kRulesPath);
        QVERIFY(!loads.isEmpty());
        const QJsonValue query = loads.first().value(QStringLiteral("query"));
        // The query may be logged as an object or as a string. QJsonValue gives an empty result
        // for the type it does not hold, so both halves together cover either form, and a missing
        // query as well.
        QVERIFY2(query.toObject().isEmpty() && query.toString().isEmpty(), "the rule list is asked for without a query");
    }

    // A long name is cut with the bold "…" and shows whole on a tap; a short one stays as it is.
    void longNamesShowWholeOnATap()
    {
        auto* screen = new AutomationsScreen(m_window.get());
        screen->resize(1100, 900);
        screen->show();
        QTRY_VERIFY(!screen->state()->list()->rows().isEmpty());
        const TableColumnDef name = screen->list()->options().columns.first();
        // 65 characters, well over the 40 that the cut text may have.
        const QString longName = QStringLiteral("Send the spring price list to every wholesale customer in Yerevan");
        QJsonObject rule = ruleRow(1);
        rule.insert(QStringLiteral("name"), longName);
        const TableCell cut = name.cell(rule);
        QCOMPARE(cut.wholeText.value_or(QString()), longName);
        // Being a true beginning of the name also means the cut text holds no "…" of its own; with
        // one at its end startsWith() would fail.
        QVERIFY(cut.text.size() <= 40 && longName.startsWith(cut.text));
        QVERIFY(cut.bold);
        rule.insert(QStringLiteral("name"), QStringLiteral("Welcome e-mail"));
        // No whole text is set for a short name, so there is nothing for a tap to show.
        QVERIFY(!name.cell(rule).wholeText);
        QCOMPARE(name.cell(rule).text, QStringLiteral("Welcome e-mail"));
    }

    // Only an active rule offers pause. A draft is treated like a paused rule and offers
    // activation.
    void pauseButtonOnlyForActive_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("icon");
        QTest::newRow("active") << qint64(1) << "pause_circle_outline";
        QTest::newRow("paused") << qint64(3) << "play_circle_outline";
        QTest::newRow("draft") << qint64(6) << "play_circle_outline";
    }
    void pauseButtonOnlyForActive()
    {
        QFETCH(qint64, id);
        QFETCH(QString, icon);
        auto* screen = new AutomationsScreen(m_window.get());
        screen->show();
        QTRY_VERIFY(!screen->state()->list()->rows().isEmpty());
        // Index 1 is the button after edit, the place that rowButtonsFollowPermissions fixes for
        // an account with the edit right.
        QCOMPARE(screen->list()->options().columns.last().cell(ruleRow(id)).actions.at(1).icon, icon);
    }

    // Active is the one status that turns into paused; the others go to active, including one the
    // app does not know. So a draft or an odd status is activated by a single tap.
    void toggleSendsTheOtherStatus_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("sent");
        QTest::newRow("active") << qint64(1) << "paused";
        QTest::newRow("paused") << qint64(3) << "active";
        QTest::newRow("draft") << qint64(6) << "active";
        QTest::newRow("unknown status") << qint64(10) << "active";
    }
    void toggleSendsTheOtherStatus()
    {
        QFETCH(qint64, id);
        QFETCH(QString, sent);
        auto said = std::make_shared<Said>();
        AutomationsState state(recording(said));
        startList(state);
        // Loaded before the log is cleared, so that this read cannot be mistaken for something the
        // toggle sent.
        const QJsonObject row = ruleRow(id);
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        test::runTask(state.toggleStatus(row));
        const QList<QJsonObject> bodies = bodiesTo(m_server, QStringLiteral("PATCH"), test::rulePathOf(id, QStringLiteral("status")));
        // Must hold before first() is called below, since that may not be used on an empty list.
        QCOMPARE(bodies.size(), 1);
        QCOMPARE(bodies.first().value(QStringLiteral("status")).toString(), sent);
        QCOMPARE(test::requestsTo(m_server, kRulesPath).size(), 1);  // refreshed
        // A change of status that succeeds says nothing to the user; the refreshed row is the
        // answer.
        QVERIFY(said->toasts.isEmpty());
    }

    // The refusal names the status in words. A status without a label of its own appears as the
    // raw value, as "archived" does for rule 10.
    void runRefusedUnlessActive_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("named");
        QTest::newRow("paused") << qint64(3) << "Paused";
        QTest::newRow("draft") << qint64(6) << "Draft";
        QTest::newRow("unknown status") << qint64(10) << "archived";
    }
    void runRefusedUnlessActive()
    {
        QFETCH(qint64, id);
        QFETCH(QString, named);
        auto said = std::make_shared<Said>();
        AutomationsState list(recording(said));
        AutomationDetailState sheet(id, recording(said));
        // The list state is handed the rule to run, but the sheet runs the rule it holds, so it
        // must be loaded first.
        test::runTask(sheet.load());
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        test::runTask(list.run(ruleRow(id)));
        test::runTask(sheet.runNow());
        const QString refusal = QStringLiteral("Run automation|A \"%1\" automation cannot be run. Activate it first.").arg(named);
        // The first alert comes from the list and the second from the sheet. Comparing both with
        // one text keeps the two places in step.
        QCOMPARE(said->alerts, (QStringList{refusal, refusal}));
        // The status is checked before the user is asked, so a refused run shows no confirmation
        // and sends nothing.
        QVERIFY(said->confirms.isEmpty());
        QVERIFY(test::requestsTo(m_server, test::rulePathOf(id, QStringLiteral("run"))).isEmpty());
    }

    // The second row answers with success alone. Missing counts must read as 0 and still give a
    // full summary, not an empty or broken text.
    void confirmedRunShowsSummary_data()
    {
        QTest::addColumn<bool>("withoutData");
        QTest::addColumn<QString>("summary");
        QTest::newRow("counts") << false << "3 contacts · 6 succeeded · 0 failed";
        QTest::newRow("no data") << true << "0 contacts · 0 succeeded · 0 failed";
    }
    void confirmedRunShowsSummary()
    {
        QFETCH(bool, withoutData);
        QFETCH(QString, summary);
        auto said = std::make_shared<Said>();
        AutomationsState state(recording(said));
        startList(state);
        // Planted before the run starts, so that the run's own call gets this answer.
        if (withoutData)
            test::plantAnswer(m_server, test::rulePathOf(2, QStringLiteral("run")), {{QStringLiteral("success"), true}});
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        test::runTask(state.run(ruleRow(2)));
        QCOMPARE(said->confirms, QStringList{QStringLiteral("Run automation|Run the automation now?")});
        QCOMPARE(said->alerts, QStringList{QStringLiteral("Completed|") + summary});
        QCOMPARE(bodiesTo(m_server, QStringLiteral("POST"), test::rulePathOf(2, QStringLiteral("run"))).size(), 1);
        // The list is loaded once more after a run. The request of startList() is not in the
        // count, since the log was cleared after it.
        QCOMPARE(test::requestsTo(m_server, kRulesPath).size(), 1);
        QVERIFY(!state.running());
    }

    // While a rule runs, its row's run button shows the run under way and the others' cannot
    // start another: a tap on one says a run is under way instead of doing nothing.
    void aRunUnderWayIsShownAndTold()
    {
        auto* screen = new AutomationsScreen(m_window.get());
        screen->resize(1100, 900);
        screen->show();
        QTRY_VERIFY(!screen->state()->list()->rows().isEmpty());
        // Builds the cell anew at each call, so it gives the buttons for the state at that moment
        // and not those of an earlier drawing.
        const auto iconsOf = [screen](qint64 id) {
            return actionIcons(screen->list()->options().columns.last().cell(ruleRow(id)).actions);
        };
        QVERIFY(iconsOf(2).contains(QStringLiteral("bolt")));
        // Holds the answer back for 800 ms, which leaves time for the checks between the start and
        // the end of the run. It works on the next matching call, so it has to be set before the
        // run is confirmed.
        test::controlOk(m_server, QStringLiteral("delay-next"),
                        {{QStringLiteral("ms"), 800}, {QStringLiteral("path"), QStringLiteral("/automations/2/run")}});
        // The screen asks through a real dialog. Waiting for the task here would block the test
        // before it could click the button that the task waits for, so the task is left to run by
        // itself.
        spawn(screen->state()->run(ruleRow(2)));
        ModalLayer* confirm = nullptr;
        // There is no layer until the dialog is up. The assignment is tried again at each poll,
        // and confirm then holds the dialog that was found.
        QTRY_VERIFY((confirm = ModalLayer::topmost(m_window.get())));
        QTest::mouseClick(confirm->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
        QTRY_VERIFY(screen->state()->running());
        QVERIFY(!iconsOf(2).contains(QStringLiteral("bolt")));
        QVERIFY(iconsOf(2).contains(QStringLiteral("hourglass_top")));
        const QList<CellAction> other = screen->list()->options().columns.last().cell(ruleRow(4)).actions;
        const auto bolt = std::find_if(other.begin(), other.end(), [](const CellAction& a) { return a.icon == QLatin1String("bolt"); });
        QVERIFY(bolt != other.end());
        // The other rule keeps its bolt but in the muted colour: it looks unavailable and still
        // takes a tap, which is what lets it explain itself.
        QCOMPARE(bolt->colour->rgb(), T::muted().rgb());
        // Calls the button's handler directly. With a run under way it must end in the message
        // below and not in a second confirmation.
        bolt->onTap(ruleRow(4), QPoint());
        QTRY_COMPARE(SnackBarHost::of(m_window.get())->text(), i18n::auto2::tr2(QStringLiteral("a2.running")));
        QVERIFY(SnackBarHost::of(m_window.get())->isShowing());
        // The bolt comes back once the delayed answer is in. The wait also keeps the run from
        // outliving the screen.
        QTRY_VERIFY(!screen->state()->running());
        QVERIFY(iconsOf(2).contains(QStringLiteral("bolt")));
        // Checked after the first run has ended, so a run of rule 4 that was merely put off until
        // then would be seen too.
        QCOMPARE(bodiesTo(m_server, QStringLiteral("POST"), test::rulePathOf(4, QStringLiteral("run"))).size(), 0);
    }

    // A "no" must stop both a run and a delete before any request goes out. The same Said answers
    // both, so the run's question is at index 0 and the delete's at index 1.
    void cancelledRunSendsNothing()
    {
        auto said = std::make_shared<Said>();
        said->confirmAnswer = false;
        AutomationsState state(recording(said));
        test::runTask(state.run(ruleRow(2)));
        test::runTask(state.remove(ruleRow(2)));
        QCOMPARE(said->confirms.size(), 2);
        // The title asks the question and the message is just the rule's name.
        QCOMPARE(said->confirms.at(1), QStringLiteral("Delete?|Appointment reminder"));
        QVERIFY(test::requestsTo(m_server, test::rulePathOf(2, QStringLiteral("run"))).isEmpty());
        QVERIFY(bodiesTo(m_server, QStringLiteral("DELETE"), QStringLiteral("/api/v1") + api::rulePath(2)).isEmpty());
    }

    void refusedCallsShowTheirText()
    {
        // Signed in without the rights the calls need, as after a change of role.
        QVERIFY(test::startAutomations(m_server, QStringLiteral("manager@orvo.example"), QStringLiteral("manager1234")));
        auto said = std::make_shared<Said>();
        AutomationsState state(recording(said));
        AutomationDetailState sheet(2, recording(said));
        // Reading a rule works without these rights and says nothing, so the toasts counted below
        // belong to the four refused calls alone.
        test::runTask(sheet.load());
        test::runTask(state.toggleStatus(ruleRow(2)));
        test::runTask(state.run(ruleRow(2)));
        test::runTask(state.remove(ruleRow(2)));
        test::runTask(sheet.runNow());
        // One toast for each of toggle, run, remove and the sheet's run: 4 calls, 4 texts.
        QCOMPARE(said->toasts.size(), 4);
        for (const QString& text : said->toasts)
            QCOMPARE(text, QStringLiteral("You do not have permission to do this"));
        // The running mark has to be dropped after a refusal as well; if it stayed, no further run
        // could be started from this state.
        QVERIFY(!state.running());
        QVERIFY(!sheet.running());
        // The refused delete left the rule in place.
        QVERIFY(!test::loadRule(2).isEmpty());
        QVERIFY(!test::requestsTo(m_server, kRulesPath).size());  // not refreshed
    }

    void deleteRemovesAndRefreshes()
    {
        auto said = std::make_shared<Said>();
        AutomationsState state(recording(said));
        startList(state);
        const qsizetype before = state.list()->rows().size();
        test::runTask(state.remove(ruleRow(4)));
        // Compared without waiting, so remove() must not end before the reloaded rows are in.
        // Starting the refresh and returning early would still show the old count here.
        QCOMPARE(state.list()->rows().size(), before - 1);
        QCOMPARE(said->confirms, QStringList{QStringLiteral("Delete?|VIP tag for big spenders")});
    }

    void closingTheSheetRefreshesTheList()
    {
        auto* screen = new AutomationsScreen(m_window.get());
        screen->resize(1100, 900);
        screen->show();
        QTRY_VERIFY(!screen->state()->list()->rows().isEmpty());
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        // The task lasts as long as the sheet is open. It is kept and waited for after the click,
        // because waiting here would leave nobody to close the sheet.
        auto opening = screen->openDetail(ruleRow(2));
        ModalLayer* layer = nullptr;
        QTRY_VERIFY((layer = ModalLayer::topmost(m_window.get())) && layer->findChild<AutomationDetailSheet*>());
        auto* sheet = layer->findChild<AutomationDetailSheet*>();
        // Waits for the rule so that the sheet is closed after its load and not in the middle of
        // it.
        QTRY_VERIFY(sheet->state()->rule().has_value());
        QTest::mouseClick(sheet->findChild<QToolButton*>(QStringLiteral("detailClose")), Qt::LeftButton);
        test::runTask(std::move(opening));
        // The task has ended by now, so the reload must already have been sent, and sent once.
        QCOMPARE(test::requestsTo(m_server, kRulesPath).size(), 1);
    }

    // ----- The detail sheet ---------------------------------------------------------------------

    void sheetWithoutEditRight()
    {
        // This account may delete rules but not edit them, so the sheet has to show one right
        // without the other.
        QVERIFY(test::startAutomations(m_server, QStringLiteral("autodelete@orvo.example"), QStringLiteral("autodelete1234")));
        m_window = test::makeWindow({1100, 900});
        AutomationDetailSheet* sheet = openSheet(1);
        // Waits for all three answers. Checking for missing buttons earlier would pass simply
        // because the sheet was not filled yet.
        QTRY_VERIFY(sheet->state()->rule() && sheet->state()->fields() && !sheet->state()->runs().runs.isEmpty());
        const auto shown = [sheet](const char* name) {
            auto* button = sheet->findChild<QToolButton*>(QLatin1String(name));
            return button && button->isVisibleTo(sheet);
        };
        for (const char* name : {"detailToggle", "detailRun", "detailAiEdit"})
            QVERIFY2(!shown(name), name);
        QVERIFY(shown("detailDelete"));
        // The schedule editor is not made at all, while the field mapper and the action cards
        // exist and are read-only.
        QVERIFY(!sheet->findChild<AutScheduleEditor*>());
        QVERIFY(!sheet->state()->mapper()->canEdit());
        QVERIFY(!sheet->state()->actionCard(0)->canEdit());
    }

    void sheetWithEditRight()
    {
        // Rule 1 has both a schedule and a condition, so with the right to edit it shows the
        // schedule editor and an editable mapper.
        AutomationDetailSheet* sheet = openSheet(1);
        QTRY_VERIFY(sheet->state()->rule() && sheet->state()->fields());
        for (const char* name : {"detailToggle", "detailRun", "detailAiEdit", "detailDelete"})
            QVERIFY2(sheet->findChild<QToolButton*>(QLatin1String(name))->isVisibleTo(sheet), name);
        QVERIFY(sheet->findChild<AutScheduleEditor*>());
        QVERIFY(sheet->state()->mapper()->canEdit());
        // An event rule has no schedule panel even with the right.
        AutomationDetailSheet* event = openSheet(5);
        QTRY_VERIFY(event->state()->rule());
        QVERIFY(!event->findChild<AutScheduleEditor*>());
    }

    // Answers that come while the user works redraw only their part: the text typed in the
    // second of two action cards of one kind stays in that card, the focus on that very field,
    // the scroll position where it was, and an open run open.
    void lateAnswersKeepWhatTheUserIsDoing()
    {
        // Both cards are of the same kind on purpose. A redraw that found its card again by kind
        // alone would put the text or the focus into the first one.
        test::controlOk(m_server, QStringLiteral("automations"),
                        {{QStringLiteral("rule"),
                          QJsonObject{{QStringLiteral("id"), 2},
                                      {QStringLiteral("actions"),
                                       QJsonArray{QJsonObject{{"type", "send_sms"}, {"message", "First"}},
                                                  QJsonObject{{"type", "send_sms"}, {"message", "Second"}}}}}}});
        // Delays the runs by 700 ms, so that typing and scrolling fall between the rule's arrival
        // and theirs.
        test::controlOk(m_server, QStringLiteral("delay-next"),
                        {{QStringLiteral("ms"), 700}, {QStringLiteral("path"), QStringLiteral("/automations/2/runs")}});
        auto* sheet = new AutomationDetailSheet(2, m_window.get());
        sheet->resize(700, 520);  // short: the cards scroll
        sheet->show();
        QTRY_VERIFY(sheet->state()->rule());
        // Guards the test itself: if the runs were already there, no late answer would follow and
        // the checks below would prove nothing.
        QVERIFY2(sheet->state()->runs().runs.isEmpty(), "the runs answer is still on its way");
        QList<QPlainTextEdit*> messages = sheet->findChildren<QPlainTextEdit*>(QStringLiteral("actionMessage"));
        QCOMPARE(messages.size(), 2);
        const auto scrolled = [sheet] { return sheet->findChild<QScrollArea*>()->verticalScrollBar(); };
        // The range must reach past 40, or setValue(40) would be clamped and the later comparisons
        // would fail for the wrong reason.
        QTRY_VERIFY(scrolled()->maximum() > 40);
        scrolled()->setValue(40);
        // A QPointer turns null when the field is deleted, which is how a redraw that replaces the
        // card is noticed.
        const QPointer<QPlainTextEdit> second = messages.at(1);
        second->setFocus();
        // The caret goes to the end so that the typed text is appended: "Second" becomes "Second
        // one" here and "Second one two" after the answers.
        second->moveCursor(QTextCursor::End);
        QTest::keyClicks(second, QStringLiteral(" one"));
        QTRY_VERIFY(!sheet->state()->runs().runs.isEmpty());
        QTRY_VERIFY(sheet->state()->fields());
        QVERIFY(second);
        TRY_FOCUS(second.data());
        // The keys go to whatever has the focus now, not to the remembered field. If a redraw had
        // moved the focus, " two" would land elsewhere and the text below would stay "Second one".
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" two"));
        QCOMPARE(sheet->state()->actionCard(1)->messageText(), QStringLiteral("Second one two"));
        QCOMPARE(sheet->state()->actionCard(0)->messageText(), QStringLiteral("First"));
        QCOMPARE(scrolled()->value(), 40);

        // An open run stays open (the same card) through a reload of the runs.
        ExpandableCard* open = nullptr;
        // Not every run block can be opened, so the first one that can is taken.
        for (ExpandableCard* block : sheet->findChildren<ExpandableCard*>(QStringLiteral("runBlock")))
            if (!open && block->isExpandable())
                open = block;
        QVERIFY(open);
        open->setExpanded(true);
        // Looks for the same object after the reload. A new card that was merely opened again
        // would leave this pointer null.
        const QPointer<ExpandableCard> kept(open);
        test::runTask(sheet->state()->loadRuns());
        QVERIFY(kept && kept->isExpanded());
        TRY_FOCUS(second.data());
        QCOMPARE(scrolled()->value(), 40);
    }

    // Rule 1 has a condition, rule 9 an empty one and rule 10 one of blanks only. Blanks count as
    // no condition, so the fields are not asked for.
    void fieldsOnlyForAConditionThatIsNotBlank_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("asked");
        QTest::newRow("condition") << qint64(1) << true;
        QTest::newRow("empty") << qint64(9) << false;
        QTest::newRow("blank") << qint64(10) << false;
    }
    void fieldsOnlyForAConditionThatIsNotBlank()
    {
        QFETCH(qint64, id);
        QFETCH(bool, asked);
        auto said = std::make_shared<Said>();
        AutomationDetailState state(id, recording(said));
        test::runTask(state.load());
        // The runs are asked for in all three cases, so their request shows that the load has got
        // past the rule.
        QTRY_COMPARE(test::requestsTo(m_server, test::rulePathOf(id, QStringLiteral("runs"))).size(), 1);
        QTRY_COMPARE(state.fields().has_value(), asked);
        // The fields go out in the same turn as the runs: one more round trip ends the wait.
        test::runTask(api::getRule(id));
        // Both sides are "nothing was asked": for rule 1 the log must hold a request, for rules 9
        // and 10 it must be empty.
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/automations/fields/available")).isEmpty(), !asked);
    }

    void failedLoadShowsItsText()
    {
        // No rule has this id, so the sheet gets an error in place of a rule.
        AutomationDetailSheet* sheet = openSheet(999);
        QLabel* error = nullptr;
        QTRY_VERIFY((error = sheet->findChild<QLabel*>(QStringLiteral("detailError"))) && error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("Automation not found"));
        // The text comes from the server. As plain text, any markup in it is shown as it stands
        // instead of being rendered.
        QCOMPARE(error->textFormat(), Qt::PlainText);
    }

    void onlyTheNewestLoadIsApplied()
    {
        auto said = std::make_shared<Said>();
        AutomationDetailState state(2, recording(said));
        // The delay is spent on the next matching call, which is the older load; the newer one
        // goes through at once and so overtakes it.
        test::controlOk(m_server, QStringLiteral("delay-next"),
                        {{QStringLiteral("ms"), 700}, {QStringLiteral("path"), QStringLiteral("/automations/2")}});
        // Both loads are started before either is waited for, and the order of these two lines
        // decides which counts as the newest.
        auto older = state.load();
        auto newer = state.load();
        test::runTask(std::move(newer));
        QCOMPARE(autRuleName(*state.rule()), QStringLiteral("Appointment reminder"));
        // The older answer, read after this change, arrives last.
        test::controlOk(m_server, QStringLiteral("automations"),
                        {{QStringLiteral("rule"), QJsonObject{{QStringLiteral("id"), 2}, {QStringLiteral("name"), QStringLiteral("Renamed")}}}});
        // Waiting for the older load makes sure its answer is in before the last check. By then
        // the rule is called "Renamed" on the server, so applying that answer would show in the
        // name.
        test::runTask(std::move(older));
        QCOMPARE(autRuleName(*state.rule()), QStringLiteral("Appointment reminder"));
    }

    void oneRunAtATime()
    {
        auto said = std::make_shared<Said>();
        AutomationDetailSheet* sheet = openSheet(2);
        QTRY_VERIFY(sheet->state()->rule());
        // A second state for the same rule, with recorded prompts. The sheet opened above has its
        // own state, so this run does not mark the sheet as running.
        AutomationDetailState state(2, recording(said));
        test::runTask(state.load());
        test::controlOk(m_server, QStringLiteral("delay-next"),
                        {{QStringLiteral("ms"), 500}, {QStringLiteral("path"), QStringLiteral("/automations/2/run")}});
        // The confirmation is answered at once by the record, so the run soon waits for its
        // delayed answer.
        auto first = state.runNow();
        QTRY_VERIFY(state.running());
        // Must return without asking or sending: after both calls there is one confirmation and
        // one request.
        test::runTask(state.runNow());
        test::runTask(std::move(first));
        QCOMPARE(said->confirms.size(), 1);
        QCOMPARE(bodiesTo(m_server, QStringLiteral("POST"), test::rulePathOf(2, QStringLiteral("run"))).size(), 1);
        QVERIFY(!state.running());
        // The sheet's button is disabled while its own run is under way.
        test::controlOk(m_server, QStringLiteral("delay-next"),
                        {{QStringLiteral("ms"), 500}, {QStringLiteral("path"), QStringLiteral("/automations/2/run")}});
        // The sheet's state asks through a real dialog, so the run goes on only after the click on
        // its confirm button.
        QTest::mouseClick(sheet->findChild<QToolButton*>(QStringLiteral("detailRun")), Qt::LeftButton);
        ModalLayer* confirm = nullptr;
        QTRY_VERIFY((confirm = ModalLayer::topmost(m_window.get())));
        QTest::mouseClick(confirm->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
        QTRY_VERIFY(sheet->state()->running());
        QVERIFY(!sheet->findChild<QToolButton*>(QStringLiteral("detailRun"))->isEnabled());
        // Lets the run finish before cleanup() deletes the sheet it belongs to.
        QTRY_VERIFY(!sheet->state()->running());
    }

    void toggleInTheSheetKeepsTheNewStatus()
    {
        auto said = std::make_shared<Said>();
        AutomationDetailState state(6, recording(said));
        test::runTask(state.load());
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        test::runTask(state.toggleStatus());
        // The sheet takes the new status into the rule it holds. That is what makes a reload
        // needless, as the last check of this test shows.
        QCOMPARE(autRuleStatus(*state.rule()), QStringLiteral("active"));
        QCOMPARE(bodiesTo(m_server, QStringLiteral("PATCH"), test::rulePathOf(6, QStringLiteral("status"))).first()
                     .value(QStringLiteral("status")).toString(),
                 QStringLiteral("active"));
        QVERIFY(test::requestsTo(m_server, QStringLiteral("/api/v1") + api::rulePath(6)).isEmpty());  // not reloaded
    }

    // A second press of a rule's status toggle while the first change is under way (on the
    // list's row or in the sheet) is ignored: it would turn the rule back, or send the same twice.
    void aSecondToggleWhileTheFirstRunsIsIgnored_data()
    {
        // One test body covers both places, since the list and the sheet each have to keep a
        // second press out by themselves.
        QTest::addColumn<bool>("inSheet");
        QTest::newRow("list row") << false;
        QTest::newRow("sheet") << true;
    }

    void aSecondToggleWhileTheFirstRunsIsIgnored()
    {
        QFETCH(bool, inSheet);
        const qint64 id = 3;
        auto said = std::make_shared<Said>();
        AutomationsState list(recording(said));
        AutomationDetailState sheet(id, recording(said));
        // The sheet toggles the rule it holds and must load it first; the list is given the rule
        // but is started as it would be on screen.
        if (inSheet)
            test::runTask(sheet.load());
        else
            startList(list);
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        test::controlOk(m_server, QStringLiteral("delay-next"),
                        {{QStringLiteral("ms"), 300}, {QStringLiteral("path"), test::rulePathOf(id, QStringLiteral("status"))}});
        // The rule is loaded again at each call in the list case, so the toggle made after the
        // answer starts from the status the rule has then.
        const auto toggle = [&] { return inSheet ? sheet.toggleStatus() : list.toggleStatus(ruleRow(id)); };
        QCoro::Task<> first = toggle();
        QCoro::Task<> second = toggle();
        // The ignored press is waited for first and must end without sending. With both tasks
        // ended, one PATCH in the log means that just the first press counted.
        test::runTask(std::move(second));
        test::runTask(std::move(first));
        QCOMPARE(bodiesTo(m_server, QStringLiteral("PATCH"), test::rulePathOf(id, QStringLiteral("status"))).size(), 1);
        // Once it is answered, the toggle works again.
        test::runTask(toggle());
        // The log is not cleared in between, so 2 is the first change plus this one. A toggle that
        // stayed blocked after its answer would leave it at 1.
        QCOMPARE(bodiesTo(m_server, QStringLiteral("PATCH"), test::rulePathOf(id, QStringLiteral("status"))).size(), 2);
    }

    // A rule without a name is asked about by its id with a "#" before it, as "#10", so that the
    // question still says what will be deleted.
    void deleteInTheSheetNamesTheRuleOrItsId_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("asked");
        QTest::newRow("named") << qint64(3) << "Delete?|Re-engage quiet leads";
        QTest::newRow("no name") << qint64(10) << "Delete?|#10";
    }
    void deleteInTheSheetNamesTheRuleOrItsId()
    {
        QFETCH(qint64, id);
        QFETCH(QString, asked);
        auto said = std::make_shared<Said>();
        AutomationDetailState state(id, recording(said));
        test::runTask(state.load());
        // The spy has to be there before remove() starts, since the signal is sent in the course
        // of that call.
        QSignalSpy closing(&state, &AutomationDetailState::closeRequested);
        test::runTask(state.remove());
        QCOMPARE(said->confirms, QStringList{asked});
        // Exactly one request to close; the sheet is left to act on it, as the state does not
        // close anything here.
        QCOMPARE(closing.size(), 1);
    }

    void aiChangeShownAfterTheChatCloses()
    {
        AutomationDetailSheet* sheet = openSheet(1);
        QTRY_VERIFY(sheet->state()->rule());
        // The hour before the change. Without this check the later 7 might have been there from
        // the start.
        QCOMPARE(sheet->state()->schedule()->hour(), 9);
        // Ends when the chat is closed, so it is kept and waited for further down.
        auto chatting = sheet->openAiEdit();
        ModalLayer* chat = nullptr;
        QTRY_VERIFY((chat = ModalLayer::topmost(m_window.get())));
        // Changes the rule through the API, as a chat message would, without telling the sheet.
        test::runTask(api::aiUpdate(1, QStringLiteral("Earlier, please")));
        // The chat hands back no value, so the sheet cannot learn of the change from the result
        // and has to load the rule again.
        chat->closeWithoutValue();
        test::runTask(std::move(chatting));
        QTRY_COMPARE(sheet->state()->schedule()->hour(), 7);
        QCOMPARE(sheet->state()->schedule()->minute(), 15);
        // The trigger's text must follow the new time as well, not just the schedule's state: 7
        // and 15 are shown as "07:15".
        QTRY_VERIFY(sheet->findChild<QLabel*>(QStringLiteral("detailTrigger"))->text().contains(QStringLiteral("07:15")));
    }

    // ----- AI create ----------------------------------------------------------------------------

    void aiCreateRefusalKeepsThePrompt()
    {
        auto* screen = new AutomationsScreen(m_window.get());
        screen->resize(1100, 900);
        screen->show();
        QTRY_VERIFY(!screen->state()->list()->rows().isEmpty());
        const qsizetype before = screen->state()->list()->rows().size();
        // Set after the list has loaded, because the list uses the same path and its call would
        // otherwise use up the failure meant for the create call.
        test::controlOk(m_server, QStringLiteral("fail-next"),
                        {{QStringLiteral("status"), 422},
                         {QStringLiteral("path"), QStringLiteral("/api/v1/automations")},
                         {QStringLiteral("body"), QJsonObject{{QStringLiteral("success"), false},
                                                               {QStringLiteral("error"), QStringLiteral("Could not understand")}}}});
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("automationsAiCreate")), Qt::LeftButton);
        AiCreateSheet* sheet = nullptr;
        QTRY_VERIFY(ModalLayer::topmost(m_window.get()) &&
                    (sheet = ModalLayer::topmost(m_window.get())->findChild<AiCreateSheet*>()));
        sheet->findChild<QPlainTextEdit*>(QStringLiteral("promptField"))->setPlainText(QStringLiteral("Greet new leads"));
        // Kept and not waited for: create() stays open until the user has closed the alert about
        // the refusal.
        auto first = sheet->state()->create();
        ModalLayer* alert = nullptr;
        // The create sheet is a layer too and is the topmost one until the alert opens. The title
        // label tells the alert from it.
        QTRY_VERIFY((alert = ModalLayer::topmost(m_window.get())) && alert->findChild<QLabel*>(QStringLiteral("confirmTitle")));
        QCOMPARE(alert->findChild<QLabel*>(QStringLiteral("confirmTitle"))->text(), QStringLiteral("Error"));
        // The message is read through the accessible name, so this also checks that a screen
        // reader is given the server's own text.
        QCOMPARE(alert->findChild<QWidget*>(QStringLiteral("confirmMessage"))->accessibleName(), QStringLiteral("Could not understand"));
        QTest::mouseClick(alert->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
        test::runTask(std::move(first));
        // After a refusal the sheet stays open with its prompt and is no longer busy, so the user
        // can try again without typing it anew.
        QCOMPARE(sheet->state()->prompt(), QStringLiteral("Greet new leads"));
        QVERIFY(!sheet->state()->busy());
        // The second try makes the rule: the sheet closes, the list shows it, and "Done".
        test::runTask(sheet->state()->create());
        // The new rule reaches the rows through a reload, so the count is waited for.
        QTRY_COMPARE(screen->state()->list()->rows().size(), before + 1);
        QTRY_COMPARE(SnackBarHost::of(m_window.get())->text(), QStringLiteral("Done"));
        // Both tries were sent to this path; last() takes the one that made the rule.
        QCOMPARE(bodiesTo(m_server, QStringLiteral("POST"), kRulesPath).last().value(QStringLiteral("message")).toString(),
                 QStringLiteral("Greet new leads"));
    }

    void templateTextsInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("hy") << "hy";
        QTest::newRow("en") << "en";
        QTest::newRow("ru") << "ru";
    }
    void templateTextsInEveryLanguage()
    {
        QFETCH(QString, language);
        const QList<AiTemplateGroup>& groups = autTemplateGroups();
        // A fixed number, as is the count of variations at the end: a group or variation that
        // drops out would otherwise go unnoticed, since the loops check just what is there.
        QCOMPARE(groups.size(), 7);
        // The key of a prompt is the prefix, the group, the variation and "t", joined by dots.
        auto promptKey = [](const AiTemplateGroup& group, const QString& variation) {
            return kAutTemplatePrefix + QLatin1Char('.') + group.key + QLatin1Char('.') + variation + QStringLiteral(".t");
        };
        // The English prompts are collected before the language is switched, because tr2() gives
        // the text of the language set at that moment.
        QHash<QString, QString> english;
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
        for (const AiTemplateGroup& group : groups)
            for (const QString& variation : group.variations)
                english.insert(promptKey(group, variation), i18n::auto2::tr2(promptKey(group, variation)));
        test::runTask(i18n::L10n::instance().setLanguage(language));
        int variations = 0;
        for (const AiTemplateGroup& group : groups) {
            const QString base = kAutTemplatePrefix + QLatin1Char('.') + group.key;
            // A key that comes back unchanged is taken as a missing text.
            QVERIFY2(i18n::auto2::tr2(base) != base, qPrintable(base));
            for (const QString& variation : group.variations) {
                ++variations;
                const QString key = base + QLatin1Char('.') + variation;
                // Three texts belong to a variation: the one under its own key, the one under ".d"
                // and the prompt under ".t". With 46 variations that makes 138 texts in a
                // language.
                for (const QString& each : {key, key + QStringLiteral(".d"), promptKey(group, variation)}) {
                    const QString text = i18n::auto2::tr2(each);
                    QVERIFY2(text != each && !text.trimmed().isEmpty(), qPrintable(each));
                }
                // A prompt is a sentence of its own language, not the English one shown again.
                if (language != QLatin1String("en"))
                    QVERIFY2(i18n::auto2::tr2(promptKey(group, variation)) != english.value(promptKey(group, variation)),
                             qPrintable(key));
            }
        }
        // Counted over all the groups; adding or removing a template means changing this number
        // too.
        QCOMPARE(variations, 46);
    }
};

// Makes the QApplication that the widgets need and runs the class. The .moc file is included below
// it because a Q_OBJECT class defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(AutomationsPageTest)
#include "test_automations_page.moc"
