#pragma once

// A form in a dialog whose save is held back by the stand-in: while the save runs its × is
// disabled and neither it nor Escape closes the dialog; once the save went through the dialog
// closes with true, and the write was sent once.

#include "app_fixture.h"
#include "task_runner.h"

#include "widgets/dialogs/modal_layer.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QString>
#include <QtTest>

namespace orvo::test {

// `form` is the form inside the dialog over `window`; `opened` is the task that opened it;
// `method` and `path` (under the interface, "/roles") are the save's write.
inline void checkNoCloseWhileSaving(DevServer& server, QWidget* window, QWidget* form, QAbstractButton* save,
                                    const QString& method, const QString& path, QCoro::Task<bool> opened)
{
    ModalLayer* layer = ModalLayer::enclosing(form);
    QVERIFY(layer && save);
    controlOk(server, QStringLiteral("delay-next"), {{QStringLiteral("ms"), 600}, {QStringLiteral("path"), path}});
    auto* close = layer->findChild<QWidget*>(QStringLiteral("dialogShellClose"));
    QVERIFY(close);
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY2(!close->isEnabled(), "the × stays enabled while the save runs");
    QTest::mouseClick(close, Qt::LeftButton);
    QTest::keyClick(layer, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY2(!layer->isFinished(), "closed while its save runs");
    QVERIFY(runTask(std::move(opened)));
    QVERIFY(!ModalLayer::topmost(window));
    QCOMPARE(sent(server, method, path).size(), 1);
}

}  // namespace orvo::test
