// The task form: the body it sends for new and edited tasks, the values it keeps (an unknown
// assignee, a notify 0, a status outside the choices), cleared dates, the title rule, the date
// and time picking rules, and what reaches the stand-in.

#include "app_fixture.h"
#include "tasks_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "screens/tasks/task_form_state.h"
#include "screens/tasks/task_form_view.h"
#include "widgets/views/chip.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace orvo;

namespace {

TaskItem storedTask()
{
    return TaskItem::fromJson({{"id", 900}, {"title", "Stored"}, {"status", "rejected"}, {"priority", "high"}, {"assigned_to", 999},
                               {"due_date", "2026-03-10 15:30:00"}, {"reminder_at", "2026-03-10 13:30:00"}, {"notify_sms", 0},
                               {"related_entity_type", "deal"}});
}

}  // namespace

class TaskFormTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    // QtTest runs this once before the tests; if it fails, none of them runs.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { QVERIFY(test::resetTasks(m_server)); }

    // A new task sends its untouched fields as null, but leaves due_date out altogether. The title
    // is trimmed on the way into the body.
    void createWithOnlyATitle()
    {
        TaskFormState form(std::nullopt);
        form.title = QStringLiteral("  Call the supplier  ");
        const QJsonObject expected{{"title", "Call the supplier"},  {"description", QJsonValue::Null}, {"priority", "medium"},
                                   {"status", "pending"},           {"related_entity_type", QJsonValue::Null},
                                   {"assigned_to", QJsonValue::Null}, {"reminder_at", QJsonValue::Null},
                                   {"notify_bell", 1},              {"notify_sms", 1},
                                   {"notify_email", 1}};
        QCOMPARE(form.body(), expected);
        QVERIFY(!form.body().contains("due_date"));

        // An empty optional from save() means success; a refusal comes back as the text to show.
        QCOMPARE(test::runTask(form.save()), std::nullopt);
        const QList<QJsonObject> posts = test::requestsTo(m_server, QStringLiteral("/api/v1/tasks"));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().value("method").toString(), QStringLiteral("POST"));
        QCOMPARE(posts.first().value("body").toObject(), expected);
        QVERIFY(form.saving());  // stays on until the sheet closes
    }

    // The title rule works on the trimmed text, so three spaces count as no title. The refusal
    // comes before any request, and the form is not left in its saving state.
    void blankTitleIsRefused()
    {
        TaskFormState form(std::nullopt);
        form.title = QStringLiteral("   ");
        QCOMPARE(test::runTask(form.save()), std::optional<QString>(i18n::tr(QStringLiteral("tasks.titleRequired"))));
        QVERIFY(!form.saving());
        QVERIFY(test::requestLog(m_server).isEmpty());
    }

    void editKeepsWhatItDoesNotShow()
    {
        TaskFormState form(storedTask());
        QVERIFY(form.isEdit());
        // The stored status is added behind the regular choices: four of them and "rejected" make
        // five. The stored priority "high" is already a choice, so that list stays at four.
        QCOMPARE(form.statusChoices().last(), QStringLiteral("rejected"));
        QCOMPARE(form.statusChoices().size(), 5);
        QCOMPARE(form.priorityChoices().size(), 4);
        // Absent flags read as on, and only the stored 0 turns one off.
        QVERIFY(form.notifyBell && !form.notifySms && form.notifyEmail);
        const QJsonObject body = form.body();
        QCOMPARE(body.value("assigned_to").toInteger(), 999);
        QCOMPARE(body.value("status").toString(), QStringLiteral("rejected"));
        QCOMPARE(body.value("related_entity_type").toString(), QStringLiteral("deal"));
        // The dates come back in the text they were read from, so saving an untouched edit does
        // not shift them.
        QCOMPARE(body.value("due_date").toString(), QStringLiteral("2026-03-10 15:30:00"));
        QCOMPARE(body.value("reminder_at").toString(), QStringLiteral("2026-03-10 13:30:00"));
        // The inner parentheses keep the commas of the braces from being taken as further
        // arguments of the macro.
        QCOMPARE((QList<int>{body.value("notify_bell").toInt(), body.value("notify_sms").toInt(), body.value("notify_email").toInt()}),
                 (QList<int>{1, 0, 1}));
    }

    // In an edit a cleared date has to go out as an explicit null, unlike the due_date a new task
    // leaves out, for the server to drop the value it holds.
    void clearedDatesAreSentAsNull()
    {
        TaskFormState form(storedTask());
        form.dueDate.reset();
        form.reminderAt.reset();
        const QJsonObject body = form.body();
        // A missing key would read as undefined, which isNull() does not accept, so null and
        // absent stay distinct here.
        QVERIFY(body.contains("due_date"));
        QVERIFY(body.value("due_date").isNull());
        QVERIFY(body.value("reminder_at").isNull());

        QCOMPARE(test::runTask(form.save()), std::nullopt);
        // The log is read before the GET below, which asks for the same path.
        const QList<QJsonObject> puts = test::requestsTo(m_server, QStringLiteral("/api/v1/tasks/900"));
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts.first().value("method").toString(), QStringLiteral("PUT"));
        QVERIFY(puts.first().value("body").toObject().value("due_date").isNull());
        const QJsonObject stored = test::runTask(ApiClient::instance().get(QStringLiteral("/tasks/900")));
        QVERIFY(stored.value("data").toObject().value("due_date").isNull());
        QCOMPARE(stored.value("data").toObject().value("status").toString(), QStringLiteral("rejected"));
    }

    void refusedSaveKeepsTheValues()
    {
        // This second sign-in replaces the one from init() with an account whose edit the server
        // refuses.
        QVERIFY(test::resetAndSignIn(m_server, QStringLiteral("manager@orvo.example"), QStringLiteral("manager1234")));
        TaskFormState form(storedTask());
        form.title = QStringLiteral("Changed");
        const std::optional<QString> refused = test::runTask(form.save());
        QVERIFY(refused && !refused->isEmpty());
        // A refusal ends the saving state, whereas success leaves it on.
        QVERIFY(!form.saving());
        QCOMPARE(form.title, QStringLiteral("Changed"));
    }

    void pickingRules()
    {
        const QDateTime now(QDate(2026, 3, 13), QTime(16, 42, 10));
        // With nothing stored, picking starts a day ahead at the same time: 13 March 16:42:10
        // gives 14 March 16:42:10.
        QCOMPARE(TaskFormState::pickStart(std::nullopt, now), QDateTime(QDate(2026, 3, 14), QTime(16, 42, 10)));
        const QDateTime stored(QDate(2026, 1, 2), QTime(8, 15));
        // A stored date is the start as it is, even one already past.
        QCOMPARE(TaskFormState::pickStart(stored, now), stored);
        // A cancelled time gives midnight of the picked day.
        const QDateTime midnight = TaskFormState::combine(QDate(2026, 3, 14), std::nullopt);
        QCOMPARE(TaskFormState::wireText(midnight), QStringLiteral("2026-03-14 00:00:00"));
        // The seconds of a picked time do not reach the server: 09:05:33 is sent as 09:05:00.
        QCOMPARE(TaskFormState::wireText(TaskFormState::combine(QDate(2026, 3, 14), QTime(9, 5, 33))),
                 QStringLiteral("2026-03-14 09:05:00"));
    }

    // The sheet shows an unknown assignee as "Select user", the stored status as an extra entry,
    // the notify chips from the stored values; picking another status is what is sent.
    void sheetShowsStoredValues()
    {
        TaskFormView view(storedTask());
        auto* assignee = view.findChild<QComboBox*>(QStringLiteral("taskAssigneeField"));
        // Only the display falls back to the first entry; the state still holds 999, as the last
        // check shows.
        QCOMPARE(assignee->currentIndex(), 0);
        QCOMPARE(assignee->currentText(), i18n::tr(QStringLiteral("tasks.selectUser")));
        auto* status = view.findChild<QComboBox*>(QStringLiteral("taskStatusField"));
        QCOMPARE(status->currentData().toString(), QStringLiteral("rejected"));
        QCOMPARE(status->currentText(), i18n::tr(QStringLiteral("status.rejected")));
        QVERIFY(view.findChild<Chip*>(QStringLiteral("notifyBellChip"))->isChecked());
        QVERIFY(!view.findChild<Chip*>(QStringLiteral("notifySmsChip"))->isChecked());
        QVERIFY(view.findChild<Chip*>(QStringLiteral("notifyEmailChip"))->isChecked());
        status->setCurrentIndex(0);
        // Setting the index from code does not emit activated(), which Qt keeps for a user's
        // choice, so the test emits it to act as one.
        Q_EMIT status->activated(0);
        QCOMPARE(view.state()->body().value("status").toString(), QStringLiteral("pending"));
        view.findChild<Chip*>(QStringLiteral("notifySmsChip"))->click();
        QCOMPARE(view.state()->body().value("notify_sms").toInt(), 1);
        // The other two edits must not write the shown "Select user" back over the stored
        // assignee.
        QCOMPARE(view.state()->body().value("assigned_to").toInteger(), 999);
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(TaskFormTest)
#include "test_task_form.moc"
