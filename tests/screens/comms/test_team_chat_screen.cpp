// The team-chat page against the stand-in: two panes from a window 920 wide, one below; the
// narrow page's list, conversation and back arrow; the search that filters both tabs; and what
// the composer's field tells the page.

#include "dialog_probe.h"
#include "team_chat_fixture.h"

#include "screens/comms/team_chat_composer.h"
#include "screens/comms/team_chat_conversation_list.h"
#include "screens/comms/team_chat_conversation_row.h"
#include "screens/comms/team_chat_pane.h"
#include "screens/comms/team_chat_people_list.h"
#include "screens/comms/team_chat_screen.h"
#include "widgets/dialogs/back_button.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/layout/floating_corner.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/clickable_row.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/segmented_switch.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>

using namespace orvo;

namespace {

// Where the message list leaves the viewport empty: a stretch that no shown message covers (a
// view not made yet, or made and not shown), as text; empty when every pixel is covered.
QString blankInViewport(CardList* list)
{
    const int top = list->verticalScrollBar()->value();
    const int bottom = std::min(top + list->viewport()->height(), list->widget()->height());
    int covered = top;
    for (int i = list->firstBuilt(); i < list->firstBuilt() + list->builtCount(); ++i) {
        QWidget* view = list->rowView(i);
        const QRect box = view->geometry();
        if (box.bottom() < top || box.top() >= bottom)
            continue;
        if (!view->isVisible())
            return QStringLiteral("message %1 is not shown").arg(i);
        if (box.top() > covered)
            return QStringLiteral("nothing at %1..%2 (above message %3)").arg(covered).arg(box.top()).arg(i);
        covered = std::max(covered, box.bottom() + 1);
    }
    return covered < bottom ? QStringLiteral("nothing at %1..%2").arg(covered).arg(bottom) : QString();
}

// Scrolls `list` up like a wheel does, a notch at a time, until `done` holds or the top is reached.
template <typename Done>
void wheelUp(CardList* list, Done done)
{
    QScrollBar* bar = list->verticalScrollBar();
    for (int notch = 0; notch < 400 && !done(); ++notch) {
        bar->setValue(bar->value() - 3 * bar->singleStep());
        QCoreApplication::processEvents();
        // Between two notches of a real wheel the event loop lays out what came meanwhile (an
        // older page put in front): the next notch moves from where the reader then is.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (bar->value() == 0)
            break;
    }
}

}  // namespace

class TeamChatScreenTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

    // The page in a window `width` wide, its lists loaded.
    std::pair<std::unique_ptr<QWidget>, TeamChatScreen*> shown(int width)
    {
        auto window = test::makeWindow({width, 760});
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* screen = new TeamChatScreen(window.get());
        layout->addWidget(screen);
        window->resize(width, 760);
        screen->show();
        [&] {
            QTRY_COMPARE(screen->loadState()->isVisible(), false);
            QTRY_VERIFY(!screen->state().users().isEmpty());
        }();
        return {std::move(window), screen};
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { QVERIFY(test::freshTeamChat(m_server)); }
    void cleanup() { TeamChatSocket::resetForTesting(); }

    // Both panes from a window 920 wide; below it one card: the list, or the open conversation.
    void twoPanesFrom920_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("twoPanes");
        QTest::newRow("919") << 919 << false;
        QTest::newRow("920") << 920 << true;
        QTest::newRow("360") << 360 << false;
    }
    void twoPanesFrom920()
    {
        QFETCH(int, width);
        QFETCH(bool, twoPanes);
        auto [window, screen] = shown(width);
        QCOMPARE(screen->isTwoPane(), twoPanes);
        QVERIFY(screen->listCard()->isVisible());
        QCOMPARE(screen->paneCard()->isVisible(), twoPanes);
        if (twoPanes)
            QCOMPARE(screen->listCard()->width(), TeamChatScreen::kColumnWidth);
        QVERIFY(screen->width() <= width);

        // Opening a conversation from its row.
        ConversationRow* row = screen->conversationList()->rowOf(test::kBigGroup);
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton);
        // What is typed next goes to the conversation opened.
        TRY_FOCUS(screen->pane()->composer()->field());
        QTRY_COMPARE(screen->pane()->messages().size(), 50);
        QVERIFY(screen->paneCard()->isVisible());
        QCOMPARE(screen->listCard()->isVisible(), twoPanes);
        QCOMPARE(screen->narrowBar()->isVisible(), !twoPanes);
        QVERIFY(screen->pane()->isVisible());
        QVERIFY(row->isSelected() || !twoPanes);
        if (twoPanes)
            return;
        QCOMPARE(screen->narrowBar()->findChild<QLabel*>("chatNarrowTitle")->text(), QString("All hands"));
        screen->narrowBar()->findChild<BackButton*>()->click();
        QVERIFY(!screen->state().activeConversation());
        QVERIFY(screen->listCard()->isVisible());
        QVERIFY(!screen->paneCard()->isVisible());

        // Widening the window shows both again, the list as it was.
        screen->state().select(test::conversationOf(screen->state(), test::kIvanChat));
        window->resize(1200, 760);
        QTRY_VERIFY(screen->isTwoPane());
        QVERIFY(screen->listCard()->isVisible() && screen->paneCard()->isVisible());
        QVERIFY(!screen->narrowBar()->isVisible());
    }

    // The composer ending in the window's corner keeps its send button out of the square the
    // assistant's launcher floats over, at the page's widest and narrowest.
    void sendButtonClearOfTheLauncher_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1600") << 1600;
        QTest::newRow("360") << 360;
    }
    void sendButtonClearOfTheLauncher()
    {
        QFETCH(int, width);
        auto [window, screen] = shown(width);
        screen->state().select(test::conversationOf(screen->state(), test::kIvanChat));
        QTRY_VERIFY(!screen->pane()->messages().isEmpty());
        QTest::keyClicks(screen->pane()->composer()->field(), "A message long enough to fill the field");
        QWidget* send = screen->pane()->composer()->findChild<QWidget*>("chatSend");
        QVERIFY(send && send->isVisible());
        const int reserved = floating_corner::kReserved;
        const QRect corner(window->width() - reserved, window->height() - reserved, reserved, reserved);
        QTRY_VERIFY(!QRect(send->mapTo(window.get(), QPoint(0, 0)), send->size()).intersects(corner));
        // The room for the launcher gives way before the field: it still shows its placeholder.
        QLineEdit* field = screen->pane()->composer()->field();
        const int need = field->fontMetrics().horizontalAdvance(field->placeholderText());
        QVERIFY2(ui::lineEditTextRoom(field) >= need, qPrintable(QStringLiteral("%1 < %2").arg(ui::lineEditTextRoom(field)).arg(need)));
    }

    // One search text filters both tabs and stays when the tab changes.
    void searchFiltersBothTabs()
    {
        auto [window, screen] = shown(1200);
        QTest::keyClicks(screen->searchField(), "ship");  // only in a preview of the seed
        QTRY_COMPARE(screen->conversationList()->conversations().size(), 0);
        screen->searchField()->clear();
        QTest::keyClicks(screen->searchField(), "Emily");
        QCOMPARE(screen->conversationList()->conversations().size(), 1);
        screen->tabs()->setCurrentIndex(1);
        QCOMPARE(screen->state().tab(), 1);
        QVERIFY(screen->peopleList()->isVisible());
        QCOMPARE(screen->peopleList()->users().size(), 1);
        QCOMPARE(screen->searchField()->text(), QString("Emily"));
        screen->searchField()->clear();
        QCOMPARE(screen->peopleList()->users().size(), 7);
    }

    // What the user does in the composer's field reaches the page's composer.
    void composerReachesThePage()
    {
        auto [window, screen] = shown(1200);
        screen->state().select(test::conversationOf(screen->state(), test::kIvanChat));
        QTRY_VERIFY(!screen->pane()->messages().isEmpty());
        QLineEdit* field = screen->pane()->composer()->field();
        field->setFocus();
        QTest::keyClicks(field, "Barev");
        QCOMPARE(screen->state().composer().text, QString("Barev"));
        QTest::keyClick(field, Qt::Key_Left);
        QCOMPARE(screen->state().composer().selectionEnd, 4);
        // The page's own change shows in the field.
        screen->state().setComposer({"Barev dzez", 10, 10});
        QCOMPARE(field->text(), QString("Barev dzez"));
    }

    // A double click on a conversation's row opens it once, and what is typed right after goes
    // whole into its composer (the second press leaves the keyboard where the opening put it).
    void doubleClickedRowThenTyping()
    {
        auto [window, screen] = shown(1200);
        ConversationRow* row = nullptr;
        for (ConversationRow* each : screen->findChildren<ConversationRow*>()) {
            if (each->isVisible() && !row)
                row = each;
        }
        QVERIFY(row);
        QSignalSpy opened(&screen->state(), &TeamChatState::activeChanged);
        test::doubleClick(row, row->rect().center(), 80);
        QTRY_VERIFY(!screen->pane()->messages().isEmpty());
        QCOMPARE(opened.size(), 1);
        QLineEdit* field = screen->pane()->composer()->field();
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QTest::keyClicks(QApplication::focusWidget(), "one two three");
        QCOMPARE(field->text(), QString("one two three"));
        QCOMPARE(screen->state().composer().text, QString("one two three"));
    }

    // Return in the composer sends; the message shows after the server took it.
    void returnSends()
    {
        auto [window, screen] = shown(1200);
        screen->state().select(test::conversationOf(screen->state(), test::kIvanChat));
        QTRY_VERIFY(!screen->pane()->messages().isEmpty());
        const int before = int(screen->pane()->messages().size());
        QLineEdit* field = screen->pane()->composer()->field();
        field->setFocus();
        QTest::keyClicks(field, "On my way");
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(screen->pane()->messages().size(), before + 1);
        QCOMPARE(asString(screen->pane()->messages().last()->value("body")), QString("On my way"));
        QCOMPARE(field->text(), QString());
    }

    // "New chat" lists the team; choosing a colleague opens the direct conversation on the chats
    // tab. The header also offers "New group chat" and, with a conversation open, its info.
    void newChatFromTheHeader()
    {
        auto [window, screen] = shown(1200);
        auto* newDm = screen->findChild<QPushButton*>("chatNewDm");
        QVERIFY(newDm && newDm->isVisible());
        QVERIFY(screen->findChild<QPushButton*>("chatNewGroup")->isVisible());
        QVERIFY(!screen->findChild<QToolButton*>("chatInfo")->isVisible());
        screen->state().setTab(1);
        newDm->click();
        ModalLayer* picker = test::awaitDialog(window.get());
        QVERIFY(picker);
        const QList<ClickableRow*> rows = picker->findChildren<ClickableRow*>("chatColleague");
        QCOMPARE(rows.size(), 7);
        ClickableRow* ivan = nullptr;
        for (ClickableRow* row : rows)
            if (row->accessibleName() == QString::fromUtf8("Иван Петров"))
                ivan = row;
        QVERIFY(ivan);
        ivan->setFocus();
        QTest::keyClick(ivan, Qt::Key_Return);
        QTRY_COMPARE(chatRecordId(screen->state().activeConversation()), test::kIvanChat);
        QTRY_COMPARE(screen->state().tab(), 0);
        QTRY_VERIFY(screen->findChild<QToolButton*>("chatInfo")->isVisible());
    }

    // Leaving a group from its info sheet closes the sheet and the conversation, and the list no
    // longer holds it.
    void leavingFromTheInfoSheet()
    {
        auto [window, screen] = shown(1200);
        screen->state().select(test::conversationOf(screen->state(), 10));
        QTRY_VERIFY(!screen->pane()->messages().isEmpty());
        auto* info = screen->findChild<QToolButton*>("chatInfo");
        QTRY_VERIFY(info->isVisible());
        info->click();
        ModalLayer* sheet = test::awaitDialog(window.get());
        QVERIFY(sheet);
        sheet->findChild<QPushButton*>("chatInfoLeave")->click();
        QVERIFY(test::awaitDialog(window.get(), sheet));
        test::dialogButton(window.get(), "Confirm")->click();
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
        QTRY_VERIFY(!screen->state().activeConversation());
        QTRY_VERIFY(!test::conversationOf(screen->state(), 10));
        QCOMPARE(test::countSent(m_server, "DELETE", "/team-chat/conversations/10"), 1);
    }

    // Reading back through a long conversation: at the top each older page is asked for once,
    // and once it is in, every message inside the viewport is made and shown, also while the
    // reader goes on up through it.
    void olderPagesAreDrawn()
    {
        auto [window, screen] = shown(1200);
        screen->state().select(test::conversationOf(screen->state(), test::kBigGroup));
        QTRY_COMPARE(screen->pane()->messages().size(), 50);
        CardList* list = screen->pane()->messageList();
        // At the end once laid out: before, an empty range reads as the end too.
        QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0 && list->atEnd());
        const QString path = test::messagesPath(test::kBigGroup);
        test::controlOk(m_server, "clear-requests");
        for (const int loaded : {100, 130}) {
            const qint64 oldest = chatRecordId(screen->pane()->messages().first());
            // Up until the older page is asked for: an answer quick enough to come in between two
            // notches moves the top away, and wheeling on would ask for the page after it.
            wheelUp(list, [&, had = screen->pane()->messages().size()] {
                return list->verticalScrollBar()->value() == 0 || screen->state().loadingOlder()
                       || screen->pane()->messages().size() != had;
            });
            QTRY_COMPARE(screen->pane()->messages().size(), loaded);
            QTRY_VERIFY(!screen->state().loadingOlder());
            // However the older page came in, the reader sees messages, not empty space.
            QTRY_COMPARE(blankInViewport(list), QString());
            // Up through the page just in, short of the top (which would ask for the next one).
            for (int step = 0; step < 6 && list->verticalScrollBar()->value() > 4 * TeamChatState::kTopSlack; ++step) {
                wheelUp(list, [&, from = list->verticalScrollBar()->value()] {
                    const int at = list->verticalScrollBar()->value();
                    return at < from - list->viewport()->height() / 2 || at <= 4 * TeamChatState::kTopSlack;
                });
                QTRY_COMPARE(blankInViewport(list), QString());
            }
            test::settleRequests(m_server);
            int asked = 0;
            for (const QJsonObject& request : test::sent(m_server, "GET", path))
                asked += request.value("query").toObject().value("before_id").toString() == QString::number(oldest);
            QCOMPARE(asked, 1);
        }
    }

    // A message that comes in while the user reads back through older pages: the message read
    // stays where it was on screen, the older pages stay loaded, and nothing goes blank.
    void liveEventKeepsTheReader()
    {
        auto [window, screen] = shown(1200);
        screen->state().select(test::conversationOf(screen->state(), test::kBigGroup));
        QTRY_COMPARE(screen->pane()->messages().size(), 50);
        CardList* list = screen->pane()->messageList();
        // At the end once laid out: before, an empty range reads as the end too.
        QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0 && list->atEnd());
        wheelUp(list, [&] {
            return list->verticalScrollBar()->value() == 0 || screen->state().loadingOlder()
                   || screen->pane()->messages().size() != 50;
        });
        QTRY_COMPARE(screen->pane()->messages().size(), 100);
        QTRY_VERIFY(!screen->state().loadingOlder());
        // Up a little into the older page, short of asking for the next one.
        QScrollBar* bar = list->verticalScrollBar();
        QTRY_VERIFY(bar->value() > 4 * TeamChatState::kTopSlack);
        bar->setValue(std::max(bar->value() - 300, 2 * TeamChatState::kTopSlack));
        QTRY_COMPARE(blankInViewport(list), QString());
        // On a busy machine the rows of the older page may still be laid out after the scroll:
        // the place read is the one the reader has once their layout is done.
        test::settleRequests(m_server);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        const int row = list->firstVisibleRow();
        const qint64 read = chatRecordId(screen->pane()->messages().at(row));
        const int offset = list->rowView(row)->y() - bar->value();
        QVERIFY(row < 50);

        test::postAs(m_server, test::tokenOf(m_server, QStringLiteral("ivan")), test::messagesPath(test::kBigGroup), {{"body", "Новое"}});
        QTRY_COMPARE(screen->pane()->messages().size(), 101);
        QCOMPARE(asString(screen->pane()->messages().last()->value("body")), QString("Новое"));
        QTRY_COMPARE(blankInViewport(list), QString());
        // The rows made above the one read are placed a turn or two after they are made (more on
        // a slow machine): the place is the one the reader has once they are.
        const auto place = [&] {
            const int now = list->firstVisibleRow();
            return std::pair(chatRecordId(screen->pane()->messages().at(now)), list->rowView(now)->y() - bar->value());
        };
        QTRY_COMPARE(place(), std::pair(read, offset));
    }

    // The failed first load shows its message in place of the panes, with Retry.
    void firstLoadFailure()
    {
        test::plantAnswer(m_server, "/team-chat/conversations", {{"success", false}, {"error", "Chat is resting"}}, 503);
        auto window = test::makeWindow({1200, 760});
        auto* screen = new TeamChatScreen(window.get());
        screen->resize(1200, 760);
        screen->show();
        QTRY_COMPARE(screen->loadState()->state(), LoadState::error);
        QCOMPARE(screen->loadState()->text(), QString("Chat is resting"));
        screen->loadState()->retryButton()->click();
        QTRY_VERIFY(!screen->loadState()->isVisible());
        QVERIFY(!screen->conversationList()->conversations().isEmpty());
    }
};

QTEST_MAIN(TeamChatScreenTest)
#include "test_team_chat_screen.moc"
