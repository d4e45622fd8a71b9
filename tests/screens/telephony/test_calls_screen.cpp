// The call log as drawn: the table and the tiles either side of the breakpoint with their cells,
// the header's buttons by right, the empty and failed first page, a failed further page that
// shows only its Retry row, the direction chips, opening a call (and a failed opening), the export
// and the PBX accounts page pushed from the header.

#include "app_fixture.h"
#include "calls_fixture.h"
#include "dialog_probe.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "platform/platform.h"
#include "screens/shell/pushed_pages.h"
#include "screens/telephony/call_detail_sheet.h"
#include "screens/telephony/call_tile.h"
#include "screens/telephony/calls_screen.h"
#include "screens/telephony/calls_state.h"
#include "screens/telephony/pbx_accounts_screen.h"
#include "screens/telephony/pbx_accounts_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/back_button.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/list/load_more_row.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/list/responsive_table_pane.h"
#include "widgets/views/chip.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/stat_cards_row.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace orvo;

namespace {

// QStringLiteral builds its string at compile time and takes only a literal, so L suits object
// names, paths and expected texts, while a runtime QString has to be passed as it is.
#define L QStringLiteral

// Builds the JSON of one call as the server would send it: an inbound, completed call of 187
// seconds, which the page draws as 3:07 (3 × 60 + 7). A test names only the fields that matter to
// it. A field given as QJsonValue() stays in the row as null, which differs from leaving it out.
QJsonObject callRow(qint64 id, std::initializer_list<std::pair<QString, QJsonValue>> fields)
{
    QJsonObject row{{"id", id}, {"direction", "inbound"}, {"phone_from", "+37491000000"}, {"phone_to", "+37410500500"},
                    {"call_status", "completed"}, {"call_duration_seconds", 187}, {"wait_seconds", 4},
                    {"created_at", "2025-03-05T10:00:00.000Z"}};
    // QJsonObject::insert replaces the value of a key that is already there, so the fields passed
    // in win over the defaults above.
    for (const auto& [key, value] : fields)
        row.insert(key, value);
    return row;
}

}  // namespace

// Drives a real CallsScreen against one development server, started once and reset before each
// test. A test first prepares the server (rows, switches or a planted answer), then builds the
// page, waits for its first load and acts on it through clicks, scrolling or direct calls. It then
// checks both what is drawn and what the server's request log holds. That log is shared by the
// page's loads, so a test that counts requests either notes the count just before its step or
// clears the log.
class CallsScreenTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

    // Waits for the end of the first load, whether it succeeded or failed; failedFirstPage relies
    // on that. Checking loading() alone could pass before any load had begun, hence started(). The
    // statistics and the layout may still be settling afterwards, so checks on those use the QTRY
    // macros.
    static void waitLoaded(CallsScreen& page)
    {
        EntityListState* list = page.state()->list();
        QTRY_VERIFY(list->started() && !list->loading());
    }

private Q_SLOTS:
    // When this fails, QtTest runs none of the test functions, so they can take a running server
    // for granted.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    // QtTest calls this before each row of a data-driven test as well as before each plain test.
    void init() { QVERIFY(test::resetCalls(m_server)); }

    void layouts_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("layout");
        QTest::newRow("wide: the table") << 1100 << int(ResponsiveTable::Layout::dataTable);
        QTest::newRow("narrow: tiles") << 400 << int(ResponsiveTable::Layout::narrow);
    }
    void layouts()
    {
        QFETCH(int, width);
        QFETCH(int, layout);
        CallsScreen page;
        page.resize(width, 900);
        page.show();
        waitLoaded(page);
        // The layout follows the width only once the resize has been handled by the event loop, so
        // the comparison is retried instead of made once.
        QTRY_COMPARE(int(page.table()->currentLayout()), layout);
        // The first page, and perhaps the next when the end of the rows showed before they were
        // laid out.
        QVERIFY(page.table()->rows().size() == 25 || page.table()->rows().size() == 50);
        QTRY_VERIFY(page.findChild<StatCardsRow*>(L("callStats"))->isVisible());
        QCOMPARE(page.findChild<StatCardsRow*>(L("callStats"))->cards().size(), 4);
        QVERIFY(page.findChild<LoadMoreRow*>()->isVisible());
        if (layout == int(ResponsiveTable::Layout::narrow)) {
            // The cast gives null for a row view of another type, so the check after it proves
            // that the row is a CallTile before its id is read. Row 0 must show the first call of
            // the state.
            auto* first = qobject_cast<CallTile*>(page.table()->cards()->rowView(0));
            QVERIFY(first);
            QCOMPARE(first->callId(), page.state()->calls().first().id);
        }
    }

    // What a cell and a tile read of a call.
    void cells_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("a contact over its number")
            << callRow(1, {{"first_name", "Ani"}, {"last_name", "Sargsyan"}, {"user_first_name", "Gor"}})
            << "Ani Sargsyan" << "+37491000000" << "3:07" << "Completed · Gor · Wait 4s · 3:07";
        // With no operator in the row, its part leaves the subtitle together with its separator,
        // and with no name the number moves up to the main line and leaves the second one empty.
        QTest::newRow("no contact: the number alone") << callRow(2, {}) << "+37491000000" << "" << "3:07"
                                                      << "Completed · Wait 4s · 3:07";
        // An outbound call takes its number from phone_to, so a null there gives "?" although
        // phone_from still holds a number. A duration of 0 is drawn as a dash in the cell, while
        // the subtitle drops both the zero wait and the zero duration.
        QTest::newRow("no number: ?, unanswered through its own word")
            << callRow(3, {{"direction", "outbound"}, {"phone_to", QJsonValue()}, {"call_status", "no_answer"},
                           {"call_duration_seconds", 0}, {"wait_seconds", 0}, {"summary", "Left a message"}})
            << "?" << "" << QString::fromUtf8("—") << "No answer · Left a message";
    }
    void cells()
    {
        QFETCH(QJsonObject, row);
        QFETCH(QString, main);
        QFETCH(QString, second);
        QFETCH(QString, duration);
        QFETCH(QString, subtitle);
        CallsScreen page;
        // The page is neither shown nor loaded here: the cell functions are called directly on the
        // test's row. The indexes used below, 1 for the contact and 5 for the duration, depend on
        // the column order and must change with it.
        const QList<TableColumnDef> columns = page.table()->options().columns;
        QCOMPARE(columns.size(), 7);
        const TableCell contact = columns.at(1).cell(row);
        QCOMPARE(contact.text, main);
        QCOMPARE(contact.secondary, second);
        QCOMPARE(columns.at(5).cell(row).text, duration);
        // The tile reads a parsed CallItem while the cells read the raw JSON, so this line also
        // checks that both readings of the same row agree.
        QCOMPARE(CallTile::subtitleOf(CallItem::fromJson(row)).joined(), subtitle);
        // The shares of the spare width: contact 3, operator 2, start 2, wait 1, duration 1, AI 2.
        QList<int> shares;
        for (const TableColumnDef& c : columns)
            shares.append(c.share);
        QCOMPARE(shares, (QList<int>{0, 3, 2, 2, 1, 1, 2}));
    }

    // The painted tile: a long subtitle takes two lines at the most, cut with "…", and the tile
    // grows to hold them; the badge and the recording mark follow the call.
    void tile()
    {
        const QString summary = L("The customer asked about the delivery of order 1182 and wants a call back "
                                  "tomorrow morning about the changed address and the invoice");
        CallTile tile(CallItem::fromJson(callRow(7, {{"first_name", "Ani"},
                                                     {"summary", summary},
                                                     {"ai_analysis_status", "done"},
                                                     {"recording_local_path", "r/7.wav"}})),
                      false);
        QCOMPARE(tile.title(), L("Ani"));
        QVERIFY(tile.badge());
        QCOMPARE(tile.badge()->label, L("AI"));
        QVERIFY(tile.showsRecording());
        QVERIFY(tile.subtitle().endsWith(summary));

        // The height depends on the width, so each resize asks heightForWidth for the very width
        // it sets. At 2000 pixels the whole subtitle fits on one line, which gives the height that
        // the narrow tile is compared with.
        tile.resize(2000, tile.heightForWidth(2000));
        QCOMPARE(tile.shownSubtitle(), tile.subtitle());
        const int oneLine = tile.height();
        tile.resize(360, tile.heightForWidth(360));
        const QString shown = tile.shownSubtitle();
        // One line break means exactly two lines; the ellipsis checked next shows that the rest of
        // the summary was cut and not moved to a third line.
        QCOMPARE(shown.count(QLatin1Char('\n')), 1);
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
        QVERIFY(tile.height() > oneLine);

        // The caller's name comes first: narrowed, the tile moves the badge under the name before
        // it cuts the name, and cuts it only where the name alone is wider than the room.
        CallTile named(CallItem::fromJson(callRow(9, {{"first_name", "Алексей"}, {"last_name", "Иванович Петросян"},
                                                      {"ai_analysis_status", "done"}})),
                       false);
        // The badge counts as beside the name while its top is above the name's bottom edge. For a
        // name spanning 10 to 30, a badge starting at 12 is beside it and one starting at 34 is
        // under it.
        const auto beside = [&named] { return named.badgeRect().top() < named.titleRect().bottom(); };
        named.resize(2000, named.heightForWidth(2000));
        QVERIFY(beside());
        QCOMPARE(named.shownTitle(), named.title());
        int width = 2000;
        // Where the badge wraps depends on the font, so the width is searched for in steps of 2
        // pixels. The loop stops at the first width where the badge has moved, and the name must
        // still be whole there. The bound of 200 ends the search if the badge never moves, and the
        // next check then fails.
        while (width > 200 && beside()) {
            width -= 2;
            named.resize(width, named.heightForWidth(width));
        }
        QVERIFY2(!beside(), "the badge goes under the name");
        QCOMPARE(named.shownTitle(), named.title());
        QVERIFY(named.badgeRect().top() >= named.titleRect().bottom());
        // With the badge on a line of its own, the tile needs more height than in its wide form.
        QVERIFY(named.height() > named.heightForWidth(2000));
        named.resize(200, named.heightForWidth(200));
        QVERIFY(named.shownTitle().endsWith(QChar(0x2026)));
        QVERIFY(!beside());

        // A call with no contact, analysis status or recording path: the title falls back to the
        // inbound caller's number, and neither the badge nor the recording mark appears.
        CallTile plain(CallItem::fromJson(callRow(8, {})), true);
        QCOMPARE(plain.title(), L("+37491000000"));
        QVERIFY(!plain.badge());
        QVERIFY(!plain.showsRecording());
    }

    void headerButtonsByRight_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("manage");
        QTest::addColumn<bool>("exports");
        QTest::newRow("author") << test::kDemoEmail << test::kDemoPassword << true << true;
        QTest::newRow("view only") << test::kCallsViewEmail << test::kCallsViewPassword << false << false;
    }
    void headerButtonsByRight()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, manage);
        QFETCH(bool, exports);
        // init() has already reset the server with the default account. This call repeats the
        // reset with the row's account and has to come before the page is built, so that the page
        // starts with that account's rights.
        QVERIFY(test::resetCalls(m_server, email, password));
        CallsScreen page;
        page.resize(1100, 800);
        page.show();
        waitLoaded(page);
        // A button without its right is hidden, not left out: findChild has to find it in both
        // rows, since the result is used without a null check.
        QCOMPARE(page.findChild<QToolButton*>(L("managePbxButton"))->isVisible(), manage);
        QCOMPARE(page.findChild<QToolButton*>(L("exportButton"))->isVisible(), exports);
        QVERIFY(page.findChild<QToolButton*>(L("refreshButton"))->isVisible());
    }

    void emptyLog()
    {
        // The log is emptied before the page exists, so its very first load already finds no
        // calls.
        test::controlOk(m_server, L("calls"), {{"calls", QJsonArray()}});
        CallsScreen page;
        page.resize(1100, 800);
        page.show();
        waitLoaded(page);
        auto* state = page.findChild<LoadStateView*>(L("callsLoadState"));
        QTRY_VERIFY(state->isVisible());
        QCOMPARE(state->state(), LoadState::empty);
        QCOMPARE(state->text(), L("No calls"));
        QVERIFY(!page.findChild<LoadMoreRow*>()->isVisible());
    }

    // A failed first page shows its message and Retry; Retry asks for page 1 again.
    void failedFirstPage()
    {
        // Planted before the page is built, so that the first load receives it. The answer serves
        // one request, which is why the Retry below gets the real 25 rows.
        test::plantAnswer(m_server, L("/api/v1/calls"), {{"success", false}, {"error", "Service unavailable"}}, 503);
        CallsScreen page;
        page.resize(1100, 800);
        page.show();
        waitLoaded(page);
        auto* state = page.findChild<LoadStateView*>(L("callsLoadState"));
        QTRY_COMPARE(state->state(), LoadState::error);
        QCOMPARE(state->text(), L("Service unavailable"));
        QTest::mouseClick(state->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(page.table()->rows().size(), 25);
        QVERIFY(page.table()->isVisible());
        QCOMPARE(test::queryMapOf(test::listRequests(m_server).last()).value(L("page")).toString(), L("1"));
    }

    // A further page that fails: the rows stay, the end shows the message and Retry, and
    // scrolling to the end again asks nothing until Retry is pressed.
    void failedFurtherPageShowsRetryOnly()
    {
        CallsScreen page;
        page.resize(1100, 700);
        page.show();
        waitLoaded(page);
        // The scroll range stays 0 until the rows are laid out, and setting the bar to a maximum
        // of 0 would not scroll at all.
        QTRY_VERIFY(page.table()->dataTable()->verticalScrollBar()->maximum() > 0);
        // Planted only after page 1 has arrived, so that the failure falls on the further page.
        test::plantAnswer(m_server, L("/api/v1/calls"), {{"success", false}, {"error", "Page gone"}}, 500);
        QScrollBar* bar = page.table()->dataTable()->verticalScrollBar();
        bar->setValue(bar->maximum());
        auto* more = page.findChild<LoadMoreRow*>();
        QTRY_VERIFY(more->retryButton()->isVisible());
        QCOMPARE(more->message()->text(), L("Page gone"));
        QCOMPARE(page.table()->rows().size(), 25);
        const qsizetype asked = test::listRequests(m_server).size();
        // A scroll bar reports only a changed value, so it goes to the top first; setting the
        // maximum again from the bottom would signal nothing and prove nothing.
        bar->setValue(0);
        bar->setValue(bar->maximum());
        // The check that nothing is sent needs a fixed wait with events running: a retried
        // comparison would pass at once, before a late request could appear.
        QTest::qWait(50);
        QCOMPARE(test::listRequests(m_server).size(), asked);
        QTest::mouseClick(more->retryButton(), Qt::LeftButton);
        // The planted failure is used up, so Retry brings the further page: 25 rows kept and 25
        // added.
        QTRY_COMPARE(page.table()->rows().size(), 50);
        QVERIFY(!more->retryButton()->isVisible());
    }

    void directionChips()
    {
        CallsScreen page;
        page.resize(1100, 800);
        page.show();
        waitLoaded(page);
        QTest::mouseClick(page.findChild<Chip*>(L("directionChip_outbound")), Qt::LeftButton);
        waitLoaded(page);
        QTRY_VERIFY(page.findChild<Chip*>(L("directionChip_outbound"))->isChecked());
        QVERIFY(!page.findChild<Chip*>(L("directionChip_all"))->isChecked());
        for (const CallItem& call : page.state()->calls())
            QCOMPARE(call.direction, L("outbound"));
        // The chosen chip again reloads the list.
        const qsizetype asked = test::listRequests(m_server).size();
        // The count grows by one, for the list alone, so the last request in the log is the list's
        // and its query can be checked for the direction.
        QTest::mouseClick(page.findChild<Chip*>(L("directionChip_outbound")), Qt::LeftButton);
        QTRY_COMPARE(test::listRequests(m_server).size(), asked + 1);
        QCOMPARE(test::queryMapOf(test::listRequests(m_server).last()).value(L("direction")).toString(), L("outbound"));
    }

    // A row opens its call's record in the sheet; a record that cannot be read says why.
    void openingACall()
    {
        // The snack bar, the modal layer and the page stack are looked up through the window, so
        // these tests put the page inside one. The window is the page's parent and deletes it.
        auto window = test::makeWindow({1200, 900});
        auto* page = new CallsScreen(window.get());
        page->resize(1200, 900);
        page->show();
        waitLoaded(*page);
        CallItem gone = page->state()->calls().first();
        test::plantAnswer(m_server, L("/api/v1/calls/") + QString::number(gone.id), {{"success", false}, {"error", "Call not found"}},
                          404);
        // With a failed read the task ends by itself, as no sheet waits to be closed, so it can be
        // run straight to its end.
        test::runTask(page->showDetail(gone));
        QCOMPARE(SnackBarHost::of(page)->text(), L("Call not found"));
        QVERIFY(!ModalLayer::topmost(window.get()));

        CallItem call = CallItem::fromJson(callRow(42, {}));
        // This task lasts as long as its sheet is open, so it is kept in a variable while the
        // sheet is checked. Running it to the end here would wait for a closing that comes only
        // further down.
        QCoro::Task<> opening = page->showDetail(call);
        QTRY_VERIFY(ModalLayer::topmost(window.get()));
        QVERIFY(ModalLayer::topmost(window.get())->findChild<CallDetailSheet*>());
        QCOMPARE(test::requestsTo(m_server, L("/api/v1/calls/42")).size(), 1);
        ModalLayer::topmost(window.get())->closeWithoutValue();
        test::runTask(std::move(opening));
    }

    // A call opened again while its record is read opens no second sheet.
    void aCallOpenedTwiceOpensOneSheet()
    {
        auto window = test::makeWindow({1200, 900});
        auto* page = new CallsScreen(window.get());
        page->resize(1200, 900);
        page->show();
        waitLoaded(*page);
        // Loading the page has filled the log; it is cleared so that the request count below
        // belongs to the two openings.
        test::controlOk(m_server, "clear-requests");
        const CallItem call = CallItem::fromJson(callRow(42, {}));
        QCOMPARE(test::dialogsAfterPressingTwice(window.get(), [&] { spawn(page->showDetail(call)); }), 1);
        // A single request shows that the second opening stops before it reads the record, not
        // merely before it shows a sheet.
        QCOMPARE(test::requestsTo(m_server, L("/api/v1/calls/42")).size(), 1);
        ModalLayer::topmost(window.get())->closeWithoutValue();
    }

    void exportSaysDone()
    {
        auto window = test::makeWindow({1200, 900});
        auto* page = new CallsScreen(window.get());
        page->show();
        waitLoaded(*page);
        // The cast is unchecked and relies on the fixture having registered its fake dialogs. The
        // path must be set before the click, because the export takes it as the user's answer to
        // the save dialog.
        auto* dialogs = static_cast<test::FakeFileDialogs*>(platform::Registry::fileDialogs());
        QTemporaryDir dir;
        const QString target = dir.filePath(L("calls.csv"));
        dialogs->nextSave = target;
        QTest::mouseClick(page->findChild<QToolButton*>(L("exportButton")), Qt::LeftButton);
        QTRY_COMPARE(SnackBarHost::of(page)->text(), L("Done"));
        QVERIFY(QFile::exists(target));
    }

    // The manage button pushes the PBX accounts page; once it is closed the account filter is
    // read again.
    void managePushesThePbxPage()
    {
        auto window = test::makeWindow({1200, 900});
        auto* page = new CallsScreen(window.get());
        page->show();
        waitLoaded(*page);
        // The page's own first read of the accounts has to be in the log before it is cleared
        // below, or it could be counted as the read that follows the closing.
        QTRY_COMPARE(test::requestsTo(m_server, L("/api/v1/pbx-accounts")).size(), 1);
        QTest::mouseClick(page->findChild<QToolButton*>(L("managePbxButton")), Qt::LeftButton);
        QTRY_VERIFY(window->findChild<PbxAccountsScreen*>());
        QCOMPARE(PageStack::of(page)->depth(), 1);
        // The pushed page reads the accounts itself; only what follows its closing counts here.
        auto* pbx = window->findChild<PbxAccountsScreen*>();
        QTRY_VERIFY(!pbx->state()->loading());
        test::controlOk(m_server, "clear-requests");
        QTest::mouseClick(pbx->findChild<BackButton*>(), Qt::LeftButton);
        QTRY_COMPARE(PageStack::of(page)->depth(), 0);
        QTRY_COMPARE(test::requestsTo(m_server, L("/api/v1/pbx-accounts")).size(), 1);
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included after the
// class because a Q_OBJECT class declared in a source file needs its generated code in the same
// file.
QTEST_MAIN(CallsScreenTest)
#include "test_calls_screen.moc"
