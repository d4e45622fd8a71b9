// The company's account pages: how the subscription, its cards and the plans are read with their
// fallbacks, the plan change, the cancellation and the card removal against the stand-in, and
// the texts of the invoice and ticket rows.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "screen_window.h"
#include "task_runner.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/admin/billing_lists.h"
#include "screens/admin/billing_records.h"
#include "screens/admin/billing_screen.h"
#include "screens/admin/billing_state.h"
#include "screens/admin/invoices_screen.h"
#include "screens/admin/support_tickets_screen.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/json_rows_model.h"
#include "widgets/list/responsive_table.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/pill.h"
#include "widgets/views/status_pills.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {

const QString kPlans = QStringLiteral("/api/v1/billing/plans");

// Text that does not parse gives an empty object, not an error, so a typing mistake in a literal
// behaves like an answer without fields. Takes raw text; the QByteArray pieces joined further down
// convert to it implicitly.
QJsonObject object(const char* json) { return QJsonDocument::fromJson(json).object(); }

}  // namespace

// The server is started once and shared by the tests, while the window lives for one test or one
// data row. What a test changes on the server therefore has to be put back by init(), not by the
// test itself.
class BillingTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Page, dialog and message lookups start from this window. The tests keep plain pointers into
    // it, which end with cleanup().
    std::unique_ptr<QWidget> m_window;

    // Shows the page and gives its first load up to five seconds to finish. Tests that go on to
    // count requests rely on being past that load.
    BillingScreen* openBilling()
    {
        auto* screen = test::showInWindow<BillingScreen>(m_window, {1100, 800});
        (void)QTest::qWaitFor([screen] { return !screen->state()->loading(); }, 5000);
        // Has to come after the wait: cleared earlier, the log would still receive the page's own
        // first GET of /billing/me, and the tests expecting exactly one reload would count two.
        test::controlOk(m_server, "clear-requests");
        return screen;
    }

    // A label that is missing and one that is hidden both read as an empty string. Comparing with
    // QString() therefore checks that a line is not on show, whatever text the hidden label still
    // holds.
    QString label(const char* name) const
    {
        auto* found = m_window->findChild<QLabel*>(QString::fromLatin1(name));
        return found && found->isVisible() ? found->text() : QString();
    }

private Q_SLOTS:
    // A failure here makes Qt Test skip the test functions, so none of them runs without a server.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    // Qt Test calls this before each data row too. The default variant is put back because
    // pageShowsTheAccount() leaves the server on another one, and the log is emptied last so that
    // the reset's own requests are not counted.
    void init()
    {
        QVERIFY(test::resetInEnglish(m_server));
        test::controlOk(m_server, "billing", {{"variant", "default"}});
        test::controlOk(m_server, "clear-requests");
    }

    // Runs after a failed test as well, since a failed check merely returns from the test
    // function. An open dialog or a half-finished page thus does not reach the next test.
    void cleanup() { m_window.reset(); }

    // The order of the fallbacks, one row for each case. The plan's name is display_name, then
    // plan_key, then a dash; the status is the subscription's, then the company's, then "trial";
    // the price falls back to 0.00, AMD and month, each part on its own.
    void accountFallbacks_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("trialEnds");  // ISO, empty: no trial line
        // The subscription key is absent here and null in the next row; both must read as no
        // subscription.
        QTest::newRow("no subscription, company status")
            << object(R"({"success":true,"company":{"subscription_status":"past_due"}})") << "—" << "past_due"
            << "0.00 AMD / month" << "";
        QTest::newRow("nothing at all") << object(R"({"success":true,"subscription":null,"company":null})") << "—"
                                        << "trial" << "0.00 AMD / month" << "";
        // A null counts as missing, field by field: the name falls to "starter", the status to the
        // company's "active", the currency to AMD and the cycle to month. The amount arrives as
        // the text "9900" and still reads as 9,900.00.
        QTest::newRow("plan key, nulls fall back")
            << object(R"({"subscription":{"display_name":null,"plan_key":"starter","status":null,"price_amount":"9900",
                          "currency":null,"billing_cycle":null},"company":{"subscription_status":"active"}})")
            << "starter" << "active" << "9,900.00 AMD / month" << "";
        // Currency and cycle come from the subscription here, giving "USD / year", while the trial
        // end is taken from the company because the subscription has none.
        QTest::newRow("trial end only on the company")
            << object(R"({"subscription":{"display_name":"Starter","status":"trial","price_amount":9900,"currency":"USD",
                          "billing_cycle":"year"},"company":{"trial_ends_at":"2027-01-15T00:00:00Z"}})")
            << "Starter" << "trial" << "9,900.00 USD / year" << "2027-01-15T00:00:00Z";
        // Both dates are present and differ, 1 February against 15 January, so the row shows which
        // one wins.
        QTest::newRow("the subscription's trial end first")
            << object(R"({"subscription":{"trial_ends_at":"2027-02-01T00:00:00Z"},"company":{"trial_ends_at":"2027-01-15T00:00:00Z"}})")
            << "—" << "trial" << "0.00 AMD / month" << "2027-02-01T00:00:00Z";
        // "soon" is no date: the account then has no trial end at all, and the rest is read as
        // usual.
        QTest::newRow("an unreadable trial end") << object(R"({"subscription":{"trial_ends_at":"soon"}})") << "—" << "trial"
                                                 << "0.00 AMD / month" << "";
    }
    void accountFallbacks()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QString, plan);
        QFETCH(QString, status);
        QFETCH(QString, price);
        QFETCH(QString, trialEnds);
        const billing::Account account = billing::Account::read(answer);
        QCOMPARE(account.planName, plan);
        QCOMPARE(account.status, status);
        QCOMPARE(account.price, price);
        // Compares optionals, so a missing date and a wrong date are told apart. The expected text
        // goes through asDate() too, which keeps both sides in the same form.
        QCOMPARE(account.trialEnds, trialEnds.isEmpty() ? std::optional<QDateTime>() : asDate(QJsonValue(trialEnds)));
    }

    // Numbers may come as text and flags as numbers: id "4" reads as 4, month "07" as 7,
    // is_default 1 as true, and month 3.0 with year "2026" as 3/2026. An entry that is not an
    // object is skipped, but an object with hardly any fields still makes a card.
    void cardsAreReadTolerantly()
    {
        const billing::Account account = billing::Account::read(object(R"({"payment_methods":[
            {"id":"4","card_brand":"Visa","card_last4":"4242","cardholder_name":"Anna","card_exp_month":"07","card_exp_year":2027,"is_default":1},
            "not a card",
            {"id":5,"card_last4":"1234","card_exp_month":3.0,"card_exp_year":"2026"},
            {"card_brand":null}]})"));
        // Four entries less the plain string. The size is checked first because the indexes below
        // depend on it.
        QCOMPARE(account.cards.size(), 3);
        QCOMPARE(account.cards[0].id, 4);
        QCOMPARE(account.cards[0].title, QStringLiteral("Visa •••• 4242"));
        QCOMPARE(account.cards[0].subtitle, QStringLiteral("Anna · 7/2027"));
        QVERIFY(account.cards[0].isDefault);
        QCOMPARE(account.cards[1].title, QStringLiteral("Card •••• 1234"));
        // Without a cardholder the separator goes too, leaving just the expiry.
        QCOMPARE(account.cards[1].subtitle, QStringLiteral("3/2026"));
        QVERIFY(!account.cards[1].isDefault);
        // A null brand becomes "Card". With no last digits the title still ends in the dots and a
        // space.
        QCOMPARE(account.cards[2].title, QStringLiteral("Card •••• "));
    }

    // Covers two choices: which key holds the list, and which field names a plan. The name is
    // display_name, then plan_name, then plan_key, then empty.
    void plansAreReadFromEitherKey_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QStringList>("names");
        // Five entries give four names: the string "x" is dropped, while the empty object stays as
        // a plan with an empty name. The first entry carries all three name fields, so "Starter"
        // proves that display_name goes first.
        const char* plans = R"([{"display_name":"Starter","plan_name":"s","plan_key":"starter"},"x",
                               {"plan_name":"Enterprise","plan_key":"enterprise"},{"plan_key":"custom"},{}])";
        const QStringList all{"Starter", "Enterprise", "custom", ""};
        QTest::newRow("under data") << object(QByteArray(R"({"data":)") + plans + "}") << all;
        QTest::newRow("under plans") << object(QByteArray(R"({"plans":)") + plans + "}") << all;
        QTest::newRow("data null, under plans") << object(QByteArray(R"({"data":null,"plans":)") + plans + "}") << all;
        // An empty list under data is an answer in itself, so plans is not looked at. The row
        // above differs in that data is null, which counts as absent.
        QTest::newRow("data first") << object(QByteArray(R"({"data":[],"plans":)") + plans + "}") << QStringList();
        QTest::newRow("none") << object(R"({"success":true})") << QStringList();
        // An object under data is not taken for a single plan; the result is an empty list.
        QTest::newRow("not a list") << object(R"({"data":{"plan_key":"x"}})") << QStringList();
    }
    void plansAreReadFromEitherKey()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QStringList, names);
        QStringList read;
        for (const billing::Plan& plan : billing::readPlans(answer))
            read << plan.name;
        QCOMPARE(read, names);
    }

    // Three accounts pass through the same open page, so this checks the redrawing after a reload
    // as well as the first drawing. The trial line has to appear with the second account, and the
    // card list has to give way to its placeholder with the third.
    void pageShowsTheAccount()
    {
        BillingScreen* screen = openBilling();
        QCOMPARE(label("planName"), QStringLiteral("Business"));
        QCOMPARE(label("planPrice"), QStringLiteral("Plan: 29,000.00 AMD / month"));
        // Empty means that the line is not visible, see label().
        QCOMPARE(label("trialEnds"), QString());
        QCOMPARE(screen->findChild<Pill*>("subscriptionStatus")->label(), QStringLiteral("Active"));
        QCOMPARE(screen->findChildren<QWidget*>("paymentCard").size(), 2);
        QCOMPARE(screen->findChildren<Pill*>("defaultCard").size(), 1);
        QCOMPARE(screen->findChildren<Pill*>("defaultCard").first()->label(), QStringLiteral("★"));
        // The mark on the default card is a bare star; the status pills' dot would be wrong beside
        // it.
        QVERIFY(!screen->findChildren<Pill*>("defaultCard").first()->hasDot());

        test::controlOk(m_server, "billing", {{"variant", "company-trial"}});
        // Runs the load to its end before the labels are read, so plain comparisons are enough
        // from here on.
        test::runTask(screen->state()->load());
        QCOMPARE(label("planName"), QStringLiteral("starter"));
        // Built with the app's own date formatter, so the test does not fix a date format, just
        // the text in front and the day shown.
        QCOMPARE(label("trialEnds"), QStringLiteral("Trial ends: ")
                                         + i18n::fmtDate(*asDate(QJsonValue(QStringLiteral("2027-01-15T00:00:00Z")))));

        test::controlOk(m_server, "billing", {{"variant", "bare"}});
        test::runTask(screen->state()->load());
        QCOMPARE(label("planName"), QStringLiteral("—"));
        QCOMPARE(label("planPrice"), QStringLiteral("Plan: 0.00 AMD / month"));
        QCOMPARE(label("noCard"), QStringLiteral("No card attached"));
    }

    // Follows a plan change from the sheet to the reloaded page. The page starts on "Business", so
    // "Starter" can appear there only after the change has been stored and the account read again.
    void planChangeSendsTheChosenKey()
    {
        BillingScreen* screen = openBilling();
        test::controlOk(m_server, "billing", {{"plans", "plans"}});
        // Started without waiting: the task stays suspended until the sheet is answered, and that
        // click comes from this same function. Running it to its end here would never reach the
        // click.
        spawn(screen->changePlan());
        ModalLayer* sheet = test::awaitDialog(m_window.get());
        QVERIFY(sheet);
        const QList<ClickableRow*> rows = sheet->findChildren<ClickableRow*>("planRow");
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[2]->findChild<ElidedLabel*>("planName")->fullText(), QStringLiteral("Enterprise"));
        // The amount and cycle are formatted as on the page itself, but without its "Plan: " in
        // front.
        QCOMPARE(rows[2]->findChild<ElidedLabel*>("planPrice")->fullText(), QStringLiteral("790,000.00 AMD / year"));
        QTest::mouseClick(rows[0], Qt::LeftButton);
        // The reload follows the change request, so once it is in the log the POST is there too,
        // and first() below has an entry to return.
        QTRY_COMPARE(test::sent(m_server, "GET", "/billing/me").size(), 1);
        QTRY_COMPARE(label("planName"), QStringLiteral("Starter"));
        QCOMPARE(test::sent(m_server, "POST", "/subscription/change-plan").first().value("body").toObject(),
                 (QJsonObject{{"plan_key", "starter"}}));
    }

    // No plans: no sheet and no message. A plan without a key can be chosen but sends nothing.
    void plansWithoutChoiceSendNothing()
    {
        BillingScreen* screen = openBilling();
        test::controlOk(m_server, "billing", {{"plans", "none"}});
        // With no plans there is nothing to answer, so the task ends by itself and can simply be
        // run through.
        test::runTask(screen->changePlan());
        QVERIFY(!ModalLayer::topmost(m_window.get()));
        QCOMPARE(test::snackText(m_window.get()), QString());

        // The planted plan has a name and a price but no plan_key, so its row can be clicked and
        // yet gives nothing to send.
        test::plantAnswer(m_server, kPlans, object(R"({"success":true,"data":[{"display_name":"Custom","price_amount":1}]})"));
        // Kept in a variable, not spawned, so that the test can click the row first and then run
        // the task to its end. After that the task has no request left to send, which makes the
        // zero counts below meaningful.
        QCoro::Task<> changing = screen->changePlan();
        ModalLayer* sheet = test::awaitDialog(m_window.get());
        QVERIFY(sheet);
        QTest::mouseClick(sheet->findChild<ClickableRow*>("planRow"), Qt::LeftButton);
        test::runTask(std::move(changing));
        QVERIFY(!ModalLayer::topmost(m_window.get()));
        test::runTask(ApiClient::instance().ping());  // marks the end of the log
        QCOMPARE(test::sent(m_server, "POST", "/subscription/change-plan").size(), 0);
        QCOMPARE(test::sent(m_server, "GET", "/billing/me").size(), 0);

        // A failing plans request is a message.
        m_server.control("fail-next", {{"status", 500}, {"path", "/billing/plans"},
                                       {"body", QJsonObject{{"success", false}, {"error", "Plans are away"}}}});
        // The failure is set for the plans request, the first step of the change, so no sheet may
        // open and the server's own error text is what the user reads.
        test::runTask(screen->changePlan());
        QCOMPARE(test::snackText(m_window.get()), QStringLiteral("Plans are away"));
        QVERIFY(!ModalLayer::topmost(m_window.get()));
    }

    // The reason is sent trimmed: "  Too expensive \n" goes out as "Too expensive". With nothing
    // typed the key is still sent, holding an empty string.
    void cancellationSendsReasonAndChoice_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("immediately");
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("nothing typed") << "" << false << QJsonObject{{"reason", ""}, {"immediate", false}};
        QTest::newRow("reason, at once") << "  Too expensive \n" << true
                                         << QJsonObject{{"reason", "Too expensive"}, {"immediate", true}};
    }
    // Fills in the dialog, confirms, and compares the whole request body, so an extra or missing
    // key fails as well as a wrong value.
    void cancellationSendsReasonAndChoice()
    {
        QFETCH(QString, typed);
        QFETCH(bool, immediately);
        QFETCH(QJsonObject, body);
        BillingScreen* screen = openBilling();
        spawn(screen->cancelSubscription());
        ModalLayer* dialog = test::awaitDialog(m_window.get());
        QVERIFY(dialog);
        auto* reason = dialog->findChild<QPlainTextEdit*>("cancelReason");
        TRY_FOCUS(reason);
        // Inserted as text, not typed key by key, so the row's spaces and line break arrive
        // exactly as written.
        reason->insertPlainText(typed);
        // Checked before the row's value is set: ending the subscription at once must be the
        // user's own choice, never the preset one.
        QVERIFY(!dialog->findChild<QCheckBox*>("cancelImmediately")->isChecked());
        dialog->findChild<QCheckBox*>("cancelImmediately")->setChecked(immediately);
        QTest::mouseClick(dialog->findChild<QPushButton*>("confirmCancel"), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        // One reload follows a successful cancellation. Waiting for it also ensures that the
        // cancel request is logged before first() is used.
        QTRY_COMPARE(test::sent(m_server, "GET", "/billing/me").size(), 1);
        QCOMPARE(test::sent(m_server, "POST", "/subscription/cancel").first().value("body").toObject(), body);
    }

    // The dialog whose main button cancels the subscription is dismissed with another word: a
    // "Cancel" beside it would read as the same act. Dismissing sends nothing.
    void cancellationDismissesWithClose()
    {
        BillingScreen* screen = openBilling();
        spawn(screen->cancelSubscription());
        ModalLayer* dialog = test::awaitDialog(m_window.get());
        QVERIFY(dialog);
        // Mind the object names: "cancel" is the button that dismisses the dialog, "confirmCancel"
        // the one that cancels the subscription.
        auto* dismiss = dialog->findChild<QPushButton*>("cancel");
        QVERIFY(dismiss);
        QCOMPARE(dismiss->text(), QStringLiteral("Close"));
        QCOMPARE(dialog->findChild<QPushButton*>("confirmCancel")->text(), QStringLiteral("Cancel subscription"));
        QTest::mouseClick(dismiss, Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        test::runTask(ApiClient::instance().ping());  // marks the end of the log
        QVERIFY(test::sent(m_server, "POST", "/subscription/cancel").isEmpty());
    }

    // A refused cancellation keeps the dialog and its reason; nothing is loaded again.
    void refusedCancellationKeepsTheDialog()
    {
        BillingScreen* screen = openBilling();
        spawn(screen->cancelSubscription());
        ModalLayer* dialog = test::awaitDialog(m_window.get());
        QVERIFY(dialog);
        QTest::keyClicks(dialog->findChild<QPlainTextEdit*>("cancelReason"), QStringLiteral("Moving"));
        // Armed after the dialog is open and bound to the cancel path, so that the next request
        // there gets the 409.
        m_server.control("fail-next", {{"status", 409}, {"path", "/subscription/cancel"},
                                       {"body", QJsonObject{{"success", false}, {"error", "An invoice is open"}}}});
        QTest::mouseClick(dialog->findChild<QPushButton*>("confirmCancel"), Qt::LeftButton);
        QTRY_COMPARE(test::snackText(m_window.get()), QStringLiteral("An invoice is open"));
        // The same pointer, not merely some dialog: closing this one and opening another would
        // lose the typed text.
        QCOMPARE(ModalLayer::topmost(m_window.get()), dialog);
        QCOMPARE(dialog->findChild<QPlainTextEdit*>("cancelReason")->toPlainText(), QStringLiteral("Moving"));
        QCOMPARE(test::sent(m_server, "GET", "/billing/me").size(), 0);
    }

    // The button sends the request directly, with no dialog between. The first try is refused and
    // must change nothing on the page; the second shows that the button still works after a
    // failure.
    void cardRemoval()
    {
        BillingScreen* screen = openBilling();
        m_server.control("fail-next", {{"status", 409}, {"path", "/billing/payment-methods/1"},
                                       {"body", QJsonObject{{"success", false}, {"error", "The default card stays"}}}});
        QTest::mouseClick(screen->findChild<QToolButton*>("removeCard1"), Qt::LeftButton);
        QTRY_COMPARE(test::snackText(m_window.get()), QStringLiteral("The default card stays"));
        test::runTask(ApiClient::instance().ping());  // marks the end of the log
        // A refused removal causes no reload, so both cards stay as they were drawn.
        QCOMPARE(test::sent(m_server, "GET", "/billing/me").size(), 0);
        QCOMPARE(screen->findChildren<QWidget*>("paymentCard").size(), 2);

        QTest::mouseClick(screen->findChild<QToolButton*>("removeCard1"), Qt::LeftButton);
        QTRY_COMPARE(test::sent(m_server, "GET", "/billing/me").size(), 1);
        QTRY_COMPARE(screen->findChildren<QWidget*>("paymentCard").size(), 1);
        // Two requests in all, the refused one and the one that succeeded.
        QCOMPARE(test::sent(m_server, "DELETE", "/billing/payment-methods/1").size(), 2);
    }

    // slowPath is the first request the button causes, the one held back while the second press
    // comes. For the plan that is the reading of the list, and the write follows later; for the
    // card it is the DELETE itself.
    void secondPressSendsNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("slowPath");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("Change plan") << "changePlan" << "/billing/plans" << "POST" << "/subscription/change-plan";
        QTest::newRow("card delete") << "removeCard2" << "/billing/payment-methods/2" << "DELETE"
                                     << "/billing/payment-methods/2";
    }
    // A second press while the first one's request is under way opens no second plan sheet and
    // sends nothing more: one write, one reload, no dialog left.
    void secondPressSendsNothing()
    {
        QFETCH(QString, button);
        QFETCH(QString, slowPath);
        QFETCH(QString, method);
        QFETCH(QString, path);
        BillingScreen* screen = openBilling();
        test::controlOk(m_server, "billing", {{"plans", "plans"}});
        // The 300 ms keep the first request unanswered while both clicks are made. Without the
        // delay the second click might come after the work was over and be a rightful new press.
        m_server.control("delay-next", {{"ms", 300}, {"path", slowPath}});
        auto* trigger = screen->findChild<QAbstractButton*>(button);
        QVERIFY(trigger);
        QTest::mouseClick(trigger, Qt::LeftButton);
        QTest::mouseClick(trigger, Qt::LeftButton);
        // Only the plan change opens a sheet, and a row has to be chosen there before its write is
        // sent.
        if (button == QLatin1String("changePlan")) {
            ModalLayer* sheet = test::awaitDialog(m_window.get());
            QVERIFY(sheet);
            QTest::mouseClick(sheet->findChild<ClickableRow*>("planRow"), Qt::LeftButton);
        }
        // This can pass while a second reload is still on its way. The counts are therefore taken
        // again after the ping, when a stray request would have been logged.
        QTRY_COMPARE(test::sent(m_server, "GET", "/billing/me").size(), 1);
        test::runTask(ApiClient::instance().ping());  // marks the end of the log
        // Counts by the full path, hence the prefix. For the plans it shows that the second press
        // did not even read the list again.
        QCOMPARE(test::requestsTo(m_server, "/api/v1" + slowPath).size(), 1);
        QCOMPARE(test::sent(m_server, method, path).size(), 1);
        QCOMPARE(test::sent(m_server, "GET", "/billing/me").size(), 1);
        QVERIFY(!ModalLayer::topmost(m_window.get()));
    }

    // A failure that arrives after the page has gone shows nothing.
    void noMessageAfterLeavingThePage()
    {
        BillingScreen* screen = openBilling();
        // Delay and failure apply to the same request: the 500 comes about 300 ms after the click,
        // when the page is already hidden.
        m_server.control("delay-next", {{"ms", 300}, {"path", "/billing/payment-methods/2"}});
        m_server.control("fail-next", {{"status", 500}, {"path", "/billing/payment-methods/2"}});
        // Proves that the failure did reach the page's state. Without it, an empty message could
        // just mean that the answer had not come yet.
        QSignalSpy failed(screen->state(), &BillingState::message);
        QTest::mouseClick(screen->findChild<QToolButton*>("removeCard2"), Qt::LeftButton);
        screen->hide();
        QVERIFY(failed.wait(5000));
        QCOMPARE(test::snackText(m_window.get()), QString());
        // Gone altogether, the same.
        screen->show();
        m_server.control("delay-next", {{"ms", 300}, {"path", "/billing/payment-methods/2"}});
        m_server.control("fail-next", {{"status", 500}, {"path", "/billing/payment-methods/2"}});
        QTest::mouseClick(screen->findChild<QToolButton*>("removeCard2"), Qt::LeftButton);
        // Deleting a child widget takes it out of its parent, so the window can still be destroyed
        // normally in cleanup(). The request is under way at this moment, and its answer must not
        // touch the deleted page.
        delete screen;
        // Longer than the 300 ms delay, so that the failed answer has had time to arrive before
        // the message is looked for.
        QTest::qWait(400);
        test::runTask(ApiClient::instance().ping());
        QCOMPARE(test::snackText(m_window.get()), QString());
    }

    // Reads the rows from the table's model and from the text functions, for invoices that each
    // lack something: a number, an end date or a successful payment.
    void invoiceRows()
    {
        auto* screen = test::showInWindow<InvoicesScreen>(m_window, {1100, 800});
        QTRY_COMPARE(screen->state()->rows().size(), 5);
        // At 1100 wide the list is shown as a table; the cell checks below need it.
        QVERIFY(screen->listView()->table());
        // No paging in the answer: the header counts the rows.
        QCOMPARE(screen->findChild<QLabel*>("count")->text(), QStringLiteral("  ·  5"));
        JsonRowsModel* model = screen->listView()->table()->model();
        QCOMPARE(model->columns().size(), 5);
        const QList<QJsonObject>& rows = screen->state()->rows();
        // Finds a row by the invoice's id, so the checks do not depend on the order in which the
        // server lists them. It relies on the model keeping the order of the state's rows.
        const auto rowOf = [&](qint64 id) { return int(rows.indexOf(test::rowWithId(rows, id))); };
        // A period needs both ends. With one missing the cell is empty, and the subtitle is the
        // description alone, without a separator.
        QCOMPARE(model->cell(rowOf(14), 1).text, QString());  // only a start date
        QCOMPARE(billing::invoiceSubtitle(rows[rowOf(14)]), QStringLiteral("Business plan, January 2027"));
        const QString period = i18n::fmtShortDate(*asDate(QJsonValue("2026-12-01T00:00:00Z"))) + QStringLiteral(" – ")
                               + i18n::fmtShortDate(*asDate(QJsonValue("2026-12-31T23:59:59Z")));
        QCOMPARE(model->cell(rowOf(13), 1).text, period);
        QCOMPARE(billing::invoiceSubtitle(rows[rowOf(13)]), period + QStringLiteral(" · Business plan, December 2026"));
        // An invoice without a number keeps the bare sign.
        QCOMPARE(model->cell(rowOf(11), 0).text, QStringLiteral("#"));
        QCOMPARE(model->cell(rowOf(11), 3).text, QStringLiteral("12,500.50 AMD"));
        QVERIFY(model->cell(rowOf(11), 3).bold);
        QCOMPARE(model->cell(rowOf(11), 4).text, QStringLiteral("Pending"));
        // a failed payment leaves the invoice unpaid: it reads so, in the error's colour
        QCOMPARE(model->cell(rowOf(12), 4).text, QStringLiteral("Unpaid"));
        QCOMPARE(billing::invoiceStatusStyle(QStringLiteral("failed")).colour, statusPillStyle(QStringLiteral("failed")).colour);
        // The first load sends no query parameters at all.
        QCOMPARE(test::sent(m_server, "GET", "/billing/invoices").first().value("query").toObject(), QJsonObject());
    }

    // The narrow window gives stacked rows instead of a table. Most checks call the text functions
    // directly; the last ones make sure that the rows on screen carry the same text.
    void ticketRows()
    {
        auto* screen = test::showInWindow<SupportTicketsScreen>(m_window, {480, 800});
        QTRY_COMPARE(screen->state()->rows().size(), 3);
        const QList<QJsonObject>& rows = screen->state()->rows();
        const QString lastMessage = i18n::fmtShortDateTime(*asDate(QJsonValue("2026-12-10T17:45:00Z")));
        QCOMPARE(billing::ticketDate(test::rowWithId(rows, 30)), lastMessage);
        QCOMPARE(billing::ticketSubtitle(test::rowWithId(rows, 30)), QStringLiteral("Technical · 0 ✉ · ") + lastMessage);
        // The last message's time is null: the creation time stands in.
        QCOMPARE(billing::ticketDate(test::rowWithId(rows, 29)),
                 i18n::fmtShortDateTime(*asDate(QJsonValue("2026-11-02T10:00:00Z"))));
        // Only a missing time falls back to the creation time. One that is there but unreadable
        // gives no date, although created_at is valid here.
        QCOMPARE(billing::ticketDate(QJsonObject{{"last_message_at", "soon"}, {"created_at", "2026-11-02T10:00:00Z"}}), QString());
        // Category and date are left out together with their separators, but the message count
        // stays, as zero.
        QCOMPARE(billing::ticketSubtitle(QJsonObject{}), QStringLiteral("0 ✉"));
        // A category without a text of its own is shown as the server sent it.
        QCOMPARE(billing::ticketCategory(QJsonObject{{"category", "legal"}}), QStringLiteral("legal"));
        // The row widgets are waited for separately, as the state can hold its rows before the
        // view has built them.
        QTRY_COMPARE(screen->findChildren<QWidget*>("ticketRow").size(), 3);
        QStringList subtitles;
        for (auto* line : screen->findChildren<ElidedLabel*>("ticketRowSubtitle"))
            subtitles << line->fullText();
        QVERIFY(subtitles.contains(QStringLiteral("Technical · 0 ✉ · ") + lastMessage));
    }
};

// Creates the application object that widgets need before the first of them is built.
QTEST_MAIN(BillingTest)
#include "test_billing.moc"
