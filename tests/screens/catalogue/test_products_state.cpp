// The product list's state: the query the chips and the search make, pages added until the last,
// a chip changed while a page loads, the CSV of the loaded rows and its export, the detail's
// pictures and its fallback to the list row, and the counts, categories and deletion against
// the stand-in.

#include "app_fixture.h"
#include "fake_list_server.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "config/server_config.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/catalogue/products_state.h"
#include "widgets/list/entity_list_state.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using namespace orvo;

namespace {

// Text that is not valid JSON, or whose top level is not an object, gives an empty object here
// rather than an error.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Keeps the order of the rows, so a comparison also checks how they are sorted. A row without a
// numeric id shows up as 0.
QList<qint64> idsOf(const QList<QJsonObject>& rows)
{
    QList<qint64> ids;
    for (const QJsonObject& row : rows)
        ids.append(row.value(QStringLiteral("id")).toInteger());
    return ids;
}

// Makes a list answer in the server's shape. The total assumes equally full pages: two ids and
// three pages give 6.
QJsonObject pageOf(QList<qint64> ids, qint64 page, qint64 pages)
{
    QJsonArray rows;
    for (qint64 id : ids)
        rows.append(QJsonObject{{"id", id}, {"product_name", QStringLiteral("Product %1").arg(id)}});
    return {{"success", true},
            {"data", rows},
            {"pagination", QJsonObject{{"page", page}, {"pages", pages}, {"total", qint64(ids.size()) * pages}}}};
}

// Applies one step of a query case: "search:<text>", "category:<id>", "all", "active:1|0",
// "inactive:1|0", "featured:1|0".
void apply(ProductsState& state, const QString& step)
{
    // The first colon splits the step. The rest is kept as it is, spaces included, so "search:
    // tea " passes "  tea " on and the trimming is left to the code under test. A step without a
    // colon, such as "all", has an empty argument.
    const QString what = step.section(QLatin1Char(':'), 0, 0);
    const QString arg = step.section(QLatin1Char(':'), 1);
    if (what == QLatin1String("search"))
        state.list()->setSearchTextNow(arg);
    else if (what == QLatin1String("category"))
        state.chooseCategory(arg.toLongLong());
    else if (what == QLatin1String("all"))
        state.chooseCategory(std::nullopt);
    else if (what == QLatin1String("active"))
        state.setActiveOnly(arg == QLatin1String("1"));
    else if (what == QLatin1String("inactive"))
        state.setInactiveOnly(arg == QLatin1String("1"));
    else if (what == QLatin1String("featured"))
        state.setFeaturedOnly(arg == QLatin1String("1"));
    else
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
}

Product product(const char* json)
{
    return Product::fromJson(object(json));
}

}  // namespace

// Checks the product list's state without any widgets. The query, paging and export tests give the
// list a FakeListServer's fetcher before start(), which lets them script pages or hold one back;
// the detail, count and deletion tests sign in to a real local server and count the requests it
// received. Loading is asynchronous, so a test waits for the list to be idle before it reads rows
// or takes the next step.
class ProductsStateTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

    // Idle means started and not loading; without the first check, a list that has not begun would
    // pass at once. Rows are not required, so an empty result counts as idle too.
    static void waitIdle(ProductsState& state)
    {
        QTRY_VERIFY(state.list()->started() && !state.list()->loading());
    }

private Q_SLOTS:
    // A failure here makes Qt Test skip the whole class, which is why the server's error is put
    // into the message.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    // No session is opened here; the tests that talk to the server call resetAndSignIn themselves.
    void init() { test::resetApp(); }

    // --- the query ---

    void query_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QVariantMap>("expected");  // besides "page" = "1" and "limit" = "25"
        QTest::newRow("nothing chosen") << QStringList{} << QVariantMap{};
        // Three spaces trim to nothing, and then the key is left out altogether instead of being
        // sent empty.
        QTest::newRow("blank search left out") << QStringList{"search:   "} << QVariantMap{};
        QTest::newRow("search trimmed") << QStringList{"search:  tea "} << QVariantMap{{"search", "tea"}};
        QTest::newRow("a category") << QStringList{"category:2"} << QVariantMap{{"category_id", "2"}};
        // Choosing is not toggling: the second step keeps category 2. query() also requires every
        // step to send a request, so choosing the same category again must still reload.
        QTest::newRow("the chosen category again keeps it") << QStringList{"category:2", "category:2"}
                                                            << QVariantMap{{"category_id", "2"}};
        QTest::newRow("all clears the category") << QStringList{"category:2", "all"} << QVariantMap{};
        QTest::newRow("active") << QStringList{"active:1"} << QVariantMap{{"is_active", "true"}};
        // Both chips write the one key is_active, so the later choice replaces the earlier one.
        QTest::newRow("inactive replaces active") << QStringList{"active:1", "inactive:1"}
                                                  << QVariantMap{{"is_active", "false"}};
        QTest::newRow("active replaces inactive") << QStringList{"inactive:1", "active:1"}
                                                  << QVariantMap{{"is_active", "true"}};
        QTest::newRow("active off removes the key") << QStringList{"active:1", "active:0"} << QVariantMap{};
        // Inactive has already replaced active when it is switched off, so the key disappears and
        // active does not come back.
        QTest::newRow("inactive off removes the key") << QStringList{"active:1", "inactive:1", "inactive:0"}
                                                      << QVariantMap{};
        QTest::newRow("featured") << QStringList{"featured:1"} << QVariantMap{{"is_featured", "true"}};
        QTest::newRow("featured off") << QStringList{"featured:1", "featured:0"} << QVariantMap{};
        QTest::newRow("everything together")
            << QStringList{"search:jazve", "category:6", "inactive:1", "featured:1"}
            << QVariantMap{{"search", "jazve"}, {"category_id", "6"}, {"is_active", "false"}, {"is_featured", "true"}};
    }
    void query()
    {
        QFETCH(QStringList, steps);
        QFETCH(QVariantMap, expected);
        test::FakeListServer server;
        ProductsState state;
        state.list()->setFetcher(server.fetcher());
        state.list()->start();
        waitIdle(state);
        for (const QString& step : steps) {
            // Calls are counted before the step, since start() and the earlier steps have already
            // sent some.
            const qsizetype before = server.calls.size();
            apply(state, step);
            waitIdle(state);
            // Without a new request, lastQuery() would still describe an earlier step and the
            // comparison below could pass by accident.
            QVERIFY2(server.calls.size() > before, qPrintable(step + QStringLiteral(" loaded nothing")));
        }
        // These two go with every query, so the table leaves them out. Page is "1" even after
        // several steps: a changed filter starts again from the first page.
        expected.insert(QStringLiteral("page"), QStringLiteral("1"));
        expected.insert(QStringLiteral("limit"), QStringLiteral("25"));
        // The whole map is copied and compared, so a key too many fails just as a missing one
        // does.
        QVariantMap sent;
        const QueryMap last = server.lastQuery();
        for (auto it = last.constBegin(); it != last.constEnd(); ++it)
            sent.insert(it.key(), it.value());
        QCOMPARE(sent, expected);
        QCOMPARE(server.calls.last().endpoint, QStringLiteral("/products"));
    }

    void pagesAreAddedUntilTheLast()
    {
        test::FakeListServer server;
        server.total = 60;  // 25 + 25 + 10
        ProductsState state;
        state.list()->setFetcher(server.fetcher());
        state.list()->start();
        waitIdle(state);
        QCOMPARE(state.products().size(), 25);
        QVERIFY(state.list()->hasMore());
        // Starting from 25 rows, the two rounds bring the list to 50 and then to 60.
        for (int more = 0; more < 2; ++more) {
            state.list()->loadMore();
            waitIdle(state);
        }
        QCOMPARE(state.products().size(), 60);
        QCOMPARE(state.products().last().id, 60);
        QCOMPARE(server.lastPage(), QStringLiteral("3"));
        QVERIFY(!state.list()->hasMore());
        // At the end, loadMore() must do nothing: loading() is still false straight after the call
        // and the number of calls has not moved.
        const qsizetype calls = server.calls.size();
        state.list()->loadMore();
        QVERIFY(!state.list()->loading());
        QCOMPARE(server.calls.size(), calls);
    }

    // The rows on show always answer the chips on show, whichever page was on its way.
    void chipChangedWhileLoading_data()
    {
        QTest::addColumn<bool>("duringFurtherPage");
        QTest::newRow("first page") << false;
        QTest::newRow("a further page") << true;
    }
    // Holds an answer back, changes a chip while it is on its way, then lets it go. The late
    // answer belongs to the old query, so its rows must neither replace nor join those of the new
    // one, whether it was the first page or a further one.
    void chipChangedWhileLoading()
    {
        QFETCH(bool, duringFurtherPage);
        test::FakeListServer server;
        ProductsState state;
        state.list()->setFetcher(server.fetcher());
        if (duringFurtherPage) {
            server.queued.append(test::FakeListServer::answer(pageOf({1, 2}, 1, 3)));
            state.list()->start();
            waitIdle(state);
            // Holding starts after the first page has arrived, so it is the request for page 2
            // that gets stuck.
            server.hold = true;
            server.queued.append(test::FakeListServer::answer(pageOf({3, 4}, 2, 3)));
            state.list()->loadMore();
        } else {
            server.hold = true;
            server.queued.append(test::FakeListServer::answer(pageOf({1, 2}, 1, 3)));
            state.list()->start();
        }
        // The chip may change only once a request is really waiting; otherwise there would be no
        // overlap to test.
        QTRY_COMPARE(server.waiting, 1);
        // Queued before the chip is set, so that it is ready for the request the change causes. It
        // says there is one page, so hasMore() being false below can come from this answer but not
        // from the earlier ones, which promise three.
        server.queued.append(test::FakeListServer::answer(pageOf({901, 902}, 1, 1)));
        state.setFeaturedOnly(true);
        // Holding is switched off before the release, so that a request following the late answer
        // is not stuck as well.
        server.hold = false;
        server.release();
        waitIdle(state);
        // The ids 901 and 902 are far from 1 to 4, so a row left over from the old query would
        // show at once.
        QCOMPARE(idsOf(state.list()->rows()), (QList<qint64>{901, 902}));
        QCOMPARE(server.lastQuery().value(QStringLiteral("is_featured")), QStringLiteral("true"));
        QCOMPARE(server.lastPage(), QStringLiteral("1"));
        QVERIFY(!state.list()->hasMore());
    }

    // --- the CSV ---

    void csvCells()
    {
        // The headings and words such as "Active" and "Yes" are translated, so the language has to
        // be set before the CSV is made.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
        // Between them the rows cover flags given as numbers and as booleans, a sale price that is
        // set, null or absent, a missing SKU, quotes and a comma inside a name, and negative
        // amounts.
        const QList<Product> rows{
            Product::fromJson({{"id", 1}, {"product_name", "Jazve \"Ararat\", copper"}, {"sku", "ORV-1"},
                               {"category_name", "Equipment"}, {"price", 100}, {"sale_price", 80}, {"currency", "AMD"},
                               {"stock_quantity", 12}, {"is_active", 1}, {"is_featured", true}}),
            Product::fromJson({{"id", 2}, {"product_name", "=Equal parts blend"}, {"price", 1500},
                               {"sale_price", QJsonValue::Null}, {"currency", "USD"}, {"stock_quantity", 0},
                               {"is_active", 0}, {"is_featured", 0}}),
            Product::fromJson({{"id", 3}, {"product_name", "Refund line"}, {"price", -12.5}, {"currency", "AMD"},
                               {"stock_quantity", -3}, {"is_active", true}})};
        const QByteArray bytes = ProductsState::csvOf(rows);
        // The three bytes are the UTF-8 byte order mark, by which spreadsheet programs recognise
        // the encoding. They are cut off before the text is split, or the first heading would not
        // match.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QLatin1Char('\n'));
        // A header and three rows. A newline after the last row would add a fifth, empty piece.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QStringLiteral("\"Name\",\"SKU\",\"Category\",\"Price\",\"Sale price\",\"Stock quantity\",\"Status\","
                                          "\"Featured\",\"Currency\""));
        // Quotes inside a cell are doubled, and the comma is harmless because the cell is quoted.
        // Prices go through as decimals, 100 becoming "100.0", while the quantity stays the whole
        // number "12".
        QCOMPARE(lines[1], QStringLiteral("\"Jazve \"\"Ararat\"\", copper\",\"ORV-1\",\"Equipment\",\"100.0\",\"80.0\",\"12\","
                                          "\"Active\",\"Yes\",\"AMD\""));
        // A leading "=" is neutralised with an apostrophe; negative numbers stay numbers.
        QCOMPARE(lines[2], QStringLiteral("\"\x27=Equal parts blend\",\"\",\"\",\"1500.0\",\"\",\"0\",\"Inactive\",\"No\",\"USD\""));
        // This row has neither a sale price nor a featured flag: the first gives an empty cell,
        // the second "No".
        QCOMPARE(lines[3], QStringLiteral("\"Refund line\",\"\",\"\",\"-12.5\",\"\",\"-3\",\"Active\",\"No\",\"AMD\""));
        // 13 is the carriage return: lines are separated by a newline alone.
        QVERIFY(!bytes.contains(char(13)));
    }

    void csvHeaderOnlyWithoutRows()
    {
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("ru")));
        const QByteArray bytes = ProductsState::csvOf({});
        const QString text = QString::fromUtf8(bytes.mid(3));
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(!text.contains(QLatin1Char('\n')));
        // Eight commas separate the nine headings. This count holds as long as no translated
        // heading contains a comma.
        QCOMPARE(text.count(QLatin1Char(',')), 8);
        QVERIFY(text.startsWith(QLatin1Char('"') + i18n::tr(QStringLiteral("common.name")) + QLatin1Char('"')));
        QVERIFY(text.contains(QStringLiteral("\"SKU\"")));
        QVERIFY(text.contains(QString::fromUtf8("Валюта")));
    }

    void exportWritesTheLoadedRows()
    {
        // init() has already reset the application but drops the result; this test resets again to
        // get hold of the fakes, before the state is made.
        const test::Fakes fakes = test::resetApp();
        QTemporaryDir dir;
        test::FakeListServer server;
        server.total = 30;
        ProductsState state;
        state.list()->setFetcher(server.fetcher());
        state.list()->start();
        waitIdle(state);
        // The path the fake dialog will answer with, so it has to be set before the export asks
        // for one.
        fakes.fileDialogs->nextSave = dir.filePath(QStringLiteral("out.csv"));
        // No value means that there is no error to show.
        QCOMPARE(test::runTask(state.exportCsv()), std::nullopt);
        QCOMPARE(fakes.fileDialogs->lastSuggestedName, QStringLiteral("products.csv"));
        QFile written(dir.filePath(QStringLiteral("out.csv")));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        QCOMPARE(bytes, ProductsState::csvOf(state.products()));
        QCOMPARE(bytes.count('\n'), 25);  // the header and the 25 rows loaded, not the 30 there are
    }

    void exportCancelledOrFailed()
    {
        const test::Fakes fakes = test::resetApp();
        ProductsState state;
        // An empty path stands for a dialog that was cancelled. That is not an error, so no text
        // comes back; the count of 1 shows that the dialog did open, although no rows were loaded.
        fakes.fileDialogs->nextSave.clear();
        QCOMPARE(test::runTask(state.exportCsv()), std::nullopt);
        QCOMPARE(fakes.fileDialogs->opened, 1);
        // The folder does not exist, so the file cannot be opened for writing, and the caller gets
        // the general error text in the current language.
        fakes.fileDialogs->nextSave = QStringLiteral("/nonexistent-dir/sub/products.csv");
        const std::optional<QString> failed = test::runTask(state.exportCsv());
        QCOMPARE(failed, std::optional<QString>(i18n::tr(QStringLiteral("common.error"))));
    }

    // --- the detail ---

    void detailImages_data()
    {
        QTest::addColumn<QString>("media");
        QTest::addColumn<QStringList>("images");
        const QString origin = QStringLiteral("http://127.0.0.1:8123");
        QTest::newRow("no media") << "null" << QStringList{};
        QTest::newRow("not a list") << R"("a.jpg")" << QStringList{};
        // The second entry has no media_type and is still taken as a picture, while its absolute
        // address stays unchanged.
        QTest::newRow("relative and absolute, in order")
            << R"([{"media_type": "image", "media_url": "/uploads/products/2.jpg"},
                   {"media_url": "https://cdn.example.org/2.jpg"}])"
            << QStringList{origin + "/uploads/products/2.jpg", "https://cdn.example.org/2.jpg"};
        // Entries that are not objects are passed over without spoiling the rest, and the
        // remaining path, written without a leading slash, is given one.
        QTest::newRow("a PDF and other files left out")
            << R"([{"media_type": "document", "media_url": "/uploads/products/2.pdf"},
                   {"media_type": "video", "media_url": "/v.mp4"}, "junk", 7,
                   {"media_type": "image", "media_url": "uploads/products/3.jpg"}])"
            << QStringList{origin + "/uploads/products/3.jpg"};
        QTest::newRow("an image without an address left out")
            << R"([{"media_type": "image", "media_url": ""}, {"media_type": "image"}, {"media_url": null}])"
            << QStringList{};
    }
    void detailImages()
    {
        QFETCH(QString, media);
        QFETCH(QStringList, images);
        test::resetApp();
        // As the expected addresses begin with this origin, it is set before the client is made
        // anew and initialised.
        config::setServerOriginForTesting(QStringLiteral("http://127.0.0.1:8123"));
        ApiClient::resetForTesting();
        test::runTask(ApiClient::instance().init());
        // Here custom_fields is JSON written inside a string, so "Iran" is found only if that text
        // is parsed. The fallback test below gives the same field as a plain object.
        QJsonObject record{{"custom_fields", "{\"origin\": \"Iran\"}"}};
        // Cases such as null or "a.jpg" are bare values, not documents. Wrapping the text in
        // brackets and taking the first element reads any JSON value.
        record.insert(QStringLiteral("media"), QJsonDocument::fromJson(("[" + media + "]").toUtf8()).array().at(0));
        // The list row has nothing but an id, so the pictures and the field values can only come
        // from the record.
        const ProductDetail detail = ProductsState::detailOf(product(R"({"id": 4})"), record, {});
        QCOMPARE(detail.images, images);
        QCOMPARE(detail.cfValues.value(QStringLiteral("origin")).toString(), QStringLiteral("Iran"));
    }

    void detailFromTheServer()
    {
        QVERIFY(test::resetAndSignIn(m_server));
        const Product row = product(R"({"id": 16, "product_name": "Coffee grinder manual"})");
        const ProductDetail detail = test::runTask(ProductsState::loadDetail(row));
        QCOMPARE(detail.product.id, 16);
        // Two pictures on the stand-in, one on another host; the PDF leaflet is left out.
        QCOMPARE(detail.images.size(), 3);
        QVERIFY(detail.images[0].startsWith(ApiClient::instance().baseUrl() + QStringLiteral("/uploads/products/")));
        QVERIFY(detail.images[2].startsWith(QStringLiteral("https://images.orvo-demo.example/")));
        QVERIFY(!detail.cfDefs.isEmpty());
        QVERIFY(detail.cfValues.contains(QStringLiteral("origin")));
        // One request for the record is enough: the pictures and field values are read from the
        // same answer.
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/products/16")).size(), 1);
    }

    void detailFallsBackToTheListRow_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("answer");
        QTest::newRow("refused") << 404 << R"({"success": false, "error": "Product not found"})";
        QTest::newRow("server failure") << 500 << R"({"success": false, "error": "Boom"})";
        // The status is 200, but the data is a list where an object is needed, so this counts as a
        // failure as well.
        QTest::newRow("no data object") << 200 << R"({"success": true, "data": [1, 2]})";
    }
    void detailFallsBackToTheListRow()
    {
        QFETCH(int, status);
        QFETCH(QString, answer);
        QVERIFY(test::resetAndSignIn(m_server));
        // The answer must be in place before loadDetail asks for product 7.
        test::plantAnswer(m_server, QStringLiteral("/api/v1/products/7"), QJsonDocument::fromJson(answer.toUtf8()).object(),
                          status);
        // The row carries its own picture and custom field, so a real fallback can be told from a
        // detail that merely came out empty.
        const Product row = product(R"({"id": 7, "product_name": "Gata sweet bread", "price": 1800,
                                        "custom_fields": {"origin": "Armenia"},
                                        "media": [{"media_url": "/uploads/products/7.jpg"}]})");
        const ProductDetail detail = test::runTask(ProductsState::loadDetail(row));
        QCOMPARE(detail.product.name, QStringLiteral("Gata sweet bread"));
        // The row's relative address is completed with the server's origin on this path too.
        QCOMPARE(detail.images, QStringList{ApiClient::instance().baseUrl() + QStringLiteral("/uploads/products/7.jpg")});
        QCOMPARE(detail.cfValues.value(QStringLiteral("origin")).toString(), QStringLiteral("Armenia"));
    }

    // --- against the stand-in ---

    void countsAndCategories()
    {
        QVERIFY(test::resetAndSignIn(m_server));
        ProductsState state;
        test::runTask(state.loadStats());
        test::runTask(state.loadCategories());
        QCOMPARE(state.counts().total, std::optional<qint64>(230));
        // Being above zero and below the total shows that the filter took effect; an ignored one
        // would count all 230.
        QVERIFY(state.counts().active && *state.counts().active > 0 && *state.counts().active < 230);
        QVERIFY(state.counts().featured && *state.counts().featured > 0);
        QVERIFY(!state.categories().isEmpty());
        QCOMPARE(state.categories().first().name, QStringLiteral("Coffee"));
        const QList<QJsonObject> asked = test::requestsTo(m_server, QStringLiteral("/api/v1/products"));
        // Three counts, three requests, and a limit of 1 on each: 230 cannot have been counted
        // from the rows returned, and the page of products is not fetched for it.
        QCOMPARE(asked.size(), 3);
        for (const QJsonObject& request : asked)
            QCOMPARE(request.value("query").toObject().value("limit").toString(), QStringLiteral("1"));
    }

    void aFailedCountStaysEmpty()
    {
        QVERIFY(test::resetAndSignIn(m_server));
        test::plantAnswer(m_server, QStringLiteral("/api/v1/products"), object(R"({"success": false, "error": "Down"})"), 500);
        ProductsState state;
        test::runTask(state.loadStats());
        // The three are asked side by side: the one the server takes first fails, the others are read.
        const ProductCounts& c = state.counts();
        // Each absent value adds 1, so the sum demands exactly one failed count without saying
        // which, as the order of arrival is not fixed.
        QCOMPARE(int(!c.total) + int(!c.active) + int(!c.featured), 1);
        // Three requests in all: the failure neither stops the other two nor causes a retry.
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/products")).size(), 3);
    }

    void deleteRefusedThenDone()
    {
        // This account may not delete products. The refusal must come back as a text that can be
        // shown.
        QVERIFY(test::resetAndSignIn(m_server, QStringLiteral("manager@orvo.example"), QStringLiteral("manager1234")));
        {
            ProductsState state;
            state.list()->start();
            waitIdle(state);
            const std::optional<QString> refused = test::runTask(state.deleteProduct(5));
            QVERIFY(refused.has_value());
            QVERIFY(!refused->isEmpty());
            // The one recorded request shows that the refusal came from the server and not from a
            // check made beforehand.
            QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/products/5")).size(), 1);
        }
        // The block above has ended, so its state is gone before the session changes; the default
        // account used now is allowed to delete.
        QVERIFY(test::resetAndSignIn(m_server));
        ProductsState state;
        state.list()->start();
        waitIdle(state);
        // Product 5 has to be among the loaded rows first, or its absence later would prove
        // nothing.
        QVERIFY(idsOf(state.list()->rows()).contains(5));
        QCOMPARE(test::runTask(state.deleteProduct(5)), std::nullopt);
        // Both conditions are polled together, because the list is refreshed after the deletion
        // and may still be loading.
        QTRY_VERIFY(!state.list()->loading() && !idsOf(state.list()->rows()).contains(5));
        // The server keeps its data for the whole class, so the products are restored for the
        // tests that count on them, such as the total of 230.
        test::controlOk(m_server, QStringLiteral("products-reset"));
    }
};

QTEST_MAIN(ProductsStateTest)
#include "test_products_state.moc"
