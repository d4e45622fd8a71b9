// The customer records page against the stand-in: what each kind's list sends, the deliveries'
// date, the status change (the record read, set and written whole), the row actions, the
// activity log's export, and the page's create button, row menu and timeline.

#include "sales_fixture.h"

#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "platform/platform.h"
#include "screens/sales/customer_records_screen.h"
#include "screens/sales/customer_records_state.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/group_header_band.h"
#include "widgets/views/segmented_switch.h"

#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

using namespace orvo;

// Lets the enum travel through the QVariant of a test data column. The macro specialises a Qt
// template, so it must stand outside any namespace, before the first use.
Q_DECLARE_METATYPE(RecordKind)

namespace {

// The choice is taken by value and so lives in the coroutine itself. The prompts below are
// ordinary lambdas that return this task, so no lambda has to stay alive while a coroutine runs.
[[nodiscard]] QCoro::Task<std::optional<QString>> answerChoice(std::optional<QString> choice) { co_return choice; }
[[nodiscard]] QCoro::Task<bool> answerYesNo(bool yes) { co_return yes; }

// Dialogs that answer as the test says and remember what they were asked.
struct ScriptedPrompts {
    // Empty stands for a dialog the user dismissed, for both kinds of status dialog.
    std::optional<QString> configuredChoice;
    std::optional<QString> statusChoice;
    // By default a deletion is confirmed and a form is closed without saving, so a test sets only
    // what differs.
    bool confirm = true;
    bool formSaves = false;
    // One entry for each time the dialog was asked, holding all the statuses it offered. An empty
    // list means it was not opened.
    QList<QList<QJsonObject>> configuredOffered;
    QList<QStringList> keysOffered;
    QStringList confirmMessages;
    // Keeps the optional as it came, so a form opened without a record can be told from one opened
    // with an empty record.
    QList<std::optional<QJsonObject>> forms;
    QStringList toasts;

    // The callbacks keep a pointer to this object, so it has to outlive the state and must not
    // move. The tests declare it before the state for that reason.
    RecordPrompts prompts()
    {
        RecordPrompts p;
        // The answer is looked up at the moment of asking, so a test may change it between two
        // calls, as the delete test does with `confirm`.
        p.pickConfiguredStatus = [this](QList<QJsonObject> statuses) {
            configuredOffered.append(statuses);
            return answerChoice(configuredChoice);
        };
        p.pickStatus = [this](QStringList keys) {
            keysOffered.append(keys);
            return answerChoice(statusChoice);
        };
        p.confirmDelete = [this](QString message) {
            confirmMessages.append(message);
            return answerYesNo(confirm);
        };
        p.openForm = [this](RecordKind, std::optional<QJsonObject> record) {
            forms.append(record);
            return answerYesNo(formSaves);
        };
        // Answers no and records nothing; no test here goes through a refund.
        p.refund = [](QJsonObject) { return answerYesNo(false); };
        p.toast = [this](QString text) { toasts.append(text); };
        return p;
    }
};

// The shared front part of the request paths of these records; `tail` begins with a slash.
QString path(const QString& tail)
{
    return QStringLiteral("/api/v1/customer-interactions") + tail;
}

// The queries of the list loads of `kind` so far.
QList<QJsonObject> listQueries(test::DevServer& server, const QString& tail)
{
    // Oldest first, in the order of the log, so last() is the newest load.
    QList<QJsonObject> queries;
    for (const QJsonObject& entry : test::requestsTo(server, path(tail)))
        queries.append(entry.value(QStringLiteral("query")).toObject());
    return queries;
}

// method + " " + path of every request since the log was last emptied.
QStringList trail(test::DevServer& server)
{
    // Keeps the order of the requests, so comparing the list checks which were sent, how many and
    // in what sequence.
    QStringList out;
    for (const QJsonObject& entry : test::requestLog(server))
        out << entry.value(QStringLiteral("method")).toString() + QLatin1Char(' ') + entry.value(QStringLiteral("path")).toString();
    return out;
}

// The list started and its first page in.
void startList(CustomerRecordsState& state)
{
    // loading() is false before the start as well, so started() is asked for too. The rows are
    // awaited separately because the callers pick from them. A failed wait returns from this
    // helper alone, with the failure recorded.
    state.list()->start();
    QTRY_VERIFY(!state.list()->loading() && state.list()->started());
    QTRY_VERIFY(!state.list()->rows().isEmpty());
}

}  // namespace

class CustomerRecordsTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init()
    {
        // Takes back the status list a former test may have set; the built-in case of statusChange
        // leaves an empty one.
        test::setStatuses(m_server, QStringLiteral("order"), std::nullopt);
        QVERIFY(test::resetAndSignIn(m_server));
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
        // Empties the log of the sign-in's requests, so the counts start at zero.
        m_server.control(QStringLiteral("clear-requests"));
    }

    void firstLoads_data()
    {
        QTest::addColumn<RecordKind>("kind");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QString>("sort");
        QTest::newRow("requests") << RecordKind::requests << "/requests" << "created_at";
        QTest::newRow("orders") << RecordKind::orders << "/orders" << "created_at";
        // Deliveries start without a sort. The empty text stands for a key that is missing from
        // the query.
        QTest::newRow("deliveries") << RecordKind::deliveries << "/deliveries" << "";
        QTest::newRow("transactions") << RecordKind::transactions << "/transactions" << "transaction_date";
        QTest::newRow("activity") << RecordKind::activityLog << "/activity-log" << "created_at";
    }

    void firstLoads()
    {
        QFETCH(RecordKind, kind);
        QFETCH(QString, tail);
        QFETCH(QString, sort);
        ScriptedPrompts prompts;
        CustomerRecordsState state(kind, prompts.prompts());
        startList(state);
        const QList<QJsonObject> queries = listQueries(m_server, tail);
        // The start must cause exactly one load, not one for the list and another for its sort or
        // filters.
        QCOMPARE(queries.size(), 1);
        const QJsonObject query = queries.first();
        QCOMPARE(query.value(QStringLiteral("page")).toString(), QStringLiteral("1"));
        QCOMPARE(query.value(QStringLiteral("limit")).toString(), QStringLiteral("25"));
        // A missing key reads as an empty string too, so this line holds for deliveries as well.
        // The next one checks that no direction is sent without a sort.
        QCOMPARE(query.value(QStringLiteral("sort")).toString(), sort);
        QCOMPARE(query.contains(QStringLiteral("order")), !sort.isEmpty());
        if (!sort.isEmpty())
            QCOMPARE(query.value(QStringLiteral("order")).toString(), QStringLiteral("desc"));
        // A chip sends its status; the deliveries sort once a column is chosen.
        if (kind != RecordKind::activityLog) {
            state.list()->chooseFilter(QStringLiteral("pending"));
            // Waits for the count to grow first; until then last() would still be the opening
            // load.
            QTRY_COMPARE(listQueries(m_server, tail).size(), 2);
            QCOMPARE(listQueries(m_server, tail).last().value(QStringLiteral("status")).toString(), QStringLiteral("pending"));
        }
        if (kind == RecordKind::deliveries) {
            state.list()->toggleSort(QStringLiteral("scheduled_date"));
            QTRY_COMPARE(listQueries(m_server, tail).size(), 3);
            QCOMPARE(listQueries(m_server, tail).last().value(QStringLiteral("sort")).toString(), QStringLiteral("scheduled_date"));
            QTRY_VERIFY(!state.list()->loading());
            QVERIFY2(!state.list()->error(), qPrintable(state.list()->error().value_or(QString())));
        }
    }

    void filtersAndDeliveryDate()
    {
        ScriptedPrompts prompts;
        CustomerRecordsState state(RecordKind::deliveries, prompts.prompts());
        startList(state);
        const QString tail = QStringLiteral("/deliveries");
        // The filters are handed over as one set. The next apply names only assigned_to, and
        // delivery_type must be gone from the query.
        state.list()->applyFilters({{QStringLiteral("delivery_type"), QStringLiteral("courier")}});
        QTRY_COMPARE(listQueries(m_server, tail).size(), 2);
        QCOMPARE(listQueries(m_server, tail).last().value(QStringLiteral("delivery_type")).toString(), QStringLiteral("courier"));
        // An apply replaces the values as a whole.
        state.list()->applyFilters({{QStringLiteral("assigned_to"), QStringLiteral("99")}});
        QTRY_COMPARE(listQueries(m_server, tail).size(), 3);
        QJsonObject query = listQueries(m_server, tail).last();
        QVERIFY(!query.contains(QStringLiteral("delivery_type")));
        QCOMPARE(query.value(QStringLiteral("assigned_to")).toString(), QStringLiteral("99"));
        QTRY_VERIFY(!state.list()->loading());
        // The chosen day goes with the filter values, from page 1; clearing it takes it away.
        state.list()->nextPage();
        state.setScheduledDate(QStringLiteral("2025-03-07"));
        // Waits for the content and not for a count, because the page change above may add a
        // request of its own.
        QTRY_VERIFY(listQueries(m_server, tail).last().contains(QStringLiteral("scheduled_date")));
        query = listQueries(m_server, tail).last();
        QCOMPARE(query.value(QStringLiteral("scheduled_date")).toString(), QStringLiteral("2025-03-07"));
        QCOMPARE(query.value(QStringLiteral("assigned_to")).toString(), QStringLiteral("99"));
        QCOMPARE(query.value(QStringLiteral("page")).toString(), QStringLiteral("1"));
        QTRY_VERIFY(!state.list()->loading());
        QCOMPARE(state.list()->rows().size(), 1);
        // Counted at this point, since the number of loads up to here is not fixed.
        const int sent = int(listQueries(m_server, tail).size());
        // An empty value clears the day. The key must then be absent, not sent empty.
        state.setScheduledDate(std::nullopt);
        QTRY_COMPARE(listQueries(m_server, tail).size(), sent + 1);
        QVERIFY(!listQueries(m_server, tail).last().contains(QStringLiteral("scheduled_date")));
    }

    void statusChange_data()
    {
        QTest::addColumn<bool>("configured");
        QTest::addColumn<QString>("sent");
        // A configured status is sent by the value its dialog returned, here "12"; a built-in one
        // by its key, "completed".
        QTest::newRow("configured statuses") << true << "12";
        QTest::newRow("built-in statuses") << false << "completed";
    }

    void statusChange()
    {
        QFETCH(bool, configured);
        QFETCH(QString, sent);
        // An empty list of configured statuses makes the change fall back on the built-in keys.
        if (!configured)
            test::setStatuses(m_server, QStringLiteral("order"), QJsonArray{});
        ScriptedPrompts prompts;
        // Both dialogs have an answer ready, so it is the state that decides which is asked. The
        // offered lists show which one it was.
        prompts.configuredChoice = QStringLiteral("12");
        prompts.statusChoice = QStringLiteral("completed");
        CustomerRecordsState state(RecordKind::orders, prompts.prompts());
        startList(state);
        // The order whose date-times carry an offset: they are written in UTC. ("Z" times keep
        // their clock time.)
        const qint64 id = configured ? 5004 : 5005;
        // Taken before the change, as the measure for what must be written back unaltered.
        const QJsonObject before = test::storedRecord(QStringLiteral("orders"), id);
        const QString createdAt = before.value(QStringLiteral("created_at")).toString();
        // Checks the seed itself: the two orders cover the two time forms only as long as one ends
        // in an offset and the other in Z.
        QVERIFY(configured ? createdAt.endsWith(QStringLiteral("+04:00")) : createdAt.endsWith(QLatin1Char('Z')));
        // With the offset, 13:45:10+04:00 becomes 09:45:10, four hours earlier. With Z, the text
        // is cut: left(10) is the date and mid(11, 8) the time after the T, so
        // 2025-02-20T09:45:10Z would give 2025-02-20 09:45:10.
        const QString written = configured ? QStringLiteral("2025-02-20 09:45:10") : createdAt.left(10) + QLatin1Char(' ') + createdAt.mid(11, 8);
        const QString one = QStringLiteral("/customer-interactions/orders/%1").arg(id);
        m_server.control(QStringLiteral("clear-requests"));
        // The row carries nothing but its id, so all other fields of the written body must come
        // from the record that is read.
        test::runTask(state.changeStatus(QJsonObject{{QStringLiteral("id"), id}}));
        QCOMPARE(prompts.configuredOffered.size(), configured ? 1 : 0);
        const QList<QStringList> builtIn{{QStringLiteral("pending"), QStringLiteral("completed"), QStringLiteral("canceled")}};
        // The built-in dialog offers these three keys in this order, and is not opened at all when
        // statuses are configured.
        QCOMPARE(prompts.keysOffered, configured ? QList<QStringList>() : builtIn);
        if (configured)
            QCOMPARE(prompts.configuredOffered.first().first().value(QStringLiteral("status_name")).toString(), QStringLiteral("New"));
        // The order matters: the statuses come first so the user can choose, the record is read
        // only after the choice, and the list reloads after the write.
        QCOMPARE(trail(m_server), (QStringList{QStringLiteral("GET /api/v1/customer-interactions/statuses"),
                                               QStringLiteral("GET /api/v1") + one, QStringLiteral("PUT /api/v1") + one,
                                               QStringLiteral("GET /api/v1/customer-interactions/orders")}));
        const QJsonObject body = test::bodiesSent(m_server, QStringLiteral("PUT"), one).first();
        QCOMPARE(body.value(QStringLiteral("status")).toString(), sent);
        QCOMPARE(body.value(QStringLiteral("created_at")).toString(), written);
        // Items and total go back as they were stored; a body with the status alone would fail
        // here.
        QCOMPARE(body.value(QStringLiteral("items")), before.value(QStringLiteral("items")));
        QCOMPARE(body.value(QStringLiteral("total_amount")), before.value(QStringLiteral("total_amount")));
        // The same set of keys on both sides: the write neither drops a field nor adds one.
        QCOMPARE(body.keys(), before.keys());
        const QJsonObject reload = listQueries(m_server, QStringLiteral("/orders")).last();
        QCOMPARE(reload.value(QStringLiteral("page")).toString(), QStringLiteral("1"));
        // A successful change says nothing; the reloaded list is its only sign.
        QVERIFY(prompts.toasts.isEmpty());

        QVERIFY(prompts.toasts.isEmpty());
    }

    void statusChangeStops_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QStringList>("trail");
        const QString statuses = QStringLiteral("GET /api/v1/customer-interactions/statuses");
        const QString read = QStringLiteral("GET /api/v1/customer-interactions/orders/5010");
        // Dismissing the dialog ends the change right after the statuses were fetched: no read, no
        // write, no message.
        QTest::newRow("dismissed") << "dismiss" << "" << QStringList{statuses};
        // An answer that reports success but has no data must not lead to a write. There is no
        // server text to show, so the general "Error" appears.
        QTest::newRow("no data") << "no data" << "Error" << QStringList{statuses, read};
        QTest::newRow("refused read") << "refused read" << "Boom" << QStringList{statuses, read};
        // The read succeeds and only the write is refused, so all three requests are in the trail
        // but no reload follows.
        QTest::newRow("refused write") << "refused write" << "You do not have permission to do this"
                                       << QStringList{statuses, read, QStringLiteral("PUT /api/v1/customer-interactions/orders/5010")};
    }

    void statusChangeStops()
    {
        QFETCH(QString, how);
        QFETCH(QString, toast);
        QFETCH(QStringList, trail);
        // This account may read orders but not change them. An answer planted for the order's path
        // would not do, since the read comes first and would use it up.
        if (how == QLatin1String("refused write"))
            QVERIFY(test::resetAndSignIn(m_server, QStringLiteral("sales@orvo.example"), QStringLiteral("sales1234")));
        ScriptedPrompts prompts;
        prompts.configuredChoice = how == QLatin1String("dismiss") ? std::nullopt : std::optional<QString>(QStringLiteral("15"));
        prompts.statusChoice = prompts.configuredChoice;
        CustomerRecordsState state(RecordKind::orders, prompts.prompts());
        // The list is loaded before the log is emptied and the answers are planted, so the trail
        // holds the status change alone.
        startList(state);
        m_server.control(QStringLiteral("clear-requests"));
        if (how == QLatin1String("no data"))
            test::plantAnswer(m_server, QStringLiteral("/orders/5010"), {{QStringLiteral("success"), true}});
        if (how == QLatin1String("refused read"))
            test::plantAnswer(m_server, QStringLiteral("/orders/5010"),
                              {{QStringLiteral("success"), false}, {QStringLiteral("error"), QStringLiteral("Boom")}}, 500);
        test::runTask(state.changeStatus(QJsonObject{{QStringLiteral("id"), 5010}}));
        // The leading :: picks the helper function; the local variable of the same name hides it
        // here.
        QCOMPARE(::trail(m_server), trail);
        // At most one message, and none at all for a dismissed dialog.
        QCOMPARE(prompts.toasts, toast.isEmpty() ? QStringList{} : QStringList{toast});
    }

    void editReadsTheRecordFirst()
    {
        ScriptedPrompts prompts;
        prompts.formSaves = true;
        CustomerRecordsState state(RecordKind::orders, prompts.prompts());
        startList(state);
        m_server.control(QStringLiteral("clear-requests"));
        // The row holds a false order number and no currency, so the form can show USD and items
        // only if it was given the record read from the server.
        test::runTask(state.edit(QJsonObject{{QStringLiteral("id"), 5001}, {QStringLiteral("order_number"), QStringLiteral("row")}}));
        QCOMPARE(prompts.forms.size(), 1);
        QCOMPARE(prompts.forms.first().value_or(QJsonObject()).value(QStringLiteral("currency")).toString(), QStringLiteral("USD"));
        QVERIFY(prompts.forms.first()->value(QStringLiteral("items")).isArray());
        // The read comes first, and the reload follows because the form answered that it saved.
        QCOMPARE(trail(m_server), (QStringList{QStringLiteral("GET /api/v1/customer-interactions/orders/5001"),
                                               QStringLiteral("GET /api/v1/customer-interactions/orders")}));

        // A refused read opens nothing and reloads nothing.
        m_server.control(QStringLiteral("clear-requests"));
        // Planted after the first edit is complete, so it meets the second read.
        test::plantAnswer(m_server, QStringLiteral("/orders/5001"),
                          {{QStringLiteral("success"), false}, {QStringLiteral("error"), QStringLiteral("Gone")}}, 404);
        test::runTask(state.edit(QJsonObject{{QStringLiteral("id"), 5001}}));
        // Still the one form from the first edit; the refused read shows the server's text
        // instead.
        QCOMPARE(prompts.forms.size(), 1);
        QCOMPARE(prompts.toasts, QStringList{QStringLiteral("Gone")});
        QCOMPARE(trail(m_server).size(), 1);
    }

    void editAfterThePageClosed()
    {
        ScriptedPrompts prompts;
        // On the heap so that the test can delete it while an edit is running. The prompts stay on
        // the stack and outlive it.
        auto* state = new CustomerRecordsState(RecordKind::orders, prompts.prompts());
        // Keeps the read unanswered for 300 ms, so the state is gone before the record arrives.
        m_server.control(QStringLiteral("delay-next"), {{QStringLiteral("ms"), 300}, {QStringLiteral("path"), QStringLiteral("/orders/5001")}});
        // The task is kept and not awaited; the edit has begun and is waiting for its read.
        QCoro::Task<> editing = state->edit(QJsonObject{{QStringLiteral("id"), 5001}});
        delete state;
        // The edit runs to its end without its state. It has to notice that before it opens a form
        // or shows a message, and both lists must stay empty.
        test::runTask(std::move(editing));
        QVERIFY(prompts.forms.isEmpty());
        QVERIFY(prompts.toasts.isEmpty());
    }

    void convertTellsAndReloads()
    {
        ScriptedPrompts prompts;
        CustomerRecordsState state(RecordKind::requests, prompts.prompts());
        startList(state);
        // Starts from page 2, so that page 1 at the end proves the reload went back to the
        // beginning.
        state.list()->nextPage();
        QTRY_COMPARE(state.list()->page(), qint64(2));
        QTRY_VERIFY(!state.list()->loading());
        m_server.control(QStringLiteral("clear-requests"));
        test::runTask(state.convert(QJsonObject{{QStringLiteral("id"), 7010}}));
        QCOMPARE(trail(m_server), (QStringList{QStringLiteral("POST /api/v1/customer-interactions/requests/7010/convert"),
                                               QStringLiteral("GET /api/v1/customer-interactions/requests")}));
        QCOMPARE(prompts.toasts, QStringList{QStringLiteral("Done")});
        QCOMPARE(state.list()->page(), qint64(1));
        QVERIFY(asBool(test::storedRecord(QStringLiteral("requests"), 7010).value(QStringLiteral("is_converted_to_order"))));
        // A second conversion is refused: its text, no reload.
        m_server.control(QStringLiteral("clear-requests"));
        test::runTask(state.convert(QJsonObject{{QStringLiteral("id"), 7010}}));
        // One request: the refused conversion, with no reload after it.
        QCOMPARE(trail(m_server).size(), 1);
        QCOMPARE(prompts.toasts.last(), QStringLiteral("The request is already converted"));
    }

    void deleteAsksWithTheRowLabel()
    {
        ScriptedPrompts prompts;
        prompts.confirm = false;
        CustomerRecordsState state(RecordKind::transactions, prompts.prompts());
        startList(state);
        const QJsonObject row = state.list()->rows().first();
        const QString label = rowLabelOf(RecordKind::transactions, row);
        // Makes sure the label has more than one part, so the comparison below is not made with a
        // bare number.
        QVERIFY(label.contains(QStringLiteral(" · ")));
        m_server.control(QStringLiteral("clear-requests"));
        test::runTask(state.remove(row, label));
        // The label reaches the dialog as its message, with nothing added.
        QCOMPARE(prompts.confirmMessages, QStringList{label});
        // Refusing the question must leave the log empty, without even a reload.
        QVERIFY(trail(m_server).isEmpty());
        // The same state and row again; the script is asked anew, and this time the deletion and
        // the reload go out.
        prompts.confirm = true;
        test::runTask(state.remove(row, label));
        const QString one = QStringLiteral("/api/v1/customer-interactions/transactions/%1").arg(asInt(row.value(QStringLiteral("id"))));
        QCOMPARE(trail(m_server), (QStringList{QStringLiteral("DELETE ") + one, QStringLiteral("GET /api/v1/customer-interactions/transactions")}));
    }

    void exportSendsTheFiltersOnly()
    {
        // The cast is unchecked and relies on the fixture having registered its fake as the file
        // dialogs.
        auto* dialogs = static_cast<test::FakeFileDialogs*>(platform::Registry::fileDialogs());
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("saved.csv"));
        // The path the fake returns as the user's choice; an empty one means the dialog was
        // cancelled. The temporary folder is removed with `dir`.
        dialogs->nextSave = target;
        ScriptedPrompts prompts;
        CustomerRecordsState state(RecordKind::activityLog, prompts.prompts());
        startList(state);
        // Filter and search are both set, so that the missing search in the export's query means
        // something.
        state.list()->applyFilters({{QStringLiteral("category"), QStringLiteral("orders")}});
        state.list()->setSearchTextNow(QStringLiteral("ORD"));
        QTRY_VERIFY(!state.list()->loading());
        m_server.control(QStringLiteral("clear-requests"));
        test::runTask(state.exportActivityLog());
        const QList<QJsonObject> sent = test::requestsTo(m_server, path(QStringLiteral("/activity-log/export")));
        QCOMPARE(sent.size(), 1);
        QJsonObject query = sent.first().value(QStringLiteral("query")).toObject();
        query.remove(QStringLiteral("token"));  // downloads carry the token in the query as well
        // The whole query is compared, so a search, page, limit or sort sent along would fail the
        // test.
        QCOMPARE(query, (QJsonObject{{QStringLiteral("category"), QStringLiteral("orders")}}));
        // The suggested name uses the UTC date, so the expected one is built from UTC as well and
        // not from local time.
        QCOMPARE(dialogs->lastSuggestedName, QStringLiteral("activity-log-%1.csv").arg(QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate)));
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        QVERIFY(bytes.startsWith("created_at,activity_type,category"));
        QVERIFY(bytes.contains("\r\n"));  // as the server wrote it
        QCOMPARE(prompts.toasts, QStringList{QStringLiteral("Done")});

        // A cancelled dialog: nothing said; a refused download: its text and no dialog.
        dialogs->nextSave.clear();
        test::runTask(state.exportActivityLog());
        // Still the one "Done" from the first export.
        QCOMPARE(prompts.toasts.size(), 1);
        // Remembers how often a dialog was opened. The count must stay the same after a refusal,
        // so the download has to come before the question where to save.
        const int opened = dialogs->opened;
        test::plantAnswer(m_server, QStringLiteral("/activity-log/export"),
                          {{QStringLiteral("success"), false}, {QStringLiteral("error"), QStringLiteral("No export today")}}, 403);
        test::runTask(state.exportActivityLog());
        QCOMPARE(dialogs->opened, opened);
        QCOMPARE(prompts.toasts.size(), 2);
        // Looks for the server's text within the message, which leaves room for words around it.
        QVERIFY2(prompts.toasts.last().contains(QStringLiteral("No export today")), qPrintable(prompts.toasts.last()));
    }

    // ----- the page ------------------------------------------------------------------------------

    void createButtonByRight_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("shown");
        QTest::newRow("author") << test::kDemoEmail << test::kDemoPassword << true;
        // This account can see the orders but not create, edit or delete them, so the button is
        // hidden and the menu shrinks to "View".
        QTest::newRow("sales clerk") << "sales@orvo.example" << "sales1234" << false;
    }

    void createButtonByRight()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, shown);
        QVERIFY(test::resetAndSignIn(m_server, email, password));
        // Set again after the second sign-in, because the menu texts are compared in English.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
        auto window = test::makeWindow({1200, 800});
        auto* page = new CustomerRecordsScreen(RecordKind::orders, window.get());
        page->resize(window->size());
        page->show();
        auto* create = page->findChild<QPushButton*>(QStringLiteral("recordsCreate"));
        QVERIFY(create);
        // isVisibleTo asks whether the button would show with its page, so the result does not
        // depend on the window being on screen.
        QCOMPARE(create->isVisibleTo(page), shown);
        QTRY_VERIFY(!page->state()->list()->rows().isEmpty());
        // The menu offers what the rights allow when it opens.
        page->openRowMenu(page->state()->list()->rows().first(), page->mapToGlobal(QPoint(100, 100)));
        // Looked up after openRowMenu, which creates or fills it. The texts are read only once it
        // is visible.
        QMenu* menu = page->findChild<QMenu*>(QStringLiteral("recordRowMenu"));
        QTRY_VERIFY(menu && menu->isVisible());
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << action->text();
        // Compares the entries together with their order; an entry without its right is left out
        // and not merely disabled.
        QCOMPARE(texts, shown ? (QStringList{"View", "Edit", "Change status", "Delete"}) : QStringList{"View"});
        // Closes the popup before the page goes away.
        menu->close();
    }

    void timelineWithoutAnotherLoad()
    {
        auto window = test::makeWindow({1200, 900});
        auto* page = new CustomerRecordsScreen(RecordKind::activityLog, window.get());
        page->resize(window->size());
        page->show();
        QTRY_VERIFY(!page->state()->list()->rows().isEmpty());
        QTRY_VERIFY(!page->state()->list()->loading());
        // The table has no day headers, so those found later come from the switch.
        QVERIFY(page->findChildren<GroupHeaderBand*>().isEmpty());
        m_server.control(QStringLiteral("clear-requests"));
        auto* views = page->findChild<SegmentedSwitch*>(QStringLiteral("activityViewSwitch"));
        // Segment 1 is the timeline and segment 0 the table. The click goes to the middle of the
        // segment, so it holds for any width.
        QTest::mouseClick(views, Qt::LeftButton, {}, views->segmentRect(1).center());
        QVERIFY(page->state()->timeline());
        // Collects the labels anew on each call, as the retry below needs while the timeline is
        // still being built.
        const auto headers = [&page] {
            QStringList labels;
            for (auto* band : page->findChildren<GroupHeaderBand*>())
                labels << band->label();
            return labels;
        };
        // A count of one: entries of the same day share a single header. The retry waits for the
        // bands, and the checks after it can then read them at once.
        QTRY_COMPARE(headers().count(QStringLiteral("Today")), 1);
        QCOMPARE(headers().count(QStringLiteral("Yesterday")), 1);
        // The newest day comes first.
        QCOMPARE(headers().first(), QStringLiteral("Today"));
        QTest::mouseClick(views, Qt::LeftButton, {}, views->segmentRect(0).center());
        QVERIFY(!page->state()->timeline());
        // Back in the first view the list has its table again.
        QVERIFY(page->list()->table());
        // The switching made no request: the ping that marks the end is the only one.
        test::runTask(ApiClient::instance().ping());
        // The ping is sent last, so a load caused by either switch would stand before it in the
        // log.
        QCOMPARE(trail(m_server), QStringList{QStringLiteral("GET /api/v1/app/ping")});
    }
};

// Defines main() for this test program; the .moc include that follows brings in the code for the
// class with Q_OBJECT above.
QTEST_MAIN(CustomerRecordsTest)
#include "test_customer_records.moc"
