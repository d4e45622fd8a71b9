#pragma once

// Shared by the tests of the shared widgets: a window to open dialogs over, signing in at the
// stand-in, and reading what the stand-in was asked.

#include "dev_server.h"
#include "fakes.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "config/server_config.h"
#include "state/app_state.h"
#include "theme/theme.h"
#include "widgets/dialogs/modal_layer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace orvo::test {

// A shown top-level window of the given size.
inline std::unique_ptr<QWidget> makeWindow(QSize size = {900, 700})
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("testWindow"));
    window->resize(size);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("test window not exposed");
    return window;
}

// The open dialog layer on top of `window` (nullptr when none).
inline ModalLayer* openLayer(QWidget* window) { return ModalLayer::topmost(window); }

// A fresh client and state pointed at `server`, with the user signed in.
inline bool signInAt(DevServer& server, const QString& email = QStringLiteral("demo@orvo.example"),
                     const QString& password = QStringLiteral("demo1234"))
{
    installFakes();
    config::setServerOriginForTesting(server.origin());
    ApiClient::resetForTesting();
    AppState::resetForTesting();
    try {
        runTask(AppState::instance().init());
        runTask(AppState::instance().login(email, password));
    } catch (const std::exception& e) {
        qWarning("sign-in failed: %s", e.what());
        return false;
    }
    return AppState::instance().status() == AuthStatus::signedIn;
}

// The requests the stand-in logged for `path` (in order).
inline QList<QJsonObject> requestsTo(DevServer& server, const QString& path)
{
    QList<QJsonObject> found;
    const QJsonArray log = server.control(QStringLiteral("requests")).value(QStringLiteral("data")).toArray();
    for (const QJsonValue& entry : log) {
        if (entry.toObject().value(QStringLiteral("path")).toString() == path)
            found.append(entry.toObject());
    }
    return found;
}

}  // namespace orvo::test
