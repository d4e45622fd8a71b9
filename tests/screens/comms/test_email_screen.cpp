// The e-mail inbox page against the stand-in: one or two panes by the window's width, a thread
// opened beside the list (it loads, then the list and counters reload once, and the open view
// stays), the plain-text body of an HTML-only letter, and the compose and reply sheets (what is
// sent, what is kept back, a refusal, no closing while it sends).

#include "app_fixture.h"
#include "dialog_probe.h"
#include "screen_window.h"
#include "task_runner.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/comms/compose_sheet.h"
#include "screens/comms/compose_state.h"
#include "screens/comms/email_message_card.h"
#include "screens/comms/email_screen.h"
#include "screens/comms/email_state.h"
#include "screens/comms/email_thread_row.h"
#include "screens/comms/thread_screen.h"
#include "screens/comms/thread_view.h"
#include "screens/comms/thread_view_state.h"
#include "screens/shell/pushed_pages.h"
#include "utils/spawn.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/stat_cards_row.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace orvo;
using test::inDialog;

namespace {

// The list and counter paths serve two uses: counting what the page asked for and planting a
// made-up answer. One thread's own load goes to "/email/thread/" plus its id, so it is counted
// apart from the list.
const QString kThreads = QStringLiteral("/api/v1/email/threads");
const QString kStats = QStringLiteral("/api/v1/email/stats");
// The thread that most tests open. theBodyIsPlainText depends on its content: three messages with
// the HTML one first and an outbound one second, one AI box and two attachments. The angle
// brackets are part of the id.
const QString kShowcase = QStringLiteral("<CAM-1001@mail.ararat-trade.example>");

}  // namespace

// One server runs for the whole class, while each test gets its own window, which owns the page.
// The usual course of a test is to open the page, clear the request log, act as the user would,
// then count requests and look at the widgets. Clearing right before the action matters, because
// loading the page makes requests of its own.
class EmailScreenTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    std::unique_ptr<QWidget> m_window;

    // Returns the page once its list, mailboxes and counters are in. A timeout is not reported
    // here: the page is returned after five seconds anyway and the test's own checks decide. The
    // default width of 1200 gives two panes, which openInWide needs.
    EmailScreen* openScreen(QSize size = {1200, 800})
    {
        auto* screen = test::showInWindow<EmailScreen>(m_window, size);
        (void)QTest::qWaitFor([screen] {
            return !screen->state()->loading() && !screen->state()->accounts().isEmpty()
                && !screen->state()->stats().isEmpty();
        }, 5000);
        return screen;
    }

    // Looks in whatever window the running test has made, so the window must exist first. Most
    // callers use the result without a null check and therefore wait for the dialog before they
    // ask for its fields.
    template <typename W>
    W* inWindow(const char* name) { return inDialog<W>(m_window.get(), name); }

    // Starts the opening without waiting for it, then polls until the view beside the list exists
    // and has loaded. In a one-pane window openThreadView() stays null, so this would wait the
    // full five seconds and return null; callers check the result for that reason.
    ThreadView* openInWide(EmailScreen* screen, const QString& threadId)
    {
        spawn(screen->openThread(threadId));
        (void)QTest::qWaitFor([&] {
            ThreadView* view = screen->openThreadView();
            return view && !view->state()->loading();
        }, 5000);
        return screen->openThreadView();
    }

private Q_SLOTS:
    // Runs once before the tests. When it fails, Qt Test runs none of them, so a server that did
    // not start gives one error with its reason instead of a failure in each test.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    // Runs before each test and again before each data row, so a row does not see the letters an
    // earlier one sent. The request log is cleared last, which leaves out anything recorded during
    // the resets.
    void init()
    {
        QVERIFY(test::resetInEnglish(m_server));
        test::controlOk(m_server, "email-reset");
        test::controlOk(m_server, "clear-requests");
    }

    // Qt Test calls this even after a failed check has left the test early. The window goes here
    // with the page inside it, before the next init() resets the server.
    void cleanup() { m_window.reset(); }

    // The two rows are the pixels on either side of the switch: 919 still gives one pane and 920
    // is the first width with two.
    void panesFollowTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("919") << 919 << false;
        QTest::newRow("920") << 920 << true;
    }
    void panesFollowTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        // The page is narrower than its window (a sidebar beside it): the window decides.
        m_window = test::makeWindow({width, 800});
        auto* screen = new EmailScreen(m_window.get());
        // At a window width of 920 the page is 920 - 240 = 680 wide and must still show two panes.
        // A layout that went by the page's own width would treat 919 and 920 alike and fail one of
        // the rows.
        screen->setGeometry(240, 0, width - 240, 800);
        screen->show();
        QTRY_VERIFY(!screen->state()->loading());
        QCOMPARE(screen->isWide(), wide);
        QCOMPARE(screen->findChild<QWidget*>("emailDetail")->isVisible(), wide);
        spawn(screen->openThread(kShowcase));
        if (wide) {
            QTRY_VERIFY(screen->openThreadView());
            QCOMPARE(PageStack::of(screen)->depth(), 0);
        } else {
            // In one pane the thread becomes a page pushed on the stack, and the inbox keeps no
            // view of its own. The thread is allowed to finish loading before the log is cleared,
            // so the requests counted afterwards come from going back.
            QTRY_COMPARE(PageStack::of(screen)->depth(), 1);
            auto* page = qobject_cast<ThreadScreen*>(PageStack::of(screen)->top()->content());
            QVERIFY(page);
            QTRY_VERIFY(!page->view()->state()->loading());
            QVERIFY(!screen->openThreadView());
            test::controlOk(m_server, "clear-requests");
            QVERIFY(PageStack::of(screen)->back());
            // Back from the thread page: the list and the counters again.
            QTRY_COMPARE(test::requestsTo(m_server, kThreads).size(), 1);
            QTRY_COMPARE(test::requestsTo(m_server, kStats).size(), 1);
        }
        // Growing the window past the line brings the second pane.
        m_window->resize(wide ? 900 : 1000, 800);
        QTRY_COMPARE(screen->isWide(), !wide);
        QTRY_COMPARE(screen->findChild<QWidget*>("emailDetail")->isVisible(), !wide);
    }

    void openingAThreadLoadsItThenRefreshesTheListOnce()
    {
        EmailScreen* screen = openScreen();
        QVERIFY(screen->findChild<StatCardsRow*>("emailStats")->isVisible());
        QCOMPARE(screen->findChild<StatCardsRow*>("emailStats")->cards().at(0).value, QStringLiteral("33"));
        test::controlOk(m_server, "clear-requests");
        ThreadView* view = openInWide(screen, kShowcase);
        QVERIFY(view);
        QTRY_COMPARE(test::requestsTo(m_server, kThreads).size(), 1);
        QTRY_COMPARE(test::requestsTo(m_server, kStats).size(), 1);
        QTRY_VERIFY(!screen->state()->loading());
        // QTRY_COMPARE stops as soon as the count reaches one, so it cannot notice a second reload
        // that comes later. One more round trip to the server gives such a reload time to be
        // recorded before the exact counts are checked again.
        test::runTask(screen->state()->loadAccounts());  // the end marker
        QCOMPARE(test::sent(m_server, "GET", "/email/thread/" + kShowcase).size(), 1);
        QCOMPARE(screen->openThreadView(), view);  // the same view, not loaded again
        QCOMPARE(test::requestsTo(m_server, kThreads).size(), 1);
        // Read now: the row has no badge any more, and the open row is marked.
        CardList* list = screen->threadList();
        // The loop below needs a widget for each row, also for those outside the visible part of
        // the list. Collecting all the marked ids, and not just testing the showcase row, also
        // catches a second row left marked.
        list->buildAll();
        QStringList marked;
        for (int i = 0; i < list->rowCount(); ++i) {
            auto* row = qobject_cast<EmailThreadRow*>(list->rowView(i));
            QVERIFY(row);
            if (row->isSelected())
                marked << row->threadId();
        }
        QCOMPARE(marked, QStringList{kShowcase});
        QCOMPARE(screen->state()->selectedThread()->unreadCount, 0);
        // Choosing another thread replaces the view.
        ThreadView* other = openInWide(screen, QStringLiteral("legacy/thread 7"));
        // This id has a slash and a space, which must be escaped to stand as one part of a URL
        // path. The old view is only compared by address and not used, since it may be gone by
        // now.
        QVERIFY(other && other != view);
    }

    // Selecting a row and the reloads after it keep that row's widget, its focus and the scroll;
    // live mail that comes in above a reader further down the list leaves the reader's row in place.
    void updatesKeepTheRowsFocusAndPlace()
    {
        // The window is low so that the list has to scroll, but 1000 is still above the 920 line,
        // so the thread opens beside the list and not over it.
        EmailScreen* screen = openScreen({1000, 560});
        CardList* list = screen->threadList();
        auto* row = qobject_cast<EmailThreadRow*>(list->rowView(1));
        QVERIFY(row);
        // The id is copied before the reload because the same widget could be filled with another
        // thread. Comparing the pointer and the id afterwards proves both that the widget was kept
        // and that it still shows the same letter.
        const QString id = row->threadId();
        test::controlOk(m_server, "clear-requests");
        QTest::mouseClick(row, Qt::LeftButton);
        QTRY_VERIFY(screen->openThreadView() && !screen->openThreadView()->state()->loading());
        QTRY_COMPARE(test::requestsTo(m_server, kThreads).size(), 1);
        QTRY_COMPARE(screen->state()->selectedThread()->unreadCount, 0);
        QCOMPARE(list->rowView(1), row);
        QVERIFY(row->hasFocus());
        QVERIFY(row->isSelected());
        QCOMPARE(row->threadId(), id);

        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        QTRY_VERIFY(list->firstVisibleRow() > 0);
        const int top = list->firstVisibleRow();
        // The reader's place is remembered by thread id, not by index. A thread added above moves
        // the others down by one: if the top visible row was 12, the same thread is row 13
        // afterwards, and the scroll position has to follow it.
        const QString reading = qobject_cast<EmailThreadRow*>(list->rowView(top))->threadId();
        test::controlOk(m_server, "email-inbound", {{"from_address", "late@example.com"}, {"subject", "Late letter"}});
        test::runTask(screen->state()->load());
        QCOMPARE(screen->state()->threads().size(), 26);
        QCOMPARE(list->rowCount(), 26);
        QTRY_COMPARE(qobject_cast<EmailThreadRow*>(list->rowView(list->firstVisibleRow()))->threadId(), reading);
    }

    // Tab runs through the page as it reads: the title bar, the search row, the list, the open
    // thread's header, then the compose button.
    void tabRunsInReadingOrder()
    {
        EmailScreen* screen = openScreen();
        ThreadView* view = openInWide(screen, kShowcase);
        QVERIFY(view);
        screen->findChild<QToolButton*>("manageAccounts")->setFocus(Qt::TabFocusReason);
        QStringList order;
        // Forty presses are the limit, so a Tab chain that goes round without reaching the compose
        // button ends and fails the comparison instead of looping forever. The limit must leave
        // room for a press on each thread row.
        for (int i = 0; i < 40 && order.size() < 40; ++i) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            const QString name = focused->objectName();
            // Only neighbours with the same name are merged. The run of thread rows becomes one
            // entry, but focus that came back to an earlier widget later on would be listed again
            // and break the expected order.
            if (order.isEmpty() || order.constLast() != name)
                order << name;
            if (name == QLatin1String("composeButton"))
                break;
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        // The thread list, then its rows (each a stop of its own, listed once here), as the kit's
        // row lists run.
        QCOMPARE(order, (QStringList{"manageAccounts", "refreshButton", "emailSearch", "accountFilter", "threadList",
                                     "threadRow", "reprocessAi", "linkContact", "replyButton", "messageList",
                                     "composeButton"}));
    }

    // A language change relabels the page in place: the open thread stays open.
    void followsTheLanguage()
    {
        EmailScreen* screen = openScreen();
        ThreadView* view = openInWide(screen, kShowcase);
        QVERIFY(view);
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("ru")));
        QCOMPARE(screen->findChild<QLabel*>("pageTitle")->text(), i18n::tr(QStringLiteral("nav.comms.email")));
        // The expected texts come from i18n::tr, so they would match even if the language had
        // stayed English. Comparing with the English title proves that the text really changed.
        QVERIFY(screen->findChild<QLabel*>("pageTitle")->text() != QStringLiteral("Inbox"));
        QCOMPARE(screen->findChild<QLineEdit*>("emailSearch")->placeholderText(), i18n::tr(QStringLiteral("email.searchHint")));
        QCOMPARE(screen->findChild<StatCardsRow*>("emailStats")->cards().at(3).label, i18n::tr(QStringLiteral("contacts.outbound")));
        QCOMPARE(view->findChild<QToolButton*>("linkContact")->toolTip(), i18n::tr(QStringLiteral("act.linkContact")));
        QCOMPARE(screen->openThreadView(), view);
        view->messageList()->buildAll();
        // Building the rows again can leave the earlier ones waiting for deferred deletion, still
        // children of the view with their old labels. They are deleted now, or the first
        // "messageTo" found below could be one of them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the views made before
        QVERIFY(view->findChildren<QLabel*>("messageTo").constFirst()->text().startsWith(i18n::tr(QStringLiteral("email.to")) + ": "));
    }

    void theBodyIsPlainText()
    {
        EmailScreen* screen = openScreen();
        ThreadView* view = openInWide(screen, kShowcase);
        QVERIFY(view);
        view->messageList()->buildAll();
        const QList<QLabel*> bodies = view->findChildren<QLabel*>("messageBody");
        QCOMPARE(bodies.size(), 3);
        QLabel* html = bodies.at(0);
        QCOMPARE(html->textFormat(), Qt::PlainText);
        QVERIFY(html->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(html->text().startsWith(QStringLiteral("Բարև Ձեզ,")));
        // Neither tags nor the script's text nor the tracker's address may reach the reader, and
        // entities must be decoded: "&amp;" has to be gone while a plain "&" is expected in the
        // check that follows.
        for (const char* gone : {"<", "script", "document.cookie", "tracker.example", "&amp;", "&nbsp;"})
            QVERIFY2(!html->text().contains(QLatin1String(gone)), gone);
        QVERIFY(html->text().contains(QStringLiteral("& գնացուցակը")));
        // The AI box, the attachments and the tinted outbound card.
        QCOMPARE(view->findChildren<QWidget*>("messageAi").size(), 1);
        QCOMPARE(view->findChildren<QPushButton*>("attachmentChip").size(), 2);
        const QList<QWidget*> cards = view->findChildren<QWidget*>("messageCard");
        QCOMPARE(cards.at(1)->property("outbound").toBool(), true);
        QCOMPARE(cards.at(1)->property("surface").toString(), QStringLiteral("accentTint"));
        QCOMPARE(cards.at(0)->property("surface").toString(), QStringLiteral("card"));
        // A QLabel left at its default format guesses, and draws text that looks like HTML as rich
        // text. Names, subjects and addresses come from the sender of a letter, so each label that
        // shows text must be set to plain text, not just the body.
        for (QLabel* label : view->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
        }
    }

    // An attachment's name shows with its "&", which is no keyboard shortcut to it.
    void anAttachmentNameKeepsItsAmpersand()
    {
        // The card is built straight from a message, without the page or the server. The callback
        // only counts, so the test can tell a shortcut from a click.
        EmailMessage message;
        message.fromAddress = QStringLiteral("anna@x.am");
        message.bodyText = QStringLiteral("See the plan.");
        message.attachments = {QJsonObject{{"filename", "R&D plan.pdf"}}};
        int opened = 0;
        m_window = test::makeWindow({600, 400});
        QWidget* card = emailMessageCard(message, [&opened](int) { ++opened; }, m_window.get());
        card->setGeometry(0, 0, 600, 400);
        m_window->show();
        // Qt fires shortcuts in the active window only. Without this wait the Alt+D below could do
        // nothing for the wrong reason and the test would pass.
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        auto* chip = card->findChild<QPushButton*>("attachmentChip");
        QVERIFY(chip);
        // What the chip draws: "&&" is one "&", a single "&" marks the next letter as a shortcut.
        QString shown = chip->text();
        // A control character holds the place of each "&&" while single "&" signs are removed.
        // "R&&D plan.pdf" ends as "R&D plan.pdf", but an unescaped "R&D plan.pdf" would end as "RD
        // plan.pdf" and fail the comparison.
        shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QLatin1Char('\x01'), QLatin1Char('&'));
        QCOMPARE(shown, QStringLiteral("R&D plan.pdf"));
        QVERIFY(QKeySequence::mnemonic(chip->text()).isEmpty());
        // Alt+D is the shortcut that an unescaped "R&D" would create.
        QTest::keyClick(m_window.get(), Qt::Key_D, Qt::AltModifier);
        QCoreApplication::processEvents();
        QCOMPARE(opened, 0);
        QTest::mouseClick(chip, Qt::LeftButton);
        QCOMPARE(opened, 1);  // the chip itself still opens it
    }

    void composeSendsWhatWasTyped()
    {
        EmailScreen* screen = openScreen();
        QTest::mouseClick(screen->findChild<QPushButton*>("composeButton"), Qt::LeftButton);
        QVERIFY(test::awaitDialog(m_window.get()));
        auto* sheet = inWindow<ComposeSheet>("composeSheet");
        QVERIFY(sheet);
        QCOMPARE(sheet->header()->title(), QStringLiteral("New email"));
        // Only the mailbox that can send is offered.
        QCOMPARE(sheet->accountBox()->count(), 1);
        QCOMPARE(sheet->accountBox()->itemText(0), QStringLiteral("Sales (sales@ararat-trade.example)"));
        TRY_FOCUS(static_cast<QWidget*>(sheet->accountBox()));
        QTest::keyClicks(inWindow<QLineEdit>("to"), QStringLiteral("a@x.am; nobody"));
        QTest::keyClicks(inWindow<QLineEdit>("subject"), QStringLiteral("Price list"));
        QTest::keyClicks(inWindow<QPlainTextEdit>("body"), QStringLiteral("  Hello  "));
        test::controlOk(m_server, "clear-requests");
        QTest::mouseClick(inWindow<BusyButton>("send"), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        QCOMPARE(test::snackText(m_window.get()), QStringLiteral("Email sent"));
        const QList<QJsonObject> sent = test::sent(m_server, "POST", "/email/send");
        QCOMPARE(sent.size(), 1);
        // The raw request text is compared, not the parsed object, so fields that should be absent
        // count too: a new letter with an empty CC line carries no "cc", "thread_id" or
        // "in_reply_to".
        QCOMPARE(sent.constFirst().value("body_text").toString(),
                 QStringLiteral(R"({"email_account_id":1,"to":["a@x.am"],"subject":"Price list","body_text":"  Hello  "})"));
        QTRY_COMPARE(test::requestsTo(m_server, kThreads).size(), 1);  // the inbox refreshes
        QTRY_COMPARE(screen->state()->threads().size(), 26);
    }

    // In a letter's header lines Enter moves to the next field and sends nothing; the letter
    // goes by Ctrl+Enter (or its button).
    void enterInTheHeaderMovesOn_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("next");
        QTest::newRow("To") << "to" << "cc";
        QTest::newRow("CC") << "cc" << "subject";
        QTest::newRow("Subject") << "subject" << "body";
    }
    void enterInTheHeaderMovesOn()
    {
        QFETCH(QString, field);
        QFETCH(QString, next);
        EmailScreen* screen = openScreen();
        spawn(screen->compose());
        QVERIFY(test::awaitDialog(m_window.get()));
        // The letter is complete before Enter is pressed. If Enter did send, nothing would hold
        // the letter back, and the open-dialog check and the count at the end would show it.
        inWindow<QLineEdit>("to")->setText(QStringLiteral("anna@x.am"));
        inWindow<QLineEdit>("subject")->setText(QStringLiteral("Hi"));
        inWindow<QPlainTextEdit>("body")->setPlainText(QStringLiteral("Hello"));
        test::controlOk(m_server, "clear-requests");
        auto* line = inWindow<QLineEdit>(field.toLatin1().constData());
        line->setFocus();
        QTRY_VERIFY(line->hasFocus());
        QTest::keyClick(line, Qt::Key_Return);
        const auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
        QTRY_COMPARE(focused(), next);
        QVERIFY(ModalLayer::topmost(m_window.get()));
        // The key goes to the field that Enter has just moved to, so the three rows try Ctrl+Enter
        // from the CC line, the subject line and the multi-line body.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        // The one letter is the Ctrl+Enter's: the Enter before it sent nothing.
        QCOMPARE(test::sent(m_server, "POST", "/email/send").size(), 1);
    }

    void invalidInputSendsNothingAndARefusalKeepsEveryField()
    {
        EmailScreen* screen = openScreen();
        spawn(screen->compose());
        QVERIFY(test::awaitDialog(m_window.get()));
        QTest::keyClicks(inWindow<QLineEdit>("to"), QStringLiteral("anna"));
        QTest::keyClicks(inWindow<QLineEdit>("subject"), QStringLiteral("Hi"));
        // The log is not cleared again in this test. The later count of one therefore covers both
        // clicks: the refused login made one request and the address without an "@" made none.
        test::controlOk(m_server, "clear-requests");
        auto* send = inWindow<BusyButton>("send");
        QTest::mouseClick(send, Qt::LeftButton);
        QTRY_COMPARE(test::snackText(m_window.get()), QStringLiteral("To / Subject"));
        QVERIFY(ModalLayer::topmost(m_window.get()));
        inWindow<QLineEdit>("to")->setText(QStringLiteral("anna@x.am"));
        inWindow<QLineEdit>("cc")->setText(QStringLiteral("boss@x.am"));
        // The mailbox's server refuses the login: the text shows, Send works again, nothing is lost.
        test::controlOk(m_server, "email", {{"smtp_failures", QJsonArray{1}}});
        // The half-second delay keeps the request open long enough to see the busy button and try
        // the ways of closing.
        test::controlOk(m_server, "delay-next", {{"ms", 500}, {"path", "/email/send"}});
        QTest::mouseClick(send, Qt::LeftButton);
        QTRY_VERIFY(send->isBusy());
        // No way of closing while it sends.
        ModalLayer* layer = ModalLayer::topmost(m_window.get());
        QVERIFY(!layer->requestClose());
        QTest::keyClick(layer, Qt::Key_Escape);
        QVERIFY(!inWindow<QPushButton>("cancel")->isEnabled());
        QTRY_COMPARE(test::snackText(m_window.get()), QStringLiteral("SMTP authentication failed"));
        QVERIFY(!send->isBusy());
        QVERIFY(send->isEnabled());
        QCOMPARE(ModalLayer::topmost(m_window.get()), layer);
        QCOMPARE(inWindow<QLineEdit>("to")->text(), QStringLiteral("anna@x.am"));
        QCOMPARE(inWindow<QLineEdit>("cc")->text(), QStringLiteral("boss@x.am"));
        QCOMPARE(inWindow<QLineEdit>("subject")->text(), QStringLiteral("Hi"));
        QCOMPARE(test::sent(m_server, "POST", "/email/send").size(), 1);
        test::controlOk(m_server, "email", {{"smtp_failures", QJsonArray{}}});
        QTest::mouseClick(send, Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        // The log now holds the refused attempt as well, so the last entry is the one that went
        // through. The CC line typed before the refusal must be in it, as an array.
        const QJsonObject body = test::sent(m_server, "POST", "/email/send").constLast().value("body").toObject();
        QCOMPARE(body.value("cc").toArray(), QJsonArray{"boss@x.am"});
    }

    void replyStartsFromTheThread_data()
    {
        QTest::addColumn<QString>("threadId");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("subject");
        // The recipient is taken from the thread's messages and the subject gets "Re: " in front.
        // Both rows expect account 1 in the test body, including the one whose own mailbox cannot
        // send.
        QTest::newRow("last inbound sender") << kShowcase << "Reply" << "aram.mkrtchyan@example.am"
                                             << "Re: Պայմանագրի նախագիծ";
        // A thread of the inactive mailbox: the first mailbox that can send is chosen.
        QTest::newRow("mailbox that cannot send") << "<CAM-1003@mail.ararat-trade.example>" << "Reply"
                                                  << "irina.sokolova@example.ru" << "Re: Заказ №1042 — подтверждение";
    }
    void replyStartsFromTheThread()
    {
        QFETCH(QString, threadId);
        QFETCH(QString, title);
        QFETCH(QString, to);
        QFETCH(QString, subject);
        EmailScreen* screen = openScreen();
        ThreadView* view = openInWide(screen, threadId);
        QVERIFY(view);
        QTest::mouseClick(view->findChild<QPushButton*>("replyButton"), Qt::LeftButton);
        QVERIFY(test::awaitDialog(m_window.get()));
        auto* sheet = inWindow<ComposeSheet>("composeSheet");
        QCOMPARE(sheet->header()->title(), title);
        QCOMPARE(inWindow<QLineEdit>("to")->text(), to);
        QCOMPARE(inWindow<QLineEdit>("subject")->text(), subject);
        QCOMPARE(sheet->compose()->accountId(), 1);
        QTest::keyClicks(inWindow<QPlainTextEdit>("body"), QStringLiteral("Thanks"));
        test::controlOk(m_server, "clear-requests");
        QTest::mouseClick(inWindow<BusyButton>("send"), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        const QJsonObject body = test::sent(m_server, "POST", "/email/send").constFirst().value("body").toObject();
        QCOMPARE(body.value("thread_id").toString(), threadId);
        QVERIFY(body.value("in_reply_to").toString().startsWith("<m"));
        // The thread loads again (then the list and counters follow).
        QTRY_COMPARE(test::sent(m_server, "GET", "/email/thread/" + threadId).size(), 1);
        QTRY_COMPARE(test::requestsTo(m_server, kThreads).size(), 1);
        // The view held since before the reply is asked, so the sent letter has to appear in the
        // same open view, as its last message.
        QTRY_COMPARE(view->state()->messages().constLast().direction, QStringLiteral("outbound"));
    }

    // The open thread replies from the mailboxes the page has now, not those it had when the
    // thread was opened.
    void replyFollowsMailboxesThatCameLater()
    {
        test::plantAnswer(m_server, "/api/v1/email-accounts",
                          {{"success", true}, {"data", QJsonArray{QJsonObject{{"id", 1}, {"email", "a@x"}, {"is_active", false},
                                                                              {"smtp_host", "smtp.x"}}}}});
        EmailScreen* screen = openScreen();
        QVERIFY(screen->state()->senders().isEmpty());
        ThreadView* view = openInWide(screen, kShowcase);
        QVERIFY(view);
        test::runTask(screen->state()->loadAccounts());
        QVERIFY(!screen->state()->senders().isEmpty());
        QCOMPARE(screen->openThreadView(), view);
        QTest::mouseClick(view->findChild<QPushButton*>("replyButton"), Qt::LeftButton);
        QVERIFY(test::awaitDialog(m_window.get()));
        QVERIFY(inWindow<ComposeSheet>("composeSheet"));
    }

    void withoutASendingMailboxNothingOpens()
    {
        test::plantAnswer(m_server, "/api/v1/email-accounts",
                          {{"success", true}, {"data", QJsonArray{QJsonObject{{"id", 1}, {"email", "a@x"}, {"is_active", false},
                                                                              {"smtp_host", "smtp.x"}}}}});
        EmailScreen* screen = openScreen();
        QVERIFY(screen->state()->senders().isEmpty());
        QTest::mouseClick(screen->findChild<QPushButton*>("composeButton"), Qt::LeftButton);
        QTRY_COMPARE(test::snackText(m_window.get()),
                     QStringLiteral("No email accounts configured. Add one from the web dashboard."));
        // Checked after the message has appeared, when the page has already decided, so a sheet
        // that was merely slow to open is less likely to be missed.
        QVERIFY(!ModalLayer::topmost(m_window.get()));
    }

    // A live refresh that fails behind the shown list keeps the rows and the open thread and
    // tells why in the snack bar.
    void aFailedRefreshKeepsTheListAndTheThread()
    {
        EmailScreen* screen = openScreen();
        ThreadView* view = openInWide(screen, kShowcase);
        QVERIFY(view);
        // Opening a thread also reloads the list. That reload should be over before the failure is
        // planted, or it could use up the answer meant for the load() below.
        QTRY_VERIFY(!screen->state()->loading());
        const int rows = screen->threadList()->rowCount();
        test::plantAnswer(m_server, kThreads, {{"success", false}, {"error", "Mail store offline"}}, 503);
        test::runTask(screen->state()->load());
        QCOMPARE(test::snackText(m_window.get()), QStringLiteral("Mail store offline"));
        QVERIFY(screen->findChild<QWidget*>("emailContent")->isVisible());
        QCOMPARE(screen->threadList()->rowCount(), rows);
        QCOMPARE(screen->openThreadView(), view);
        QVERIFY(view->isVisible());
    }

    // A search that is refused shows its failure in the list, not the rows of the search before;
    // the search field keeps its text and the keys, and Retry in the list reads the search again.
    void aRefusedSearchShowsInTheList()
    {
        EmailScreen* screen = openScreen();
        QTRY_VERIFY(screen->threadList()->rowCount() > 0);
        auto* search = screen->findChild<QLineEdit*>("emailSearch");
        search->setFocus();
        test::plantAnswer(m_server, kThreads, {{"success", false}, {"error", "Mail store offline"}}, 503);
        QTest::keyClicks(search, QStringLiteral("Invoice"));
        auto* failure = screen->findChild<LoadStateView*>("threadListError");
        QTRY_VERIFY(failure->isVisible());
        QCOMPARE(failure->text(), QStringLiteral("Mail store offline"));
        QVERIFY(!screen->threadList()->isVisible());
        QVERIFY(search->isVisible() && search->hasFocus());
        QCOMPARE(search->text(), QStringLiteral("Invoice"));
        // Unlike a failed live refresh, which keeps the rows and reports in the snack bar, a
        // refused search reports in the list's place and nowhere else.
        QVERIFY(test::snackText(m_window.get()).isEmpty());
        QTest::mouseClick(failure->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(screen->threadList()->isVisible());
        QVERIFY(!failure->isVisible());
        QCOMPARE(screen->threadList()->rowCount(), screen->state()->threads().size());
        QCOMPARE(screen->state()->searchText(), QStringLiteral("Invoice"));
    }

    // When the very first load fails there are no rows to keep, so the error takes the place of
    // the whole content. The next answer is planted before Retry is clicked, and a success with no
    // threads must then show the empty text, not the error.
    void emptyAndFailedLists()
    {
        test::plantAnswer(m_server, kThreads, {{"success", false}, {"error", "Mail store offline"}}, 503);
        EmailScreen* screen = openScreen();
        auto* text = screen->findChild<QLabel*>("errorText");
        QTRY_VERIFY(text && text->isVisible());
        QCOMPARE(text->text(), QStringLiteral("Mail store offline"));
        QVERIFY(!screen->findChild<QWidget*>("emailContent")->isVisible());
        test::plantAnswer(m_server, kThreads, {{"success", true}, {"data", QJsonArray{}}});
        QTest::mouseClick(screen->findChild<QPushButton*>("retryButton"), Qt::LeftButton);
        QTRY_VERIFY(screen->findChild<QLabel*>("noThreads")->isVisible());
        QCOMPARE(screen->findChild<QLabel*>("noThreads")->text(), QStringLiteral("No emails"));
    }
};

// Makes a main() with a QApplication, which widgets need, and runs the private slots as tests. The
// class has Q_OBJECT in a .cpp file, so the moc output is included after it.
QTEST_MAIN(EmailScreenTest)
#include "test_email_screen.moc"
