// The assistant's overlay: where its window stands and how a drag moves it, which presses close
// it (a double click on the launcher is one press) and that the page below keeps every press
// outside the assistant, and the window's controls
// against the stand-in (sending, the typing dots, the saved-conversation panel).

#include "app_fixture.h"
#include "task_runner.h"

#include <QtTest>

#include "screens/assistant/ai_chat_overlay.h"
#include "screens/assistant/ai_chat_overlay_state.h"
#include "screens/assistant/ai_launcher.h"
#include "screens/assistant/chat_footer.h"
#include "screens/assistant/chat_header.h"
#include "screens/assistant/chat_input.h"
#include "screens/assistant/chat_message_list.h"
#include "screens/assistant/chat_bubble.h"
#include "screens/assistant/chat_message_view.h"
#include "screens/assistant/chat_window.h"
#include "screens/assistant/session_entry.h"
#include "screens/assistant/sessions_panel.h"
#include "screens/assistant/typing_indicator.h"
#include "widgets/views/send_button.h"

#include <QPushButton>
#include <QToolButton>

#include <memory>

using namespace orvo;

Q_DECLARE_METATYPE(std::optional<QPointF>)

class AiChatWindowTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    std::unique_ptr<QWidget> m_host;
    AiChatOverlay* m_overlay = nullptr;
    QPushButton* m_pageButton = nullptr;

    // A window of `size` with a page button at `button` under the overlay.
    void makeOverlay(QSize size, QPoint button = QPoint(40, 40))
    {
        m_host = test::makeWindow(size);
        m_pageButton = new QPushButton(QStringLiteral("Page"), m_host.get());
        m_pageButton->setGeometry(QRect(button, QSize(30, 30)));
        m_pageButton->show();
        m_overlay = new AiChatOverlay(m_host.get());
    }

    AiChatOverlayState& state() const { return m_overlay->state(); }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init()
    {
        QVERIFY(test::resetInEnglish(m_server));
        test::controlOk(m_server, QStringLiteral("assistant-reset"));
    }

    void cleanup()
    {
        m_host.reset();
        m_overlay = nullptr;
    }

    void placement_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<bool>("fullscreen");
        QTest::addColumn<std::optional<QPointF>>("dragged");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("fills");
        const std::optional<QPointF> none;
        QTest::newRow("700 wide floats") << QSize(700, 800) << false << none << QRect(24, 34, 652, 670) << false;
        QTest::newRow("699 wide fills") << QSize(699, 800) << false << none << QRect(0, 0, 699, 800) << true;
        QTest::newRow("1200 x 800: 1010 x 670 at the corner") << QSize(1200, 800) << false << none << QRect(166, 34, 1010, 670) << false;
        QTest::newRow("1440 x 880") << QSize(1440, 880) << false << none << QRect(406, 34, 1010, 750) << false;
        QTest::newRow("full screen by choice") << QSize(1440, 880) << true << none << QRect(0, 0, 1440, 880) << true;
        QTest::newRow("dragged inside") << QSize(1200, 800) << false << std::optional<QPointF>(QPointF(10.4, 20.6))
                                        << QRect(10, 21, 1010, 670) << false;
        QTest::newRow("dragged past the edges") << QSize(1200, 800) << false << std::optional<QPointF>(QPointF(5000, -300))
                                                << QRect(190, 0, 1010, 670) << false;
    }

    void placement()
    {
        QFETCH(QSize, area);
        QFETCH(bool, fullscreen);
        QFETCH(std::optional<QPointF>, dragged);
        QFETCH(QRect, rect);
        QFETCH(bool, fills);
        AiChatOverlayState s;
        s.setFullscreen(fullscreen);
        if (dragged) {
            // From the default corner to the wanted place.
            const QRect corner = s.placement(area).rect;
            s.dragBy(*dragged - QPointF(corner.topLeft()), area);
        }
        const AiWindowPlacement placed = s.placement(area);
        QCOMPARE(placed.rect, rect);
        QCOMPARE(placed.fullScreen, fills);
    }

    // The first drag starts from the default corner; a drag past the edge stops the window there,
    // and dragging back moves it only once the overshoot is made up. Full screen, drags do
    // nothing; narrow but not full screen, they still count for later.
    void dragging()
    {
        AiChatOverlayState s;
        const QSize area(1200, 800);
        s.dragBy(QPointF(10, 5), area);
        QCOMPARE(s.dragOffset(), std::optional<QPointF>(QPointF(176, 39)));
        s.dragBy(QPointF(100, 0), area);
        QCOMPARE(s.placement(area).rect.left(), 190);
        s.dragBy(QPointF(-50, 0), area);
        QCOMPARE(s.placement(area).rect.left(), 190);
        s.dragBy(QPointF(-40, 0), area);
        QCOMPARE(s.placement(area).rect.left(), 186);

        s.dragBy(QPointF(0, -10), QSize(600, 800));
        QCOMPARE(s.dragOffset(), std::optional<QPointF>(QPointF(186, 29)));
        s.setFullscreen(true);
        s.dragBy(QPointF(30, 30), area);
        QCOMPARE(s.dragOffset(), std::optional<QPointF>(QPointF(186, 29)));
    }

    // The window follows the state and the application window: the default corner, full screen
    // below 700, and a drag of its header.
    void windowFollowsItsPlace()
    {
        makeOverlay(QSize(1200, 800));
        QVERIFY(!m_overlay->chatWindow()->isVisible());
        state().openChat();
        QVERIFY(m_overlay->chatWindow()->isVisible());
        QCOMPARE(m_overlay->windowRect(), QRect(166, 34, 1010, 670));
        QVERIFY(m_overlay->chatWindow()->isFloating());
        ChatHeader* header = m_overlay->chatWindow()->header();
        const QPoint grip = header->rect().center() - QPoint(200, 0);
        QTest::mousePress(header, Qt::LeftButton, {}, grip);
        QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(-30, 12)), QPointF(header->mapToGlobal(grip + QPoint(-30, 12))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(header, &move);
        QTest::mouseRelease(header, Qt::LeftButton, {}, grip + QPoint(-30, 12));
        QCOMPARE(m_overlay->windowRect(), QRect(136, 46, 1010, 670));

        m_host->resize(699, 800);
        QTRY_COMPARE(m_overlay->windowRect(), QRect(0, 0, 699, 800));
        QVERIFY(!m_overlay->chatWindow()->isFloating());
        // The launcher stays above the window in every mode.
        const QObjectList layers = m_overlay->children();
        QVERIFY(layers.indexOf(m_overlay->launcher()) > layers.indexOf(m_overlay->chatWindow()));
        m_host->resize(1200, 800);
        QTRY_COMPARE(m_overlay->windowRect(), QRect(136, 46, 1010, 670));
    }

    // A press on the launcher is the assistant's own: the launcher closes the window through its
    // toggle and it does not open again. A press on the page closes it and still reaches the page,
    // unless the execution dialog is open.
    void pressesOutside()
    {
        makeOverlay(QSize(1200, 800));
        QSignalSpy pageClicks(m_pageButton, &QPushButton::clicked);
        state().openChat();
        QTest::mouseClick(m_overlay->launcher(), Qt::LeftButton, {}, m_overlay->launcher()->circle().center());
        QVERIFY(!state().isOpen());
        QVERIFY(!m_overlay->launcher()->showsOpen());
        QTest::mouseClick(m_overlay->launcher(), Qt::LeftButton, {}, m_overlay->launcher()->circle().center());
        QVERIFY(state().isOpen());

        state().setExecDialogOpen(true);
        QTest::mouseClick(m_pageButton, Qt::LeftButton);
        QVERIFY(state().isOpen());
        QCOMPARE(pageClicks.size(), 1);
        state().setExecDialogOpen(false);
        QTest::mouseClick(m_pageButton, Qt::LeftButton);
        QVERIFY(!state().isOpen());
        QCOMPARE(pageClicks.size(), 2);

        // A press inside the window keeps it open, also one that its widget lets travel on to
        // the parents (a message's text).
        state().openChat();
        QTest::mouseClick(m_overlay->chatWindow()->header(), Qt::LeftButton);
        QVERIFY(state().isOpen());
        QTest::mouseClick(m_overlay->chatWindow()->messages()->rows().first()->bubble(), Qt::LeftButton);
        QVERIFY(state().isOpen());
    }

    // A double click on the launcher is one press: it opens the window (or closes it) once.
    void doubleClickOnTheLauncherTogglesOnce()
    {
        makeOverlay(QSize(1200, 800));
        const auto doubleClick = [this] { test::doubleClick(m_overlay->launcher(), m_overlay->launcher()->circle().center(), 60); };
        doubleClick();
        QVERIFY(state().isOpen());
        QVERIFY(m_overlay->launcher()->showsOpen());
        doubleClick();
        QVERIFY(!state().isOpen());
    }

    // The overlay takes the mouse only on the launcher and the window: a click on the page right
    // beside the launcher, or where the closed window would be, reaches the page.
    void pageBesideTheLauncher()
    {
        const QPoint besideLauncher(1200 - 24 - 56 - 40, 800 - 24 - 56 + 10);
        makeOverlay(QSize(1200, 800), besideLauncher);
        QSignalSpy pageClicks(m_pageButton, &QPushButton::clicked);
        const QPoint onPage = m_pageButton->geometry().center();
        QCOMPARE(m_host->childAt(onPage), m_pageButton);
        // Through the window, which finds the widget under the pointer.
        QTest::mouseClick(m_host->windowHandle(), Qt::LeftButton, {}, onPage);
        QCOMPARE(pageClicks.size(), 1);
        QVERIFY(m_overlay->mask().contains(m_overlay->launcher()->geometry().center()));
        QVERIFY(!m_overlay->mask().contains(QPoint(600, 400)));
        state().openChat();
        QVERIFY(m_overlay->mask().contains(QPoint(600, 400)));
    }

    // Opening focuses the input; Enter sends, Shift+Enter starts a line, and while the answer is
    // awaited the input, attach and send are off and the typing dots show. The answer adds one
    // row: the rows before are the same widgets.
    void sendingFromTheFooter()
    {
        makeOverlay(QSize(1200, 800));
        state().openChat();
        ChatFooter* footer = m_overlay->chatWindow()->footer();
        ChatMessageList* list = m_overlay->chatWindow()->messages();
        QTRY_VERIFY(footer->input()->hasFocus());
        QCOMPARE(list->rows().size(), 1);
        ChatMessageView* welcome = list->rows().first();

        QTest::keyClicks(footer->input(), QStringLiteral("What is"));
        QTest::keyClick(footer->input(), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(footer->input(), QStringLiteral("ORVO?"));
        QCOMPARE(footer->input()->toPlainText(), QStringLiteral("What is\nORVO?"));
        QCOMPARE(footer->input()->shownLines(), 2);
        QVERIFY(test::requestsTo(m_server, QStringLiteral("/api/chat/message")).isEmpty());

        test::controlOk(m_server, QStringLiteral("delay-next"), {{QStringLiteral("ms"), 600}, {QStringLiteral("path"), QStringLiteral("/chat/message")}});
        QTest::keyClick(footer->input(), Qt::Key_Return);
        QVERIFY(state().isBusy());
        QVERIFY(footer->input()->toPlainText().isEmpty());
        QVERIFY(!footer->input()->isEnabled());
        QVERIFY(!footer->attachButton()->isEnabled());
        QVERIFY(!footer->sendButton()->isEnabled());
        QVERIFY(list->typingIndicator()->isVisible());
        QCOMPARE(list->rows().size(), 2);
        QCOMPARE(list->rows().first(), welcome);
        // Enter while the request runs does nothing.
        QTest::keyClick(footer->input(), Qt::Key_Return);
        footer->sendButton()->click();

        QTRY_VERIFY(!state().isBusy());
        QVERIFY(!list->typingIndicator()->isVisible());
        QCOMPARE(list->rows().size(), 3);
        QCOMPARE(list->rows().first(), welcome);
        QVERIFY(list->rows().at(1)->isUser());
        QVERIFY(!list->rows().at(2)->isUser());
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/chat/message")).size(), 1);
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/chat/message")).first().value(QStringLiteral("body")).toObject()
                     .value(QStringLiteral("message")).toString(),
                 QStringLiteral("What is\nORVO?"));
        QTRY_VERIFY(footer->input()->hasFocus());
    }

    // The header's history button shows the panel with the saved conversations; a tap on one
    // loads it and the conversation shows again; Escape closes the panel, then the window.
    void sessionsPanel()
    {
        makeOverlay(QSize(1200, 800));
        state().openChat();
        ChatWindow* window = m_overlay->chatWindow();
        window->header()->historyButton()->click();
        SessionsPanel* panel = window->sessionsPanel();
        QVERIFY(panel->isVisible());
        QTRY_COMPARE(panel->entries().size(), 3);
        SessionEntry* first = panel->entries().first();
        QCOMPARE(first->title(), QStringLiteral("Which customers ordered more than twice this month, and what"));
        QVERIFY(!first->isCurrent());
        QTest::mouseClick(first, Qt::LeftButton);
        QVERIFY(!panel->isVisible());
        QTRY_VERIFY(!state().isBusy());
        QCOMPARE(window->messages()->rows().size(), 4);
        QVERIFY(!window->quickQuestions()->isVisible());

        window->header()->historyButton()->click();
        QTRY_COMPARE(panel->entries().size(), 3);
        QVERIFY(panel->entries().first()->isCurrent());
        QTest::keyClick(panel->entries().first(), Qt::Key_Escape);
        QVERIFY(!panel->isVisible());
        QVERIFY(state().isOpen());
        QTest::keyClick(window->header(), Qt::Key_Escape);
        QVERIFY(!state().isOpen());
        QVERIFY(m_overlay->launcher()->hasFocus() || !window->isAncestorOf(QApplication::focusWidget()));
    }

    // Tab runs through the window in reading order, rows added later included, and the launcher
    // comes last; the page's controls come before the assistant's.
    void tabOrder()
    {
        makeOverlay(QSize(1200, 800));
        state().openChat();
        state().setInput(QStringLiteral("Please add the new customer"));
        test::runTask(state().send());
        // The new row's controls are shown once the event loop has run.
        QTRY_VERIFY(m_overlay->findChild<QPushButton*>(QStringLiteral("applyChanges"))->isVisible());
        QWidget* first = m_overlay->chatWindow()->header()->historyButton();
        first->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(first->hasFocus());
        QStringList names;
        for (int i = 0; i < 30 && QApplication::focusWidget() != m_pageButton; ++i) {
            names << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QStringList expected{"historyButton", "newChatButton", "fullscreenButton", "closeButton"};
        // The texts of the items whose correction reaches the server can be edited from the keyboard.
        expected << "selectAllChanges";
        for (int i = 0; i < 6; ++i) {
            expected << "changeSelected";
            if (i < 3)
                expected << "changeEditable";
        }
        expected << "applyChanges" << "rejectChanges" << "attachButton" << "chatInput" << "sendButton" << "aiLauncher";
        QCOMPARE(names, expected);
        QTest::keyClick(m_pageButton, Qt::Key_Tab);
        TRY_FOCUS(first);
    }

    // A new conversation from the header: the welcome message and the quick questions again.
    void newChatFromTheHeader()
    {
        makeOverlay(QSize(1200, 800));
        state().openChat();
        ChatWindow* window = m_overlay->chatWindow();
        test::runTask(state().loadSession(QStringLiteral("6f1c2a9e-0b4d-4c51-9a3e-1d2f3a4b5c02")));
        QVERIFY(!window->quickQuestions()->isVisible());
        window->header()->newChatButton()->click();
        QCOMPARE(window->messages()->rows().size(), 1);
        QVERIFY(window->quickQuestions()->isVisible());
        QVERIFY(!state().sessionUuid());
        window->header()->fullscreenButton()->click();
        QVERIFY(state().isFullscreen());
        QTRY_COMPARE(m_overlay->windowRect(), QRect(0, 0, 1200, 800));
    }
};

QTEST_MAIN(AiChatWindowTest)
#include "test_ai_chat_window.moc"
