// The website template library against the stand-in: the sidebar by window width and the grid's
// columns, the category filter, a failed catalogue, the preview's first page and screenshot
// (keys with a blank and a "?" arriving decoded), the broken-picture fallback, and the import:
// the clear-existing choice only for a user who may delete pages, the answer the library gives,
// a dismissed dialog, a failed import.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "screen_window.h"
#include "task_runner.h"

#include "i18n/l10n.h"
#include "screens/shell/pushed_pages.h"
#include "screens/website/website_templates_browser.h"
#include "screens/website/website_templates_import.h"
#include "screens/website/website_templates_preview.h"
#include "screens/website/website_templates_records.h"
#include "screens/website/website_templates_row.h"
#include "screens/website/website_templates_shot.h"
#include "screens/website/website_templates_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/card_grid.h"
#include "widgets/views/network_image_loader.h"

#include <QCheckBox>
#include <QToolButton>
#include <QJsonDocument>
#include <QLabel>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {

// Opens the template library and the preview against the test server and checks what they show,
// which requests they send and what the library answers. There are two ways in: openBrowser and
// openPreview put a single screen straight into a window, while pushToPreview stacks library and
// preview as the pages page does and lets the test watch the answer through a shared optional.
// signIn has to run before either, because it restores the template data and then empties the
// request log and the picture cache, on which the request counts rely. Each test ends with its
// window dropped while the server runs on.
const QString kBuilder = QStringLiteral("pagebuilder@orvo.example");
const QString kBuilderPassword = QStringLiteral("pagebuilder1234");
const QString kTemplates = QStringLiteral("/api/v1/website/templates");

// Opens the library as the pages page does and keeps its answer.
QCoro::Task<> awaitBrowser(QWidget* context, std::shared_ptr<std::optional<bool>> answer)
{
    // The coroutine's frame holds its own share of answer, so the write after the wait stays valid
    // even when a test has already returned on a failed check.
    QCoro::Task<bool> shown = openTemplatesBrowser(context);
    // Suspends until the library is closed. Until then the optional is empty, which lets tests
    // tell "still open" from an answer of false.
    const bool imported = co_await std::move(shown);
    *answer = imported;
}

}  // namespace

class WebsiteTemplatesTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    std::unique_ptr<QWidget> m_window;

    // Returns false when the sign-in fails. The order matters: the log is emptied after the calls
    // that would otherwise appear in it.
    bool signIn(const QString& email = test::kDemoEmail, const QString& password = test::kDemoPassword)
    {
        if (!test::resetInEnglish(m_server, email, password))
            return false;
        test::controlOk(m_server, QStringLiteral("website-templates-reset"));
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        // Several tests load the same screenshot. A picture kept from an earlier one would be
        // shown without a request, and the checks for exactly one would find none.
        NetworkImageLoader::clearCache();
        return true;
    }

    TemplatesBrowserScreen* openBrowser(QSize size)
    {
        auto* screen = test::showInWindow<TemplatesBrowserScreen>(m_window, size);
        // Null after 5 seconds of loading. A failed read ends loading as well, so the failure
        // tests also get their screen from here.
        return QTest::qWaitFor([screen] { return !screen->state()->loading(); }, 5000) ? screen : nullptr;
    }

    TemplatePreviewScreen* openPreview(const QString& category, const QString& id, const QString& image = {},
                                       QSize size = {1100, 760})
    {
        // What follows the size goes to the screen's constructor. Category and id come from the
        // caller and not from a loaded record, so the preview can be opened without the library.
        auto* screen = test::showInWindow<TemplatePreviewScreen>(m_window, size, category, id, QStringLiteral("Shown name"),
                                                                 image);
        return QTest::qWaitFor([screen] { return !screen->state()->loading(); }, 5000) ? screen : nullptr;
    }

    // The library pushed over the window, with the preview of the template titled `title`
    // pushed over it.
    TemplatePreviewScreen* pushToPreview(std::shared_ptr<std::optional<bool>> answer, const QString& title)
    {
        m_window = test::makeWindow({1100, 760});
        m_window->show();
        // Runs up to the first suspension. The lines below read the top of the stack without
        // waiting, so the library must be pushed by then.
        spawn(awaitBrowser(m_window.get(), answer));
        PageStack* stack = PageStack::of(m_window.get());
        auto* browser = qobject_cast<TemplatesBrowserScreen*>(stack->top()->content());
        if (!browser || !QTest::qWaitFor([browser] { return !browser->state()->loading(); }, 5000))
            return nullptr;
        const QList<QJsonObject> shown = browser->state()->visible();
        for (int i = 0; i < shown.size(); ++i) {
            // Matched by the shown name, because openPreview expects the position in the visible
            // list.
            if (website_templates::localized(shown.at(i), QStringLiteral("name")) == title)
                spawn(browser->openPreview(i));
        }
        // When no template bears the title, nothing is pushed and the depth stays at 1; null then
        // tells the caller, who has to check it.
        if (stack->depth() != 2)
            return nullptr;
        auto* preview = qobject_cast<TemplatePreviewScreen*>(stack->top()->content());
        return preview && QTest::qWaitFor([preview] { return !preview->state()->loading(); }, 5000) ? preview : nullptr;
    }

    QList<QJsonObject> importsSent()
    {
        QList<QJsonObject> posts;
        for (const QJsonObject& r : test::requestLog(m_server)) {
            // The path contains category and id, so an import is recognised by its method and the
            // end of its path, whichever template it is for.
            if (r.value(QStringLiteral("method")) == QLatin1String("POST")
                && r.value(QStringLiteral("path")).toString().endsWith(QStringLiteral("/import")))
                posts.append(r);
        }
        return posts;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { test::resetApp(); }
    void cleanup() { m_window.reset(); }

    void sidebarAndColumnsFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sidebar");
        QTest::addColumn<int>("gridWidth");
        QTest::addColumn<int>("columns");
        // One pixel below the sidebar's limit the grid has the whole window, so 759 fits three
        // columns where 760 fits only two.
        QTest::newRow("759: grid only, three columns") << 759 << false << 759 << 3;
        // The sidebar takes 760 - 539 = 221 pixels, the same as 1400 - 1179 in the next row.
        QTest::newRow("760: sidebar, two columns") << 760 << true << 539 << 2;
        QTest::newRow("1400: four at most") << 1400 << true << 1179 << 4;
        QTest::newRow("360: one column") << 360 << false << 360 << 1;
    }
    void sidebarAndColumnsFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, sidebar);
        QFETCH(int, gridWidth);
        QFETCH(int, columns);
        QVERIFY(signIn());
        m_window = test::makeWindow({width, 700});
        // Placed by hand as a child of the window, so that the screen gets exactly the row's
        // width. The window owns it and deletes it in cleanup().
        auto* screen = new TemplatesBrowserScreen(m_window.get());
        screen->setGeometry(0, 0, width, 700);
        screen->show();
        QTRY_VERIFY(!screen->state()->loading());
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/website/templates/categories")).size(), 1);
        // The path of the categories begins with this one, yet the count is 1: requests are
        // matched by their whole path.
        QCOMPARE(test::requestsTo(m_server, kTemplates).size(), 1);
        // Layout may settle after loading has ended, so visibility, width and columns are waited
        // for, while the number of cards can be compared at once.
        QTRY_COMPARE(screen->sidebar()->isVisible(), sidebar);
        QTRY_COMPARE(screen->grid()->width(), gridWidth);
        QTRY_COMPARE(screen->grid()->columnCount(), columns);
        QCOMPARE(screen->grid()->count(), 6);
        QCOMPARE(screen->grid()->cardSize().height(), 150);
    }

    void categoriesFilterTheGrid()
    {
        QVERIFY(signIn());
        TemplatesBrowserScreen* screen = openBrowser({1200, 760});
        QVERIFY(screen);
        const QList<TemplateListRow*> rows = screen->categoryRows();
        // Row 0 stands for all templates, which leaves five categories.
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows.at(0)->text(), QStringLiteral("All templates"));
        QCOMPARE(rows.at(2)->text(), QStringLiteral("Online store"));
        QVERIFY(rows.at(0)->isChosen());
        QTest::mouseClick(rows.at(2), Qt::LeftButton);
        QCOMPARE(screen->state()->selected(), QStringLiteral("shop"));
        // The choice moves: the new row takes the mark and the earlier one loses it.
        QVERIFY(rows.at(2)->isChosen() && !rows.at(0)->isChosen());
        QCOMPARE(screen->grid()->count(), 2);
        // The count is known before the card's widget need exist, so the widget is waited for
        // before its labels are read.
        QTRY_VERIFY(screen->grid()->cardView(1));
        QCOMPARE(screen->grid()->cardView(1)->findChild<ElidedLabel*>(QStringLiteral("templateName"))->fullText(),
                 QStringLiteral("Farmers market"));
        QCOMPARE(screen->grid()->cardView(1)->findChild<ElidedLabel*>(QStringLiteral("templatePages"))->fullText(),
                 QStringLiteral("Pages: 2"));
        // A category without templates: the grid gives way to the text.
        QTest::keyClick(rows.at(5), Qt::Key_Space);
        // The row was chosen with the space key, which has to do the same as the mouse click
        // above.
        QCOMPARE(screen->state()->selected(), QStringLiteral("blog"));
        QCOMPARE(screen->grid()->count(), 0);
        auto* empty = screen->findChild<QLabel*>(QStringLiteral("templatesEmpty"));
        QVERIFY(empty->isVisible());
        // The text over the empty grid has the same words as row 0, although "blog" is the
        // category chosen.
        QCOMPARE(empty->text(), QStringLiteral("All templates"));
        // Narrower, the sidebar goes and its choice keeps filtering.
        m_window->resize(700, 760);
        // 700 lies below the 760 from which the sidebar is shown.
        QTRY_VERIFY(!screen->sidebar()->isVisible());
        QVERIFY(empty->isVisible());
        QCOMPARE(screen->state()->selected(), QStringLiteral("blog"));
    }

    void failedCatalogueLeavesTheListsEmpty()
    {
        QVERIFY(signIn());
        // Set after signIn and before the screen is made, so the failure meets the catalogue's
        // first read.
        test::controlOk(m_server, QStringLiteral("fail-next"),
                        {{"status", 500}, {"path", "/website/templates"},
                         {"body", QJsonObject{{"success", false}, {"error", "Catalogue offline"}}}});
        TemplatesBrowserScreen* screen = openBrowser({1200, 760});
        QVERIFY(screen);
        QTRY_COMPARE(test::snackText(m_window.get()), QStringLiteral("Catalogue offline"));
        // One failed read leaves both lists empty; the categories are not shown without the
        // templates.
        QVERIFY(screen->state()->categories().isEmpty());
        QVERIFY(screen->state()->templates().isEmpty());
        QVERIFY(screen->findChild<QLabel*>(QStringLiteral("templatesEmpty"))->isVisible());
    }

    void previewOpensOnTheHomePage_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("image");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("shotPath");
        // An address handed in is used as it stands. The rows with an empty one expect
        // /website-templates/, category, id and preview.jpg instead. Being second in the list,
        // "home" shows that the page is found by its slug and not by its place.
        QTest::newRow("home page second") << "business" << "consulting" << "/website-templates/business/consulting/thumb.png"
                                          << 5 << "home" << "/website-templates/business/consulting/thumb.png";
        QTest::newRow("no home page: the first") << "shop" << "boutique" << "" << 4 << "catalogue"
                                                 << "/website-templates/shop/boutique/preview.jpg";
        // With no pages nothing is selected: the slug has no value, which value_or turns into the
        // empty string expected here.
        QTest::newRow("no pages") << "portfolio" << "photographer" << "" << 0 << ""
                                  << "/website-templates/portfolio/photographer/preview.jpg";
        // The keys go out encoded and reach the server as they are.
        QTest::newRow("keys with a blank and ?") << "promo 2027?" << "spring sale?" << "" << 2 << "home"
                                                 << "/website-templates/promo 2027?/spring sale?/preview.jpg";
    }
    void previewOpensOnTheHomePage()
    {
        QFETCH(QString, category);
        QFETCH(QString, id);
        QFETCH(QString, image);
        QFETCH(int, rowCount);
        QFETCH(QString, chosen);
        QFETCH(QString, shotPath);
        QVERIFY(signIn());
        TemplatePreviewScreen* screen = openPreview(category, id, image);
        QVERIFY(screen);
        // The log holds decoded paths. A "?" sent as it is would start the query and cut the path
        // to "promo 2027", so finding the full path shows that the key was encoded.
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/website/templates/") + category + QLatin1Char('/') + id).size(), 1);
        const QList<TemplateListRow*> rows = screen->pageRows();
        QCOMPARE(rows.size(), rowCount);
        QCOMPARE(screen->state()->selectedSlug().value_or(QString()), chosen);
        // Checks every row, so a second row marked by mistake fails too; with no rows there is
        // nothing to compare.
        for (TemplateListRow* row : rows)
            QCOMPARE(row->isChosen(), row->key() == chosen);
        // Waiting for the loaded state comes first, since the request may not have reached the log
        // before that.
        QTRY_COMPARE(screen->shot()->loader()->status(), NetworkImageLoader::Status::loaded);
        QCOMPARE(test::requestsTo(m_server, shotPath).size(), 1);
        QVERIFY(screen->shot()->height() > 0);
        if (rowCount > 1) {
            // A tap highlights another page; the screenshot stays.
            QTest::mouseClick(rows.last(), Qt::LeftButton);
            QVERIFY(rows.last()->isChosen());
            // Wrapping the key in an optional makes the comparison fail as well when no page is
            // selected.
            QCOMPARE(screen->state()->selectedSlug(), std::optional<QString>(rows.last()->key()));
            QCOMPARE(test::requestsTo(m_server, shotPath).size(), 1);
        }
    }

    void missingScreenshotShowsTheFallback()
    {
        QVERIFY(signIn());
        TemplatePreviewScreen* screen = openPreview(QStringLiteral("shop"), QStringLiteral("market"),
                                                    QStringLiteral("/website-templates/shop/market/missing.png"));
        QVERIFY(screen);
        QTRY_COMPARE(screen->shot()->loader()->status(), NetworkImageLoader::Status::failed);
        // A picture that failed gives no proportions to size the widget by, so it stays at the
        // waiting height instead of collapsing.
        QCOMPARE(screen->shot()->height(), TemplateShot::kWaitingHeight);
        // The detail is read separately from the picture, so the list of pages is complete all the
        // same.
        QCOMPARE(screen->pageRows().size(), 2);
    }

    void failedDetailKeepsTheImport()
    {
        QVERIFY(signIn());
        // The path names one template, so the failure is aimed at the detail read of this preview.
        test::controlOk(m_server, QStringLiteral("fail-next"),
                        {{"status", 404}, {"path", "/website/templates/shop/boutique"},
                         {"body", QJsonObject{{"success", false}, {"error", "Template not found"}}}});
        TemplatePreviewScreen* screen = openPreview(QStringLiteral("shop"), QStringLiteral("boutique"));
        QVERIFY(screen);
        QTRY_COMPARE(test::snackText(m_window.get()), QStringLiteral("Template not found"));
        QVERIFY(screen->pageRows().isEmpty());
        // The import needs only the category and id the screen was made with, so a missing detail
        // does not block it.
        QVERIFY(screen->importButton()->isEnabled());
        // The screenshot's address does not depend on the detail.
        QTRY_COMPARE(screen->shot()->loader()->status(), NetworkImageLoader::Status::loaded);
    }

    void importAsksAndTheLibraryAnswersTrue_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        // offered says whether the box exists, tick whether the test sets it, and clear which
        // value the request must then carry.
        QTest::addColumn<bool>("offered");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("clear");
        QTest::newRow("may delete, ticked") << test::kDemoEmail << test::kDemoPassword << true << true << true;
        QTest::newRow("may delete, not ticked") << test::kDemoEmail << test::kDemoPassword << true << false << false;
        // Without the right to delete there is no box, but the request still carries
        // clear_existing, as false.
        QTest::newRow("may not delete") << kBuilder << kBuilderPassword << false << false << false;
    }
    void importAsksAndTheLibraryAnswersTrue()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, offered);
        QFETCH(bool, tick);
        QFETCH(bool, clear);
        QVERIFY(signIn(email, password));
        auto answer = std::make_shared<std::optional<bool>>();
        // This template has the category "promo 2027?" and the id "spring sale?", so the path
        // checked below also covers keys that need encoding.
        TemplatePreviewScreen* preview = pushToPreview(answer, QStringLiteral("Spring sale"));
        QVERIFY(preview);
        QTest::mouseClick(preview->importButton(), Qt::LeftButton);
        QVERIFY(test::awaitDialog(m_window.get()));
        auto* box = test::inDialog<QCheckBox>(m_window.get(), "clearExisting");
        // A box that is not offered does not exist, rather than being disabled. No row ticks it in
        // that case, so the null pointer is not used.
        QCOMPARE(box != nullptr, offered);
        QCOMPARE(test::inDialog<QLabel>(m_window.get(), "templateImportName")->text(), QStringLiteral("Spring sale"));
        if (tick)
            box->setChecked(true);
        QTest::mouseClick(test::inDialog<QPushButton>(m_window.get(), "importTemplate"), Qt::LeftButton);
        QTRY_COMPARE(importsSent().size(), 1);
        const QJsonObject sent = importsSent().first();
        QCOMPARE(sent.value(QStringLiteral("path")).toString(),
                 QStringLiteral("/api/v1/website/templates/promo 2027?/spring sale?/import"));
        // The whole body is compared, so a further field beside clear_existing would fail as well.
        QCOMPARE(sent.value(QStringLiteral("body")).toObject(), (QJsonObject{{"clear_existing", clear}}));
        // The success alert; the library answers only once it is dismissed.
        QPushButton* ok = nullptr;
        QTRY_VERIFY((ok = test::dialogButton(m_window.get(), QStringLiteral("OK"))));
        bool told = false;
        // The import dialog has closed by now: the OK button was found, so the topmost layer is
        // the alert and its labels are searched for the message.
        for (QLabel* label : ModalLayer::topmost(m_window.get())->findChildren<QLabel*>())
            told = told || label->text() == QStringLiteral("Template imported successfully");
        QVERIFY(told);
        // Has to stand before the click on OK; afterwards it could no longer show that the library
        // was still waiting.
        QVERIFY(!answer->has_value());
        QTest::mouseClick(ok, Qt::LeftButton);
        QTRY_VERIFY(answer->has_value());
        QCOMPARE(**answer, true);
        // Preview and library have both left the stack, although only the alert was dismissed.
        QCOMPARE(PageStack::of(m_window.get())->depth(), 0);
        // The request log shows what was sent; this asks the server what it carried out. signIn
        // has reset the record, so one entry means one import in this row.
        const QJsonArray imports = test::controlOk(m_server, QStringLiteral("website-templates-imports"))
                                       .value(QStringLiteral("data")).toArray();
        QCOMPARE(imports.size(), 1);
        QCOMPARE(imports.at(0).toObject().value(QStringLiteral("clear_existing")).toBool(), clear);
    }

    void dismissedOrBackLeavesTheSiteAlone()
    {
        QVERIFY(signIn());
        auto answer = std::make_shared<std::optional<bool>>();
        TemplatePreviewScreen* preview = pushToPreview(answer, QStringLiteral("Creative agency"));
        QVERIFY(preview);
        QTest::mouseClick(preview->importButton(), Qt::LeftButton);
        QVERIFY(test::awaitDialog(m_window.get()));
        QTest::mouseClick(test::inDialog<QPushButton>(m_window.get(), "cancel"), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        // Cancelling has to end the importing state too, or the preview would stay marked as busy
        // with nothing under way.
        QVERIFY(!preview->state()->importing());
        PageStack* stack = PageStack::of(m_window.get());
        QVERIFY(stack->back());
        // Going back from the preview leaves the library open, and its answer is not given until
        // it is closed itself.
        QTRY_COMPARE(stack->depth(), 1);
        auto* browser = qobject_cast<TemplatesBrowserScreen*>(stack->top()->content());
        QVERIFY(browser);
        QTest::mouseClick(browser->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(answer->has_value());
        // Closing the library without an import gives false, not an empty optional, so a caller
        // waiting on it goes on.
        QCOMPARE(**answer, false);
        QVERIFY(importsSent().isEmpty());
    }

    void failedImportMayBeTriedAgain()
    {
        QVERIFY(signIn());
        TemplatePreviewScreen* screen = openPreview(QStringLiteral("shop"), QStringLiteral("boutique"));
        QVERIFY(screen);
        // "/import" is only the end of the request's path. The preview has loaded by now, so the
        // 409 is left for the import.
        test::controlOk(m_server, QStringLiteral("fail-next"),
                        {{"status", 409}, {"path", "/import"},
                         {"body", QJsonObject{{"success", false}, {"error", "Slug already taken"}}}});
        // Calls the import directly instead of clicking the button; the dialog still has to be
        // confirmed before anything is sent.
        spawn(screen->importTemplate());
        QVERIFY(test::awaitDialog(m_window.get()));
        QTest::mouseClick(test::inDialog<QPushButton>(m_window.get(), "importTemplate"), Qt::LeftButton);
        QTRY_COMPARE(test::snackText(m_window.get()), QStringLiteral("Slug already taken"));
        QVERIFY(!screen->state()->importing());
        // The button has to be both enabled and free of its busy state, as either one would keep
        // the user from a second try.
        QVERIFY(screen->importButton()->isEnabled() && !screen->importButton()->isBusy());
        // The refused request is not repeated by itself; another try is up to the user.
        QCOMPARE(importsSent().size(), 1);
        // The dialog closes before the outcome is known to the user, so after a failure the
        // preview lies open with the message.
        QVERIFY(!ModalLayer::topmost(m_window.get()));
    }
};

QTEST_MAIN(WebsiteTemplatesTest)
#include "test_website_templates.moc"
