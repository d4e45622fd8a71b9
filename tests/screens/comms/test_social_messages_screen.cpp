// The social inbox page against the stand-in: one or two panes by the page's own width, the
// narrow conversation with its back arrow, the bubbles (delivery marks, media, the failed reply),
// a silent reload that keeps a reader's place, and linking: the search dialog opening with the
// sender's name, a pick that shows in the strip and the list, an unlink cancelled (nothing sent)
// and confirmed.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "screen_window.h"
#include "task_runner.h"

#include "screens/comms/social_chat_view.h"
#include "screens/comms/social_contact_search.h"
#include "screens/comms/social_conversation_row.h"
#include "screens/comms/social_message_view.h"
#include "screens/comms/social_messages_screen.h"
#include "screens/comms/social_messages_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/back_button.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/pill.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {

// A conversation that holds 8 messages after a reset, with delivery marks, a picture and an
// attachment among them.
const QString kShowcase = QStringLiteral("fb:t_10045");
// This id holds a slash and a space, so it also tries the requests with characters that can't
// stand unescaped in a URL path. After a reset it has no linked contact.
const QString kOdd = QStringLiteral("tg/chat 7781");

}  // namespace

class SocialMessagesScreenTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Holds the window around the page. The raw pointers that the helpers return point into it, so
    // they are dead once cleanup resets it.
    std::unique_ptr<QWidget> m_window;

    // Returns after the first load or after five seconds. The result of the wait is dropped, so a
    // load that never ends shows up as a failure in the calling test.
    SocialMessagesScreen* openScreen(QSize size)
    {
        auto* screen = test::showInWindow<SocialMessagesScreen>(m_window, size);
        (void)QTest::qWaitFor([screen] {
            // All three must hold, because the page is ready for the tests only with its accounts
            // and stats in as well as its list.
            return !screen->state()->loading() && !screen->state()->accounts().isEmpty() && !screen->state()->stats().isEmpty();
        }, 5000);
        return screen;
    }

    // An unknown id gives an empty record, which open would pass straight on, so use only ids that
    // are in the loaded list.
    static ChatRecord conversation(SocialMessagesScreen* screen, const QString& id)
    {
        for (const ChatRecord& c : screen->state()->conversations()) {
            if (c->value(QStringLiteral("conversation_id")).toString() == id)
                return c;
        }
        return {};
    }

    // Opens through the state and not by a click on a row, so it works whether or not that row is
    // on screen. It may return null if the view never appears.
    SocialChatView* open(SocialMessagesScreen* screen, const QString& id)
    {
        test::runTask(screen->state()->openConversation(conversation(screen, id)));
        (void)QTest::qWaitFor([screen] { return screen->chatView() && screen->chatView()->isVisible(); }, 5000);
        return screen->chatView();
    }

    // Searches the widgets afresh on each call, because a reload may replace the rows. It returns
    // null when the list has no widget for the id, so check before using the result.
    static SocialConversationRow* rowOf(SocialMessagesScreen* screen, const QString& id)
    {
        for (auto* row : screen->conversationList()->findChildren<SocialConversationRow*>()) {
            if (row->conversation()->value(QStringLiteral("conversation_id")).toString() == id)
                return row;
        }
        return nullptr;
    }

private Q_SLOTS:
    // A failure here makes QtTest skip all the tests, so none of them runs without the server.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    // The log is cleared last, so the requests made by the resets don't count in a test.
    void init()
    {
        QVERIFY(test::resetInEnglish(m_server));
        test::controlOk(m_server, "social-reset");
        test::controlOk(m_server, "clear-requests");
    }

    // Also runs after a failed test, so the old page is gone before the next init resets the app
    // under it.
    void cleanup() { m_window.reset(); }

    // The two rows sit on either side of the limit: 899 is still narrow, 900 is already wide.
    void twoPanesFromNineHundred_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("899") << 899 << false;
        QTest::newRow("900") << 900 << true;
    }
    void twoPanesFromNineHundred()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        // The page's own width counts, not the window's (which is wider by its layout's margins).
        SocialMessagesScreen* screen = openScreen({width, 700});
        // The difference between window and page is the space taken by the margins. If the window
        // is 24 wider, for example, a page of 900 needs a window of 924.
        m_window->resize(width + m_window->width() - screen->width(), 700);
        // The layout gives the page its new width through the event loop, so this has to wait
        // before the mode is checked.
        QTRY_COMPARE(screen->width(), width);
        // In the 899 row this makes the window at least 900 wide, so a page that measured its
        // window would wrongly turn wide and fail the next check.
        QVERIFY(m_window->width() > width);
        QCOMPARE(screen->isWide(), wide);
        auto* noneOpen = screen->findChild<QLabel*>(QStringLiteral("socialNoneOpen"));
        // The hint belongs to the empty second pane, so a narrow page, which shows only the list,
        // must not show it.
        QCOMPARE(noneOpen->isVisible(), wide);
        QCOMPARE(noneOpen->text(), QStringLiteral("Select a conversation"));
        SocialChatView* chat = open(screen, kShowcase);
        QVERIFY(chat);
        QCOMPARE(chat->isNarrow(), !wide);
        // Both panes side by side, or the conversation alone with its back arrow.
        QCOMPARE(screen->conversationList()->isVisible(), wide);
        // Tests that the button exists, not that it is visible: a wide page has no back button at
        // all.
        QCOMPARE(chat->findChild<BackButton*>() != nullptr, !wide);
        // The label may shorten what it draws, so the full text is compared.
        QCOMPARE(chat->title()->fullText(), QStringLiteral("Աննա Պետրոսյան"));
    }

    void theBackArrowReturnsToTheList()
    {
        SocialMessagesScreen* screen = openScreen({420, 760});
        SocialChatView* chat = open(screen, kOdd);
        // Drops the requests made by loading and opening, so the counts of one below belong to the
        // back arrow alone.
        test::controlOk(m_server, "clear-requests");
        QTest::mouseClick(chat->findChild<BackButton*>(), Qt::LeftButton);
        // Checked without waiting: the click itself closes the conversation in the state, while
        // the panes may follow later.
        QVERIFY(!screen->state()->activeConversation());
        QTRY_VERIFY(screen->conversationList()->isVisible());
        // Going back reloads the stats and the list, once each. A second request would break the
        // exact count.
        QTRY_COMPARE(test::requestsTo(m_server, "/api/v1/social-accounts/messages/stats").size(), 1);
        QTRY_COMPARE(test::requestsTo(m_server, "/api/v1/social-accounts/messages/conversations").size(), 1);
        // Widening later keeps nothing open; opening again in a wide page shows both panes.
        m_window->resize(1100, 760);
        QTRY_VERIFY(screen->isWide());
        QVERIFY(screen->findChild<QLabel*>(QStringLiteral("socialNoneOpen"))->isVisible());
    }

    // A reader scrolled up keeps the place through a silent reload and a new message; one at the
    // end follows the new message.
    void aSilentReloadKeepsTheReadersPlace()
    {
        // The message goes to the showcase conversation, so the same object can lengthen it now
        // and add a new message later.
        const QJsonObject inbound{{"conversation", QJsonObject{{"conversation_id", kShowcase}}},
                                  {"message", QJsonObject{{"content", "One more question"}}}};
        // Twelve new messages on top of the 8 already there give the 20 rows expected below. They
        // are added before the page opens, so the first load brings them all.
        for (int i = 0; i < 12; ++i)  // a conversation taller than its view
            test::controlOk(m_server, "social-inbound", inbound);
        SocialMessagesScreen* screen = openScreen({1000, 600});
        SocialChatView* chat = open(screen, kShowcase);
        CardList* list = chat->messageList();
        QTRY_COMPARE(list->rowCount(), 20);
        QScrollBar* bar = list->verticalScrollBar();
        // Until the rows are laid out the maximum is 0, and a third of 0 would leave the list at
        // its end.
        QTRY_VERIFY(bar->maximum() > 0);
        // A conversation opens at its newest message, so the reader has to scroll away from the
        // end first.
        QTRY_VERIFY(list->atEnd());
        bar->setValue(bar->maximum() / 3);  // the reader scrolls up
        QVERIFY(!list->atEnd());
        const int place = bar->value();
        // The first visible row is kept beside the scroll value, because the same value could show
        // another row if the heights above it changed.
        const int top = list->firstVisibleRow();
        test::runTask(screen->state()->reloadOpenConversation(true));
        QCOMPARE(list->rowCount(), 20);
        // The place is put back after the reload, through the event loop, so the value is waited
        // for and not read at once.
        QTRY_COMPARE(bar->value(), place);
        QTRY_COMPARE(list->firstVisibleRow(), top);

        test::controlOk(m_server, "social-inbound", inbound);
        test::runTask(screen->state()->reloadOpenConversation(true));
        QCOMPARE(list->rowCount(), 21);
        // The new message is added below, so only the maximum grows; the same scroll value still
        // shows the same rows.
        QTRY_COMPARE(bar->value(), place);
        QVERIFY(!list->atEnd());

        QCoreApplication::processEvents();  // the list's own restoring of the place comes first
        bar->setValue(bar->maximum());
        QTRY_VERIFY(list->atEnd());
        test::controlOk(m_server, "social-inbound", inbound);
        test::runTask(screen->state()->reloadOpenConversation(true));
        QCOMPARE(list->rowCount(), 22);
        // Now the reader was at the end before the reload, so the list must move down to the new
        // last row instead of keeping the old value.
        QTRY_VERIFY(list->atEnd());
    }

    void bubblesShowMarksAndMedia()
    {
        SocialMessagesScreen* screen = openScreen({1200, 800});
        SocialChatView* chat = open(screen, kShowcase);
        CardList* list = chat->messageList();
        // The list builds its row widgets as they are needed, so the rows outside the view might
        // have none yet. This makes rowView return a widget for each row.
        list->buildAll();
        QList<SocialMessageView*> views;
        for (int i = 0; i < list->rowCount(); ++i)
            views << qobject_cast<SocialMessageView*>(list->rowView(i));
        QCOMPARE(views.size(), 8);
        // The cast gives null for a row of another type as well, so this must hold before the
        // views are used below.
        QVERIFY(!views.contains(nullptr));
        QStringList marks;
        for (SocialMessageView* v : views)
            marks << v->statusIcon();
        // By position from 0: messages 1 and 4 have the double tick, 5 the single one, and 6, the
        // reply that failed, the error sign. The others show no mark.
        QCOMPARE(marks, (QStringList{"", "done_all", "", "", "done_all", "done", "error_outline", ""}));
        // Message 2 has a picture. Message 3 has none, but shows a mark with the word "Attachment"
        // and keeps its text.
        QVERIFY(views[2]->picture());
        QVERIFY(!views[3]->picture());
        QCOMPARE(views[3]->mediaMark()->text(), QStringLiteral("Attachment"));
        QVERIFY(views[3]->textLabel());
        QVERIFY(views[1]->isOutbound() && !views[0]->isOutbound());
        // The first message of yesterday and the first of today each open a day.
        QVERIFY(!views[0]->dayText().isEmpty());
        // Message 1 falls on the same day as message 0, so the day isn't written again; message 2
        // starts the next day.
        QVERIFY(views[1]->dayText().isEmpty());
        QVERIFY(!views[2]->dayText().isEmpty());
    }

    // Goes through a full cycle on one conversation: not linked, linked through the search, unlink
    // cancelled, unlink confirmed. Each part starts from the state that the one before it left.
    void linkingThroughTheSearchDialog()
    {
        SocialMessagesScreen* screen = openScreen({1200, 800});
        SocialChatView* chat = open(screen, kOdd);
        QVERIFY(chat->findChild<QLabel*>(QStringLiteral("socialLinkHint")));
        QVERIFY(!rowOf(screen, kOdd)->linkMark()->isVisible());
        auto* link = chat->findChild<QPushButton*>(QStringLiteral("socialLinkContact"));
        QTest::mouseClick(link, Qt::LeftButton);
        QLineEdit* field = nullptr;
        // The lookup is inside the retry, because the dialog appears some time after the click.
        // The inner parentheses mark the assignment as intended.
        QTRY_VERIFY((field = test::inDialog<QLineEdit>(m_window.get(), "contactSearchField")));
        QCOMPARE(field->text(), QStringLiteral("Дмитрий Волков"));
        TRY_FOCUS(field);
        // Opening the dialog searches for the sender's name by itself; nothing has been typed yet.
        QTRY_COMPARE(test::sent(m_server, "GET", "/social-accounts/messages/contacts-search").size(), 1);
        QCOMPARE(test::queryOf(test::sent(m_server, "GET", "/social-accounts/messages/contacts-search").constFirst()).value("q"),
                 QStringLiteral("Дмитрий Волков"));
        // Nobody of that name: "No results"; another search lists contacts.
        auto* sheet = test::inDialog<ContactSearchSheet>(m_window.get(), "contactSearchSheet");
        // Waits for the first, empty answer before typing, so the rows found below belong to the
        // second search.
        QTRY_VERIFY(test::inDialog<QLabel>(m_window.get(), "contactSearchEmpty")->isVisible());
        field->setText(QStringLiteral("Соколов"));
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->rows().isEmpty(), 5000);
        auto* first = qobject_cast<ClickableRow*>(sheet->rows().constFirst());
        QTest::mouseClick(first, Qt::LeftButton);
        // Picking a row closes the dialog. Wait for that first, since the strip and the list are
        // updated from the answer to the pick.
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        QTRY_VERIFY(chat->findChild<Pill*>(QStringLiteral("socialLinkedPill")));
        QVERIFY(chat->findChild<Pill*>(QStringLiteral("socialLinkedPill"))->label().startsWith(QStringLiteral("Linked contact: ")));
        QVERIFY(chat->findChild<Pill*>(QStringLiteral("socialLinkedPill"))->label().contains(QStringLiteral("Соколов")));
        // The row is looked up again each time, because the list may have been rebuilt.
        // isVisibleTo asks only whether the mark is shown within its row, whatever the state of
        // the widgets around it.
        QTRY_VERIFY(rowOf(screen, kOdd) && rowOf(screen, kOdd)->linkMark()->isVisibleTo(rowOf(screen, kOdd)));

        // Unlink: cancelled sends nothing, confirmed unties it.
        test::controlOk(m_server, "clear-requests");
        QTest::mouseClick(chat->findChild<QPushButton*>(QStringLiteral("socialUnlinkContact")), Qt::LeftButton);
        QPushButton* cancel = nullptr;
        // The first click only asks for confirmation; the request has to wait for the answer in
        // this dialog.
        QTRY_VERIFY((cancel = test::inDialog<QPushButton>(m_window.get(), "cancelButton")));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        test::controlOk(m_server, "queued");
        // A retry would be no use here, as a count of 0 passes at once. That is why the dialog
        // must be seen to close before the log is read.
        QCOMPARE(test::sent(m_server, "POST", "/social-accounts/messages/unlink-contact").size(), 0);
        QTest::mouseClick(chat->findChild<QPushButton*>(QStringLiteral("socialUnlinkContact")), Qt::LeftButton);
        QPushButton* confirm = nullptr;
        QTRY_VERIFY((confirm = test::inDialog<QPushButton>(m_window.get(), "confirmButton")));
        QTest::mouseClick(confirm, Qt::LeftButton);
        // The hint comes back only when the link is gone from the strip, so the count after it is
        // read once the unlink has taken effect.
        QTRY_VERIFY(chat->findChild<QLabel*>(QStringLiteral("socialLinkHint")));
        QCOMPARE(test::sent(m_server, "POST", "/social-accounts/messages/unlink-contact").size(), 1);
        // The row must exist before its mark is checked; otherwise a list caught in the middle of
        // a rebuild would lead to a null pointer.
        QTRY_VERIFY(rowOf(screen, kOdd) && !rowOf(screen, kOdd)->linkMark()->isVisibleTo(rowOf(screen, kOdd)));
    }
};

QTEST_MAIN(SocialMessagesScreenTest)
#include "test_social_messages_screen.moc"
