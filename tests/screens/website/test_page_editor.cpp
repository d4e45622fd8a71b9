// The page editor against the stand-in: a new page's save POSTs and takes the top-level id, the
// next save PUTs to it, the assistant's keys only after an AI fill; a failed page read blocks
// every write until a retry succeeds; the stored page, its product block (also as JSON text, and
// a category the list lacks) and its previous version are shown; the slug follows a typed title
// only until it is typed; restore; a viewer who may not write; and every way out of the editor in
// the shell asking Save / Discard / Cancel while it holds unsaved edits.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "screen_window.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "i18n/website_table.h"
#include "i18n/l10n.h"
#include "screens/shell/app_shell.h"
#include "screens/shell/app_shell_state.h"
#include "screens/shell/pushed_pages.h"
#include "screens/shell/title_bar.h"
#include "screens/website/page_ai_generation.h"
#include "services/desktop_integration.h"
#include "state/app_state.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "screens/website/page_editor_screen.h"
#include "screens/website/page_editor_state.h"
#include "screens/website/website_controls.h"
#include "utils/spawn.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/load_state_view.h"
#include "widgets/ui_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {

// The form test::sent and "delay-next" take here. Answers planted in these tests spell out the
// /api/v1 prefix as well.
const QString kPages = QStringLiteral("/website/pages");

// How a pushed editor ended. It is shared between the waiting coroutine and the test, so either
// may finish first.
struct EditorOutcome {
    bool done = false;
    // True when something was saved, false when the editor closed without saving.
    std::optional<bool> value;
};

// Pushes an editor and records its outcome. The arguments are taken by value because the coroutine
// outlives the call that starts it.
QCoro::Task<> awaitEditor(QWidget* context, std::shared_ptr<EditorOutcome> out, std::optional<qint64> id)
{
    PageBuilder build = [id](PushedPage&) -> QWidget* { return new PageEditorScreen(id); };
    PushPageOptions options;
    // The editor brings its own title and close button, so the pushed page shows no header.
    options.showHeader = false;
    QCoro::Task<std::optional<bool>> shown = pushPage<bool>(context, std::move(build), options);
    // The value is stored before done is set, so a test that sees done may read the value.
    out->value = co_await std::move(shown);
    out->done = true;
}

// The one way out of a pushed page a test takes.
enum class Way { altLeft, closeButton, sidebar, titleBar, windowQuits, trayQuit };

}  // namespace

// Lets Qt Test carry a Way in a data column. The macro has to stand at global scope, hence after
// the unnamed namespace.
Q_DECLARE_METATYPE(Way)

class PageEditorTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Owns the window of the tests that show an editor without the shell.
    std::unique_ptr<QWidget> m_window;

    // Signs in and brings the server's website data back to its seeded state. The log is cleared
    // last, so the requests of signing in are not counted by the tests.
    bool signIn(const QString& email = test::kDemoEmail, const QString& password = test::kDemoPassword)
    {
        if (!test::resetInEnglish(m_server, email, password))
            return false;
        test::controlOk(m_server, QStringLiteral("website-reset"));
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        return true;
    }

    // Shows an editor in a plain window and waits until its opening reads are over, whether they
    // succeeded or failed. Returns null if they still run after five seconds, so callers check the
    // result first.
    PageEditorScreen* openEditor(std::optional<qint64> id, QSize size = QSize(1300, 860))
    {
        auto* editor = test::showInWindow<PageEditorScreen>(m_window, size, id);
        if (!QTest::qWaitFor([editor] { return !editor->state()->loading(); }, 5000))
            return nullptr;
        return editor;
    }

    // The fake window and tray of the current test, replaced whenever pushInShell resets the app.
    test::Fakes m_fakes;
    std::unique_ptr<AppShell> m_shell;

    // The signed-in shell with the editor of page `id` pushed over it, loaded.
    PageEditorScreen* pushInShell(std::shared_ptr<EditorOutcome> out, std::optional<qint64> id)
    {
        // The reset comes first because it supplies the fakes and clears the app state. Language,
        // desktop integration and sign-in follow, and the shell is built only on top of all that.
        m_fakes = test::resetApp(m_server);
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
        test::runTask(DesktopIntegration::instance().init(AppState::instance(), i18n::L10n::instance()));
        if (!test::signInAt(m_server))
            return nullptr;
        test::controlOk(m_server, QStringLiteral("website-reset"));
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        applyAppTheme(QStringLiteral("light"), false);
        m_shell = std::make_unique<AppShell>(AppState::instance());
        m_shell->resize(1300, 860);
        m_shell->show();
        // Keyboard focus needs an active window. Without one, QApplication::focusWidget() in
        // takeWay could be null.
        if (!QTest::qWaitForWindowActive(m_shell.get()))
            return nullptr;
        // A QCoro task runs at once up to its first suspension, so the page is already on the
        // stack when the next statement reads its top.
        spawn(awaitEditor(m_shell.get(), out, id));
        auto* editor = m_shell->pageStack()->top() ? qobject_cast<PageEditorScreen*>(m_shell->pageStack()->top()->content())
                                                   : nullptr;
        // The editor is checked for null before the wait, because the lambda calls into it.
        if (!editor || !QTest::qWaitFor([editor] { return !editor->state()->loading(); }, 5000))
            return nullptr;
        return editor;
    }

    // Performs one way out and returns without waiting for its effect. Callers then wait for a
    // question, or process events to show that none opened.
    void takeWay(Way way, PageEditorScreen* editor)
    {
        switch (way) {
        case Way::altLeft:
            // The key is pressed inside a text field on purpose: Alt+Left has to leave the page
            // even while the user is typing.
            editor->findChild<website::LabeledField*>(QStringLiteral("titleField"))->lineEdit()->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier);
            break;
        case Way::closeButton:
            editor->closeButton()->click();
            break;
        case Way::sidebar:
            // Opens another section through the shell's state, as a choice in the sidebar would.
            m_shell->state().open(QStringLiteral("contacts-all"));
            break;
        case Way::titleBar:
            // Emits the title bar's own signal, so this tests what the shell does with the request
            // and not the button.
            Q_EMIT m_shell->titleBar()->contactsRequested();
            break;
        case Way::windowQuits:
            // Close-to-tray off: this close ends the program.
            m_fakes.window->preventClose = false;
            // The fake starts from a shown window, the state in which a user can close it.
            m_fakes.window->visible = true;
            m_fakes.window->requestClose();
            break;
        case Way::trayQuit:
            m_fakes.tray->choose(QStringLiteral("quit"));
            break;
        }
    }

    // The way out went on: the shell shows the contacts, or the program ended.
    bool wayWentOn(Way way) const
    {
        // Both quits end in a destroyed window; a hidden one would not be enough.
        if (way == Way::trayQuit || way == Way::windowQuits)
            return m_fakes.window->destroyed;
        // Sidebar and title bar lead to the same section, so one check serves both.
        if (way == Way::sidebar || way == Way::titleBar)
            return m_shell->currentIdentity().contains(QStringLiteral("contacts-all"));
        // Alt+Left and the close button lead nowhere beyond closing the editor, which the caller
        // checks through the stack's depth.
        return true;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    // Signing in is left to the tests, because they need different accounts and some need the
    // whole shell.
    void init() { test::resetApp(); }
    // Qt Test also calls this after a failed test, so no window or shell lives on into the next
    // reset.
    void cleanup()
    {
        m_window.reset();
        m_shell.reset();
    }

    // Every way out of the editor with an unsaved edit asks first: Cancel keeps the editor and the
    // typed text and goes nowhere; Discard closes it (with false) and the way out goes on.
    void everyWayOutAsks_data()
    {
        QTest::addColumn<Way>("way");
        QTest::newRow("Alt+Left") << Way::altLeft;
        QTest::newRow("close button") << Way::closeButton;
        QTest::newRow("sidebar") << Way::sidebar;
        QTest::newRow("title bar") << Way::titleBar;
        QTest::newRow("window close that quits") << Way::windowQuits;
        QTest::newRow("tray quit") << Way::trayQuit;
    }
    // Takes the same way twice, first answering Cancel and then Discard. The second round also
    // shows that a cancelled question does not switch off the next one.
    void everyWayOutAsks()
    {
        QFETCH(Way, way);
        auto out = std::make_shared<EditorOutcome>();
        PageEditorScreen* editor = pushInShell(out, 1);
        QVERIFY(editor);
        QVERIFY(!editor->hasUnsavedEdits());
        QLineEdit* title = editor->findChild<website::LabeledField*>(QStringLiteral("titleField"))->lineEdit();
        title->setFocus();
        // Moves the cursor to the end without selecting, so the typed text is appended and "Home"
        // becomes "Home page".
        title->end(false);
        QTest::keyClicks(title, QStringLiteral(" page"));
        QVERIFY(editor->hasUnsavedEdits());
        // Remembered to show that Cancel leaves the section behind the editor unchanged.
        const QString before = m_shell->currentIdentity();

        takeWay(way, editor);
        QVERIFY(test::awaitDialog(m_shell.get()));
        QCOMPARE(test::confirmText(m_shell.get()), i18n::tr(QStringLiteral("common.unsavedMsg")));
        ModalLayer* question = ModalLayer::topmost(m_shell.get());
        question->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        // The button click only delivers the answer. The second attempt has to wait until the page
        // has finished asking.
        QTRY_VERIFY(!m_shell->pageStack()->top()->isAsking());
        QVERIFY(!ModalLayer::topmost(m_shell.get()));
        QCOMPARE(m_shell->pageStack()->depth(), 1);
        QCOMPARE(editor->titleText(), QStringLiteral("Home page"));
        QCOMPARE(m_shell->currentIdentity(), before);
        // The window must not be hidden for a moment either, so the recorded calls are checked and
        // not just the final state.
        QVERIFY(!m_fakes.window->calls.contains(QStringLiteral("hide")));
        QVERIFY(!m_fakes.window->destroyed);

        takeWay(way, editor);
        QVERIFY(test::awaitDialog(m_shell.get()));
        ModalLayer::topmost(m_shell.get())->findChild<QPushButton*>(QStringLiteral("alternativeButton"))->click();
        QTRY_VERIFY(out->done);
        // A value of false, not a missing one: the editor reports that nothing was saved.
        QCOMPARE(out->value, std::optional<bool>(false));
        QCOMPARE(m_shell->pageStack()->depth(), 0);
        // The way out continues only after the editor has closed, so it may complete a little
        // later than out->done.
        QTRY_VERIFY(wayWentOn(way));
        // Neither Cancel nor Discard may write the page.
        QVERIFY(test::sent(m_server, QStringLiteral("PUT"), kPages + QStringLiteral("/1")).isEmpty());
    }

    // Closing the window to the tray only hides it: nothing is asked, the editor and what was typed
    // in it stay, and the window comes back with them.
    void closeToTrayKeepsPages()
    {
        auto out = std::make_shared<EditorOutcome>();
        PageEditorScreen* editor = pushInShell(out, 1);
        QVERIFY(editor);
        editor->setTitleText(QStringLiteral("Typed title"));
        QVERIFY(editor->hasUnsavedEdits());
        // preventClose is left as the reset set it, unlike in takeWay, so this close request hides
        // the window and does not end the program.
        m_fakes.window->visible = true;
        m_fakes.window->requestClose();
        QVERIFY(!m_fakes.window->visible);
        QCoreApplication::processEvents();  // a question would open at once
        QVERIFY(!ModalLayer::topmost(m_shell.get()));
        QCOMPARE(m_shell->pageStack()->depth(), 1);
        // The coroutine still waits for the editor, so the page was kept and not closed behind the
        // hidden window.
        QVERIFY(!out->done);
        QCOMPARE(editor->titleText(), QStringLiteral("Typed title"));
        QVERIFY(!m_fakes.window->destroyed);
    }

    // While a new page's save runs, no way out closes the editor or asks: the page it creates
    // reaches the list, and it is created once.
    void noWayOutWhileSaving()
    {
        auto out = std::make_shared<EditorOutcome>();
        PageEditorScreen* editor = pushInShell(out, std::nullopt);
        QVERIFY(editor);
        // Sets the title and derives the slug from it, as typing a title would, which gives the
        // new page all it needs to be saved.
        editor->state()->autoSlug(QStringLiteral("Our Team"));
        QVERIFY(editor->hasUnsavedEdits());
        // Holds the creation's answer back for 600 ms, so all three ways out are tried while the
        // save is still running.
        test::controlOk(m_server, QStringLiteral("delay-next"), {{QStringLiteral("ms"), 600}, {QStringLiteral("path"), kPages}});
        // Started without waiting, because the test has to act during the save.
        spawn(editor->save());
        QTRY_VERIFY(editor->state()->saving());
        for (Way way : {Way::altLeft, Way::closeButton, Way::sidebar}) {
            takeWay(way, editor);
            // Gives a wrongly opened question the chance to appear before the check.
            QCoreApplication::processEvents();
            QVERIFY2(!ModalLayer::topmost(m_shell.get()), "asked while saving");
            QCOMPARE(m_shell->pageStack()->depth(), 1);
            QVERIFY(!out->done);
        }
        // The general check for closing gives the same answer, so code that asks it without taking
        // one of these ways is refused too.
        QVERIFY(!ui::mayClose(editor));
        QTRY_VERIFY(!editor->state()->saving());
        // The id comes from the answer to the POST. Without it a second save would create another
        // page.
        QVERIFY(editor->pageId().has_value());
        // Everything is saved now, so the editor closes without a question and returns true.
        editor->closeButton()->click();
        QTRY_VERIFY(out->done);
        QCOMPARE(out->value, std::optional<bool>(true));
        QCOMPARE(test::sent(m_server, QStringLiteral("POST"), kPages).size(), 1);
    }

    // Save in the question: another way out during that save asks nothing more; text typed during
    // it is asked about once the save ended, and after that answer the first way out goes on.
    void typedDuringTheQuestionsSave()
    {
        auto out = std::make_shared<EditorOutcome>();
        PageEditorScreen* editor = pushInShell(out, 1);
        QVERIFY(editor);
        // This edit makes the first way out ask. The save started from that question sends exactly
        // this title.
        editor->setTitleText(QStringLiteral("Start"));
        takeWay(Way::sidebar, editor);
        QVERIFY(test::awaitDialog(m_shell.get()));
        // Set only after the question has opened, so the delay falls on the save that its confirm
        // button starts.
        test::controlOk(m_server, QStringLiteral("delay-next"),
                        {{QStringLiteral("ms"), 600}, {QStringLiteral("path"), kPages + QStringLiteral("/1")}});
        ModalLayer::topmost(m_shell.get())->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
        QTRY_VERIFY(editor->state()->saving());
        // The question closes when the save starts, not when it ends. Any layer seen after this
        // would be a new question.
        QTRY_VERIFY(!ModalLayer::topmost(m_shell.get()));
        // A different way from the first, so the test covers two separate requests to leave
        // meeting in one save.
        takeWay(Way::titleBar, editor);
        QCoreApplication::processEvents();  // a question would open at once
        QVERIFY2(!ModalLayer::topmost(m_shell.get()), "a second question during the save");
        // Typed after the PUT went out with "Start", so the save cannot cover it and the editor
        // has unsaved edits again when the save ends.
        editor->setTitleText(QStringLiteral("Start again"));
        QVERIFY(test::awaitDialog(m_shell.get()));
        // The new question has to wait for the save to end; asked earlier, its answer could
        // collide with the save under way.
        QVERIFY(!editor->state()->saving());
        // Only the first title was sent. Discarding "Start again" must not add a second PUT.
        QCOMPARE(test::sent(m_server, QStringLiteral("PUT"), kPages + QStringLiteral("/1")).size(), 1);
        ModalLayer::topmost(m_shell.get())->findChild<QPushButton*>(QStringLiteral("alternativeButton"))->click();
        QTRY_VERIFY(out->done);
        // The sidebar's request waited through the save and the second question, and still goes
        // on.
        QTRY_VERIFY(wayWentOn(Way::sidebar));
    }

    // Save in the question saves the page and the changed global style, then leaves with true;
    // a refused save keeps the editor and its text. Without edits nothing is asked.
    void saveFromTheQuestion()
    {
        auto out = std::make_shared<EditorOutcome>();
        PageEditorScreen* editor = pushInShell(out, 1);
        QVERIFY(editor);
        editor->closeButton()->click();  // nothing typed: closes without a word
        QTRY_VERIFY(out->done);
        QVERIFY(!ModalLayer::topmost(m_shell.get()));

        // A fresh outcome for the second editor, since done is already true in the first one.
        out = std::make_shared<EditorOutcome>();
        spawn(awaitEditor(m_shell.get(), out, 1));
        // The earlier editor went with its page, so the pointer has to be taken again from the new
        // top of the stack.
        editor = qobject_cast<PageEditorScreen*>(m_shell->pageStack()->top()->content());
        QTRY_VERIFY(!editor->state()->loading());
        // An empty title makes the save fail, while the changed global style is still waiting to
        // be saved with the page.
        editor->setTitleText(QStringLiteral(""));
        editor->setGlobalStyleFields(QString(), QString(), QStringLiteral("body { margin: 0; }"));
        editor->closeButton()->click();
        QVERIFY(test::awaitDialog(m_shell.get()));
        ModalLayer::topmost(m_shell.get())->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
        // The refusal appears as a snack message and the editor stays open.
        QTRY_COMPARE(test::snackText(m_shell.get()), i18n::trW(QStringLiteral("wp.titleRequired")));
        QCOMPARE(m_shell->pageStack()->depth(), 1);
        QVERIFY(!out->done);

        // With a title the same save can succeed. The style typed before the refusal is still in
        // its fields.
        editor->setTitleText(QStringLiteral("Start"));
        takeWay(Way::altLeft, editor);
        QVERIFY(test::awaitDialog(m_shell.get()));
        ModalLayer::topmost(m_shell.get())->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
        QTRY_VERIFY(out->done);
        QCOMPARE(out->value, std::optional<bool>(true));
        const QList<QJsonObject> put = test::sent(m_server, QStringLiteral("PUT"), kPages + QStringLiteral("/1"));
        // One PUT for two attempts: the save with the empty title never reached the server.
        QCOMPARE(put.size(), 1);
        QCOMPARE(put.first().value(QStringLiteral("body")).toObject().value(QStringLiteral("title")).toString(),
                 QStringLiteral("Start"));
        // Counted over both attempts, so the style is sent once however often the question was
        // answered with Save.
        QCOMPARE(test::sent(m_server, QStringLiteral("PUT"), QStringLiteral("/website/style")).size(), 1);
    }

    // Works on the state without a screen. save() returns nullopt on success and a message on
    // failure, which is what the comparisons rely on.
    void newPagePostsThenPuts()
    {
        QVERIFY(signIn());
        PageEditorState state(std::nullopt);
        test::runTask(state.init());
        QVERIFY(state.mayWrite());
        // The global style is read for a new page too, because the pages share it.
        QCOMPARE(state.globalCss, QStringLiteral("body { font-family: 'Noto Sans', sans-serif; color: var(--ink); }"));
        QVERIFY(!state.categories().isEmpty());
        state.autoSlug(QStringLiteral("Our Team"));
        QCOMPARE(test::runTask(state.save()), std::nullopt);
        const QList<QJsonObject> posted = test::sent(m_server, QStringLiteral("POST"), kPages);
        QCOMPARE(posted.size(), 1);
        // Searches the raw text, so any key starting with "ai_" would be found, whatever its
        // value.
        QVERIFY(!posted.at(0).value(QStringLiteral("body_text")).toString().contains(QStringLiteral("ai_")));
        QVERIFY(state.pageId().has_value());
        const qint64 id = *state.pageId();
        // The stored pages these tests open have ids up to 5, so a larger one must come from the
        // creation.
        QVERIFY(id > 5);

        // Set by hand in place of a run of the assistant. It is what makes the next save add the
        // assistant's keys.
        state.aiFilled = true;
        state.aiPrompt = QStringLiteral(" a team page ");
        QCOMPARE(test::runTask(state.save()), std::nullopt);
        const QList<QJsonObject> put = test::sent(m_server, QStringLiteral("PUT"), kPages + QStringLiteral("/%1").arg(id));
        QCOMPARE(put.size(), 1);
        const QJsonObject body = put.at(0).value(QStringLiteral("body")).toObject();
        // The prompt is trimmed on its way out.
        QCOMPARE(body.value(QStringLiteral("ai_prompt")).toString(), QStringLiteral("a team page"));
        QVERIFY(body.contains(QStringLiteral("ai_media_summary")));
        QVERIFY2(!state.aiFilled, "a successful save clears the AI fill");
        // The second save used the id it had been given, so the count of POSTs has not moved.
        QCOMPARE(test::sent(m_server, QStringLiteral("POST"), kPages).size(), 1);
    }

    // The assistant's creation sends only the title, the slug and the code: a field typed
    // before it that the creation left out stays unsaved.
    void assistantCreationSavesOnlyWhatItSent_data()
    {
        // Names the one field typed before the creation; the empty row types only what the
        // creation sends.
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("unsaved");
        QTest::newRow("title and code only") << QString() << false;
        QTest::newRow("meta description") << QStringLiteral("meta") << true;
        QTest::newRow("meta keywords") << QStringLiteral("keywords") << true;
        QTest::newRow("home") << QStringLiteral("home") << true;
        QTest::newRow("published") << QStringLiteral("published") << true;
        QTest::newRow("products") << QStringLiteral("products") << true;
    }
    // Calls pageCreated() directly with a made-up id, so no request is involved. The test is about
    // which fields then count as saved.
    void assistantCreationSavesOnlyWhatItSent()
    {
        QFETCH(QString, field);
        QFETCH(bool, unsaved);
        QVERIFY(signIn());
        PageEditorState state(std::nullopt);
        test::runTask(state.init());
        state.autoSlug(QStringLiteral("Our Team"));
        state.html = QStringLiteral("<h1>Team</h1>");
        if (field == QLatin1String("meta"))
            state.metaDescription = QStringLiteral("Who we are");
        else if (field == QLatin1String("keywords"))
            state.metaKeywords = QStringLiteral("team");
        else if (field == QLatin1String("home"))
            state.isHome = true;
        else if (field == QLatin1String("published"))
            state.isPublished = true;
        else if (field == QLatin1String("products"))
            state.products.enabled = true;
        state.pageCreated(42);
        QCOMPARE(state.pageId(), std::optional<qint64>(42));
        // Title, slug and HTML were part of the creation and count as saved. One other field that
        // differs is enough to keep the editor unsaved, so closing it would still ask.
        QCOMPARE(state.hasUnsavedEdits(), unsaved);
    }

    void saveAndGenerateCreateOnePage_data()
    {
        QTest::addColumn<bool>("saveFirst");
        QTest::newRow("Save, then Generate") << true;
        QTest::newRow("Generate, then Save") << false;
    }
    // While Save or Generate creates a new page, the other one waits: its button is off, and a
    // press that reaches it anyway makes no second page.
    void saveAndGenerateCreateOnePage()
    {
        // Both orders run through the same steps, with the two buttons exchanged.
        QFETCH(bool, saveFirst);
        QVERIFY(signIn());
        PageEditorScreen* editor = openEditor(std::nullopt);
        QVERIFY(editor);
        // Typing the title also fills the slug, so Save has what it needs for the creation.
        QTest::keyClicks(editor->findChild<website::LabeledField*>(QStringLiteral("titleField"))->lineEdit(),
                         QStringLiteral("Bakery"));
        // Without a prompt Generate would stop at its message and create nothing, and the test
        // would prove little.
        editor->state()->aiPrompt = QStringLiteral("A bakery");
        // Keeps the creation open for 400 ms, so the second press falls inside it.
        test::controlOk(m_server, QStringLiteral("delay-next"), {{QStringLiteral("ms"), 400}, {QStringLiteral("path"), kPages}});
        BusyButton* first = saveFirst ? editor->saveButton() : editor->generateButton();
        BusyButton* second = saveFirst ? editor->generateButton() : editor->saveButton();
        QTest::mouseClick(first, Qt::LeftButton);
        // Checked right after the click, with no waiting: the other button has to go off before
        // the first answer arrives.
        QVERIFY(!second->isEnabled());
        // A disabled button ignores clicks, so the second action is called directly to test the
        // guard behind it.
        if (saveFirst)
            editor->aiGeneration()->start();
        else
            spawn(editor->save());
        QTRY_VERIFY(editor->state()->pageId().has_value());
        test::runTask(ApiClient::instance().ping());  // marks the end of the log
        QCOMPARE(test::sent(m_server, QStringLiteral("POST"), kPages).size(), 1);
    }

    // The global style pressed again while its save runs sends it once.
    void globalStyleIsSavedOnce()
    {
        QVERIFY(signIn());
        PageEditorState state(1);
        test::runTask(state.init());
        // The task starts running when it is created, so the first save is already under way when
        // the second is asked for.
        QCoro::Task<std::optional<QString>> first = state.saveGlobal();
        // An empty text instead of nullopt: the second call saved nothing, and there is no message
        // to show for it.
        QCOMPARE(test::runTask(state.saveGlobal()), std::optional<QString>(QString()));
        // A task can only be moved, and it is awaited here so that the first save is finished
        // before the requests are counted.
        QCOMPARE(test::runTask(std::move(first)), std::nullopt);
        QCOMPARE(test::sent(m_server, QStringLiteral("PUT"), QStringLiteral("/website/style")).size(), 1);
    }

    // The refusal comes from the server, not from a check in the editor, so it also tests what
    // remains after a failed request.
    void refusedSaveKeepsFields()
    {
        QVERIFY(signIn());
        PageEditorState state(std::nullopt);
        test::runTask(state.init());
        state.autoSlug(QStringLiteral("Home again"));
        // Replaces the derived "home-again" by hand, which is how a user would run into a slug
        // already in use.
        state.typeSlug(QStringLiteral("home"));  // taken by the seeded home page
        const std::optional<QString> failure = test::runTask(state.save());
        QVERIFY(failure && !failure->isEmpty());
        QCOMPARE(state.title, QStringLiteral("Home again"));
        // Still without an id, so the next attempt creates the page and does not update one that
        // does not exist.
        QVERIFY(!state.pageId());
        // If the flag stayed set after a failure, the editor could neither save again nor be
        // closed.
        QVERIFY(!state.saving());
    }

    // The opening reads go out together: the page's read waits for neither the style's answer
    // nor the categories'.
    void openingReadsGoOutTogether()
    {
        // Holds the style's answer back without a time limit. Reads sent one after another would
        // then never reach the page, and the waits below would fail.
        QVERIFY(signIn());
        test::controlOk(m_server, QStringLiteral("delay-next"),
                        {{"hold", true}, {"method", "GET"}, {"path", "/website/style"}});
        // Not openEditor, which waits for loading to end, and that cannot happen while the style
        // is held.
        auto* editor = test::showInWindow<PageEditorScreen>(m_window, QSize(1300, 860), std::optional<qint64>(1));
        // Makes sure the style request has arrived and is being held before the other two are
        // looked for.
        QTRY_COMPARE(test::controlOk(m_server, QStringLiteral("queued")).value("data").toObject().value("held").toInt(), 1);
        QTRY_COMPARE(test::sent(m_server, QStringLiteral("GET"), kPages + QStringLiteral("/1")).size(), 1);
        QCOMPARE(test::sent(m_server, QStringLiteral("GET"), QStringLiteral("/products/categories")).size(), 1);
        // The page's answer alone does not end loading; the editor waits for the style as well.
        QVERIFY(editor->state()->loading());
        test::controlOk(m_server, QStringLiteral("release"));
        QTRY_VERIFY(!editor->state()->loading());
        QVERIFY(!editor->state()->loadError());
        QCOMPARE(editor->titleText(), QStringLiteral("Home"));
        // Counted again after the release, to show that the late style did not cause a second read
        // of the page.
        QCOMPARE(test::sent(m_server, QStringLiteral("GET"), kPages + QStringLiteral("/1")).size(), 1);
    }

    // A page that could not be read leaves empty fields, and saving those would wipe the stored
    // one. Both the button and the calls behind it have to refuse.
    void failedReadBlocksWrites()
    {
        QVERIFY(signIn());
        test::plantAnswer(m_server, QStringLiteral("/api/v1/website/pages/1"),
                          {{"success", false}, {"error", "Page store offline"}}, 500);
        PageEditorScreen* editor = openEditor(1);
        QVERIFY(editor);
        // The view stands in place of the fields and shows the server's own text.
        auto* error = editor->findChild<LoadStateView*>(QStringLiteral("editorLoadError"));
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("Page store offline"));
        QVERIFY(!editor->saveButton()->isEnabled());
        // Closing stays possible, so a failed read does not trap the user in the editor.
        QVERIFY(editor->closeButton()->isVisible());
        // Not even a direct call writes over the stored page.
        QVERIFY(test::runTask(editor->state()->save()).has_value());
        // Restoring also writes to the stored page, so it is blocked by the same failed read.
        QVERIFY(test::runTask(editor->state()->restore()).has_value());
        QVERIFY(test::sent(m_server, QStringLiteral("PUT"), kPages + QStringLiteral("/1")).isEmpty());
        QVERIFY(test::sent(m_server, QStringLiteral("POST"), kPages + QStringLiteral("/1/history/restore")).isEmpty());

        // The planted answer has been used up, so this read gets the real page.
        error->retryButton()->click();
        QTRY_VERIFY(!error->isVisible());
        QCOMPARE(editor->titleText(), QStringLiteral("Home"));
        QVERIFY(editor->saveButton()->isEnabled());
        QSignalSpy finished(editor, &PageEditorScreen::finished);
        editor->closeButton()->click();
        // Emitted during the click itself, since there are no edits to ask about.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
    }

    // A global style that could not be read is never written over: the empty fields would replace
    // what every page shares. Its save waits for a read that succeeds.
    void failedStyleReadBlocksItsSave()
    {
        QVERIFY(signIn());
        test::plantAnswer(m_server, QStringLiteral("/api/v1/website/style"),
                          {{"success", false}, {"error", "Style store offline"}}, 500);
        PageEditorScreen* editor = openEditor(1);
        QVERIFY(editor);
        // The page was read, so it can be saved; only the style is blocked.
        QVERIFY(editor->saveButton()->isEnabled());
        auto* saveGlobal = editor->findChild<QPushButton*>(QStringLiteral("saveGlobalButton"));
        QVERIFY(!saveGlobal->isEnabled());
        QCOMPARE(editor->findChild<QLabel*>(QStringLiteral("globalStyleError"))->text(), QStringLiteral("Style store offline"));
        QVERIFY(!editor->findChild<website::CodeField*>(QStringLiteral("globalCssField"))->isEnabled());
        // A blocked save returns the error of the failed read, so the caller can tell the user why
        // nothing was sent.
        QCOMPARE(test::runTask(editor->state()->saveGlobal()), std::optional<QString>(QStringLiteral("Style store offline")));
        QVERIFY(test::sent(m_server, QStringLiteral("PUT"), QStringLiteral("/website/style")).isEmpty());

        // After a successful read the button, the field and the save itself are freed together.
        editor->findChild<QPushButton*>(QStringLiteral("globalStyleRetry"))->click();
        QTRY_VERIFY(saveGlobal->isEnabled());
        QVERIFY(editor->state()->globalCss.startsWith(QStringLiteral("body {")));
        // isHidden() reports the label's own state, while isVisible() would also be false if only
        // a parent were hidden.
        QVERIFY(editor->findChild<QLabel*>(QStringLiteral("globalStyleError"))->isHidden());
        QCOMPARE(test::runTask(editor->state()->saveGlobal()), std::nullopt);
        const QList<QJsonObject> put = test::sent(m_server, QStringLiteral("PUT"), QStringLiteral("/website/style"));
        QCOMPARE(put.size(), 1);
        // What is sent is the style just read, not the empty field of the failed attempt.
        QCOMPARE(put.at(0).value(QStringLiteral("body")).toObject().value(QStringLiteral("css_code")).toString(),
                 editor->state()->globalCss);
    }

    void storedPageIsShown_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("layout");
        // Text, because the form keeps the limit as it was typed.
        QTest::addColumn<QString>("limit");
        QTest::addColumn<bool>("showPrice");
        QTest::addColumn<QString>("category");  // the shown entry
        QTest::addColumn<QString>("history");
        QTest::newRow("object") << qint64(1) << true << "carousel" << "8" << true << "Coffee" << "Mar 5, 2024 Ani Petrosyan";
        // A show_price of null reads as false, unlike a missing block, which shows the price by
        // default.
        QTest::newRow("JSON text, show_price null") << qint64(2) << true << "list" << "24" << false << "All categories"
                                                    << "Ani";
        // The block is off and the form shows its defaults: grid, 12 and the price shown. The "-"
        // stands for a page without a previous version.
        QTest::newRow("the text none") << qint64(3) << false << "grid" << "12" << true << "All categories" << "-";
        // Category 77 is not in the list, so it is shown by its number. The version exists but has
        // an empty label, which must not be taken for no version.
        QTest::newRow("unknown category, empty version") << qint64(5) << true << "grid" << "12" << true << "#77" << "";
    }
    void storedPageIsShown()
    {
        QFETCH(qint64, id);
        QFETCH(bool, enabled);
        QFETCH(QString, layout);
        QFETCH(QString, limit);
        QFETCH(bool, showPrice);
        QFETCH(QString, category);
        QFETCH(QString, history);
        QVERIFY(signIn());
        PageEditorScreen* editor = openEditor(id);
        QVERIFY(editor);
        // A reference into the editor's state, valid for as long as the editor lives.
        const ProductSettingsForm& p = editor->state()->products;
        QCOMPARE(p.enabled, enabled);
        QCOMPARE(p.layout, layout);
        QCOMPARE(p.limit, limit);
        QCOMPARE(p.showPrice, showPrice);
        auto* categories = editor->findChild<website::Dropdown*>(QStringLiteral("categoryDropdown"));
        QCOMPARE(categories->comboBox()->currentText(), category);
        if (history == QLatin1String("-")) {
            // No kept version: wait for the history answer, then no restore button.
            QTRY_COMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/website/pages/%1/history").arg(id)).size(), 1);
            QVERIFY(!editor->restoreButton()->isVisible());
        } else {
            // The history is not part of loading() and may arrive after it, so it is waited for
            // separately.
            QTRY_VERIFY(editor->state()->historyLabel().has_value());
            QCOMPARE(*editor->state()->historyLabel(), history);
            QVERIFY(editor->restoreButton()->isVisible());
        }
        // What is shown is what a save sends back: untouched, the block goes back as stored.
        const QJsonObject stored = test::runTask(ApiClient::instance().get(QStringLiteral("/website/pages/%1").arg(id)));
        // Page 2 stores its block as JSON text. Decoding it gives an object that can be compared
        // with the one sent, whichever form was stored.
        const std::optional<QJsonObject> storedSettings =
            ProductSettingsForm::decode(stored.value(QStringLiteral("data")).toObject().value(QStringLiteral("product_settings")));
        QCOMPARE(test::runTask(editor->state()->save()), std::nullopt);
        const QList<QJsonObject> put = test::sent(m_server, QStringLiteral("PUT"), kPages + QStringLiteral("/%1").arg(id));
        QCOMPARE(put.size(), 1);
        const QJsonValue settings = put.at(0).value(QStringLiteral("body")).toObject().value(QStringLiteral("product_settings"));
        // A block that is off is sent as an explicit null.
        QCOMPARE(settings.isNull(), !enabled);
        if (enabled)
            QCOMPARE(settings.toObject(), storedSettings.value_or(QJsonObject()));
        // The unknown category survives a save. Falling back to "All categories" would silently
        // change a page that nobody edited.
        if (enabled && category == QLatin1String("#77"))
            QCOMPARE(settings.toObject().value(QStringLiteral("category_id")).toInt(), 77);
    }

    void slugFollowsTypedTitle()
    {
        QVERIFY(signIn());
        PageEditorScreen* editor = openEditor(std::nullopt);
        QVERIFY(editor);
        auto* title = editor->findChild<website::LabeledField*>(QStringLiteral("titleField"));
        auto* slug = editor->findChild<website::LabeledField*>(QStringLiteral("slugField"));
        // A new page puts the cursor in its title, which is the first thing to fill in.
        QTRY_VERIFY(title->lineEdit()->hasFocus());
        QTest::keyClicks(title->lineEdit(), QStringLiteral("My First Page"));
        QCOMPARE(slug->text(), QStringLiteral("my-first-page"));
        QCOMPARE(editor->findChild<QLabel*>(QStringLiteral("editorTitle"))->text(), QStringLiteral("My First Page"));
        // Typing in the slug field cuts its link to the title, even though the derived text is
        // still part of it.
        QTest::keyClicks(slug->lineEdit(), QStringLiteral("-x"));
        QTest::keyClicks(title->lineEdit(), QStringLiteral(" Again"));
        // " Again" went into the title only.
        QCOMPARE(slug->text(), QStringLiteral("my-first-page-x"));

        auto* html = editor->findChild<website::CodeField*>(QStringLiteral("htmlField"));
        // The hint stands in for missing code, so it has to disappear as soon as the field is
        // filled, by typing or by a call.
        QVERIFY(html->hintShown());
        editor->setCodeFields(QStringLiteral("<p>A &amp; B</p><p>C</p>"), QString(), QString());
        QVERIFY(!html->hintShown());
        QCOMPARE(html->text(), QStringLiteral("<p>A &amp; B</p><p>C</p>"));
        // The preview drops the tags, decodes &amp; and starts a new line for each paragraph.
        QCOMPARE(editor->findChild<QLabel*>(QStringLiteral("previewText"))->text(), QStringLiteral("A & B\nC"));
    }

    // Restoring asks for confirmation first, then replaces the fields with the previous version
    // the server returns.
    void restoreAppliesThePreviousVersion()
    {
        QVERIFY(signIn());
        PageEditorScreen* editor = openEditor(2);
        QVERIFY(editor);
        // The button appears once the history has answered, which can be after the page is shown.
        QTRY_VERIFY(editor->restoreButton()->isVisible());
        editor->restoreButton()->click();
        QVERIFY(test::awaitDialog(m_window.get()));
        // Found by its label, so the test also fixes the wording the user confirms.
        QPushButton* confirm = test::dialogButton(m_window.get(), i18n::trW(QStringLiteral("wp.restore")));
        QVERIFY(confirm);
        confirm->click();
        // The title changes only when the answer is in, so the checks after it can read the fields
        // without waiting.
        QTRY_COMPARE(editor->titleText(), QStringLiteral("About"));
        QCOMPARE(editor->slugText(), QStringLiteral("about"));
        QVERIFY2(!editor->state()->products.enabled, "a version without product settings shows the block off");
        QTRY_COMPARE(test::snackText(m_window.get()), i18n::trW(QStringLiteral("wp.restored")));
        QCOMPARE(test::sent(m_server, QStringLiteral("POST"), kPages + QStringLiteral("/2/history/restore")).size(), 1);
    }

    // Rights switch off the writing controls, not the reading: the viewer still gets the page and
    // its history.
    void viewerMayNotWrite()
    {
        QVERIFY(signIn(QStringLiteral("websiteviewer@orvo.example"), QStringLiteral("websiteviewer1234")));
        PageEditorScreen* editor = openEditor(1);
        QVERIFY(editor);
        // Waits for a version to exist. Otherwise the hidden restore button could simply mean that
        // the history had not arrived.
        QTRY_VERIFY(editor->state()->historyLabel().has_value());
        QVERIFY(!editor->saveButton()->isEnabled());
        QVERIFY(!editor->restoreButton()->isVisible());
        QVERIFY(!editor->findChild<QPushButton*>(QStringLiteral("saveGlobalButton"))->isEnabled());
        // The field stays enabled, so a viewer can still select and copy its text.
        QVERIFY(editor->findChild<website::LabeledField*>(QStringLiteral("titleField"))->lineEdit()->isEnabled());
    }

    // Resizes one window across the limit and back. 1000 pixels is wide enough for two columns and
    // 700 is not.
    void narrowStacksTheColumns()
    {
        QVERIFY(signIn());
        PageEditorScreen* editor = openEditor(1, QSize(1000, 800));
        QVERIFY(editor);
        QVERIFY(editor->isWide());
        m_window->resize(700, 800);
        QTRY_VERIFY(!editor->isWide());
        // Stacked, the right part gets a fixed height of 420 and no longer shares the height of
        // the window.
        QCOMPARE(editor->findChild<QWidget*>(QStringLiteral("editorRight"))->height(), 420);
        // Rearranging the columns must not reload or clear the fields.
        QCOMPARE(editor->titleText(), QStringLiteral("Home"));
        m_window->resize(1000, 800);
        QTRY_VERIFY(editor->isWide());
    }
};

// The test class declares Q_OBJECT in this source file, so its .moc has to be included below.
QTEST_MAIN(PageEditorTest)
#include "test_page_editor.moc"
