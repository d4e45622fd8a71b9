// The company-database page: reading company rows (names, phones split into landlines and
// mobiles, links, images), the import counts and their message, and against the stand-in the
// filter choices, the query keys, the bulk import and the busy import buttons.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/contacts/cdb_companies_screen.h"
#include "screens/contacts/cdb_companies_state.h"
#include "utils/spawn.h"
#include "widgets/list/entity_list_view.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>
#include <QtTest>

using namespace orvo;

namespace {

QJsonObject object(const char* json)
{
    // Text that does not parse yields an empty object, not a failure, so a typo in a literal shows
    // up as a company with no fields.
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Mixes the accepted shapes: links and images come as plain strings or as objects. One of the four
// links and two of the four images are empty, so three links and two images are expected.
const char* const kFullCompany =
    R"({"category_name":"Retail","city":"Gyumri","executive_name":"Ani","executive_position":"Director",)"
    R"("phones":["010"],"social_media":["https://a.example",{"platform":"facebook","url":"https://f.example"},)"
    R"({"url":""},{"url":"https://b.example"}],"images":["/uploads/a.png",{"image_url":"https://x.example/b.jpg"},)"
    R"({"url":""},""]})";

}  // namespace

class CdbCompaniesTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

    // Asks for the log anew on each call, so it can stand inside QTRY_COMPARE, which evaluates its
    // expression until it matches.
    QList<QJsonObject> listRequests() { return test::requestsTo(m_server, QStringLiteral("/api/v1/cdb-companies")); }

private Q_SLOTS:
    // When this fails QtTest runs none of the tests, and the server's own error is printed as the
    // reason.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { QVERIFY(test::resetAndSignIn(m_server)); }

    // In these rows a number starting with "+" is expected among the mobiles and any other among
    // the landlines, while the phones column keeps the order sent.
    void readsRows_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("phones");
        QTest::addColumn<QStringList>("landlines");
        QTest::addColumn<QStringList>("mobiles");
        QTest::newRow("mobile then landline")
            << R"({"name":"Ararat","phones":["+37491000000",{"phone":"010 22 33 44"}]})" << "Ararat"
            << QStringList{"+37491000000", "010 22 33 44"} << QStringList{"010 22 33 44"} << QStringList{"+37491000000"};
        // Four entries give two phones, as the object with an empty phone and the empty string are
        // dropped. The empty name stays empty; only a null or missing one becomes the dash.
        QTest::newRow("landline first, empties dropped")
            << R"({"name":"","phones":[{"phone_number":"010"},{"phone":""},"","+1"]})" << ""
            << QStringList{"010", "+1"} << QStringList{"010"} << QStringList{"+1"};
        QTest::newRow("no name, no phones") << R"({"name":null})" << "—" << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("name missing, phones not a list") << R"({"phones":"+1"})" << "—" << QStringList{}
                                                         << QStringList{} << QStringList{};
    }

    void readsRows()
    {
        QFETCH(QString, row);
        QFETCH(QString, name);
        QFETCH(QStringList, phones);
        QFETCH(QStringList, landlines);
        QFETCH(QStringList, mobiles);
        // The temporary byte array lives until the end of this statement, and object() has copied
        // and parsed the text by then.
        const QJsonObject company = object(row.toUtf8().constData());
        QCOMPARE(cdb::nameOf(company), name);
        QCOMPARE(cdb::phonesOf(company), phones);
        QCOMPARE(cdb::landlinesOf(company), landlines);
        QCOMPARE(cdb::mobilesOf(company), mobiles);
    }

    void readsLinksImagesAndSubtitle()
    {
        const QJsonObject company = object(kFullCompany);
        const QList<cdb::Link> links = cdb::linksOf(company);
        QCOMPARE(links.size(), 3);
        // A plain string carries no platform and falls back to "link".
        QCOMPARE(links.at(0).platform, QStringLiteral("link"));
        QCOMPARE(links.at(1).platform, QStringLiteral("facebook"));
        // This is the fourth entry sent: the one with the empty url before it is skipped and
        // leaves no gap.
        QCOMPARE(links.at(2).platform, QStringLiteral("link"));
        QCOMPARE(cdb::imagesOf(company), (QStringList{"/uploads/a.png", "https://x.example/b.jpg"}));
        // Category, city, person with position, then the first phone.
        QCOMPARE(cdb::subtitleOf(company), QStringLiteral("Retail · Gyumri · Ani (Director) · 010"));
        // A position without a name is left out, so only the city remains.
        QCOMPARE(cdb::subtitleOf(object(R"({"executive_position":"Director","city":"Kapan"})")), QStringLiteral("Kapan"));
    }

    void counts_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("message");
        // The count comes from "imported", then "count", then the number of ids sent. Here 2 wins
        // over 9 although 3 were sent.
        QTest::newRow("imported") << R"({"success":true,"imported":2,"count":9})" << 3 << "Imported: 2";
        // A count sent as text is read as a number.
        QTest::newRow("count") << R"({"success":true,"count":"4"})" << 3 << "Imported: 4";
        QTest::newRow("ids sent") << R"({"success":true})" << 3 << "Imported: 3";
        QTest::newRow("failed") << R"({"success":true,"imported":1,"failed":2})" << 3 << "Imported: 1 · Failed: 2";
        // A zero failure count adds nothing to the message.
        QTest::newRow("failed zero") << R"({"success":true,"imported":1,"failed":0})" << 1 << "Imported: 1";
    }

    void counts()
    {
        QFETCH(QString, answer);
        QFETCH(int, sent);
        QFETCH(QString, message);
        // The expected messages are English, so the language must be set before they are built.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
        QCOMPARE(cdb::countsMessage(cdb::countsOf(object(answer.toUtf8().constData()), sent)), message);
    }

    void filtersAndQueryKeys()
    {
        CdbCompaniesState state;
        test::runTask(state.loadFilters());
        QCOMPARE(state.categories().size(), 6);
        QCOMPARE(state.cities(), (QStringList{"Yerevan", "Gyumri", "Vanadzor", "Dilijan", "Kapan", "Abovyan"}));
        state.list()->start();
        QTRY_COMPARE(listRequests().size(), 1);
        QCOMPARE(listRequests().last().value("query").toObject().value("limit").toString(), QStringLiteral("50"));
        // Without a choice the key is absent from the query, not sent empty.
        QVERIFY(!listRequests().last().value("query").toObject().contains("category_id"));

        // Choosing reloads the list by itself. Waiting for the total to reach two also ensures
        // that last() below is the new request.
        state.chooseCategory(3);
        QTRY_COMPARE(listRequests().size(), 2);
        QCOMPARE(listRequests().last().value("query").toObject().value("category_id").toString(), QStringLiteral("3"));
        state.chooseCity(QStringLiteral("Yerevan"));
        QTRY_COMPARE(listRequests().size(), 3);
        const QJsonObject both = listRequests().last().value("query").toObject();
        QCOMPARE(both.value("city").toString(), QStringLiteral("Yerevan"));
        QCOMPARE(both.value("page").toString(), QStringLiteral("1"));
        // Clearing the category removes its key but leaves the city, as the rows checked below
        // show.
        state.chooseCategory(std::nullopt);
        QTRY_COMPARE(listRequests().size(), 4);
        QVERIFY(!listRequests().last().value("query").toObject().contains("category_id"));
        // The log can show a request before its answer has replaced the rows, so the load must end
        // before they are read.
        QTRY_VERIFY(!state.list()->loading());
        for (const QJsonObject& row : state.list()->rows())
            QCOMPARE(row.value("city").toString(), QStringLiteral("Yerevan"));
    }

    void theFilterRowShowsOnceChoicesArrive()
    {
        auto window = test::makeWindow({1200, 800});
        auto* screen = new CdbCompaniesScreen(window.get());
        screen->resize(window->size());
        screen->show();
        auto* category = screen->findChild<QComboBox*>(QStringLiteral("categoryFilter"));
        // Six categories plus the entry for all of them at index 0.
        QTRY_COMPARE(category->count(), 7);
        QVERIFY(category->isVisible());
        QCOMPARE(category->itemText(5), QStringLiteral("Logistics"));  // sent under "name"
        QTRY_VERIFY(!listRequests().isEmpty());
        const qsizetype before = listRequests().size();
        category->setCurrentIndex(2);
        // Setting the index in code does not emit activated(), which Qt keeps for a user's choice,
        // so the test emits it.
        Q_EMIT category->activated(2);
        QTRY_COMPARE(listRequests().size(), before + 1);
        // Index 0 is the entry for all, so index 2 is the second category, whose id is 2.
        QCOMPARE(listRequests().last().value("query").toObject().value("category_id").toString(), QStringLiteral("2"));
        QTRY_VERIFY(!screen->state()->list()->loading());
        // A new language keeps the filter row.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("ru")));
        QVERIFY(screen->findChild<QComboBox*>(QStringLiteral("categoryFilter")));
        // Reads through the pointer taken before the change, so the same combo box must have
        // survived with its texts translated again.
        QCOMPARE(category->itemText(0), i18n::tr(QStringLiteral("common.all")));
    }

    void bulkImportIsOneRequestAndClearsAtOnce()
    {
        CdbCompaniesState state;
        state.list()->start();
        QTRY_VERIFY(!state.list()->rows().isEmpty());
        // The ids are out of numeric order, so the body checked below shows that the order of
        // selection is kept.
        for (qint64 id : {7, 9, 8})
            state.list()->setRowSelected(id, true);
        // Keeps the answer back for 400 ms, leaving time to see the state while the import is
        // still under way.
        test::controlOk(m_server, QStringLiteral("delay-next"),
                        {{"ms", 400}, {"path", "/cdb-companies/import-to-leads"}, {"count", 1}});
        std::optional<QString> message;
        // The pointers are parameters because a coroutine copies those into its frame. Captures
        // would belong to the temporary lambda, which is gone when this statement ends.
        spawn([](CdbCompaniesState* s, std::optional<QString>* out) -> QCoro::Task<> {
            QCoro::Task<std::optional<QString>> importing = s->importSelected();
            *out = co_await std::move(importing);
        }(&state, &message));
        // Checked before the event loop runs again: the selection is already empty while the
        // answer is outstanding.
        QVERIFY(state.list()->selectedIds().isEmpty());
        QVERIFY(state.bulkImporting());
        QTRY_VERIFY(message.has_value());
        QVERIFY(!state.bulkImporting());
        const QList<QJsonObject> sent = test::requestsTo(m_server, QStringLiteral("/api/v1/cdb-companies/import-to-leads"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value("body").toObject().value("company_ids").toArray(), (QJsonArray{7, 9, 8}));
        // Only the end is compared, so the wording before the count does not matter.
        QVERIFY(message->endsWith(QStringLiteral(": 3")));
    }

    void aButtonWaitsForItsOwnAnswer()
    {
        CdbCompaniesState state;
        test::controlOk(m_server, QStringLiteral("delay-next"),
                        {{"ms", 400}, {"path", "/cdb-companies/import-to-leads"}, {"count", 1}});
        int done = 0;
        const auto press = [&state, &done](qint64 id) {
            spawn([](CdbCompaniesState* s, qint64 company, int* count) -> QCoro::Task<> {
                QCoro::Task<std::optional<QString>> importing = s->importOne(company);
                // Counts only an import that returns a message. The repeated press of 11 returns
                // none, so three presses end with a count of two.
                if (co_await std::move(importing))
                    ++*count;
            }(&state, id, &done));
        };
        press(11);
        QVERIFY(state.importing(11));
        QVERIFY(!state.importing(12));
        press(11);  // pressed again while waiting: no second request
        press(12);  // another company's button still works
        QTRY_COMPARE(done, 2);
        QVERIFY(!state.importing(11));
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/cdb-companies/import-to-leads")).size(), 2);
    }

    void aRefusalIsTold()
    {
        // Replaces the sign-in made by init() with an account that may not import.
        QVERIFY(test::resetAndSignIn(m_server, QStringLiteral("viewer@orvo.example"), QStringLiteral("viewer1234")));
        CdbCompaniesState state;
        const std::optional<QString> message = test::runTask(state.importOne(3));
        QCOMPARE(message, std::optional<QString>(QStringLiteral("You do not have permission to do this")));
        // A failed filter load leaves no choices.
        test::runTask(state.loadFilters());
        QVERIFY(state.categories().isEmpty() && state.cities().isEmpty());
    }
};

// The screen test creates widgets and so needs the QApplication this macro sets up. The moc file
// is included after it because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(CdbCompaniesTest)
#include "test_cdb_companies.moc"
