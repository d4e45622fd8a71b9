#pragma once

// What the warehouse screen tests share: the list screen shown in a window, the dialog opened
// over a window and the snack bar's text (dialog_probe.h).

#include "dialog_probe.h"

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "utils/spawn.h"

#include <QCoroTask>

#include <functional>

namespace orvo::test {

// Starts a header action that loads its choices before it opens a form twice, while the stand-in
// answers slowly: one form opens, the second press is ignored, and once the form has closed the
// action opens it again.
inline void checkOneFormAtATime(DevServer& server, QWidget* window, const std::function<QCoro::Task<>()>& action)
{
    controlOk(server, QStringLiteral("delay-every"), {{QStringLiteral("ms"), 150}});
    QCoro::Task<> first = action();
    QCoro::Task<> second = action();
    runTask(std::move(second));
    ModalLayer* layer = awaitDialog(window);
    QVERIFY(layer);
    // Whatever the second press would have loaded has come by the time this answer comes.
    runTask(ApiClient::instance().ping());
    controlOk(server, QStringLiteral("delay-every"), {{QStringLiteral("ms"), 0}});
    QCOMPARE(window->findChildren<ModalLayer*>().size(), 1);
    layer->closeWithoutValue();
    runTask(std::move(first));
    spawn(action());
    QVERIFY(awaitDialog(window));
    ModalLayer::topmost(window)->closeWithoutValue();
}

}  // namespace orvo::test
