// The AI edit chat sheet against the stand-in, on its seeded report: the conversation, change
// requests that are applied or refused, the preview and its rebuilds, and answers that arrive
// late or after the sheet closed.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/automation_table.h"
#include "i18n/tables.h"
#include "screens/reports/report_block_view.h"
#include "screens/reports/reports_api.h"
#include "theme/theme.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/ai_chat_sheet.h"
#include "widgets/dialogs/modal_routes.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QtTest>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

using namespace orvo;

namespace {

constexpr qint64 kReport = 1;  // the seeded report of nine blocks

// The preview builder captures the id by value, because the sheet calls it again for each rebuild,
// long after this function has returned. updatedText is translated here, so the language must be
// set before the options are built.
AiChatSheetOptions reportOptions(qint64 id)
{
    AiChatSheetOptions options;
    options.title = QStringLiteral("AI edit — Sales overview");
    options.historyPath = reports::reportPath(id, QStringLiteral("/ai-history"));
    options.updatePath = reports::reportPath(id, QStringLiteral("/ai-update"));
    options.updatedText = i18n::auto2::tr2(QStringLiteral("a2.aiRpUpdated"));
    options.previewBuilder = [id] { return reports::reportRunPreview(id); };
    return options;
}

// Builds the expected list for comparing with the state's turns. Roles are plain Latin-1 literals,
// while texts are QString because they hold characters such as ✓.
QList<AiChatTurn> turnsOf(std::initializer_list<std::pair<const char*, QString>> turns)
{
    QList<AiChatTurn> list;
    for (const auto& [role, text] : turns)
        list.append({QString::fromLatin1(role), text});
    return list;
}

}  // namespace

class AiChatSheetTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Parent of the sheets that openSheet makes, so they go away with it and a test need not
    // delete its own.
    std::unique_ptr<QWidget> m_window;
    // Bound to report 1, the same as kReport; runs of a sheet opened for another id would not be
    // counted by runs().
    const QString m_runPath = QStringLiteral("/api/v1/reports/1/run");

    // A sheet on the window, its first history load and preview build done.
    AiChatSheet* openSheet(qint64 id = kReport)
    {
        // Returns as soon as the sheet is shown, without running the event loop. History and
        // preview are still on their way then, so a test waits for what it needs before it
        // compares.
        auto* sheet = new AiChatSheet(reportOptions(id), m_window.get());
        sheet->resize(640, 780);
        sheet->show();
        return sheet;
    }

    // Waits for the preview build alone. The history is a separate request that may end earlier or
    // later, so tests that depend on the turns wait for those as well.
    static void waitUntilLoaded(AiChatSheet* sheet)
    {
        QTRY_VERIFY(!sheet->state()->previewLoading());
    }

    // The keys go straight to the field, whether or not it has the focus. Return is handled before
    // this comes back, so a caller can check the busy state on the next line.
    static void typeAndSend(AiChatSheet* sheet, const QString& text)
    {
        auto* field = sheet->findChild<QLineEdit*>(QStringLiteral("messageField"));
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Tests compare this with absolute numbers, so the log has to hold no runs when a test starts.
    // The first preview build already counts as 1.
    int runs() { return int(test::requestsTo(m_server, m_runPath).size()); }

    // Holds back the next request to the path for ms milliseconds. Call it before the action that
    // sends that request; later requests to the same path are not slowed, which the test of
    // overlapping builds relies on.
    void delay(const QString& path, int ms)
    {
        test::controlOk(m_server, QStringLiteral("delay-next"), {{"path", path}, {"ms", ms}});
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    // The expected texts are the English ones, such as "Ran in ", so the language is fixed before
    // any sheet is built. Changes a former test made to the report are undone first, since the
    // server outlives the tests.
    void init()
    {
        test::controlOk(m_server, QStringLiteral("reports-reset"));
        QVERIFY(test::resetAndSignIn(m_server));
        applyAppTheme(QStringLiteral("light"), false);
        i18n::detail::applyLanguage(QStringLiteral("en"));
        m_window = test::makeWindow({900, 860});
    }

    // Qt Test calls this after a failed test too, so a sheet left open by a test that stopped
    // halfway does not reach into the next one.
    void cleanup() { m_window.reset(); }

    void assistantTurnsShowTheUpdatedText()
    {
        AiChatSheet* sheet = openSheet();
        QTRY_COMPARE(sheet->state()->turns(),
                     turnsOf({{"user", QStringLiteral("Show revenue by category as bars with the order count.")},
                              {"assistant", QStringLiteral("✓ Report updated")}}));
        waitUntilLoaded(sheet);
        // The user's bubble at the right, the assistant's at the left.
        QWidget* user = sheet->findChild<QWidget*>(QStringLiteral("userBubble"));
        QWidget* other = sheet->findChild<QWidget*>(QStringLiteral("otherBubble"));
        QTRY_VERIFY(user->isVisible());
        const QWidget* turns = sheet->findChild<QWidget*>(QStringLiteral("chatTurns"));
        // The bubble's right edge is mapped into the coordinates of the turn list and must lie
        // within 30 pixels of the list's right edge; the next check does the same for the left
        // side.
        QVERIFY(user->mapTo(turns, QPoint(user->width(), 0)).x() > turns->width() - 30);
        QVERIFY(other->mapTo(turns, QPoint(0, 0)).x() < 30);
        QCOMPARE(other->findChild<QLabel*>()->textFormat(), Qt::PlainText);
        // The preview ran the report once and shows its nine blocks under the run line.
        QCOMPARE(runs(), 1);
        QCOMPARE(sheet->findChildren<reports::ReportBlockView*>().size(), 9);
        QVERIFY(sheet->findChild<QLabel*>(QStringLiteral("runInfo"))->text().startsWith(QStringLiteral("Ran in ")));
        QCOMPARE(sheet->findChild<QTabBar*>(QStringLiteral("tabs"))->currentIndex(), 0);
    }

    // In the first row six entries become four turns: the string and the number are dropped, a
    // missing role counts as user, a missing content gives an empty text, and the assistant's
    // "server words" give way to the updated text. An answer without data still counts as loaded,
    // a refused one does not.
    void historyTurnsAreReadTolerantly_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QList<AiChatTurn>>("turns");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("no role, other roles, what is no turn")
            << 200
            << QJsonObject{{"success", true},
                           {"data", QJsonArray{QJsonObject{{"content", "no role"}}, QJsonObject{{"role", "system"}, {"content", "sys note"}}, "x", 5,
                                               QJsonObject{{"role", "assistant"}, {"content", "server words"}}, QJsonObject{{"role", "user"}}}}}
            << turnsOf({{"user", QStringLiteral("no role")}, {"system", QStringLiteral("sys note")},
                        {"assistant", QStringLiteral("✓ Report updated")}, {"user", QString()}})
            << true;
        QTest::newRow("no data") << 200 << QJsonObject{{"success", true}} << QList<AiChatTurn>{} << true;
        QTest::newRow("refused: no message, no turns") << 500 << QJsonObject{{"success", false}, {"error", "Internal error"}}
                                                       << QList<AiChatTurn>{} << false;
    }

    void historyTurnsAreReadTolerantly()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, answer);
        QFETCH(QList<AiChatTurn>, turns);
        QFETCH(bool, loaded);
        // Planted before the sheet opens, because opening it starts the history load.
        test::plantAnswer(m_server, QStringLiteral("/api/v1/reports/1/ai-history"), answer, status);
        AiChatSheet* sheet = openSheet();
        QSignalSpy ended(sheet->state(), &AiChatSheetState::historyLoaded);
        QVERIFY(ended.wait());
        QCOMPARE(ended.first().first().toBool(), loaded);
        QCOMPARE(sheet->state()->turns(), turns);
        waitUntilLoaded(sheet);
        const QList<QWidget*> others = sheet->findChildren<QWidget*>(QStringLiteral("otherBubble"));
        // Only the first row has turns. Its first turn is the user's and gets no otherBubble, so
        // the first such bubble is the system note: every role but user stands on that side.
        if (!turns.isEmpty())
            QCOMPARE(others.first()->findChild<QLabel*>()->text(), QStringLiteral("sys note"));
        QTRY_VERIFY(sheet->findChild<QLabel*>(QStringLiteral("welcome"))->isVisible());
    }

    void aRefusedChangeAddsAWarningAndNoRebuild()
    {
        AiChatSheet* sheet = openSheet();
        waitUntilLoaded(sheet);
        // The seeded history must be in before anything is sent, since a history that arrives
        // later would replace the new turns.
        QTRY_COMPARE(sheet->state()->turns().size(), 2);
        auto* field = sheet->findChild<QLineEdit*>(QStringLiteral("messageField"));
        typeAndSend(sheet, QStringLiteral("   "));
        QVERIFY(!sheet->state()->busy());  // blanks send nothing

        typeAndSend(sheet, QStringLiteral("  make it nicer "));
        // At once: the user's turn, the thinking bubble, the field cleared and disabled.
        QVERIFY(sheet->state()->busy());
        QCOMPARE(sheet->state()->turns().last(), (AiChatTurn{QStringLiteral("user"), QStringLiteral("make it nicer")}));
        QVERIFY(sheet->findChild<QWidget*>(QStringLiteral("thinkingBubble")));
        QVERIFY(field->text().isEmpty());
        QVERIFY(!field->isEnabled());
        QVERIFY(sheet->findChild<QWidget*>(QStringLiteral("sendingSpinner"))->isVisible());

        QTRY_VERIFY(!sheet->state()->busy());
        QCOMPARE(sheet->state()->turns().last().text,
                 QStringLiteral("⚠ I could not tell what to change. Name a chart, a table or a block to remove."));
        // Checked at once, without waiting: a rebuild would already be loading when busy ends, as
        // the test of an applied change shows.
        QVERIFY(!sheet->state()->previewLoading());
        QCOMPARE(runs(), 1);
        QVERIFY(field->isEnabled());
        QVERIFY(!sheet->findChild<QWidget*>(QStringLiteral("thinkingBubble")));
        const QList<QJsonObject> sent = test::requestsTo(m_server, QStringLiteral("/api/v1/reports/1/ai-update"));
        // Exactly one request, so the blanks sent none. The typed text "  make it nicer " reaches
        // the server trimmed.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value("body").toObject(), (QJsonObject{{"message", "make it nicer"}}));
    }

    void anAppliedChangeRebuildsThePreview()
    {
        AiChatSheet* sheet = openSheet();
        waitUntilLoaded(sheet);
        sheet->findChild<QTabBar*>(QStringLiteral("tabs"))->setCurrentIndex(1);
        bool spinnerWhenDone = false;
        // Looks at the sheet in the very signal that brings the answer, when busy is already off.
        // The spinner page must be up by then, so the old preview never stands beside the new
        // turn.
        connect(sheet->state(), &AiChatSheetState::turnsChanged, this, [&] {
            if (!sheet->state()->busy())
                spinnerWhenDone = sheet->state()->previewLoading()
                    && sheet->findChild<QStackedWidget*>(QStringLiteral("previewPages"))->currentIndex() == 0;
        });
        typeAndSend(sheet, QStringLiteral("Turn the first chart into a pie, please"));
        QTRY_VERIFY(!sheet->state()->busy());
        QCOMPARE(sheet->state()->turns().last(), (AiChatTurn{QStringLiteral("assistant"), QStringLiteral("✓ Report updated")}));
        QVERIFY(spinnerWhenDone);
        QTRY_VERIFY(!sheet->state()->previewLoading());
        // The first build and one rebuild.
        QCOMPARE(runs(), 2);
        const QList<reports::ReportBlockView*> blocks = sheet->findChildren<reports::ReportBlockView*>();
        QCOMPARE(blocks.size(), 9);
        QCOMPARE(blocks.at(1)->plan().body, reports::BlockBody::pie);
        QCOMPARE(sheet->findChildren<QWidget*>(QStringLiteral("reportRunPreview")).size(), 1);
    }

    // In its dialog, Enter sends and the field is disabled until the answer: the keys typed on
    // meanwhile never close the sheet, and the field has the keyboard again when the answer is in.
    void keysWhileTheAnswerIsHeldNeverCloseTheSheet()
    {
        auto shown = showAiChatSheet(m_window.get(), reportOptions(kReport));
        // The layer is already up when showAiChatSheet returns; the task it gives back ends only
        // once the layer is closed.
        ModalLayer* layer = ModalLayer::topmost(m_window.get());
        QVERIFY(layer);
        QPointer<AiChatSheet> sheet = layer->findChild<AiChatSheet*>();
        waitUntilLoaded(sheet);
        auto* field = sheet->findChild<QLineEdit*>(QStringLiteral("messageField"));
        TRY_FOCUS(static_cast<QWidget*>(field));
        // Held until the release below instead of for a fixed time, so the keys are certain to
        // fall while the answer is pending.
        test::controlOk(m_server, QStringLiteral("delay-next"), {{"path", "/reports/1/ai-update"}, {"hold", true}});
        typeAndSend(sheet, QStringLiteral("Turn the first chart into a pie, please"));
        QVERIFY(sheet->state()->busy());
        // These keys go to whatever has the focus now that the field is disabled. Space or Return
        // would press a button there, and the sheet must survive that.
        QVERIFY(test::pressOnFocus({Qt::Key_A, Qt::Key_Space, Qt::Key_Return, Qt::Key_Space}));
        QCoreApplication::processEvents();
        QVERIFY(sheet);
        QVERIFY(!layer->isFinished());

        test::controlOk(m_server, QStringLiteral("release"));
        QTRY_VERIFY(!sheet->state()->busy());
        QCOMPARE(sheet->state()->turns().last().text, QStringLiteral("✓ Report updated"));
        TRY_FOCUS(static_cast<QWidget*>(field));
        QVERIFY(field->text().isEmpty());  // the keys typed while it waited went nowhere
        QTRY_VERIFY(!sheet->state()->previewLoading());
        layer->closeWithoutValue();
        test::runTask(std::move(shown));
    }

    void ofOverlappingBuildsTheNewestWins()
    {
        AiChatSheet* sheet = openSheet();
        waitUntilLoaded(sheet);
        // Only the older build's run takes this delay. The wait for its request before the newer
        // build starts keeps the newer one from taking it instead.
        delay(QStringLiteral("/reports/1/run"), 1200);
        auto older = sheet->state()->refreshPreview();
        QTRY_COMPARE(runs(), 2);  // the older build's run is on its way, held by the stand-in
        auto newer = sheet->state()->refreshPreview();
        test::runTask(std::move(newer));
        // The older build is still open here, yet loading is over: the flag follows the newest
        // build.
        QVERIFY(!sheet->state()->previewLoading());
        const QPointer<QWidget> newest = sheet->state()->preview();
        QVERIFY(newest);
        test::runTask(std::move(older));
        // The first build, the older and the newer one. The older run was answered, but its result
        // must not replace the preview.
        QCOMPARE(runs(), 3);
        QCOMPARE(sheet->state()->preview(), newest.data());
        QVERIFY(!sheet->state()->previewLoading());
        QCOMPARE(sheet->findChildren<QWidget*>(QStringLiteral("reportRunPreview")).size(), 1);
    }

    void aHistoryThatArrivesLateReplacesTheTurns()
    {
        // Set before the sheet opens, and long enough for the change to be sent and answered
        // before the history comes in.
        delay(QStringLiteral("/reports/1/ai-history"), 800);
        AiChatSheet* sheet = openSheet();
        typeAndSend(sheet, QStringLiteral("add a table"));
        QTRY_VERIFY(!sheet->state()->busy());
        QCOMPARE(sheet->state()->turns(),
                 turnsOf({{"user", QStringLiteral("add a table")}, {"assistant", QStringLiteral("✓ Report updated")}}));
        // The history the stand-in answers after the change holds it too; it takes the place of
        // the turns shown so far.
        QTRY_COMPARE(sheet->state()->turns().size(), 4);
        QCOMPARE(sheet->state()->turns(),
                 turnsOf({{"user", QStringLiteral("Show revenue by category as bars with the order count.")},
                          {"assistant", QStringLiteral("✓ Report updated")},
                          {"user", QStringLiteral("add a table")},
                          {"assistant", QStringLiteral("✓ Report updated")}}));
        waitUntilLoaded(sheet);
    }

    void answersAfterClosingChangeNothing()
    {
        auto shown = showAiChatSheet(m_window.get(), reportOptions(kReport));
        ModalLayer* layer = ModalLayer::topmost(m_window.get());
        QVERIFY(layer);
        QVERIFY(layer->isDismissible());
        QPointer<AiChatSheet> sheet = qobject_cast<AiChatSheet*>(layer->content());
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->findChild<QLineEdit*>(QStringLiteral("messageField"))->hasFocus());
        waitUntilLoaded(sheet);
        QCOMPARE(layer->panel()->height(), modalMaxHeight(m_window->height()));  // fills the frame's height

        delay(QStringLiteral("/reports/1/ai-update"), 600);
        // Sent through the state rather than by keys, to keep the task and run it to its end after
        // the sheet is gone.
        auto sending = sheet->state()->send(QStringLiteral("remove the last block"));
        // The request must have reached the server before the close, so that the sheet goes away
        // between request and answer.
        QTRY_COMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/reports/1/ai-update")).size(), 1);
        QTest::mouseClick(sheet->findChild<QToolButton*>(QStringLiteral("closeButton")), Qt::LeftButton);
        test::runTask(std::move(shown));
        QTRY_VERIFY(!sheet);
        // The answer arrives for a sheet that is gone: no turn, no preview build.
        test::runTask(std::move(sending));
        QCOMPARE(runs(), 1);
    }

    void refusalsFollowTheUsersRights()
    {
        // May run reports, may not edit them: no history, the preview, a refused change.
        QVERIFY(test::signInAt(m_server, QStringLiteral("manager@orvo.example"), QStringLiteral("manager1234")));
        AiChatSheet* sheet = openSheet();
        QSignalSpy ended(sheet->state(), &AiChatSheetState::historyLoaded);
        QVERIFY(ended.wait());
        QCOMPARE(ended.first().first().toBool(), false);
        waitUntilLoaded(sheet);
        QCOMPARE(sheet->findChildren<reports::ReportBlockView*>().size(), 9);
        QVERIFY(sheet->state()->turns().isEmpty());
        typeAndSend(sheet, QStringLiteral("pie"));
        QTRY_VERIFY(!sheet->state()->busy());
        QCOMPARE(sheet->state()->turns().last().text, QStringLiteral("⚠ You do not have permission to do this"));
        // Removed before the next sign-in, so that the searches and requests below belong to the
        // second sheet alone.
        delete sheet;

        // May not even run them: the preview shows the refusal in red under its refresh button.
        QVERIFY(test::signInAt(m_server, QStringLiteral("viewer@orvo.example"), QStringLiteral("viewer1234")));
        sheet = openSheet();
        waitUntilLoaded(sheet);
        QVERIFY(!sheet->state()->preview());
        QCOMPARE(sheet->state()->previewError(), QStringLiteral("You do not have permission to do this"));
        sheet->findChild<QTabBar*>(QStringLiteral("tabs"))->setCurrentIndex(1);
        const auto* error = sheet->findChild<QLabel*>(QStringLiteral("previewError"));
        QVERIFY(error && error->isVisible());
        QCOMPARE(error->textFormat(), Qt::PlainText);
        auto* refresh = sheet->findChild<QToolButton*>(QStringLiteral("refreshButton"));
        QVERIFY(refresh->isVisible());
        QTest::mouseClick(refresh, Qt::LeftButton);
        QVERIFY(sheet->state()->previewLoading());
        waitUntilLoaded(sheet);
        // One run by the manager's sheet, then the viewer's first build and the refresh. Refused
        // runs are logged too, and signing in again does not empty the log.
        QCOMPARE(test::requestsTo(m_server, m_runPath).size(), 3);
    }
};

QTEST_MAIN(AiChatSheetTest)
#include "test_ai_chat_sheet.moc"
