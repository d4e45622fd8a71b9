#pragma once

// What the website assistant's tests read of the stand-in and do to widgets.

#include "app_fixture.h"

#include <QJsonArray>
#include <QString>
#include <QtTest>

namespace orvo::test {

// The id of the assistant job the stand-in started last; empty before any.
inline QString lastAiJobId(DevServer& server)
{
    const QJsonArray jobs = controlOk(server, QStringLiteral("website-ai-jobs")).value(QStringLiteral("data")).toArray();
    return jobs.isEmpty() ? QString() : jobs.last().toObject().value(QStringLiteral("job_id")).toString();
}

// A left click in the middle of `widget`.
inline void clickCentre(QWidget* widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

}  // namespace orvo::test
