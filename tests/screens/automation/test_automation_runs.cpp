// The execution log and the run history. The log against the stand-in: what the list and the
// totals ask for after each load (filters, day, no paging for the totals), the day cleared, the
// rule choices loaded once, only the newest totals shown, a failed totals load keeping the
// figures, and the page drawing its cards and day button. The run history: a contact unknown to
// the run's contacts, the outcome chips of every result form, and runs that cannot open.

#include "automation_test_support.h"

#include "i18n/i18n.h"
#include "screens/automation/automation_record.h"
#include "screens/automation/automation_runs_screen.h"
#include "screens/automation/automation_runs_state.h"
#include "screens/automation/run_history_view.h"
#include "screens/automation/tint_chip.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/views/expandable_card.h"
#include "widgets/views/stat_cards_row.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace orvo;
namespace api = orvo::automation_api;

namespace {

// The second path begins with the first, so requests must be matched on the full path: the first
// test expects exactly one request here although the totals were asked for as well.
const QString kRunsPath = QStringLiteral("/api/v1/automations/runs");
const QString kStatsPath = QStringLiteral("/api/v1/automations/runs/stats");


QJsonObject json(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// Searches the whole tree below the widget, including chips inside a card that is still closed.
// The texts come in the order of the object tree, which historyChips() relies on when it compares
// the full list.
QStringList chipTexts(QWidget* from)
{
    QStringList texts;
    for (const TintChip* chip : from->findChildren<TintChip*>(QStringLiteral("runChip")))
        texts.append(chip->text());
    return texts;
}

}  // namespace

// One server serves the whole class, while init() sets up the automations again for each test. The
// tests drive a state or a screen, then read back the requests the server recorded, so the query
// actually sent is checked along with the figures shown. Since requests and answers arrive through
// the event loop, a QTRY macro or runTask() has to stand between an action and its check.
class AutomationRunsTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

    // A state whose list has shown its first page and its totals.
    void startLog(AutomationRunsState& state)
    {
        state.list()->start();
        // Not loading is also true of a list that was never started, so both conditions are needed
        // to know that the first load is over.
        QTRY_VERIFY(!state.list()->loading() && state.list()->started());
        // This waits for the totals request to reach the server, not for its answer; a test that
        // needs the figures must still wait for them. The count of one also means the record of
        // requests has to start empty in each test.
        QTRY_COMPARE(test::requestsTo(m_server, kStatsPath).size(), 1);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init() { QVERIFY(test::startAutomations(m_server)); }

    void firstLoadAsksForAPageThenItsTotals()
    {
        AutomationRunsState state;
        startLog(state);
        const QList<QJsonObject> pages = test::requestsTo(m_server, kRunsPath);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(test::queryOf(pages.first()), (QMap<QString, QString>{{"page", "1"}, {"limit", "25"}}));
        // The totals query is empty when nothing is filtered: page and limit belong to the list
        // only.
        QCOMPARE(test::queryOf(test::requestsTo(m_server, kStatsPath).first()), (QMap<QString, QString>{}));
        QCOMPARE(state.list()->rows().size(), 25);
        QCOMPARE(state.list()->total(), 34);
        QTRY_COMPARE(state.totals().totalRuns, 34);
    }

    void filtersAndDayReachListAndTotals_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QDate>("day");
        // An empty text or an invalid date in a row means that this filter is not set.
        QTest::newRow("rule") << "1" << "" << QDate();
        QTest::newRow("source and day") << "" << "scheduler" << QDate(2025, 3, 3);
        QTest::newRow("all three") << "2" << "event" << QDate(2025, 2, 27);
    }

    void filtersAndDayReachListAndTotals()
    {
        QFETCH(QString, rule);
        QFETCH(QString, source);
        QFETCH(QDate, day);
        AutomationRunsState state;
        startLog(state);
        // Drops the requests made by startLog(), so the counts below start from zero: one totals
        // request after the filters, a second after the day.
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        QMap<QString, QString> expected;
        if (!rule.isEmpty())
            expected.insert(QStringLiteral("automation_id"), rule);
        if (!source.isEmpty())
            expected.insert(QStringLiteral("triggered_by"), source);
        FilterValues values;
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            values.set(it.key(), it.value());
        // The filter keys are the query's own parameter names, which is why the expected map can
        // be used to fill the filters.
        state.list()->applyFilters(values);
        QTRY_COMPARE(test::requestsTo(m_server, kStatsPath).size(), 1);
        if (day.isValid()) {
            test::runTask(state.setDay(day));
            expected.insert(QStringLiteral("date"), day.toString(Qt::ISODate));
            // No waiting is needed here, because the task of setDay() ends only after the totals
            // have been asked for again.
            QCOMPARE(test::requestsTo(m_server, kStatsPath).size(), 2);
        }
        // The state's own query carries no paging; the list request checked below is this same map
        // plus page 1 and limit 25.
        QCOMPARE(state.query(), expected);
        const QMap<QString, QString> totalsQuery = test::queryOf(test::requestsTo(m_server, kStatsPath).last());
        QCOMPARE(totalsQuery, expected);
        QMap<QString, QString> pageQuery = expected;
        pageQuery.insert(QStringLiteral("page"), QStringLiteral("1"));
        pageQuery.insert(QStringLiteral("limit"), QStringLiteral("25"));
        QCOMPARE(test::queryOf(test::requestsTo(m_server, kRunsPath).last()), pageQuery);
        // The cards describe every filtered run, not the page.
        QTRY_COMPARE(state.totals().totalRuns, state.list()->total());
    }

    void nextPageKeepsTheTotalsUnpaged()
    {
        AutomationRunsState state;
        startLog(state);
        state.list()->nextPage();
        // One request came from startLog() and one follows the new page, so the totals are loaded
        // again even though their query has not changed.
        QTRY_COMPARE(test::requestsTo(m_server, kStatsPath).size(), 2);
        QCOMPARE(test::queryOf(test::requestsTo(m_server, kRunsPath).last()).value(QStringLiteral("page")), QStringLiteral("2"));
        QCOMPARE(test::queryOf(test::requestsTo(m_server, kStatsPath).last()), (QMap<QString, QString>{}));
        // 34 runs less the 25 of the first page leave 9.
        QCOMPARE(state.list()->rows().size(), 9);
    }

    void clearingTheDayRemovesDate()
    {
        AutomationRunsState state;
        startLog(state);
        test::runTask(state.setDay(QDate(2025, 3, 3)));
        QVERIFY(test::queryOf(test::requestsTo(m_server, kRunsPath).last()).contains(QStringLiteral("date")));
        // The spy is created after the first setDay(), so it counts only the signal for clearing.
        QSignalSpy dayChanged(&state, &AutomationRunsState::dayChanged);
        test::runTask(state.setDay(std::nullopt));
        QCOMPARE(dayChanged.count(), 1);
        // The parameter has to be gone, not sent with an empty value, so the check is for the key
        // itself.
        QVERIFY(!test::queryOf(test::requestsTo(m_server, kRunsPath).last()).contains(QStringLiteral("date")));
        QVERIFY(!test::queryOf(test::requestsTo(m_server, kStatsPath).last()).contains(QStringLiteral("date")));
        QCOMPARE(state.list()->total(), 34);
    }

    void ruleChoicesLoadOnce()
    {
        AutomationRunsState state;
        // The second call comes while the first answer may still be on its way, so one request in
        // total shows that a repeated start does not ask again.
        state.start();
        state.start();
        QTRY_VERIFY(!state.ruleOptions().isEmpty());
        const QList<QJsonObject> asked = test::requestsTo(m_server, QStringLiteral("/api/v1/automations"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(test::queryOf(asked.first()), (QMap<QString, QString>{{"limit", "100"}}));
        QCOMPARE(state.ruleOptions().first().label, QStringLiteral("Birthday greeting SMS"));
        QCOMPARE(state.ruleOptions().first().value, QStringLiteral("1"));
        // A rule without a name is offered as "—"; the filter field offers the same choices.
        QCOMPARE(state.ruleOptions().last().label, QStringLiteral("—"));
        // Equal sizes also show that the field adds no entry of its own to the rule choices.
        QCOMPARE(state.list()->filterFields().first().options.size(), state.ruleOptions().size());
    }

    void onlyTheNewestTotalsAreShown()
    {
        AutomationRunsState state;
        // The delay applies to the next totals request only, so it has to be ordered before the
        // slow load begins; the filtered load after it is answered at normal speed.
        test::controlOk(m_server, QStringLiteral("delay-next"), {{"ms", 800}, {"path", "/runs/stats"}});
        auto slow = state.loadStats();  // all runs, answered late
        // The filter is set after the slow load was made, so the two loads ask for different
        // things and their figures can be told apart.
        state.list()->applyFilters({{"automation_id", "1"}});
        QSignalSpy totals(&state, &AutomationRunsState::totalsChanged);
        test::runTask(state.loadStats());
        const qint64 filtered = state.totals().totalRuns;
        // The filtered figure must differ from 34, or a late answer overwriting it would go
        // unnoticed.
        QVERIFY(filtered > 0 && filtered < 34);
        // Waits until the late answer has been dealt with; checking earlier would pass before it
        // had a chance to replace the figures.
        test::runTask(std::move(slow));
        QCOMPARE(state.totals().totalRuns, filtered);
        // The outdated answer is dropped without a signal, so listeners hear of one change, not
        // two.
        QCOMPARE(totals.count(), 1);
    }

    void failedTotalsKeepTheFigures()
    {
        AutomationRunsState state;
        // A successful load comes first so that there are figures to keep; from a fresh state, a
        // kept zero and a reset zero would look the same.
        test::runTask(state.loadStats());
        QCOMPARE(state.totals().totalRuns, 34);
        test::controlOk(m_server, QStringLiteral("fail-next"), {{"status", 500}, {"path", "/runs/stats"}});
        test::runTask(state.loadStats());
        QCOMPARE(state.totals().totalRuns, 34);
    }

    void refusedWithoutTheRight()
    {
        // Repeats the set-up of init() with another account, this time one that is refused the
        // list.
        QVERIFY(test::startAutomations(m_server, QStringLiteral("viewer@orvo.example"), QStringLiteral("viewer1234")));
        AutomationRunsState state;
        state.list()->start();
        QTRY_VERIFY(state.list()->error().has_value());
        // The totals stay at their initial zero when the list is refused.
        QCOMPARE(state.totals().totalRuns, 0);
    }

    void pageDrawsTotalsAndTheDay()
    {
        auto window = test::makeWindow({1200, 800});
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* screen = new AutomationRunsScreen(window.get());
        layout->addWidget(screen);
        screen->show();
        // The test never starts the list itself; showing the screen is enough to load the rows.
        QTRY_VERIFY(!screen->state()->list()->rows().isEmpty());
        auto* cards = screen->findChild<StatCardsRow*>();
        QVERIFY(cards);
        // The totals arrive after the rows, so the card's figure needs its own wait.
        QTRY_COMPARE(cards->cards().first().value, QStringLiteral("34"));
        QCOMPARE(cards->cards().size(), 4);
        auto* day = screen->findChild<QPushButton*>(QStringLiteral("runsDay"));
        auto* clear = screen->findChild<QToolButton*>(QStringLiteral("runsClearDay"));
        QCOMPARE(day->text(), QStringLiteral("Date"));
        // isVisibleTo() asks whether the button would show if the screen did, so the answer does
        // not depend on the window being on display.
        QVERIFY(!clear->isVisibleTo(screen));
        test::runTask(screen->state()->setDay(QDate(2025, 3, 3)));
        QCOMPARE(day->text(), QStringLiteral("Mar 3, 2025"));
        QVERIFY(clear->isVisibleTo(screen));
        QTRY_VERIFY(cards->cards().first().value != QStringLiteral("34"));
        QTest::mouseClick(clear, Qt::LeftButton);
        // A click hands back no task to run to its end, so the effect on the label has to be
        // waited for.
        QTRY_COMPARE(day->text(), QStringLiteral("Date"));
        QVERIFY(!clear->isVisibleTo(screen));

        // The day button opens the picker on the chosen day, or today; a cancelled picker
        // changes nothing, a picked day is shown and asked for.
        QTest::mouseClick(day, Qt::LeftButton);
        // The picker opens through the event loop, and topmost() gives null until then; the wait
        // has to come before the layer is searched for its buttons.
        QTRY_VERIFY(ModalLayer::topmost(window.get()));
        QTest::mouseClick(ModalLayer::topmost(window.get())->findChild<QPushButton*>(QStringLiteral("datePickerCancel")),
                          Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
        QCOMPARE(day->text(), QStringLiteral("Date"));
        QTest::mouseClick(day, Qt::LeftButton);
        QTRY_VERIFY(ModalLayer::topmost(window.get()));
        // Confirming without picking takes the day the picker opened on. The day was cleared
        // above, so that is today.
        QTest::mouseClick(ModalLayer::topmost(window.get())->findChild<QPushButton*>(QStringLiteral("datePickerOk")),
                          Qt::LeftButton);
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QTRY_COMPARE(day->text(), i18n::fmtDay(QDate::currentDate()));
        QTRY_COMPARE(test::queryOf(test::requestsTo(m_server, kRunsPath).last()).value(QStringLiteral("date")), today);
    }

    void historyChips()
    {
        // One action for each form a result can take, with contact 12 left out of the contacts
        // below and contact 11 given no actions.
        const QJsonObject run = json(R"({"triggered_by":"manual","contacts_matched":2,"actions_executed":1,"actions_failed":2,
            "run_log":[{"contact_id":12,"actions":[
                {"type":"send_email","result":{"ok":false,"reason":""}},
                {"type":"send_sms","result":"skipped_dedup"},
                {"type":"send_sms","result":{"ok":false,"reason":"skipped_duplicate_recipient"}},
                {"type":"update_field","result":"queued"},
                {"type":"webhook","result":{"ok":false,"reason":"timeout"}},
                {"type":"send_email","result":{"ok":true}},
                {"type":"send_email"}]},
              {"contact_id":11,"actions":[]}]})");
        const QJsonObject contacts = json(R"({"11":{"name":"Lilit","email":"","phone":"+374 91"}})");
        AutRunHistory history({run}, contacts);
        // A failure adds its reason in brackets only when there is one, so the empty reason gives
        // plain "failed" and "timeout" gives "failed (timeout)". A contact without actions gets a
        // chip that says so instead of an empty row.
        QCOMPARE(chipTexts(&history),
                 (QStringList{"Email: failed", "SMS: already sent", "SMS: duplicate, skipped", "Update field: sent",
                              "webhook: failed (timeout)", "Email: sent", "Email: sent", "no actions"}));
        QStringList names;
        for (const QLabel* name : history.findChildren<QLabel*>(QStringLiteral("runContactName")))
            names.append(name->text());
        QCOMPARE(names, (QStringList{"#12", "Lilit"}));
        auto* card = history.findChild<ExpandableCard*>(QStringLiteral("runBlock"));
        QVERIFY(card->isExpandable());
        // The card starts closed, yet its chips were found above, so its content is built at once
        // and not on opening.
        QVERIFY(!card->isExpanded());
        // The title takes its figures from the run's own counters, not from the chips: it says
        // "Sent: 1" although three chips read as sent.
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("expandableTitle"))->text(),
                 QStringLiteral("Matched: 2 · Sent: 1 · Failed: 2"));
        // The danger tone goes with the failed actions; the runs without failures below leave the
        // property empty.
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("expandableTitle"))->property("tone").toString(), QStringLiteral("danger"));
    }

    void historyRunsWithoutLogCannotOpen_data()
    {
        // Three ways to have no log: the key missing, the list empty, the value of the wrong type.
        // All three must give the same closed card.
        QTest::addColumn<QJsonObject>("run");
        QTest::newRow("no run_log") << json(R"({"triggered_by":"event","contacts_matched":0})");
        QTest::newRow("empty run_log") << json(R"({"triggered_by":"scheduler","run_log":[]})");
        QTest::newRow("run_log not a list") << json(R"({"run_log":"x"})");
    }

    void historyRunsWithoutLogCannotOpen()
    {
        QFETCH(QJsonObject, run);
        AutRunHistory history({run}, {});
        auto* card = history.findChild<ExpandableCard*>(QStringLiteral("runBlock"));
        QVERIFY(!card->isExpandable());
        // Calls toggle() directly, so the refusal to open is checked in the card itself and not
        // only in how it reacts to a click.
        card->toggle();
        QVERIFY(!card->isExpanded());
        // Missing counters are shown as 0, while the failed part is left out entirely when nothing
        // failed.
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("expandableTitle"))->text(), QStringLiteral("Matched: 0 · Sent: 0"));
        QVERIFY(card->findChild<QLabel*>(QStringLiteral("expandableTitle"))->property("tone").toString().isEmpty());
    }

    void historyOfARuleFromTheServer()
    {
        const AutRuleRuns runs = AutRuleRuns::fromEnvelope(test::runTask(api::ruleRuns(1)));
        // The whole answer is passed on, because the contacts the history needs stand beside the
        // runs in the envelope.
        QVERIFY(!runs.runs.isEmpty());
        AutRunHistory history(runs.runs, runs.contacts);
        QCOMPARE(history.findChildren<ExpandableCard*>(QStringLiteral("runBlock")).size(), runs.runs.size());
        QStringList names;
        for (const QLabel* name : history.findChildren<QLabel*>(QStringLiteral("runContactName")))
            names.append(name->text());
        // Contact 12 has no usable name in the server's answer either, so its id is shown. The
        // names found are printed on failure.
        QVERIFY2(names.contains(QStringLiteral("#12")), qPrintable(names.join(", ")));
        // With no runs at all the view shows a message in place of cards.
        AutRunHistory empty({}, {});
        QCOMPARE(empty.findChild<QLabel*>(QStringLiteral("runHistoryEmpty"))->text(), QStringLiteral("No run history"));
    }
};

// The tests build real widgets, which need the QApplication this main creates.
QTEST_MAIN(AutomationRunsTest)
#include "test_automation_runs.moc"
