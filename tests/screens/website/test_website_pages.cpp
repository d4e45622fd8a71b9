// The website pages page against the stand-in: cards with badges, slugs and dates, the domain
// line, buttons by right (dimmed card buttons for a viewer), an absent list read as empty and a
// list of another form as a failure, the preview's two modes, delete after a confirmation, and the
// domain dialog: read again before it opens, nothing opened when that read fails, an empty one
// without a record, a refused save keeping the input, a saved one reloading the page.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "screen_window.h"
#include "second_press.h"
#include "task_runner.h"

#include "i18n/i18n.h"
#include "i18n/website_table.h"
#include "screens/website/website_controls.h"
#include "screens/website/website_pages_dialogs.h"
#include "screens/website/website_pages_screen.h"
#include "widgets/dialogs/elided_label.h"
#include "screens/website/website_pages_state.h"
#include "screens/website/website_templates_browser.h"
#include "screens/website/website_templates_preview.h"
#include "screens/website/website_templates_records.h"
#include "screens/website/website_templates_state.h"
#include "screens/shell/pushed_pages.h"
#include "utils/spawn.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/card_grid.h"
#include "widgets/views/load_state_view.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using namespace orvo;

namespace {

// Runs the pages screen in a window against a test server, reading its widgets by object name and
// checking the requests the server has logged. Tests go in through openPage, which signs in,
// restores the site data, lets the test alter the server, empties the log and only then shows the
// page and waits for its first load. From there they click buttons, answer the dialogs laid over
// m_window and compare the page with what was sent. The server is started once and shared, so each
// test depends on openPage's reset; the window is dropped after each one.
QWidget* cardOf(WebsitePagesScreen* page, qint64 id)
{
    for (QWidget* card : page->findChildren<QWidget*>(QStringLiteral("pageCard"))) {
        // A card without the property reads as 0, which matches none of the page ids used here.
        if (card->property("pageId").toLongLong() == id)
            return card;
    }
    return nullptr;
}

}  // namespace

class WebsitePagesTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Declared after m_server, so it is destroyed first and the page is gone before the server it
    // talks to.
    std::unique_ptr<QWidget> m_window;

    // Returns null when the sign-in fails or the first load takes longer than 5 seconds. A QVERIFY
    // in here would leave only this function, so callers check the pointer themselves before using
    // it.
    WebsitePagesScreen* openPage(const QString& email = test::kDemoEmail, const QString& password = test::kDemoPassword,
                                 const std::function<void()>& before = {})
    {
        if (!test::resetInEnglish(m_server, email, password))
            return nullptr;
        // Other tests delete page 3 and change the domain on the shared server; without this reset
        // the counts and texts expected here would depend on the order of the tests.
        test::controlOk(m_server, QStringLiteral("website-reset"));
        // Runs after the reset, which could otherwise undo what it sets up, and before the page is
        // built, so that the page's very first read meets it.
        if (before)
            before();
        // Emptied last, so that the log holds what the page sends and not the sign-in or the calls
        // above.
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        auto* page = test::showInWindow<WebsitePagesScreen>(m_window, QSize(1400, 800));
        if (!QTest::qWaitFor([page] { return !page->state()->loading(); }, 5000))
            return nullptr;
        return page;
    }

private Q_SLOTS:
    // When this check fails, Qt Test skips all the test functions instead of letting each fail on
    // a missing server.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { test::resetApp(); }
    void cleanup() { m_window.reset(); }

    void cardsAndDomainLine()
    {
        WebsitePagesScreen* page = openPage();
        QVERIFY(page);
        QCOMPARE(page->cards()->count(), 5);
        // With no domain name set, the line shows the context name behind a slash. After a name is
        // saved, domainDialogSavesAndKeepsRefusedInput finds that name in its place.
        QCOMPARE(page->domainLine()->text(), QStringLiteral("/copperline · Published"));
        QWidget* home = cardOf(page, 1);
        QVERIFY(home);
        QVERIFY(home->findChild<website::StatusBadge*>(QStringLiteral("homeBadge")));
        QVERIFY(home->findChild<website::StatusBadge*>(QStringLiteral("publishedBadge")));
        QCOMPARE(home->findChild<QLabel*>(QStringLiteral("pageSlug"))->text(), QStringLiteral("/home"));
        QCOMPARE(home->findChild<QLabel*>(QStringLiteral("pageDate"))->text(), QStringLiteral("Mar 5, 2024"));
        QWidget* contacts = cardOf(page, 4);
        QVERIFY(contacts->findChild<website::StatusBadge*>(QStringLiteral("draftBadge")));
        // The card has no date label at all here, rather than an empty one.
        QVERIFY(!contacts->findChild<QLabel*>(QStringLiteral("pageDate")));
        QCOMPARE(cardOf(page, 5)->findChild<QLabel*>(QStringLiteral("pageDate"))->text(), QStringLiteral("May 2, 2024"));
        QVERIFY(page->newPageButton()->isVisible());
        QVERIFY(page->domainButton()->isVisible());
        QVERIFY(page->templatesButton()->isVisible());
        QVERIFY(page->templatesButton()->isEnabled());
    }

    // The slug chip shows its whole text clear of its border: room on both sides of the text and
    // nothing cut.
    void slugChipShowsItsWholeText()
    {
        WebsitePagesScreen* page = openPage();
        QVERIFY(page);
        for (qint64 id : {1, 2, 5}) {
            // The label is looked up as a QLabel and then cast, so a slug shown in a plain label
            // fails the next check.
            auto* slug = qobject_cast<ElidedLabel*>(cardOf(page, id)->findChild<QLabel*>(QStringLiteral("pageSlug")));
            QVERIFY(slug);
            QCOMPARE(slug->text(), slug->fullText());
            // QLabel applies margin() inside its contents rectangle on each side, so it comes off
            // twice before the width is compared with that of the text.
            const int room = slug->contentsRect().width() - 2 * slug->margin();
            QVERIFY(room >= slug->fontMetrics().horizontalAdvance(slug->fullText()));
            // The rounded border (1 pixel, 10 round) does not run over the first and last letters.
            QVERIFY(slug->contentsMargins().left() >= 4 && slug->contentsMargins().right() >= 4);
        }
    }

    void importedTemplateReloadsTheList()
    {
        // The template data has a reset of its own; openPage restores only the site's data.
        test::controlOk(m_server, QStringLiteral("website-templates-reset"));
        WebsitePagesScreen* page = openPage();
        QVERIFY(page);
        const int before = page->cards()->count();
        QTest::mouseClick(page->templatesButton(), Qt::LeftButton);
        PageStack* stack = PageStack::of(m_window.get());
        TemplatesBrowserScreen* browser = nullptr;
        // top() is null until the library has been pushed, hence the guard. The macro repeats the
        // whole expression, so browser ends up holding the last, successful cast.
        QTRY_VERIFY((browser = qobject_cast<TemplatesBrowserScreen*>(stack->top() ? stack->top()->content() : nullptr)));
        QTRY_VERIFY(!browser->state()->loading());
        const QList<QJsonObject> shown = browser->state()->visible();
        // openPreview takes a position in the visible list, so the template is first searched for
        // by its shown name.
        for (int i = 0; i < shown.size(); ++i) {
            if (website_templates::localized(shown.at(i), QStringLiteral("name")) == QLatin1String("Spring sale"))
                spawn(browser->openPreview(i));
        }
        // Checked without waiting: openPreview has to push its page before it first suspends. The
        // depth counts the library and the preview but not the pages page beneath them, which is
        // why it is 0 at the end.
        QCOMPARE(stack->depth(), 2);
        auto* preview = qobject_cast<TemplatePreviewScreen*>(stack->top()->content());
        QVERIFY(preview);
        QTRY_VERIFY(!preview->state()->loading());
        QTest::mouseClick(preview->importButton(), Qt::LeftButton);
        QVERIFY(test::awaitDialog(m_window.get()));
        QTest::mouseClick(test::inDialog<QPushButton>(m_window.get(), "importTemplate"), Qt::LeftButton);
        QPushButton* ok = nullptr;
        QTRY_VERIFY((ok = test::dialogButton(m_window.get(), QStringLiteral("OK"))));
        // Without emptying the log here, the GET that openPage caused would satisfy the search
        // below even if the list were not read again.
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QTRY_COMPARE(stack->depth(), 0);
        // The imported pages are listed once the page has read the list again.
        QTRY_VERIFY(page->cards()->count() > before);
        bool listed = false;
        for (const QJsonObject& r : test::requestLog(m_server))
            listed = listed || (r.value(QStringLiteral("method")) == QLatin1String("GET")
                                && r.value(QStringLiteral("path")) == QLatin1String("/api/v1/website/pages"));
        QVERIFY(listed);
    }

    void viewerSeesDimmedButtons()
    {
        WebsitePagesScreen* page = openPage(QStringLiteral("websiteviewer@orvo.example"), QStringLiteral("websiteviewer1234"));
        QVERIFY(page);
        // The page's own buttons are hidden without the right, whereas the card's edit and delete
        // buttons remain and are merely disabled.
        QVERIFY(!page->newPageButton()->isVisible());
        QVERIFY(!page->domainButton()->isVisible());
        QVERIFY(!page->templatesButton()->isVisible());
        QWidget* card = cardOf(page, 2);
        QVERIFY(!card->findChild<QAbstractButton*>(QStringLiteral("editPage"))->isEnabled());
        QVERIFY(!card->findChild<QAbstractButton*>(QStringLiteral("deletePage"))->isEnabled());
        QAbstractButton* preview = card->findChild<QAbstractButton*>(QStringLiteral("previewPage"));
        QVERIFY(preview->isEnabled());
        preview->click();
        QVERIFY(test::awaitDialog(m_window.get()));
        auto* dialog = test::inDialog<PagePreviewDialog>(m_window.get(), "pagePreviewDialog");
        QVERIFY(dialog);
        // In text mode the end of the heading and the <br/> each become a line break and the tags
        // go; the HTML mode below shows the same page as stored.
        QCOMPARE(dialog->body()->text(), QStringLiteral("About us\nA family workshop.\nThree generations."));
        // The button names the mode a click leads to, not the one on show: "HTML" over the text,
        // the preview's name over the markup.
        QCOMPARE(dialog->modeButton()->text(), QStringLiteral("HTML"));
        dialog->modeButton()->click();
        QCOMPARE(dialog->body()->text(), QStringLiteral("<h2>About us</h2><p>A family workshop.<br/>Three generations.</p>"));
        QCOMPARE(dialog->modeButton()->text(), i18n::trW(QStringLiteral("wp.tabPreview")));
    }

    void listAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("state");  // LoadState
        QTest::newRow("no data is empty") << QByteArray(R"({"success":true})") << int(LoadState::empty);
        QTest::newRow("data not a list fails") << QByteArray(R"({"success":true,"data":{"id":1}})") << int(LoadState::error);
        // None of the four entries is an object. Such a list counts as unreadable and must not
        // pass for an empty site.
        QTest::newRow("a list of junk fails") << QByteArray(R"({"success":true,"data":[1,"page",null,true]})") << int(LoadState::error);
    }
    void listAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, state);
        // Has to be announced before the page opens, since the warning comes during the first
        // load. It also works as a check: Qt Test fails the row when the announced message does
        // not appear.
        if (state == int(LoadState::error))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("list answer unreadable")));
        // Planted through the before hook, because openPage returns only after the first read has
        // been answered.
        WebsitePagesScreen* page = openPage(test::kDemoEmail, test::kDemoPassword, [this, answer] {
            test::plantAnswer(m_server, QStringLiteral("/api/v1/website/pages"), QJsonDocument::fromJson(answer).object());
        });
        QVERIFY(page);
        auto* view = page->findChild<LoadStateView*>(QStringLiteral("pagesLoadState"));
        QVERIFY(view->isVisible());
        QCOMPARE(int(view->state()), state);
    }

    void deleteAfterConfirmation()
    {
        WebsitePagesScreen* page = openPage();
        QVERIFY(page);
        cardOf(page, 3)->findChild<QAbstractButton*>(QStringLiteral("deletePage"))->click();
        QVERIFY(test::awaitDialog(m_window.get()));
        test::dialogButton(m_window.get(), i18n::tr(QStringLiteral("common.cancel")))->click();
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        // Looked at once the dialog is gone, so the cancelled path has run its course.
        QVERIFY(test::sent(m_server, QStringLiteral("DELETE"), QStringLiteral("/website/pages/3")).isEmpty());
        cardOf(page, 3)->findChild<QAbstractButton*>(QStringLiteral("deletePage"))->click();
        QVERIFY(test::awaitDialog(m_window.get()));
        test::dialogButton(m_window.get(), i18n::trW(QStringLiteral("wp.delete")))->click();
        // Going from 5 to 4 cards also means that the answer has been handled, so the log can be
        // read next without waiting.
        QTRY_COMPARE(page->cards()->count(), 4);
        QCOMPARE(test::sent(m_server, QStringLiteral("DELETE"), QStringLiteral("/website/pages/3")).size(), 1);
    }

    void aSecondPressWhileReadingOpensNothing_data()
    {
        QTest::addColumn<bool>("domain");
        QTest::addColumn<QString>("read");
        QTest::newRow("domain dialog") << true << "/website/domain";
        QTest::newRow("page preview") << false << "/website/pages/1";
    }
    // A second press while the dialog's read is under way is ignored at once: one read, one dialog.
    void aSecondPressWhileReadingOpensNothing()
    {
        QFETCH(bool, domain);
        QFETCH(QString, read);
        WebsitePagesScreen* page = openPage();
        QVERIFY(page);
        // The row chooses both the call to repeat and the path of the read that goes with it, and
        // the two have to match.
        test::checkSecondPressIgnored(m_server, m_window.get(), read, [page, domain] {
            return domain ? page->openDomain() : page->openPreview(1);
        });
    }

    void failedDomainReadOpensNothing()
    {
        WebsitePagesScreen* page = openPage();
        QVERIFY(page);
        // Planted after openPage, so the page has loaded normally and the 503 meets the read
        // started by the button.
        test::plantAnswer(m_server, QStringLiteral("/api/v1/website/domain"), {{"success", false}, {"error", "Domain service down"}},
                          503);
        page->domainButton()->click();
        QTRY_COMPARE(test::snackText(m_window.get()), QStringLiteral("Domain service down"));
        QVERIFY(!ModalLayer::topmost(m_window.get()));
        QVERIFY(test::sent(m_server, QStringLiteral("PUT"), QStringLiteral("/website/domain")).isEmpty());
    }

    void domainDialogSavesAndKeepsRefusedInput()
    {
        WebsitePagesScreen* page = openPage();
        QVERIFY(page);
        page->domainButton()->click();
        QVERIFY(test::awaitDialog(m_window.get()));
        auto* modal = test::inDialog<DomainModal>(m_window.get(), "domainModal");
        QVERIFY(modal);
        QCOMPARE(modal->contextField()->text(), QStringLiteral("copperline"));
        QVERIFY(modal->activeSwitch()->isChecked());
        // The comparison with exactly "not a host" further down also shows that the field was
        // empty when the dialog opened.
        QTest::keyClicks(modal->domainField()->lineEdit(), QStringLiteral("not a host"));
        modal->mainButton()->click();
        QTRY_VERIFY(!test::snackText(m_window.get()).isEmpty());
        QCOMPARE(modal->domainField()->text(), QStringLiteral("not a host"));
        QVERIFY(ModalLayer::topmost(m_window.get()));

        // keyClicks types at the cursor, so without clearing, the new name would be joined to the
        // refused one.
        modal->domainField()->lineEdit()->clear();
        QTest::keyClicks(modal->domainField()->lineEdit(), QStringLiteral("  shop.copperline.am "));
        // The switch was on, so one click turns it off: the line then ends in "Draft" and the body
        // carries is_active false.
        modal->activeSwitch()->click();
        modal->mainButton()->click();
        QTRY_COMPARE(page->domainLine()->text(), QStringLiteral("shop.copperline.am · Draft"));
        const QList<QJsonObject> put = test::sent(m_server, QStringLiteral("PUT"), QStringLiteral("/website/domain"));
        // The refused save was sent too, so it is entry 0 and the accepted one is entry 1.
        QCOMPARE(put.size(), 2);
        // The raw text is compared, so the order of the keys counts. A QJsonObject would sort them
        // and put context_name first. The blanks typed around the name are gone.
        QCOMPARE(put.at(1).value(QStringLiteral("body_text")).toString(),
                 QStringLiteral(R"({"domain_name":"shop.copperline.am","context_name":"copperline","is_active":false})"));
    }

    void noDomainRecordOpensEmptyDialog()
    {
        // Passed as the before hook, since openPage's own reset comes earlier and the page must
        // find no record on its first read.
        WebsitePagesScreen* page = openPage(test::kDemoEmail, test::kDemoPassword,
                                            [this] { test::controlOk(m_server, QStringLiteral("website-no-domain")); });
        QVERIFY(page);
        // openPage has already waited for loading to end, so this is the lasting text of a page
        // without a domain record, not a passing state.
        QCOMPARE(page->domainLine()->text(), i18n::trW(QStringLiteral("wp.loading")));
        page->domainButton()->click();
        QVERIFY(test::awaitDialog(m_window.get()));
        auto* modal = test::inDialog<DomainModal>(m_window.get(), "domainModal");
        QVERIFY(modal);
        QCOMPARE(modal->domainField()->text(), QString());
        QCOMPARE(modal->contextField()->text(), QString());
        // With no record to read from, the switch starts on while both fields are empty.
        QVERIFY(modal->activeSwitch()->isChecked());
    }
};

QTEST_MAIN(WebsitePagesTest)
#include "test_website_pages.moc"
