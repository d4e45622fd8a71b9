// The contact lists against the stand-in: what opening sends, the search pause shared by the
// search box and the filter boxes, what loads at once, the page size shared by every contact list,
// the customer list's finance pass, and the page bar and filter button on screen.

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_exception.h"
#include "models/json_readers.h"
#include "state/app_state.h"
#include "screens/contacts/contacts_page_bar.h"
#include "screens/contacts/contacts_screen.h"
#include "screens/contacts/contacts_state.h"
#include "utils/spawn.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/views/badge.h"
#include "widgets/views/stat_cards_row.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"

#include <QCheckBox>
#include <QCoroSignal>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <map>
#include <memory>

using namespace orvo;
using TextFilter = ContactsState::TextFilter;

namespace {

// Runs the contact lists against a test server and judges them by the requests it logged as well
// as by what the state or the widgets show. Some tests drive a ContactsState alone, others a whole
// ContactsScreen found through object names. Loads are asynchronous, so a test waits with the QTRY
// macros until a load or a request count has settled before it reads rows. The tests of
// overlapping and interrupted finance passes replace the summary request with HeldSummaries, whose
// Gate objects decide when each answer arrives.
const QString kContacts = QStringLiteral("/api/v1/contacts");

// A logged request keeps its query string as an object of texts, which is why numbers are compared
// as "1" or "25" below. A request without one gives an empty object.
QJsonObject queryOf(const QJsonObject& logged) { return logged.value(QStringLiteral("query")).toObject(); }

// Lets one held answer go.
class Gate : public QObject {
    Q_OBJECT
public:
    // Remembers a release that came before anyone waited; a signal alone would be lost in that
    // case.
    bool open = false;
    void release()
    {
        // Set before the signal, so that code resumed by it already finds the gate open. It is
        // never closed again, and later requests for the same id pass straight through.
        open = true;
        Q_EMIT opened();
    }

Q_SIGNALS:
    void opened();
};

// A summary server of the test's own: answers in the order the test releases them, each with
// figures that name the contact it was asked for.
class HeldSummaries {
public:
    // Ids in the order the requests began, whether or not they were answered. An id asked for
    // twice appears twice.
    QList<qint64> asked;
    // Read when a request begins, so ids have to be added before the pass reaches them.
    QSet<qint64> failing;

    // The returned function holds a pointer to this object, so it may be called only while the
    // object lives.
    ContactsState::SummaryFetcher fetcher()
    {
        return [this](qint64 id) { return answer(id, gate(id)); };
    }
    // May come before the request: the gate is then created open, and the request does not wait
    // when it arrives.
    void release(qint64 id) { gate(id)->release(); }

private:
    // Gives one gate per id, created by whichever comes first, the request or the release. Two
    // passes asking for the same id therefore wait on the same gate, and one release frees both.
    std::shared_ptr<Gate> gate(qint64 id)
    {
        std::shared_ptr<Gate>& g = m_gates[id];
        if (!g)
            g = std::make_shared<Gate>();
        return g;
    }

    // The arguments are taken by value because the coroutine outlives the call: references could
    // dangle after the wait. Its own shared pointer also keeps the gate alive while it is
    // suspended.
    QCoro::Task<QJsonObject> answer(qint64 id, std::shared_ptr<Gate> gate)
    {
        // Recorded before the wait, so a test can see a request that is still held.
        asked.append(id);
        const bool fails = failing.contains(id);
        // Waiting on a gate that is already open would hang, since its signal has been sent and is
        // not repeated.
        if (!gate->open) {
            auto opened = qCoro(gate.get(), &Gate::opened);
            co_await opened;
        }
        // Thrown only after the release, so a failure arrives at the moment the test picks, just
        // like an answer.
        if (fails)
            throw ApiException(QStringLiteral("Summary is temporarily unavailable"), 500);
        // The figures follow from the id and are sent as texts: id 2 gives a debit of "20", a
        // payment of "2" and a balance of "18". A figure stored on the wrong contact is thus easy
        // to tell.
        co_return QJsonObject{{QStringLiteral("data"),
                               QJsonObject{{QStringLiteral("total_debit"), QString::number(id * 10)},
                                           {QStringLiteral("total_payment"), QString::number(id)},
                                           {QStringLiteral("balance"), QString::number(id * 9)}}}};
    }

    std::map<qint64, std::shared_ptr<Gate>> m_gates;
};

}  // namespace

class ContactsListTest : public QObject {
    Q_OBJECT

    test::DevServer m_server;

    // Counts requests to the list path itself. Those to paths below it, such as
    // /contacts/lead-sources, are not included, which lets the tests compare exact counts.
    QList<QJsonObject> listRequests() { return test::requestsTo(m_server, kContacts); }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init()
    {
        QVERIFY(test::resetAndSignIn(m_server));
        // The page size belongs to the class, not to one state, so a size chosen in one test would
        // otherwise carry over into the next.
        ContactsState::resetPageSizeForTesting();
    }

    void openingSendsTheTypeAndPaging_data()
    {
        // The query column is compared whole, so a key that should be absent matters as much as a
        // wrong value: a list of all types sends no contact_type, and a blank search sends no
        // search key.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QJsonObject>("query");
        QTest::newRow("leads") << "lead" << "" << QJsonObject{{"page", "1"}, {"limit", "25"}, {"contact_type", "lead"}};
        QTest::newRow("customers") << "customer" << "" << QJsonObject{{"page", "1"}, {"limit", "25"}, {"contact_type", "customer"}};
        QTest::newRow("all from a global search")
            << "" << "  Ani  " << QJsonObject{{"page", "1"}, {"limit", "25"}, {"search", "Ani"}};
        QTest::newRow("a blank global search") << "" << "   " << QJsonObject{{"page", "1"}, {"limit", "25"}};
    }

    void openingSendsTheTypeAndPaging()
    {
        QFETCH(QString, type);
        QFETCH(QString, search);
        QFETCH(QJsonObject, query);
        // An empty cell stands for "not given" and becomes nullopt. The three spaces of the last
        // case are not empty, so they reach the state, which has to drop them itself.
        ContactsState state(type.isEmpty() ? std::nullopt : std::optional(type),
                            search.isEmpty() ? std::nullopt : std::optional(search));
        state.open();
        QTRY_VERIFY(!state.list()->loading() && state.list()->total() > 0);
        // Definitions, sources and campaigns come from requests of their own that may finish after
        // the list, so they are awaited before the requests are counted.
        QTRY_VERIFY(!state.cfDefs().isEmpty() && !state.leadSources().isEmpty() && !state.campaigns().isEmpty());
        const QList<QJsonObject> sent = listRequests();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(queryOf(sent.first()), query);
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/contacts/lead-sources")).size(), 1);
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/contacts/campaigns")).size(), 1);
        // The "customer" definitions serve all three lists; the columns show those marked for it.
        const QList<QJsonObject> defs = test::requestsTo(m_server, QStringLiteral("/api/v1/custom-fields"));
        QCOMPARE(defs.size(), 1);
        QCOMPARE(queryOf(defs.first()).value("entity_type").toString(), QStringLiteral("customer"));
        QStringList listed;
        for (const CustomFieldDef& d : state.cfListDefs())
            listed.append(d.fieldName);
        QCOMPARE(listed, (QStringList{"preferred_language", "vip_level", "newsletter"}));
        for (const Contact& c : state.rows()) {
            if (!type.isEmpty())
                QCOMPARE(c.contactType, type);
        }
    }

    void statusesFollowTheTypeInForce()
    {
        // The state is never opened here: statuses and users are available straight from what
        // signing in loaded.
        ContactsState state(std::nullopt);
        const auto typesOffered = [&state] {
            QSet<QString> types;
            for (const ContactStatus& s : state.offeredStatuses())
                types.insert(s.statusType);
            return types;
        };
        QVERIFY(typesOffered().contains(QStringLiteral("lead")));
        QVERIFY(typesOffered().contains(QStringLiteral("customer")));
        state.chooseType(QStringLiteral("lead"));
        QVERIFY(!typesOffered().isEmpty());
        QVERIFY(!typesOffered().contains(QStringLiteral("customer")));
        // A status chosen before stays in force although it is no longer offered.
        state.setStatusFilter(5);
        state.chooseType(QStringLiteral("lead"));
        QCOMPARE(state.statusFilter(), std::optional<qint64>(5));
        // The user list is the one in the bootstrap data, so it has the same length.
        QCOMPARE(state.users().size(), AppState::instance().bootstrap()->users.size());
        QVERIFY(!state.users().isEmpty());
    }

    void theSelectionKeepsItsRowsAcrossPages()
    {
        ContactsState state(std::nullopt);
        state.open();
        QTRY_VERIFY(!state.list()->loading() && state.rows().size() == 25);
        const QList<Contact> first = state.rows();
        // The fourth row is ticked before the first on purpose: selectedContacts() has to return
        // them in the order of ticking, not of the list.
        state.list()->setRowSelected(first.at(3).id, true);
        state.list()->setRowSelected(first.at(0).id, true);
        state.list()->nextPage();
        QTRY_VERIFY(!state.list()->loading() && state.list()->page() == 2);
        state.list()->togglePageSelection();
        // The two from page 1 plus the 25 rows of page 2.
        QCOMPARE(state.list()->selectedIds().size(), 27);
        state.list()->togglePageSelection();  // again: only this page's rows go
        QList<qint64> ids;
        for (const Contact& c : state.selectedContacts())
            ids.append(c.id);
        QCOMPARE(ids, (QList<qint64>{first.at(3).id, first.at(0).id}));
        // The contact itself is still known, not just its id, although the rows of page 1 have
        // been replaced.
        QCOMPARE(state.selectedContacts().first().fullName(), first.at(3).fullName());
        // The rows of page 1 stay known on page 2, for the bulk message.
        for (const Contact& c : state.rows())
            QVERIFY(c.id != first.at(3).id);
    }

    void aBurstOfTypingSendsOneRequestAfterThePause()
    {
        ContactsState state(std::nullopt);
        state.open();
        // Request one, from opening. Everything up to the drop-down below is typing and must not
        // send anything by itself.
        QTRY_VERIFY(!state.list()->loading() && listRequests().size() == 1);
        state.list()->setSearchText(QStringLiteral("a"));
        state.setTextFilter(TextFilter::name, QStringLiteral("An"));
        state.list()->setSearchText(QStringLiteral("ar"));
        state.setTextFilter(TextFilter::company, QStringLiteral("Ararat"));
        state.addCfRow();
        // The field name chosen for the row becomes part of the query key, so this row is sent as
        // cf[vip_level].
        state.setCfRowField(0, QStringLiteral("vip_level"));
        state.setCfRowValue(0, QStringLiteral("Gold"));
        state.setCampaign(std::nullopt);  // a drop-down loads at once, with what was typed so far
        // The immediate load does not cancel the pause. That makes three requests in all: opening,
        // the drop-down, and one at the end of the pause.
        QVERIFY(state.list()->searchPending());
        QTRY_COMPARE(listRequests().size(), 2);
        // The pause ends once, with everything typed.
        QTRY_COMPARE(listRequests().size(), 3);
        QTRY_VERIFY(!state.list()->searchPending() && !state.list()->loading());
        const QJsonObject last = queryOf(listRequests().last());
        QCOMPARE(last.value("search").toString(), QStringLiteral("ar"));
        QCOMPARE(last.value("name").toString(), QStringLiteral("An"));
        QCOMPARE(last.value("company").toString(), QStringLiteral("Ararat"));
        QCOMPARE(last.value("cf[vip_level]").toString(), QStringLiteral("Gold"));
        QCOMPARE(last.value("page").toString(), QStringLiteral("1"));
        // Every row the stand-in gave matches the filters.
        for (const Contact& c : state.rows())
            QVERIFY(c.contactCompanyName && c.contactCompanyName->contains(QStringLiteral("Ararat")));
        // Nothing was left waiting: a marker request is the next one the stand-in sees.
        test::runTask(ApiClient::instance().get(QStringLiteral("/contacts/lead-sources")));
        // A request the typing had left behind would have raised this count.
        QCOMPARE(listRequests().size(), 3);
    }

    void dropDownsDatesAndRemovingARowLoadAtOnce_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Each case names a change, the query key it should affect and the value expected there.
        // An assignee of 0 is a real choice and has to be sent, not taken for "no filter".
        // Removing a row and clearing add no key, so those cases look only at the page number and
        // rely on the request having been made.
        QTest::newRow("status") << "status" << "status_id" << "4";
        QTest::newRow("assignee") << "assignee" << "assigned_to" << "0";
        QTest::newRow("lead source") << "source" << "lead_source_id" << "2";
        QTest::newRow("created from") << "from" << "created_from" << "2024-03-05";
        QTest::newRow("campaign") << "campaign" << "campaign_id" << "2";
        QTest::newRow("removing a row") << "remove" << "page" << "1";
        QTest::newRow("clear filters") << "clear" << "page" << "1";
        QTest::newRow("type chip") << "chip" << "contact_type" << "customer";
    }

    void dropDownsDatesAndRemovingARowLoadAtOnce()
    {
        QFETCH(QString, change);
        QFETCH(QString, key);
        QFETCH(QString, value);
        ContactsState state(std::nullopt);
        // Added before opening so that the "remove" case has a row 0 to take away. Being blank, it
        // makes no difference to the other cases.
        state.addCfRow();
        state.open();
        QTRY_VERIFY(!state.list()->loading() && listRequests().size() == 1);
        if (change == u"status")
            state.setStatusFilter(4);
        else if (change == u"assignee")
            state.setAssigneeFilter(0);
        else if (change == u"source")
            state.setSourceFilter(2);
        else if (change == u"from")
            state.setCreatedFrom(QDate(2024, 3, 5));
        else if (change == u"campaign")
            state.setCampaign(2);
        else if (change == u"remove")
            state.removeCfRow(0);
        else if (change == u"clear")
            state.clearFilters();
        else if (change == u"chip")
            state.chooseType(QStringLiteral("customer"));
        // The load started without the pause.
        QVERIFY(state.list()->loading());
        // Both checks run before control returns to the event loop, so a load started later by a
        // timer could not satisfy them.
        QVERIFY(!state.list()->searchPending());
        QTRY_COMPARE(listRequests().size(), 2);
        QCOMPARE(queryOf(listRequests().last()).value(key).toString(), value);
    }

    // The ticks of the narrow cards are the selection's: one made in the table shows on cards
    // built before it, and Cancel in the selection bar clears them.
    void narrowCardsShowTheSelection()
    {
        auto window = test::makeWindow({1200, 800});
        // The window is the screen's parent and deletes it, so the raw pointer is valid for as
        // long as the window is.
        auto* screen = new ContactsScreen(std::nullopt, std::nullopt, std::nullopt, window.get());
        screen->resize(1200, 800);
        screen->show();
        QTRY_VERIFY(!screen->state()->list()->loading() && !screen->state()->rows().isEmpty());
        const auto ticks = [screen] {
            QList<bool> shown;
            CardList* cards = screen->table()->cards();
            // The cards may not exist yet, so they are built before the first three are read.
            cards->buildAll();
            for (int i = 0; i < 3; ++i)
                shown << cards->rowView(i)->findChild<QCheckBox*>(QStringLiteral("cardCheck"))->isChecked();
            return shown;
        };
        // Switches the layout by width, 600 for cards and 1200 for the table, and waits because
        // the change may follow the resize later. A failed check inside a lambda leaves only the
        // lambda, though Qt Test still records the failure.
        const auto narrow = [&](bool on) {
            screen->resize(on ? 600 : 1200, 800);
            QTRY_COMPARE(screen->table()->currentLayout() == ResponsiveTable::Layout::narrow, on);
        };
        narrow(true);
        // This first look also builds the cards, so the ticks made in the table later have to
        // reach cards that already exist.
        QCOMPARE(ticks(), (QList<bool>{false, false, false}));
        narrow(false);
        const QList<Contact> rows = screen->state()->rows();
        // Rows 0 and 2 are ticked and row 1 is skipped, so a pattern shifted by one would be
        // noticed.
        screen->state()->list()->setRowSelected(rows.at(0).id, true);
        screen->state()->list()->setRowSelected(rows.at(2).id, true);
        narrow(true);
        QCOMPARE(ticks(), (QList<bool>{true, false, true}));
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("cancelSelection")), Qt::LeftButton);
        QVERIFY(screen->state()->list()->selectedIds().isEmpty());
        // Read again without leaving the narrow layout: the cards on show have to follow the
        // cleared selection.
        QCOMPARE(ticks(), (QList<bool>{false, false, false}));
    }

    void theSearchBoxClearButtonLoadsAtOnce()
    {
        auto window = test::makeWindow({1200, 800});
        // The third argument is the search the screen opens with, and it must also appear in the
        // search box.
        auto* screen = new ContactsScreen(std::nullopt, std::nullopt, QStringLiteral("Ani"), window.get());
        screen->resize(1200, 800);
        screen->show();
        QTRY_VERIFY(!screen->state()->list()->loading() && listRequests().size() == 1);
        auto* search = screen->findChild<QLineEdit*>(QStringLiteral("searchField"));
        QCOMPARE(search->text(), QStringLiteral("Ani"));
        search->clear();  // what the box's clear button does
        // Clearing skips the pause that typing goes through, so the load is already running when
        // clear() returns.
        QVERIFY(screen->state()->list()->loading());
        QVERIFY(!screen->state()->list()->searchPending());
        QTRY_COMPARE(listRequests().size(), 2);
        // An empty search leaves the key out altogether rather than sending it blank.
        QVERIFY(!queryOf(listRequests().last()).contains("search"));
    }

    void aPageSizeChosenOnOneListIsUsedByAnother()
    {
        ContactsState all(std::nullopt);
        all.open();
        QTRY_VERIFY(!all.list()->loading() && listRequests().size() == 1);
        ContactsState customers(QStringLiteral("customer"));
        customers.open();
        QTRY_VERIFY(!customers.list()->loading() && listRequests().size() == 2);
        customers.choosePageSize(50);
        // Only the list where the size was chosen loads again. Had the other open list reloaded
        // too, the count would pass three and the checks below would fail.
        QTRY_COMPARE(listRequests().size(), 3);
        QCOMPARE(queryOf(listRequests().last()).value("limit").toString(), QStringLiteral("50"));
        // The other list, already open, asks for 50 from its next load on; so does a new one.
        all.list()->nextPage();
        QTRY_COMPARE(listRequests().size(), 4);
        QCOMPARE(queryOf(listRequests().last()).value("limit").toString(), QStringLiteral("50"));
        // The new size and the move to page 2 go out in the same request.
        QCOMPARE(queryOf(listRequests().last()).value("page").toString(), QStringLiteral("2"));
        ContactsState leads(QStringLiteral("lead"));
        leads.open();
        QTRY_COMPARE(listRequests().size(), 5);
        QCOMPARE(queryOf(listRequests().last()).value("limit").toString(), QStringLiteral("50"));
        // Read through the class, without any of the three states, because they share the one
        // value.
        QCOMPARE(ContactsState::pageSize(), 50);
    }

    void theFinancePassSkipsAFailingCustomer()
    {
        ContactsState state(QStringLiteral("customer"));
        state.open();
        // At least three rows are needed so that the failing customer, at index 1, has others both
        // before and after it.
        QTRY_VERIFY(!state.list()->loading() && state.rows().size() >= 3);
        const QList<Contact> rows = state.rows();
        // The log holds whole paths while ApiClient is given them without "/api/v1". That is why
        // mid(7) below cuts seven characters before asking for the same summary.
        const QString summaries = QStringLiteral("/api/v1/customer-interactions/transactions/customer-summary/");
        // One request per row, one after the other, the failing one included.
        QTRY_COMPARE(test::requestsTo(m_server, summaries + QString::number(rows.last().id)).size(), 1);
        // The pass goes through the rows in order, so once the last one has its figures the
        // earlier ones have been answered or skipped.
        QTRY_VERIFY(state.financeOf(rows.last().id).has_value());
        int missing = 0;
        for (const Contact& c : rows) {
            // Exactly one request each, so the failing customer is neither left out nor asked for
            // again.
            QCOMPARE(test::requestsTo(m_server, summaries + QString::number(c.id)).size(), 1);
            if (!state.financeOf(c.id)) {
                ++missing;
                QCOMPARE(c.id, rows.at(1).id);  // the stand-in's failing customer
            }
        }
        QCOMPARE(missing, 1);
        // Figures arrive as texts and are read as numbers.
        const QJsonObject first = test::runTask(ApiClient::instance().get(summaries.mid(7) + QString::number(rows.first().id)));
        const QJsonObject data = first.value("data").toObject();
        // Makes sure the comparison below really tests the conversion: if the server sent a
        // number, a missing conversion would go unnoticed.
        QVERIFY(data.value("balance").isString());
        QCOMPARE(state.financeOf(rows.first().id)->balance, data.value("balance").toString().toDouble());
        QCOMPARE(state.financeOf(rows.first().id)->debit, data.value("total_debit").toString().toDouble());
        // The server's total_payment is what the state calls credit.
        QCOMPARE(state.financeOf(rows.first().id)->credit, data.value("total_payment").toString().toDouble());
    }

    void overlappingPassesKeepEachFigureOnItsContact()
    {
        ContactsState state(QStringLiteral("customer"));
        HeldSummaries server;
        // Has to be set before the passes start, since they ask through the fetcher in force.
        state.setSummaryFetcher(server.fetcher());
        // The pass is started and not awaited, so it stays suspended on its first request while
        // the test goes on.
        spawn(state.loadFinance({1, 2}));
        spawn(state.loadFinance({2, 3}));
        // A pass has one request under way at a time: the first holds on 1 and the second on 2,
        // and 3 has not been asked for yet.
        QCOMPARE(server.asked, (QList<qint64>{1, 2}));
        // The second pass's answer for 2 comes first, then the first pass's answers.
        server.release(2);
        QTRY_COMPARE(server.asked, (QList<qint64>{1, 2, 3}));
        // Freed from 1, the first pass goes on to 2, whose gate is already open, so that contact
        // is answered twice and must end up with the same figures.
        server.release(1);
        server.release(3);
        QTRY_VERIFY(state.financeOf(1) && state.financeOf(2) && state.financeOf(3));
        for (const qint64 id : {1, 2, 3}) {
            // Contact 3, for example, must show 30, 3 and 27. An answer stored under another
            // pass's current contact would break one of these lines.
            QCOMPARE(state.financeOf(id)->debit, double(id * 10));
            QCOMPARE(state.financeOf(id)->credit, double(id));
            QCOMPARE(state.financeOf(id)->balance, double(id * 9));
        }
    }

    void aFailedSummaryLeavesItsRowEmptyAndTheNextFill()
    {
        ContactsState state(QStringLiteral("customer"));
        HeldSummaries server;
        server.failing = {5};
        state.setSummaryFetcher(server.fetcher());
        spawn(state.loadFinance({4, 5, 6}));
        // Only 4 has been asked for so far. The gates for 5 and 6 are opened ahead, and the pass
        // runs through them without being held.
        for (const qint64 id : {4, 5, 6})
            server.release(id);
        // 6 comes after the failing 5, so its figures show that the failure did not end the pass.
        QTRY_VERIFY(state.financeOf(6).has_value());
        QVERIFY(state.financeOf(4).has_value());
        QVERIFY(!state.financeOf(5).has_value());
    }

    void closingThePageStopsThePass()
    {
        // Held by pointer so that the state can be destroyed in the middle of a pass while the
        // server object lives on.
        auto state = std::make_unique<ContactsState>(QStringLiteral("customer"));
        HeldSummaries server;
        state->setSummaryFetcher(server.fetcher());
        spawn(state->loadFinance({7, 8, 9}));
        QCOMPARE(server.asked, (QList<qint64>{7}));
        // The request for 7 is still held here, so its answer arrives when the state no longer
        // exists and must not touch it.
        state.reset();
        server.release(7);
        // Opened as well so that nothing but the ended pass can keep 8 from being asked for: a
        // pass that went on would add it to the list.
        server.release(8);
        // The pass ended with the request under way: a later turn of the event loop asks nothing.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(server.asked, (QList<qint64>{7}));
    }

    void pageBarWindowsAndGoTo()
    {
        // The stand-in's 200 contacts at 20 a page: 10 pages.
        auto window = test::makeWindow({1200, 800});
        auto* screen = new ContactsScreen(std::nullopt, std::nullopt, std::nullopt, window.get());
        screen->resize(1200, 800);
        screen->show();
        ContactsState* state = screen->state();
        QTRY_VERIFY(!state->list()->loading() && state->list()->total() > 0);
        // The size is chosen after the first load, so the bar has to rebuild for the new page
        // count: 200 / 20 = 10.
        state->choosePageSize(20);
        QTRY_VERIFY(!state->list()->loading() && state->list()->pages() == 10);
        ContactsPageBar* bar = screen->pageBar();
        // The bar shows up to two pages on either side of the current one, and an ellipsis where
        // more are hidden. Page 1 has nothing on its left.
        QCOMPARE(bar->pageButtonTexts(), (QStringList{"1", "2", "3", "…"}));
        QVERIFY(!bar->findChild<QWidget*>("firstPage")->isEnabled());
        QVERIFY(bar->findChild<QWidget*>("lastPage")->isEnabled());
        state->list()->goToPage(5);
        QTRY_VERIFY(!state->list()->loading() && state->list()->page() == 5);
        // Page 5 has room on both sides: 5 - 2 = 3 to 5 + 2 = 7, with pages hidden at both ends.
        QCOMPARE(bar->pageButtonTexts(), (QStringList{"…", "3", "4", "5", "6", "7", "…"}));
        state->list()->lastPage();
        QTRY_VERIFY(!state->list()->loading() && state->list()->page() == 10);
        QCOMPARE(bar->pageButtonTexts(), (QStringList{"…", "8", "9", "10"}));
        // There is no page after the tenth, so moving forward is disabled.
        QVERIFY(!bar->findChild<QWidget*>("nextPage")->isEnabled());

        auto* box = bar->findChild<QLineEdit*>("goToPage");
        auto* go = bar->findChild<QPushButton*>("goButton");
        // The count before the go-to field is used, so that the loads it causes can be told from
        // earlier ones.
        const qsizetype before = listRequests().size();
        box->setText(QStringLiteral("abc"));
        QTest::mouseClick(go, Qt::LeftButton);
        // Text that is no number is left in the box for correction, and nothing is loaded.
        QCOMPARE(box->text(), QStringLiteral("abc"));
        QVERIFY(!state->list()->loading());
        // Numbers out of range are brought to the nearest end: 0 goes to page 1 and 99 to page 10.
        // An accepted entry also empties the box. Return and the button are each used once, so
        // both ways in are covered.
        box->setText(QStringLiteral("0"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), QString());
        QTRY_VERIFY(!state->list()->loading() && state->list()->page() == 1);
        box->setText(QStringLiteral("99"));
        QTest::mouseClick(go, Qt::LeftButton);
        QTRY_VERIFY(!state->list()->loading() && state->list()->page() == 10);
        // One load for 0 and one for 99; "abc" added none.
        QCOMPARE(listRequests().size(), before + 2);
        QCOMPARE(queryOf(listRequests().last()).value("page").toString(), QStringLiteral("10"));
    }

    // A language switch on a page the bar already shows relabels all of it, the go-to field and
    // its button too.
    void pageBarFollowsALanguageSwitch()
    {
        // Sets a known starting language, so that the first label collected is the English one
        // whatever was in force before.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
        auto window = test::makeWindow({1200, 800});
        auto* screen = new ContactsScreen(std::nullopt, std::nullopt, std::nullopt, window.get());
        screen->resize(1200, 800);
        screen->show();
        QTRY_VERIFY(!screen->state()->list()->loading() && screen->state()->list()->pages() > 1);
        ContactsPageBar* bar = screen->pageBar();
        auto* go = bar->findChild<QPushButton*>("goButton");
        auto* box = bar->findChild<QLineEdit*>("goToPage");
        QStringList shown{go->text()};
        for (const QString& code : {QStringLiteral("hy"), QStringLiteral("ru")}) {
            test::runTask(i18n::L10n::instance().setLanguage(code));
            // Lets any load finish before the labels are read.
            QTRY_VERIFY(!screen->state()->list()->loading());
            QCOMPARE(go->text(), i18n::tr(QStringLiteral("c2.go")));
            QCOMPARE(box->placeholderText(), i18n::tr(QStringLiteral("c2.goToPage")));
            shown << go->text();
        }
        // Three different labels show that each language has its own text. Without this, the
        // comparisons above would also pass if tr() gave the same text every time.
        QCOMPARE(QSet<QString>(shown.begin(), shown.end()).size(), 3);
    }

    void aFailedFirstLoadOffersRetryAndNoMatchSaysSo()
    {
        // Planted before the screen exists, so its very first load gets the 503. The answer is
        // used up by that load, and the retry reaches the real list.
        test::plantAnswer(m_server, kContacts, {{"success", false}, {"error", "Contacts are resting"}}, 503);
        auto window = test::makeWindow({1200, 800});
        auto* screen = new ContactsScreen(QStringLiteral("lead"), QStringLiteral("nav.contacts.leads"), std::nullopt, window.get());
        screen->resize(1200, 800);
        screen->show();
        // Present from the start and merely hidden, so it can be looked up before anything has
        // failed.
        auto* errorView = screen->findChild<QWidget*>("errorView");
        QTRY_VERIFY(errorView->isVisible());
        QCOMPARE(screen->findChild<QLabel*>("errorText")->text(), QStringLiteral("Contacts are resting"));
        QVERIFY(!screen->pageBar()->isVisible());
        QTest::mouseClick(screen->findChild<QPushButton*>("retryButton"), Qt::LeftButton);
        QTRY_VERIFY(!errorView->isVisible() && screen->state()->list()->total() > 0);
        QCOMPARE(queryOf(listRequests().last()).value("page").toString(), QStringLiteral("1"));
        const QString title = screen->findChild<QLabel*>("pageTitle")->text();
        // The title carries the total in brackets once a load has succeeded, taken from the list
        // and not from the number of rows on the page.
        QVERIFY(title.endsWith(QStringLiteral(" (%1)").arg(screen->state()->list()->total())));
        QVERIFY(screen->pageBar()->isVisible());

        // Nothing matches: the empty text, no page bar, no count in the title, "--" cards.
        screen->state()->setTextFilter(TextFilter::email, QStringLiteral("nobody-at-all@nowhere"));
        QTRY_VERIFY(screen->findChild<QWidget*>("emptyView")->isVisible());
        QCOMPARE(screen->findChild<QLabel*>("emptyText")->text(), i18n::tr(QStringLiteral("contacts.notFound")));
        QVERIFY(!screen->pageBar()->isVisible());
        // The title is the bare text again: a total of zero is not shown as "(0)".
        QCOMPARE(screen->findChild<QLabel*>("pageTitle")->text(), i18n::tr(QStringLiteral("nav.contacts.leads")));
        const QList<StatCard> cards = screen->findChild<StatCardsRow*>("statCards")->cards();
        QCOMPARE(cards.size(), 4);
        for (const StatCard& card : cards)
            QCOMPARE(card.value, QStringLiteral("--"));
    }

    void filterButtonShowsThePanelAndCountsFilters()
    {
        auto window = test::makeWindow({1200, 800});
        auto* screen = new ContactsScreen(QStringLiteral("lead"), QStringLiteral("nav.contacts.leads"), std::nullopt, window.get());
        screen->resize(1200, 800);
        screen->show();
        QTRY_VERIFY(!screen->state()->list()->loading() && listRequests().size() == 1);
        auto* button = screen->findChild<QPushButton*>("filtersButton");
        auto* badge = screen->findChild<Badge*>("filterBadge");
        // Made on first use: a visit that never opens the panel does not pay for it.
        QVERIFY(!screen->findChild<QWidget*>("contactsFilterPanel"));
        QCOMPARE(badge->count(), 0);
        QTest::mouseClick(button, Qt::LeftButton);
        // Looked up only after the click, since the same search found nothing before it.
        auto* panel = screen->findChild<QWidget*>("contactsFilterPanel");
        QVERIFY(panel);
        QVERIFY(panel->isVisible());
        auto* name = panel->findChild<QLineEdit*>("filterName");
        // Keys are sent one by one as a user would type them. The state and the badge change at
        // once, while the two letters together cost one request after the pause.
        QTest::keyClicks(name, QStringLiteral("An"));
        QCOMPARE(screen->state()->textFilter(TextFilter::name), QStringLiteral("An"));
        QCOMPARE(badge->count(), 1);
        QTRY_COMPARE(listRequests().size(), 2);
        QCOMPARE(queryOf(listRequests().last()).value("name").toString(), QStringLiteral("An"));
        // Hidden, the panel's filters are still sent and counted.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!panel->isVisible());
        QCOMPARE(badge->count(), 1);
        // Hiding the panel loads nothing by itself, so a reload is asked for to see which filters
        // are still sent.
        screen->state()->list()->reload();
        QTRY_COMPARE(listRequests().size(), 3);
        QCOMPARE(queryOf(listRequests().last()).value("name").toString(), QStringLiteral("An"));
    }

    // In a short window the open panel scrolls within part of the height and the list keeps
    // its room; in a tall one it shows whole.
    void theFilterPanelScrollsInAShortWindow()
    {
        auto window = test::makeWindow({1200, 520});
        auto* screen = new ContactsScreen(QStringLiteral("customer"), QStringLiteral("nav.contacts.customers"), std::nullopt, window.get());
        screen->resize(1200, 520);
        screen->show();
        QTRY_VERIFY(!screen->state()->list()->loading());
        QTest::mouseClick(screen->findChild<QPushButton*>("filtersButton"), Qt::LeftButton);
        auto* scroll = screen->findChild<QScrollArea*>("contactsFilterScroll");
        auto* panel = screen->findChild<QWidget*>("contactsFilterPanel");
        QTRY_VERIFY(scroll->isVisible());
        // Lets pending layout work finish, so that the heights below are the settled ones.
        QApplication::processEvents();
        // The panel's area may take at most half of the window, 260 of 520, and the rest stays
        // with the list.
        QVERIFY(scroll->height() <= 520 / 2);
        QVERIFY2(panel->height() > scroll->height(), qPrintable(QStringLiteral("%1 %2").arg(panel->height()).arg(scroll->height())));
        // A range above zero means that the part of the panel cut off can really be reached by
        // scrolling.
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);

        // The same open panel is given more room than it needs, and its area has to grow without
        // being closed and opened again.
        screen->resize(1200, 2000);
        window->resize(1200, 2000);
        QTRY_COMPARE(scroll->verticalScrollBar()->maximum(), 0);
        // Equal heights rule out both a cut-off panel and an empty strip below it.
        QCOMPARE(scroll->height(), panel->height());
    }
};

// Both Gate and the test class carry Q_OBJECT in this .cpp, so the .moc that follows is needed for
// their signals and slots.
QTEST_MAIN(ContactsListTest)
#include "test_contacts_list.moc"
