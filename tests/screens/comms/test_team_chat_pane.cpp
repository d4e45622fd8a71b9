// Team chat's views driven as widgets, without a server: the pane's bubbles (menus only for
// messages that are not deleted, what a deleted message shows, texts shown as typed, day
// separators kept right when older messages come in, quotes of loaded messages only), the
// composer (emoji insertion, paste, the buttons' states), and the rows of both lists.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/l10n.h"
#include "screens/comms/team_chat_composer.h"
#include "screens/comms/team_chat_conversation_list.h"
#include "screens/comms/team_chat_conversation_row.h"
#include "screens/comms/team_chat_emoji_grid.h"
#include "screens/comms/team_chat_message_parts.h"
#include "screens/comms/team_chat_message_view.h"
#include "screens/comms/team_chat_pane.h"
#include "screens/comms/team_chat_people_list.h"
#include "screens/comms/team_chat_person_row.h"
#include "screens/comms/team_chat_presence_avatar.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/views/badge.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/send_button.h"
#include "widgets/views/spinner.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <ctime>

using namespace orvo;

namespace {

// The array goes under a "data" key because that is the shape chatRecordsOf is given here, so the
// tests can write messages, conversations, people and pending files as bare JSON arrays. JSON that
// does not parse turns into an empty array without a warning, so a typo in a literal shows up as
// missing rows.
ChatRecords records(const char* array)
{
    return chatRecordsOf(QJsonObject{{"data", QJsonDocument::fromJson(QByteArray(array)).array()}});
}

// Right click on the bubble of `row`.
void rightClick(TeamChatMessageView* row)
{
    // The event needs the point both in the row's own coordinates and on the screen. sendEvent
    // delivers it before returning, so the caller can check the recorded menus at once.
    const QPoint at = row->bubbleRect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, row->mapToGlobal(at));
    QApplication::sendEvent(row, &event);
}

// The window owns the pane and must be declared before it, since the pane's initialiser uses it as
// parent. The callbacks capture this fixture and append to its lists, so it has to stay where it
// was constructed while the pane lives.
struct PaneFixture {
    std::unique_ptr<QWidget> window = test::makeWindow({700, 600});
    ChatPane* pane = new ChatPane(window.get());
    ChatRecords menus;
    QList<QPair<ChatRecord, QString>> reactions;

    PaneFixture()
    {
        window->resize(700, 600);
        pane->resize(700, 600);
        pane->show();
        ChatPaneActions actions;
        actions.messageMenu = [this](const ChatRecord& m) { menus << m; };
        actions.react = [this](const ChatRecord& m, const QString& e) { reactions << qMakePair(m, e); };
        pane->setActions(actions);
        // User 7 is "me" throughout the pane tests: reactions with user_id 7 count as own, while
        // messages with sender_id 5 come from somebody else.
        pane->setMyUserId(7);
    }
    // Brings the pane to a state where its rows can be asked for by index and measured. buildAll
    // makes the rows exist, and the repeated processEvents lets posted layout work, and work
    // posted by that in turn, finish before a test reads geometry such as bubbleRect.
    void show(const ChatRecords& messages)
    {
        pane->setMessages(messages, true);
        pane->messageList()->buildAll();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    TeamChatMessageView* row(int i) const { return pane->messageView(i); }
};

}  // namespace

// Qt Test runs the private slots as tests, in the order they are declared. A slot ending in _data
// fills the table for the slot of the same name, which then runs once per row of that table.
class TeamChatPaneTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Runs once before the tests, because day separators and times are expected in local time.
        // Yerevan is four hours ahead of UTC, so 08:00Z must read 12:00; tzset makes the C library
        // take up the changed variable.
        qputenv("TZ", "Asia/Yerevan");
        tzset();
    }
    void init()
    {
        // Runs before every test and again for every data row, so state left by one case does not
        // reach the next. The language is set after the reset because the expected texts, such as
        // "Message deleted" and "Mar 5", are English.
        test::resetApp();
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    }

    // Right click, long press and Enter open a message's menu; a deleted message has none.
    void noMenuOnADeletedMessage()
    {
        PaneFixture f;
        // The deleted flag is the number 1 here and the JSON value true in the next test; both
        // have to count as deleted.
        f.show(records(R"([{"id":1,"sender_id":5,"body":"Hello"},{"id":2,"sender_id":5,"body":"","is_deleted":1}])"));
        rightClick(f.row(1));
        QVERIFY(f.menus.isEmpty());
        // Beside the bubble is no part of it.
        const QPoint outside(f.row(0)->width() - 4, 2);
        QContextMenuEvent beside(QContextMenuEvent::Mouse, outside, f.row(0)->mapToGlobal(outside));
        QApplication::sendEvent(f.row(0), &beside);
        QVERIFY(f.menus.isEmpty());
        rightClick(f.row(0));
        QCOMPARE(f.menus.size(), 1);
        QCOMPARE(f.menus.first(), f.pane->messages().at(0));

        // The deleted row is pressed first, then the live one. The button is held 150 ms past the
        // long press limit, with qWait keeping the event loop running so that a timer can fire. Of
        // the two presses just one may add a menu, taking the count from 1 to 2.
        for (int i : {1, 0}) {
            const QPoint at = f.row(i)->bubbleRect().topLeft() + QPoint(6, 6);
            QTest::mousePress(f.row(i), Qt::LeftButton, {}, at);
            QTest::qWait(TeamChatMessageView::kLongPressMs + 150);
            QTest::mouseRelease(f.row(i), Qt::LeftButton, {}, at);
        }
        // A short click is no long press.
        QTest::mouseClick(f.row(0), Qt::LeftButton, {}, f.row(0)->bubbleRect().center());
        // Waiting past the limit after the release catches a long press timer that the release
        // failed to stop. The count of 2 below therefore covers both the loop above and this
        // click.
        QTest::qWait(TeamChatMessageView::kLongPressMs + 150);
        QCOMPARE(f.menus.size(), 2);

        // Enter on the keyboard's row.
        CardList* list = f.pane->messageList();
        list->setFocus();
        // Row 1 is the deleted message, so Return leaves the count at 2; the same key on row 0
        // raises it to 3.
        list->setKeyRow(1);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(f.menus.size(), 2);
        list->setKeyRow(0);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(f.menus.size(), 3);

        // A pane whose page offers no menu opens none.
        f.pane->setActions({});
        rightClick(f.row(0));
        QCOMPARE(f.menus.size(), 3);
    }

    // A deleted message shows "Message deleted" and its time, and nothing else of it.
    void deletedMessageShowsItsTimeOnly()
    {
        PaneFixture f;
        // The deleted record carries a body, an edited mark, a reply to a loaded message, a file,
        // a share and a reaction. Whatever is absent from its row is thus absent because of the
        // deletion and not because the data was missing.
        f.show(records(R"([{"id":1,"sender_id":5,"first_name":"Eve","body":"First"},
            {"id":2,"sender_id":5,"first_name":"Eve","body":"gone","is_deleted":true,"is_edited":true,"reply_to_id":1,
             "created_at":"2025-03-05T08:00:00Z","attachments":[{"kind":"file","url":"/uploads/a.pdf","name":"a.pdf"}],
             "shares":[{"first_name":"Ani"}],"reactions":[{"emoji":"👍","user_id":7}]}])"));
        TeamChatMessageView* deleted = f.row(1);
        QVERIFY(deleted->isDeleted());
        QCOMPARE(deleted->bodyText(), QString());
        // 08:00 UTC plus four hours gives 12:00 in the time zone set by initTestCase.
        QCOMPARE(deleted->timeText(), QString("Mar 5 12:00"));
        QCOMPARE(deleted->senderText(), QString());
        QVERIFY(!deleted->hasQuote());
        QVERIFY(deleted->shareNames().isEmpty());
        QVERIFY(deleted->accessibleName().contains("Message deleted"));
        // These are object names of child widgets. QVERIFY2 prints the name, so a failure tells
        // which part was still built.
        for (const char* name : {"chatFileChip", "chatPicture", "chatReaction"})
            QVERIFY2(!deleted->findChild<QWidget*>(QString::fromLatin1(name)), name);
        // The live message has the same sender, which shows that the name is left out above
        // because of the deletion and not because of who sent it.
        QCOMPARE(f.row(0)->senderText(), QString("Eve"));
    }

    // Server and user texts are shown as they were typed, never read as markup.
    void textsShowAsTyped()
    {
        PaneFixture f;
        const QString body = "<b>bold</b> &amp; <img src=\"x.png\">";
        // Markup is put into the fields that reach the bubble: sender name, body, shared contact
        // and, through reply_to_id, the quoted text. The body also has an entity, which must stay
        // "&amp;" and not become "&".
        QJsonObject message{{"id", 3}, {"sender_id", 5}, {"first_name", "<i>Eve</i>"}, {"body", body}, {"reply_to_id", 2},
                            {"shares", QJsonArray{QJsonObject{{"snapshot_name", "<u>Ani</u>"}, {"snapshot_company", "<b>Co</b>"}}}}};
        const ChatRecords messages{makeChatRecord({{"id", 2}, {"sender_id", 7}, {"body", "<h1>quoted</h1>"}}), makeChatRecord(message)};
        f.show(messages);
        // Drawn as plain text: what the server sent, character for character.
        QCOMPARE(f.row(1)->bodyText(), body);
        QCOMPARE(f.row(1)->senderText(), QString("<i>Eve</i>"));
        QCOMPARE(f.row(1)->quoteBody(), QString("<h1>quoted</h1>"));
        // The share also has a snapshot_company, which is not part of what shareNames returns.
        QCOMPARE(f.row(1)->shareNames(), QStringList{"<u>Ani</u>"});
        // What is drawn is the raw text's width (markup would be narrower than its source).
        QVERIFY(f.row(1)->bubbleRect().width() > QFontMetrics(f.row(1)->font()).horizontalAdvance(QStringLiteral("bold & ")) + 24);

        ConversationList list({});
        list.setConversations(records(R"([{"id":1,"display_name":"<b>Sales</b>","last_message_preview":"<script>x</script>"}])"), {});
        // This list is not shown, so its rows are built explicitly before one is looked up. rowOf
        // takes the conversation's id, unlike the pane fixture's row, which takes an index.
        list.list()->buildAll();
        ConversationRow* row = list.rowOf(1);
        QCOMPARE(row->title()->fullText(), QString("<b>Sales</b>"));
        // A QLabel left at its default format guesses whether a text is rich text and would render
        // these tags, so the format is checked as well as the text.
        QCOMPARE(row->title()->textFormat(), Qt::PlainText);
        QCOMPARE(row->preview()->fullText(), QString("<script>x</script>"));
    }

    // A quote shows only for an answered message that is loaded, and never on a deleted message.
    void quotes_data()
    {
        QTest::addColumn<QByteArray>("messages");
        QTest::addColumn<bool>("quoted");
        QTest::newRow("loaded") << QByteArray(R"([{"id":4,"body":"Q"},{"id":5,"body":"A","reply_to_id":4}])") << true;
        // An id sent as the text "4" must find the message whose id is the number 4.
        QTest::newRow("loaded as text id") << QByteArray(R"([{"id":4,"body":"Q"},{"id":5,"body":"A","reply_to_id":"4"}])") << true;
        QTest::newRow("not loaded") << QByteArray(R"([{"id":4,"body":"Q"},{"id":5,"body":"A","reply_to_id":3}])") << false;
        // Zero means that the message answers nothing. A message with id 0 is loaded on purpose: a
        // plain lookup by id would find it and show a wrong quote.
        QTest::newRow("zero") << QByteArray(R"([{"id":0,"body":"Q"},{"id":5,"body":"A","reply_to_id":0}])") << false;
    }
    void quotes()
    {
        QFETCH(QByteArray, messages);
        QFETCH(bool, quoted);
        PaneFixture f;
        f.show(records(messages.constData()));
        // In each data row the answering message comes second, so row 1 is the one to look at.
        QCOMPARE(f.row(1)->hasQuote(), quoted);
        if (quoted)
            QCOMPARE(f.row(1)->quoteBody(), QString("Q"));
    }

    // Separators where the local day changes; older messages of the same day, put in front, take
    // the separator off the row that was first.
    void daySeparatorsFollowOlderMessages()
    {
        PaneFixture f;
        // 19:30 and 20:30 UTC are 23:30 and 00:30 in Yerevan.
        const ChatRecords newest = records(R"([{"id":10,"body":"a","created_at":"2025-03-05T19:30:00Z"},
            {"id":11,"body":"b","created_at":"2025-03-05T20:30:00Z"},{"id":12,"body":"c","created_at":"2025-03-05T21:00:00Z"}])");
        f.show(newest);
        QCOMPARE(f.row(0)->daySeparator(), std::optional<QDate>(QDate(2025, 3, 5)));
        QCOMPARE(f.row(1)->daySeparator(), std::optional<QDate>(QDate(2025, 3, 6)));
        QCOMPARE(f.row(2)->daySeparator(), std::nullopt);
        // The older message is from 12:00 local time on March 5. prependMessages takes the whole
        // new list together with the number of messages added in front, here 1 of 4.
        ChatRecords all = records(R"([{"id":9,"body":"z","created_at":"2025-03-05T08:00:00Z"}])") + newest;
        f.pane->prependMessages(all, 1);
        f.pane->messageList()->buildAll();
        QCOMPARE(f.row(0)->daySeparator(), std::optional<QDate>(QDate(2025, 3, 5)));
        // Indexes have moved by one: this is the row that was first and had the March 5 separator,
        // which now belongs to the older message above it. The March 6 separator moves with its
        // message from row 1 to row 2.
        QCOMPARE(f.row(1)->daySeparator(), std::nullopt);
        QCOMPARE(f.row(1)->separatorText(), QString());
        QCOMPARE(f.row(2)->separatorText(), QString("Mar 6"));
        QCOMPARE(f.row(2)->daySeparator(), std::optional<QDate>(QDate(2025, 3, 6)));
    }

    // Reaction chips in the order of the summary, the user's own marked, each handing its emoji
    // to the page; an image without an address is a file chip like any other file.
    void reactionsAndFiles()
    {
        PaneFixture f;
        // Three reactions make two chips: the thumbs up comes from user 5 and from user "7" as
        // text, giving a count of 2 that includes my own, and the flame is from user 7. Of the
        // attachments, the image without url and the video become file chips, and the image with
        // url becomes a picture.
        f.show(records(R"([{"id":1,"sender_id":5,"body":"x",
            "reactions":[{"emoji":"👍","user_id":5},{"emoji":"🔥","user_id":7},{"emoji":"👍","user_id":"7"}],
            "attachments":[{"kind":"image","name":"no-url.png"},{"kind":"video","url":"/uploads/v.mp4"},{"kind":"image","url":"/uploads/p.png","name":"p.png"}]}])"));
        const QList<ChatReactionChip*> chips = f.row(0)->findChildren<ChatReactionChip*>();
        QCOMPARE(chips.size(), 2);
        QCOMPARE(chips.at(0)->emoji(), QString("👍"));
        QCOMPARE(chips.at(0)->count(), 2);
        QVERIFY(chips.at(0)->isMine() && chips.at(1)->isMine());
        QTest::mouseClick(chips.at(1), Qt::LeftButton);
        QCOMPARE(f.reactions.size(), 1);
        QCOMPARE(f.reactions.first().second, QString("🔥"));
        QCOMPARE(f.reactions.first().first, f.pane->messages().first());
        QStringList files;
        for (QAbstractButton* chip : f.row(0)->findChildren<QAbstractButton*>("chatFileChip"))
            files << chip->toolTip();
        // A chip is labelled with the attachment's name; the video has none and falls back to
        // "file".
        QCOMPARE(files, (QStringList{"no-url.png", "file"}));
        QCOMPARE(f.row(0)->findChildren<QWidget*>("chatPicture").size(), 1);
    }

    // Messages equal to those shown change nothing on screen; other ones replace the rows.
    void equalMessagesKeepTheRows()
    {
        PaneFixture f;
        const char* text = R"([{"id":1,"body":"a"},{"id":2,"body":"b"}])";
        f.show(records(text));
        // QPointer becomes null when the row is deleted. With a raw pointer, a new row created at
        // the same address would pass for the old one.
        QPointer<TeamChatMessageView> first = f.row(0);
        // The same text is parsed a second time, so these are newly made records with equal
        // contents. The rows have to be kept on the strength of the contents.
        f.pane->setMessages(records(text), false);
        QCoreApplication::processEvents();
        QCOMPARE(f.row(0), first.data());
        // Just the second message differs, yet the row of the first is expected to be new:
        // setMessages replaces the rows as a whole, whereas replaceMessage renews single ones.
        f.pane->setMessages(records(R"([{"id":1,"body":"a"},{"id":2,"body":"b, edited"}])"), false);
        f.pane->messageList()->buildAll();
        QVERIFY(f.row(0) != first.data());
    }

    // One message read again: its row and the rows quoting it show it anew; the other rows, the
    // place read and the keyboard's row stay.
    void oneMessageReadAgain()
    {
        PaneFixture f;
        QString text = QStringLiteral("[");
        // Forty rows are more than a 600 pixel pane can show, which gives the list something to
        // scroll. Message 12 answers message 3, so rows 11 and 2 are the two that depend on the
        // message changed below.
        for (int id = 1; id <= 40; ++id)
            text += QStringLiteral(R"({"id":%1,"sender_id":5,"body":"Message %1"%2},)").arg(id).arg(id == 12 ? R"(,"reply_to_id":3)" : "");
        // JSON allows no comma after the last element, so the one left by the loop is removed
        // before the bracket is closed.
        text.chop(1);
        f.show(records(qPrintable(text + QLatin1Char(']'))));
        CardList* list = f.pane->messageList();
        // The list is scrolled away from its end and the pending events are handled first, so the
        // value remembered is the settled one.
        list->showRowAt(2, 0);
        QCoreApplication::processEvents();
        const int scrolled = list->verticalScrollBar()->value();
        list->setFocus();
        list->setKeyRow(3);
        QList<QPointer<TeamChatMessageView>> before;
        for (int i = 0; i < 40; ++i)
            before << f.row(i);
        // The test works on a copy of the pane's list and puts a new record with the same id at
        // index 2. replaceMessage is given the full list and the index that changed.
        ChatRecords messages = f.pane->messages();
        messages[2] = makeChatRecord({{"id", 3}, {"sender_id", 5}, {"body", "Message 3, edited"}, {"is_edited", true},
                                      {"reactions", QJsonArray{QJsonObject{{"emoji", "👍"}, {"user_id", 7}}}}});
        f.pane->replaceMessage(messages, 2);
        QCOMPARE(f.row(2)->bodyText(), QString("Message 3, edited"));
        QVERIFY(f.row(2) != before.at(2).data());
        // Row 11 is message 12. Its own record is unchanged, but its quote repeats the body of
        // message 3, so it has to be built again too.
        QCOMPARE(f.row(11)->quoteBody(), QString("Message 3, edited"));
        QVERIFY(f.row(11) != before.at(11).data());
        for (int i = 0; i < 40; ++i) {
            if (i != 2 && i != 11)
                QCOMPARE(f.row(i), before.at(i).data());
        }
        // The new row has an edited mark and a reaction chip, so its height may differ from the
        // old one. Layout must settle before the scroll position is compared, or a late jump would
        // go unnoticed.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(list->verticalScrollBar()->value(), scrolled);
        QVERIFY(list->hasFocus());
        QCOMPARE(list->keyRow(), 3);
    }

    // The thumbs up lies outside the basic Unicode plane and takes two UTF-16 units in a QString,
    // which is how QLineEdit counts positions. Inserted at 1 in "ab" it leaves the cursor at 1 + 2
    // = 3; replacing a full selection or filling an empty field leaves it at 2.
    void emojiInsertion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selectFrom");
        QTest::addColumn<int>("selectTo");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("cursor");
        QTest::newRow("cursor between a and b") << "ab" << 1 << 1 << "a👍b" << 3;
        QTest::newRow("everything selected") << "ab" << 0 << 2 << "👍" << 2;
        QTest::newRow("empty") << "" << 0 << 0 << "👍" << 2;
    }
    void emojiInsertion()
    {
        QFETCH(QString, text);
        QFETCH(int, selectFrom);
        QFETCH(int, selectTo);
        QFETCH(QString, expected);
        QFETCH(int, cursor);
        auto window = test::makeWindow({600, 200});
        auto* composer = new ChatComposer(window.get());
        composer->resize(600, 200);
        composer->show();
        composer->setComposer({text, selectFrom, selectTo});
        // The spy is attached after setComposer, so the signals it holds come from picking the
        // emoji and not from preparing the field.
        QSignalSpy edited(composer, &ChatComposer::composerEdited);
        // Through the emoji menu, as the user picks it.
        QTest::mouseClick(composer->emojiButton(), Qt::LeftButton);
        // The grid sits in a popup, so it is looked up through the active popup and not among the
        // composer's children. Without a popup the pointer stays null and the check below fails
        // instead of crashing.
        auto* grid = QApplication::activePopupWidget() ? QApplication::activePopupWidget()->findChild<ChatEmojiGrid*>() : nullptr;
        QVERIFY(grid);
        QCOMPARE(grid->buttons().size(), 16);
        QTest::mouseClick(grid->buttons().first(), Qt::LeftButton);
        // The popup may close after the click has returned, so the check is repeated while events
        // run.
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(composer->field()->text(), expected);
        QCOMPARE(composer->field()->cursorPosition(), cursor);
        QVERIFY(!composer->field()->hasSelectedText());
        QVERIFY(!edited.isEmpty());
        // The page learns of the change through this signal, so the last one sent must already
        // carry the complete new text.
        QCOMPARE(edited.last().first().value<ComposerText>().text, expected);
    }

    // The paste keys go to the page's paste action, not into the field.
    void pasteGoesToThePage()
    {
        auto window = test::makeWindow({600, 200});
        auto* composer = new ChatComposer(window.get());
        composer->show();
        int pastes = 0;
        ChatPaneActions actions;
        actions.paste = [&pastes] { ++pastes; };
        composer->setActions(actions);
        // The cursor stands at the end, after four characters, so a paste handled by the field
        // itself would add to "keep".
        composer->setComposer({"keep", 4, 4});
        composer->field()->setFocus();
        QTest::keyClick(composer->field(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(pastes, 1);
        QCOMPARE(composer->field()->text(), QString("keep"));
    }

    // The buttons: a send runs (send disabled, Return still reaches the page), an upload runs
    // (attach disabled, a spinner in its place), an edit (the check mark); without their actions
    // the controls are off.
    void composerButtons()
    {
        auto window = test::makeWindow({600, 200});
        auto* composer = new ChatComposer(window.get());
        composer->show();
        // Send, attach and share need an action from the page and are off until setActions
        // supplies one. The emoji button works on the field itself and is enabled from the start.
        QVERIFY(!composer->sendButton()->isEnabled());
        QVERIFY(!composer->attachButton()->isEnabled());
        QVERIFY(!composer->shareButton()->isEnabled());
        QVERIFY(composer->emojiButton()->isEnabled());
        int sends = 0;
        ChatPaneActions actions;
        actions.send = [&sends] { ++sends; };
        actions.attach = [] {};
        actions.shareContacts = [] {};
        composer->setActions(actions);
        QVERIFY(composer->sendButton()->isEnabled() && composer->attachButton()->isEnabled());
        // The first flag stands for a running send, the second for a running upload. They are
        // independent: during an upload a text can still be sent.
        composer->setBusy(true, false);
        QVERIFY(!composer->sendButton()->isEnabled());
        // Return calls the send action although the button is disabled, which leaves it to the
        // page to decide what happens to a second send.
        QTest::keyClick(composer->field(), Qt::Key_Return);
        QCOMPARE(sends, 1);
        composer->setBusy(false, true);
        QVERIFY(composer->sendButton()->isEnabled());
        QVERIFY(!composer->attachButton()->isEnabled());
        QVERIFY(composer->attachButton()->findChild<Spinner*>()->isVisible());
        composer->setBusy(false, false);
        QVERIFY(!composer->attachButton()->findChild<Spinner*>()->isVisible());

        // Both targets: the banner shows the edit; the send button saves.
        const ChatRecord reply = makeChatRecord({{"first_name", "Eve"}, {"body", "Question"}});
        const ChatRecord edit = makeChatRecord({{"body", "My text"}});
        composer->setTargets(reply, {});
        QVERIFY(composer->banner()->isVisible());
        // The label is found as a QLabel by its object name and then cast, which holds as long as
        // "chatBannerText" is an ElidedLabel. fullText is compared because the drawn text may be
        // shortened to fit.
        QCOMPARE(static_cast<ElidedLabel*>(composer->banner()->findChild<QLabel*>("chatBannerText"))->fullText(), QString("Eve: Question"));
        QCOMPARE(composer->sendButton()->toolTip(), QString("Send"));
        QCOMPARE(composer->sendButton()->iconName(), QString("send"));
        // With both targets set the edit wins: the banner shows the edited text without a sender
        // name, and the button turns from "Send" to "Save".
        composer->setTargets(reply, edit);
        QCOMPARE(static_cast<ElidedLabel*>(composer->banner()->findChild<QLabel*>("chatBannerText"))->fullText(), QString("My text"));
        QCOMPARE(composer->sendButton()->toolTip(), QString("Save"));
        QCOMPARE(composer->sendButton()->iconName(), QString("check"));
        composer->setTargets({}, {});
        QVERIFY(!composer->banner()->isVisible());
    }

    // Pending items: chips labelled by name, else original name, else "file"; contacts by their
    // name; each delete mark hands its record to the page.
    void pendingChips()
    {
        auto window = test::makeWindow({600, 300});
        auto* composer = new ChatComposer(window.get());
        composer->show();
        ChatRecords removed;
        ChatPaneActions actions;
        actions.removeAttachment = [&removed](const ChatRecord& r) { removed << r; };
        actions.removeContact = [&removed](const ChatRecord& r) { removed << r; };
        composer->setActions(actions);
        // The first file has both names and must show "a.pdf", the second has just the original
        // name, and the empty record falls through to "file".
        const ChatRecords files = records(R"([{"name":"a.pdf","original_name":"x"},{"original_name":"b.png"},{}])");
        const ChatRecords contacts = records(R"([{"id":1003,"first_name":"Анна","last_name":"Саакян"}])");
        composer->setPending(files, contacts);
        QStringList labels;
        for (auto* label : composer->attachmentsRow()->findChildren<ElidedLabel*>("chatPendingText"))
            labels << label->fullText();
        QCOMPARE(labels, (QStringList{"a.pdf", "b.png", "file"}));
        auto* contactLabel = composer->contactsRow()->findChild<ElidedLabel*>("chatPendingText");
        QCOMPARE(contactLabel->fullText(), QString("Анна Саакян"));
        // The second of three marks is clicked, so a handler that passed on the first or last file
        // would be noticed. The comparison below also expects the file before the contact, in the
        // order of the clicks.
        QTest::mouseClick(composer->attachmentsRow()->findChildren<QToolButton*>("chatPendingRemove").at(1), Qt::LeftButton);
        QTest::mouseClick(composer->contactsRow()->findChild<QToolButton*>("chatPendingRemove"), Qt::LeftButton);
        QCOMPARE(removed, (ChatRecords{files.at(1), contacts.at(0)}));
        composer->setPending({}, {});
        QVERIFY(!composer->attachmentsRow()->isVisible() && !composer->contactsRow()->isVisible());
    }

    // Rows of the conversation list: the unread badge, the pin before the bell, the open
    // conversation's tint, and in-place refreshes that keep the rows.
    void conversationRows_data()
    {
        QTest::addColumn<QByteArray>("conversation");
        QTest::addColumn<int>("badge");
        QTest::addColumn<QString>("title");
        QTest::newRow("no count") << QByteArray(R"({"id":1,"display_name":"A"})") << 0 << "A";
        QTest::newRow("zero") << QByteArray(R"({"id":1,"display_name":"A","unread_count":0})") << 0 << "A";
        QTest::newRow("not a number") << QByteArray(R"({"id":1,"display_name":"A","unread_count":"many"})") << 0 << "A";
        QTest::newRow("three") << QByteArray(R"({"id":1,"display_name":"A","unread_count":3})") << 3 << "A";
        // A count sent as text is read as a number, while "many" above gives 0 and hides the
        // badge. With no display_name the title comes from name.
        QTest::newRow("three as text") << QByteArray(R"({"id":1,"name":"B","unread_count":"3"})") << 3 << "B";
        // A display_name that is present but empty still takes precedence, so the title is empty
        // and does not fall back to "B".
        QTest::newRow("empty display name") << QByteArray(R"({"id":1,"display_name":"","name":"B"})") << 0 << "";
    }
    void conversationRows()
    {
        QFETCH(QByteArray, conversation);
        QFETCH(int, badge);
        QFETCH(QString, title);
        ConversationRow row(makeChatRecord(QJsonDocument::fromJson(conversation).object()), false);
        // The row itself is not shown, so isVisible would be false for any child. isVisibleTo asks
        // whether the badge would appear if the row did.
        QCOMPARE(row.badge()->isVisibleTo(&row), badge > 0);
        QCOMPARE(row.badge()->count(), badge);
        QCOMPARE(row.title()->fullText(), title);
    }

    void conversationList()
    {
        auto window = test::makeWindow({320, 600});
        ChatRecords chosen;
        auto* list = new ConversationList([&chosen](const ChatRecord& c) { chosen << c; }, window.get());
        list->resize(320, 600);
        list->show();
        list->setConversations({}, {});
        QCOMPARE(list->emptyView()->state(), LoadState::empty);
        QCOMPARE(list->emptyView()->text(), QString("No conversations"));

        const ChatRecords rows = records(R"([
            {"id":1,"type":"group","display_name":"Sales","is_pinned":true,"is_muted":true},
            {"id":2,"type":"dm","display_name":"Davit Sargsyan","peer_presence":"away"},
            {"id":3,"type":"group","display_name":"All hands","last_message_at":"2025-03-05T08:00:00Z"}])");
        // The second argument is the id of the open conversation, here 2; an empty value, as
        // above, means that none is open.
        list->setConversations(rows, 2);
        list->list()->buildAll();
        // Visibility and positions may settle some event rounds after buildAll, so the first check
        // waits. The comparison of the marks' x positions below relies on that.
        QTRY_VERIFY(list->rowOf(1)->pinMark()->isVisible());
        ConversationRow* pinned = list->rowOf(1);
        QVERIFY(pinned->muteMark()->isVisible());
        QVERIFY(pinned->pinMark()->x() < pinned->muteMark()->x());
        QVERIFY(!list->rowOf(3)->pinMark()->isVisible());
        QCOMPARE(list->rowOf(3)->day()->text(), QString("Mar 5"));
        // The second conversation has no last_message_at, so there is no day to show.
        QVERIFY(!list->rowOf(2)->day()->isVisible());
        // The cast tests that a direct conversation gets an avatar able to show presence; the
        // value comes from peer_presence.
        auto* avatar = qobject_cast<PresenceAvatar*>(list->rowOf(2)->avatar());
        QVERIFY(avatar);
        QCOMPARE(avatar->name(), QString("Davit Sargsyan"));
        QCOMPARE(avatar->presence(), QString("away"));
        QList<bool> selected;
        for (qint64 id : {1, 2, 3})
            selected << list->rowOf(id)->isSelected();
        QCOMPARE(selected, (QList<bool>{false, true, false}));

        // The same conversations again: the rows stay, refreshed; another order: new rows.
        ChatRecords again = records(R"([{"id":1,"display_name":"Sales","unread_count":2},{"id":2,"type":"dm","display_name":"Davit Sargsyan"},{"id":3,"display_name":"All hands"}])");
        QPointer<ConversationRow> first = list->rowOf(1);
        list->setConversations(again, {});
        QCOMPARE(list->rowOf(1), first.data());
        QCOMPARE(first->badge()->count(), 2);
        QVERIFY(!first->pinMark()->isVisibleTo(first));
        QVERIFY(!list->rowOf(2)->isSelected());
        // Reversing 1, 2, 3 gives 3, 2, 1. The ids are the same, yet the changed order alone makes
        // the list build new rows.
        std::reverse(again.begin(), again.end());
        list->setConversations(again, {});
        list->list()->buildAll();
        QVERIFY(list->rowOf(1) != first.data());

        QTest::mouseClick(list->rowOf(2), Qt::LeftButton);
        // Id 2 stays in the middle after the reversal, hence at(1). The click must hand over the
        // record from the latest list, not the one the list was first filled with.
        QCOMPARE(chosen, ChatRecords{again.at(1)});
    }

    // The people tab: the presence and role line, the dot's colour, and the empty state.
    void peopleRows_data()
    {
        QTest::addColumn<QByteArray>("person");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("presence");
        QTest::newRow("away with a role") << QByteArray(R"({"id":4,"first_name":"Narek","presence_status":"away","user_role":"Sales"})")
                                          << "Away · Sales" << "away";
        QTest::newRow("nothing known") << QByteArray(R"({"id":4})") << "Offline" << "offline";
        // A presence without a translation shows its key as text, and the avatar receives the
        // value unchanged. A missing presence, in the row above, counts as offline.
        QTest::newRow("unknown presence") << QByteArray(R"({"id":4,"presence_status":"busy"})") << "chat.presence.busy" << "busy";
    }
    void peopleRows()
    {
        QFETCH(QByteArray, person);
        QFETCH(QString, line);
        QFETCH(QString, presence);
        PersonRow row(makeChatRecord(QJsonDocument::fromJson(person).object()));
        QCOMPARE(row.status()->fullText(), line);
        QCOMPARE(row.avatar()->presence(), presence);
    }

    void peopleList()
    {
        QList<qint64> started;
        PeopleList list([&started](qint64 id) { started << id; });
        list.resize(300, 400);
        list.show();
        list.setUsers({});
        QCOMPARE(list.emptyView()->text(), QString("No conversations"));
        // The second id is text, yet the row is found under the number 802 and the callback
        // receives that number.
        const ChatRecords users = records(R"([{"id":801,"first_name":"Иван"},{"id":"802","first_name":"Ольга"}])");
        list.setUsers(users);
        list.list()->buildAll();
        QPointer<PersonRow> ivan = list.rowOf(801);
        // The record is changed in place through its pointer, and the same list is then set again.
        // The row must read its record anew on setUsers and still remain the same widget.
        users.first()->insert("presence_status", "online");
        list.setUsers(users);
        QCOMPARE(list.rowOf(801), ivan.data());
        QCOMPARE(ivan->avatar()->presence(), QString("online"));
        QTest::mouseClick(list.rowOf(802), Qt::LeftButton);
        QCOMPARE(started, QList<qint64>{802});
    }
};

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TeamChatPaneTest)
#include "test_team_chat_pane.moc"
