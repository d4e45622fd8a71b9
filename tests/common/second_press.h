#pragma once

// A press of an action that reads from the server before it opens its dialog, pressed again
// while that read is held back by the stand-in: the second press must end at once, the one dialog
// that opens closes again, and the read was sent once.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "task_runner.h"

#include <QCoroTask>
#include <QString>
#include <QtTest>

#include <functional>

namespace orvo::test {

// `read` is the path under the interface ("/roles/2"); `press` starts the action's flow.
inline void checkSecondPressIgnored(DevServer& server, QWidget* window, const QString& read,
                                    const std::function<QCoro::Task<>()>& press)
{
    const QString path = QStringLiteral("/api/v1") + read;
    const qsizetype before = requestsTo(server, path).size();
    controlOk(server, QStringLiteral("delay-next"), {{QStringLiteral("ms"), 300}, {QStringLiteral("path"), read}});
    QCoro::Task<> first = press();
    QCoro::Task<> second = press();
    QVERIFY2(second.isReady(), "the second press ends at once");
    ModalLayer* layer = awaitDialog(window);
    QVERIFY(layer);
    layer->closeWithoutValue();
    runTask(std::move(first));
    QVERIFY(!ModalLayer::topmost(window));
    QCOMPARE(requestsTo(server, path).size(), before + 1);
}

}  // namespace orvo::test
