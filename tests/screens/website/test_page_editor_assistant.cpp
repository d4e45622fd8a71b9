// The page editor with its assistant and media picker against the stand-in: the media button's
// picker and count badge, Generate filling the code fields and the preview tab behind the success
// alert (the save then carrying the instruction and the media summary), and a page the assistant
// created making the editor close with true, by its close button or Alt+Left.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "task_runner.h"
#include "website_ai_probe.h"

#include "screens/shell/pushed_pages.h"
#include "screens/website/media_library_modal.h"
#include "screens/website/media_library_modal_state.h"
#include "screens/website/page_ai_generation.h"
#include "screens/website/page_editor_screen.h"
#include "screens/website/page_editor_state.h"
#include "screens/website/page_media.h"
#include "screens/website/website_controls.h"
#include "utils/spawn.h"
#include "widgets/views/badge.h"
#include "widgets/views/busy_button.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace orvo;

namespace {

// Pushes an editor for a new page and waits for the page to close. The result is stored before
// done is raised, so a test that has seen done may read the result at once. Both slots are shared
// pointers held by the coroutine too, so they outlive a test that returns early on a failed check.
QCoro::Task<> awaitEditor(QWidget* context, std::shared_ptr<std::optional<bool>> result, std::shared_ptr<bool> done)
{
    PageBuilder build = [](PushedPage&) -> QWidget* { return new PageEditorScreen(std::nullopt); };
    PushPageOptions options;
    options.showHeader = false;
    QCoro::Task<std::optional<bool>> shown = pushPage<bool>(context, std::move(build), options);
    *result = co_await std::move(shown);
    *done = true;
}

}  // namespace

// All tests share one server, started once, while init() resets its state and builds a new window
// before each test. Tests therefore don't depend on the order in which they run.
class PageEditorAssistantTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Parent of the editors made by openEditor(), so resetting it in cleanup() deletes them as
    // well.
    std::unique_ptr<QWidget> m_window;

    // Shows the editor directly as a child of the window, not as a pushed page, and waits up to
    // ten seconds for loading to end. The wait's outcome is dropped, so a timeout only surfaces in
    // the caller's own checks.
    PageEditorScreen* openEditor(std::optional<qint64> id)
    {
        auto* editor = new PageEditorScreen(id, m_window.get());
        editor->resize(m_window->size());
        editor->show();
        (void)QTest::qWaitFor([editor] { return !editor->state()->loading(); }, 10000);
        return editor;
    }
    // Sends real key events to the prompt field instead of setting its text. A failed QVERIFY
    // leaves only this helper: the test is marked as failed, but the caller goes on.
    void typePrompt(PageEditorScreen* editor, const QString& text)
    {
        auto* field = editor->findChild<website::LabeledField*>("aiPromptField");
        QVERIFY(field && field->textEdit());
        QTest::keyClicks(field->textEdit(), text);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init()
    {
        QVERIFY(test::resetInEnglish(m_server));
        // The save test expects exactly one PUT in the request log, so requests left from an
        // earlier test would break its count.
        for (const char* what : {"website-reset", "website-ai-reset", "media-reset", "clear-requests"})
            test::controlOk(m_server, what);
        m_window = test::makeWindow({1200, 800});
    }
    void cleanup() { m_window.reset(); }

    void mediaButtonOpensThePickerAndTheBadgeFollows()
    {
        PageEditorScreen* editor = openEditor(1);
        QVERIFY(editor->mediaButton()->isEnabled());
        auto* badge = editor->findChild<Badge*>("mediaCount");
        QCOMPARE(badge->count(), 0);
        test::clickCentre(editor->mediaButton());
        ModalLayer* layer = test::awaitDialog(m_window.get());
        QVERIFY(layer);
        auto* modal = layer->findChild<MediaLibraryModal*>();
        QVERIFY(modal);
        // The list must be loaded before at(0) and at(1) are read, and it has to hold at least two
        // images.
        test::runTask(modal->state()->loadFiles("image", 1));
        modal->state()->toggleFile(modal->state()->files().at(0));
        modal->state()->toggleFile(modal->state()->files().at(1));
        test::clickCentre(modal->chooseButton());
        // The picker closes some time after the click, so the badge is compared only once no
        // dialog is left. Two toggles take it from 0 to 2.
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        QCOMPARE(badge->count(), 2);
        QCOMPARE(editor->state()->media().selectedCount(), 2);
    }

    void generateFillsTheEditorAndTheSaveCarriesThePrompt()
    {
        PageEditorScreen* editor = openEditor(1);
        // Selected straight in the state, without the picker. Its file_url and original_name
        // reappear in the media summary checked after the save.
        const QJsonObject file{{"id", 5}, {"file_url", "/uploads/relative.png"}, {"original_name", "relative.png"}};
        editor->state()->media().select(file);
        typePrompt(editor, "A bakery page");
        // Leaves tab 0 on purpose: the later check for currentTab() 0 then shows that the finished
        // generation switched tabs itself.
        editor->selectTab(2);
        QVERIFY(editor->generateButton()->isEnabled());
        test::clickCentre(editor->generateButton());
        QTRY_VERIFY(editor->aiGeneration()->running());
        QVERIFY(!editor->generateButton()->isEnabled());
        QVERIFY(editor->findChild<QLabel*>("aiStatus")->isVisible());
        const QJsonObject made{{"html", "<h1>Fresh bread</h1>"}, {"css", "h1 { color: brown; }"}, {"js", ""},
                               {"global_style", QJsonObject{{"fonts_import", "@import x;"}, {"variables", ":root{}"},
                                                            {"css_code", "body{}"}}}};
        // The running flag is up before the start request has reached the server.
        QString job;
        // The assignment sits inside the macro so that each poll asks for the id again. The answer
        // below is keyed by this id, so it can't be planted earlier.
        QTRY_VERIFY(!(job = test::lastAiJobId(m_server)).isEmpty());
        test::plantAnswer(m_server, "/" + job, {{"success", true}, {"status", "done"}, {"data", made}});
        // The first question goes out two seconds after the start; the success alert follows.
        QTRY_VERIFY_WITH_TIMEOUT(ModalLayer::topmost(m_window.get()), 10000);
        ModalLayer* alert = ModalLayer::topmost(m_window.get());
        QCOMPARE(editor->htmlText(), QStringLiteral("<h1>Fresh bread</h1>"));
        QCOMPARE(editor->cssText(), QStringLiteral("h1 { color: brown; }"));
        QCOMPARE(editor->state()->globalCss, QStringLiteral("body{}"));
        QCOMPARE(editor->currentTab(), 0);
        // The fields are already filled, yet the run counts as active while the alert is open.
        // Closing the alert is what ends it and enables the button again.
        QVERIFY(editor->aiGeneration()->running());
        alert->closeWithoutValue();
        QTRY_VERIFY(!editor->aiGeneration()->running());
        QVERIFY(editor->generateButton()->isEnabled());

        // The save is started without waiting for it, hence the polling for its PUT on the next
        // line.
        spawn(editor->save());
        QTRY_COMPARE(test::sent(m_server, "PUT", "/website/pages/1").size(), 1);
        const QJsonObject body = test::sent(m_server, "PUT", "/website/pages/1").first().value("body").toObject();
        QCOMPARE(body.value("ai_prompt").toString(), QStringLiteral("A bakery page"));
        QCOMPARE(body.value("ai_media_summary").toString(),
                 QStringLiteral("Media files:\n- /uploads/relative.png (relative.png)"));
        QCOMPARE(body.value("html_code").toString(), QStringLiteral("<h1>Fresh bread</h1>"));
    }

    void codeTypedWhileTheAssistantRunsIsAskedAbout_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("replaced") << true;
        QTest::newRow("kept") << false;
    }
    // HTML typed while the job runs is not overwritten without a word: the user is asked, and
    // either the assistant's page comes in (with the success alert) or the typed code stays.
    void codeTypedWhileTheAssistantRunsIsAskedAbout()
    {
        QFETCH(bool, replace);
        PageEditorScreen* editor = openEditor(1);
        typePrompt(editor, "A bakery page");
        test::clickCentre(editor->generateButton());
        QTRY_VERIFY(editor->aiGeneration()->running());
        QString job;
        QTRY_VERIFY(!(job = test::lastAiJobId(m_server)).isEmpty());
        // The HTML field has to be on the visible tab before it can take focus and receive keys.
        editor->selectTab(1);
        auto* html = editor->findChild<website::CodeField*>("htmlField");
        QVERIFY(html && html->isVisible());
        // The expected text is worked out before typing: the current HTML plus the new paragraph.
        // Ctrl+End below moves the cursor to the end so that the keys land there.
        const QString typed = editor->htmlText() + QStringLiteral("<p>Open on Sundays</p>");
        auto* code = html->findChild<QAbstractScrollArea*>();  // the code editor
        QVERIFY(code);
        code->setFocus();
        // Focus may land on the scroll area or on a widget inside it, so both are accepted and the
        // keys go to whichever holds it.
        QTRY_VERIFY(QApplication::focusWidget() == code || code->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("<p>Open on Sundays</p>"));
        QCOMPARE(editor->htmlText(), typed);
        const QJsonObject made{{"html", "<h1>Fresh bread</h1>"}, {"css", ""}, {"js", ""}};
        test::plantAnswer(m_server, "/" + job, {{"success", true}, {"status", "done"}, {"data", made}});
        QTRY_VERIFY_WITH_TIMEOUT(ModalLayer::topmost(m_window.get()), 10000);
        ModalLayer* question = ModalLayer::topmost(m_window.get());
        // A cancel button tells the question from the success alert, which has none.
        QVERIFY(question->findChild<QPushButton*>("cancelButton"));
        QCOMPARE(editor->htmlText(), typed);
        test::clickCentre(question->findChild<QPushButton*>(replace ? "confirmButton" : "cancelButton"));
        if (replace) {
            // Comparing with the question's pointer keeps the wait from ending on the question
            // itself while it is still closing.
            QTRY_VERIFY(ModalLayer::topmost(m_window.get()) && ModalLayer::topmost(m_window.get()) != question);
            QVERIFY(!ModalLayer::topmost(m_window.get())->findChild<QPushButton*>("cancelButton"));  // the alert
            QCOMPARE(editor->htmlText(), QStringLiteral("<h1>Fresh bread</h1>"));
            QVERIFY(editor->state()->aiFilled);
            ModalLayer::topmost(m_window.get())->closeWithoutValue();
        }
        QTRY_VERIFY(!editor->aiGeneration()->running());
        // When the typed code is kept, cancelling alone ends the run and no success alert follows.
        QVERIFY(!ModalLayer::topmost(m_window.get()));
        if (!replace) {
            QCOMPARE(editor->htmlText(), typed);
            QVERIFY(!editor->state()->aiFilled);
        }
    }

    // Once the assistant created the page, the editor closes with true whichever way it is left
    // (its close button, Alt+Left in its pushed page), so the pages list reloads.
    void pageCreatedByTheAssistantClosesWithTrue_data()
    {
        QTest::addColumn<bool>("altLeft");
        QTest::newRow("close button") << false;
        QTest::newRow("Alt+Left") << true;
    }
    void pageCreatedByTheAssistantClosesWithTrue()
    {
        QFETCH(bool, altLeft);
        auto result = std::make_shared<std::optional<bool>>();
        auto done = std::make_shared<bool>(false);
        // The next line reads the top page without waiting, so the push must have happened by the
        // time spawn() returns.
        spawn(awaitEditor(m_window.get(), result, done));
        auto* editor = qobject_cast<PageEditorScreen*>(PageStack::of(m_window.get())->top()->content());
        QVERIFY(editor);
        QTRY_VERIFY(!editor->state()->loading());
        // Attached before anything can close the editor, so the count of 1 below covers every
        // emission.
        QSignalSpy finished(editor, &PageEditorScreen::finished);
        typePrompt(editor, "Landing page");
        test::clickCentre(editor->generateButton());
        // The editor was opened without an id, so a value here means the page now exists. Its
        // title and slug are expected in the fields by then.
        QTRY_VERIFY(editor->pageId().has_value());
        QCOMPARE(editor->titleText(), QStringLiteral("AI Page"));
        QCOMPARE(editor->slugText(), QStringLiteral("ai-page"));
        // No answer is planted in this test: the editor is left while the job is still running.
        QTRY_VERIFY(editor->aiGeneration()->running());
        if (altLeft) {
            // The shortcut is sent while a text field has the focus, so it must work from there
            // too.
            editor->findChild<website::LabeledField*>("titleField")->lineEdit()->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier);
        } else {
            test::clickCentre(editor->closeButton());
        }
        QTRY_VERIFY(*done);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        // The signal's argument and the value returned by pushPage() are checked separately, and
        // an empty optional would fail here.
        QCOMPARE(*result, std::optional<bool>(true));
    }
};

// Q_OBJECT is used in a .cpp file, so the moc output has to be included below the class.
QTEST_MAIN(PageEditorAssistantTest)
#include "test_page_editor_assistant.moc"
