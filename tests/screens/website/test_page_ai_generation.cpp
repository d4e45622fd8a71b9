// The editor's assistant run against the stand-in, its timers on a fake clock: nothing to send,
// the new untitled page created unpublished before the job, the bodies in their order and "mode",
// the status line while the job runs, each way a job ends, refusals and broken answers ending the
// run with a message, the deadline ending it silently, one page for a double click, and no more
// questions once the editor closed.

#include "app_fixture.h"
#include "fake_clock.h"
#include "task_runner.h"
#include "website_ai_probe.h"

#include "api/api_client.h"
#include "screens/website/page_ai_generation.h"
#include "i18n/l10n.h"
#include "i18n/website_table.h"

#include <QCoroSignal>
#include <QJsonArray>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

using namespace orvo;

namespace {

// Written out rather than looked up, so a changed English text fails the comparison. The seconds
// are appended to it, as in "... (7s)".
const QString kWorking = QStringLiteral("The assistant is working on your page...");

// Holds the success alert open until it opens.
class Gate : public QObject {
    Q_OBJECT
public:
    // The signal is not remembered. An open() before heldAlert waits would be lost, so the test
    // opens the gate only after the result has arrived.
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

// Takes the QPointer by value, so the coroutine keeps its own copy across the wait. If the gate is
// already gone it returns at once and holds nothing.
QCoro::Task<> heldAlert(QPointer<Gate> gate)
{
    if (gate)
        co_await qCoro(gate.data(), &Gate::opened);
}

// The editor as the run sees it: its fields, and what the run told it.
struct Editor {
    // The run reads these through options.fields, which returns a copy on each call, so a test may
    // change them between steps.
    PageAiFields fields;
    // Declared before run because options.clock points at it. Members are destroyed in reverse
    // order, so the clock outlives the run.
    test::FakeClock clock;
    // Held by pointer so that a test can destroy the run while one of its requests is still out.
    std::unique_ptr<PageAiGeneration> run;
    QStringList messages;
    QStringList statuses;
    QList<PageAiResult> results;

    // Wires the run to this object. The lambdas capture this, so an Editor has to stay where it
    // was built. The connections have no receiver and last as long as the run.
    Editor()
    {
        PageAiGenerationOptions options;
        options.fields = [this] { return fields; };
        // The editor's slug rule, as far as these titles need it.
        options.slugify = [](const QString& title) {
            // Lower case comes first because the pattern below keeps only a-z. "AI Page" becomes
            // "ai page" and then "ai-page", while a title with no Latin letters or digits ends up
            // empty.
            QString slug = title.toLower().trimmed();
            slug.remove(QRegularExpression(QStringLiteral("[^a-z0-9\\s-]")));
            // A whole stretch of blanks gives a single hyphen.
            return slug.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral("-"));
        };
        options.clock = &clock;
        run = std::make_unique<PageAiGeneration>(options);
        QObject::connect(run.get(), &PageAiGeneration::failed, [this](const QString& m) { messages.append(m); });
        QObject::connect(run.get(), &PageAiGeneration::statusChanged, [this](const QString& s) { statuses.append(s); });
        QObject::connect(run.get(), &PageAiGeneration::resultReady, [this](const PageAiResult& r) { results.append(r); });
        // Writing the id back lets the run find an existing page the next time it asks for the
        // fields, and gives the tests the id to look for.
        QObject::connect(run.get(), &PageAiGeneration::pageCreated, [this](qint64 id) { fields.pageId = id; });
        // The filled-in title and slug land in the fields even when the creation that follows is
        // refused.
        QObject::connect(run.get(), &PageAiGeneration::titleFilled, [this](const QString& t, const QString& s) {
            fields.title = t;
            fields.slug = s;
        });
    }

    // Two seconds on, and the question they bring answered (the next one armed, or the run over).
    bool step()
    {
        // Only the timers are fake. The request this fires goes to the server in real time.
        clock.advance(PageAiGeneration::kPollMs);
        // An armed poll timer means the answer was handled and the job goes on; a run no longer
        // busy means it ended. False means neither happened within ten real seconds.
        return QTest::qWaitFor([this] { return clock.pending(PageAiGeneration::kPollTimer) || !run->busy(); }, 10000);
    }
};

}  // namespace

// One server process serves all the tests, and init() puts its state back before each. Every test
// builds its own Editor, so no clock or run carries over.
class PageAiGenerationTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

    // Sets how the next job will end, so it has to be called before generate() starts that job.
    void queueEnd(const QString& end) { test::controlOk(m_server, "website-ai-next", {{"end", end}}); }
    // Returns the questions about a page's jobs, in log order. The prefix ends in a slash, so the
    // POST that starts a job, whose path stops at "ai-generate", is not counted.
    QList<QJsonObject> polls(qint64 page)
    {
        QList<QJsonObject> out;
        const QString prefix = QStringLiteral("/api/v1/website/pages/%1/ai-generate/").arg(page);
        for (const QJsonObject& r : test::requestLog(m_server))
            if (r.value("path").toString().startsWith(prefix))
                out.append(r);
        return out;
    }

private Q_SLOTS:
    // A failure here makes Qt Test skip every test function, so none of them runs without a
    // server.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init()
    {
        // English is needed because many expected messages are literals, and one test switches the
        // language on its way.
        QVERIFY(test::resetInEnglish(m_server));
        test::controlOk(m_server, "website-reset");
        test::controlOk(m_server, "website-ai-reset");
        // Comes last so that each test starts with an empty log. Some tests compare the size of
        // the whole log, not just the requests to one path.
        test::controlOk(m_server, "clear-requests");
    }

    void nothingToSend_data()
    {
        QTest::addColumn<QString>("prompt");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << " \n\t ";
    }
    // The fields hold no page id either, so the empty log also shows that the prompt is checked
    // before a page is created.
    void nothingToSend()
    {
        QFETCH(QString, prompt);
        Editor editor;
        editor.fields.prompt = prompt;
        test::runTask(editor.run->generate());
        QCOMPARE(editor.messages, QStringList{"Write an instruction for the assistant"});
        QVERIFY(!editor.run->busy());
        QVERIFY(test::requestLog(m_server).isEmpty());
    }

    // No ending is queued, so the job takes the server's default course: three answers while it
    // works, then a styled result on the fourth question.
    void untitledPageIsCreatedThenGenerated()
    {
        Editor editor;
        // The outer blanks must be gone in the body that starts the job.
        editor.fields.prompt = "  A bakery  ";
        editor.fields.mediaSummary = "Media files:\n- /uploads/a.png (a.png)";
        auto gate = std::make_unique<Gate>();
        QPointer<Gate> held(gate.get());
        // The run awaits this task after delivering its result, which keeps running() true until
        // the gate opens.
        editor.run->setResultShown([held] { return heldAlert(held); });
        // The task ends once the job is started, not when the job ends. From there the fake clock
        // drives the questions.
        test::runTask(editor.run->generate());

        const QList<QJsonObject> created = test::sent(m_server, "POST", "/website/pages");
        QCOMPARE(created.size(), 1);
        // Compared as text because the order of the keys matters here, and a parsed QJsonObject
        // would sort them.
        QCOMPARE(created.first().value("body_text").toString(),
                 QStringLiteral(R"({"title":"AI Page","slug":"ai-page","html_code":"","css_code":"","js_code":"","is_published":false})"));
        QVERIFY(editor.fields.pageId.has_value());
        const qint64 id = *editor.fields.pageId;
        QCOMPARE((QStringList{editor.fields.title, editor.fields.slug}), (QStringList{"AI Page", "ai-page"}));
        QVERIFY(editor.run->createdPage());
        const QList<QJsonObject> started = test::sent(m_server, "POST", QStringLiteral("/website/pages/%1/ai-generate").arg(id));
        QCOMPARE(started.size(), 1);
        // The "js" delimiter is needed because the text holds a parenthesis followed by a quote
        // after a.png, which would close a plain raw string. The \n is the two-character JSON
        // escape, not a line break.
        QCOMPARE(started.first().value("body_text").toString(),
                 QString::fromUtf8(R"js({"user_prompt":"A bakery","media_summary":"Media files:\n- /uploads/a.png (a.png)",)js"
                                   R"js("mode":"generate","current_code":{"html":"","css":"","js":""}})js"));
        QVERIFY(editor.run->running());
        QCOMPARE(editor.run->status(), kWorking);
        // No question before two seconds have passed.
        QVERIFY(polls(id).isEmpty());
        // Plain numbers instead of the constants, so that a change to either interval shows up
        // here.
        QCOMPARE(editor.clock.starts(PageAiGeneration::kPollTimer), QList<int>{2000});
        QCOMPARE(editor.clock.starts(PageAiGeneration::kDeadlineTimer), QList<int>{600000});

        // "7" as text, then 7.9, then no seconds at all.
        QVERIFY(editor.step());
        QCOMPARE(editor.run->status(), kWorking + " (7s)");
        QVERIFY(editor.step());
        // 7.9 is cut to 7, not rounded to 8.
        QCOMPARE(editor.run->status(), kWorking + " (7s)");
        // The seconds in the page's language's unit.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("ru")));
        QVERIFY(editor.step());
        // The formatted status may hold a no-break space between number and unit, so it is turned
        // into a plain one before comparing. Missing seconds count as 0.
        QCOMPARE(QString(editor.run->status()).replace(QChar(0x00A0), QLatin1Char(' ')), i18n::trW(QStringLiteral("wp.assistantWorking")) + " (0 с)");
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
        QCOMPARE(polls(id).size(), 3);

        // Not step(), which waits for a next question or the end of the run: the held alert delays
        // that end, so the result itself is awaited.
        editor.clock.advance(PageAiGeneration::kPollMs);
        QTRY_COMPARE(editor.results.size(), 1);
        QVERIFY(editor.results.first().html.contains("A bakery"));
        QVERIFY(editor.results.first().globalStyle.has_value());
        // Running until the success alert is dismissed.
        QVERIFY(editor.run->running());
        gate->open();
        QTRY_VERIFY(!editor.run->running());
        QVERIFY(!editor.run->busy());
        QVERIFY(editor.messages.isEmpty());
        // The deadline has to be cancelled with the run, or it would still fire ten minutes after
        // the start.
        QVERIFY(!editor.clock.pending(PageAiGeneration::kDeadlineTimer));
    }

    void modeAndCode_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("mode");
        // HTML of blanks alone counts as no page yet, so the mode is "generate".
        QTest::newRow("blank html") << " \n " << "generate";
        QTest::newRow("html") << "<p>Old</p>" << "modify";
    }
    // The page already has an id, so no creation may come before the job.
    void modeAndCode()
    {
        QFETCH(QString, html);
        QFETCH(QString, mode);
        Editor editor;
        editor.fields.pageId = 1;
        editor.fields.title = "Home";
        editor.fields.html = html;
        editor.fields.css = " p { } ";
        editor.fields.js = "x();";
        editor.fields.prompt = "Rewrite";
        test::runTask(editor.run->generate());
        QVERIFY(test::sent(m_server, "POST", "/website/pages").isEmpty());
        const QList<QJsonObject> started = test::sent(m_server, "POST", "/website/pages/1/ai-generate");
        QCOMPARE(started.size(), 1);
        const QJsonObject body = started.first().value("body").toObject();
        QCOMPARE(body.value("mode").toString(), mode);
        // The code goes out untrimmed, even the blank HTML that was treated as empty when the mode
        // was chosen.
        QCOMPARE(body.value("current_code").toObject(), (QJsonObject{{"html", html}, {"css", " p { } "}, {"js", "x();"}}));
        QVERIFY(!editor.run->createdPage());
        // The job is still unfinished here. Closing stops its timers before the Editor goes away.
        editor.run->editorClosed();
    }

    void endings_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message");  // empty: a result
        // Compared only when a result arrives, so its value in the error rows has no effect.
        QTest::addColumn<bool>("styled");
        QTest::newRow("done with style") << "styled" << "" << true;
        QTest::newRow("done without style") << "done" << "" << false;
        QTest::newRow("error with text") << "error" << "The assistant could not write this page" << false;
        // An error that brings no text falls back to the general "AI error".
        QTest::newRow("error without text") << "error-bare" << "AI error" << false;
    }
    void endings()
    {
        QFETCH(QString, end);
        QFETCH(QString, message);
        QFETCH(bool, styled);
        queueEnd(end);
        Editor editor;
        editor.fields.pageId = 2;
        editor.fields.prompt = "Make it";
        test::runTask(editor.run->generate());
        // Three answers while the job works and one that ends it. A step after the end would
        // return true at once, since the run is no longer busy.
        for (int i = 0; i < 4; ++i)
            QVERIFY(editor.step());
        QVERIFY(!editor.run->busy());
        QVERIFY(!editor.run->running());
        // Each ending gives either one message or one result, never both.
        QCOMPARE(editor.messages, message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(editor.results.size(), message.isEmpty() ? 1 : 0);
        if (!editor.results.isEmpty())
            QCOMPARE(editor.results.first().globalStyle.has_value(), styled);
        QVERIFY(!editor.clock.pending(PageAiGeneration::kPollTimer));
    }

    void failuresEndTheRunWithAMessage_data()
    {
        QTest::addColumn<QString>("failing");  // "create", "start", "start-no-job", "poll", "done-no-data"
        // For the refusals this text is both planted in the answer and expected back. For the two
        // broken answers it is the run's own fallback.
        QTest::addColumn<QString>("message");
        QTest::newRow("creation refused") << "create" << "No right to create pages";
        QTest::newRow("start refused") << "start" << "The assistant is busy";
        QTest::newRow("start without job id") << "start-no-job" << "AI error";
        QTest::newRow("poll refused") << "poll" << "Job lost";
        QTest::newRow("done without data") << "done-no-data" << "AI error";
    }
    void failuresEndTheRunWithAMessage()
    {
        QFETCH(QString, failing);
        QFETCH(QString, message);
        Editor editor;
        editor.fields.prompt = "Make it";
        editor.fields.title = "Prices";
        // Answers for the creation and the start are planted before generate(), which makes both
        // requests within one call.
        if (failing == "create")
            test::plantAnswer(m_server, "/website/pages", {{"success", false}, {"error", message}}, 403);
        if (failing == "start")
            test::plantAnswer(m_server, "/ai-generate", {{"success", false}, {"error", message}}, 503);
        if (failing == "start-no-job")
            test::plantAnswer(m_server, "/ai-generate", {{"success", true}});
        test::runTask(editor.run->generate());
        // The question's path ends in the job id, which exists only after the start, so these
        // answers are planted between generate() and the first step.
        if (failing == "poll" || failing == "done-no-data") {
            const QJsonObject planted = failing == "poll" ? QJsonObject{{"success", false}, {"error", message}}
                                                          : QJsonObject{{"success", true}, {"status", "done"}};
            test::plantAnswer(m_server, "/" + test::lastAiJobId(m_server), planted, failing == "poll" ? 404 : 200);
            QVERIFY(editor.step());
        }
        // Comparing the whole list also catches a failure reported twice.
        QCOMPARE(editor.messages, QStringList{message});
        QVERIFY(!editor.run->busy());
        QVERIFY(!editor.run->running());
        QVERIFY(editor.results.isEmpty());
        QVERIFY(!editor.clock.pending(PageAiGeneration::kPollTimer));
        QVERIFY(!editor.clock.pending(PageAiGeneration::kDeadlineTimer));
        // A refused creation starts nothing; the filled-in slug stays in its field.
        if (failing == "create") {
            QCOMPARE(editor.fields.slug, QStringLiteral("prices"));
            QVERIFY(!editor.fields.pageId);
            QVERIFY(!editor.run->createdPage());
            // The single request is the refused POST itself: no job was started after it.
            QCOMPARE(test::requestLog(m_server).size(), 1);
        } else {
            // These failures come after the creation succeeded, so the page remains and the run
            // still reports it.
            QVERIFY(editor.run->createdPage());
        }
    }

    void titleWithoutLatinLettersIsSentWithAnEmptySlug()
    {
        Editor editor;
        // The slug rule removes all of these letters. The run sends the empty slug and leaves the
        // refusal to the server.
        editor.fields.title = "Գլխավոր";
        editor.fields.prompt = "Make it";
        test::runTask(editor.run->generate());
        const QList<QJsonObject> created = test::sent(m_server, "POST", "/website/pages");
        QCOMPARE(created.size(), 1);
        QCOMPARE(created.first().value("body").toObject().value("slug").toString(), QString());
        // The stand-in, like the service, refuses it; its text is shown.
        QCOMPARE(editor.messages, QStringList{"Slug can only contain letters, numbers and hyphens"});
    }

    void deadlineEndsSilently()
    {
        queueEnd("never");
        Editor editor;
        editor.fields.pageId = 1;
        editor.fields.prompt = "Forever";
        test::runTask(editor.run->generate());
        // The first question, at two seconds, shows the job alive before the long jump.
        QVERIFY(editor.step());
        QVERIFY(editor.run->running());
        // The rest of the ten minutes in one go: the question then under way is the last.
        editor.clock.advance(PageAiGeneration::kDeadlineMs - PageAiGeneration::kPollMs);
        // The last answer travels in real time, so the end has to be waited for.
        QTRY_VERIFY(!editor.run->busy());
        QVERIFY(!editor.run->running());
        QVERIFY(editor.messages.isEmpty());
        QVERIFY(editor.results.isEmpty());
        QVERIFY(!editor.clock.pending(PageAiGeneration::kPollTimer));
        // One question from step() and one from the jump. The jump passes many poll intervals, but
        // the next question is armed only after an answer, which cannot arrive while the clock is
        // being advanced.
        QCOMPARE(polls(1).size(), 2);
    }

    void doubleClickCreatesOnePage()
    {
        Editor editor;
        editor.fields.prompt = "Once";
        QSignalSpy running(editor.run.get(), &PageAiGeneration::runningChanged);
        // start() returns at once with the run already busy, and that flag is what turns the
        // second call away.
        editor.run->start();
        QVERIFY(editor.run->busy());
        editor.run->start();
        QTRY_COMPARE(running.size(), 1);
        // An armed poll timer means the job was accepted, so pages and jobs can now be counted.
        QTRY_VERIFY(editor.clock.pending(PageAiGeneration::kPollTimer));
        QCOMPARE(test::sent(m_server, "POST", "/website/pages").size(), 1);
        QCOMPARE(test::controlOk(m_server, "website-ai-jobs").value("data").toArray().size(), 1);
        editor.run->editorClosed();
    }

    void closingTheEditorStopsPolling()
    {
        Editor editor;
        editor.fields.pageId = 1;
        editor.fields.prompt = "Stop";
        test::runTask(editor.run->generate());
        QVERIFY(editor.step());
        // Attached after the run began, so it records only what closing and the later calls
        // announce, which must be nothing.
        QSignalSpy running(editor.run.get(), &PageAiGeneration::runningChanged);
        editor.run->editorClosed();
        QVERIFY(!editor.clock.pending(PageAiGeneration::kPollTimer));
        QVERIFY(!editor.clock.pending(PageAiGeneration::kDeadlineTimer));
        // Time enough for thirty more questions at two seconds each.
        editor.clock.advance(60000);
        QCOMPARE(polls(1).size(), 1);
        // A closed editor stays closed for the run: neither entry point may start another job, and
        // neither shows a message.
        editor.run->start();
        test::runTask(editor.run->generate());
        QVERIFY(running.isEmpty());
        QCOMPARE(test::controlOk(m_server, "website-ai-jobs").value("data").toArray().size(), 1);
        QVERIFY(editor.messages.isEmpty());
    }

    void goneWhileAQuestionIsOnItsWay()
    {
        Editor editor;
        editor.fields.pageId = 1;
        editor.fields.prompt = "Late";
        test::runTask(editor.run->generate());
        // Set after the start because the path needs the job id. The 300 ms leave time to destroy
        // the run while the answer is pending.
        test::controlOk(m_server, "delay-next", {{"ms", 300}, {"path", "/" + test::lastAiJobId(m_server)}});
        editor.clock.advance(PageAiGeneration::kPollMs);
        QTRY_COMPARE(polls(1).size(), 1);
        const QStringList statuses = editor.statuses;
        // Destroys the run in the middle of its request. The signal lambdas must not be reached
        // after this.
        editor.run.reset();
        // The answer still comes back to a run that is gone.
        QTRY_COMPARE(test::controlOk(m_server, "website-ai-jobs").value("data").toArray().first().toObject().value("polls").toInt(), 1);
        // A further full round trip through the same client gives the late answer time to be
        // delivered before the statuses are compared.
        test::runTask(ApiClient::instance().get(QStringLiteral("/website/pages/1")));
        QCOMPARE(editor.statuses, statuses);
        QCOMPARE(polls(1).size(), 1);
    }
};

// The .moc include below is needed because Gate and the test class declare Q_OBJECT in a source
// file.
QTEST_MAIN(PageAiGenerationTest)
#include "test_page_ai_generation.moc"
