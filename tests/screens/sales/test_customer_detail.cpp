// The customer page: what the overview and the list rows show (as data), the page's load with a
// failing summary, a missing contact or an odd answer, the edit button's right, and the reload
// after an edit.

#include "sales_fixture.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/sales/customer_detail_screen.h"
#include "screens/sales/customer_detail_state.h"
#include "utils/spawn.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <ctime>

using namespace orvo;

namespace {

// Takes string literals only, not variables. It is defined after the includes so that the short
// name cannot disturb any header.
#define L QStringLiteral

// Several tests spell this id out in their paths and planted answers, so a change here has to be
// made there as well.
constexpr qint64 kCustomer = 1178;
// The customer whose financial summary the stand-in always refuses.
constexpr qint64 kNoSummary = 1008;

// Single quotes keep the literals free of escapes. Every one is replaced, so a value cannot
// contain an apostrophe, and text that does not parse gives an empty object.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

Contact contactOf(const char* text)
{
    return Contact::fromJson(json(text));
}

// Flattened to "label: value" strings, so one comparison covers labels, values, order and the
// absence of further rows.
QStringList infoTexts(const Contact& contact)
{
    QStringList out;
    for (const InfoRow& row : infoRows(contact))
        out << row.label + L(": ") + row.value;
    return out;
}

QStringList engagementTexts(const Contact& contact)
{
    QStringList out;
    for (const LabelledValue& line : engagementLines(contact))
        out << line.label + L(": ") + line.value;
    return out;
}

// An editor that answers `saved` and counts its calls.
struct FakeEditor {
    // Static because the screen is handed a plain function without an object. The values therefore
    // outlive a test, and init() sets them back.
    static inline int calls = 0;
    static inline bool saved = false;
    // Finishes without waiting for anything, so edit() goes straight on with the answer. The
    // widget and the contact are ignored.
    static QCoro::Task<bool> open(QWidget*, Contact)
    {
        ++calls;
        co_return saved;
    }
};

}  // namespace

class CustomerDetailTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

    // Returns a bool so that callers can put it in QVERIFY and stop their own test.
    bool signIn(const QString& email = test::kDemoEmail, const QString& password = test::kDemoPassword)
    {
        if (!test::resetAndSignIn(m_server, email, password))
            return false;
        test::runTask(i18n::L10n::instance().setLanguage(L("en")));
        // Last, so that the requests of the sign-in are not counted by the tests.
        m_server.control(L("clear-requests"));
        return true;
    }

    // The page of `contactId` in a window, its first load ended.
    CustomerDetailScreen* shownPage(QWidget* window, qint64 contactId)
    {
        // The window must have a layout already. Adding the page to it makes the page the window's
        // child, so it is deleted with the window and not by the caller.
        auto* page = new CustomerDetailScreen(contactId, window);
        window->layout()->addWidget(page);
        page->show();
        // Gives up after five seconds with null, which callers check before they use the page. A
        // load that ended in an error counts as ended too.
        if (!QTest::qWaitFor([page] { return !page->state()->loading(); }, 5000))
            return nullptr;
        return page;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Makes local time equal UTC on any machine, so that 14:07Z can be expected as "14:07".
        // tzset() makes the C library take up the new value.
        qputenv("TZ", "UTC");
        tzset();
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    }

    void init()
    {
        QVERIFY(signIn());
        // The editor is set for the screen class as a whole, so it is in place before any page is
        // built.
        CustomerDetailScreen::setContactEditor(&FakeEditor::open);
        FakeEditor::calls = 0;
        FakeEditor::saved = false;
    }

    // Runs after a failed test as well, so the fake does not stay behind.
    void cleanup() { CustomerDetailScreen::setContactEditor({}); }

    void infoRowsShowOnlyValues_data()
    {
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QStringList>("rows");
        // An empty text and a lifetime value of 0 both count as nothing to show; so does a
        // negative value or one that cannot be read as a number.
        QTest::newRow("nothing to show") << "{'id':1,'mobile':'','lifetime_value':0}" << QStringList();
        QTest::newRow("negative value") << "{'id':1,'lifetime_value':-5}" << QStringList();
        QTest::newRow("text that is no number") << "{'id':1,'lifetime_value':'lots'}" << QStringList();
        // A number sent as text is read like a number: '1234.5' gets a thousands separator and two
        // decimals, 1,234.50.
        QTest::newRow("value as text") << "{'id':1,'lifetime_value':'1234.5'}" << QStringList{"LTV: 1,234.50 AMD"};
        // The keys are deliberately out of step with the expected rows: the order comes from
        // infoRows, not from the record.
        QTest::newRow("in order") << "{'id':1,'notes':'VIP','city':'Gyumri','mobile':'+37491','email':'a@b.am',"
                                     "'assigned_first_name':'Anna','lifetime_value':1234.5}"
                                  << QStringList{"Mobile: +37491", "Email: a@b.am", "LTV: 1,234.50 AMD", "City: Gyumri",
                                                 "Assigned to: Anna", "Notes: VIP"};
    }

    void infoRowsShowOnlyValues()
    {
        QFETCH(QString, contact);
        QFETCH(QStringList, rows);
        // The temporary UTF-8 bytes live until the end of this statement, and contactOf has parsed
        // them by then.
        QCOMPARE(infoTexts(contactOf(contact.toUtf8().constData())), rows);
    }

    void engagement_data()
    {
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QStringList>("lines");
        // A last contact that is no date gives no line at all, rather than the raw text.
        QTest::newRow("nothing") << "{'id':1,'last_contacted_at':'someday'}" << QStringList();
        // One known consent is enough to show all three; those missing from the record read as
        // "No".
        QTest::newRow("one consent brings all three") << "{'id':1,'sms_consent':true}"
                                                      << QStringList{"Email consent: No", "SMS consent: Yes",
                                                                     "Phone consent: No"};
        // 'TRUE' is read without regard to case, and the number 2 counts as yes. A null is "No".
        QTest::newRow("loose forms, null included") << "{'id':1,'email_consent':'TRUE','sms_consent':null,'phone_consent':2}"
                                                    << QStringList{"Email consent: Yes", "SMS consent: No",
                                                                   "Phone consent: Yes"};
        // Without any consent key the three consent lines stay away, so two lines remain.
        QTest::newRow("score and last contact") << "{'id':1,'lead_score':'42','last_contacted_at':'2025-03-05T14:07:00Z'}"
                                                << QStringList{"Lead score: 42", "Last contacted: Mar 5 14:07"};
    }

    void engagement()
    {
        QFETCH(QString, contact);
        QFETCH(QStringList, lines);
        QCOMPARE(engagementTexts(contactOf(contact.toUtf8().constData())), lines);
    }

    void financialFiguresAreInAmd()
    {
        const QList<LabelledValue> figures = financialFigures(json("{'total_debit':'1500','total_payment':1000.5}"));
        // All four figures come back even when the record has only two. The balance is read and
        // not computed: 1500 less 1000.5 would be 499.50, yet a missing balance shows 0.00.
        QCOMPARE(figures.size(), 4);
        QCOMPARE(figures[0].value, L("1,500.00 AMD"));
        QCOMPARE(figures[1].value, L("1,000.50 AMD"));
        QCOMPARE(figures[3], (LabelledValue{L("Balance"), L("0.00 AMD")}));
    }

    void recordRows_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<RecordRowText>("text");
        // Without a number the id stands in as "#17", and a missing status reads as pending.
        QTest::newRow("no number") << "{'id':17}" << RecordRowText{L("#17"), QString(), L("pending")};
        // The parts run day, total, amount. The total comes as text and the amount as a number,
        // and both are formatted alike.
        QTest::newRow("both amounts") << "{'id':1,'order_number':'ORD-1','total_amount':'1200','amount':300,"
                                         "'created_at':'2025-03-05T10:00:00Z','status':'paid'}"
                                      << RecordRowText{L("ORD-1"), L("Mar 5 · 1,200.00 AMD · 300.00 AMD"), L("paid")};
        // The row's currency replaces the AMD used when none is given.
        QTest::newRow("in the row's currency") << "{'id':2,'transaction_number':'TX-9','amount':'99.5','currency':'USD'}"
                                               << RecordRowText{L("TX-9"), L("99.50 USD"), L("pending")};
        // A numeric request number becomes plain text without separators or decimals, and a null
        // total is left out.
        QTest::newRow("a number as a number") << "{'id':3,'request_number':1042,'total_amount':null}"
                                              << RecordRowText{L("1042"), QString(), L("pending")};
    }

    void recordRows()
    {
        QFETCH(QString, row);
        QFETCH(RecordRowText, text);
        QCOMPARE(recordRowText(json(row.toUtf8().constData())), text);
    }

    void activityRows()
    {
        // With a description present the activity type is not shown. The time of day is, unlike in
        // the record rows, which stop at the day.
        QCOMPARE(activityRowText(json("{'description':'Paid','activity_type':'x','entity_number':'ORD-1',"
                                      "'user_first_name':'Anna','created_at':'2025-03-05T14:07:00Z'}")),
                 (RecordRowText{L("Paid"), L("ORD-1 · Anna · Mar 5 14:07"), QString()}));
        QCOMPARE(activityRowText(json("{'activity_type':'order_created'}")).title, L("order_created"));
        QCOMPARE(activityRowText(json("{}")), RecordRowText{});
    }

    void theLoadAsksInOrder()
    {
        // No screen is needed: the state loads on its own and can be checked without widgets.
        CustomerDetailState state(kCustomer);
        test::runTask(state.load());
        QVERIFY(state.customer());
        QCOMPARE(state.customer()->id, kCustomer);
        QVERIFY(state.summary());
        QVERIFY(!state.error());
        QStringList paths;
        for (const QJsonObject& request : test::requestLog(m_server))
            paths << request.value(L("path")).toString();
        // Only the first two requests are compared, contact and then summary. Whatever else the
        // load asks for may follow without failing the test.
        QCOMPARE(paths.mid(0, 2), (QStringList{L("/api/v1/contacts/1178"),
                                               L("/api/v1/customer-interactions/transactions/customer-summary/1178")}));
    }

    void aFailedSummaryLeavesThePageWithoutTheFinancialCard()
    {
        auto window = test::makeWindow({1200, 800});
        // shownPage adds the page through the window's layout, so one has to be installed first.
        // The window owns it.
        new QVBoxLayout(window.get());
        CustomerDetailScreen* page = shownPage(window.get(), kNoSummary);
        QVERIFY(page);
        // A refused summary is not an error of the page: error stays empty and the tabs are shown,
        // just without the card.
        QVERIFY(!page->state()->error());
        QVERIFY(!page->state()->summary());
        QVERIFY(page->tabBar()->isVisible());
        QVERIFY(page->tabView(0));
        QVERIFY(!page->tabView(0)->findChild<QWidget*>(L("financialCard")));
        QVERIFY(page->tabView(0)->findChild<QWidget*>(L("infoCard")));

        // The counter-check: with a summary the card is found under the same object name, so its
        // absence above is not due to a wrong name.
        CustomerDetailScreen* full = shownPage(window.get(), kCustomer);
        QVERIFY(full && full->tabView(0)->findChild<QWidget*>(L("financialCard")));
        QCOMPARE(full->findChild<QLabel*>(L("customerTitle"))->text(), full->state()->customer()->fullName());
    }

    void aFailedFirstLoadShowsRetryWithoutTabs_data()
    {
        QTest::addColumn<qint64>("contactId");
        QTest::addColumn<bool>("planted");
        QTest::addColumn<QString>("error");
        QTest::newRow("no such contact") << qint64(999999) << false << "Contact not found";
        // A key: its text is read once the test's language is in force.
        QTest::newRow("an answer without a contact") << kCustomer << true << "common.error";
    }

    void aFailedFirstLoadShowsRetryWithoutTabs()
    {
        QFETCH(qint64, contactId);
        QFETCH(bool, planted);
        QFETCH(QString, error);
        // Reports success but has an array where the contact belongs, so the load has to fail on
        // the content and not on the status.
        if (planted)
            test::plantAnswer(m_server, L("/contacts/%1").arg(contactId), {{L("success"), true}, {L("data"), QJsonArray()}});
        auto window = test::makeWindow({1200, 800});
        new QVBoxLayout(window.get());
        CustomerDetailScreen* page = shownPage(window.get(), contactId);
        QVERIFY(page);
        if (error.startsWith(L("common.")))
            error = i18n::tr(error);
        QCOMPARE(page->findChild<QLabel*>(L("customerError"))->text(), error);
        QVERIFY(!page->tabBar()->isVisible());
        QVERIFY(!page->findChild<QToolButton*>(L("customerEdit"))->isVisible());
        QVERIFY(!page->tabView(0));
        auto* retry = page->findChild<QPushButton*>(L("customerRetry"));
        QVERIFY(retry->isVisible());
        // Leaves the retry as the one load that is counted below.
        m_server.control(L("clear-requests"));
        retry->click();
        QTRY_VERIFY(!page->state()->loading());
        QCOMPARE(test::requestsTo(m_server, L("/api/v1/contacts/%1").arg(contactId)).size(), 1);
        // The planted answer is spent on the first load, so the retry gets the real contact and
        // the tabs appear. The unknown id fails again and they stay hidden.
        QCOMPARE(page->tabBar()->isVisible(), planted);
    }

    void editNeedsTheRight_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("shown");
        QTest::newRow("with customers.edit") << test::kDemoEmail << test::kDemoPassword << true;
        QTest::newRow("without") << "manager@orvo.example" << "manager1234" << false;
    }

    void editNeedsTheRight()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, shown);
        QVERIFY(signIn(email, password));
        auto window = test::makeWindow({1200, 800});
        new QVBoxLayout(window.get());
        // Built by hand instead of with shownPage, which returns after the load, too late for the
        // check that the button is hidden during it.
        auto* page = new CustomerDetailScreen(kCustomer, window.get());
        window->layout()->addWidget(page);
        page->show();
        // Absent while the first load runs.
        QVERIFY(!page->findChild<QToolButton*>(L("customerEdit"))->isVisible());
        QTRY_VERIFY(!page->state()->loading());
        // An account without the edit right may be refused the contact as well. The load then ends
        // in an error, which is accepted only where no button is expected.
        if (!page->state()->error())
            QCOMPARE(page->findChild<QToolButton*>(L("customerEdit"))->isVisible(), shown);
        else
            QVERIFY(!shown);
    }

    void anEditReloadsOnlyWhenSaved_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("loads");
        QTest::newRow("saved") << true << 1;
        QTest::newRow("cancelled") << false << 0;
    }

    void anEditReloadsOnlyWhenSaved()
    {
        QFETCH(bool, saved);
        QFETCH(int, loads);
        auto window = test::makeWindow({1200, 800});
        new QVBoxLayout(window.get());
        CustomerDetailScreen* page = shownPage(window.get(), kCustomer);
        QVERIFY(page);
        // A tab other than the first, so that the last check can tell whether the reload kept it.
        page->tabBar()->setCurrentIndex(2);
        FakeEditor::saved = saved;
        m_server.control(L("clear-requests"));
        // Called directly, without the button; the fake editor answers at once with `saved`.
        test::runTask(page->edit());
        QCOMPARE(FakeEditor::calls, 1);
        QTRY_VERIFY(!page->state()->loading());
        // The end of a reload, or of nothing: the ping marks it in the log.
        test::runTask(ApiClient::instance().get(L("/app/ping")));
        // A saved edit reads the contact once more, a cancelled one not at all.
        QCOMPARE(test::requestsTo(m_server, L("/api/v1/contacts/1178")).size(), loads);
        QCOMPARE(page->tabBar()->currentIndex(), 2);
    }

    void aNewerLoadWins()
    {
        CustomerDetailState state(kCustomer);
        // Applies to the next matching request, so the first load is slowed and the second is not.
        test::controlOk(m_server, L("delay-next"), {{L("ms"), 700}, {L("path"), L("/contacts/1178")}});
        // Kept and not awaited: the load starts now and stays under way while the second one runs.
        QCoro::Task<> slow = state.load();
        // The slow request must have arrived before the answer is planted and the second load
        // starts; otherwise the delay or the answer could go to the wrong one.
        QTRY_COMPARE(test::requestsTo(m_server, L("/api/v1/contacts/1178")).size(), 1);
        // The newer load is answered at once, with a name of its own; the slow one with the seed's.
        test::plantAnswer(m_server, L("/contacts/1178"), {{L("success"), true}, {L("data"), json("{'id':1178,'first_name':'Newer'}")}});
        test::runTask(state.load());
        QCOMPARE(state.customer()->firstName, L("Newer"));
        // Lets the older load finish last. Its answer must be dropped, so the name stays "Newer".
        test::runTask(std::move(slow));
        QCOMPARE(state.customer()->firstName, L("Newer"));
        // The outdated load must not leave the state marked as loading either.
        QVERIFY(!state.loading());
    }
};

// Defines main(), so this file is built as a test program of its own.
QTEST_MAIN(CustomerDetailTest)
#include "test_customer_detail.moc"
