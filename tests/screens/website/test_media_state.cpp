// The media library's state: the query each page and filter makes, a search typed while a page
// loads, the start (categories, page 1, counters), deletion and its refusal, the detail's
// re-read, and the download (the origin cut off, the name made safe, a cancel that says
// nothing, an address off the origin refused).

#include "app_fixture.h"
#include "fake_list_server.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "screens/website/media_state.h"
#include "utils/safe_file_name.h"
#include "widgets/list/entity_list_state.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace orvo;

namespace {

// Used for the second half of deleteAndItsRefusal, where the deletion must be turned down; signIn
// takes the demo account unless told otherwise.
const QString kViewer = QStringLiteral("mediaviewer@orvo.example");
const QString kViewerPassword = QStringLiteral("mediaviewer1234");

// One step of a query case: "search:<text>", "type:<file type>" (empty: all), "category:<id>",
// "all" (no category), "page:<n>".
void apply(MediaState& state, const QString& step)
{
    // The step is split at its first colon only, and spaces are kept: "search:  promo " gives
    // "search" and "  promo ", so trimming is left to the state under test. "all" has no colon and
    // gets an empty argument. QFAIL for an unknown word marks the test as failed but returns only
    // from this function.
    const QString what = step.section(QLatin1Char(':'), 0, 0);
    const QString arg = step.section(QLatin1Char(':'), 1);
    if (what == QLatin1String("search"))
        state.list()->setSearchTextNow(arg);
    else if (what == QLatin1String("type"))
        state.setFileType(arg.isEmpty() ? std::nullopt : std::optional(arg));
    else if (what == QLatin1String("category"))
        state.chooseCategory(arg.toLongLong());
    else if (what == QLatin1String("all"))
        state.chooseCategory(std::nullopt);
    else if (what == QLatin1String("page"))
        state.list()->goToPage(arg.toLongLong());
    else
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
}

// Gives the query the type of the test's "expected" column, since QCOMPARE wants both sides alike.
QVariantMap asVariant(const QueryMap& query)
{
    QVariantMap out;
    for (auto it = query.constBegin(); it != query.constEnd(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

}  // namespace

// Two kinds of test share this class. The query and search tests give the list a fetcher from
// FakeListServer, which records calls and can hold answers back, and they need no sign-in. The
// others call signIn and talk to m_server, whose request log they count.
class MediaStateTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Replaced by each signIn, so a test prepares its file dialog answers after signing in, not
    // before.
    test::Fakes m_fakes;

    // started() is asked as well because a list that has not begun is not loading either. A
    // timeout here marks the test as failed but returns only from this helper, so the caller still
    // runs on.
    static void waitIdle(const MediaState& state) { QTRY_VERIFY(state.list()->started() && !state.list()->loading()); }

    // The log is cleared last, so that counts such as "one request to /media/categories" begin
    // from nothing. Calling it again within a test changes the account and resets the media.
    void signIn(const QString& email = test::kDemoEmail, const QString& password = test::kDemoPassword)
    {
        m_fakes = test::resetApp(m_server);
        QVERIFY(test::signInAt(m_server, email, password));
        test::controlOk(m_server, QStringLiteral("media-reset"));
        test::controlOk(m_server, QStringLiteral("clear-requests"));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { test::resetApp(); }

    // Each row gives the page's type, the steps taken after its first load and the complete query
    // of the last request. Because whole maps are compared, a parameter left over from an earlier
    // step fails just as a missing one does.
    void query_data()
    {
        QTest::addColumn<QString>("mediaType");  // "" = all files
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QVariantMap>("expected");  // besides "limit" = "24"
        QTest::newRow("all files") << "" << QStringList{} << QVariantMap{{"page", "1"}};
        // The type is singular and the query's category plural: "image" goes out as "images",
        // "other" as "others".
        QTest::newRow("images") << "image" << QStringList{} << QVariantMap{{"page", "1"}, {"category", "images"}};
        QTest::newRow("videos") << "video" << QStringList{} << QVariantMap{{"page", "1"}, {"category", "videos"}};
        QTest::newRow("documents") << "document" << QStringList{} << QVariantMap{{"page", "1"}, {"category", "documents"}};
        QTest::newRow("other files") << "other" << QStringList{} << QVariantMap{{"page", "1"}, {"category", "others"}};
        QTest::newRow("search trimmed") << "" << QStringList{"search:  promo "} << QVariantMap{{"page", "1"}, {"search", "promo"}};
        // The blank search still has to cause a load, as query() demands of each step, but no
        // "search" key may go out with it.
        QTest::newRow("blank search left out") << "image" << QStringList{"search:   "}
                                               << QVariantMap{{"page", "1"}, {"category", "images"}};
        QTest::newRow("file type") << "image" << QStringList{"type:png"}
                                   << QVariantMap{{"page", "1"}, {"category", "images"}, {"file_type", "png"}};
        // The second step has nothing after its colon, which apply turns into nullopt; "file_type"
        // must then vanish from the query, not be sent empty.
        QTest::newRow("all file types again") << "" << QStringList{"type:pdf", "type:"} << QVariantMap{{"page", "1"}};
        QTest::newRow("category chip") << "" << QStringList{"category:3"} << QVariantMap{{"page", "1"}, {"category_id", "3"}};
        // A chip is not a toggle: pressing the chosen one loads again and keeps category 3.
        QTest::newRow("the chosen chip again keeps it") << "" << QStringList{"category:3", "category:3"}
                                                        << QVariantMap{{"page", "1"}, {"category_id", "3"}};
        QTest::newRow("all clears the chip") << "" << QStringList{"category:3", "all"} << QVariantMap{{"page", "1"}};
        // With 200 files at 24 a page there are nine pages, so page 3 is real before the filter is
        // set. The narrowed list may be shorter, which is why it starts from page 1.
        QTest::newRow("a filter goes back to page 1") << "" << QStringList{"page:3", "type:jpg"}
                                                      << QVariantMap{{"page", "1"}, {"file_type", "jpg"}};
        // The page step stands last, since a filter set after it would take the list back to page
        // 1.
        QTest::newRow("everything together")
            << "image" << QStringList{"category:2", "type:webp", "search:banner", "page:2"}
            << QVariantMap{{"page", "2"}, {"category", "images"}, {"category_id", "2"}, {"file_type", "webp"}, {"search", "banner"}};
    }
    void query()
    {
        QFETCH(QString, mediaType);
        QFETCH(QStringList, steps);
        QFETCH(QVariantMap, expected);
        test::FakeListServer server;
        server.total = 200;
        MediaState state(mediaType.isEmpty() ? std::nullopt : std::optional(mediaType));
        // The fetcher is put in before start(), so even the first load goes to the fake.
        state.list()->setFetcher(server.fetcher());
        state.list()->start();
        waitIdle(state);
        for (const QString& step : steps) {
            // A step that loaded nothing would leave the previous query as the last one, and the
            // comparison at the end could pass by chance. The number of calls must therefore grow
            // with each step.
            const qsizetype before = server.calls.size();
            apply(state, step);
            waitIdle(state);
            QVERIFY2(server.calls.size() > before, qPrintable(step + QStringLiteral(" loaded nothing")));
        }
        expected.insert(QStringLiteral("limit"), QStringLiteral("24"));
        QCOMPARE(asVariant(server.lastQuery()), expected);
        QCOMPARE(server.calls.last().endpoint, QStringLiteral("/media"));
    }

    // The search typed while a page loads is not lost: its page 1 is asked for once that load
    // ends, and only its answer is shown.
    void searchTypedDuringALoadIsAppliedAfterIt()
    {
        test::FakeListServer server;
        // Holding the first answer back keeps the list loading for as long as the test needs.
        server.hold = true;
        MediaState state(std::nullopt);
        state.list()->setFetcher(server.fetcher());
        state.list()->start();
        QTRY_COMPARE(server.waiting, 1);
        state.list()->setSearchText(QStringLiteral("gallery"));
        // Once the search is no longer pending it has been taken up while the first load is still
        // held, which is the case to be tested. Releasing the answer sooner could turn this into
        // an ordinary search on an idle list.
        QTRY_VERIFY(!state.list()->searchPending());
        // Cleared before the release, so that the search request that follows is answered without
        // another release.
        server.hold = false;
        server.release();
        waitIdle(state);
        QCOMPARE(server.lastQuery().value(QStringLiteral("search")), QStringLiteral("gallery"));
        // One call for the opening load and one for the search: the typed text sends nothing while
        // the first is still out.
        QCOMPARE(server.calls.size(), 2);
    }

    void startLoadsCategoriesPageAndCounters_data()
    {
        QTest::addColumn<QString>("mediaType");
        QTest::addColumn<bool>("stats");
        QTest::newRow("all files") << "" << true;
        // The images page has no counters, so here the test demands that /media/stats is not asked
        // at all.
        QTest::newRow("images") << "image" << false;
    }
    void startLoadsCategoriesPageAndCounters()
    {
        QFETCH(QString, mediaType);
        QFETCH(bool, stats);
        signIn();
        MediaState state(mediaType.isEmpty() ? std::nullopt : std::optional(mediaType));
        state.start();
        // This waits for the list alone; the categories and counters arrive on their own and are
        // polled for below.
        waitIdle(state);
        QTRY_COMPARE(state.categories().size(), 5);
        // rows() holds one page of 24, while total() counts the whole set. The 38 images counted
        // on the all-files page are the total of the images page.
        QCOMPARE(state.list()->rows().size(), 24);
        if (stats) {
            QTRY_VERIFY(state.stats().has_value());
            QCOMPARE(state.stats()->total, 44);
            QCOMPARE(state.stats()->images, 38);
        } else {
            QCOMPARE(state.list()->total(), 38);
        }
        // Counted last, after the other loads have come back, to give an unwanted stats request
        // the chance to show itself.
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/media/stats")).size(), stats ? 1 : 0);
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/media/categories")).size(), 1);
    }

    void deleteAndItsRefusal()
    {
        signIn();
        MediaState state(std::nullopt);
        state.start();
        waitIdle(state);
        // The counters must be in before the deletion. They are read through the optional below,
        // and a first answer arriving late could be mistaken for the update.
        QTRY_VERIFY(state.stats().has_value());
        // deleteMedia gives nothing on success and the message on refusal, so an empty optional is
        // the good outcome.
        const std::optional<QString> refused = test::runTask(state.deleteMedia(2));
        QVERIFY(!refused);
        QCOMPARE(test::sent(m_server, QStringLiteral("DELETE"), QStringLiteral("/media/2")).size(), 1);
        // The state renews both its figures by itself: 44 less the deleted file is 43, in the
        // counters and in the list.
        QTRY_COMPARE(state.stats()->total, 43);
        waitIdle(state);
        QCOMPARE(state.list()->total(), 43);

        // This signs in afresh and resets the media as well, so the deletion above has no part in
        // the refusal that follows.
        signIn(kViewer, kViewerPassword);
        // This state is never started: deleting needs no loaded list.
        MediaState viewer(std::nullopt);
        const std::optional<QString> denied = test::runTask(viewer.deleteMedia(1));
        QVERIFY(denied && !denied->isEmpty());
    }

    void freshRecordFallsBackToTheRow()
    {
        signIn();
        // The row lends only its id: record 7 is read again and its real name replaces "stale".
        // For 9999 the read brings no record, and the row comes back unchanged, so the caller
        // still has something to show.
        const QJsonObject fresh = test::runTask(MediaState::freshRecord(QJsonObject{{"id", 7}, {"original_name", "stale"}}));
        QCOMPARE(fresh.value(QStringLiteral("original_name")).toString(), QStringLiteral("price-list-2026.pdf"));
        const QJsonObject gone{{"id", 9999}, {"original_name", "gone.png"}};
        QCOMPARE(test::runTask(MediaState::freshRecord(gone)), gone);
    }

    void download_data()
    {
        QTest::addColumn<QString>("fileUrl");  // ORIGIN = the server's
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");      // asked of the server
        QTest::addColumn<QString>("proposed");  // to the save dialog
        // ORIGIN is replaced in download(), because the server's address is known only once it
        // runs.
        QTest::newRow("own origin cut off") << "ORIGIN/uploads/media-1.png" << "storefront.png"
                                            << "/uploads/media-1.png" << "storefront.png";
        // The expected name is worked out by safeFileName itself, so this row shows that the
        // download uses it. What a safe name must look like is checked separately in download().
        QTest::newRow("path name made safe") << "/uploads/media-8.png" << "../../etc/passwd"
                                             << "/uploads/media-8.png" << safeFileName(QStringLiteral("../../etc/passwd"), QStringLiteral("file"));
        // Two fallbacks at once: the empty name becomes "file", and the address without a leading
        // slash gets one.
        QTest::newRow("no name") << "uploads/relative.png" << "" << "/uploads/relative.png" << "file";
    }
    void download()
    {
        QFETCH(QString, fileUrl);
        QFETCH(QString, name);
        QFETCH(QString, path);
        QFETCH(QString, proposed);
        signIn();
        // Tests the table before the code: if an expected name held a slash or began with a dot,
        // the comparison further down would approve it.
        QVERIFY(!proposed.contains(QLatin1Char('/')) && !proposed.startsWith(QLatin1Char('.')));
        test::Fakes& fakes = m_fakes;
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("saved.bin"));
        // The faked save dialog answers with this path. It differs from the proposed name, so the
        // two cannot be confused.
        fakes.fileDialogs->nextSave = target;
        fileUrl.replace(QStringLiteral("ORIGIN"), m_server.origin());
        const QJsonObject record{{"file_url", fileUrl}, {"original_name", name}};
        // The result has three forms: the "done" text after a saved file, nothing when the user
        // cancels or there is no address, and an error text on failure.
        const std::optional<QString> told = test::runTask(media::downloadMedia(record, std::nullopt));
        QCOMPARE(told.value_or(QString()), i18n::tr(QStringLiteral("common.done")));
        QCOMPARE(fakes.fileDialogs->lastSuggestedName, proposed);
        QCOMPARE(test::requestsTo(m_server, path).size(), 1);
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // PNG data begins with the byte 0x89 and the letters PNG; the escape ends by itself, as P
        // is not a hex digit. Finding them shows that the bytes were saved as they came.
        QVERIFY(saved.readAll().startsWith("\x89PNG"));
    }

    void downloadCancelledOrImpossibleSaysNothingOrFails()
    {
        signIn();
        test::Fakes& fakes = m_fakes;
        fakes.fileDialogs->nextSave.clear();  // the user cancels
        const QJsonObject record{{"file_url", "/uploads/media-1.png"}, {"original_name", "a.png"}};
        QVERIFY(!test::runTask(media::downloadMedia(record, std::nullopt)));
        // This count stays at 1 through the two cases below, which is how the test knows that
        // neither got as far as a dialog.
        QCOMPARE(fakes.fileDialogs->opened, 1);
        // No address: nothing is asked or fetched.
        QVERIFY(!test::runTask(media::downloadMedia(QJsonObject{{"original_name", "x"}}, std::nullopt)));
        QCOMPARE(fakes.fileDialogs->opened, 1);
        // A file on another host is asked of our own server and fails there, before any dialog.
        const QJsonObject elsewhere{{"file_url", "https://cdn.elsewhere.example/pic.png"}, {"original_name", "pic.png"}};
        const std::optional<QString> failed = test::runTask(media::downloadMedia(elsewhere, std::nullopt));
        // Success gives a text too, so having a value is not enough: it must also differ from the
        // "done" text.
        QVERIFY(failed && !failed->isEmpty() && *failed != i18n::tr(QStringLiteral("common.done")));
        QCOMPARE(fakes.fileDialogs->opened, 1);
    }
};

QTEST_MAIN(MediaStateTest)
#include "test_media_state.moc"
