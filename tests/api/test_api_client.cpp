// The server client against the stand-in server: envelopes, failures, token refresh, addresses,
// downloads and uploads.

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "config/server_config.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "platform/platform.h"

#include <QJsonArray>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using namespace orvo;

// Lets ApiFailure travel inside a QVariant, which the data tables need for a column of this type.
Q_DECLARE_METATYPE(orvo::ApiFailure)

namespace {

// Text that is not a JSON object gives an empty object here, with no error raised.
QJsonObject jsonBody(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

}  // namespace

// Each test drives the ApiClient singleton against the one server started for the class. A test
// usually tells the server through control() how to behave next, runs the call with
// test::runTask(), then checks what came back (an envelope or an ApiException) and often what the
// request log shows was sent. QtTest calls init() before every test, and a test with a _data
// partner runs once per row, so no row sees the requests of another.
class ApiClientTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Replaced by init() before every test; through it a test looks into the secure store and the
    // preferences the client used.
    test::Fakes m_fakes;

    ApiClient& api() { return ApiClient::instance(); }

    // What the stand-in was sent for `path` under the API root ("/app/bootstrap").
    QList<QJsonObject> sentTo(const QString& path) { return test::requestsTo(m_server, QStringLiteral("/api/v1") + path); }

    // Queues one failing answer. Tests give a `status` and either `raw`, the reply text as it
    // stands, or `body`, an object; `path` keeps the failure for one address. Two queued for the
    // same path are used up in order.
    void failNext(const QJsonObject& failure) { m_server.control(QStringLiteral("fail-next"), failure); }

private Q_SLOTS:
    // If the server does not start, this fails and QtTest runs none of the tests.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    // The order counts: the app is reset first, then the client is initialised on that fresh
    // state, and the request log is emptied last, so that a test counts only what it sent itself.
    void init()
    {
        m_fakes = test::resetApp(m_server);
        test::runTask(api().init());
        // The texts the client makes itself are compared in English unless a test picks another.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
        m_server.control(QStringLiteral("clear-requests"));
    }

    // Only a JSON true under `success` makes a success, whatever the HTTP status: a 500 carrying
    // it passes, a 200 with false or with the text "true" fails. A reply that is no JSON object
    // counts as a server failure, while a readable refusal counts as refused.
    void envelopeRules_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("raw");  // the reply body as sent
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("errorStatus");
        QTest::addColumn<QString>("code");
        QTest::addColumn<ApiFailure>("kind");
        const ApiFailure none = ApiFailure::transport;  // not read for a success
        QTest::newRow("success with 500") << 500 << R"({"success":true,"data":1})" << true << "" << 0 << "" << none;
        QTest::newRow("failure with 200") << 200 << R"({"success":false,"error":"Nope","code":"E1"})" << false << "Nope" << 200 << "E1" << ApiFailure::refused;
        QTest::newRow("no error text") << 400 << R"({"success":false})" << false << "Request failed" << 400 << "" << ApiFailure::refused;
        QTest::newRow("success as text") << 200 << R"({"success":"true"})" << false << "Request failed" << 200 << "" << ApiFailure::refused;
        // A code sent as a number is kept as text, so 42 is read back as "42".
        QTest::newRow("numeric code") << 422 << R"({"success":false,"error":"Bad","code":42})" << false << "Bad" << 422 << "42" << ApiFailure::refused;
        QTest::newRow("html") << 502 << "<html>bad gateway</html>" << false << "Unexpected server response (HTTP 502)" << 502 << "" << ApiFailure::server;
        QTest::newRow("list") << 200 << "[1,2]" << false << "Unexpected server response (HTTP 200)" << 200 << "" << ApiFailure::server;
        QTest::newRow("empty") << 204 << "" << false << "Unexpected server response (HTTP 204)" << 204 << "" << ApiFailure::server;
        // A refusal told as an object is read for its message.
        QTest::newRow("object error") << 422 << R"({"success":false,"error":{"message":"Email taken","field":"email"}})" << false
                                      << "Email taken" << 422 << "" << ApiFailure::refused;
        QTest::newRow("object error without a message")
            << 422 << R"({"success":false,"error":{"field":"email"}})" << false << "Request failed" << 422 << "" << ApiFailure::refused;
    }
    // Each row goes through one of the two branches, and both check `ok`: a call that succeeds
    // where a failure is due stops in the try block, one that fails where a success is due stops
    // in the catch.
    void envelopeRules()
    {
        QFETCH(int, status);
        QFETCH(QString, raw);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        QFETCH(int, errorStatus);
        QFETCH(QString, code);
        QFETCH(ApiFailure, kind);
        // Every row is labelled as JSON, the HTML one too, so it is the body that decides and not
        // the header.
        failNext({{"status", status}, {"raw", raw}, {"content_type", "application/json"}});
        try {
            const QJsonObject envelope = test::runTask(api().get(QStringLiteral("/app/ping")));
            QVERIFY(ok);
            QCOMPARE(envelope.value("success").toBool(), true);
        } catch (const ApiException& e) {
            QVERIFY2(!ok, qPrintable(e.error()));
            QCOMPARE(e.error(), error);
            QCOMPARE(e.status(), std::optional<int>(errorStatus));
            // A failure without a code is compared as an empty text, which is how the rows write
            // it.
            QCOMPARE(e.code().value_or(QString()), code);
            QCOMPARE(e.kind(), kind);
        }
    }

    // The texts the client makes of a failure are in the user's language; the status stays.
    void failureTextsInTheLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("error");
        QTest::newRow("no message, hy") << "hy" << 400 << R"({"success":false})" << QStringLiteral("Հարցումը չհաջողվեց");
        QTest::newRow("object without a message, hy")
            << "hy" << 409 << R"({"success":false,"error":{"field":"email"}})" << QStringLiteral("Հարցումը չհաջողվեց");
        QTest::newRow("not JSON, hy") << "hy" << 502 << "<html>bad gateway</html>"
                                      << QStringLiteral("Սերվերի անսպասելի պատասխան (HTTP 502)");
        QTest::newRow("not JSON, ru") << "ru" << 504 << "" << QStringLiteral("Неожиданный ответ сервера (HTTP 504)");
        QTest::newRow("the server's own words stay") << "hy" << 400 << R"({"success":false,"error":"Bad phone"})" << "Bad phone";
    }
    void failureTextsInTheLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(int, status);
        QFETCH(QString, raw);
        QFETCH(QString, error);
        // init() has just chosen English; the failure texts must follow this later choice without
        // the client being made anew.
        test::runTask(i18n::L10n::instance().setLanguage(lang));
        failNext({{"status", status}, {"raw", raw}, {"content_type", "application/json"}});
        try {
            test::runTask(api().get(QStringLiteral("/app/ping")));
            QFAIL("no failure");
        } catch (const ApiException& e) {
            QCOMPARE(e.error(), error);
            QCOMPARE(e.status(), std::optional<int>(status));
        }
    }

    // A port where nothing listens is reported alike by a JSON call, a byte download and a PATCH:
    // a transport failure with no status, since no answer came.
    void refusedConnection()
    {
        // Listening without naming a port lets the system pick a free one; closing the server
        // again leaves an address that refuses connections.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();  // nothing listens there now
        config::setServerOriginForTesting(QStringLiteral("http://127.0.0.1:%1").arg(port));
        // init() runs again so that the client takes up the origin just changed.
        test::runTask(api().init());
        // 0 is a JSON GET, 1 a download of bytes and 2 a PATCH with a body.
        for (int kind = 0; kind < 3; ++kind) {
            try {
                if (kind == 0)
                    test::runTask(api().get(QStringLiteral("/app/ping")));
                else if (kind == 1)
                    test::runTask(api().getBytes(QStringLiteral("/files/download")));
                else
                    test::runTask(api().patch(QStringLiteral("/x"), QJsonObject{}));
                QFAIL("no failure");
            } catch (const ApiException& e) {
                QCOMPARE(e.error(), QStringLiteral("Cannot reach server: Connection refused"));
                QVERIFY(!e.status());
                QCOMPARE(e.kind(), ApiFailure::transport);
            }
        }
        // The origin still points at the closed port, so the failure is the same one and only its
        // wording changes with the language.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("hy")));
        try {
            test::runTask(api().get(QStringLiteral("/app/ping")));
            QFAIL("no failure");
        } catch (const ApiException& e) {
            QCOMPARE(e.error(), QStringLiteral("Սերվերին հնարավոր չէ միանալ՝ միացումը մերժվեց"));
        }
    }

    void stalledCallTimesOut()
    {
        // The client waits 300 ms while the answer is held for 3000 ms, so the client gives up
        // long before the server speaks.
        api().setTransferTimeoutForTesting(300);
        m_server.control(QStringLiteral("delay-next"), {{"ms", 3000}});
        try {
            test::runTask(api().get(QStringLiteral("/app/ping")));
            QFAIL("no failure");
        } catch (const ApiException& e) {
            QCOMPARE(e.error(), QStringLiteral("Network error: No answer from the server in time"));
            QVERIFY(!e.status());
            // A time-out has a kind of its own, apart from the transport failure of a refused
            // connection, though neither has a status.
            QCOMPARE(e.kind(), ApiFailure::timeout);
        }
    }

    // A create sent whole whose answer comes too late may have been made: it says so and names
    // its path, for what shows that path's records to reload before the user sends it again. An
    // edit that times out keeps its own text, and a create that never reached the server too.
    void aLateCreateMayHaveGoneThrough_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("uncertain");
        QTest::newRow("a create") << "POST" << "/tasks" << true;
        QTest::newRow("an edit") << "PUT" << "/tasks/1" << false;
    }

    void aLateCreateMayHaveGoneThrough()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(bool, uncertain);
        // Signing in comes before the time-out is shortened, so that the sign-in itself is not
        // held to 300 ms.
        QVERIFY(test::signInAt(m_server));
        api().setTransferTimeoutForTesting(300);
        // The answer comes after 1500 ms, five times what the client waits. Method and path keep
        // the delay for the call under test.
        test::controlOk(m_server, QStringLiteral("delay-next"), {{"late", true}, {"ms", 1500}, {"method", method}, {"path", path}});
        // The spy must be in place before the call, since it records only what is emitted after it
        // is made.
        QSignalSpy uncertainPaths(&api(), &ApiClient::changeUncertain);
        RequestOptions options;
        options.body = QJsonObject{{"title", "Late one"}, {"priority", "medium"}, {"status", "pending"}};
        try {
            test::runTask(api().request(method, path, options));
            QFAIL("no failure");
        } catch (const ApiException& e) {
            QCOMPARE(e.kind(), ApiFailure::timeout);
            QCOMPARE(e.changeUncertain(), uncertain);
            // The uncertain create is compared with the translated text under its key, the edit
            // with the plain time-out text that stalledCallTimesOut() expects too.
            QCOMPARE(e.error(), uncertain ? i18n::tr(QStringLiteral("api.mayHaveGoneThrough"))
                                          : QStringLiteral("Network error: No answer from the server in time"));
        }
        // One signal for the create and none for the edit; its first argument is the path as it
        // was given to request(), without the API root.
        QCOMPARE(uncertainPaths.size(), uncertain ? 1 : 0);
        if (uncertain)
            QCOMPARE(uncertainPaths.first().first().toString(), path);
    }

    // The same POST to /tasks that is uncertain when its answer is late is certain here: no
    // connection was made, so nothing can have been created. The method alone does not decide.
    void aCreateThatNeverLeftIsNoUncertainty()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        config::setServerOriginForTesting(QStringLiteral("http://127.0.0.1:%1").arg(port));
        test::runTask(api().init());
        QSignalSpy uncertainPaths(&api(), &ApiClient::changeUncertain);
        try {
            test::runTask(api().post(QStringLiteral("/tasks"), QJsonValue(QJsonObject{{"title", "x"}})));
            QFAIL("no failure");
        } catch (const ApiException& e) {
            QCOMPARE(e.kind(), ApiFailure::transport);
            QVERIFY(!e.changeUncertain());
        }
        QCOMPARE(uncertainPaths.size(), 0);
    }

    // A call whose reply is dropped before it is answered (what a reset does to the calls still
    // on their way) fails as cancelled, not as a time-out.
    void abortedCallIsCancelled()
    {
        m_server.control(QStringLiteral("delay-next"), {{"ms", 3000}});
        // A QCoro task starts running when it is called, not when it is awaited, so the request is
        // already on its way here and its reply can be found below network().
        QCoro::Task<QJsonObject> call = api().get(QStringLiteral("/app/ping"));
        const QList<QNetworkReply*> replies = api().network().findChildren<QNetworkReply*>();
        // Exactly one reply must be open; with a second one about, the abort below could hit the
        // wrong call.
        QCOMPARE(replies.size(), 1);
        replies.first()->abort();
        try {
            test::runTask(std::move(call));
            QFAIL("no failure");
        } catch (const ApiException& e) {
            // The caller sees an abort as cancelled, although the call had also been waiting for a
            // delayed answer as in the time-out test.
            QCOMPARE(e.kind(), ApiFailure::cancelled);
            QCOMPARE(e.error(), QStringLiteral("Network error: Request cancelled"));
        }
    }

    void unsupportedMethodIsRefusedBeforeSending()
    {
        try {
            test::runTask(api().request(QStringLiteral("OPTIONS"), QStringLiteral("/app/ping")));
            QFAIL("no failure");
        } catch (const ApiException& e) {
            QCOMPARE(e.error(), QStringLiteral("Network error: Unsupported method OPTIONS"));
        }
        // init() emptied the log, so zero entries show that the method was refused before anything
        // went out.
        QCOMPARE(test::requestLog(m_server).size(), 0);
    }

    void headersOfJsonCalls()
    {
        QVERIFY(test::signInAt(m_server));
        // Signing in sends requests of its own; with those cleared, the first entry in the log is
        // the call under test.
        m_server.control(QStringLiteral("clear-requests"));
        test::runTask(api().get(QStringLiteral("/app/bootstrap")));
        const QJsonObject headers = test::requestLog(m_server).first().value("headers").toObject();
        QCOMPARE(headers.value("Content-Type").toString(), QStringLiteral("application/json"));
        // English is what init() chose; the header follows the language in use.
        QCOMPARE(headers.value("X-Language").toString(), QStringLiteral("en"));
        QCOMPARE(headers.value("Authorization").toString(), QStringLiteral("Bearer ") + *api().token());
    }

    // An ordered body reaches the server with every object's keys in the order they were put in,
    // the nested ones' too (QJsonObject would sort them all), and the refreshed retry sends the
    // same text again.
    void orderedBodiesKeepNestedKeyOrder_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("expired");
        QTest::newRow("post") << "POST" << "/tasks" << false;
        QTest::newRow("put") << "PUT" << "/company/profile" << false;
        QTest::newRow("put after a refresh") << "PUT" << "/company/profile" << true;
    }
    // Checks the text of an ordered body twice: as toJson() writes it and as the server received
    // it, for POST, for PUT and for a PUT sent again after a token refresh.
    void orderedBodiesKeepNestedKeyOrder()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(bool, expired);
        QVERIFY(test::signInAt(m_server));
        // The keys go in out of alphabetical order on purpose: "weekday" before "at", "zone"
        // before "rules" and "city", "title" before "company_name". Sorted keys would put "at"
        // first and fail the comparison.
        OrderedJsonObject rule;
        rule.insert(QStringLiteral("weekday"), 5).insert(QStringLiteral("at"), QStringLiteral("09:30"));
        OrderedJsonArray rules;
        // The array mixes an object, a null and another array, so that order and nesting are
        // checked through each of them: [{...},null,["z",1]].
        rules.append(rule).append(QJsonValue(QJsonValue::Null)).append(OrderedJsonArray().append(QStringLiteral("z")).append(1));
        OrderedJsonObject filters;
        filters.insert(QStringLiteral("zone"), QStringLiteral("north")).insert(QStringLiteral("rules"), rules);
        filters.insert(QStringLiteral("city"), QStringLiteral("Gyumri"));
        OrderedJsonObject body;
        body.insert(QStringLiteral("title"), QStringLiteral("Call back")).insert(QStringLiteral("company_name"), QStringLiteral("ORVO"));
        body.insert(QStringLiteral("filters"), filters).insert(QStringLiteral("amount"), 12.5);
        const QByteArray expected = R"({"title":"Call back","company_name":"ORVO","filters":{"zone":"north","rules":)"
                                    R"([{"weekday":5,"at":"09:30"},null,["z",1]],"city":"Gyumri"},"amount":12.5})";
        // The serialiser is checked by itself first, so that a mismatch further down points at the
        // sending and not at the writing of the text.
        QCOMPARE(body.toJson(), expected);
        // With the token expired, the first try is refused, the client refreshes and sends the
        // call again.
        if (expired)
            m_server.control(QStringLiteral("expire-token"));
        m_server.control(QStringLiteral("clear-requests"));
        QCoro::Task<QJsonObject> call = method == QLatin1String("POST") ? api().post(path, body) : api().put(path, body);
        test::runTask(std::move(call));
        const QList<QJsonObject> sent = sentTo(path);
        // Two requests with an expired token, the refused one and its retry; one otherwise. The
        // loop holds both to the same text.
        QCOMPARE(sent.size(), expired ? 2 : 1);
        for (const QJsonObject& request : sent) {
            QCOMPARE(request.value("method").toString(), method);
            // The raw text is compared, because the parsed `body` is a QJsonObject and no longer
            // shows the order of the keys.
            QCOMPARE(request.value("body_text").toString().toUtf8(), expected);
            // The same content as the plain object gives, so readers that do not care see no change.
            QCOMPARE(request.value("body").toObject(), body.toObject());
        }
    }

    void addressAndQuery_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantMap>("query");  // invalid: no map at all
        QTest::addColumn<bool>("apiRoot");
        QTest::addColumn<QString>("sentPath");
        QTest::addColumn<QVariantMap>("sentQuery");
        // Without a map the query written in the path stays. In the next row a map is given and
        // takes its place entirely: b=2 is sent and a=1 is gone.
        QTest::newRow("path query kept") << "/app/ping?a=1" << QVariantMap() << false << "/api/v1/app/ping" << QVariantMap{{"a", "1"}};
        QTest::newRow("map replaces path query") << "/app/ping?a=1" << QVariantMap{{"b", "2"}} << false << "/api/v1/app/ping" << QVariantMap{{"b", "2"}};
        QTest::newRow("no leading slash") << "app/ping" << QVariantMap() << false << "/api/v1/app/ping" << QVariantMap();
        // With `apiRoot` the path goes under /api instead of /api/v1.
        QTest::newRow("api root") << "/chat/sessions" << QVariantMap() << true << "/api/chat/sessions" << QVariantMap();
        // Each of these must arrive as part of the value: left unescaped, "+" could be read as a
        // space and "&" would start a new pair.
        QTest::newRow("special characters") << "/app/ping" << QVariantMap{{"search", "+374 a&b=c"}} << false << "/api/v1/app/ping"
                                            << QVariantMap{{"search", "+374 a&b=c"}};
        // A value that looks encoded already is still plain text: "%26" must arrive as those three
        // characters and not as "&", and the lone "%" at the end must survive.
        QTest::newRow("percent sequences") << "/app/ping" << QVariantMap{{"q", "100%26 off 50%"}} << false << "/api/v1/app/ping"
                                           << QVariantMap{{"q", "100%26 off 50%"}};
    }
    void addressAndQuery()
    {
        QFETCH(QString, path);
        QFETCH(QVariantMap, query);
        QFETCH(bool, apiRoot);
        QFETCH(QString, sentPath);
        QFETCH(QVariantMap, sentQuery);
        // An empty map in a row means that no map is passed at all, so `q` stays without a value.
        // Passing a map that is there but empty is tested by emptyQueryMapCountsAsNone().
        std::optional<QueryMap> q;
        if (!query.isEmpty()) {
            q = QueryMap{};
            for (auto it = query.constBegin(); it != query.constEnd(); ++it)
                q->insert(it.key(), it.value().toString());
        }
        try {
            test::runTask(api().get(path, q, apiRoot));
        } catch (const ApiException&) {
            // Some of these addresses do not exist on the server; what was sent is what counts.
        }
        const QJsonObject sent = test::requestLog(m_server).last();
        QCOMPARE(sent.value("path").toString(), sentPath);
        QCOMPARE(sent.value("query").toObject().toVariantMap(), sentQuery);
    }

    void emptyQueryMapCountsAsNone()
    {
        // The path's own a=1 survives an empty map, where a map with entries would replace it.
        test::runTask(api().get(QStringLiteral("/app/ping?a=1"), QueryMap{}));
        QCOMPARE(test::requestLog(m_server).last().value("query").toObject().value("a").toString(), QStringLiteral("1"));
    }

    // A 401 starts a refresh only when its text says that the token expired, in whatever case; any
    // other 401 goes straight to the caller.
    void expiredTokenRefreshesOnce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refreshes");
        QTest::newRow("lower case") << "Token expired" << true;
        QTest::newRow("capitals") << "Token EXPIRED" << true;
        QTest::newRow("other 401") << "Invalid token" << false;
    }
    void expiredTokenRefreshesOnce()
    {
        QFETCH(QString, text);
        QFETCH(bool, refreshes);
        QVERIFY(test::signInAt(m_server));
        // Copied before the call, since a refresh replaces the refresh token as well and the old
        // one is needed for comparison.
        const QString oldRefresh = *api().refreshToken();
        // The path keeps this failure away from the refresh request, which has to succeed for the
        // retry to happen.
        failNext({{"status", 401}, {"path", "/app/bootstrap"}, {"body", QJsonObject{{"success", false}, {"error", text}}}});
        m_server.control(QStringLiteral("clear-requests"));
        try {
            const QJsonObject envelope = test::runTask(api().get(QStringLiteral("/app/bootstrap")));
            QVERIFY(refreshes);
            QVERIFY(envelope.value("success").toBool());
            QVERIFY(*api().refreshToken() != oldRefresh);
            // The new token must be stored as well as held in memory; otherwise a client made
            // later would start with the one already replaced.
            QCOMPARE(m_fakes.secureStore->all().value("orvo_refresh_token"), *api().refreshToken());
        } catch (const ApiException& e) {
            QVERIFY(!refreshes);
            QCOMPARE(e.error(), text);
            QCOMPARE(e.status(), std::optional<int>(401));
        }
        // With a refresh, /app/bootstrap is asked twice, once refused and once answered, with a
        // single refresh in between. Without one, it is asked once and no refresh is sent.
        QCOMPARE(sentTo(QStringLiteral("/auth/refresh-token")).size(), refreshes ? 1 : 0);
        QCOMPARE(sentTo(QStringLiteral("/app/bootstrap")).size(), refreshes ? 2 : 1);
    }

    // The first try gets "Token expired" and causes a refresh; the retry gets "Expired again".
    // That text speaks of expiry too, yet no second refresh follows, so a server that keeps
    // refusing cannot hold the client in a loop. The caller sees the text and code of the last
    // refusal.
    void secondExpiryAfterRetryFailsWithItsOwnText()
    {
        QVERIFY(test::signInAt(m_server));
        failNext({{"status", 401}, {"path", "/app/bootstrap"}, {"body", jsonBody(R"({"success":false,"error":"Token expired"})")}});
        failNext({{"status", 401}, {"path", "/app/bootstrap"}, {"body", jsonBody(R"({"success":false,"error":"Expired again","code":"T2"})")}});
        m_server.control(QStringLiteral("clear-requests"));
        try {
            test::runTask(api().get(QStringLiteral("/app/bootstrap")));
            QFAIL("no failure");
        } catch (const ApiException& e) {
            QCOMPARE(e.error(), QStringLiteral("Expired again"));
            QCOMPARE(e.code(), std::optional<QString>(QStringLiteral("T2")));
        }
        QCOMPARE(sentTo(QStringLiteral("/auth/refresh-token")).size(), 1);
    }

    void noRefreshTokenNoRefresh()
    {
        // Only the access token is stored. The client is then made anew, so that init() finds a
        // session that has no refresh token.
        test::runTask(m_fakes.secureStore->write(QStringLiteral("orvo_token"), QStringLiteral("bogus")));
        ApiClient::resetForTesting();
        test::runTask(api().init());
        // This failure names no path, so it is queued right before the call it is meant for.
        failNext({{"status", 401}, {"body", jsonBody(R"({"success":false,"error":"Token expired"})")}});
        try {
            test::runTask(api().get(QStringLiteral("/app/bootstrap")));
            QFAIL("no failure");
        } catch (const ApiException& e) {
            // The text speaks of expiry, but with no refresh token there is nothing to refresh
            // with, and the refusal reaches the caller as it came.
            QCOMPARE(e.error(), QStringLiteral("Token expired"));
        }
        QCOMPARE(sentTo(QStringLiteral("/auth/refresh-token")).size(), 0);
    }

    // When the refresh itself fails, the session is over: the tokens go from memory and from the
    // secure store alike, so a later start does not pick them up again.
    void failedRefreshForgetsBothTokens()
    {
        QVERIFY(test::signInAt(m_server));
        m_server.control(QStringLiteral("expire-token"));
        failNext({{"status", 500}, {"path", "/auth/refresh-token"}, {"raw", "oops"}});
        try {
            test::runTask(api().get(QStringLiteral("/app/bootstrap")));
            QFAIL("no failure");
        } catch (const ApiException& e) {
            // The caller gets the 401 of its own call, not the 500 the refresh met.
            QCOMPARE(e.status(), std::optional<int>(401));
        }
        QVERIFY(!api().hasSession());
        QVERIFY(!api().refreshToken());
        QVERIFY(!m_fakes.secureStore->all().contains("orvo_token"));
        QVERIFY(!m_fakes.secureStore->all().contains("orvo_refresh_token"));
    }

    void concurrentExpiredCallsShareOneRefresh()
    {
        QVERIFY(test::signInAt(m_server));
        m_server.control(QStringLiteral("expire-token"));
        // The refresh is held for 300 ms so that the other calls are refused while it is still
        // running. A quick refresh could be over before their refusals arrive, and the sharing
        // would go untested.
        m_server.control(QStringLiteral("delay-next"), {{"ms", 300}, {"path", "/auth/refresh-token"}});
        m_server.control(QStringLiteral("clear-requests"));
        // All three calls are started before the first is awaited, so they carry the same expired
        // token. A QCoro task cannot be copied, hence the moves below.
        auto first = api().get(QStringLiteral("/app/bootstrap"));
        auto second = api().get(QStringLiteral("/app/ping"));
        auto third = api().get(QStringLiteral("/app/bootstrap"));
        QVERIFY(test::runTask(std::move(first)).value("success").toBool());
        QVERIFY(test::runTask(std::move(second)).value("success").toBool());
        QVERIFY(test::runTask(std::move(third)).value("success").toBool());
        // Three refusals, one refresh: a second one would have sent a refresh token that the first
        // had already replaced.
        QCOMPARE(sentTo(QStringLiteral("/auth/refresh-token")).size(), 1);
    }

    // The client is replaced (a reset, the end of the program) while its token refresh waits
    // for the secure store: the refresh ends without touching the client that is gone, and the
    // call fails with its own refusal.
    void clientGoneWhileRefreshSavesTokens()
    {
        QVERIFY(test::signInAt(m_server));
        auto held = std::make_unique<test::HeldSecureStore>();
        // Kept before ownership moves to the registry, since the test still has to hold and
        // release the store from outside.
        test::HeldSecureStore* store = held.get();
        platform::Registry::registerSecureStore(std::move(held));
        m_server.control(QStringLiteral("expire-token"));
        // Holding begins only now, so that the first thing to wait in the store is the work of
        // this refresh.
        store->hold = true;
        QCoro::Task<QJsonObject> call = api().get(QStringLiteral("/app/bootstrap"));
        // Runs the event loop until the refresh is stopped inside the store. The server has
        // answered it by then, which the count of one request confirms.
        QTRY_COMPARE(store->waiting, 1);
        QCOMPARE(sentTo(QStringLiteral("/auth/refresh-token")).size(), 1);
        // The order is the point of the test: the client goes while its refresh is suspended, and
        // only then does the store let the refresh continue.
        ApiClient::resetForTesting();
        store->release();
        try {
            test::runTask(std::move(call));
            QFAIL("no failure");
        } catch (const ApiException& e) {
            // The refused first try is what the caller hears about; there is no retry on the new
            // client.
            QCOMPARE(e.status(), std::optional<int>(401));
            QCOMPARE(e.kind(), ApiFailure::refused);
        }
    }

    // The token is expired here as well, but PATCH is left out of the refresh and retry that GET,
    // POST and PUT go through.
    void patchNeverRefreshes()
    {
        QVERIFY(test::signInAt(m_server));
        m_server.control(QStringLiteral("expire-token"));
        m_server.control(QStringLiteral("clear-requests"));
        try {
            test::runTask(api().patch(QStringLiteral("/app/bootstrap"), QJsonObject{{"a", 1}}));
            QFAIL("no failure");
        } catch (const ApiException& e) {
            // The server may refuse for the token (401) or for the method at this path (405).
            // Either will do, as long as it is an answer; a failure without a status counts as 0
            // and fails the check.
            QCOMPARE(e.status().value_or(0) == 401 || e.status().value_or(0) == 405, true);
        }
        QCOMPARE(sentTo(QStringLiteral("/auth/refresh-token")).size(), 0);
    }

    void loginKeepsTokensOutOfPreferences()
    {
        QVERIFY(test::signInAt(m_server));
        QVERIFY(m_fakes.secureStore->all().contains("orvo_token"));
        QVERIFY(m_fakes.secureStore->all().contains("orvo_refresh_token"));
        for (auto it = m_fakes.preferences->all().constBegin(); it != m_fakes.preferences->all().constEnd(); ++it) {
            // Looks for the token anywhere inside the value, so one that is part of a longer text
            // is found too; the key is named when it is.
            QVERIFY2(!it.value().toString().contains(*api().token()), qPrintable(it.key()));
            QVERIFY2(!it.value().toString().contains(*api().refreshToken()), qPrintable(it.key()));
        }
        test::runTask(api().logout());
        QVERIFY(!api().hasSession());
        // Logging out must leave the secure store empty, not just without a session in memory.
        QVERIFY(m_fakes.secureStore->all().isEmpty());
    }

    // A refused login must not leave half a session behind. The wording is the server's own, so
    // the test asks only that there is some.
    void wrongPasswordKeepsNoSession()
    {
        try {
            test::runTask(api().login(QStringLiteral("demo@orvo.example"), QStringLiteral("wrong")));
            QFAIL("no failure");
        } catch (const ApiException& e) {
            QCOMPARE(e.status(), std::optional<int>(401));
            QVERIFY(!e.error().isEmpty());
        }
        QVERIFY(!api().hasSession());
    }

    void pingVersion()
    {
        QCOMPARE(test::runTask(api().ping()), QStringLiteral("1.14.0"));
        // A success without a version is no failure: ping() then answers "?" in place of the
        // number.
        failNext({{"status", 200}, {"body", jsonBody(R"({"success":true})")}});
        QCOMPARE(test::runTask(api().ping()), QStringLiteral("?"));
    }

    void getBytesSendsTokenInQueryAndHeader()
    {
        QVERIFY(test::signInAt(m_server));
        m_server.control(QStringLiteral("clear-requests"));
        // The name offered by the server has folder steps in front of it; of `../../report.csv`
        // only the last part, report.csv, is to be kept as the file name.
        const QueryMap query{{QStringLiteral("cd"), QStringLiteral("attachment; filename=\"../../report.csv\"")}};
        const RawDownload file = test::runTask(api().getBytes(QStringLiteral("/files/download"), query));
        QCOMPARE(file.bytes, QByteArray("id,name\n1,Anna\n"));
        QCOMPARE(file.filename, std::optional<QString>(QStringLiteral("report.csv")));
        QVERIFY(file.contentType.value_or(QString()).startsWith(QStringLiteral("text/csv")));
        const QJsonObject sent = test::requestLog(m_server).last();
        // The token is added to the query that was passed in, and goes into the Authorization
        // header as well.
        QCOMPARE(sent.value("query").toObject().value("token").toString(), *api().token());
        QCOMPARE(sent.value("headers").toObject().value("Authorization").toString(), QStringLiteral("Bearer ") + *api().token());
    }

    // The server's text is used when the body is JSON and has one. With no text in it, or a body
    // that is not JSON, the message is made from the status.
    void downloadFailures_data()
    {
        QTest::addColumn<QVariantMap>("query");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("status");
        QTest::newRow("json error") << QVariantMap{{"status", "404"}} << "File not found" << 404;
        QTest::newRow("json without error") << QVariantMap{{"status", "404"}, {"error", "0"}} << "Download failed (HTTP 404)" << 404;
        QTest::newRow("plain body") << QVariantMap{{"status", "502"}, {"plain", "1"}} << "Download failed (HTTP 502)" << 502;
    }
    void downloadFailures()
    {
        QFETCH(QVariantMap, query);
        QFETCH(QString, error);
        QFETCH(int, status);
        QVERIFY(test::signInAt(m_server));
        QueryMap q;
        for (auto it = query.constBegin(); it != query.constEnd(); ++it)
            q.insert(it.key(), it.value().toString());
        try {
            test::runTask(api().getBytes(QStringLiteral("/files/download"), q));
            QFAIL("no failure");
        } catch (const ApiException& e) {
            QCOMPARE(e.error(), error);
            QCOMPARE(e.status(), std::optional<int>(status));
            // The token is part of a download's address, so a message that quoted the address
            // would put it on the screen.
            QVERIFY(!e.error().contains(*api().token()));
        }
    }

    // A download whose body breaks off is no file: it fails like a transport failure and never
    // comes back as a shorter body.
    void brokenOffDownloadFails_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<ApiFailure>("kind");
        QTest::addColumn<QString>("error");
        QTest::newRow("closed before the announced length") << "short" << ApiFailure::transport
                                                            << "Cannot reach server: Connection closed by the server";
        QTest::newRow("time-out in the middle of the body") << "stall" << ApiFailure::timeout
                                                            << "Network error: No answer from the server in time";
    }
    void brokenOffDownloadFails()
    {
        QFETCH(QString, how);
        QFETCH(ApiFailure, kind);
        QFETCH(QString, error);
        QVERIFY(test::signInAt(m_server));
        // Bounds the "stall" row: its body stops coming and only the time-out ends the wait.
        api().setTransferTimeoutForTesting(500);
        try {
            const RawDownload file = test::runTask(api().getBytes(QStringLiteral("/files/download"), QueryMap{{QStringLiteral("broken"), how}}));
            // Bytes that did arrive must not be handed over as a whole file; if they are, the
            // message says how many came.
            QFAIL(qPrintable(QStringLiteral("a broken-off body came back as a file of %1 bytes").arg(file.bytes.size())));
        } catch (const ApiException& e) {
            QCOMPARE(e.kind(), kind);
            QCOMPARE(e.error(), error);
            // The body had begun, so a status must have come before it, but a broken-off answer is
            // reported without one.
            QVERIFY(!e.status());
        }
    }

    // Public server files are fetched with the headers of the JSON calls, the token included, so
    // protected attachments and recordings come down too.
    void publicFilesCarryTheSession_data()
    {
        // The same protected file comes with the token and gives 401 without it, while the public
        // one comes either way. The first rows also leave out the leading slash, which the client
        // has to add.
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");  // 200: the file comes
        QTest::newRow("public, signed in") << true << "uploads/company/logo.png" << 200;
        QTest::newRow("public, signed out") << false << "uploads/company/logo.png" << 200;
        QTest::newRow("protected, signed in") << true << "/uploads/private/call-17.png" << 200;
        QTest::newRow("protected, signed out") << false << "/uploads/private/call-17.png" << 401;
        QTest::newRow("missing") << true << "/uploads/missing.bin" << 404;
    }
    void publicFilesCarryTheSession()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, path);
        QFETCH(int, status);
        if (signedIn)
            QVERIFY(test::signInAt(m_server));
        m_server.control(QStringLiteral("clear-requests"));
        try {
            const RawDownload file = test::runTask(api().getPublicBytes(path));
            // Rows that expect another status must not get this far.
            QCOMPARE(status, 200);
            // A PNG file begins with these bytes, which shows that the file itself came and not a
            // page about it.
            QVERIFY(file.bytes.startsWith("\x89PNG"));
            QVERIFY(!file.filename);
        } catch (const ApiException& e) {
            QCOMPARE(e.error(), QStringLiteral("Download failed (HTTP %1)").arg(status));
            QCOMPARE(e.status(), std::optional<int>(status));
            QCOMPARE(e.kind(), ApiFailure::refused);
        }
        const QJsonObject sent = test::requestLog(m_server).last();
        // The path is asked for under the origin itself, not under /api/v1, with one slash in
        // front whether or not the caller wrote it.
        QCOMPARE(sent.value("path").toString(), path.startsWith('/') ? path : QLatin1Char('/') + path);
        const QJsonObject headers = sent.value("headers").toObject();
        // A header that was not sent reads as an empty text here, which is what the signed-out
        // rows expect.
        QCOMPARE(headers.value("Authorization").toString(), signedIn ? QStringLiteral("Bearer ") + *api().token() : QString());
        QCOMPARE(headers.value("X-Language").toString(), i18n::L10n::instance().lang());
    }

    // Whatever the path holds, the address stays on the server's origin (the token goes with
    // it); without an origin to stay on, nothing is sent and the download fails.
    void publicFileAddressKeepsTheOrigin_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("user info") << "@evil.example/x.png";
        // Resolved as a relative address, a path that begins with two slashes names a new host.
        QTest::newRow("double slash") << "//evil.example/x.png";
        QTest::newRow("backslashes") << "\\\\evil.example\\x.png";
        QTest::newRow("port") << ":8080@evil.example/x.png";
        QTest::newRow("parent steps") << "/../../evil.example/x.png";
    }
    void publicFileAddressKeepsTheOrigin()
    {
        QFETCH(QString, path);
        QVERIFY(test::signInAt(m_server));
        // Counted after signing in, so that the sign-in's requests do not blur the comparison.
        const qsizetype before = test::requestLog(m_server).size();
        try {
            test::runTask(api().getPublicBytes(path));
        } catch (const ApiException& e) {
            // Asked of our own server, which has no such file; never an unreachable other host.
            QCOMPARE(e.kind(), ApiFailure::refused);
        }
        // Exactly one more request in our server's log: the download came here, and so the token
        // did not go to another host.
        QCOMPARE(test::requestLog(m_server).size(), before + 1);

        ApiClient::resetForTesting();  // no origin yet: every address would leave it
        try {
            test::runTask(api().getPublicBytes(QStringLiteral("/uploads/company/logo.png")));
            QFAIL("no failure");
        } catch (const ApiException& e) {
            // There was no answer to take a status from, so the text has none; the kind is still
            // refused, as for a file the server turns down.
            QCOMPARE(e.error(), QStringLiteral("Download failed"));
            QCOMPARE(e.kind(), ApiFailure::refused);
        }
        // The count has not moved since the first download, so this second one sent nothing.
        QCOMPARE(test::requestLog(m_server).size(), before + 1);
    }

    // The server answers with the parts it received, so the form can be checked as it arrived: the
    // plain field first, then the file.
    void uploadFileParts()
    {
        QVERIFY(test::signInAt(m_server));
        QTemporaryDir dir;
        // The quotes must not break the part's header, where the file name is itself quoted, and
        // the capital extension must still give image/jpeg.
        const QString path = dir.filePath(QStringLiteral("Photo \"1\".JPG"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(70000, 'x'));
        // Closing writes out what is still buffered; without it the upload could read a shorter
        // file than the 70000 bytes expected below.
        f.close();
        UploadOptions options;
        // A value outside ASCII has to come back unchanged from the form.
        options.fields = {{QStringLiteral("folder"), QStringLiteral("Հաշիվներ")}};
        options.fileField = QStringLiteral("image");
        const QJsonObject envelope = test::runTask(api().uploadFile(QStringLiteral("/uploads/echo"), path, options));
        const QJsonArray parts = envelope.value("data").toObject().value("parts").toArray();
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0].toObject().value("name").toString(), QStringLiteral("folder"));
        QCOMPARE(parts[0].toObject().value("value").toString(), QStringLiteral("Հաշիվներ"));
        const QJsonObject file = parts[1].toObject();
        QCOMPARE(file.value("name").toString(), QStringLiteral("image"));
        QCOMPARE(file.value("content_type").toString(), QStringLiteral("image/jpeg"));
        QCOMPARE(file.value("size").toInt(), 70000);
        // Only the beginning is compared, which leaves open how the quotes in the name are written
        // on the way.
        QVERIFY(file.value("filename").toString().startsWith(QStringLiteral("Photo ")));
    }

    // A refusal's own message is passed on. Without one the text is "Upload failed", where a JSON
    // call would say "Request failed".
    void uploadRefusals_data()
    {
        QTest::addColumn<QString>("refuse");
        QTest::addColumn<QString>("error");
        QTest::newRow("with message") << "message" << "File too large";
        QTest::newRow("without message") << "bare" << "Upload failed";
    }
    void uploadRefusals()
    {
        QFETCH(QString, refuse);
        QFETCH(QString, error);
        QVERIFY(test::signInAt(m_server));
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("a.bin")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("abc");
        f.close();
        try {
            // The query sits in the path and tells the server which refusal to give; uploads keep
            // it as GET calls do.
            test::runTask(api().uploadFile(QStringLiteral("/uploads/echo?refuse=") + refuse, f.fileName()));
            QFAIL("no failure");
        } catch (const ApiException& e) {
            QCOMPARE(e.error(), error);
            QCOMPARE(e.status(), std::optional<int>(413));
            QVERIFY(!e.code());
        }
    }

    void uploadOfMissingFileFails()
    {
        QVERIFY(test::signInAt(m_server));
        try {
            test::runTask(api().uploadFile(QStringLiteral("/uploads/echo"), QStringLiteral("/nonexistent/file.png")));
            QFAIL("no failure");
        } catch (const ApiException& e) {
            // A file that cannot be opened is told like a network failure. Only the start of the
            // text is checked, not the reason after it.
            QVERIFY(e.error().startsWith(QStringLiteral("Network error: ")));
        }
    }

    void uploadBytesGoesToTeamChat()
    {
        QVERIFY(test::signInAt(m_server));
        // The length is given because it is what the server must report: the 8 bytes of the PNG
        // signature and the 4 of "fake" make 12.
        const QByteArray png("\x89PNG\r\n\x1a\nfake", 12);
        // The caller gives no address: uploadBytes() picks it by itself, unlike uploadFile().
        const QJsonObject envelope = test::runTask(api().uploadBytes(png, QStringLiteral("paste.png")));
        // `data` is a list here, with one entry for the one file sent.
        const QJsonObject file = envelope.value("data").toArray().first().toObject();
        QCOMPARE(file.value("name").toString(), QStringLiteral("paste.png"));
        QCOMPARE(file.value("mime_type").toString(), QStringLiteral("image/png"));
        QCOMPARE(file.value("size").toInt(), 12);
    }
};

QTEST_MAIN(ApiClientTest)
#include "test_api_client.moc"
