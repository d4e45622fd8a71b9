// The list page as the user drives it: title and total, chips, the search field, the refresh
// button and F5, the page bar, the selection bar with its bulk actions, plain rows with group
// headers and "select all", and the error, empty and kept-rows views.

#include "app_fixture.h"
#include "fake_list_server.h"
#include "task_runner.h"

#include "i18n/counts.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/list/bulk_action_button.h"
#include "widgets/list/chip_strip.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/filter_bar.h"
#include "widgets/list/loading_bar.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/list/responsive_table_pane.h"
#include "widgets/views/badge.h"
#include "widgets/views/clickable_row.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace orvo;
using test::FakeListServer;

namespace {

// Drives a real EntityListView window with simulated clicks and keys against a fake list server,
// then checks the widgets and the requests the server recorded. A test takes a declaration from
// tableOptions(), changes what it needs and passes it to show(), which puts one half into a new
// state and the other into a new view. The widgets are then found by object name, so those names
// are part of what is tested. The server answers at once unless told to hold, which is why many
// checks follow a click directly; QTRY checks stand where layout, timers or the event loop must
// run first. The fixture makes the server anew for each test and takes the view down before it.
TableColumnDef nameColumn()
{
    TableColumnDef c;
    c.label = QStringLiteral("Name");
    c.cell = [](const QJsonObject& row) -> TableCell { return asString(row.value("name")); };
    // This key, not the label, is what a click on the column head sends to the server as "sort";
    // rowTapAndSort() relies on it.
    c.sortKey = QStringLiteral("name");
    return c;
}

// What a screen declares: the list's query (its state) and its look (the view).
struct ListDecl {
    // show() gives this half to the state and the other to the view. A test that re-declares a
    // living page has to do the same, with one setOptions() call on each side.
    EntityListStateOptions query;
    EntityListViewOptions look;
};

// The common starting point: a table of one column, two chips and no selection. It sets both
// columns and a row builder, so a test that wants plain rows only has to clear the columns.
ListDecl tableOptions()
{
    ListDecl o;
    o.look.title = QStringLiteral("Orders");
    o.query.endpoint = QStringLiteral("/orders");
    o.look.rowBuilder = [](const QJsonObject& row, QWidget* parent) {
        auto* label = new QLabel(asString(row.value("name")), parent);
        // The name lets plainRowsWithGroupsAndSelectAll() count the rows that were built.
        label->setObjectName(QStringLiteral("rowLabel"));
        return label;
    };
    o.look.columns = {nameColumn()};
    o.query.quickFilters = {{QStringLiteral("Paid"), QStringLiteral("paid")}, {QStringLiteral("Open"), QStringLiteral("open")}};
    // The selection is kept by this id rather than by row position, so it can span pages: ids 1
    // and 3 stay selected while page 2 shows ids 26 to 50.
    o.query.rowId = [](const QJsonObject& row) { return asInt(row.value("id")); };
    return o;
}

// Searches the whole tree below root and gives null when no widget has both this name and type W.
// Hidden widgets are found too, so a non-null result says nothing about being shown; that is why
// tests ask isVisible() as well.
template <typename W = QWidget>
W* child(QWidget* root, const char* name)
{
    return root->findChild<W*>(QString::fromLatin1(name));
}

}  // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each run,
// including each data row. A slot ending in _data fills the table for the test of the same name.
class EntityListViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeListServer> m_server;
    // Declared after the server so that it is destroyed first, the same order cleanup() keeps.
    std::unique_ptr<EntityListView> m_view;

    // Builds and shows the page, and returns null if the window is never exposed. It can't use
    // QVERIFY itself, since that macro returns without a value, so callers check the result. The
    // declaration is taken by value and may be reused afterwards. A second call in one test
    // destroys the former view, and pointers into that one must not be used again.
    EntityListView* show(ListDecl options, QSize size = QSize(1200, 800))
    {
        auto* state = new EntityListState(std::move(options.query));
        // Set before the view exists, so that the first load already goes to the fake server
        // whichever later step starts it.
        state->setFetcher(m_server->fetcher());
        m_view = std::make_unique<EntityListView>(state, std::move(options.look));
        m_view->resize(size);
        m_view->show();
        if (!QTest::qWaitForWindowExposed(m_view.get()))
            return nullptr;
        return m_view.get();
    }

    // The body shows one page at a time; its object name tells which: "content", "emptyView" or
    // "errorView".
    QWidget* currentBody() { return child<QStackedWidget>(m_view.get(), "body")->currentWidget(); }

private Q_SLOTS:
    void init()
    {
        test::resetApp();
        // A fixed theme makes the colours compared in bulkActionButtons() independent of the
        // machine's settings.
        applyAppTheme(QStringLiteral("light"), false);
        m_server = std::make_unique<FakeListServer>();
    }

    void cleanup()
    {
        // A test that stops halfway may leave requests held. Holding ends first, so that a load
        // started by a released answer is not held in its turn and the loop can finish.
        m_server->hold = false;
        while (m_server->waiting > 0)
            m_server->release();
        // The view goes while the server is still there, then the events it left behind are run,
        // and only then does the server go. In another order a late callback could reach a server
        // that no longer exists.
        m_view.reset();
        QCoreApplication::processEvents();
        m_server.reset();
    }

    // The separator belongs to the count label, not to the title, so a page without a title still
    // shows the two spaces and the dot. With no rows the count adds nothing at all.
    void titleAndTotal_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no rows") << "Orders" << qint64(0) << "Orders";
        QTest::newRow("37 rows") << "Orders" << qint64(37) << "Orders  \u00B7  37";
        QTest::newRow("no title") << "" << qint64(12) << "  \u00B7  12";
    }

    void titleAndTotal()
    {
        QFETCH(QString, title);
        QFETCH(qint64, total);
        QFETCH(QString, shown);
        // Must be set before show(), because the first load reads it.
        m_server->total = total;
        ListDecl o = tableOptions();
        o.look.title = title;
        EntityListView* view = show(o);
        QVERIFY(view);
        auto* titleLabel = child<QLabel>(view, "pageTitle");
        auto* count = child<QLabel>(view, "count");
        // Joins only what the user can see: a hidden label may still hold text and counts as empty
        // here.
        const QString text = (titleLabel->isVisible() ? titleLabel->text() : QString()) + (count->isVisible() ? count->text() : QString());
        QCOMPARE(text, shown);
        // Plain text keeps a title that happens to contain markup from being rendered as such.
        QCOMPARE(titleLabel->textFormat(), Qt::PlainText);
        QCOMPARE(currentBody()->objectName(), total > 0 ? QStringLiteral("content") : QStringLiteral("emptyView"));
        if (total == 0)
            QCOMPARE(child<QLabel>(view, "emptyText")->text(), i18n::tr(QStringLiteral("common.noData")));
    }

    void chipsAndSearch()
    {
        EntityListView* view = show(tableOptions());
        QVERIFY(view);
        // Chips are named by their place in quickFilters, so "chip-0" is Paid and "chip-1" is
        // Open; "chip-all" is the page's own and stands for no filter.
        auto* all = child<QPushButton>(view, "chip-all");
        auto* paid = child<QPushButton>(view, "chip-0");
        QCOMPARE(all->text(), i18n::tr(QStringLiteral("common.all")));
        QVERIFY(all->isChecked());
        QTest::mouseClick(paid, Qt::LeftButton);
        QCOMPARE(m_server->lastQuery().value("status"), QStringLiteral("paid"));
        QVERIFY(paid->isChecked());
        QVERIFY(!all->isChecked());
        QTest::mouseClick(paid, Qt::LeftButton);  // again: reloads, stays chosen
        // One load from show() and one from each of the two clicks on Paid.
        QCOMPARE(m_server->calls.size(), 3);
        QVERIFY(paid->isChecked());
        QTest::mouseClick(all, Qt::LeftButton);
        // Choosing "all" leaves the key out of the query altogether instead of sending it empty.
        QVERIFY(!m_server->lastQuery().contains("status"));
        QVERIFY(all->isChecked());

        auto* search = child<QLineEdit>(view, "searchField");
        QCOMPARE(search->placeholderText(), i18n::tr(QStringLiteral("common.search")));
        const int before = int(m_server->calls.size());
        QTest::keyClicks(search, QStringLiteral("anna"));
        QCOMPARE(m_server->calls.size(), before);  // nothing before the pause
        // The four letters end in one request that carries the whole word, not in one request per
        // letter.
        QTRY_COMPARE_WITH_TIMEOUT(int(m_server->calls.size()), before + 1, 2000);
        QCOMPARE(m_server->lastQuery().value("search"), QStringLiteral("anna"));
    }

    // Text typed in the search field of a page closed within the pause is never searched for.
    // A second page, whose pause starts later and so ends later, marks the moment by which the
    // first one's search would have been sent.
    void closingThePageDuringTheSearchPauseSendsNothing()
    {
        QVERIFY(show(tableOptions()));
        QCOMPARE(m_server->calls.size(), 1);
        QTest::keyClicks(child<QLineEdit>(m_view.get(), "searchField"), QStringLiteral("anna"));
        // Without a search really waiting at this point, closing the page would prove nothing.
        QVERIFY(m_view->state()->searchPending());
        // Destroys the page but not the server, whose list of calls goes on growing across both
        // pages.
        m_view.reset();

        QVERIFY(show(tableOptions()));
        QCOMPARE(m_server->calls.size(), 2);
        QTest::keyClicks(child<QLineEdit>(m_view.get(), "searchField"), QStringLiteral("bob"));
        // Two first loads and the search for "bob" make three. Had "anna" been sent, it would have
        // taken the third place and one of the checks below would fail.
        QTRY_COMPARE_WITH_TIMEOUT(int(m_server->calls.size()), 3, 2000);
        QCOMPARE(m_server->lastQuery().value("search"), QStringLiteral("bob"));
        // std::as_const keeps the loop from detaching, and so copying, the shared Qt container.
        for (const FakeListServer::Call& call : std::as_const(m_server->calls))
            QVERIFY(call.query.value("search") != QStringLiteral("anna"));
    }

    // A language switch relabels the page in place: what was typed, the chosen chip, the page and
    // the selection stay, nothing is loaded again, and the page's own texts change. The screen
    // re-declares its own labels (title, chips) on both sides.
    void languageSwitchRelabelsInPlace()
    {
        auto& l10n = i18n::L10n::instance();
        // The language belongs to an object shared by the whole process, so the one found here is
        // put back at the end for the tests that follow.
        const QString before = l10n.lang();
        test::runTask(l10n.setLanguage(QStringLiteral("en")));
        ListDecl o = tableOptions();
        o.query.selectable = true;
        o.query.filterFields = {FilterFieldDef{FilterType::text, QStringLiteral("q"), std::nullopt, QStringLiteral("Contains"), {}}};
        EntityListView* view = show(o);
        QVERIFY(view);
        auto* search = child<QLineEdit>(view, "searchField");
        QTest::keyClicks(search, QStringLiteral("anna"));
        // Waits for the typed search to be sent, so that its load can't fall into the later
        // stretch where no load is allowed.
        QTRY_COMPARE_WITH_TIMEOUT(int(m_server->calls.size()), 2, 2000);
        QTest::mouseClick(child<QPushButton>(view, "chip-0"), Qt::LeftButton);
        QTest::mouseClick(child<QToolButton>(view, "nextPage"), Qt::LeftButton);
        // Id 3 lies on page 1 while page 2 is showing, so the selection that must survive is one
        // without a row on the screen.
        view->state()->setRowSelected(3, true);
        // Applying a filter goes back to page 1. The nextPage() below therefore lands on page 2,
        // which is what the check after the switch expects; had the page been kept, it would be 3.
        view->state()->applyFilters({{"q", "x"}});
        view->state()->nextPage();
        // Taken after the last load of the preparation, so an equal count at the end means that
        // neither the switch nor the two setOptions() calls loaded anything.
        const qsizetype calls = m_server->calls.size();
        QCOMPARE(child<QPushButton>(view, "chip-all")->text(), QStringLiteral("All"));

        test::runTask(l10n.setLanguage(QStringLiteral("ru")));
        // Starts from the options in use and changes one label only. A fresh declaration would
        // lose what the test added, such as the selection and the filter field.
        EntityListStateOptions query = view->state()->options();
        query.quickFilters[0].label = QStringLiteral("Оплачено");
        view->state()->setOptions(query);
        EntityListViewOptions look = view->options();
        look.title = QStringLiteral("Заказы");
        view->setOptions(look);
        QCOMPARE(search->text(), QStringLiteral("anna"));
        QCOMPARE(search->placeholderText(), i18n::tr(QStringLiteral("common.search")));
        // The comparison with tr() would also hold if the text had stayed English, so this makes
        // sure that a translation is really there.
        QVERIFY(search->placeholderText() != QStringLiteral("Search"));
        QCOMPARE(child<QPushButton>(view, "chip-all")->text(), i18n::tr(QStringLiteral("common.all")));
        QCOMPARE(child<QPushButton>(view, "chip-0")->text(), QStringLiteral("Оплачено"));
        QVERIFY(child<QPushButton>(view, "chip-0")->isChecked());
        QCOMPARE(child<QLabel>(view, "pageTitle")->text(), QStringLiteral("Заказы"));
        QVERIFY(child<QLabel>(view, "pageLabel")->text().startsWith(i18n::tr(QStringLiteral("common.page"))));
        // Only the beginning is compared, which leaves the word's ending and the number open.
        QVERIFY(child<QLabel>(view, "selectionCount")->text().startsWith(QStringLiteral("Выбран")));
        QCOMPARE(child<QToolButton>(view, "refreshButton")->toolTip(), i18n::tr(QStringLiteral("common.refresh")));
        QCOMPARE(view->filterBar()->text(), i18n::tr(QStringLiteral("filter.title")));
        QCOMPARE(view->filterBar()->activeCount(), 1);
        QCOMPARE(view->state()->page(), 2);
        QVERIFY(view->state()->isSelected(3));
        QCOMPARE(m_server->calls.size(), calls);
        test::runTask(l10n.setLanguage(before));
    }

    // Counts loads throughout: show() is the first, the next page the second, the refresh button
    // the third and F5 the fourth. The last two must ask for page 2 again and not fall back to
    // page 1.
    void refreshButtonAndF5ReloadTheCurrentPage()
    {
        EntityListView* view = show(tableOptions());
        QVERIFY(view);
        QTest::mouseClick(child<QToolButton>(view, "nextPage"), Qt::LeftButton);
        QCOMPARE(m_server->lastPage(), QStringLiteral("2"));
        auto* refresh = child<QToolButton>(view, "refreshButton");
        QCOMPARE(refresh->toolTip(), i18n::tr(QStringLiteral("common.refresh")));
        QTest::mouseClick(refresh, Qt::LeftButton);
        QCOMPARE(m_server->calls.size(), 3);
        QCOMPARE(m_server->lastPage(), QStringLiteral("2"));
        view->activateWindow();
        // F5 is pressed with the focus in a text field, the place where a key is most likely to be
        // taken by the widget instead of the page.
        child<QLineEdit>(view, "searchField")->setFocus();
        QTest::keyClick(child<QLineEdit>(view, "searchField"), Qt::Key_F5);
        QCOMPARE(m_server->calls.size(), 4);
        QCOMPARE(m_server->lastPage(), QStringLiteral("2"));
    }

    // From the keyboard alone: Ctrl+F from the rows goes to the search field, Tab from there
    // reaches the chips, the rows and the page bar; in plain rows Down and Enter open a row.
    void keyboardReachesSearchRowsAndPageBar()
    {
        EntityListView* view = show(tableOptions());
        QVERIFY(view);
        view->activateWindow();
        // QApplication::focusWidget() is null unless one of the application's windows is active,
        // and the Tab loop below depends on it.
        QVERIFY(QTest::qWaitForWindowActive(view));
        auto* pane = child<QWidget>(view, "dataTable");
        QTRY_VERIFY(pane && pane->isVisible());
        pane->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pane, Qt::Key_F, Qt::ControlModifier);
        auto* search = child<QLineEdit>(view, "searchField");
        TRY_FOCUS(static_cast<QWidget*>(search));
        QSet<QString> reached;
        // Goes round the focus chain for at most 40 steps and gathers names, so the test asks
        // whether a stop can be reached, not in which order.
        for (int i = 0; i < 40 && QApplication::focusWidget(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached.insert(QApplication::focusWidget()->objectName());
        }
        // The first and previous buttons are left out on purpose: on page 1 they are disabled, and
        // Tab passes over disabled widgets.
        for (const char* name : {"chip-all", "chip-0", "dataTable", "nextPage", "lastPage"})
            QVERIFY2(reached.contains(QString::fromLatin1(name)), name);
        // No stop that draws no focus: the strip around the chips is none.
        QVERIFY(!reached.contains(QStringLiteral("chipArea")));
    }

    void plainRowsOpenFromTheKeyboard()
    {
        ListDecl o = tableOptions();
        // Without columns the page builds its rows with rowBuilder and shows them in a CardList.
        o.look.columns.clear();
        QList<qint64> opened;
        o.look.rowBuilder = [&opened](const QJsonObject& row, QWidget* parent) -> QWidget* {
            auto* clickable = new ClickableRow(parent);
            // The row has no content to give it a height, so it gets a fixed one.
            clickable->setFixedHeight(48);
            const qint64 id = asInt(row.value("id"));
            // The row is also the connection's context, so the connection ends when the row is
            // destroyed.
            QObject::connect(clickable, &ClickableRow::activated, clickable, [&opened, id] { opened.append(id); });
            return clickable;
        };
        EntityListView* view = show(o);
        QVERIFY(view);
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view));
        auto* rows = child<CardList>(view, "rowList");
        QTRY_VERIFY(rows && rows->rowCount() > 0);
        rows->setFocus(Qt::TabFocusReason);
        // The focus starts on the first row, id 1; two steps down lead to id 3, which Enter opens.
        QTest::keyClick(rows, Qt::Key_Down);
        QTest::keyClick(rows, Qt::Key_Down);
        QTest::keyClick(rows, Qt::Key_Return);
        QCOMPARE(opened, QList<qint64>{3});
        QVERIFY(rows->keyRing()->isVisible());
    }

    void pageBar()
    {
        EntityListView* view = show(tableOptions());
        QVERIFY(view);
        auto* bar = child(view, "pageBar");
        auto* first = child<QToolButton>(view, "firstPage");
        auto* previous = child<QToolButton>(view, "previousPage");
        auto* next = child<QToolButton>(view, "nextPage");
        auto* last = child<QToolButton>(view, "lastPage");
        QVERIFY(bar->isVisible());
        // 100 rows at 25 a page make 4 pages; the label also carries the total after the dot.
        QCOMPARE(child<QLabel>(view, "pageLabel")->text(), i18n::tr(QStringLiteral("common.page")) + QStringLiteral(" 1 / 4  \u00B7  100"));
        QVERIFY(!first->isEnabled() && !previous->isEnabled());
        QVERIFY(next->isEnabled() && last->isEnabled());
        QTest::mouseClick(last, Qt::LeftButton);
        QCOMPARE(m_server->lastPage(), QStringLiteral("4"));
        QVERIFY(first->isEnabled() && previous->isEnabled());
        QVERIFY(!next->isEnabled() && !last->isEnabled());
        QTest::mouseClick(previous, Qt::LeftButton);
        QCOMPARE(m_server->lastPage(), QStringLiteral("3"));

        // Everything is disabled while a load runs.
        m_server->hold = true;
        // Asked from page 3, where all four buttons would otherwise be enabled, so finding them
        // disabled can only come from the running load.
        QTest::mouseClick(first, Qt::LeftButton);
        for (QToolButton* b : {first, previous, next, last})
            QVERIFY(!b->isEnabled());
        QVERIFY(child(view, "loadingBar")->isVisible());
        // Holding is switched off before the waiting answer is let go, so later loads are answered
        // at once again.
        m_server->hold = false;
        m_server->release();
        QTRY_VERIFY(next->isEnabled());

        // One page: no page bar.
        m_server->total = 20;
        view->state()->reload();
        QTRY_VERIFY(!bar->isVisible());
    }

    // A quiet reload shows no loading bar and leaves the arrows (and the keyboard on one) alone;
    // the refresh button runs the page's own refresh when it has one; a local search shows the
    // rows it keeps, and "No data" when it keeps none.
    void quietReloadRefreshAndLocalSearch()
    {
        ListDecl options = tableOptions();
        // With this set, a search filters the rows already loaded and the server is not asked.
        options.query.localSearch = [](const QJsonObject& row, const QString& text) {
            return asString(row.value("name")).contains(text, Qt::CaseInsensitive);
        };
        int refreshes = 0;
        options.look.onRefresh = [&refreshes] { ++refreshes; };
        EntityListView* view = show(options);
        QVERIFY(view);
        auto* next = child<QToolButton>(view, "nextPage");
        QApplication::setActiveWindow(view);
        next->setFocus();
        // The focus has to be on the button before the reload starts: Qt takes it away from a
        // widget that gets disabled, so keeping it shows that the button never was.
        QTRY_VERIFY(next->hasFocus());
        m_server->hold = true;
        // Starts the load without waiting for it, so the page can be looked at while the server
        // holds the answer.
        spawn(view->state()->reloadPage(LoadMode::quiet));
        QVERIFY(view->state()->loading());
        QVERIFY(!child<LoadingBar>(view, "loadingBar")->isActive());
        QVERIFY(next->isEnabled());
        QVERIFY(next->hasFocus());
        m_server->hold = false;
        m_server->release();
        QTRY_VERIFY(!view->state()->loading());

        const int loads = int(m_server->calls.size());
        QTest::mouseClick(child<QToolButton>(view, "refreshButton"), Qt::LeftButton);
        QCOMPARE(refreshes, 1);
        // The page's own refresh takes the place of the reload, it does not come on top of it.
        QCOMPARE(int(m_server->calls.size()), loads);

        // Sets the text without the typing pause, so the rows can be checked on the next line.
        view->state()->setSearchTextNow(QStringLiteral("row 2"));
        QCOMPARE(view->table()->rows().size(), 7);  // rows 2 and 20 to 25
        view->state()->setSearchTextNow(QStringLiteral("nothing like it"));
        QCOMPARE(currentBody()->objectName(), QStringLiteral("emptyView"));
        QCOMPARE(int(m_server->calls.size()), loads);
    }

    void selectionBarAndBulkActions()
    {
        QList<QList<qint64>> bulkSaw;
        ListDecl o = tableOptions();
        o.query.selectable = true;
        // Notes the ids it is handed at each call, which shows what a screen's bulk action would
        // work on. The clear function it receives is tied to the button's click.
        o.look.bulkActionsBuilder = [&bulkSaw](QWidget* parent, const SelectedIds& selected, std::function<void()> clear) {
            bulkSaw.append(selected.values());
            auto* done = new QPushButton(QStringLiteral("Archive"), parent);
            done->setObjectName(QStringLiteral("archive"));
            QObject::connect(done, &QPushButton::clicked, done, [clear] { clear(); });
            return done;
        };
        EntityListView* view = show(o);
        QVERIFY(view);
        auto* bar = child(view, "selectionBar");
        QVERIFY(!bar->isVisible());
        TablePane* table = view->table()->dataTable();
        // In a selectable table column 0 holds the check boxes, so a click in the middle of that
        // cell ticks the row.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(2, 0)).center());
        QVERIFY(bar->isVisible());
        QCOMPARE(child<QLabel>(view, "selectionCount")->text(), i18n::trCount(QStringLiteral("common.selected"), 2));
        // Only the latest call matters: the actions must have been built with both ids, not just
        // with the first one ticked.
        QCOMPARE(bulkSaw.last(), (QList<qint64>{1, 3}));

        // Page 2: the head box adds the page; the count covers both pages.
        QTest::mouseClick(child<QToolButton>(view, "nextPage"), Qt::LeftButton);
        TableHeader* head = table->tableHeader();
        QTest::mouseClick(head->viewport(), Qt::LeftButton, {}, QPoint(head->sectionSize(0) / 2, head->height() / 2));
        // 2 rows from page 1 and all 25 of page 2. The head box adds to the selection and does not
        // replace it.
        QCOMPARE(view->state()->selectedIds().size(), 27);
        QCOMPARE(child<QLabel>(view, "selectionCount")->text(), i18n::trCount(QStringLiteral("common.selected"), 27));
        QTest::mouseClick(child<QToolButton>(view, "previousPage"), Qt::LeftButton);
        // Back on page 1 the first row, id 1, is still ticked and the second, id 2, is not,
        // although the row in that same place on page 2 was.
        QCOMPARE(table->model()->data(table->model()->index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(table->model()->data(table->model()->index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

        // The bulk action's clear function empties the selection and hides the bar.
        QTest::mouseClick(child<QPushButton>(view, "archive"), Qt::LeftButton);
        QVERIFY(view->state()->selectedIds().isEmpty());
        QVERIFY(!bar->isVisible());

        // So does the bar's close button.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 0)).center());
        QVERIFY(bar->isVisible());
        QTest::mouseClick(child<QToolButton>(view, "clearSelection"), Qt::LeftButton);
        QVERIFY(!bar->isVisible());
    }

    // This table is not selectable, so column 0 is the name column: a click on a row opens it and
    // a click on the head sorts.
    void rowTapAndSort()
    {
        QList<qint64> tapped;
        ListDecl o = tableOptions();
        o.look.onRowTap = [&tapped](const QJsonObject& row) { tapped.append(asInt(row.value("id"))); };
        EntityListView* view = show(o);
        QVERIFY(view);
        TablePane* table = view->table()->dataTable();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(4, 0)).center());
        // Row index 4 is the fifth row, id 5.
        QCOMPARE(tapped, QList<qint64>{5});
        TableHeader* head = table->tableHeader();
        QTest::mouseClick(head->viewport(), Qt::LeftButton, {}, QPoint(30, head->height() / 2));
        QCOMPARE(m_server->lastQuery().value("sort"), QStringLiteral("name"));
        QCOMPARE(m_server->lastQuery().value("order"), QStringLiteral("asc"));
        QCOMPARE(head->sortedColumn(), 0);
        // A second click on the same head turns the order round instead of ending the sort.
        QTest::mouseClick(head->viewport(), Qt::LeftButton, {}, QPoint(30, head->height() / 2));
        QCOMPARE(m_server->lastQuery().value("order"), QStringLiteral("desc"));
    }

    void narrowTableShowsRowsWithChecks()
    {
        ListDecl o = tableOptions();
        o.query.selectable = true;
        // 700 pixels is below the default breakpoint of 760, so the rows come as cards, each with
        // its own check box.
        EntityListView* view = show(o, QSize(700, 800));
        QVERIFY(view);
        QCOMPARE(view->table()->currentLayout(), ResponsiveTable::Layout::narrow);
        const QList<QCheckBox*> checks = view->table()->cards()->findChildren<QCheckBox*>(QStringLiteral("rowCheck"));
        QCOMPARE(checks.size(), 25);
        // The fourth box belongs to id 4, since the page starts at id 1.
        QTest::mouseClick(checks.at(3), Qt::LeftButton);
        QVERIFY(view->state()->isSelected(4));
        view->state()->setPageSelected(true);
        // The boxes were fetched before this change made through the state, so they are updated in
        // place and not built again.
        QVERIFY(checks.at(0)->isChecked());
    }

    void tableBreakpoint_data()
    {
        QTest::addColumn<int>("breakpoint");  // 0: the default
        QTest::addColumn<int>("width");       // of the rows area
        QTest::addColumn<ResponsiveTable::Layout>("layout");
        // The pairs lie on either side of the limit, and the limit itself belongs to the table:
        // 759 gives cards, 760 a table. The last row shows that a lower breakpoint gives a table
        // at 600, where the default would give cards.
        QTest::newRow("default, 759") << 0 << 759 << ResponsiveTable::Layout::narrow;
        QTest::newRow("default, 760") << 0 << 760 << ResponsiveTable::Layout::dataTable;
        QTest::newRow("820, 819") << 820 << 819 << ResponsiveTable::Layout::narrow;
        QTest::newRow("820, 820") << 820 << 820 << ResponsiveTable::Layout::dataTable;
        QTest::newRow("500, 600") << 500 << 600 << ResponsiveTable::Layout::dataTable;
    }

    // The rows area turns from cards into a table at the width the look asks for.
    void tableBreakpoint()
    {
        QFETCH(int, breakpoint);
        QFETCH(int, width);
        QFETCH(ResponsiveTable::Layout, layout);
        ListDecl o = tableOptions();
        // Pins the default that the rows with 0 stand for.
        QCOMPARE(o.look.tableBreakpoint, 760);
        if (breakpoint)
            o.look.tableBreakpoint = breakpoint;
        EntityListView* view = show(o);
        QVERIFY(view);
        QTRY_COMPARE(view->table()->rows().size(), 25);
        // The page's margins and the card's border lie around the rows area.
        view->resize(view->width() + width - view->table()->width(), 800);
        QTRY_COMPARE(view->table()->width(), width);
        QTRY_COMPARE(view->table()->currentLayout(), layout);
    }

    // A new look with another breakpoint makes the table anew; the rows stay.
    void breakpointChangeKeepsTheRows()
    {
        EntityListView* view = show(tableOptions(), QSize(1000, 800));
        QVERIFY(view);
        QTRY_COMPARE(view->table()->rows().size(), 25);
        QCOMPARE(view->table()->currentLayout(), ResponsiveTable::Layout::dataTable);
        const qsizetype calls = m_server->calls.size();
        ListDecl wider = tableOptions();
        wider.look.tableBreakpoint = 1400;
        // Only the view gets new options; the rows live in the state, so the new table can be
        // filled without a load.
        view->setOptions(wider.look);
        // view->table() is asked again each time, since a pointer kept from before the change
        // would be to the old table.
        QTRY_COMPARE(view->table()->currentLayout(), ResponsiveTable::Layout::narrow);
        QCOMPARE(view->table()->options().breakpoint, 1400);
        QCOMPARE(view->table()->rows().size(), 25);
        QCOMPARE(m_server->calls.size(), calls);
    }

    void plainRowsWithGroupsAndSelectAll()
    {
        ListDecl o = tableOptions();
        o.look.columns.clear();
        o.query.selectable = true;
        // The returned text is the group's header: ids 1 to 10 share one and 11 to 25 the other,
        // which makes two headers for 25 rows.
        o.look.groupBy = [](const QJsonObject& row) { return asInt(row.value("id")) <= 10 ? QStringLiteral("First ten") : QStringLiteral("The rest"); };
        EntityListView* view = show(o);
        QVERIFY(view);
        CardList* rows = view->rowList();
        QVERIFY(rows);
        QCOMPARE(rows->rowCount(), 25);
        QCOMPARE(rows->groupHeaders().size(), 2);
        QCOMPARE(rows->findChildren<QLabel*>(QStringLiteral("rowLabel")).size(), 25);
        auto* selectAll = child<QCheckBox>(view, "selectAll");
        QVERIFY(selectAll->isVisible());
        QCOMPARE(selectAll->text(), i18n::tr(QStringLiteral("common.selectAll")));
        QTest::mouseClick(selectAll, Qt::LeftButton);
        QCOMPARE(view->state()->selectedIds().size(), 25);
        QVERIFY(rows->findChildren<QCheckBox*>(QStringLiteral("rowCheck")).at(7)->isChecked());
        // Index 7 is id 8. Unticking one row must also untick "select all", which stands for the
        // whole page.
        QTest::mouseClick(rows->findChildren<QCheckBox*>(QStringLiteral("rowCheck")).at(7), Qt::LeftButton);
        QVERIFY(!view->state()->isSelected(8));
        QVERIFY(!selectAll->isChecked());
    }

    void newDeclarationIsUsedAtTheNextLoad()
    {
        EntityListView* view = show(tableOptions());
        QVERIFY(view);
        const qsizetype before = m_server->calls.size();
        ListDecl o = tableOptions();
        o.look.title = QStringLiteral("Invoices");
        o.query.baseQuery = {{QStringLiteral("type"), QStringLiteral("invoice")}};
        // Appends the same column again; only the number of columns is checked.
        o.look.columns.append(nameColumn());
        // Drops Open, the last chip, so "chip-1" has to go while "chip-0" stays.
        o.query.quickFilters.removeLast();
        view->state()->setOptions(o.query);
        view->setOptions(o.look);
        QCOMPARE(m_server->calls.size(), before);  // nothing reloads by itself
        QCOMPARE(child<QLabel>(view, "pageTitle")->text(), QStringLiteral("Invoices"));
        QCOMPARE(view->table()->model()->columnCount(), 2);
        QVERIFY(child<QPushButton>(view, "chip-0"));
        // A chip may be removed only once the event loop runs, so this waits.
        QTRY_VERIFY(!child<QPushButton>(view, "chip-1"));
        view->state()->reload();
        // The new base query, declared earlier without a load, is sent with this first load after
        // it.
        QCOMPARE(m_server->lastQuery().value("type"), QStringLiteral("invoice"));
    }

    // Chips wider than their strip: an arrow shows on the side where more lie, moves the strip,
    // and a chip reached with the keyboard is scrolled into view.
    void chipStripShowsWhereMoreChipsLie()
    {
        ListDecl o = tableOptions();
        // With Paid and Open in front, the added chips are numbered from 2: the last, i = 11, is
        // "chip-13" and sends "s11".
        for (int i = 0; i < 12; ++i)
            o.query.quickFilters.append({QStringLiteral("Status number %1").arg(i), QStringLiteral("s%1").arg(i)});
        EntityListView* view = show(o, QSize(700, 800));
        QVERIFY(view);
        auto* strip = child<ChipStrip>(view, "chipStrip");
        QScrollBar* bar = strip->area()->horizontalScrollBar();
        // The scroll range is known only after the layout has run; until then no arrow can be
        // expected.
        QTRY_VERIFY(bar->maximum() > 0);
        QVERIFY(strip->forwardButton()->isVisible());
        QVERIFY(!strip->backButton()->isVisible());
        QTest::mouseClick(strip->forwardButton(), Qt::LeftButton);
        QVERIFY(bar->value() > 0);
        QVERIFY(strip->backButton()->isVisible());
        // One click may not go all the way back, so it clicks until the back arrow hides, at most
        // five times.
        for (int i = 0; i < 5 && strip->backButton()->isVisible(); ++i)
            QTest::mouseClick(strip->backButton(), Qt::LeftButton);
        QCOMPARE(bar->value(), 0);
        QVERIFY(!strip->backButton()->isVisible());

        auto* lastChip = child<QPushButton>(view, "chip-13");
        view->activateWindow();
        lastChip->setFocus(Qt::TabFocusReason);
        // Focus alone must bring the last chip into view, which here means the strip's far end,
        // where the forward arrow hides.
        QTRY_COMPARE(bar->value(), bar->maximum());
        QVERIFY(!strip->forwardButton()->isVisible());
        QTest::keyClick(lastChip, Qt::Key_Space);
        QCOMPARE(m_server->lastQuery().value("status"), QStringLiteral("s11"));
    }

    // The filter button is the state's: made when the state has filter fields, its badge counts
    // the state's values, and it goes when a new declaration has no fields.
    void filterButtonFollowsTheState()
    {
        ListDecl o = tableOptions();
        EntityListView* plain = show(o);
        QVERIFY(plain);
        QVERIFY(!plain->filterBar());
        o.query.filterFields = {FilterFieldDef{FilterType::text, QStringLiteral("q"), std::nullopt, QStringLiteral("Contains"), {}}};
        // Initial filters count as active from the start: the badge shows 1 and the first load
        // already carries them.
        o.query.initialFilters = {{"q", "anna"}};
        // Replaces the first page; the pointer named plain is not valid after this.
        EntityListView* view = show(o);
        QVERIFY(view);
        FilterBar* bar = view->filterBar();
        QVERIFY(bar && bar->isVisible());
        QCOMPARE(bar->badge()->count(), 1);
        QCOMPARE(m_server->lastQuery().value("q"), QStringLiteral("anna"));
        view->state()->clearFilters();
        QCOMPARE(bar->activeCount(), 0);
        QVERIFY(!m_server->lastQuery().contains("q"));
        EntityListStateOptions without = view->state()->options();
        without.filterFields.clear();
        // Only the state is told, and the view must follow by itself. The bar is asked for again
        // because the old pointer may be gone with it.
        view->state()->setOptions(without);
        QVERIFY(!view->filterBar());
    }

    // A destructive bulk action reads in red, like its icon; another in the accent colour.
    void bulkActionButtons()
    {
        QWidget host;
        QPushButton* remove = bulkActionButton(QStringLiteral("delete_outline"), QStringLiteral("Delete"), true, &host);
        QPushButton* send = bulkActionButton(QStringLiteral("send"), QStringLiteral("Send"), false, &host);
        // The host is never shown, and Qt applies a style to a widget only just before its first
        // showing. Without this call the palettes would still hold the unstyled colours.
        remove->ensurePolished();
        send->ensurePolished();
        QCOMPARE(remove->property("tone").toString(), QStringLiteral("danger"));
        QCOMPARE(remove->palette().color(QPalette::ButtonText), QColor(kErrorRgb));
        // An ordinary action leaves the property unset, so a style rule on "tone" does not match
        // it.
        QVERIFY(!send->property("tone").isValid());
        QCOMPARE(send->palette().color(QPalette::ButtonText), T::accent());
    }

    void errorViews()
    {
        // Queued answers are used up before the normal ones, so just the first load fails and the
        // retry succeeds.
        m_server->queued = {FakeListServer::failure(QStringLiteral("The server <b>failed</b>"))};
        EntityListView* view = show(tableOptions());
        QVERIFY(view);
        // With no rows to keep, the error takes the whole body; once rows are there, a failure
        // shows only in the band above them.
        QCOMPARE(currentBody()->objectName(), QStringLiteral("errorView"));
        auto* text = child<QLabel>(view, "errorText");
        QCOMPARE(text->text(), QStringLiteral("The server <b>failed</b>"));
        // A message from the server is shown letter by letter, tags included, and not rendered.
        QCOMPARE(text->textFormat(), Qt::PlainText);
        QTest::mouseClick(child<QPushButton>(view, "retryButton"), Qt::LeftButton);
        QCOMPARE(currentBody()->objectName(), QStringLiteral("content"));
        QVERIFY(!child(view, "errorBand")->isVisible());

        // A failed reload keeps the rows, says so above them, and the next load clears it.
        m_server->queued = {FakeListServer::failure(QStringLiteral("Timed out"))};
        QTest::mouseClick(child<QToolButton>(view, "refreshButton"), Qt::LeftButton);
        QCOMPARE(currentBody()->objectName(), QStringLiteral("content"));
        QCOMPARE(view->table()->rows().size(), 25);
        QVERIFY(child(view, "errorBand")->isVisible());
        QCOMPARE(child<QLabel>(view, "errorBandText")->text(), QStringLiteral("Timed out"));
        QTest::mouseClick(child<QPushButton>(view, "errorBandRetry"), Qt::LeftButton);
        QVERIFY(!child(view, "errorBand")->isVisible());
    }
};

// Makes the main function, which creates the application object and runs the tests. The include
// after it is needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(EntityListViewTest)
#include "test_entity_list_view.moc"
