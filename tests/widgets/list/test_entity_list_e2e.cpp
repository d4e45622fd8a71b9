// The list page against the stand-in server's demo list: what is asked for and what is shown,
// for paging, search, chips and sorting, the odd answer shapes, failures and a load asked for
// while a slow one runs.

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "theme/theme.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/responsive_table.h"

#include <QJsonArray>
#include <QLabel>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {

// Reads one key from each row as text, keeping the row order, so a check can loop over plain
// strings.
QStringList field(const QList<QJsonObject>& rows, const char* key)
{
    QStringList out;
    for (const QJsonObject& row : rows)
        out.append(asString(row.value(QLatin1String(key))));
    return out;
}

}  // namespace

// One server serves the whole class, while each test opens its own view. The checks compare two
// sides: the queries the server recorded and what the view's state and widgets hold after the
// answer.
class EntityListE2eTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    std::unique_ptr<EntityListView> m_view;

    // Sets no page size, base query or initial sort, so the first load sends page and limit alone.
    // The chip values travel as "status", the sort keys as they stand here.
    EntityListOptions demoOptions()
    {
        EntityListOptions o;
        o.title = QStringLiteral("Demo items");
        o.endpoint = QStringLiteral("/demo-items");
        o.rowBuilder = [](const QJsonObject& row, QWidget* parent) { return new QLabel(asString(row.value("name")), parent); };
        TableColumnDef name;
        name.label = QStringLiteral("Name");
        name.cell = [](const QJsonObject& row) -> TableCell { return asString(row.value("name")); };
        name.sortKey = QStringLiteral("name");
        TableColumnDef amount;
        amount.label = QStringLiteral("Amount");
        amount.numeric = true;
        amount.cell = [](const QJsonObject& row) -> TableCell { return asString(row.value("amount")); };
        amount.sortKey = QStringLiteral("amount");
        o.columns = QList<TableColumnDef>{name, amount};
        o.quickFilters = {{QStringLiteral("Paid"), QStringLiteral("paid")}, {QStringLiteral("Pending"), QStringLiteral("pending")}};
        return o;
    }

    // Shows the view, which sets off the first load, and returns at once, so callers wait for the
    // answer themselves. The state pointer is good only until cleanup() resets m_view.
    EntityListState* open(EntityListOptions options)
    {
        m_view = std::make_unique<EntityListView>(std::move(options));
        m_view->resize(1200, 800);
        m_view->show();
        return m_view->state();
    }

    // The queries the server saw for the demo list, oldest first.
    QList<QJsonObject> seenQueries()
    {
        // Read anew from the server on each call, so it can be polled in QTRY checks. Callers that
        // use last() first make sure a load has reached the server, since the list may be empty
        // before that.
        QList<QJsonObject> out;
        for (const QJsonObject& request : test::requestsTo(m_server, QStringLiteral("/api/v1/demo-items")))
            out.append(request.value(QStringLiteral("query")).toObject());
        return out;
    }

    // Names the page of the body stack in front: "content", "emptyView" or "errorView". It needs
    // an opened view.
    QString shownBody() { return m_view->findChild<QStackedWidget*>(QStringLiteral("body"))->currentWidget()->objectName(); }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init()
    {
        QVERIFY(test::resetAndSignIn(m_server));
        applyAppTheme(QStringLiteral("light"), false);
        m_server.control(QStringLiteral("demo-items"), {});
    }

    void cleanup()
    {
        // The view goes only once its load has ended, so no request of one test runs on into the
        // next. It is null when a test stopped before open().
        if (m_view)
            QTRY_VERIFY(!m_view->state()->loading());
        m_view.reset();
    }

    void pagesSearchChipsAndSort()
    {
        EntityListState* state = open(demoOptions());
        QTRY_COMPARE(state->rows().size(), 25);
        QCOMPARE(state->total(), 250);
        QCOMPARE(state->pages(), 10);
        // Compares the whole query, so a stray search, status or sort key would fail here as well.
        // 250 rows at 25 a page make the 10 pages above.
        QCOMPARE(seenQueries().last(), (QJsonObject{{"page", "1"}, {"limit", "25"}}));

        state->lastPage();
        // The page number changes only with a successful answer, so once it reads 10 the rows are
        // those of page 10, ending with id 10 * 25 = 250.
        QTRY_COMPARE(state->page(), 10);
        QCOMPARE(asInt(state->rows().last().value("id")), 250);

        state->setSearchText(QStringLiteral("  ANNA "));
        // The text is sent trimmed but with its case kept. The longer limit covers the search
        // pause, and the query is seen before its answer is in, hence the wait for loading below.
        QTRY_VERIFY_WITH_TIMEOUT(seenQueries().last().value("search") == QLatin1String("ANNA"), 3000);
        QTRY_VERIFY(!state->loading());
        QCOMPARE(state->page(), 1);
        QVERIFY(!state->rows().isEmpty());
        for (const QString& name : field(state->rows(), "name"))
            QVERIFY2(name.contains(QLatin1String("anna"), Qt::CaseInsensitive), qPrintable(name));

        state->setSearchText(QString());
        state->chooseFilter(QStringLiteral("paid"));  // runs at once, with the text cleared
        QTRY_VERIFY(!state->loading());
        QVERIFY(!seenQueries().last().contains("search"));
        QVERIFY(!state->rows().isEmpty());
        for (const QString& status : field(state->rows(), "status"))
            QCOMPARE(status, QStringLiteral("paid"));

        // The first tap on a header sorts ascending and the second turns it round. The chip stays
        // in force, so the rows compared are page 1 of the paid ones.
        state->toggleSort(QStringLiteral("amount"));
        QTRY_VERIFY(!state->loading());
        QList<double> amounts;
        for (const QJsonObject& row : state->rows())
            amounts.append(asDouble(row.value("amount")));
        QVERIFY(std::is_sorted(amounts.begin(), amounts.end()));
        state->toggleSort(QStringLiteral("amount"));
        QTRY_VERIFY(!state->loading());
        QCOMPARE(seenQueries().last().value("order").toString(), QStringLiteral("desc"));
        QVERIFY(asDouble(state->rows().first().value("amount")) >= asDouble(state->rows().last().value("amount")));
        // The table shows what the state holds.
        QCOMPARE(m_view->table()->rows(), state->rows());
    }

    void searchTextTravelsIntact_data()
    {
        QTest::addColumn<QString>("text");
        // Sent raw, "&", "=", "+", "#" and "?" would split, change or cut the query. In the next
        // row an unescaped "%26" would arrive as "&", giving "100& off".
        QTest::newRow("delimiters") << QStringLiteral("a&b=c+d é#?");
        QTest::newRow("percent sequence") << QStringLiteral("100%26 off");
    }

    void searchTextTravelsIntact()
    {
        QFETCH(QString, text);
        EntityListState* state = open(demoOptions());
        // Not loading is also true before the first load has begun, so started() is asked too.
        QTRY_VERIFY(!state->loading() && state->started());
        state->setSearchText(text);
        // Exactly two queries: the opening load and one for the text after its pause.
        QTRY_VERIFY_WITH_TIMEOUT(seenQueries().size() == 2, 3000);
        QCOMPARE(seenQueries().last().value("search").toString(), text);
    }

    void answerShapes_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<int>("rows");
        QTest::addColumn<qint64>("pages");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("body");
        QTest::newRow("no pagination: one page, no total") << "no-pagination" << 250 << qint64(1) << qint64(0) << "content";
        // The paging is still read when the rows are missing, so 10 pages and a total of 250 stand
        // beside an empty view.
        QTest::newRow("no rows key") << "no-data" << 0 << qint64(10) << qint64(250) << "emptyView";
        // One value that is no object fails the whole answer; nothing of it is taken over, and the
        // state keeps its starting 1 page and total of 0.
        QTest::newRow("rows mixed with other values") << "mixed-rows" << 0 << qint64(1) << qint64(0) << "errorView";
        QTest::newRow("paging as text") << "numbers-as-text" << 25 << qint64(10) << qint64(250) << "content";
        QTest::newRow("rows not a list") << "data-not-list" << 0 << qint64(1) << qint64(0) << "errorView";
        QTest::newRow("server failure") << "fail" << 0 << qint64(1) << qint64(0) << "errorView";
    }

    void answerShapes()
    {
        QFETCH(QString, variant);
        QFETCH(int, rows);
        QFETCH(qint64, pages);
        QFETCH(qint64, total);
        QFETCH(QString, body);
        const bool malformed = variant == QLatin1String("data-not-list") || variant == QLatin1String("mixed-rows");
        // Must be set before the view opens, as the warning comes during the load. The test also
        // fails if the warning never comes.
        if (malformed)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^orvo: list load failed: ")));
        EntityListOptions o = demoOptions();
        // The base query goes with the load, and the server picks the answer's shape by "variant".
        o.baseQuery = {{QStringLiteral("variant"), variant}};
        EntityListState* state = open(o);
        QTRY_VERIFY(state->started() && !state->loading());
        QCOMPARE(state->rows().size(), rows);
        QCOMPARE(state->pages(), pages);
        QCOMPARE(state->total(), total);
        QCOMPARE(shownBody(), body);
        // A failure the server explains shows the server's own words; an answer that can't be read
        // shows the general translated text.
        if (variant == QLatin1String("fail"))
            QCOMPARE(state->error().value_or(QString()), QStringLiteral("Demo items are unavailable right now"));
        else if (malformed)
            QCOMPARE(state->error().value_or(QString()), i18n::tr(QStringLiteral("common.loadFailed")));
        else
            QVERIFY(!state->error());
        // The bar needs both several pages and rows: "no-data" has 10 pages but nothing to show,
        // "no-pagination" has 250 rows on a single page.
        QCOMPARE(m_view->findChild<QWidget*>(QStringLiteral("pageBar"))->isVisible(), pages > 1 && rows > 0);
    }

    void retryAfterFailure()
    {
        // With a count of 1 only the next load fails, so the reload below gets a plain answer.
        m_server.control(QStringLiteral("demo-items"), {{"variant", "fail"}, {"count", 1}});
        EntityListState* state = open(demoOptions());
        QTRY_VERIFY(state->error().has_value());
        QCOMPARE(shownBody(), QStringLiteral("errorView"));
        state->reload();
        QTRY_VERIFY(!state->loading());
        QVERIFY(!state->error());
        QCOMPARE(state->rows().size(), 25);

        // A failed reload keeps the rows shown.
        const QList<QJsonObject> before = state->rows();
        m_server.control(QStringLiteral("demo-items"), {{"variant", "fail"}, {"count", 1}});
        state->nextPage();
        // The error was clear before nextPage(), so this can only be the new failure. Page 2 was
        // asked for, but the page stays 1 to match the rows kept.
        QTRY_VERIFY(state->error().has_value());
        QTRY_VERIFY(!state->loading());
        QCOMPARE(state->rows(), before);
        QCOMPARE(state->page(), 1);
        QCOMPARE(shownBody(), QStringLiteral("content"));
    }

    void loadAskedForDuringASlowOne()
    {
        // The delay outlasts the search pause, so both the typed text and the chip fall within the
        // first load.
        m_server.control(QStringLiteral("demo-items"), {{"variant", "slow"}, {"count", 1}, {"delay_ms", 1500}});
        EntityListState* state = open(demoOptions());
        QTRY_VERIFY(state->loading());
        QTRY_COMPARE(seenQueries().size(), 1);  // the slow load has reached the server
        state->setSearchText(QStringLiteral("ar"));
        state->chooseFilter(QStringLiteral("pending"));  // asked for while the slow load runs
        // The limit leaves room for the 1.5 seconds of the slow answer and the load that follows
        // it.
        QTRY_VERIFY_WITH_TIMEOUT(!state->loading() && seenQueries().size() >= 2, 5000);
        const QList<QJsonObject> seen = seenQueries();
        QCOMPARE(seen.size(), 2);  // the pending search joined the remembered load
        QCOMPARE(seen.at(1).value("status").toString(), QStringLiteral("pending"));
        QCOMPARE(seen.at(1).value("search").toString(), QStringLiteral("ar"));
        for (const QJsonObject& row : state->rows())
            QCOMPARE(asString(row.value("status")), QStringLiteral("pending"));
        // The search pause ended inside the slow load and joined the remembered one too: no pause
        // and no load is left to ask for more.
        QVERIFY(!state->searchPending());
        QVERIFY(!state->loading());
        QCOMPARE(seenQueries().size(), 2);
    }
};

// Supplies the main() with the application object widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(EntityListE2eTest)
#include "test_entity_list_e2e.moc"
