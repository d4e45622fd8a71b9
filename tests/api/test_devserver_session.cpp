// The stand-in server starts on a free port, signs a seeded user in and serves the bootstrap.

#include "app_fixture.h"

#include <QJsonArray>
#include <QtTest>

class DevServerSessionTest : public QObject {
    Q_OBJECT
    orvo::test::DevServer m_server;

private Q_SLOTS:
    // A failed check here makes QtTest skip the test functions, so none of them runs against a
    // server that did not start.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { orvo::test::resetApp(m_server); }

    void signInAndBootstrap()
    {
        const QJsonObject login = m_server.postJson(QStringLiteral("/api/v1/auth/login"),
            {{"email", "demo@orvo.example"}, {"password", "demo1234"}});
        QCOMPARE(login.value("success").toBool(), true);
        const QString token = login.value("token").toString();
        QVERIFY(!token.isEmpty());
        QVERIFY(!login.value("refreshToken").toString().isEmpty());

        const QJsonObject boot = m_server.getJson(QStringLiteral("/api/v1/app/bootstrap"), token);
        QCOMPARE(boot.value("success").toBool(), true);
        const QJsonObject data = boot.value("data").toObject();
        QCOMPARE(data.value("user").toObject().value("role").toString(), QStringLiteral("author"));
        QVERIFY(!data.value("company").toObject().value("company_name").toString().isEmpty());
        // A lower bound, not an exact count: eleven entries pass, ten fail.
        QVERIFY(data.value("permissions").toArray().size() > 10);
    }

    void expiredTokenAnswersExpired()
    {
        const QJsonObject login = m_server.postJson(QStringLiteral("/api/v1/auth/login"),
            {{"email", "viewer@orvo.example"}, {"password", "viewer1234"}});
        const QString token = login.value("token").toString();
        // Expires the token at once, so the test need not wait for its lifetime to run out. The
        // refresh token of the same login must outlive this, as the exchange below shows.
        m_server.control(QStringLiteral("expire-token"), {{"token", token}});
        const QJsonObject boot = m_server.getJson(QStringLiteral("/api/v1/app/bootstrap"), token);
        QCOMPARE(boot.value("success").toBool(), false);
        QVERIFY(boot.value("error").toString().toLower().contains("expired"));
        QVERIFY(!boot.value("code").toString().isEmpty());

        // The refresh token works once, then never again.
        const QString refresh = login.value("refreshToken").toString();
        const QJsonObject first = m_server.postJson(QStringLiteral("/api/v1/auth/refresh-token"), {{"refreshToken", refresh}});
        QCOMPARE(first.value("success").toBool(), true);
        QVERIFY(first.value("refreshToken").toString() != refresh);
        // Sends the original refresh token again, not the one just received, because it is the
        // reuse that must be refused.
        const QJsonObject second = m_server.postJson(QStringLiteral("/api/v1/auth/refresh-token"), {{"refreshToken", refresh}});
        QCOMPARE(second.value("success").toBool(), false);
    }

    void wrongPasswordIsRefused()
    {
        // The same account as in signInAndBootstrap(), so the password alone makes the difference.
        const QJsonObject login = m_server.postJson(QStringLiteral("/api/v1/auth/login"),
            {{"email", "demo@orvo.example"}, {"password", "nope"}});
        QCOMPARE(login.value("success").toBool(), false);
        QVERIFY(!login.value("error").toString().isEmpty());
    }
};

QTEST_MAIN(DevServerSessionTest)
#include "test_devserver_session.moc"
