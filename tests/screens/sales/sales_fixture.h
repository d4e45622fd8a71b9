#pragma once

// Shared by the tests of the sales record screens: the stand-in's sales records, its switch for
// the configured statuses, what it was sent, and driving a form in its dialog.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "models/sales.h"
#include "screens/sales/record_form_parts.h"
#include "state/app_state.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/snack_bar.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QtTest>

#include <optional>

namespace orvo::test {

// One record of the stand-in, as the record screens are given it.
inline QJsonObject storedRecord(const QString& segment, qint64 id)
{
    const QJsonObject answer =
        runTask(ApiClient::instance().get(QStringLiteral("/customer-interactions/%1/%2").arg(segment).arg(id)));
    return answer.value(QStringLiteral("data")).toObject();
}

inline OrderRecord storedOrder(qint64 id) { return OrderRecord::fromJson(storedRecord(QStringLiteral("orders"), id)); }
inline RequestRecord storedRequest(qint64 id) { return RequestRecord::fromJson(storedRecord(QStringLiteral("requests"), id)); }

// The configured statuses of one kind: replaced by `statuses` ([] for none), or the seeded ones
// back without.
inline void setStatuses(DevServer& server, const QString& entityType, std::optional<QJsonArray> statuses)
{
    QJsonObject body{{QStringLiteral("entity_type"), entityType}};
    if (statuses)
        body.insert(QStringLiteral("statuses"), *statuses);
    server.control(QStringLiteral("entity-statuses"), body);
}

// The start of a sales test function: the kind's configured statuses set as setStatuses() does,
// then resetAndSignIn() as `email`.
[[nodiscard]] inline bool resetWithStatuses(DevServer& server, const QString& entityType, std::optional<QJsonArray> statuses,
                                            const QString& email = kDemoEmail, const QString& password = kDemoPassword)
{
    setStatuses(server, entityType, std::move(statuses));
    return resetAndSignIn(server, email, password);
}

inline QJsonObject configuredStatus(int id, const QString& name)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("status_name"), name}, {QStringLiteral("color"), QStringLiteral("#22C55E")}};
}

// The requests the stand-in logged for `path` under the interface ("/customer-interactions/..."),
// oldest first.
inline QList<QJsonObject> apiRequestsTo(DevServer& server, const QString& path)
{
    return requestsTo(server, QStringLiteral("/api/v1") + path);
}

// The bodies the stand-in was sent by `method` on `path` under the interface, oldest first.
inline QList<QJsonObject> bodiesSent(DevServer& server, const QString& method, const QString& path)
{
    QList<QJsonObject> bodies;
    for (const QJsonObject& entry : apiRequestsTo(server, path)) {
        if (entry.value(QStringLiteral("method")).toString() == method)
            bodies.append(entry.value(QStringLiteral("body")).toObject());
    }
    return bodies;
}

// The screen of type Screen in the topmost dialog over `window`, once it is there.
template <typename Screen>
Screen* openScreen(QWidget* window)
{
    Screen* screen = nullptr;
    [&] { QTRY_VERIFY(ModalLayer::topmost(window) && (screen = ModalLayer::topmost(window)->findChild<Screen*>())); }();
    return screen;
}

// The line edit of the FormTextField named `field` under `parent`.
inline QLineEdit* lineEdit(QWidget* parent, const QString& field)
{
    return qobject_cast<QLineEdit*>(parent->findChild<FormTextField*>(field)->editor());
}

// Replaces the edit's text by typing `text`.
inline void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Presses Enter in each of `fields` (the fields of a form's item lines) in turn: each time the
// keyboard moves on to another field, the form does not start its save and its dialog stays; at
// the end the stand-in was sent no write at all.
inline void enterInLinesSavesNothing(DevServer& server, QWidget* window, const QList<QWidget*>& fields)
{
    ModalLayer* layer = ModalLayer::topmost(window);
    QVERIFY(layer);
    QVERIFY(!fields.isEmpty());
    auto* save = layer->findChild<SaveButton*>();
    QVERIFY(save);
    server.control(QStringLiteral("clear-requests"));
    for (QWidget* field : fields) {
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY2(!save->isBusy(), qPrintable(field->objectName()));
        QVERIFY(QApplication::focusWidget() != field);
        QVERIFY(layer->isVisible() && !layer->isFinished());
    }
    // Read after a request of its own has had its answer: a write sent before it is logged.
    runTask(ApiClient::instance().get(QStringLiteral("/customer-interactions/orders/stats")));
    for (const QJsonObject& entry : requestLog(server)) {
        const QString method = entry.value(QStringLiteral("method")).toString();
        QVERIFY2(method == QLatin1String("GET"), qPrintable(method + QLatin1Char(' ') + entry.value(QStringLiteral("path")).toString()));
    }
}

}  // namespace orvo::test
