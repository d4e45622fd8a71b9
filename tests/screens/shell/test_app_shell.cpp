// The shell as a user meets it, against the stand-in: drawer or inline sidebar by width, the
// sidebar by mouse and keyboard, pages kept or started afresh, the new-message snack bar, pushed
// pages under the overlays, sign-out, and the notice.

#include "page_titles.h"
#include "dialog_probe.h"
#include "shell_fixture.h"

#include "api/api_client.h"
#include "nav/app_nav.h"
#include "i18n/i18n.h"
#include "orvo_app.h"
#include "screens/assistant/ai_chat_overlay.h"
#include "screens/contacts/contacts_screen.h"
#include "screens/shell/app_shell.h"
#include "screens/shell/app_shell_state.h"
#include "screens/shell/bootstrap_notice.h"
#include "screens/shell/choice_menu.h"
#include "screens/shell/drawer.h"
#include "screens/shell/language_switcher.h"
#include "screens/shell/nav_list.h"
#include "screens/shell/pushed_pages.h"
#include "screens/shell/sidebar.h"
#include "screens/shell/sidebar_footer.h"
#include "screens/shell/theme_picker.h"
#include "screens/shell/title_bar.h"
#include "screens/telephony/active_call_overlay.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/layout/focus_order.h"
#include "widgets/plain_text.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/saving_form_state.h"
#include "widgets/views/saving_form_view.h"
#include "widgets/views/snack_bar.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <memory>

using namespace orvo;

namespace {

QStringList drawnLabels(const NavList* list)
{
    QStringList out;
    for (const NavList::Row& row : list->rows())
        out << (row.entry ? row.entry->labelKey : QStringLiteral("-"));
    return out;
}

void clickRow(NavList* list, const QString& labelKey)
{
    const int row = list->rowOf(labelKey);
    QVERIFY2(row >= 0, qPrintable(labelKey));
    QTest::mouseClick(list, Qt::LeftButton, {}, list->rows().at(row).rect.center());
}

// A page whose form refuses to close while it holds unsaved input.
class Keeper : public QWidget {
public:
    bool dirty = true;

protected:
    void closeEvent(QCloseEvent* event) override { dirty ? event->ignore() : event->accept(); }
};

// Opens every page of the sidebar below `entries` by mouse, as a user would, checking what
// each shows.
void visitAll(AppShell* shell, const QList<NavEntry>& entries, int& visited)
{
    NavList* list = shell->sidebar()->navList();
    auto* scroll = shell->sidebar()->findChild<QScrollArea*>(QStringLiteral("navScroll"));
    auto click = [&](const QString& labelKey) {
        const int row = list->rowOf(labelKey);
        QVERIFY2(row >= 0, qPrintable(labelKey));
        const QRect rect = list->rows().at(row).rect;
        scroll->ensureVisible(rect.center().x(), rect.center().y(), 0, rect.height());
        QTest::mouseClick(list, Qt::LeftButton, {}, rect.center());
    };
    for (const NavEntry& e : entries) {
        if (e.isDivider)
            continue;
        if (e.isGroup()) {
            if (!shell->state().isExpanded(e))
                click(e.labelKey);
            visitAll(shell, e.children, visited);
            continue;
        }
        click(e.labelKey);
        QCOMPARE(shell->state().page(), e.pageId);
        auto* title = shell->currentScreen()->findChild<QLabel*>(QStringLiteral("pageTitle"));
        QVERIFY2(title, qPrintable(e.pageId));
        // An eliding title shows its text once it is on screen; its whole text is there at once.
        const auto* elided = qobject_cast<ElidedLabel*>(title);
        QCOMPARE(elided ? elided->fullText() : title->text(), test::expectedPageTitle(e.pageId, e.labelKey));
        ++visited;
    }
}

QCoro::Task<> pushKeeper(QWidget* context, std::shared_ptr<bool> done)
{
    auto shown = pushPageAny(context, [](PushedPage&) { return new Keeper; });
    co_await std::move(shown);
    *done = true;
}

// Counts the style changes a widget is told of: each one would style it again.
class StyleChangeCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::StyleChange)
            ++count;
        return false;
    }
};

}  // namespace

class AppShellTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    std::unique_ptr<AppShell> m_shell;

    AppShell* makeShell(QSize size = {1200, 800})
    {
        m_shell = test::showShell(size);
        return m_shell.get();
    }

    NavList* nav() const { return m_shell->sidebar()->navList(); }

private Q_SLOTS:
    void initTestCase() { test::startShellTests(m_server); }
    void init() { QVERIFY(test::freshSignedIn(m_server)); }
    void cleanup() { m_shell.reset(); }

    // The sidebar turns into a drawer below 840; the title bar trades its search box and the word
    // "Desktop" for a search button below 700.
    void widths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("wideBar");
        QTest::newRow("699") << 699 << false << false;
        QTest::newRow("700") << 700 << false << true;
        QTest::newRow("839") << 839 << false << true;
        QTest::newRow("840") << 840 << true << true;
    }

    void widths()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QFETCH(bool, wideBar);
        AppShell* shell = makeShell({width, 700});
        QTRY_COMPARE(shell->width(), width);
        TitleBar* bar = shell->titleBar();
        QCOMPARE(bar->isWide(), wideBar);
        QCOMPARE(bar->searchBox()->isVisible(), wideBar);
        QCOMPARE(bar->findChild<QLabel*>(QStringLiteral("desktopWord"))->isVisible(), wideBar);
        auto* searchButton = bar->findChild<QToolButton*>(QStringLiteral("searchButton"));
        QCOMPARE(searchButton->isVisible(), !wideBar);
        if (!wideBar) {
            QTest::mouseClick(searchButton, Qt::LeftButton);
            QCOMPARE(shell->state().page(), QStringLiteral("contacts-all"));
            QCOMPARE(shell->state().search(), std::nullopt);
            return;
        }

        QCOMPARE(shell->isWide(), wide);
        QCOMPARE(shell->sidebar()->isVisible(), wide);
        QVERIFY(!shell->drawer()->isOpen());

        QTest::mouseClick(shell->titleBar()->findChild<QToolButton*>(QStringLiteral("menuButton")), Qt::LeftButton);
        QCOMPARE(shell->drawer()->isOpen(), !wide);
        QCOMPARE(shell->state().collapsed(), wide);
        if (wide) {
            QTRY_COMPARE(shell->sidebar()->width(), Sidebar::kCollapsedWidth);
            return;
        }
        // The drawer's sidebar is never collapsed; choosing a page there opens it and closes it.
        NavList* list = shell->drawer()->sidebar()->navList();
        QCOMPARE(shell->drawer()->sidebar()->geometry().width(), Drawer::kWidth);
        QVERIFY(list->hasFocus());
        clickRow(list, QStringLiteral("nav.customers"));
        clickRow(list, QStringLiteral("nav.customers.orders"));
        QCOMPARE(shell->state().page(), QStringLiteral("customer-orders"));
        QVERIFY(!shell->drawer()->isOpen());

        // Escape closes it too, and the keyboard returns to the menu button.
        auto* menu = shell->titleBar()->findChild<QToolButton*>(QStringLiteral("menuButton"));
        menu->setFocus();
        shell->menu();
        QVERIFY(shell->drawer()->isOpen());
        // The keyboard starts on the page on show.
        QCOMPARE(list->cursor(), list->rowOf(QStringLiteral("nav.customers.orders")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!shell->drawer()->isOpen());
        TRY_FOCUS(menu);
    }

    // A wide window never builds the drawer; the first menu press while narrow does, under the
    // overlays.
    void drawerBuiltOnFirstNarrowMenu()
    {
        AppShell* shell = makeShell({1200, 800});
        QVERIFY(!shell->findChild<Drawer*>());
        shell->resize(700, 800);
        QTRY_VERIFY(!shell->isWide());
        QVERIFY(!shell->findChild<Drawer*>());
        shell->menu();
        auto* drawer = shell->findChild<Drawer*>();
        QVERIFY(drawer);
        QVERIFY(drawer->isOpen());
        QCOMPARE(drawer, shell->drawer());
        const QObjectList layers = shell->children();
        QVERIFY(layers.indexOf(drawer) < layers.indexOf(shell->activeCallOverlay()));
        QVERIFY(layers.indexOf(drawer) < layers.indexOf(shell->aiChatOverlay()));
    }

    // The collapsed choice is kept while narrow and applies again when the window widens.
    void collapseRememberedWhileNarrow()
    {
        AppShell* shell = makeShell({1200, 800});
        shell->menu();
        QTRY_COMPARE(shell->sidebar()->width(), Sidebar::kCollapsedWidth);
        shell->resize(700, 800);
        QTRY_VERIFY(!shell->isWide());
        QVERIFY(!shell->sidebar()->isVisible());
        shell->menu();
        QVERIFY(shell->drawer()->isOpen());
        QVERIFY(!shell->drawer()->sidebar()->navList()->collapsed());
        shell->resize(1000, 800);
        QTRY_VERIFY(shell->isWide());
        QVERIFY(!shell->drawer()->isOpen());
        QVERIFY(shell->sidebar()->isVisible());
        QCOMPARE(shell->sidebar()->width(), Sidebar::kCollapsedWidth);
        // Collapsed, only the top-level icons are drawn.
        QCOMPARE(drawnLabels(nav()).size(), navTree().size());
    }

    void sidebarByMouse()
    {
        makeShell();
        QCOMPARE(drawnLabels(nav()).size(), navTree().size());
        clickRow(nav(), QStringLiteral("nav.warehouse"));
        QVERIFY(m_shell->state().expandedGroups().contains(QStringLiteral("nav.warehouse")));
        clickRow(nav(), QStringLiteral("nav.products"));
        clickRow(nav(), QStringLiteral("nav.products.tags"));
        QCOMPARE(m_shell->state().page(), QStringLiteral("products-tags"));
        QCOMPARE(m_shell->currentScreen()->objectName(), QStringLiteral("productTagsScreen"));
        const int selected = nav()->rowOf(QStringLiteral("nav.products.tags"));
        QVERIFY(nav()->isSelected(nav()->rows().at(selected)));
        QVERIFY(nav()->holdsPage(nav()->rows().at(nav()->rowOf(QStringLiteral("nav.warehouse")))));

        // A click on a group holding the page changes only the stored set: it stays drawn open.
        clickRow(nav(), QStringLiteral("nav.warehouse"));
        QVERIFY(!m_shell->state().expandedGroups().contains(QStringLiteral("nav.warehouse")));
        QVERIFY(nav()->rowOf(QStringLiteral("nav.products.tags")) >= 0);

        // An unknown key shows the dashboard and highlights nothing.
        m_shell->state().open(QStringLiteral("no-such-page"));
        QCOMPARE(m_shell->currentIdentity(), QStringLiteral("main"));
        for (const NavList::Row& row : nav()->rows())
            QVERIFY(!nav()->isSelected(row));
    }

    // At the sidebar's full width a label too long for it is cut, and its whole text is then the
    // row's tool tip; a label that fits has none.
    void cutLabelsShowTips_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("cut");
        QTest::newRow("hy") << QStringLiteral("hy") << QStringLiteral("nav.comms");
        QTest::newRow("ru") << QStringLiteral("ru") << QStringLiteral("nav.comms.social");
    }

    void cutLabelsShowTips()
    {
        QFETCH(QString, language);
        QFETCH(QString, cut);
        test::runTask(i18n::L10n::instance().setLanguage(language));
        makeShell({1200, 800});
        QVERIFY(!nav()->collapsed());
        m_shell->state().open(QStringLiteral("calls"));
        const auto tipAt = [this](const QString& labelKey) {
            const int row = nav()->rowOf(labelKey);
            QHelpEvent help(QEvent::ToolTip, nav()->rows().at(row).rect.center(),
                            nav()->mapToGlobal(nav()->rows().at(row).rect.center()));
            QCoreApplication::sendEvent(nav(), &help);
            const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
            QToolTip::hideText();
            return shown;
        };
        QTRY_VERIFY(nav()->rowOf(cut) >= 0);
        // (The fitting one first: a tip hidden stays on screen a moment.)
        QVERIFY(!nav()->isLabelCut(nav()->rowOf(QStringLiteral("nav.main"))));
        QCOMPARE(tipAt(QStringLiteral("nav.main")), QString());
        QVERIFY(nav()->isLabelCut(nav()->rowOf(cut)));
        QCOMPARE(tipAt(cut), ui::plainToolTip(i18n::tr(cut)));
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    }

    // A page opened from elsewhere whose entry lies below the fold is scrolled into view.
    void selectedEntryRevealed()
    {
        makeShell({1200, 600});
        auto* scroll = m_shell->sidebar()->findChild<QScrollArea*>(QStringLiteral("navScroll"));
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);
        m_shell->state().open(QStringLiteral("userguide"));
        const int row = nav()->rowOf(QStringLiteral("common.guide"));
        QVERIFY(row >= 0);
        const QRect rect = nav()->rows().at(row).rect;
        QTRY_VERIFY(scroll->viewport()->rect().contains(nav()->mapTo(scroll->viewport(), rect.center())));
        QVERIFY(scroll->verticalScrollBar()->value() > 0);
    }

    void sidebarByKeyboard()
    {
        makeShell();
        nav()->setFocus();
        nav()->setCursor(nav()->rowOf(QStringLiteral("nav.contacts")));
        QTest::keyClick(nav(), Qt::Key_Right);
        QVERIFY(m_shell->state().expandedGroups().contains(QStringLiteral("nav.contacts")));
        QTest::keyClick(nav(), Qt::Key_Right);  // into the group
        QCOMPARE(nav()->cursor(), nav()->rowOf(QStringLiteral("nav.contacts.all")));
        QTest::keyClick(nav(), Qt::Key_Down);
        QTest::keyClick(nav(), Qt::Key_Return);
        QCOMPARE(m_shell->state().page(), QStringLiteral("contacts-leads"));
        QTest::keyClick(nav(), Qt::Key_Left);  // to its group
        QCOMPARE(nav()->cursor(), nav()->rowOf(QStringLiteral("nav.contacts")));
        QTest::keyClick(nav(), Qt::Key_Left);  // closes the stored group (it stays drawn: it holds the page)
        QVERIFY(!m_shell->state().expandedGroups().contains(QStringLiteral("nav.contacts")));
        QTest::keyClick(nav(), Qt::Key_Up);
        QTest::keyClick(nav(), Qt::Key_Space);
        QCOMPARE(m_shell->state().page(), QStringLiteral("main"));
    }

    // A page is built inside the shell's page area, where it is shown; a screen made alone is
    // still moved there. Either way its widgets are styled once: the application style does not
    // style a widget again when it moves.
    void pagesAreBuiltWhereTheyAreShown_data()
    {
        QTest::addColumn<bool>("usesParent");
        QTest::addColumn<int>("styleChanges");
        QTest::newRow("built inside") << true << 0;
        QTest::newRow("built alone") << false << 0;
    }

    void pagesAreBuiltWhereTheyAreShown()
    {
        QFETCH(bool, usesParent);
        QFETCH(int, styleChanges);
        struct Made {
            StyleChangeCounter counter;
            QPointer<QWidget> page;
            QPointer<QWidget> offered;
        };
        auto made = std::make_shared<Made>();
        registerPage(QStringLiteral("main"), [usesParent, made](const PageRequest& request) {
            made->offered = request.parent;
            auto* page = new QWidget(usesParent ? request.parent : nullptr);
            auto* button = new QPushButton(QStringLiteral("Go"), page);
            button->installEventFilter(&made->counter);
            button->show();  // shown while the page is made, as screens do with their parts
            made->page = page;
            return page;
        });
        makeShell();
        resetRoutesForTesting();
        QVERIFY(made->page);
        QVERIFY(made->offered);
        QVERIFY(m_shell->isAncestorOf(made->offered));
        QCOMPARE(made->page->parentWidget(), made->offered.data());
        QTRY_VERIFY(made->page->isVisible());
        QCOMPARE(made->counter.count, styleChanges);
    }

    // Tab runs through the title bar, the sidebar, the page and the assistant's launcher, in that
    // order, and round again: also when the page makes its controls after it was shown (a table
    // and a pager that come with its data), and when the page's field lies out of sight in a
    // scroll area, which Tab brings into sight.
    void tabOrder_data()
    {
        QTest::addColumn<bool>("later");
        QTest::newRow("made with the page") << false;
        QTest::newRow("made when the data comes") << true;
    }

    void tabOrder()
    {
        QFETCH(bool, later);
        ui::installReadingTabOrder();
        registerPage(QStringLiteral("main"), [later](const PageRequest&) {
            auto* page = new QWidget;
            auto* column = new QVBoxLayout(page);
            auto* scroll = ui::plainScrollArea(new QWidget, page);
            column->addWidget(scroll);
            auto* inner = new QVBoxLayout(scroll->widget());
            inner->addSpacing(3000);
            const auto addField = [inner, column, page] {
                auto* field = new QLineEdit;
                field->setObjectName(QStringLiteral("pageField"));
                inner->addWidget(field);
                auto* pager = new QPushButton(QStringLiteral("Next page"), page);
                pager->setObjectName(QStringLiteral("pageField"));
                column->addWidget(pager);
            };
            if (later)
                QTimer::singleShot(50, page, addField);
            else
                addField();
            return page;
        });
        makeShell();
        QTRY_VERIFY(m_shell->currentScreen()->findChild<QPushButton*>(QStringLiteral("pageField")));
        QTRY_VERIFY(m_shell->currentScreen()->findChild<QPushButton*>(QStringLiteral("pageField"))->isVisible());
        QWidget* first = m_shell->titleBar()->firstControl();
        QVERIFY(test::giveFocus(first));
        QStringList zones;
        for (int i = 0; i < 40; ++i) {
            QWidget* w = QApplication::focusWidget();
            QString zone = QStringLiteral("other");
            if (m_shell->titleBar()->isAncestorOf(w))
                zone = QStringLiteral("title");
            else if (w == nav())
                zone = QStringLiteral("nav");
            else if (m_shell->sidebar()->footer() == w || m_shell->sidebar()->footer()->isAncestorOf(w))
                zone = QStringLiteral("footer");
            else if (w->objectName() == QLatin1String("pageField"))
                zone = QStringLiteral("page");
            else if (m_shell->aiChatOverlay()->isAncestorOf(w))
                zone = QStringLiteral("assistant");
            if (zone == QLatin1String("page") && qobject_cast<QLineEdit*>(w))
                QVERIFY2(!w->visibleRegion().isEmpty(), "Tab left the page's field out of sight");
            if (zones.isEmpty() || zones.last() != zone)
                zones << zone;
            QTest::keyClick(w, Qt::Key_Tab);
            if (QApplication::focusWidget() == first)
                break;
        }
        QCOMPARE(zones, (QStringList{"title", "nav", "footer", "page", "assistant"}));
        TRY_FOCUS(first);
    }

    // Same identity keeps the screen; any other starts it afresh, also of the same class.
    void pageIdentity()
    {
        makeShell();
        m_shell->state().open(QStringLiteral("customer-requests"));
        QPointer<QWidget> requests = m_shell->currentScreen();
        m_shell->state().open(QStringLiteral("customer-requests"));
        QCOMPARE(m_shell->currentScreen(), requests.data());
        m_shell->state().open(QStringLiteral("customer-orders"));
        QVERIFY(m_shell->currentScreen() != requests.data());
        QTRY_VERIFY(requests.isNull());

        // Theme and language rebuild nothing.
        QPointer<QWidget> orders = m_shell->currentScreen();
        test::runTask(AppState::instance().setTheme(QStringLiteral("dracula")));
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("hy")));
        QCOMPARE(m_shell->currentScreen(), orders.data());
        QCOMPARE(m_shell->state().page(), QStringLiteral("customer-orders"));

        // The same search keeps the list, another starts a new one.
        m_shell->titleBar()->searchBox()->setText(QStringLiteral("anna"));
        QTest::keyClick(m_shell->titleBar()->searchBox(), Qt::Key_Return);
        auto* first = qobject_cast<ContactsScreen*>(m_shell->currentScreen());
        QVERIFY(first);
        QCOMPARE(first->initialSearch(), std::optional<QString>(QStringLiteral("anna")));
        QTest::keyClick(m_shell->titleBar()->searchBox(), Qt::Key_Return);
        QCOMPARE(m_shell->currentScreen(), first);
        m_shell->titleBar()->searchBox()->setText(QStringLiteral("davit"));
        QTest::keyClick(m_shell->titleBar()->searchBox(), Qt::Key_Return);
        QVERIFY(m_shell->currentScreen() != first);
        QCOMPARE(m_shell->titleBar()->searchBox()->text(), QStringLiteral("davit"));
    }

    // A user with few rights sees a small part of the tree, and links to the rest show the dashboard.
    void fewRights()
    {
        QVERIFY(test::freshSignedIn(m_server, QStringLiteral("sales@orvo.example"), QStringLiteral("sales1234")));
        makeShell();
        QCOMPARE(drawnLabels(nav()), (QStringList{"nav.main", "nav.customers", "nav.comms", "nav.tasks", "-", "nav.company"}));
        DesktopIntegration::instance().setPageRequest(QStringLiteral("calls"));
        QCOMPARE(m_shell->currentIdentity(), QStringLiteral("main"));
        // A refused page marks nothing and opens no group of the sidebar.
        QCOMPARE(m_shell->state().markedPage(), QString());
        QCOMPARE(nav()->rowOf(QStringLiteral("nav.comms.team_chat")), -1);
        for (const NavList::Row& row : nav()->rows())
            QVERIFY(!nav()->isSelected(row) && !nav()->holdsPage(row));
        m_shell->state().open(QStringLiteral("customer-orders"));
        QCOMPARE(m_shell->currentIdentity(), QStringLiteral("customer-orders"));
    }

    void newMessageSnackBar()
    {
        makeShell();
        auto& state = m_shell->state();
        state.onTeamChatEvent(QStringLiteral("message:new"), {{"message", QJsonObject{{"sender_id", 2}, {"first_name", "Davit"}, {"body", "First"}}}});
        SnackBarHost* host = SnackBarHost::of(m_shell.get());
        QVERIFY(host->isShowing());
        QCOMPARE(host->text(), QStringLiteral("Davit: First"));
        QCOMPARE(host->remainingMs(), 0);  // stays until pressed, closed or replaced
        QVERIFY(host->findChild<QToolButton*>(QStringLiteral("snackBarClose"))->isVisible());
        state.onTeamChatEvent(QStringLiteral("message:new"), {{"message", QJsonObject{{"sender_id", 3}, {"first_name", "Mariam"}, {"body", "Second"}}}});
        QCOMPARE(host->text(), QStringLiteral("Mariam: Second"));
        QCOMPARE(m_shell->findChildren<SnackBarHost*>().size(), 1);
        auto* open = host->findChild<QPushButton*>();
        QVERIFY(open && open->isVisible());
        QCOMPARE(open->text(), QStringLiteral("Open"));
        QTest::mouseClick(open, Qt::LeftButton);
        QCOMPARE(state.page(), QStringLiteral("team-chat"));
    }

    // Pushed pages lie under both overlays, and a change of page asks them to close first.
    void pushedPagesAndOverlays()
    {
        makeShell();
        auto done = std::make_shared<bool>(false);
        spawn(pushKeeper(m_shell.get(), done));
        PageStack* stack = m_shell->pageStack();
        QCOMPARE(stack->depth(), 1);
        QCOMPARE(PageStack::of(m_shell.get()), stack);
        // Below the title bar, over the sidebar and the page.
        const QRect covered(stack->mapTo(m_shell.get(), QPoint(0, 0)), stack->size());
        QCOMPARE(covered.top(), m_shell->titleBar()->height());
        QCOMPARE(covered.width(), m_shell->width());
        // Stacking order among the shell's children: the page stack's branch, then the overlays.
        const QObjectList children = m_shell->children();
        const qsizetype stackAt = children.indexOf(stack->parentWidget());
        QVERIFY(stackAt >= 0);
        QVERIFY(children.indexOf(m_shell->activeCallOverlay()) > stackAt);
        QVERIFY(children.indexOf(m_shell->aiChatOverlay()) > children.indexOf(m_shell->activeCallOverlay()));

        // The page holds unsaved input: the sidebar's choice is refused, the page stays.
        m_shell->state().open(QStringLiteral("calls"));
        QCOMPARE(m_shell->state().page(), QStringLiteral("main"));
        QCOMPARE(stack->depth(), 1);
        static_cast<Keeper*>(stack->top()->content())->dirty = false;
        m_shell->state().open(QStringLiteral("calls"));
        QCOMPARE(m_shell->state().page(), QStringLiteral("calls"));
        QTRY_VERIFY(*done);
        QCOMPARE(stack->depth(), 0);
    }

    void signOutAsks()
    {
        OrvoApp root(AppState::instance());
        root.resize(1200, 800);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        auto* shell = root.findChild<AppShell*>();
        QVERIFY(shell);
        auto* signOut = shell->sidebar()->footer()->signOutButton();
        QCOMPARE(signOut->toolTip(), QStringLiteral("Sign out"));

        QTest::mouseClick(signOut, Qt::LeftButton);
        QPushButton* cancel = nullptr;
        QTRY_VERIFY((cancel = root.findChild<QPushButton*>(QStringLiteral("cancelButton"))) && cancel->isVisible());
        QCOMPARE(root.findChild<QLabel*>(QStringLiteral("confirmTitle"))->text(), QStringLiteral("Sign out"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_VERIFY(!root.findChild<QPushButton*>(QStringLiteral("cancelButton")));
        QCOMPARE(AppState::instance().status(), AuthStatus::signedIn);
        QCOMPARE(root.currentPageName(), QStringLiteral("shell"));
        QVERIFY(test::requestsTo(m_server, QStringLiteral("/api/v1/auth/logout")).isEmpty());

        QTest::mouseClick(signOut, Qt::LeftButton);
        QPushButton* confirm = nullptr;
        QTRY_VERIFY((confirm = root.findChild<QPushButton*>(QStringLiteral("confirmButton"))) && confirm->isVisible());
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE(root.currentPageName(), QStringLiteral("login"));
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/auth/logout")).size(), 1);
    }

    // The root keeps the shell across a language change; Ctrl+Q quits as the tray does.
    void rootKeepsShellAndQuits()
    {
        auto* window = static_cast<test::FakeWindowManager*>(platform::Registry::windowManager());
        auto* tray = static_cast<test::FakeTray*>(platform::Registry::tray());
        test::runTask(DesktopIntegration::instance().init(AppState::instance(), i18n::L10n::instance()));
        OrvoApp root(AppState::instance());
        root.resize(1200, 800);
        root.show();
        QVERIFY(QTest::qWaitForWindowActive(&root));
        QPointer<AppShell> shell = root.findChild<AppShell*>();
        shell->state().open(QStringLiteral("reports"));
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("ru")));
        QCOMPARE(root.findChild<AppShell*>(), shell.data());
        QCOMPARE(shell->state().page(), QStringLiteral("reports"));

        QTest::keyClick(&root, Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(window->destroyed);
        QVERIFY(tray->destroyed);
    }

    // As a new user would: sign in, open every entry of the sidebar, switch theme and language,
    // sign out.
    void walkthrough()
    {
        test::runTask(ApiClient::instance().logout());
        AppState::resetForTesting();
        test::runTask(AppState::instance().init());
        OrvoApp root(AppState::instance());
        root.resize(1280, 1000);
        root.show();
        QVERIFY(QTest::qWaitForWindowActive(&root));
        QCOMPARE(root.currentPageName(), QStringLiteral("login"));
        QTest::keyClicks(root.findChild<QLineEdit*>(QStringLiteral("email")), QStringLiteral("demo@orvo.example"));
        auto* password = root.findChild<QLineEdit*>(QStringLiteral("password"));
        QTest::keyClicks(password, QStringLiteral("demo1234"));
        QTest::keyClick(password, Qt::Key_Return);
        QTRY_COMPARE(root.currentPageName(), QStringLiteral("shell"));

        auto* shell = root.findChild<AppShell*>();
        int visited = 0;
        visitAll(shell, navTree(), visited);
        QCOMPARE(visited, 55);

        auto* picker = shell->titleBar()->findChild<ThemePicker*>();
        QTest::mouseClick(picker, Qt::LeftButton);
        ChoiceMenu* themes = nullptr;
        QTRY_VERIFY((themes = root.findChild<ChoiceMenu*>(QStringLiteral("themeMenu"))));
        const int dracula = [themes] {
            for (int i = 0; i < themes->entries().size(); ++i)
                if (themes->entries().at(i).key == QLatin1String("dracula"))
                    return i;
            return -1;
        }();
        themes->setCurrentIndex(dracula);
        QTest::keyClick(themes, Qt::Key_Return);
        QTRY_COMPARE(appliedThemeName(), QStringLiteral("dracula"));

        QTest::mouseClick(shell->titleBar()->findChild<LanguageSwitcher*>(), Qt::LeftButton);
        ChoiceMenu* languages = nullptr;
        QTRY_VERIFY((languages = root.findChild<ChoiceMenu*>(QStringLiteral("languageMenu"))));
        QTest::keyClick(languages, Qt::Key_Up);
        QTest::keyClick(languages, Qt::Key_Return);
        QTRY_COMPARE(i18n::L10n::instance().lang(), QStringLiteral("hy"));
        QCOMPARE(root.findChild<AppShell*>(), shell);
        QCOMPARE(shell->currentScreen()->findChild<QLabel*>(QStringLiteral("pageTitle"))->text(), i18n::tr(QStringLiteral("common.guide")));

        QTest::mouseClick(shell->sidebar()->footer()->signOutButton(), Qt::LeftButton);
        QPushButton* confirm = nullptr;
        QTRY_VERIFY((confirm = root.findChild<QPushButton*>(QStringLiteral("confirmButton"))) && confirm->isVisible());
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE(root.currentPageName(), QStringLiteral("login"));
        applyAppTheme(QStringLiteral("light"), false);
    }

    // The session ends while a form is open: its save is refused with the session's text, and
    // the sign-in opens over it with the e-mail filled in; signed in again, the form is there with
    // what was typed, the notice is gone, and its next save goes through with the new token.
    void signInAgainKeepsTheOpenForm()
    {
        makeShell();
        QPointer<QLineEdit> title;
        ModalBuilder builder = [&title](ModalLayer&) -> QWidget* {
            auto* save = new SavingFormState;
            SavingFormOptions look;
            look.title = QStringLiteral("New task");
            auto* view = new SavingFormView(save, look);
            title = new QLineEdit(view);
            title->setObjectName(QStringLiteral("taskTitle"));
            view->fields()->addWidget(title);
            const QPointer<QLineEdit> field = title;
            save->setSaveCall([field] {
                const QJsonObject body{{"title", field ? field->text() : QString()}, {"priority", "medium"}, {"status", "pending"}};
                return ApiClient::instance().post(QStringLiteral("/tasks"), QJsonValue(body));
            });
            return view;
        };
        QCoro::Task<std::optional<QJsonObject>> form = showSavingForm(m_shell.get(), std::move(builder));
        ModalLayer* formLayer = test::awaitDialog(m_shell.get());
        QVERIFY(formLayer && title);
        QTest::keyClicks(title, QStringLiteral("Call back"));

        m_server.control(QStringLiteral("expire-token"));
        m_server.control(QStringLiteral("fail-next"), {{"status", 401}, {"path", "/auth/refresh-token"}});
        QTest::mouseClick(formLayer->findChild<QPushButton*>(QStringLiteral("save")), Qt::LeftButton);
        ModalLayer* signIn = test::awaitDialog(m_shell.get(), formLayer);
        QVERIFY(signIn);
        auto* email = signIn->findChild<QLineEdit*>(QStringLiteral("signInAgainEmail"));
        auto* password = signIn->findChild<QLineEdit*>(QStringLiteral("signInAgainPassword"));
        QCOMPARE(email->text(), test::kDemoEmail);
        QVERIFY(email->isReadOnly());
        TRY_FOCUS(static_cast<QWidget*>(password));
        QCOMPARE(formLayer->findChild<QLabel*>(QStringLiteral("error"))->text(), i18n::tr(QStringLiteral("api.sessionEnded")));
        QVERIFY(m_shell->notice()->isVisible());

        QTest::keyClicks(password, test::kDemoPassword);
        QTest::keyClick(password, Qt::Key_Return);
        QTRY_COMPARE(ModalLayer::topmost(m_shell.get()), formLayer);
        QCOMPARE(title->text(), QStringLiteral("Call back"));
        QTRY_VERIFY(!m_shell->notice()->isVisible());
        QCOMPARE(AppState::instance().status(), AuthStatus::signedIn);

        test::controlOk(m_server, QStringLiteral("clear-requests"));
        QTest::mouseClick(formLayer->findChild<QPushButton*>(QStringLiteral("save")), Qt::LeftButton);
        const std::optional<QJsonObject> saved = test::runTask(std::move(form));
        QVERIFY(saved);
        const QList<QJsonObject> sent = test::sent(m_server, QStringLiteral("POST"), QStringLiteral("/tasks"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value("body").toObject().value("title").toString(), QStringLiteral("Call back"));
        QCOMPARE(sent.first().value("headers").toObject().value("Authorization").toString(),
                 QStringLiteral("Bearer ") + ApiClient::instance().token().value_or(QString()));
    }

    // The notice's "Sign in again" opens the sign-in over the page; Cancel leaves the program
    // signed in as it was, the shell and its notice in place, and signs nobody out.
    void signInAgainCancelled()
    {
        makeShell();
        QPointer<QWidget> page = m_shell->currentScreen();
        m_server.control(QStringLiteral("expire-token"));
        m_server.control(QStringLiteral("fail-next"), {{"status", 401}, {"path", "/auth/refresh-token"}});
        QVERIFY_THROWS_EXCEPTION(ApiException, test::runTask(ApiClient::instance().get(QStringLiteral("/notifications"))));
        BootstrapNotice* notice = m_shell->notice();
        QTRY_VERIFY(notice->isVisible());
        QCOMPARE(notice->action()->text(), i18n::tr(QStringLiteral("shell.signInAgain")));
        QTest::mouseClick(notice->action(), Qt::LeftButton);
        ModalLayer* signIn = test::awaitDialog(m_shell.get());
        QVERIFY(signIn && signIn->findChild<QWidget*>(QStringLiteral("signInAgain")));
        QTest::mouseClick(signIn->findChild<QPushButton*>(QStringLiteral("signInAgainCancel")), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(m_shell.get()));
        QCOMPARE(AppState::instance().status(), AuthStatus::signedIn);
        QCOMPARE(m_shell->currentScreen(), page.data());
        QVERIFY(notice->isVisible());
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/auth/logout")).size(), 0);
    }

    void noticeRetry()
    {
        m_server.control(QStringLiteral("fail-next"), {{"status", 500}, {"path", "/app/bootstrap"}, {"count", 2}});
        AppState::resetForTesting();
        test::runTask(AppState::instance().init());
        makeShell();
        BootstrapNotice* notice = m_shell->notice();
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->action()->text(), QStringLiteral("Retry"));
        QCOMPARE(notice->message()->textFormat(), Qt::PlainText);
        QTRY_VERIFY(!m_shell->state().isRetrying() && test::requestsTo(m_server, QStringLiteral("/api/v1/app/bootstrap")).size() == 2);
        QTest::mouseClick(notice->action(), Qt::LeftButton);
        QTRY_VERIFY(!notice->isVisible());
        // With the record, the sidebar shows the user's pages.
        QVERIFY(drawnLabels(nav()).contains(QStringLiteral("nav.contacts")));
    }
};

QTEST_MAIN(AppShellTest)
#include "test_app_shell.moc"
