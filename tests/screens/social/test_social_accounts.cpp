// The channel accounts page: the statistics and the cards from the stand-in's mixed records, the
// buttons by right and by platform, the columns, test and full-sync results, the webhook dialog
// and its copy rows, and deleting.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "screen_window.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "platform/platform.h"
#include "screens/social/social_accounts_screen.h"
#include "screens/social/social_accounts_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/pill.h"
#include "widgets/views/stat_cards_row.h"

#include <QAction>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {

// Finds a card by the id kept in its dynamic "accountId" property, so the lookup does not depend
// on card order or title. It gives null when no card has that id. The delete test waits for
// exactly that null, while callers that use the result directly need an id that is on screen.
QWidget* cardOf(QWidget* screen, qint64 id)
{
    for (QWidget* card : screen->findChildren<QWidget*>("accountCard")) {
        if (card->property("accountId").toLongLong() == id)
            return card;
    }
    return nullptr;
}

// Lists the object names of the buttons in a card's button row, in the order findChildren returns
// them, so comparing the list checks the order as well as the set. A card without a button row
// gives an empty list, the same as a row with no buttons.
QStringList buttonsOf(QWidget* card)
{
    QStringList names;
    if (QWidget* row = card->findChild<QWidget*>("accountButtons")) {
        for (QPushButton* b : row->findChildren<QPushButton*>())
            names << b->objectName();
    }
    return names;
}

// Waits for a dialog and joins its title and message with a bar, so one comparison checks both, as
// in "Done|Connection OK". No dialog gives an empty string without a bar, which cannot be mistaken
// for a dialog whose title and message are both empty. The message is read through its accessible
// name, as it is looked up as a plain QWidget.
QString alertText(QWidget* window)
{
    ModalLayer* layer = test::awaitDialog(window);
    if (!layer)
        return QString();
    auto* message = layer->findChild<QWidget*>("confirmMessage");
    auto* title = layer->findChild<QLabel*>("confirmTitle");
    return (title ? title->text() : QString()) + QLatin1Char('|') + (message ? message->accessibleName() : QString());
}

}  // namespace

// Runs the accounts page against one development server shared by all test functions. Before each
// function the sign-in and the seeded accounts are put back, so a function may delete an account
// or plant a failure without upsetting the next. The data-driven functions on sync text and
// webhook values call the social:: helpers directly, while the others drive a real screen and
// check its widgets, its dialogs and the server's request log.
class SocialAccountsTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Holds the window under test. Dialogs are looked up from this window, not from the screen,
    // and cleanup() destroys it before the next function resets the server.
    std::unique_ptr<QWidget> m_window;

    // Shows the screen and waits up to five seconds for its first load. The outcome of the wait is
    // dropped on purpose of the signature: the function returns a pointer and cannot use QVERIFY,
    // so a load that never ends shows up in the caller's own checks.
    SocialAccountsScreen* openScreen(QSize size = {1100, 800})
    {
        auto* screen = test::showInWindow<SocialAccountsScreen>(m_window, size);
        (void)QTest::qWaitFor([screen] { return !screen->state()->loading(); }, 5000);
        return screen;
    }

private Q_SLOTS:
    // A failure here makes Qt Test skip every test function, with the server's own error text as
    // the reason.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    // Qt Test calls this before every function and also before every data row, so each row starts
    // from the same accounts.
    void init()
    {
        QVERIFY(test::resetInEnglish(m_server));
        test::controlOk(m_server, "social-accounts-reset");
    }

    void cleanup() { m_window.reset(); }

    void statisticsAndLastSyncFromMixedRecords()
    {
        const QList<QJsonObject> accounts{
            {{"connection_status", "connected"}, {"followers_count", "1200"}, {"posts_count", 3.7}},
            {{"connection_status", "pending"}, {"followers_count", 30}, {"posts_count", "n/a"}},
            {{"followers_count", QJsonValue()}, {"posts_count", "5"}},
        };
        const AccountStats stats = social::computeStats(accounts);
        // Three accounts, one connected, since a missing status does not count. Followers are 1200
        // + 30 + 0, so numeric text is read and null is 0. Posts are 3.7, "n/a" and "5", which
        // make 8: the fraction is dropped and unreadable text adds nothing.
        QCOMPARE(stats, (AccountStats{3, 1, 1230, 8}));
        const QJsonObject older{{"last_synced_at", "2026-01-02T10:00:00Z"}};
        // Compared in UTC so that the result does not depend on the time zone of the machine.
        QCOMPARE(social::lastSync(older)->toUTC(), QDateTime(QDate(2026, 1, 2), QTime(10, 0), Qt::UTC));
        QVERIFY(!social::lastSync(QJsonObject{}));
        // The newer key wins whenever it is there.
        const QJsonObject both{{"last_sync_at", "2026-03-04T08:00:00Z"}, {"last_synced_at", "2026-01-02T10:00:00Z"}};
        QCOMPARE(social::lastSync(both)->toUTC().date(), QDate(2026, 3, 4));
    }

    void columnsByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // 899 and 900 sit on the two sides of the switch from one column to two.
        QTest::newRow("899") << 899 << 1;
        QTest::newRow("900") << 900 << 2;
        QTest::newRow("360") << 360 << 1;
    }

    void columnsByWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(social::accountColumns(width), columns);
        // The screen is its own top-level window here, so the width set below is exactly the width
        // it lays out for.
        auto* screen = new SocialAccountsScreen;
        m_window.reset(screen);
        screen->resize(width, 700);
        screen->show();
        QTRY_VERIFY(!screen->state()->loading());
        QCOMPARE(screen->columnCount(), columns);
        // The cards of one row share it.
        QWidget* first = cardOf(screen, 1);
        QWidget* second = cardOf(screen, 2);
        // Both outcomes are covered in one line: equal tops are expected with two columns and
        // different tops with one. It retries because the layout may settle after the load has
        // ended.
        QTRY_COMPARE(first->y() == second->y(), columns == 2);
    }

    void fullSyncLines_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("text");
        // With no data the counts fall back to 0 and the webhook to "No", while the message and
        // page lines are left out altogether.
        QTest::newRow("empty answer") << QJsonObject{} << "Posts: 0\nConversations: 0\nWebhook subscribed: No";
        // Followers as the text "12" and the flag as the text "true" must be read like a real
        // number and a real boolean. The errors are joined with commas on one last line.
        QTest::newRow("everything")
            << QJsonObject{{"message", "Done fine"},
                           {"data", QJsonObject{{"page", QJsonObject{{"name", "ORVO"}, {"followers", "12"}}},
                                                {"posts_count", 4}, {"conversations_count", 2},
                                                {"webhook_subscribed", "true"}, {"errors", QJsonArray{"a", "b"}}}}}
            << "Done fine\nORVO — Followers: 12\nPosts: 4\nConversations: 2\nWebhook subscribed: Yes\n⚠ a, b";
        // An empty error list must not leave a bare warning line behind.
        QTest::newRow("no errors") << QJsonObject{{"data", QJsonObject{{"errors", QJsonArray{}}, {"posts_count", 1}}}}
                                   << "Posts: 1\nConversations: 0\nWebhook subscribed: No";
    }

    void fullSyncLines()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QString, text);
        QCOMPARE(social::fullSyncText(answer), text);
    }

    void webhookInfoFromCredentials_data()
    {
        QTest::addColumn<QJsonObject>("credentials");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("token");
        // Without a stored address, one is built from the server's base address, a fixed path and
        // the account id, here 7.
        QTest::newRow("nothing read") << QJsonObject{} << "https://srv.example/api/webhooks/facebook/7" << "";
        QTest::newRow("stored address") << QJsonObject{{"webhook_url", "https://h.example/x"}, {"webhook_secret", "s3"}}
                                        << "https://h.example/x" << "s3";
        // The presence of the key decides, not its content: a stored empty address is kept and the
        // default is not put in its place.
        QTest::newRow("empty address stays empty") << QJsonObject{{"webhook_url", ""}} << "" << "";
    }

    void webhookInfoFromCredentials()
    {
        QFETCH(QJsonObject, credentials);
        QFETCH(QString, url);
        QFETCH(QString, token);
        const WebhookInfo info = social::webhookInfo(credentials, 7, QStringLiteral("https://srv.example"));
        QCOMPARE(info.callbackUrl, url);
        QCOMPARE(info.verifyToken, token);
    }

    void cardsShowWhatEachAccountHas()
    {
        SocialAccountsScreen* screen = openScreen();
        // The entry that is no map is left out.
        QCOMPARE(screen->findChildren<QWidget*>("accountCard").size(), 5);
        const QList<StatCard> stats = screen->findChild<StatCardsRow*>("socialStats")->cards();
        QCOMPARE(stats.at(0).value, QStringLiteral("5"));
        // Cards 3, 4 and 5 read Pending, Error and Disconnected below, which leaves accounts 1 and
        // 2 as the connected ones.
        QCOMPARE(stats.at(1).value, QStringLiteral("2"));
        QCOMPARE(stats.at(2).value, QString::number(12480 + 3400 + 920));  // "n/a" counts as 0
        QCOMPARE(stats.at(3).value, QString::number(342 + 210 + 12 + 4));
        // The full text is compared, since the visible text may be shortened to fit the card.
        const auto title = [screen](qint64 id) { return cardOf(screen, id)->findChild<ElidedLabel*>("accountName")->fullText(); };
        const auto sub = [screen](qint64 id) { return cardOf(screen, id)->findChild<ElidedLabel*>("accountPlatform")->fullText(); };
        QCOMPARE(title(3), QStringLiteral("Telegram"));  // no name: the platform's label
        QCOMPARE(title(4), QString());                   // an empty name stays empty
        QCOMPARE(sub(5), QStringLiteral("Messenger · Company (visible to everyone)"));
        QCOMPARE(sub(2), QStringLiteral("Instagram · Personal (only me)"));
        QCOMPARE(cardOf(screen, 3)->findChild<Pill*>("accountStatus")->label(), QStringLiteral("Pending"));
        QCOMPARE(cardOf(screen, 1)->findChild<Pill*>("accountStatus")->label(), QStringLiteral("Connected"));
        // A failed account reads as an error, drawn as one; a disconnected one in its own word.
        const Pill* failed = cardOf(screen, 4)->findChild<Pill*>("accountStatus");
        QCOMPARE(failed->label(), QStringLiteral("Error"));
        QCOMPARE(failed->colour(), QColor(kErrorRgb));
        QCOMPARE(cardOf(screen, 5)->findChild<Pill*>("accountStatus")->label(), QStringLiteral("Disconnected"));
        QVERIFY(cardOf(screen, 2)->findChild<QLabel*>("accountLastSync"));  // only the older key
        // An account that was never synced has no label at all, rather than an empty one.
        QVERIFY(!cardOf(screen, 3)->findChild<QLabel*>("accountLastSync"));
        QCOMPARE(cardOf(screen, 4)->findChild<QLabel*>("accountError")->text(),
                 QStringLiteral("⚠ Sender ID is not verified by the provider"));
        QCOMPARE(cardOf(screen, 2)->findChild<QWidget*>("followersCount")->findChild<QLabel*>("statValue")->text(),
                 QStringLiteral("3400"));
    }

    void buttonsFollowRightAndPlatform_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("manage");
        QTest::newRow("may manage") << test::kDemoEmail << test::kDemoPassword << true;
        QTest::newRow("may only read") << "channelview@orvo.example" << "channelview1234" << false;
    }

    void buttonsFollowRightAndPlatform()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, manage);
        // Signs in again as the row's user, replacing the sign-in from init(). It must come before
        // the screen is opened, because the buttons follow the rights of the signed-in user.
        QVERIFY(test::resetInEnglish(m_server, email, password));
        SocialAccountsScreen* screen = openScreen();
        QCOMPARE(screen->findChildren<QWidget*>("accountCard").size(), 5);
        // The add button exists for both users and is merely hidden from the reader, whereas the
        // card buttons are absent.
        QCOMPARE(screen->findChild<QPushButton*>("addAccount")->isVisible(), manage);
        // A Facebook account has two buttons more than the others: the full sync and the webhook
        // details.
        const QStringList facebook = manage ? QStringList{"testAccount", "syncAccount", "fullSync", "webhookInfo",
                                                          "accountRules", "editAccount", "deleteAccount"}
                                            : QStringList{};
        const QStringList other = manage ? QStringList{"testAccount", "syncAccount", "accountRules", "editAccount", "deleteAccount"}
                                         : QStringList{};
        QCOMPARE(buttonsOf(cardOf(screen, 1)), facebook);
        QCOMPARE(buttonsOf(cardOf(screen, 5)), other);  // "messenger" is no Facebook account here
    }

    void testShowsTheAnswerAndReloads()
    {
        SocialAccountsScreen* screen = openScreen();
        // Empties the log after the first load, so that the single list request expected below can
        // only be the reload.
        test::controlOk(m_server, "clear-requests");
        cardOf(screen, 3)->findChild<QPushButton*>("testAccount")->click();
        QCOMPARE(alertText(m_window.get()), QStringLiteral("Done|Connection OK"));
        // The reload is expected while the alert is still open, unlike after a full sync, where it
        // waits for the alert to close.
        QTRY_COMPARE(test::sent(m_server, "GET", "/social-accounts").size(), 1);
        // Closed first so that the next alertText() reads the new alert and not this one.
        ModalLayer::topmost(m_window.get())->closeWithoutValue();
        // A refusal is an error alert with the server's text.
        cardOf(screen, 4)->findChild<QPushButton*>("testAccount")->click();
        QCOMPARE(alertText(m_window.get()), QStringLiteral("Error|Connection failed: Sender ID is not verified by the provider"));
    }

    // A card's button pressed again while its request is under way sends nothing more and opens
    // no second dialog.
    void aSecondPressOfACardButtonRunsOnce_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("test") << "testAccount" << "POST" << "/social-accounts/1/test";
        QTest::newRow("sync") << "syncAccount" << "POST" << "/social-accounts/1/sync";
        QTest::newRow("full sync") << "fullSync" << "POST" << "/social-accounts/1/facebook/sync-full";
        QTest::newRow("edit") << "editAccount" << "GET" << "/social-accounts/1";
    }
    void aSecondPressOfACardButtonRunsOnce()
    {
        QFETCH(QString, button);
        QFETCH(QString, method);
        QFETCH(QString, path);
        SocialAccountsScreen* screen = openScreen();
        test::controlOk(m_server, "clear-requests");
        // Holds the answer back for 600 ms so that the second press falls while the first request
        // is still under way.
        test::controlOk(m_server, "delay-next", {{"ms", 600}, {"path", path}});
        auto* pressed = cardOf(screen, 1)->findChild<QPushButton*>(button);
        QVERIFY(pressed);
        QCOMPARE(test::dialogsAfterPressingTwice(m_window.get(), [pressed] { QTest::mouseClick(pressed, Qt::LeftButton); }), 1);
        QCOMPARE(test::sent(m_server, method, path).size(), 1);
    }

    void webhookDialogShowsAndCopies()
    {
        // The cast succeeds only if the fake clipboard is registered, and its text can then be
        // read back directly.
        auto* clipboard = dynamic_cast<test::FakeClipboardText*>(platform::Registry::clipboardText());
        QVERIFY(clipboard);
        SocialAccountsScreen* screen = openScreen();
        // Started without waiting for it to finish, because the test itself has to close the
        // dialog.
        spawn(screen->showWebhookInfo(1));
        ModalLayer* layer = test::awaitDialog(m_window.get());
        QVERIFY(layer);
        auto* url = layer->findChild<QLineEdit*>("callbackUrl");
        auto* token = layer->findChild<QLineEdit*>("verifyToken");
        QCOMPARE(url->text(), ApiClient::instance().baseUrl() + QStringLiteral("/api/webhooks/facebook/1"));
        QCOMPARE(url->echoMode(), QLineEdit::Normal);
        QCOMPARE(token->echoMode(), QLineEdit::Password);
        // The field masks the token, yet the copy must hand over the plain value.
        layer->findChild<QToolButton*>("verifyTokenCopy")->click();
        QCOMPARE(clipboard->text, QStringLiteral("orvo_verify_771"));
        // The copy confirmation opens as a layer above the webhook dialog, so it has to be closed
        // before the dialog beneath it.
        QTRY_VERIFY(ModalLayer::topmost(m_window.get()) != layer);  // "Copied"
        ModalLayer::topmost(m_window.get())->closeWithoutValue();
        layer->closeWithoutValue();
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));

        // A stored address is shown as it is; an empty token is "—" and cannot be copied.
        spawn(screen->showWebhookInfo(5));
        layer = test::awaitDialog(m_window.get());
        QVERIFY(layer);
        QCOMPARE(layer->findChild<QLineEdit*>("callbackUrl")->text(), QStringLiteral("https://hooks.orvo.example/fb/5"));
        QCOMPARE(layer->findChild<QLineEdit*>("verifyToken")->text(), QStringLiteral("—"));
        QVERIFY(!layer->findChild<QToolButton*>("verifyTokenCopy")->isEnabled());
        layer->closeWithoutValue();
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));

        // An unreachable credentials read still opens the dialog, on the default address.
        test::plantAnswer(m_server, "/api/v1/social-accounts/5/credentials", {{"success", false}, {"error", "down"}}, 500);
        spawn(screen->showWebhookInfo(5));
        layer = test::awaitDialog(m_window.get());
        QVERIFY(layer);
        QCOMPARE(layer->findChild<QLineEdit*>("callbackUrl")->text(),
                 ApiClient::instance().baseUrl() + QStringLiteral("/api/webhooks/facebook/5"));
        QVERIFY(!layer->findChild<QToolButton*>("verifyTokenCopy")->isEnabled());
    }

    void fullSyncReportsThenReloads()
    {
        SocialAccountsScreen* screen = openScreen();
        test::controlOk(m_server, "clear-requests");
        cardOf(screen, 1)->findChild<QPushButton*>("fullSync")->click();
        QCOMPARE(alertText(m_window.get()),
                 QStringLiteral("Sync completed|Facebook page synchronised\nORVO Armenia — Followers: 12480\nPosts: 342\n"
                                "Conversations: 27\nWebhook subscribed: Yes"));
        QCOMPARE(test::sent(m_server, "GET", "/social-accounts").size(), 0);  // only once it is closed
        ModalLayer::topmost(m_window.get())->closeWithoutValue();
        QTRY_COMPARE(test::sent(m_server, "GET", "/social-accounts").size(), 1);
    }

    void deleteAsksThenRemoves()
    {
        SocialAccountsScreen* screen = openScreen();
        cardOf(screen, 3)->findChild<QPushButton*>("deleteAccount")->click();
        ModalLayer* ask = test::awaitDialog(m_window.get());
        QVERIFY(ask);
        // Account 3 has no name, so the question uses the platform word as stored, in lower case,
        // while the card's title shows the label "Telegram".
        QCOMPARE(ask->findChild<QWidget*>("confirmMessage")->accessibleName(), QStringLiteral("telegram"));
        ask->findChild<QPushButton*>("confirmButton")->click();
        // The card goes only after the server has answered and the page has caught up, so this
        // wait must precede the checks on the log and the card count.
        QTRY_VERIFY(!cardOf(screen, 3));
        QCOMPARE(test::sent(m_server, "DELETE", "/social-accounts/3").size(), 1);
        QCOMPARE(screen->findChildren<QWidget*>("accountCard").size(), 4);
    }

    void failedLoadKeepsStatisticsAndShowsRetry()
    {
        SocialAccountsScreen* screen = openScreen();
        // Planted after a successful first load, so there are statistics for the failed load to
        // keep.
        test::plantAnswer(m_server, "/api/v1/social-accounts", {{"success", false}, {"error", "Service away"}}, 500);
        // Runs the load to its end, so the checks that follow need no waiting.
        test::runTask(screen->state()->load());
        QCOMPARE(*screen->state()->error(), QStringLiteral("Service away"));
        QCOMPARE(screen->findChild<StatCardsRow*>("socialStats")->cards().at(0).value, QStringLiteral("5"));
        QVERIFY(screen->findChild<QPushButton*>("retryButton")->isVisible());
        // Nothing is put back before the retry: the test relies on the planted failure having been
        // used up by the load above.
        screen->findChild<QPushButton*>("retryButton")->click();
        QTRY_VERIFY(!screen->state()->error());
        QVERIFY(cardOf(screen, 1)->isVisible());
    }
};

// Supplies main() with an application object, which widgets need. The moc output is included
// afterwards because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(SocialAccountsTest)
#include "test_social_accounts.moc"
