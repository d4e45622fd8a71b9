// The product, contact and status pickers: what they ask the server and when, which answers they
// keep, and what they give back.

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/pickers/picker_row.h"
#include "widgets/pickers/picker_search.h"
#include "widgets/pickers/pickers.h"
#include "widgets/pickers/product_picker.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace orvo;

namespace {

// Tests the pickers on two levels against one local server, which records each request. The search
// states are driven without a window through setText, start and search; the dialogs are opened as
// tasks, then clicked or typed into. The server runs for the whole class, while a reset and
// sign-in before each test let the exact request counts hold. Pauses and answers need the event
// loop, so tests wait by signal, by polling or by runTask before they read a list. A delay or
// failure must be ordered from the server before the request it is meant for.
const QString kProducts = QStringLiteral("/api/v1/products");
// The server's full path. A search is given only "/contacts", and its request is recorded under
// this one.
const QString kContacts = QStringLiteral("/api/v1/contacts");

// Opens one of the pickers; whether it gave anything.
QCoro::Task<bool> pickSomething(QString which, QWidget* context)
{
    // The pickers give back different types; reducing them to a bool lets one data-driven test
    // cover all three. Both parameters are taken by value, so they live in the coroutine's frame
    // after the caller's own have gone.
    if (which == QLatin1String("product")) {
        auto picking = pickProduct(context);
        const auto picked = co_await std::move(picking);
        co_return picked.has_value();
    }
    if (which == QLatin1String("contact")) {
        auto picking = pickContact(context);
        const auto picked = co_await std::move(picking);
        co_return picked.has_value();
    }
    // Any other name means the status picker. The list is a local of the coroutine and so lasts
    // until the picker has ended.
    const QStringList keys{QStringLiteral("pending")};
    auto picking = pickStatus(context, QStringLiteral("Change status"), keys);
    const auto picked = co_await std::move(picking);
    co_return picked.has_value();
}

// Gives empty text both for a missing entry and for an empty one. Where that difference matters,
// hasSearch is the one to ask.
QString searchOf(const QJsonObject& request)
{
    return request.value(QStringLiteral("query")).toObject().value(QStringLiteral("search")).toString();
}

// Looks for the entry itself: a request with an empty "search" counts as having one.
bool hasSearch(const QJsonObject& request)
{
    return request.value(QStringLiteral("query")).toObject().contains(QStringLiteral("search"));
}

// A search of a dialog with its own query: it keeps the row count of each answer.
class OwnQuerySearch : public PickerSearch {
public:
    using PickerSearch::PickerSearch;
    // -1 means that no answer has been taken yet, which an answer with 0 rows must not look like.
    qsizetype rows = -1;

protected:
    // The base class does the pausing and sending and hands the answer over here. If "data" is not
    // an array, the count is 0.
    void takeAnswer(const QJsonObject& answer) override { rows = answer.value(QStringLiteral("data")).toArray().size(); }
};

}  // namespace

class PickersTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    // A server that does not start fails initTestCase, and Qt Test then runs none of the tests.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init()
    {
        // The sign-in comes first because the lists are refused to accounts without the right to
        // them.
        QVERIFY(test::resetAndSignIn(m_server));
        applyAppTheme(QStringLiteral("light"), false);
    }

    void queries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");  // empty: no "search" entry
        QTest::newRow("empty") << "" << "";
        QTest::newRow("spaces only") << "   " << "";
        QTest::newRow("trimmed") << "  tea " << "tea";
    }

    void queries()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        ProductPickerState products;
        ContactPickerState contacts;
        // queryFor only builds the query; nothing is sent, so the states need no waiting here.
        const QueryMap p = products.queryFor(text);
        const QueryMap c = contacts.queryFor(text);
        QCOMPARE(p.value(QStringLiteral("page")), QStringLiteral("1"));
        QCOMPARE(p.value(QStringLiteral("limit")), QStringLiteral("100"));
        QCOMPARE(c.value(QStringLiteral("limit")), QStringLiteral("20"));
        // Blank text leaves the entry out altogether instead of sending it empty. Reading a
        // missing key gives empty text, so the next comparison serves all three rows.
        QCOMPARE(p.contains(QStringLiteral("search")), !search.isEmpty());
        QCOMPARE(p.value(QStringLiteral("search")), search);
        // Both queries have the same shape: page and limit for blank text, and a third entry for
        // "tea".
        QCOMPARE(c.size(), p.size());
    }

    // A caller's query and pause: one search, with exactly the caller's entries for the last text,
    // once the pause has passed since the last change.
    void theCallersQueryGoesAfterItsPause()
    {
        QString type = QStringLiteral("lead");
        PickerSearchOptions options;
        options.path = QStringLiteral("/contacts");
        // The variable is captured by reference, so the function sees its value at the time of the
        // call. What it returns is the whole query: it trims the text itself and sets its own
        // limit.
        options.query = [&type](const QString& text) {
            return QueryMap{{QStringLiteral("q"), text.trimmed()}, {QStringLiteral("contact_type"), type}, {QStringLiteral("limit"), QStringLiteral("3")}};
        };
        options.debounceMs = 600;
        OwnQuerySearch state(options);
        QCOMPARE(state.debounceMs(), 600);
        QElapsedTimer sinceLastKey;
        // Two changes in a row: the second restarts the pause, so "a" must never reach the server.
        state.setText(QStringLiteral("a"));
        state.setText(QStringLiteral(" an "));
        sinceLastKey.start();
        type = QStringLiteral("customer");  // read when the search goes, not when the text changed
        // The spy is made after the typing, so signals from setText are not in it and the next one
        // marks the start of the search.
        QSignalSpy started(&state, &PickerSearch::changed);
        // 3000 ms is only the upper limit of the wait; the lower bound of the pause is checked by
        // the clock below.
        QVERIFY(started.wait(3000));
        QVERIFY(state.loading());
        // A pause timer may end up to 5 % early (570 ms), and the two clocks are read whole
        // milliseconds apart: a little more than that.
        QVERIFY2(sinceLastKey.elapsed() >= 560, qPrintable(QString::number(sinceLastKey.elapsed())));
        QTRY_VERIFY(!state.loading());
        const QList<QJsonObject> sent = test::requestsTo(m_server, kContacts);
        QCOMPARE(sent.size(), 1);
        // Whole objects are compared, so an extra entry such as "page" would fail as surely as a
        // missing one. "customer" shows that the query was built after the pause.
        QCOMPARE(sent.first().value(QStringLiteral("query")).toObject(),
                 (QJsonObject{{"q", "an"}, {"contact_type", "customer"}, {"limit", "3"}}));
        // The limit of 3 comes back as three rows, which also shows that the override received the
        // answer.
        QCOMPARE(state.rows, 3);  // the answer was taken
        // Without options of its own a search keeps its pause and query.
        ContactPickerState plain;
        QCOMPARE(plain.debounceMs(), PickerSearch::kDebounceMs);
        QCOMPARE(plain.queryFor(QStringLiteral(" x ")), (QueryMap{{"page", "1"}, {"limit", "20"}, {"search", "x"}}));
    }

    void openingSearchesOnceAtOnce()
    {
        ProductPickerState state;
        // start skips the pause: loading is already true when the call returns.
        state.start();
        QVERIFY(state.loading());
        QTRY_VERIFY(!state.loading());
        const QList<QJsonObject> sent = test::requestsTo(m_server, kProducts);
        QCOMPARE(sent.size(), 1);
        // The opening search asks for the plain list, with no "search" entry.
        QVERIFY(!hasSearch(sent.first()));
        QVERIFY(!state.products().isEmpty());
    }

    void quickTypingSendsOneSearchAfterTheLastKey()
    {
        ProductPickerState state;
        state.setText(QStringLiteral("t"));
        state.setText(QStringLiteral("te"));
        state.setText(QStringLiteral("tea"));
        // The two flags follow each other: waiting while the pause runs, loading while a request
        // is out.
        QVERIFY(state.waiting());
        QVERIFY(!state.loading());  // nothing is sent while the pause runs
        // Made after the three changes, so the next signal can only come from the end of the
        // pause.
        QSignalSpy started(&state, &PickerSearch::changed);
        QVERIFY(started.wait());  // the pause has ended: the search starts
        QVERIFY(state.loading());
        QVERIFY(!state.waiting());
        QTRY_VERIFY(!state.loading());
        const QList<QJsonObject> sent = test::requestsTo(m_server, kProducts);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(searchOf(sent.first()), QStringLiteral("tea"));
        // The server matches the category too: a product whose name lacks "tea" is right if it
        // belongs to "Tea".
        for (const Product& product : state.products())
            QVERIFY2(product.name.contains(QStringLiteral("tea"), Qt::CaseInsensitive) || product.categoryName == QStringLiteral("Tea"),
                     qPrintable(product.name));
        QVERIFY(!state.waiting());  // no pause is left to send another
    }

    void pausesSendOneSearchEach()
    {
        ContactPickerState state;
        // Each text rests until its search has been answered.
        state.setText(QStringLiteral("a"));
        // Both flags are needed. During the pause loading is still false, and once the request is
        // out waiting is false, so either one alone could let the next text in too early.
        QTRY_VERIFY(!state.waiting() && !state.loading());
        state.setText(QStringLiteral("an"));
        QTRY_VERIFY(!state.waiting() && !state.loading());
        const QList<QJsonObject> sent = test::requestsTo(m_server, kContacts);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(searchOf(sent[0]), QStringLiteral("a"));
        QCOMPARE(searchOf(sent[1]), QStringLiteral("an"));
    }

    void blankTextSendsNoSearchEntry()
    {
        ContactPickerState state;
        state.setText(QStringLiteral("   "));
        // Polls the server's record and not the state, since the request goes out only after the
        // pause.
        QTRY_COMPARE(test::requestsTo(m_server, kContacts).size(), 1);
        QVERIFY(!hasSearch(test::requestsTo(m_server, kContacts).first()));
    }

    void aSlowOlderAnswerNeverReplacesANewerOne()
    {
        ProductPickerState state;
        // The first search ("coffee") is held back; the second ("tea") answers at once.
        test::runTask(state.search(QStringLiteral("tea")));  // a baseline list
        // The delay hits the next request to this path, so it is ordered after the baseline search
        // and just before "coffee".
        m_server.control(QStringLiteral("delay-next"), {{"path", kProducts}, {"ms", 700}});
        // search sends without a pause. The task is kept and not awaited, so that a second search
        // can overtake it.
        QCoro::Task<> coffee = state.search(QStringLiteral("coffee"));
        // Requests so far are the baseline and "coffee". Without this wait "tea" might arrive
        // first and take the delay meant for the other.
        QTRY_COMPARE(test::requestsTo(m_server, kProducts).size(), 2);  // it is the one held back
        spawn(state.search(QStringLiteral("tea")));
        // Loading ends with the newest search, although the older answer is still on its way.
        QTRY_VERIFY(!state.loading());
        const QList<Product> afterNewer = state.products();
        // Only now is the older search run to its end; comparing before that would prove nothing
        // about its late answer.
        test::runTask(std::move(coffee));  // the slow answer has arrived and been dropped
        // Baseline, "coffee" and "tea": the older request was really made, and only its answer was
        // dropped.
        QCOMPARE(test::requestsTo(m_server, kProducts).size(), 3);
        QCOMPARE(state.products().size(), afterNewer.size());
        for (const Product& product : state.products())
            QVERIFY2(!product.name.contains(QStringLiteral("coffee"), Qt::CaseInsensitive), qPrintable(product.name));
        // A dropped answer must not leave the state loading either.
        QVERIFY(!state.loading());
    }

    void aFailedSearchKeepsTheList()
    {
        ProductPickerState state;
        test::runTask(state.search(QStringLiteral("tea")));
        const qsizetype before = state.products().size();
        // With an empty list, keeping it could not be told from clearing it.
        QVERIFY(before > 0);
        m_server.control(QStringLiteral("fail-next"), {{"path", kProducts}, {"status", 500}});
        test::runTask(state.search(QStringLiteral("coffee")));
        QCOMPARE(state.products().size(), before);
        QVERIFY(!state.loading());
        // The status is 200 and success is true, but "data" is text and not a list. Such an answer
        // counts as a failed search and leaves the products alone.
        m_server.control(QStringLiteral("fail-next"),
                         {{"path", kProducts}, {"status", 200}, {"body", QJsonObject{{"success", true}, {"data", "nonsense"}}}});
        test::runTask(state.search(QStringLiteral("coffee")));
        QCOMPARE(state.products().size(), before);
    }

    void anEmptyAnswerEmptiesTheList()
    {
        ContactPickerState state;
        // No match is a proper answer, not a failure: the list is empty and loading has ended.
        test::runTask(state.search(QStringLiteral("zzzz-nobody")));
        QVERIFY(state.contacts().isEmpty());
        QVERIFY(!state.loading());
    }

    void pickedPrice_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<double>("price");
        // Zero is a sale price like any other and wins over 100. A check for "greater than zero"
        // would wrongly fall back to the full price.
        QTest::newRow("sale price 0 is a price") << QJsonObject{{"id", 1}, {"price", "100"}, {"sale_price", 0}} << 0.0;
        // Null means that there is no sale price, so the normal one counts. Prices may come as
        // text or as numbers.
        QTest::newRow("no sale price") << QJsonObject{{"id", 1}, {"price", "100.50"}, {"sale_price", QJsonValue::Null}} << 100.5;
        QTest::newRow("sale price") << QJsonObject{{"id", 1}, {"price", 100}, {"sale_price", "90"}} << 90.0;
    }

    void pickedPrice()
    {
        QFETCH(QJsonObject, row);
        QFETCH(double, price);
        QCOMPARE(pickedProduct(Product::fromJson(row)).price, price);
    }

    void contactRows_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("mobile first") << QJsonObject{{"id", 7}, {"first_name", "Ani"}, {"mobile", "+37491000000"}, {"email", "a@b.am"}}
                                      << "Ani" << "+37491000000";
        // The contact has a landline, but the line shows the e-mail: "phone" is not used even when
        // there is no mobile.
        QTest::newRow("then e-mail, never the landline") << QJsonObject{{"id", 7}, {"first_name", "Ani"}, {"phone", "010000000"}, {"email", "a@b.am"}}
                                                        << "Ani" << "a@b.am";
        // A contact with only an id still gets a readable name, made from its number, and an empty
        // second line.
        QTest::newRow("nothing at all") << QJsonObject{{"id", 42}} << QStringLiteral("Կոնտակտ №42") << "";
    }

    void contactRows()
    {
        QFETCH(QJsonObject, row);
        QFETCH(QString, name);
        QFETCH(QString, subtitle);
        const Contact contact = Contact::fromJson(row);
        // Id and name are compared together, as the picker gives them back.
        QCOMPARE(PickedContact::fromContact(contact), (PickedContact{contact.id, name}));
        QCOMPARE(contactPickerSubtitle(contact), subtitle);
    }

    void productPickerGivesTheClickedProduct()
    {
        auto window = test::makeWindow({1200, 800});
        auto task = pickProduct(window.get());
        ModalLayer* layer = ModalLayer::topmost(window.get());
        QVERIFY(layer);
        auto* search = layer->findChild<QLineEdit*>(QStringLiteral("pickerSearch"));
        TRY_FOCUS(search);
        QCOMPARE(search->placeholderText(), i18n::tr(QStringLiteral("common.search")));
        // Typed key by key into the real field, so this also goes through the pause and the
        // server.
        QTest::keyClicks(search, QStringLiteral("baklava"));
        // Waiting for exactly one row covers the pause, the answer and the rebuilt list. The row
        // is fetched only afterwards, so that it belongs to the final list.
        QTRY_COMPARE(layer->findChildren<PickerRow*>().size(), 1);
        PickerRow* row = layer->findChildren<PickerRow*>().first();
        QCOMPARE(row->title(), QStringLiteral("Baklava box 500 g"));
        // The price comes first, then the stock. Only the fixed parts are compared, so the amounts
        // on the server may differ.
        QVERIFY(row->subtitle().contains(QStringLiteral(" AMD · ") + i18n::tr(QStringLiteral("warehouse.stock")) + QStringLiteral(": ")));
        // One click on a row chooses it and ends the task; there is no separate confirmation.
        QTest::mouseClick(row, Qt::LeftButton);
        const std::optional<PickedProduct> picked = test::runTask(std::move(task));
        QVERIFY(picked);
        QCOMPARE(picked->name, QStringLiteral("Baklava box 500 g"));
        QVERIFY(picked->price > 0);
    }

    void cancellingAPickerGivesNothing_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("how");
        // Three pickers in three ways, less the one pair skipped below, make eight rows, named
        // like "product escape".
        for (const char* picker : {"product", "contact", "status"}) {
            for (const char* how : {"cancel", "outside", "escape"}) {
                if (QByteArray(picker) == "status" && QByteArray(how) == "cancel")
                    continue;  // the status choice has no cancel button
                QTest::addRow("%s %s", picker, how) << picker << how;
            }
        }
    }

    void cancellingAPickerGivesNothing()
    {
        QFETCH(QString, picker);
        QFETCH(QString, how);
        auto window = test::makeWindow();
        QCoro::Task<bool> task = pickSomething(picker, window.get());
        ModalLayer* layer = ModalLayer::topmost(window.get());
        QVERIFY(layer);
        // The cancel button is found by its object name, (3, 3) is a corner of the layer beside
        // the dialog, and Escape goes to the focused widget.
        if (how == QLatin1String("cancel"))
            QTest::mouseClick(layer->findChild<QPushButton*>(QStringLiteral("pickerCancel")), Qt::LeftButton);
        else if (how == QLatin1String("outside"))
            QTest::mouseClick(layer, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(test::runTask(std::move(task)), false);
    }

    void contactPickerSearchesContacts()
    {
        auto window = test::makeWindow({1200, 800});
        auto task = pickContact(window.get());
        ModalLayer* layer = ModalLayer::topmost(window.get());
        QTRY_VERIFY(!layer->findChildren<PickerRow*>().isEmpty());
        // The limit of 20 sent with the contacts query also bounds the rows shown.
        QVERIFY(layer->findChildren<PickerRow*>().size() <= 20);
        PickerRow* first = layer->findChildren<PickerRow*>().first();
        // Read before the key is sent, because the row belongs to the dialog that the key closes.
        const QString name = first->title();
        // Sent straight to the row, so this does not depend on where the focus is.
        QTest::keyClick(first, Qt::Key_Return);
        const std::optional<PickedContact> picked = test::runTask(std::move(task));
        QVERIFY(picked);
        QCOMPARE(picked->name, name);
        // The server's contact ids start high enough for this check to catch an id left at 0.
        QVERIFY(picked->contactId >= 1000);
    }

    void statusOptions_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("accent");
        QTest::newRow("translated, coloured") << "completed" << i18n::tr(QStringLiteral("rec.completed")) << false;
        // A key without a translation is shown as it is and gets the accent colour.
        QTest::newRow("no translation: the key") << "on_hold" << "on_hold" << true;
    }

    void statusOptions()
    {
        QFETCH(QString, key);
        QFETCH(QString, label);
        QFETCH(bool, accent);
        // Qualified because this test method has the same name and would hide the free function.
        const QList<ColouredOption> options = orvo::statusOptions({key});
        QCOMPARE(options.size(), 1);
        QCOMPARE(options.first().label, label);
        QCOMPARE(options.first().value, key);
        // The colour itself is not fixed here, only whether it is the accent.
        QCOMPARE(options.first().colour == T::accent(), accent);
    }

    void statusPickerGivesTheChosenKey()
    {
        auto window = test::makeWindow();
        auto task = pickStatus(window.get(), QStringLiteral("Change status"),
                               {QStringLiteral("pending"), QStringLiteral("paid"), QStringLiteral("refunded")});
        ModalLayer* layer = ModalLayer::topmost(window.get());
        // The options stand in the order of the keys passed in, so index 1 is "paid".
        const QList<QWidget*> options = layer->findChildren<QWidget*>(QStringLiteral("choiceOption"));
        QCOMPARE(options.size(), 3);
        QTest::mouseClick(options[1], Qt::LeftButton);
        // The key is given back, not the translated label on the option.
        QCOMPARE(test::runTask(std::move(task)), std::optional<QString>(QStringLiteral("paid")));
    }

    void standInListsNeedTheirPermissions_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("products");
        QTest::addColumn<bool>("contacts");
        QTest::newRow("author") << "demo@orvo.example" << "demo1234" << true << true;
        QTest::newRow("manager") << "manager@orvo.example" << "manager1234" << true << true;
        // This account can sign in but may read neither list, so both answers must report no
        // success.
        QTest::newRow("viewer without rights") << "viewer@orvo.example" << "viewer1234" << false << false;
    }

    void standInListsNeedTheirPermissions()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, products);
        QFETCH(bool, contacts);
        // Signs in by a direct request and passes the token by hand, so the app's own session
        // plays no part.
        const QString token = m_server.postJson(QStringLiteral("/api/v1/auth/login"), {{"email", email}, {"password", password}})
                                  .value(QStringLiteral("token")).toString();
        const QJsonObject p = m_server.getJson(kProducts + QStringLiteral("?search=tea&limit=2"), token);
        const QJsonObject c = m_server.getJson(kContacts + QStringLiteral("?page=2&limit=5"), token);
        // A refused answer has success false or none at all; toBool gives false for both.
        QCOMPARE(p.value(QStringLiteral("success")).toBool(), products);
        QCOMPARE(c.value(QStringLiteral("success")).toBool(), contacts);
        if (products) {
            QCOMPARE(p.value(QStringLiteral("data")).toArray().size(), 2);
            // The total counts all matches, not just the two rows on this page. That is what tells
            // a client that there are more pages.
            QVERIFY(p.value(QStringLiteral("pagination")).toObject().value(QStringLiteral("total")).toInt() > 2);
        }
        if (contacts)
            QCOMPARE(c.value(QStringLiteral("pagination")).toObject().value(QStringLiteral("page")).toInt(), 2);
    }

    void anAnswerAfterClosingIsDropped()
    {
        auto window = test::makeWindow();
        // Holds the answer back long enough for the dialog to close while the request is still
        // out.
        m_server.control(QStringLiteral("delay-next"), {{"path", kProducts}, {"ms", 400}});
        // Set up before the picker opens and on the shared network manager, which outlives the
        // dialog and its search.
        QSignalSpy answered(&ApiClient::instance().network(), &QNetworkAccessManager::finished);
        auto task = pickProduct(window.get());
        // Closing the layer directly ends the task with nothing, just as cancelling does.
        ModalLayer::topmost(window.get())->closeWithoutValue();
        QCOMPARE(test::runTask(std::move(task)), std::nullopt);
        // The late answer arrives at a state that no longer exists.
        QVERIFY(answered.wait());
        // Closing neither repeats the search nor sends another.
        QCOMPARE(test::requestsTo(m_server, kProducts).size(), 1);
    }
};

QTEST_MAIN(PickersTest)
#include "test_pickers.moc"
