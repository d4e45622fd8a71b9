#pragma once

// The one fixture every test uses. A test calls resetApp() from its init(), so each test function
// starts from a fresh process's state whatever ran before it; tests against the stand-in sign in
// with signInAt() and check what was sent with requestsTo().
//
//     class ContactsStateTest : public QObject {
//         Q_OBJECT
//         test::DevServer m_server;
//     private Q_SLOTS:
//         void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
//         void init() { QVERIFY(test::resetAndSignIn(m_server)); }
//         void loadsThePage() { ...; QCOMPARE(test::requestsTo(m_server, "/api/v1/contacts").size(), 1); }
//     };

#include "dev_server.h"
#include "fakes.h"

#include <QApplication>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>

namespace orvo::test {

// The seeded account that holds every permission.
inline const QString kDemoEmail = QStringLiteral("demo@orvo.example");
inline const QString kDemoPassword = QStringLiteral("demo1234");

// Puts every process-wide piece of the library back to how a fresh process has it: the
// desktop integration, the team-chat socket, the signed-in state, the server client, the language
// and translation tables, the theme (tokens, palette, style), the default locale and the
// server origin. Registers a fresh fake of every platform service (so the preferences and the
// secure store start empty) and returns them.
//
// Called from a test function's init(), it also makes every warning that the test function does
// not announce with QTest::ignoreMessage a failure.
Fakes resetApp();
// The same, with the client pointed at `server`.
Fakes resetApp(const DevServer& server);

// Points the client at `server` and signs `email` in the way the program does (the signed-in
// state's init when it has not started yet or its client was started against another origin,
// then its login), through the platform services registered now. False, with the
// reason as a warning, when the user is not signed in at the end.
[[nodiscard]] bool signInAt(DevServer& server, const QString& email = kDemoEmail, const QString& password = kDemoPassword);

// The usual start of a test function against the stand-in: resetApp(server), `email` signed in,
// and the request log emptied, so that it holds only what the test itself causes.
[[nodiscard]] bool resetAndSignIn(DevServer& server, const QString& email = kDemoEmail,
                                  const QString& password = kDemoPassword);

// resetAndSignIn() as `email`, then the English texts the tests compare with.
[[nodiscard]] bool resetInEnglish(DevServer& server, const QString& email = kDemoEmail,
                                  const QString& password = kDemoPassword);

// The stand-in's next answer to `path` ("/api/v1/app/ping") is `body` with `status`.
void plantAnswer(DevServer& server, const QString& path, const QJsonObject& body, int status = 200);

// Every request the stand-in logged since its log was last cleared ("clear-requests"), in order:
// objects with "method", "path", "query", "headers" and "body".
QList<QJsonObject> requestLog(DevServer& server);
// Those whose path is exactly `path` ("/api/v1/app/bootstrap", "/uploads/products/2.jpg").
QList<QJsonObject> requestsTo(DevServer& server, const QString& path);

// The query of a logged request as key to value (a repeated key gives its first value).
QMap<QString, QString> queryOf(const QJsonObject& request);

// The requests of `method` to `path` under the interface ("/contacts"), oldest first.
QList<QJsonObject> sent(DevServer& server, const QString& method, const QString& path);

// A call of the stand-in's test-control interface that must succeed; a failure fails the test.
QJsonObject controlOk(DevServer& server, const QString& what, const QJsonObject& body = {});

// Drops the offscreen platform's notes on window features it lacks ("This plugin does not
// support ..."), which say nothing about the code under test (resetApp does this too).
void filterPlatformNoise();

// Mouse clicks as the window system delivers them (through the window, so a second press soon
// enough after the first at the same place becomes a double click). `after` is the time, in the
// mouse events' clock, since the previous mouse event; the first click's reaction (a dialog it
// opens, say) is handled before the second press comes.
void doubleClick(QWidget* widget, QPoint pos, int gap = 1);
void clickAfter(QWidget* widget, QPoint pos, int after);

// A shown top-level window of the given size, to put widgets in and open dialogs over.
std::unique_ptr<QWidget> makeWindow(QSize size = {900, 700});

// The keyboard focus in a test. A window that is not active gives its focus widget no focus-in
// event (nothing that shows on focus appears) and QApplication::focusWidget() stays empty, and on
// a busy machine a window can lose its activation or gain it late. So every check of the focus
// first makes the window active and waits for that.
//
// Makes the top-level window of `widget` the active one and waits until it is.
[[nodiscard]] bool activate(QWidget* widget);
// Gives `widget` the keyboard focus, its window made active first, and waits until it has it.
[[nodiscard]] bool giveFocus(QWidget* widget, Qt::FocusReason reason = Qt::OtherFocusReason);
// Presses `keys` one after the other on the widget that has the keyboard at each press, as a
// user who goes on typing while a request is under way; false when the keyboard went nowhere.
[[nodiscard]] bool pressOnFocus(const QList<Qt::Key>& keys);

}  // namespace orvo::test

// Waits until `expected` has the keyboard focus, its window made active first; fails the test
// with both widgets named otherwise.
#define TRY_FOCUS(expected)                                                                    \
    do {                                                                                       \
        QWidget* const focusWanted = (expected);                                               \
        QVERIFY2(focusWanted, "no widget to focus");                                           \
        QVERIFY2(::orvo::test::activate(focusWanted), "the window did not become active");     \
        QTRY_COMPARE(QApplication::focusWidget(), focusWanted);                                \
    } while (false)
