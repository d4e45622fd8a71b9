// Pure rules of the server client: content types, file names from headers, addresses.

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "api/list_answer.h"
#include "config/server_config.h"
#include "i18n/i18n.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>

using namespace orvo;

// Checks the client's parsing and address rules against data tables, and its start-up handling of
// stored tokens against fakes. A slot ending in _data fills a table, and the slot of the same name
// without the suffix then runs once per row. Qt Test calls init() before every such run, so
// m_fakes is replaced by what test::resetApp() returns. ApiClient is a shared instance, so the
// token tests first fill the fake stores, then run its init() to completion, and only then read
// the client.
class ApiClientUnitsTest : public QObject {
    Q_OBJECT
    test::Fakes m_fakes;

    // A client that was started against https://crm.test.
    ApiClient& clientOfCrmTest()
    {
        // The origin is set before init() runs, so the client starts with it and the address tests
        // can rely on fixed expected values.
        config::setServerOriginForTesting(QStringLiteral("https://crm.test"));
        test::runTask(ApiClient::instance().init());
        return ApiClient::instance();
    }

private Q_SLOTS:
    // Qt Test finds this hook by its name. Under another name it would run once as an ordinary
    // test, and the state would no longer be reset between rows and tests.
    void init() { m_fakes = test::resetApp(); }

    // The rows of a list answer: a missing list is empty and junk among records is skipped, but
    // a list that is no list, or holds nothing but junk, is a failed load and never "nothing here".
    void listAnswerRows_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("rows");  // -1: unreadable
        QTest::newRow("no data") << QByteArray(R"({"success":true})") << 0;
        QTest::newRow("null data") << QByteArray(R"({"data":null})") << 0;
        QTest::newRow("an empty list") << QByteArray(R"({"data":[]})") << 0;
        QTest::newRow("records") << QByteArray(R"({"data":[{"id":1},{"id":2}]})") << 2;
        // Only the two objects among the four elements count, so 7 and "x" drop out and the size
        // is 2.
        QTest::newRow("junk among records is skipped") << QByteArray(R"({"data":[{"id":1},7,"x",{"id":2}]})") << 2;
        QTest::newRow("a list of junk") << QByteArray(R"({"data":[1,"x",null,true]})") << -1;
        QTest::newRow("a text") << QByteArray(R"({"data":"rows"})") << -1;
        QTest::newRow("an object") << QByteArray(R"({"data":{"id":1}})") << -1;
    }

    void listAnswerRows()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, rows);
        // Broken JSON in a row would not fail here: fromJson() gives a null document and object()
        // an empty envelope, which reads like an answer without data.
        const QJsonObject envelope = QJsonDocument::fromJson(answer).object();
        if (rows >= 0) {
            QCOMPARE(answerRows(envelope).size(), rows);
            return;
        }
        // The expected warning must be announced before the call that logs it. Qt Test also fails
        // the test if the warning never arrives, so this line checks the logging too.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("list answer unreadable")));
        try {
            (void)answerRows(envelope);
            // Reached only when nothing was thrown; without it a silently accepted list would
            // pass.
            QFAIL("an unreadable list was read");
        } catch (const ApiException& e) {
            QCOMPARE(e.kind(), ApiFailure::server);
            QCOMPARE(e.error(), i18n::tr(QStringLiteral("common.loadFailed")));
        }
    }

    void mediaTypes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("type");
        // Covers two rules at once: the folders are ignored and the extension matches in any
        // letter case.
        QTest::newRow("jpg") << "/a/b/photo.JPG" << "image/jpeg";
        QTest::newRow("jpeg") << "x.jpeg" << "image/jpeg";
        QTest::newRow("png") << "x.png" << "image/png";
        QTest::newRow("heic") << "x.heic" << "image/heic";
        QTest::newRow("pdf") << "x.pdf" << "application/pdf";
        QTest::newRow("csv") << "list.csv" << "text/csv";
        QTest::newRow("xlsx") << "book.xlsx" << "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
        QTest::newRow("xls") << "book.xls" << "application/vnd.ms-excel";
        // An unlisted extension yields an empty string, not a general fallback type.
        QTest::newRow("unknown") << "notes.txt" << "";
        QTest::newRow("no dot") << "README" << "";
        QTest::newRow("dot in folder only") << "/tmp/a.b/README" << "";
    }
    void mediaTypes()
    {
        QFETCH(QString, path);
        QFETCH(QString, type);
        QCOMPARE(ApiClient::mediaTypeForPath(path), type);
    }

    void contentDisposition_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("name");  // empty: none
        QTest::newRow("quoted") << "attachment; filename=\"report 2025.pdf\"" << "report 2025.pdf";
        QTest::newRow("unquoted up to semicolon") << "attachment; filename=data.csv; size=10" << "data.csv";
        QTest::newRow("unquoted to end") << "attachment; filename=data.csv" << "data.csv";
        QTest::newRow("absent") << "attachment" << "";
        // Only the part after the last slash is kept, so "../../x" becomes "x" and the name cannot
        // point to another folder.
        QTest::newRow("traversal") << "attachment; filename=\"../../x\"" << "x";
        QTest::newRow("absolute path") << "attachment; filename=/etc/cron.d/job" << "job";
        // The leading dot is dropped, so a download does not become a hidden file.
        QTest::newRow("hidden file") << "attachment; filename=.bashrc" << "bashrc";
        QTest::newRow("empty name") << "attachment; filename=\"\"" << "";
        // Nothing is left of ".." once its dots are gone, so the result counts as no name.
        QTest::newRow("dots only: none") << "attachment; filename=\"..\"" << "";
        QTest::newRow("a folder only: none") << "attachment; filename=\"a/\"" << "";
    }
    void contentDisposition()
    {
        QFETCH(QString, header);
        QFETCH(QString, name);
        const auto result = ApiClient::fileNameFromContentDisposition(header);
        // A missing name becomes a null QString, which compares equal to the empty text in the
        // table.
        QCOMPARE(result.value_or(QString()), name);
    }

    void publicUrl_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("relative without slash") << "uploads/a.png" << "https://crm.test/uploads/a.png";
        QTest::newRow("relative with slash") << "/uploads/a.png" << "https://crm.test/uploads/a.png";
        // A full address passes through unchanged, even when its host is not the client's own.
        QTest::newRow("absolute") << "https://cdn.other/a.png" << "https://cdn.other/a.png";
    }
    void publicUrl()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(clientOfCrmTest().publicUrl(input), expected);
    }

    void ownOrigin()
    {
        auto& api = clientOfCrmTest();
        QVERIFY(api.isOwnOrigin(QUrl(QStringLiteral("https://crm.test/api/v1/x"))));
        // 443 is the default port of https, so naming it leaves the origin the same.
        QVERIFY(api.isOwnOrigin(QUrl(QStringLiteral("https://crm.test:443/x"))));
        QVERIFY(!api.isOwnOrigin(QUrl(QStringLiteral("http://crm.test/x"))));
        // The host merely begins with "crm.test", so a plain prefix comparison would wrongly
        // accept it.
        QVERIFY(!api.isOwnOrigin(QUrl(QStringLiteral("https://crm.test.evil/x"))));
        QVERIFY(!api.isOwnOrigin(QUrl(QStringLiteral("https://crm.test:8443/x"))));
    }

    void hasSessionNeedsNonEmptyToken()
    {
        // An entry that exists but is empty must not count as a session.
        test::runTask(m_fakes.secureStore->write(QStringLiteral("orvo_token"), QString()));
        test::runTask(ApiClient::instance().init());
        QVERIFY(!ApiClient::instance().hasSession());
    }

    void tokensMoveFromPreferencesToSecureStore()
    {
        m_fakes.preferences->setValue(QStringLiteral("orvo_token"), QStringLiteral("old-access"));
        m_fakes.preferences->setValue(QStringLiteral("orvo_refresh_token"), QStringLiteral("old-refresh"));
        test::runTask(ApiClient::instance().init());
        QCOMPARE(ApiClient::instance().token(), std::optional<QString>(QStringLiteral("old-access")));
        QCOMPARE(ApiClient::instance().refreshToken(), std::optional<QString>(QStringLiteral("old-refresh")));
        QCOMPARE(m_fakes.secureStore->all().value(QStringLiteral("orvo_token")), QStringLiteral("old-access"));
        QCOMPARE(m_fakes.secureStore->all().value(QStringLiteral("orvo_refresh_token")), QStringLiteral("old-refresh"));
        // The tokens must be moved, not copied: the preferences may not keep them after the start.
        QVERIFY(!m_fakes.preferences->contains(QStringLiteral("orvo_token")));
        QVERIFY(!m_fakes.preferences->contains(QStringLiteral("orvo_refresh_token")));
        // The origin is written at every start.
        QCOMPARE(m_fakes.preferences->value(QStringLiteral("orvo_base_url")).toString(), ApiClient::instance().baseUrl());
    }

    void secureStoreWinsOverLeftovers()
    {
        test::runTask(m_fakes.secureStore->write(QStringLiteral("orvo_token"), QStringLiteral("kept")));
        // Both stores now hold the same key with different values, which shows which one init()
        // prefers.
        m_fakes.preferences->setValue(QStringLiteral("orvo_token"), QStringLiteral("stale"));
        test::runTask(ApiClient::instance().init());
        QCOMPARE(ApiClient::instance().token(), std::optional<QString>(QStringLiteral("kept")));
        // The leftover is removed even though its value was not used.
        QVERIFY(!m_fakes.preferences->contains(QStringLiteral("orvo_token")));
    }
};

// Supplies main(), which runs the slots. The moc output is included below because a Q_OBJECT class
// defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(ApiClientUnitsTest)
#include "test_api_client_units.moc"
