#include "app_fixture.h"

#include "task_runner.h"

#include "api/api_client.h"
#include "config/server_config.h"
#include "i18n/l10n.h"
#include "i18n/tables.h"
#include "services/desktop_integration.h"
#include "services/realtime.h"
#include "state/app_state.h"
#include "theme/theme.h"
#include "widgets/custom_fields/custom_fields_cache.h"
#include "widgets/plain_text.h"

#include <QApplication>
#include <QJsonArray>
#include <QLocale>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QWindow>
#include <QtTest>

#include <algorithm>

namespace orvo::test {

namespace {

QtMessageHandler& previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

// The offscreen platform lacks some window features (size limits for a window manager, masks,
// raising, keyboard grabs of pop-ups) and says so each time one is used ("This plugin does not
// support ..."); that says nothing about the code under test.
void dropPlatformNoise(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support ")))
        return;
    if (QtMessageHandler previous = previousHandler())
        previous(type, context, message);
}

// Requests still under way are cancelled while everything they report to still exists, so that
// the tasks waiting for them end: a task whose request vanished with the client would wait, and
// hold its memory, for ever. A task that ends this way may start another request, hence rounds.
void cancelRequests()
{
    for (int round = 0; round < 10; ++round) {
        QList<QPointer<QNetworkReply>> running;
        for (QNetworkReply* reply : ApiClient::instance().network().findChildren<QNetworkReply*>()) {
            if (!reply->isFinished())
                running.append(reply);
        }
        if (running.isEmpty())
            return;
        for (const QPointer<QNetworkReply>& reply : running) {
            if (reply)
                reply->abort();
        }
    }
}

// What the last test function left goes while the application object still exists: windows and
// the platform fakes must not outlive it.
void releaseAtExit()
{
    cancelRequests();
    DesktopIntegration::resetForTesting();
    AppState::resetForTesting();
    ApiClient::resetForTesting();
    platform::Registry::reset();
}

}  // namespace

void filterPlatformNoise()
{
    // On top of whatever handler is in place now (QtTest's, once the test run has begun).
    const QtMessageHandler current = qInstallMessageHandler(dropPlatformNoise);
    if (current != dropPlatformNoise)
        previousHandler() = current;
}

Fakes resetApp()
{
    static const bool releaseRegistered = [] {
        qAddPostRoutine(releaseAtExit);
        return true;
    }();
    Q_UNUSED(releaseRegistered);
    filterPlatformNoise();
    cancelRequests();
    if (QTest::currentTestFunction())
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));

    // The desktop integration and the socket first: they refer to the signed-in state and the
    // client, which go next.
    DesktopIntegration::resetForTesting();
    TeamChatSocket::resetForTesting();
    AppState::resetForTesting();
    ApiClient::resetForTesting();
    CustomFieldsCache::clear();
    config::setServerOriginForTesting({});
    i18n::detail::installTablesForTesting(std::nullopt);
    i18n::L10n::resetForTesting();
    resetThemeForTesting();
    QLocale::setDefault(QLocale::system());
    // As the program does at start: tool tips show outside text literally.
    ui::installPlainToolTips();
    return installFakes();
}

Fakes resetApp(const DevServer& server)
{
    Fakes fakes = resetApp();
    config::setServerOriginForTesting(server.origin());
    return fakes;
}

bool signInAt(DevServer& server, const QString& email, const QString& password)
{
    config::setServerOriginForTesting(server.origin());
    AppState& state = AppState::instance();
    try {
        // As in the program: the state starts once, a sign-in form may log in many times. A client
        // started against another origin starts again.
        if (state.status() == AuthStatus::unknown || ApiClient::instance().baseUrl() != server.origin())
            runTask(state.init());
        runTask(state.login(email, password));
    } catch (const std::exception& e) {
        qWarning("sign-in of %s failed: %s", qPrintable(email), e.what());
        return false;
    }
    return state.status() == AuthStatus::signedIn;
}

namespace {

// A request the last test left waiting out a planted delay takes a planted failure once its wait
// ends: the next test plants its own only after that (bounded, as a held request may never end).
void awaitNoDelayedRequests(DevServer& server)
{
    (void)QTest::qWaitFor([&server] {
        return server.control(QStringLiteral("queued")).value(QStringLiteral("data")).toObject().value(QStringLiteral("waiting")).toInt() == 0;
    }, 10000);
}

}  // namespace

bool resetAndSignIn(DevServer& server, const QString& email, const QString& password)
{
    awaitNoDelayedRequests(server);
    resetApp(server);
    const bool signedIn = signInAt(server, email, password);
    server.control(QStringLiteral("clear-requests"));
    return signedIn;
}

bool resetInEnglish(DevServer& server, const QString& email, const QString& password)
{
    if (!resetAndSignIn(server, email, password))
        return false;
    runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    return true;
}

void plantAnswer(DevServer& server, const QString& path, const QJsonObject& body, int status)
{
    controlOk(server, QStringLiteral("fail-next"),
              {{QStringLiteral("path"), path}, {QStringLiteral("status"), status}, {QStringLiteral("body"), body}});
}

QList<QJsonObject> requestLog(DevServer& server)
{
    QList<QJsonObject> log;
    const QJsonArray entries = server.control(QStringLiteral("requests")).value(QStringLiteral("data")).toArray();
    for (const QJsonValue& entry : entries)
        log.append(entry.toObject());
    return log;
}

QList<QJsonObject> requestsTo(DevServer& server, const QString& path)
{
    QList<QJsonObject> found;
    for (const QJsonObject& entry : requestLog(server)) {
        if (entry.value(QStringLiteral("path")).toString() == path)
            found.append(entry);
    }
    return found;
}

QMap<QString, QString> queryOf(const QJsonObject& request)
{
    QMap<QString, QString> query;
    const QJsonValue raw = request.value(QStringLiteral("query"));
    if (raw.isObject()) {
        const QJsonObject object = raw.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            query.insert(it.key(), it.value().isArray() ? it.value().toArray().first().toString() : it.value().toString());
    } else {
        for (const auto& [key, value] : QUrlQuery(raw.toString()).queryItems(QUrl::FullyDecoded))
            query.insert(key, value);
    }
    return query;
}

QList<QJsonObject> sent(DevServer& server, const QString& method, const QString& path)
{
    QList<QJsonObject> found;
    for (const QJsonObject& entry : requestsTo(server, QStringLiteral("/api/v1") + path)) {
        if (entry.value(QStringLiteral("method")).toString() == method)
            found.append(entry);
    }
    return found;
}

QJsonObject controlOk(DevServer& server, const QString& what, const QJsonObject& body)
{
    const QJsonObject answer = server.control(what, body);
    [&] { QVERIFY2(answer.value(QStringLiteral("success")).toBool(), qPrintable(what)); }();
    return answer;
}

void clickAfter(QWidget* widget, QPoint pos, int after)
{
    QWindow* window = widget->window()->windowHandle();
    QVERIFY(window);
    const QPointF global = widget->mapToGlobal(QPointF(pos));
    const QPointF local = window->mapFromGlobal(global);
    QTest::lastMouseTimestamp += std::max(1, after);
    const int at = QTest::lastMouseTimestamp;
    qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {}, at);
    qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {}, at);
    QCoreApplication::processEvents();
}

void doubleClick(QWidget* widget, QPoint pos, int gap)
{
    clickAfter(widget, pos, 1);
    clickAfter(widget, pos, gap);
    // The next click of the test is a click of its own.
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

std::unique_ptr<QWidget> makeWindow(QSize size)
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("testWindow"));
    window->resize(size);
    window->show();
    // Active as well as exposed: a widget given the focus before the window is active gets no
    // focus-in event, which a busy machine would otherwise turn into a failure of the test.
    [&] {
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(activate(window.get()));
    }();
    return window;
}

bool activate(QWidget* widget)
{
    if (!widget)
        return false;
    QPointer<QWidget> top(widget->window());
    if (!top->isVisible())
        return false;
    const auto active = [&top] { return top && top->isActiveWindow() && QApplication::activeWindow() == top; };
    if (active())
        return true;
    // Asked again while waiting: a window closed meanwhile may hand the activation elsewhere.
    top->raise();
    top->activateWindow();
    QApplication::setActiveWindow(top);
    for (int tries = 0; tries < 10 && top && !active(); ++tries) {
        if (QTest::qWaitFor(active, 1000))
            break;
        if (top)
            top->activateWindow();
    }
    return active();
}

bool giveFocus(QWidget* widget, Qt::FocusReason reason)
{
    if (!widget || !activate(widget))
        return false;
    QPointer<QWidget> wanted(widget);
    // A widget just put into a shown layout is shown by a queued call: until it runs, the focus
    // would go to a widget the user cannot see (and that reacts to it as hidden).
    QCoreApplication::sendPostedEvents();
    if (!wanted)
        return false;
    wanted->setFocus(reason);
    return QTest::qWaitFor([&wanted] { return wanted && QApplication::focusWidget() == wanted && wanted->hasFocus(); }, 5000);
}

bool pressOnFocus(const QList<Qt::Key>& keys)
{
    for (const Qt::Key key : keys) {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            return false;
        QTest::keyClick(target, key);
    }
    return true;
}

}  // namespace orvo::test
