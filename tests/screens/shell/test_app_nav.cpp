// The navigation tree, who may open which page, and the page table's screens and identities.

#include "page_titles.h"

#include "i18n/i18n.h"
#include "models/session.h"
#include "nav/app_nav.h"
#include "nav/page_table.h"
#include "screens/contacts/contacts_screen.h"
#include "screens/marketing/templates_screen.h"
#include "screens/sales/customer_records_screen.h"
#include "screens/tasks/tasks_screen.h"
#include "screens/website/media_screen.h"

#include <QLabel>
#include <QSet>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {

// The role and the permission set are filled independently: an "author" made here holds just the
// strings passed in, which the visibility rows rely on. Duplicates in the list collapse in the
// set.
Bootstrap withPermissions(const QStringList& permissions, const QString& role = QStringLiteral("manager"))
{
    Bootstrap b;
    b.user.role = role;
    for (const QString& p : permissions)
        b.permissions.insert(p);
    return b;
}

// Totals gathered by one walk over a navigation tree. Each entry falls into one of groups, pages
// or dividers, while iconsBelowTop is counted separately and may include any of the three.
// pageKeys keeps the page ids in tree order, with duplicates if there are any.
struct TreeCount {
    int groups = 0;
    int pages = 0;
    int dividers = 0;
    int iconsBelowTop = 0;
    QStringList pageKeys;
};

// Adds to `out` without clearing it, so the caller must start with a fresh TreeCount and depth 0.
// The divider test comes first, and what is neither divider nor group is taken as a page.
void count(const QList<NavEntry>& entries, int depth, TreeCount& out)
{
    for (const NavEntry& e : entries) {
        if (e.isDivider)
            ++out.dividers;
        else if (e.isGroup())
            ++out.groups;
        else {
            ++out.pages;
            out.pageKeys << e.pageId;
        }
        if (depth > 0 && !e.icon.isEmpty())
            ++out.iconsBelowTop;
        // An entry without children ends the descent, because the loop then has nothing to run
        // over.
        count(e.children, depth + 1, out);
    }
}

// Looks at the first level alone, so the label of a nested group gives nullptr. The result points
// into the list behind navTree() and is not owned by the caller.
const NavEntry* topLevel(const QString& labelKey)
{
    for (const NavEntry& e : navTree())
        if (e.labelKey == labelKey)
            return &e;
    return nullptr;
}

}  // namespace

// Tests the navigation tree and the page table directly, with no shell, server or sign-in: what
// buildPage() decides is driven by a key, an optional search text and a hand-made Bootstrap. The
// page table is shared by the whole process, so a test that changes it relies on the reset in
// cleanup().
class AppNavTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs even when a test stops at a failed check, so a page replaced by one test cannot leak
    // into the next.
    void cleanup() { resetRoutesForTesting(); }

    void treeShape()
    {
        QCOMPARE(navTree().size(), 11);
        TreeCount c;
        count(navTree(), 0, c);
        // These totals cover the whole tree, nested levels included: 13 groups, 55 pages and 1
        // divider make 69 entries, of which 11 are at the top. Adding or moving an entry means
        // adjusting the numbers here.
        QCOMPARE(c.groups, 13);
        QCOMPARE(c.pages, 55);
        QCOMPARE(c.dividers, 1);
        QCOMPARE(c.iconsBelowTop, 0);
        for (const NavEntry& e : navTree())
            QVERIFY2(e.isDivider || !e.icon.isEmpty(), qPrintable(e.labelKey));

        // The 55 sidebar pages plus eight reached otherwise make the 63 keys of the page table,
        // each registered by its area.
        const QSet<QString> keys(allRouteKeys().begin(), allRouteKeys().end());
        // The set drops duplicates, so this counts distinct keys. The sorted list compared below
        // keeps them.
        QCOMPARE(keys.size(), 63);
        for (const QString& k : std::as_const(c.pageKeys))
            QVERIFY2(keys.contains(k), qPrintable(k));
        QStringList expected = allRouteKeys();
        // registeredRouteKeys() is compared in sorted order, while allRouteKeys() has an order of
        // its own, so a copy is sorted first.
        expected.sort();
        QCOMPARE(registeredRouteKeys(), expected);
        // Every page has a label in the tables.
        for (const QString& k : allRouteKeys())
            QVERIFY2(i18n::tr(routeTitleKey(k)) != routeTitleKey(k), qPrintable(k));
    }

    // An empty group name stands for the divider, which has no label to be looked up by.
    void visibility_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("visible");

        const QString author = QStringLiteral("author");
        const QString manager = QStringLiteral("manager");
        // A group shows through any visible child, whatever its own permission.
        QTest::newRow("customers via orders only") << "nav.customers" << QStringList{"orders.view"} << manager << true;
        QTest::newRow("customers with nothing") << "nav.customers" << QStringList{} << manager << false;
        // The permission belongs to something inside a group within marketing, so the answer has
        // to travel up through two levels to make the top entry visible.
        QTest::newRow("nested campaigns group") << "nav.marketing" << QStringList{"sms_campaigns.manage"} << manager << true;
        QTest::newRow("guide alone shows company") << "nav.company" << QStringList{"guide.view"} << manager << true;
        // The sidebar reads the permission set alone: an author without the string does not see it.
        QTest::newRow("author without dashboard.view") << "nav.main" << QStringList{"contacts.view"} << author << false;
        QTest::newRow("dashboard.view") << "nav.main" << QStringList{"dashboard.view"} << manager << true;
        QTest::newRow("divider for nobody") << "" << QStringList{} << manager << true;
    }

    void visibility()
    {
        QFETCH(QString, group);
        QFETCH(QStringList, permissions);
        QFETCH(QString, role);
        QFETCH(bool, visible);
        const Bootstrap b = withPermissions(permissions, role);
        // Index 9 is the tenth of the 11 top-level entries, where the divider is expected. If the
        // order of the tree changes, the isDivider check below fails instead of the test quietly
        // judging another entry.
        const NavEntry* entry = group.isEmpty() ? &navTree().at(9) : topLevel(group);
        QVERIFY(entry);
        QCOMPARE(entry->isDivider, group.isEmpty());
        QCOMPARE(entry->visibleFor(&b), visible);
    }

    void groupPermissionIsNotConsulted()
    {
        // Entries made by hand keep this rule apart from the real tree. The group asks for
        // "group.view" and its one child for "leaf.view": holding the first alone leaves the group
        // hidden, holding the second alone shows it.
        NavEntry leaf;
        leaf.pageId = QStringLiteral("x-page");
        leaf.perm = QStringLiteral("leaf.view");
        NavEntry grp;
        grp.labelKey = QStringLiteral("x.group");
        grp.perm = QStringLiteral("group.view");
        grp.children = {leaf};

        const Bootstrap groupOnly = withPermissions({QStringLiteral("group.view")});
        QVERIFY(!grp.visibleFor(&groupOnly));
        const Bootstrap leafOnly = withPermissions({QStringLiteral("leaf.view")});
        QVERIFY(grp.visibleFor(&leafOnly));

        // An empty list passes nobody; no permission passes everybody, even without a bootstrap.
        NavEntry empty;
        empty.pageId = QStringLiteral("e");
        // Setting an empty list is not the same as leaving perm unset, as `open` below does: the
        // first shuts the entry to this user, the second opens it.
        empty.perm = QStringList{};
        QVERIFY(!empty.visibleFor(&leafOnly));
        NavEntry open;
        open.pageId = QStringLiteral("o");
        QVERIFY(open.visibleFor(nullptr));
        QVERIFY(!leaf.visibleFor(nullptr));
    }

    // `shown` is the route that really opens and `identity` the string that tells one built page
    // from another. The two are often equal, but differ where a screen takes an argument.
    void buildPageRules_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("identity");

        const QStringList none;
        QTest::newRow("allowed") << "customer-orders" << "" << QStringList{"orders.edit"} << "customer-orders" << "customer-orders";
        QTest::newRow("hidden page refused") << "customer-orders" << "" << QStringList{"requests.view"} << "main" << "main";
        QTest::newRow("unknown key") << "no-such-page" << "" << QStringList{"dashboard.view"} << "main" << "main";
        // The user here holds no permission at all and still lands on "main", so the fallback page
        // is not itself subject to a check that could refuse it.
        QTest::newRow("empty key") << "" << "" << none << "main" << "main";
        QTest::newRow("notifications need nothing") << "notifications" << "" << none << "notifications" << "notifications";
        QTest::newRow("settings need nothing") << "settings" << "" << none << "settings" << "settings";
        QTest::newRow("task view takes tasks") << "tasks-overdue" << "" << QStringList{"tasks.view"} << "tasks-overdue" << "tasks-overdue";
        QTest::newRow("task view refused") << "tasks-my" << "" << QStringList{"customer_tasks.view"} << "main" << "main";
        QTest::newRow("social accounts take integrations") << "social-accounts" << "" << QStringList{"integrations.manage"}
                                                           << "social-accounts" << "social-accounts";
        QTest::newRow("social accounts refused") << "social-accounts" << "" << QStringList{"social_messages.view"} << "main" << "main";
        QTest::newRow("custom fields take company settings") << "product-custom-fields" << "" << QStringList{"company.settings.manage"}
                                                             << "product-custom-fields" << "product-custom-fields";
        QTest::newRow("custom fields refused") << "customer-custom-fields" << "" << QStringList{"company.view"} << "main" << "main";
        // The search text becomes part of the identity: "anna" gives "contacts-all-anna", and no
        // search gives "contacts-all-" with the dash left at the end. Opening the list with
        // another search therefore counts as another page.
        QTest::newRow("contacts with search") << "contacts-all" << "anna" << QStringList{"contacts.view"} << "contacts-all"
                                              << "contacts-all-anna";
        QTest::newRow("contacts from the sidebar") << "contacts-all" << "" << QStringList{"contacts.view"} << "contacts-all"
                                                   << "contacts-all-";
        // The search passed along is dropped for this key, so the identity is the bare route key.
        QTest::newRow("search only for contacts-all") << "contacts-leads" << "anna" << QStringList{"leads.view"}
                                                      << "contacts-leads" << "contacts-leads";
        QTest::newRow("template page") << "templates-sms" << "" << QStringList{"sms_templates.view"} << "templates-sms" << "tpl-sms";
        QTest::newRow("all media") << "media" << "" << QStringList{"media.view"} << "media" << "media-all";
        // The identity follows the screen's argument and not the route: the route says
        // "media-videos", the identity ends in the singular "video". Plain "media" gets
        // "media-all".
        QTest::newRow("media by type") << "media-videos" << "" << QStringList{"videos.view"} << "media-videos" << "media-video";
        QTest::newRow("other files") << "media-others" << "" << QStringList{"files.view"} << "media-others" << "media-other";
    }

    void buildPageRules()
    {
        QFETCH(QString, key);
        QFETCH(QString, search);
        QFETCH(QStringList, permissions);
        QFETCH(QString, shown);
        QFETCH(QString, identity);
        const Bootstrap b = withPermissions(permissions);
        // The table holds plain strings, so an empty cell is turned into "no search" here. A
        // search that is present but empty is not covered by these rows.
        const std::optional<QString> text = search.isEmpty() ? std::nullopt : std::optional<QString>(search);
        const BuiltPage page = buildPage(key, text, &b);
        QCOMPARE(page.request.routeKey, shown);
        QCOMPARE(page.identity, identity);
        // Nothing is built until asked.
        const std::unique_ptr<QWidget> screen(page.create());
        // Applies to the refused and unknown keys too: they must yield a real widget for "main",
        // not null. The unique_ptr owns it, as nothing here gives it a parent.
        QVERIFY(screen);
    }

    void withoutBootstrapOnlyFreePagesOpen()
    {
        // With no bootstrap there are no permissions to read. "settings" asks for none and opens,
        // while "contacts-all" needs one and falls back to "main".
        QCOMPARE(buildPage(QStringLiteral("settings"), std::nullopt, nullptr).request.routeKey, QStringLiteral("settings"));
        QCOMPARE(buildPage(QStringLiteral("contacts-all"), std::nullopt, nullptr).request.routeKey, QStringLiteral("main"));
    }

    // Several keys show one screen class with other arguments, each under its own identity, so
    // moving between them always starts a fresh screen.
    void screensAndArguments()
    {
        const Bootstrap author = withPermissions(navPermissions(), QStringLiteral("author"));
        // Builds the screen for a key and takes ownership of it. The author holds what
        // navPermissions() lists, because a key refused for lack of a permission would give the
        // "main" screen and the casts below would yield null.
        auto make = [&author](const QString& key, const std::optional<QString>& search = std::nullopt) {
            return std::unique_ptr<QWidget>(buildPage(key, search, &author).create());
        };

        auto all = make(QStringLiteral("contacts-all"), QStringLiteral("anna"));
        auto* contacts = qobject_cast<ContactsScreen*>(all.get());
        QVERIFY(contacts);
        // The unfiltered list carries neither a type nor a title key of its own, whereas
        // "contacts-leads" below sets both: type "lead" and title "nav.contacts.leads".
        QCOMPARE(contacts->contactType(), std::nullopt);
        QCOMPARE(contacts->titleKey(), std::nullopt);
        QCOMPARE(contacts->initialSearch(), std::optional<QString>(QStringLiteral("anna")));
        auto leads = make(QStringLiteral("contacts-leads"));
        QCOMPARE(qobject_cast<ContactsScreen*>(leads.get())->contactType(), std::optional<QString>(QStringLiteral("lead")));
        QCOMPARE(qobject_cast<ContactsScreen*>(leads.get())->titleKey(), std::optional<QString>(QStringLiteral("nav.contacts.leads")));
        auto customers = make(QStringLiteral("contacts-customers"));
        // The title key comes from the customers group, not from "nav.contacts", so it cannot be
        // derived from the route key.
        QCOMPARE(qobject_cast<ContactsScreen*>(customers.get())->titleKey(), std::optional<QString>(QStringLiteral("nav.customers.all")));

        auto log = make(QStringLiteral("customer-activity-log"));
        QCOMPARE(qobject_cast<CustomerRecordsScreen*>(log.get())->kind(), RecordKind::activityLog);
        auto overdue = make(QStringLiteral("tasks-overdue"));
        QCOMPARE(qobject_cast<TasksScreen*>(overdue.get())->view(), TaskView::overdue);
        auto viber = make(QStringLiteral("templates-viber"));
        QCOMPARE(qobject_cast<TemplatesScreen*>(viber.get())->channel(), QStringLiteral("viber"));
        auto media = make(QStringLiteral("media"));
        QCOMPARE(qobject_cast<MediaScreen*>(media.get())->mediaType(), std::nullopt);
        auto docs = make(QStringLiteral("media-documents"));
        // As with contacts, the route is plural and the argument singular: "media-documents" shows
        // the type "document". Plain "media" has no type, which stands for all of them.
        QCOMPARE(qobject_cast<MediaScreen*>(docs.get())->mediaType(), std::optional<QString>(QStringLiteral("document")));

        QSet<QString> identities;
        for (const QString& key : allRouteKeys())
            identities.insert(buildPage(key, std::nullopt, &author).identity);
        // Two keys sharing an identity would make the set smaller than the list. So would two
        // refused pages, as both would report "main"; the check thus also needs the author to be
        // let into the pages.
        QCOMPARE(identities.size(), allRouteKeys().size());
    }

    // Every page, placeholder or not, is titled with the text that names it.
    void everyPageIsTitled()
    {
        // The wide permissions matter here as well: a refused key would show the title of "main"
        // and be compared with the wrong text.
        const Bootstrap author = withPermissions(navPermissions(), QStringLiteral("author"));
        for (const QString& key : allRouteKeys()) {
            const std::unique_ptr<QWidget> screen(buildPage(key, std::nullopt, &author).create());
            auto* title = screen->findChild<QLabel*>(QStringLiteral("pageTitle"));
            // The loop covers all keys in one test, so the message names the key that failed. It
            // also stops before the null label would be used.
            QVERIFY2(title, qPrintable(key));
            QCOMPARE(title->text(), test::expectedPageTitle(key, routeTitleKey(key)));
            // Plain text keeps a QLabel from reading a title that looks like markup as rich text.
            QCOMPARE(title->textFormat(), Qt::PlainText);
        }
    }

    void anAreaReplacesItsScreen()
    {
        const Bootstrap b = withPermissions({QStringLiteral("calls.view")});
        // Registering a key that already has a page replaces it. The permission rule stays in
        // force, so the bootstrap above still needs "calls.view" for this builder to be reached.
        registerPage(QStringLiteral("calls"), [](const PageRequest&) {
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("realCalls"));
            return w;
        });
        std::unique_ptr<QWidget> replaced(buildPage(QStringLiteral("calls"), std::nullopt, &b).create());
        QCOMPARE(replaced->objectName(), QStringLiteral("realCalls"));
        // Called here although cleanup() does the same, because the reset is itself under test:
        // the next build of the same key must give the program's own screen again.
        resetRoutesForTesting();
        std::unique_ptr<QWidget> original(buildPage(QStringLiteral("calls"), std::nullopt, &b).create());
        QCOMPARE(original->objectName(), QStringLiteral("callsScreen"));
    }
};

QTEST_MAIN(AppNavTest)
#include "test_app_nav.moc"
