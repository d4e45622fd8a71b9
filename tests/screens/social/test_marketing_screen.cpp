// The social posts page against the stand-in: one page load at a time (a filter change during a
// slow load gets its page 1 after it), a failed further page asked again only by Retry, the
// local search, the rights, the form's blank title and its save, a failed detail read, the
// publish dialog (an account named with an "&" too), the AI generation with and without a new
// post, delete and the export.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "fakes.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "models/marketing.h"
#include "platform/platform.h"
#include "screens/social/marketing_screen.h"
#include "screens/social/posts_state.h"
#include "screens/social/publish_dialog.h"
#include "state/app_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/layout/floating_corner.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/responsive_table_pane.h"
#include "widgets/views/stat_cards_row.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {

const QString kPosts = QStringLiteral("/marketing-posts");
const QString kPostsLog = QStringLiteral("/api/v1/marketing-posts");
const QString kViewerEmail = QStringLiteral("postsview@orvo.example");
const QString kViewerPassword = QStringLiteral("postsview1234");

QJsonObject queryOf(const QJsonObject& request) { return request.value("query").toObject(); }

// The page loads (not the counts) among `requests`.
QList<QJsonObject> pageLoads(const QList<QJsonObject>& requests)
{
    QList<QJsonObject> loads;
    for (const QJsonObject& r : requests)
        if (queryOf(r).value("limit").toString() == QLatin1String("25"))
            loads.append(r);
    return loads;
}

MarketingPost postWithId(MarketingScreen* screen, qint64 id)
{
    return MarketingPost::fromJson(test::rowWithId(screen->state()->list()->rows(), id));
}

}  // namespace

class MarketingScreenTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    std::unique_ptr<QWidget> m_window;

    // The page in a window of `size`, shown, once its rows and counts are there.
    MarketingScreen* shown(QSize size = {1200, 800})
    {
        m_window = test::makeWindow(size);
        auto* screen = new MarketingScreen(m_window.get());
        screen->resize(m_window->size());
        screen->show();
        (void)QTest::qWaitFor([screen] {
            return !screen->state()->list()->rows().isEmpty() && screen->state()->counts().draft.has_value()
                && !screen->state()->list()->loading();
        }, 5000);
        return screen;
    }
    // Marks the end of what the page asked for: every request sent before it is in the log.
    void ping() { test::runTask(ApiClient::instance().get(QStringLiteral("/app/ping"))); }
    void scrollToEnd(MarketingScreen* screen)
    {
        QScrollBar* bar = screen->listView()->table()->dataTable()->verticalScrollBar();
        bar->setValue(bar->maximum());
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { QVERIFY(test::resetInEnglish(m_server)); }
    void cleanup()
    {
        if (m_window) {
            while (ModalLayer* layer = ModalLayer::topmost(m_window.get()))
                layer->closeWithoutValue();
        }
        m_window.reset();
    }

    // A status chip and then a type chosen while the first reload is still running: the page
    // asks for page 1 again once it ends, with both filters, and shows that answer.
    void filterChangeDuringASlowLoad()
    {
        MarketingScreen* screen = shown();
        EntityListState* list = screen->state()->list();
        test::controlOk(m_server, "clear-requests");
        m_server.control("delay-next", {{"ms", 800}, {"path", kPostsLog}});
        list->chooseFilter(QStringLiteral("draft"));
        QTRY_VERIFY(list->loading());
        screen->state()->setTypeFilter(QStringLiteral("text"));
        QTRY_VERIFY_WITH_TIMEOUT(!list->loading(), 8000);
        const QList<QJsonObject> loads = pageLoads(test::sent(m_server, "GET", kPosts));
        QCOMPARE(loads.size(), 2);
        QCOMPARE(queryOf(loads.first()).value("status").toString(), QStringLiteral("draft"));
        QVERIFY(!queryOf(loads.first()).contains("post_type"));
        const QJsonObject last = queryOf(loads.last());
        QCOMPARE(last.value("page").toString(), QStringLiteral("1"));
        QCOMPARE(last.value("status").toString(), QStringLiteral("draft"));
        QCOMPARE(last.value("post_type").toString(), QStringLiteral("text"));
        QVERIFY(!list->rows().isEmpty());
        for (const QJsonObject& row : list->rows()) {
            QCOMPARE(row.value("status").toString(), QStringLiteral("draft"));
            QCOMPARE(row.value("post_type").toString(), QStringLiteral("text"));
        }
    }

    // The end of the rows in view asks for page 2; when it fails, the end shows Retry and asks
    // nothing more however often it is drawn, until Retry is pressed.
    void failedNextPageWaitsForRetry()
    {
        MarketingScreen* screen = shown();
        EntityListState* list = screen->state()->list();
        QCOMPARE(list->rows().size(), 25);
        test::controlOk(m_server, "clear-requests");
        test::plantAnswer(m_server, kPostsLog, {{"success", false}, {"error", "Page unavailable"}}, 500);
        scrollToEnd(screen);
        QTRY_COMPARE(list->moreError().value_or(QString()), QStringLiteral("Page unavailable"));
        auto* retry = screen->findChild<QPushButton*>(QStringLiteral("moreRetryButton"));
        QTRY_VERIFY(retry->isVisible());
        for (int i = 0; i < 3; ++i) {
            screen->listView()->redrawRows();
            QScrollBar* bar = screen->listView()->table()->dataTable()->verticalScrollBar();
            bar->setValue(bar->maximum() - 30);
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
        }
        ping();
        QCOMPARE(pageLoads(test::sent(m_server, "GET", kPosts)).size(), 1);
        QCOMPARE(list->rows().size(), 25);

        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_VERIFY(list->rows().size() > 25);
        const QList<QJsonObject> loads = pageLoads(test::sent(m_server, "GET", kPosts));
        QCOMPARE(loads.size(), 2);
        QCOMPARE(queryOf(loads.last()).value("page").toString(), QStringLiteral("2"));
        QVERIFY(!list->hasMore());
        // The post listed at the end of page 1 and the start of page 2 shows the later platforms.
        const qint64 twin = list->rows().at(24).value("id").toInteger();
        QCOMPARE(list->rows().at(25).value("id").toInteger(), twin);
        QCOMPARE(screen->state()->platformsOf(twin), QStringList{"youtube"});
    }

    // The search narrows the loaded posts by title or content in any case and asks the server
    // for nothing, not even the next page at the end of the rows; cleared, the pages go on.
    void searchFiltersTheLoadedPosts()
    {
        MarketingScreen* screen = shown();
        EntityListState* list = screen->state()->list();
        test::controlOk(m_server, "clear-requests");
        auto* search = screen->listView()->findChild<QLineEdit*>();
        QVERIFY(search);
        QTest::keyClicks(search, "VISIT US");
        QTRY_VERIFY(list->visibleRows().size() < list->rows().size());
        for (const QJsonObject& row : list->visibleRows())
            QVERIFY(row.value("content").toString().contains("Visit us"));
        list->setSearchTextNow(QStringLiteral("choose A GIFT"));
        QCOMPARE(list->visibleRows().size(), 1);
        QCOMPARE(list->visibleRows().first().value("title").toString(), QStringLiteral("How to choose a gift"));
        list->loadMore();
        QVERIFY(!screen->findChild<QWidget*>(QStringLiteral("loadMoreRow"))->isVisible());
        ping();
        QCOMPARE(test::sent(m_server, "GET", kPosts).size(), 0);

        list->setSearchTextNow(QString());
        QTRY_VERIFY(screen->findChild<QWidget*>(QStringLiteral("loadMoreRow"))->isVisible());
        scrollToEnd(screen);
        QTRY_VERIFY(list->rows().size() > 25);
    }

    // A user who may only look: no AI, Create or floating button, only the view action; the
    // export stays.
    void viewerSeesNoWrites()
    {
        QVERIFY(test::resetInEnglish(m_server, kViewerEmail, kViewerPassword));
        MarketingScreen* screen = shown();
        for (const char* name : {"aiPost", "newPost", "newPostFab"})
            QVERIFY2(!screen->findChild<QPushButton*>(QString::fromLatin1(name))->isVisibleTo(screen), name);
        QVERIFY(screen->findChild<QPushButton*>(QStringLiteral("exportPosts"))->isVisibleTo(screen));
        const TableColumnDef& actions = screen->listView()->options().columns.last();
        const QList<CellAction> offered = actions.cell(screen->state()->list()->rows().first()).actions;
        QCOMPARE(offered.size(), 1);
        QCOMPARE(offered.first().icon, QStringLiteral("visibility"));
    }

    // The floating button stands above the square of the window's corner that the assistant's
    // launcher floats over, at the page's widest and narrowest.
    void floatingButtonClearOfTheLauncher_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1600 x 1000") << QSize(1600, 1000);
        QTest::newRow("380 x 880") << QSize(380, 880);
    }
    void floatingButtonClearOfTheLauncher()
    {
        QFETCH(QSize, size);
        MarketingScreen* screen = shown(size);
        auto* fab = screen->findChild<QPushButton*>(QStringLiteral("newPostFab"));
        QVERIFY(fab && fab->isVisible());
        const int reserved = floating_corner::kReserved;
        const QRect corner(size.width() - reserved, size.height() - reserved, reserved, reserved);
        const QRect placed(fab->mapTo(m_window.get(), QPoint(0, 0)), fab->size());
        QVERIFY2(!placed.intersects(corner), qPrintable(QStringLiteral("%1,%2").arg(placed.x()).arg(placed.y())));
        // Still at the page's right end, just above the corner.
        QVERIFY(placed.right() >= size.width() - reserved);
        QVERIFY(placed.bottom() >= size.height() - reserved - fab->height());
    }

    // The table row of a published post keeps its edit button but offers no publish.
    void publishedRowHasNoPublish()
    {
        MarketingScreen* screen = shown();
        const TableColumnDef& actions = screen->listView()->options().columns.last();
        QStringList icons;
        for (const CellAction& action : actions.cell(test::rowWithId(screen->state()->list()->rows(), 3)).actions)
            icons.append(action.icon);
        QCOMPARE(icons, (QStringList{"visibility", "edit", "delete_outline"}));
    }

    // A blank title stays in the form with "Required field" and sends nothing; with a title the
    // form saves, closes and page 1 is loaded again.
    void blankTitleKeepsTheForm()
    {
        MarketingScreen* screen = shown();
        test::controlOk(m_server, "clear-requests");
        spawn(screen->openForm(std::nullopt));
        ModalLayer* layer = test::awaitDialog(m_window.get());
        QVERIFY(layer);
        auto* title = layer->findChild<QLineEdit*>(QStringLiteral("postTitle"));
        TRY_FOCUS(title);
        QTest::keyClicks(title, "   ");
        QTest::keyClicks(layer->findChild<QLineEdit*>(QStringLiteral("postHashtags")), "#summer, sale , ,#new#year");
        auto* save = layer->findChild<QPushButton*>(QStringLiteral("save"));
        QTest::mouseClick(save, Qt::LeftButton);
        auto* error = layer->findChild<QLabel*>(QStringLiteral("postTitleError"));
        QTRY_VERIFY(error->isVisibleTo(layer));
        QCOMPARE(error->text(), QStringLiteral("Required field"));
        QCOMPARE(ModalLayer::topmost(m_window.get()), layer);
        ping();
        QCOMPARE(test::sent(m_server, "POST", kPosts).size(), 0);

        QTest::keyClicks(title, "Autumn");
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        const QList<QJsonObject> posts = test::sent(m_server, "POST", kPosts);
        QCOMPARE(posts.size(), 1);
        const QString expected = QStringLiteral(
            "{\"title\":\"Autumn\",\"content\":\"\",\"post_type\":\"text\",\"status\":\"draft\",\"scheduled_at\":null,"
            "\"hashtags\":[\"summer\",\"sale\",\"newyear\"],\"link_url\":\"\",\"link_title\":\"\",\"link_description\":\"\"}");
        QCOMPARE(posts.first().value("body_text").toString(), expected);
        QTRY_COMPARE(pageLoads(test::sent(m_server, "GET", kPosts)).size(), 1);
        QTRY_COMPARE(screen->state()->list()->rows().first().value("title").toString(), QStringLiteral("Autumn"));
    }

    // Editing reads the post first for its hashtags and links; when that read fails the row's
    // hashtags stand in and the PUT leaves the links alone.
    void failedDetailReadKeepsTheLinks()
    {
        MarketingScreen* screen = shown();
        test::controlOk(m_server, "clear-requests");
        test::plantAnswer(m_server, kPostsLog + QStringLiteral("/4"), {{"success", false}, {"error", "Busy"}}, 500);
        spawn(screen->openForm(postWithId(screen, 4)));
        ModalLayer* layer = test::awaitDialog(m_window.get());
        QVERIFY(layer);
        QCOMPARE(layer->findChild<QLineEdit*>(QStringLiteral("postHashtags"))->text(), QStringLiteral("#orvo, shop"));
        QCOMPARE(layer->findChild<QLineEdit*>(QStringLiteral("postLinkUrl"))->text(), QString());
        QTest::mouseClick(layer->findChild<QPushButton*>(QStringLiteral("save")), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        const QList<QJsonObject> puts = test::sent(m_server, "PUT", kPosts + QStringLiteral("/4"));
        QCOMPARE(puts.size(), 1);
        const QJsonObject body = puts.first().value("body").toObject();
        QCOMPARE(body.value("hashtags").toArray(), (QJsonArray{"orvo", "shop"}));
        QCOMPARE(body.value("status").toString(), QStringLiteral("failed"));
        QVERIFY(!body.contains("link_url"));

        // Read, the links come into the form.
        spawn(screen->openForm(postWithId(screen, 1)));
        layer = test::awaitDialog(m_window.get());
        QVERIFY(layer);
        QCOMPARE(layer->findChild<QLineEdit*>(QStringLiteral("postLinkUrl"))->text(), QStringLiteral("https://shop.example/p/1"));
        QCOMPARE(layer->findChild<QPlainTextEdit*>(QStringLiteral("postLinkDescription"))->toPlainText(),
                 QStringLiteral("Details on our site"));
    }

    // Only active accounts are offered; Publish waits for a tick; the ids go in ticking order.
    void publishToActiveAccountsInTickingOrder()
    {
        MarketingScreen* screen = shown();
        test::controlOk(m_server, "clear-requests");
        spawn(screen->publish(postWithId(screen, 1)));
        ModalLayer* layer = test::awaitDialog(m_window.get());
        QVERIFY(layer);
        QStringList offered;
        for (QAbstractButton* tick : layer->findChildren<QAbstractButton*>()) {
            if (tick->objectName().startsWith("publishAccount_"))
                offered.append(tick->objectName());
        }
        QCOMPARE(offered, (QStringList{"publishAccount_1", "publishAccount_2", "publishAccount_3"}));
        QStringList platforms;
        for (const QLabel* platform : layer->findChildren<QLabel*>(QStringLiteral("publishPlatform")))
            platforms.append(platform->text());
        QCOMPARE(platforms, (QStringList{"Facebook", "Instagram", "Telegram"}));
        auto* publish = layer->findChild<QPushButton*>(QStringLiteral("publish"));
        QVERIFY(!publish->isEnabled());
        auto tick = [layer](int id) { layer->findChild<QAbstractButton*>(QStringLiteral("publishAccount_%1").arg(id))->click(); };
        tick(2);
        QVERIFY(publish->isEnabled());
        tick(2);
        QVERIFY(!publish->isEnabled());
        tick(3);
        tick(1);
        QTest::mouseClick(publish, Qt::LeftButton);
        QTRY_COMPARE(test::sent(m_server, "POST", kPosts + QStringLiteral("/1/publish")).size(), 1);
        QCOMPARE(test::sent(m_server, "POST", kPosts + QStringLiteral("/1/publish")).first().value("body_text").toString(),
                 QStringLiteral(R"({"social_account_ids":[3,1]})"));
        QTRY_COMPARE(test::rowWithId(screen->state()->list()->rows(), 1).value("status").toString(), QStringLiteral("published"));
    }

    // An account's name is shown as it is: its "&" is no shortcut that ticks the account.
    void anAccountNameKeepsItsAmpersand()
    {
        PublishDialog dialog({QJsonObject{{"id", 7}, {"platform", "facebook"}, {"account_name", "R&D Team"}}});
        auto* tick = dialog.findChild<QAbstractButton*>(QStringLiteral("publishAccount_7"));
        QVERIFY(tick);
        QCOMPARE(tick->text(), QStringLiteral("R&&D Team"));
        // No Alt+D of its own, which would tick it.
        QVERIFY(tick->shortcut().isEmpty());
    }

    // Edit and Publish read the server before their dialog opens: a second press meanwhile
    // reads nothing more and opens no second dialog.
    void aSecondPressWhileTheReadRunsOpensOneDialog_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("read");
        QTest::newRow("edit") << "edit" << kPostsLog + QStringLiteral("/1");
        QTest::newRow("publish") << "publish" << QStringLiteral("/api/v1/social-accounts");
    }
    void aSecondPressWhileTheReadRunsOpensOneDialog()
    {
        QFETCH(QString, action);
        QFETCH(QString, read);
        MarketingScreen* screen = shown();
        test::controlOk(m_server, "clear-requests");
        const MarketingPost post = postWithId(screen, 1);
        QCOMPARE(test::dialogsAfterPressingTwice(m_window.get(), [&] {
            spawn(action == QLatin1String("edit") ? screen->openForm(post) : screen->publish(post));
        }), 1);
        QCOMPARE(test::requestsTo(m_server, read).size(), 1);
    }

    // Publish pressed again while the publication is still being sent starts nothing: no second
    // dialog, no second POST.
    void publishPressedAgainWhileItIsSentSendsOnce()
    {
        MarketingScreen* screen = shown();
        test::controlOk(m_server, "clear-requests");
        const MarketingPost post = postWithId(screen, 1);
        spawn(screen->publish(post));
        ModalLayer* layer = test::awaitDialog(m_window.get());
        QVERIFY(layer);
        layer->findChild<QAbstractButton*>(QStringLiteral("publishAccount_1"))->click();
        const QString publishPath = kPosts + QStringLiteral("/1/publish");
        test::controlOk(m_server, "delay-next", {{"ms", 1500}, {"path", publishPath}});
        QTest::mouseClick(layer->findChild<QPushButton*>(QStringLiteral("publish")), Qt::LeftButton);
        QTRY_COMPARE(test::sent(m_server, "POST", publishPath).size(), 1);
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        spawn(screen->publish(post));
        ping();
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/social-accounts")).size(), 1);
        QVERIFY(!ModalLayer::topmost(m_window.get()));
        QTRY_COMPARE_WITH_TIMEOUT(test::rowWithId(screen->state()->list()->rows(), 1).value("status").toString(),
                                  QStringLiteral("published"), 8000);
        QCOMPARE(test::sent(m_server, "POST", publishPath).size(), 1);
    }

    // Without an active account (or when the accounts cannot be read) "No data" shows and no
    // dialog opens.
    void publishWithoutActiveAccounts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("answer");
        QTest::newRow("none active") << 200
                                     << QJsonObject{{"success", true},
                                                    {"data", QJsonArray{QJsonObject{{"id", 4}, {"is_active", false}},
                                                                        QJsonObject{{"id", 5}, {"is_active", "0"}}}}};
        QTest::newRow("refused") << 500 << QJsonObject{{"success", false}, {"error", "Broken"}};
    }
    void publishWithoutActiveAccounts()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, answer);
        MarketingScreen* screen = shown();
        test::plantAnswer(m_server, QStringLiteral("/api/v1/social-accounts"), answer, status);
        spawn(screen->publish(postWithId(screen, 1)));
        QTRY_COMPARE(test::snackText(m_window.get()), QStringLiteral("No data"));
        QVERIFY(!ModalLayer::topmost(m_window.get()));
    }

    // A generation reloads the list and the counts; with the new post's id the form opens on it,
    // without one nothing more is asked for and no form opens.
    void aiGeneration_data()
    {
        QTest::addColumn<QString>("wishes");
        QTest::addColumn<bool>("opensForm");
        QTest::newRow("with the post") << "" << true;
        QTest::newRow("without data") << "no data" << false;
    }
    void aiGeneration()
    {
        QFETCH(QString, wishes);
        QFETCH(bool, opensForm);
        MarketingScreen* screen = shown();
        test::controlOk(m_server, "clear-requests");
        spawn(screen->aiGenerate());
        ModalLayer* layer = test::awaitDialog(m_window.get());
        QVERIFY(layer);
        QTest::mouseClick(layer->findChild<QAbstractButton*>(QStringLiteral("aiTile_special_offer")), Qt::LeftButton);
        if (!wishes.isEmpty())
            layer->findChild<QPlainTextEdit*>(QStringLiteral("aiInfo"))->setPlainText(wishes);
        QTest::mouseClick(layer->findChild<QPushButton*>(QStringLiteral("aiGenerate")), Qt::LeftButton);
        QTRY_COMPARE(test::snackText(m_window.get()), QStringLiteral("Generated successfully"));
        QTRY_VERIFY(!pageLoads(test::sent(m_server, "GET", kPosts)).isEmpty());
        QTRY_VERIFY(!test::sent(m_server, "GET", kPosts).isEmpty());
        if (opensForm) {
            // The AI dialog has closed and the form is the dialog on top now.
            QTRY_VERIFY(test::inDialog<QLineEdit>(m_window.get(), "postTitle"));
            QCOMPARE(test::inDialog<QLineEdit>(m_window.get(), "postTitle")->text(), QStringLiteral("A special offer for you"));
        } else {
            QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
            ping();
            for (const QJsonObject& r : test::requestLog(m_server))
                QVERIFY2(!r.value("path").toString().contains(QRegularExpression("/marketing-posts/\\d+$")),
                         qPrintable(r.value("path").toString()));
            QVERIFY(!ModalLayer::topmost(m_window.get()));
        }
        // The counts are asked for again as well.
        QTRY_VERIFY(test::sent(m_server, "GET", kPosts).size() > pageLoads(test::sent(m_server, "GET", kPosts)).size());
    }

    void deleteAsksThenReloads()
    {
        MarketingScreen* screen = shown();
        test::controlOk(m_server, "clear-requests");
        spawn(screen->remove(postWithId(screen, 2)));
        QVERIFY(test::awaitDialog(m_window.get()));
        QPushButton* confirm = test::dialogButton(m_window.get(), QStringLiteral("Delete"));
        QVERIFY(confirm);
        confirm->click();
        QTRY_COMPARE(test::sent(m_server, "DELETE", kPosts + QStringLiteral("/2")).size(), 1);
        QTRY_VERIFY(test::rowWithId(screen->state()->list()->rows(), 2).isEmpty());
    }

    // The export writes the loaded posts under "posts-<today>.csv" and says so.
    void exportWritesTheLoadedPosts()
    {
        MarketingScreen* screen = shown();
        QTemporaryDir dir;
        auto* dialogs = static_cast<test::FakeFileDialogs*>(platform::Registry::fileDialogs());
        const QString path = dir.filePath(QStringLiteral("out.csv"));
        dialogs->nextSave = path;
        test::runTask(screen->exportCsv());
        QCOMPARE(dialogs->lastSuggestedName, posts::csvFileName(QDate::currentDate()));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        QCOMPARE(bytes, posts::csvBytes(screen->state()->list()->rows()));
        QCOMPARE(bytes.count('\n'), 25);
        QVERIFY(bytes.contains("\"'=1+1 formula test\""));
        QTRY_COMPARE(test::snackText(m_window.get()), QStringLiteral("Done"));
    }
};

QTEST_MAIN(MarketingScreenTest)
#include "test_marketing_screen.moc"
