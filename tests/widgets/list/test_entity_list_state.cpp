// The list page's state without widgets: the query of every load, which trigger loads which
// page, the search pause, loads asked for while one runs, selection across pages, failures and
// the shapes of answers.

#include "app_fixture.h"
#include "fake_list_server.h"
#include "json_fixture.h"
#include "task_runner.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "utils/spawn.h"
#include "widgets/list/entity_list_state.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace orvo;
using test::FakeListServer;
using test::rowIds;

Q_DECLARE_METATYPE(orvo::QueryMap)

namespace {

EntityListStateOptions baseOptions()
{
    EntityListStateOptions o;
    o.endpoint = QStringLiteral("/orders");
    o.rowId = [](const QJsonObject& row) { return asInt(row.value(QStringLiteral("id"))); };
    return o;
}

// Waits for a refresh() in the background and notes when it has completed.
struct RefreshWatch {
    bool done = false;
};

QCoro::Task<> awaitRefresh(QPointer<EntityListState> state, std::shared_ptr<RefreshWatch> watch)
{
    if (state) {
        QCoro::Task<> refresh = state->refresh();
        co_await std::move(refresh);
    }
    watch->done = true;
}

}  // namespace

class EntityListStateTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeListServer> m_server;

    std::unique_ptr<EntityListState> makeState(EntityListStateOptions options = baseOptions())
    {
        auto state = std::make_unique<EntityListState>(std::move(options));
        state->setFetcher(m_server->fetcher());
        return state;
    }

    // A list of 120 rows in pages of 50 added at the end, started.
    std::unique_ptr<EntityListState> appendState()
    {
        EntityListStateOptions o = baseOptions();
        o.append = true;
        o.pageSize = 50;
        m_server->total = 120;
        auto state = makeState(o);
        state->start();
        return state;
    }

private Q_SLOTS:
    void init()
    {
        test::resetApp();
        m_server = std::make_unique<FakeListServer>();
    }

    void cleanup()
    {
        // A held answer must not outlive the test.
        m_server->hold = false;
        while (m_server->waiting > 0)
            m_server->release();
        QCoreApplication::processEvents();
        m_server.reset();
    }

    void queryPrecedence_data()
    {
        QTest::addColumn<QueryMap>("base");
        QTest::addColumn<bool>("hasExtra");
        QTest::addColumn<QueryMap>("extra");
        QTest::addColumn<bool>("paginated");
        QTest::addColumn<bool>("searchable");
        QTest::addColumn<QString>("searchParam");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("initialSort");
        QTest::addColumn<QueryMap>("expected");

        const QString S = QStringLiteral("search");
        QTest::newRow("nothing sends no query")
            << QueryMap{} << false << QueryMap{} << false << false << S << "" << "" << "" << QueryMap{};
        QTest::newRow("extra replaces base")
            << QueryMap{{"status", "a"}, {"type", "x"}} << true << QueryMap{{"status", "b"}} << false << false << S << "" << ""
            << "" << QueryMap{{"status", "b"}, {"type", "x"}};
        QTest::newRow("absent extra leaves base")
            << QueryMap{{"type", "x"}} << true << QueryMap{} << false << false << S << "" << "" << ""
            << QueryMap{{"type", "x"}};
        QTest::newRow("paging replaces extra")
            << QueryMap{} << true << QueryMap{{"page", "9"}, {"limit", "99"}} << true << false << S << "" << "" << ""
            << QueryMap{{"page", "1"}, {"limit", "25"}};
        QTest::newRow("search replaces extra, trimmed")
            << QueryMap{} << true << QueryMap{{"q", "old"}} << false << true << "q" << "  ab  " << "" << ""
            << QueryMap{{"q", "ab"}};
        QTest::newRow("blank search is not sent")
            << QueryMap{} << false << QueryMap{} << false << true << S << "   " << "" << "" << QueryMap{};
        QTest::newRow("search off ignores text")
            << QueryMap{} << false << QueryMap{} << false << false << S << "ab" << "" << "" << QueryMap{};
        QTest::newRow("chip wins over extra")
            << QueryMap{} << true << QueryMap{{"status", "paid"}} << false << false << S << "" << "pending" << ""
            << QueryMap{{"status", "pending"}};
        QTest::newRow("chip wins over search of the same key")
            << QueryMap{} << false << QueryMap{} << false << true << "status" << "typed" << "chosen" << ""
            << QueryMap{{"status", "chosen"}};
        QTest::newRow("sort replaces extra sort")
            << QueryMap{} << true << QueryMap{{"sort", "x"}, {"order", "asc"}} << false << false << S << "" << ""
            << "created_at" << QueryMap{{"sort", "created_at"}, {"order", "desc"}};
        QTest::newRow("everything")
            << QueryMap{{"kind", "k"}} << true << QueryMap{{"owner", "7"}} << true << true << S << "x" << "paid" << "id"
            << QueryMap{{"kind", "k"}, {"owner", "7"}, {"page", "1"}, {"limit", "25"}, {"search", "x"}, {"status", "paid"},
                        {"sort", "id"}, {"order", "desc"}};
    }

    void queryPrecedence()
    {
        QFETCH(QueryMap, base);
        QFETCH(bool, hasExtra);
        QFETCH(QueryMap, extra);
        QFETCH(bool, paginated);
        QFETCH(bool, searchable);
        QFETCH(QString, searchParam);
        QFETCH(QString, search);
        QFETCH(QString, chip);
        QFETCH(QString, initialSort);
        QFETCH(QueryMap, expected);

        EntityListStateOptions o = baseOptions();
        o.baseQuery = base;
        if (hasExtra)
            o.extraQuery = [extra]() -> std::optional<QueryMap> {
                if (extra.isEmpty())
                    return std::nullopt;
                return extra;
            };
        o.paginated = paginated;
        o.searchable = searchable;
        o.searchParam = searchParam;
        if (!initialSort.isEmpty())
            o.initialSort = initialSort;
        auto state = makeState(o);
        state->start();
        state->setSearchText(search);
        if (!chip.isEmpty())
            state->chooseFilter(chip);
        else
            state->reload();
        QCOMPARE(m_server->lastQuery(), expected);
        QCOMPARE(m_server->calls.last().endpoint, QStringLiteral("/orders"));
    }

    void triggerPages_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("page");
        QTest::newRow("chip") << "chip" << "1";
        QTest::newRow("chip already chosen") << "same chip" << "1";
        QTest::newRow("all chip") << "all" << "1";
        QTest::newRow("sort header") << "sort" << "3";
        QTest::newRow("refresh button") << "reload" << "3";
        QTest::newRow("refresh()") << "refresh" << "1";
        QTest::newRow("first") << "first" << "1";
        QTest::newRow("previous") << "previous" << "2";
        QTest::newRow("next") << "next" << "4";
        QTest::newRow("last") << "last" << "4";
        QTest::newRow("search") << "search" << "1";
        QTest::newRow("go to page 2") << "go 2" << "2";
        QTest::newRow("go to page 0 is page 1") << "go 0" << "1";
        QTest::newRow("go above the last is the last") << "go 99" << "4";
        QTest::newRow("page size") << "size" << "1";
        QTest::newRow("search pause restarted") << "pause" << "1";
        QTest::newRow("search without a pause") << "search now" << "1";
    }

    void triggerPages()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, page);
        EntityListStateOptions o = baseOptions();
        o.quickFilters = {{QStringLiteral("Paid"), QStringLiteral("paid")}};
        auto state = makeState(o);
        state->start();
        state->chooseFilter(QStringLiteral("paid"));
        state->nextPage();
        state->nextPage();
        QCOMPARE(state->page(), 3);
        QCOMPARE(state->pages(), 4);
        const int before = int(m_server->calls.size());

        if (trigger == QLatin1String("chip"))
            state->chooseFilter(QStringLiteral("open"));
        else if (trigger == QLatin1String("same chip"))
            state->chooseFilter(QStringLiteral("paid"));
        else if (trigger == QLatin1String("all"))
            state->chooseFilter(std::nullopt);
        else if (trigger == QLatin1String("sort"))
            state->toggleSort(QStringLiteral("name"));
        else if (trigger == QLatin1String("reload"))
            state->reload();
        else if (trigger == QLatin1String("refresh"))
            test::runTask(state->refresh());
        else if (trigger == QLatin1String("first"))
            state->firstPage();
        else if (trigger == QLatin1String("previous"))
            state->previousPage();
        else if (trigger == QLatin1String("next"))
            state->nextPage();
        else if (trigger == QLatin1String("last"))
            state->lastPage();
        else if (trigger == QLatin1String("search"))
            state->setSearchText(QStringLiteral("ab"));
        else if (trigger.startsWith(QLatin1String("go ")))
            state->goToPage(trigger.mid(3).toLongLong());
        else if (trigger == QLatin1String("size"))
            state->setPageSize(10);
        else if (trigger == QLatin1String("pause"))
            state->restartSearchPause();
        else if (trigger == QLatin1String("search now")) {
            state->setSearchText(QStringLiteral("a"));
            state->setSearchTextNow(QStringLiteral("ab"));
            QVERIFY(!state->searchPending());
            QCOMPARE(int(m_server->calls.size()), before + 1);  // at once, and only once
            QCOMPARE(m_server->lastQuery().value(QStringLiteral("search")), QStringLiteral("ab"));
        }
        QTRY_COMPARE_WITH_TIMEOUT(int(m_server->calls.size()), before + 1, 2000);
        QCOMPARE(m_server->lastQuery().value(QStringLiteral("limit")), trigger == QLatin1String("size") ? QStringLiteral("10") : QStringLiteral("25"));
        QCOMPARE(m_server->lastPage(), page);
        // Other state is carried along: the chip stays unless the trigger changed it.
        const QString status = m_server->lastQuery().value(QStringLiteral("status"));
        QCOMPARE(status, trigger == QLatin1String("all") ? QString() : trigger == QLatin1String("chip") ? QStringLiteral("open") : QStringLiteral("paid"));
    }

    void pageSizeWithoutLoadIsUsedByTheNextLoad()
    {
        auto state = makeState();
        state->start();
        const qsizetype before = m_server->calls.size();
        state->setPageSize(50, false);
        QCOMPARE(m_server->calls.size(), before);  // nothing loads by itself
        state->nextPage();
        QCOMPARE(m_server->lastQuery().value(QStringLiteral("limit")), QStringLiteral("50"));
        QCOMPARE(m_server->lastPage(), QStringLiteral("2"));
    }

    void emptyPageAboveTheLastShowsTheLast()
    {
        // 60 rows in pages of 25; the last row of page 3 was deleted meanwhile, so page 3 is gone.
        m_server->total = 75;
        auto state = makeState();
        state->start();
        state->lastPage();
        QCOMPARE(state->page(), 3);
        m_server->total = 50;
        state->reload();
        QTRY_VERIFY(!state->loading());
        QCOMPARE(state->page(), 2);
        QCOMPARE(state->rows().size(), 25);
        QCOMPARE(m_server->calls.at(m_server->calls.size() - 2).query.value(QStringLiteral("page")), QStringLiteral("3"));
        QCOMPARE(m_server->lastPage(), QStringLiteral("2"));

        // Everything deleted: page 2 is above the only page, which is then shown empty, once.
        m_server->total = 0;
        const qsizetype before = m_server->calls.size();
        state->reload();
        QTRY_VERIFY(!state->loading());
        QCOMPARE(m_server->calls.size(), before + 2);
        QCOMPARE(m_server->lastPage(), QStringLiteral("1"));
        QCOMPARE(state->rows().size(), 0);
        QCOMPARE(state->page(), 1);
    }

    void sortToggling()
    {
        EntityListStateOptions o = baseOptions();
        o.initialSort = QStringLiteral("created_at");
        auto state = makeState(o);
        state->start();
        QCOMPARE(m_server->lastQuery().value("sort"), QStringLiteral("created_at"));
        QCOMPARE(m_server->lastQuery().value("order"), QStringLiteral("desc"));
        state->toggleSort(QStringLiteral("amount"));
        QCOMPARE(m_server->lastQuery().value("order"), QStringLiteral("asc"));
        QVERIFY(state->sortAscending());
        state->toggleSort(QStringLiteral("amount"));
        QCOMPARE(m_server->lastQuery().value("sort"), QStringLiteral("amount"));
        QCOMPARE(m_server->lastQuery().value("order"), QStringLiteral("desc"));
        state->toggleSort(QStringLiteral("created_at"));
        QCOMPARE(m_server->lastQuery().value("order"), QStringLiteral("asc"));

        // Without an initial sort nothing is sent until a header is tapped.
        auto plain = makeState();
        plain->start();
        QVERIFY(!m_server->lastQuery().contains("sort"));
        QVERIFY(!m_server->lastQuery().contains("order"));
    }

    void typingThenClearing()
    {
        auto state = makeState();
        state->start();
        QCOMPARE(m_server->calls.size(), 1);
        QElapsedTimer typed;
        typed.start();
        state->setSearchText(QStringLiteral("a"));
        state->setSearchText(QStringLiteral("ab"));
        QVERIFY(state->searchPending());
        QCOMPARE(m_server->calls.size(), 1);  // nothing until the text has rested
        QTRY_COMPARE_WITH_TIMEOUT(m_server->calls.size(), 2, 2000);
        // A coarse timer may fire up to 5 % early.
        QVERIFY(typed.elapsed() >= EntityListState::kSearchDebounceMs * 95 / 100);
        QCOMPARE(m_server->lastQuery().value("search"), QStringLiteral("ab"));
        QCOMPARE(m_server->lastPage(), QStringLiteral("1"));

        state->setSearchText(QString());
        QTRY_COMPARE_WITH_TIMEOUT(m_server->calls.size(), 3, 2000);
        QVERIFY(!m_server->lastQuery().contains("search"));
        // No pause is running and no load either: nothing more can be asked for.
        QTRY_VERIFY(!state->loading());
        QVERIFY(!state->searchPending());
        QCOMPARE(m_server->calls.size(), 3);  // one load per pause
    }

    void loadAskedForDuringLoadRunsAfterIt()
    {
        auto state = makeState();
        m_server->hold = true;
        state->start();
        QVERIFY(state->loading());
        QCOMPARE(m_server->waiting, 1);

        auto watch = std::make_shared<RefreshWatch>();
        QPointer<EntityListState> guard(state.get());
        awaitRefresh(guard, watch);
        state->chooseFilter(QStringLiteral("paid"));
        state->chooseFilter(QStringLiteral("open"));  // the latest wins
        QCOMPARE(m_server->calls.size(), 1);          // nothing more while the first runs

        m_server->release();
        QTRY_COMPARE(m_server->calls.size(), 2);
        QVERIFY(state->loading());  // the remembered load runs at once
        QVERIFY(state->rows().isEmpty());  // the answer to the replaced query was not shown
        QCOMPARE(m_server->lastQuery().value("status"), QStringLiteral("open"));
        QCOMPARE(m_server->lastPage(), QStringLiteral("1"));
        QVERIFY(!watch->done);  // refresh() waits for the load that serves it

        m_server->release();
        // The waiter goes on a turn of the event loop after the load has ended.
        QTRY_VERIFY(watch->done);
        QVERIFY(!state->loading());
        QCOMPARE(m_server->calls.size(), 2);
        QCOMPARE(state->filterValue(), std::optional<QString>(QStringLiteral("open")));
    }

    // The filter panel's values live in the state: they go after the screen's own entries and
    // before the chip; applying or clearing loads page 1, and the count of fields in force
    // follows them.
    void filtersApplyAndClear()
    {
        EntityListStateOptions o = baseOptions();
        o.extraQuery = []() -> std::optional<QueryMap> { return QueryMap{{"region", "screen's"}, {"owner", "7"}}; };
        FilterFieldDef region{FilterType::select, QStringLiteral("region"), std::nullopt, QStringLiteral("Region"),
                              {{QStringLiteral("Yerevan"), QStringLiteral("Yerevan")}}};
        FilterFieldDef company{FilterType::text, QStringLiteral("company"), std::nullopt, QStringLiteral("Company"), {}};
        FilterFieldDef dates{FilterType::dateRange, QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("From"), {}};
        o.filterFields = {region, company, dates};
        o.initialFilters = {{"region", "Gyumri"}};
        auto state = makeState(o);
        QCOMPARE(state->activeFilterCount(), 1);
        state->start();
        QCOMPARE(m_server->lastQuery().value("region"), QStringLiteral("Gyumri"));
        QCOMPARE(m_server->lastQuery().value("owner"), QStringLiteral("7"));
        state->nextPage();
        QCOMPARE(m_server->lastPage(), QStringLiteral("2"));

        QSignalSpy told(state.get(), &EntityListState::filtersChanged);
        state->applyFilters({{"region", "Yerevan"}, {"to", "2025-03-31"}, {"status", "paid"}});
        QCOMPARE(m_server->lastPage(), QStringLiteral("1"));
        QCOMPARE(m_server->lastQuery().value("region"), QStringLiteral("Yerevan"));
        QCOMPARE(m_server->lastQuery().value("to"), QStringLiteral("2025-03-31"));
        QCOMPARE(m_server->lastQuery().value("status"), QStringLiteral("paid"));
        QCOMPARE(state->activeFilterCount(), 2);  // "status" is no field of the panel
        state->chooseFilter(QStringLiteral("open"));
        QCOMPARE(m_server->lastQuery().value("status"), QStringLiteral("open"));  // the chip comes later

        state->clearFilters();
        QCOMPARE(m_server->lastPage(), QStringLiteral("1"));
        QCOMPARE(m_server->lastQuery().value("region"), QStringLiteral("screen's"));
        QVERIFY(!m_server->lastQuery().contains("to"));
        QCOMPARE(state->activeFilterCount(), 0);
        QCOMPARE(told.size(), 2);

        // A new declaration (labels in another language) keeps the values and loads nothing.
        const qsizetype calls = m_server->calls.size();
        state->applyFilters({{"company", "Ararat"}});
        EntityListStateOptions relabelled = state->options();
        relabelled.filterFields[1].label = QStringLiteral("Ընկերություն");
        state->setOptions(relabelled);
        QCOMPARE(m_server->calls.size(), calls + 1);
        QCOMPARE(state->filters().value("company"), QStringLiteral("Ararat"));
        QCOMPARE(state->filterFields().at(1).label, QStringLiteral("Ընկերություն"));
    }

    // Before the page is first shown, changes are only remembered; the first load carries them
    // all, with the initial sort.
    void nothingLoadsBeforeStart()
    {
        EntityListStateOptions o = baseOptions();
        o.initialSort = QStringLiteral("created_at");
        auto state = makeState(o);
        state->applyFilters({{"region", "Gyumri"}});
        state->chooseFilter(QStringLiteral("paid"));
        state->setSearchText(QStringLiteral("anna"));
        state->nextPage();
        state->reload();
        test::runTask(state->refresh());
        QVERIFY(!state->searchPending());
        QCOMPARE(m_server->calls.size(), 0);
        state->start();
        QCOMPARE(m_server->calls.size(), 1);
        QCOMPARE(m_server->lastQuery(), (QueryMap{{"region", "Gyumri"}, {"page", "1"}, {"limit", "25"}, {"search", "anna"},
                                                  {"status", "paid"}, {"sort", "created_at"}, {"order", "desc"}}));
    }

    // An answer of another shape is read by the list's own reader.
    void readerForAnotherShape()
    {
        EntityListStateOptions o = baseOptions();
        o.reader = [](const QJsonObject& answer) {
            const QJsonObject results = answer.value("results").toObject();
            Paged<QJsonObject> page;
            for (const QJsonValue& item : results.value("items").toArray())
                page.items.append(item.toObject());
            page.total = asInt(results.value("count"));
            page.pages = (page.total + 1) / 2;
            return page;
        };
        auto state = makeState(o);
        m_server->queued = {FakeListServer::answer(
            {{"success", true}, {"results", QJsonObject{{"items", QJsonArray{QJsonObject{{"id", 8}}, QJsonObject{{"id", 9}}}}, {"count", 5}}}})};
        state->start();
        QVERIFY(!state->error());
        QCOMPARE(rowIds(state->rows()), (QList<qint64>{8, 9}));
        QCOMPARE(state->total(), 5);
        QCOMPARE(state->pages(), 3);
    }

    void refreshCompletesAfterItsLoad()
    {
        auto state = makeState();
        // Before the page is shown there is nothing to refresh.
        test::runTask(state->refresh());
        QCOMPARE(m_server->calls.size(), 0);

        state->start();
        m_server->hold = true;
        auto watch = std::make_shared<RefreshWatch>();
        awaitRefresh(QPointer<EntityListState>(state.get()), watch);
        QVERIFY(!watch->done);
        QCOMPARE(m_server->calls.size(), 2);
        m_server->release();
        QTRY_VERIFY(watch->done);
        QVERIFY(!state->loading());
    }

    void selectionAcrossPages()
    {
        auto state = makeState();
        QSignalSpy changes(state.get(), &EntityListState::selectionChanged);
        state->start();
        state->setRowSelected(2, true);
        state->setRowSelected(1, true);
        state->nextPage();
        QCOMPARE(rowIds(state->rows()).first(), 26);
        state->setRowSelected(26, true);
        QCOMPARE(state->selectedIds().size(), 3);
        QVERIFY(!state->pageAllSelected());

        state->togglePageSelection();  // adds the rest of page 2
        QCOMPARE(state->selectedIds().size(), 27);
        QVERIFY(state->pageAllSelected());
        QCOMPARE(state->selectedIds().values().mid(0, 4), (QList<qint64>{2, 1, 26, 27}));

        state->togglePageSelection();  // all were selected: the page's ids go
        QCOMPARE(state->selectedIds().values(), (QList<qint64>{2, 1}));

        state->previousPage();
        QVERIFY(state->isSelected(1));
        QVERIFY(state->isSelected(2));
        state->setRowSelected(1, false);
        QCOMPARE(state->selectedIds().values(), QList<qint64>{2});
        state->setPageSelected(true);
        QCOMPARE(state->selectedIds().size(), 25);
        state->chooseFilter(QStringLiteral("paid"));
        state->toggleSort(QStringLiteral("name"));
        QCOMPARE(state->selectedIds().size(), 25);  // loads keep the selection
        const int before = int(changes.size());
        state->clearSelection();
        QVERIFY(state->selectedIds().isEmpty());
        QCOMPARE(changes.size(), before + 1);
    }

    void firstLoadErrorAndRetry()
    {
        auto state = makeState();
        m_server->queued = {FakeListServer::failure(QStringLiteral("Server is down"))};
        state->start();
        QCOMPARE(state->error(), std::optional<QString>(QStringLiteral("Server is down")));
        QVERIFY(state->rows().isEmpty());
        QVERIFY(!state->loading());
        state->reload();
        QVERIFY(!state->error());
        QCOMPARE(state->rows().size(), 25);
        QCOMPARE(state->total(), 100);
    }

    void failedReloadKeepsRows_data()
    {
        QTest::addColumn<QJsonObject>("envelope");
        QTest::addColumn<QString>("error");
        QTest::newRow("request failed") << QJsonObject{} << "Gateway timeout";
        QTest::newRow("rows not a list")
            << QJsonObject{{"success", true}, {"data", QJsonObject{{"rows", QJsonArray{}}}}} << "common.loadFailed";
        QTest::newRow("rows a number") << QJsonObject{{"success", true}, {"data", 5}} << "common.loadFailed";
        QTest::newRow("pagination not an object")
            << QJsonObject{{"success", true}, {"data", QJsonArray{}}, {"pagination", "1"}} << "common.loadFailed";
        QTest::newRow("a row not an object")
            << QJsonObject{{"success", true}, {"data", QJsonArray{QJsonObject{{"id", 1}}, 2}}} << "common.loadFailed";
    }

    void failedReloadKeepsRows()
    {
        QFETCH(QJsonObject, envelope);
        QFETCH(QString, error);
        const bool malformed = error.startsWith(QLatin1String("common."));
        const QString expected = malformed ? i18n::tr(error) : error;
        if (malformed) {
            // Once for the reload, once for the fresh first load below.
            const QRegularExpression logged(QStringLiteral("^orvo: list load failed: "));
            QTest::ignoreMessage(QtWarningMsg, logged);
            QTest::ignoreMessage(QtWarningMsg, logged);
        }
        auto state = makeState();
        state->start();
        const QList<qint64> before = rowIds(state->rows());
        QCOMPARE(before.size(), 25);
        m_server->queued = {envelope.isEmpty() ? FakeListServer::failure(error) : FakeListServer::answer(envelope)};
        state->nextPage();
        QCOMPARE(state->error(), std::optional<QString>(expected));
        QCOMPARE(rowIds(state->rows()), before);
        QCOMPARE(state->page(), 1);
        QVERIFY(!state->loading());

        // A failed first load of a malformed answer reports itself too.
        auto fresh = makeState();
        m_server->queued = {envelope.isEmpty() ? FakeListServer::failure(error) : FakeListServer::answer(envelope)};
        fresh->start();
        QCOMPARE(fresh->error(), std::optional<QString>(expected));
        QVERIFY(fresh->rows().isEmpty());
    }

    // The list reads its answers by the one paged rule of the records (its table of cases is in
    // tests/models/test_paged.cpp): rows under the list's own key, and without "pagination" page 1
    // of 1 with a total of 0.
    void readsAnswersByThePagedRule()
    {
        EntityListStateOptions o = baseOptions();
        o.itemsKey = QStringLiteral("items");
        auto state = makeState(o);
        m_server->queued = {FakeListServer::answer(
            QJsonObject{{"items", QJsonArray{QJsonObject{{"id", 5}}, QJsonObject{{"id", 6}}}}, {"data", QJsonArray{}}})};
        state->start();
        QVERIFY(!state->error());
        QCOMPARE(rowIds(state->rows()), (QList<qint64>{5, 6}));
        QCOMPARE(state->page(), 1);
        QCOMPARE(state->pages(), 1);
        QCOMPARE(state->total(), 0);
    }

    void callbacksAfterEachLoad()
    {
        QList<std::pair<QList<qint64>, qint64>> told;
        int afterLoads = 0;
        bool loadingDuringAfter = false;
        EntityListStateOptions o = baseOptions();
        EntityListState* raw = nullptr;
        o.onLoaded = [&told](const QList<QJsonObject>& rows, qint64 total) { told.append({rowIds(rows), total}); };
        o.afterLoad = [&afterLoads, &loadingDuringAfter, &raw]() -> QCoro::Task<> {
            ++afterLoads;
            loadingDuringAfter = raw && raw->loading();
            return []() -> QCoro::Task<> { co_return; }();
        };
        auto state = makeState(o);
        raw = state.get();
        state->start();
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().first.size(), 25);
        QCOMPARE(told.first().second, 100);
        QCOMPARE(afterLoads, 1);
        QVERIFY(loadingDuringAfter);
        QVERIFY(!state->loading());

        // A failed load tells nobody.
        m_server->queued = {FakeListServer::failure(QStringLiteral("No"))};
        state->reload();
        QCOMPARE(told.size(), 1);
        QCOMPARE(afterLoads, 1);
    }

    void failingCallbackShowsError()
    {
        EntityListStateOptions o = baseOptions();
        o.afterLoad = []() -> QCoro::Task<> { return []() -> QCoro::Task<> { throw ApiException(QStringLiteral("Stats failed")); co_return; }(); };
        auto state = makeState(o);
        state->start();
        QCOMPARE(state->error(), std::optional<QString>(QStringLiteral("Stats failed")));
        QCOMPARE(state->rows().size(), 25);  // the rows of the request itself arrived
        QVERIFY(!state->loading());
    }

    // Append mode: a further page adds its rows, page 1 replaces them, the end of the list asks
    // for nothing more, and a failed further page waits for Retry instead of being asked again.
    void appendModeAddsPages()
    {
        auto state = appendState();
        QCOMPARE(state->rows().size(), 50);
        QVERIFY(state->hasMore());
        state->loadMore();
        QCOMPARE(m_server->lastPage(), QStringLiteral("2"));
        QCOMPARE(state->rows().size(), 100);
        state->loadMore();
        QCOMPARE(state->rows().size(), 120);
        QCOMPARE(rowIds(state->rows()).first(), 1);
        QCOMPARE(rowIds(state->rows()).last(), 120);
        QVERIFY(!state->hasMore());
        const qsizetype calls = m_server->calls.size();
        state->loadMore();
        QCOMPARE(m_server->calls.size(), calls);

        // Page 1 again (a reload, a chip) replaces the rows.
        state->reload();
        QCOMPARE(m_server->lastPage(), QStringLiteral("1"));
        QCOMPARE(state->rows().size(), 50);
        state->chooseFilter(QStringLiteral("paid"));
        QCOMPARE(state->rows().size(), 50);
        QCOMPARE(m_server->lastQuery().value("status"), QStringLiteral("paid"));
    }

    void appendModeFailedFurtherPage()
    {
        auto state = appendState();
        m_server->queued = {FakeListServer::failure(QStringLiteral("Gateway timeout"))};
        state->loadMore();
        QCOMPARE(state->moreError(), std::optional<QString>(QStringLiteral("Gateway timeout")));
        QVERIFY(!state->error());  // the rows stay shown without the list's error view
        QCOMPARE(state->rows().size(), 50);
        QCOMPARE(state->page(), 1);

        // Rebuilding the end of the list does not ask again; Retry does.
        const qsizetype calls = m_server->calls.size();
        state->loadMore();
        state->loadMore();
        QCOMPARE(m_server->calls.size(), calls);
        state->retryMore();
        QCOMPARE(m_server->calls.size(), calls + 1);
        QCOMPARE(m_server->lastPage(), QStringLiteral("2"));
        QVERIFY(!state->moreError());
        QCOMPARE(state->rows().size(), 100);

        // A failed further page is forgotten when page 1 is read again.
        m_server->queued = {FakeListServer::failure(QStringLiteral("Gateway timeout"))};
        state->loadMore();
        QVERIFY(state->moreError());
        state->reload();
        QVERIFY(!state->moreError());
        QCOMPARE(state->rows().size(), 50);
    }

    // A local search narrows the rows loaded: no further page is asked for while it is in force,
    // and the pages go on once it is cleared.
    void appendModeWaitsWhileSearchingLocally()
    {
        EntityListStateOptions o = baseOptions();
        o.append = true;
        o.pageSize = 50;
        o.localSearch = [](const QJsonObject& row, const QString& text) {
            return row.value(QStringLiteral("name")).toString().contains(text);
        };
        m_server->total = 120;
        auto state = makeState(o);
        state->start();
        state->setSearchTextNow(QStringLiteral("Row 1"));
        QVERIFY(state->visibleRows().size() < state->rows().size());
        const qsizetype calls = m_server->calls.size();
        state->loadMore();
        QCOMPARE(m_server->calls.size(), calls);
        state->setSearchTextNow(QString());
        state->loadMore();
        QCOMPARE(m_server->calls.size(), calls + 1);
        QCOMPARE(state->rows().size(), 100);
    }

    // A reset asked for while a further page loads runs after it, and that page's rows are not
    // added to the rows of the new query.
    void appendModeResetDuringFurtherPage()
    {
        auto state = appendState();
        m_server->hold = true;
        state->loadMore();
        QCOMPARE(m_server->waiting, 1);
        state->loadMore();  // one load at a time
        state->chooseFilter(QStringLiteral("open"));
        QCOMPARE(m_server->calls.size(), 2);
        m_server->release();
        QTRY_COMPARE(m_server->calls.size(), 3);
        QCOMPARE(m_server->lastPage(), QStringLiteral("1"));
        m_server->hold = false;
        m_server->release();
        QTRY_VERIFY(!state->loading());
        QCOMPARE(rowIds(state->rows()).size(), 50);
        QCOMPARE(rowIds(state->rows()).last(), 50);
        QCOMPARE(state->filterValue(), std::optional<QString>(QStringLiteral("open")));
    }

    void closedDuringLoad()
    {
        auto state = makeState();
        m_server->hold = true;
        state->start();
        state->reload();  // remembered behind the running load
        auto watch = std::make_shared<RefreshWatch>();
        awaitRefresh(QPointer<EntityListState>(state.get()), watch);
        state.reset();
        m_server->release();
        // The waiting refresh() is let go, and nothing touches the state that is gone.
        QTRY_VERIFY(watch->done);
        QCOMPARE(m_server->calls.size(), 1);
    }

    // A list that searches its loaded page: nothing is sent for the text, the rows shown follow
    // it once it rested (trimmed, ignoring what the matcher ignores), and a new page is searched
    // with the text in force.
    void localSearchFiltersTheLoadedPage()
    {
        EntityListStateOptions o = baseOptions();
        o.localSearch = [](const QJsonObject& row, const QString& text) {
            return asString(row.value("name")).contains(text, Qt::CaseInsensitive);
        };
        o.searchPauseMs = 300;
        o.pageSize = 20;
        auto state = makeState(o);
        state->start();
        QCOMPARE(state->visibleRows().size(), 20);
        QSignalSpy rowsShown(state.get(), &EntityListState::rowsChanged);
        state->setSearchText(QStringLiteral(" row 1 "));
        QVERIFY(state->searchPending());
        QCOMPARE(state->visibleRows().size(), 20);  // the text has not rested yet
        QTRY_COMPARE_WITH_TIMEOUT(rowIds(state->visibleRows()), (QList<qint64>{1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}), 2000);
        QCOMPARE(rowsShown.size(), 1);
        QCOMPARE(state->rows().size(), 20);  // the page itself is kept whole
        QCOMPARE(m_server->calls.size(), 1);
        QVERIFY(!m_server->lastQuery().contains("search"));

        state->nextPage();
        QCOMPARE(m_server->lastPage(), QStringLiteral("2"));
        QVERIFY(!m_server->lastQuery().contains("search"));
        QCOMPARE(state->rows().size(), 20);
        QVERIFY(state->visibleRows().isEmpty());  // rows 21 to 40: none holds "row 1"
        state->setSearchTextNow(QString());
        QCOMPARE(state->visibleRows().size(), 20);
        QCOMPARE(m_server->calls.size(), 2);
    }

    // With chip toggling the chosen chip chosen again means all; without it, it stays chosen.
    void chosenChipAgain_data()
    {
        QTest::addColumn<bool>("toggles");
        QTest::addColumn<bool>("chosenAfter");
        QTest::newRow("toggles") << true << false;
        QTest::newRow("stays") << false << true;
    }

    void chosenChipAgain()
    {
        QFETCH(bool, toggles);
        QFETCH(bool, chosenAfter);
        EntityListStateOptions o = baseOptions();
        o.chipToggles = toggles;
        auto state = makeState(o);
        state->start();
        state->chooseFilter(QStringLiteral("failed"));
        QCOMPARE(m_server->lastQuery().value("status"), QStringLiteral("failed"));
        state->chooseFilter(QStringLiteral("failed"));
        QCOMPARE(state->filterValue().has_value(), chosenAfter);
        QCOMPARE(m_server->lastQuery().contains("status"), chosenAfter);
        QCOMPARE(m_server->lastPage(), QStringLiteral("1"));
    }

    // A quiet reload shows no loading mark, keeps rows and error when it fails, redraws nothing
    // when it brings the same rows; every chain of loads ends with loadsEnded, failed or not.
    void quietReload()
    {
        auto state = makeState();
        QSignalSpy ended(state.get(), &EntityListState::loadsEnded);
        state->start();
        QCOMPARE(ended.size(), 1);
        const QList<qint64> before = rowIds(state->rows());

        m_server->hold = true;
        QSignalSpy rowsShown(state.get(), &EntityListState::rowsChanged);
        auto watch = std::make_shared<bool>(false);
        [](QPointer<EntityListState> s, std::shared_ptr<bool> done) -> QCoro::Task<> {
            QCoro::Task<> reload = s->reloadPage(LoadMode::quiet);
            co_await std::move(reload);
            *done = true;
        }(state.get(), watch);
        QVERIFY(state->loading());
        QVERIFY(!state->loadingShown());
        m_server->release();
        QTRY_VERIFY(*watch);
        QCOMPARE(rowsShown.size(), 0);  // the same rows again
        QCOMPARE(ended.size(), 2);

        m_server->hold = false;
        m_server->queued = {FakeListServer::failure(QStringLiteral("Gateway timeout"))};
        test::runTask(state->reloadPage(LoadMode::quiet));
        QVERIFY(!state->error());
        QCOMPARE(rowIds(state->rows()), before);
        QCOMPARE(ended.size(), 3);

        // A shown load asked for while a quiet one runs shows how it ends.
        m_server->hold = true;
        m_server->queued = {FakeListServer::answer(FakeListServer::pageAnswer(100, 1, 25)),
                            FakeListServer::failure(QStringLiteral("Gateway timeout"))};
        spawn(state->reloadPage(LoadMode::quiet));
        QVERIFY(!state->loadingShown());
        state->reload();
        m_server->release();
        QTRY_COMPARE(m_server->calls.size(), 5);
        QVERIFY(state->loadingShown());
        m_server->release();
        QTRY_VERIFY(!state->loading());
        QCOMPARE(state->error(), std::optional<QString>(QStringLiteral("Gateway timeout")));
        QCOMPARE(ended.size(), 4);

        // A quiet load that brings rows clears an error shown.
        m_server->hold = false;
        test::runTask(state->reloadPage(LoadMode::quiet));
        QVERIFY(!state->error());
    }
};

QTEST_MAIN(EntityListStateTest)
#include "test_entity_list_state.moc"
