// The mailbox administration page against the stand-in: what each user may do (buttons, row
// actions, card menus, the way to the inbox, the rules sheet's controls), the status pill and
// the connection test's lines, the account form's save (warning, refusal kept, cancel, a failed
// record load), the test and delete actions, and the AI rules (the update keeps its description,
// a blank rule is refused, a template replaces typed text).

#include "app_fixture.h"
#include "dialog_probe.h"
#include "screen_window.h"
#include "task_runner.h"

#include "screens/comms/email_account_form_sheet.h"
#include "screens/comms/email_accounts_screen.h"
#include "screens/comms/email_accounts_state.h"
#include "screens/comms/email_rule_form_sheet.h"
#include "screens/comms/email_rules_sheet.h"
#include "api/api_client.h"
#include "utils/spawn.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/editors/rule_template_catalog.h"
#include "widgets/list/responsive_table.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/chip.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace orvo;
using test::inDialog;

namespace {

// These carry the full path, as plantAnswer and requestsTo take it. The sent() helper takes the
// path without the "/api/v1" part, which is why the tests also spell out "/email-accounts".
const QString kAccounts = QStringLiteral("/api/v1/email-accounts");
const QString kRules = QStringLiteral("/api/v1/email/rules");
// The model's columns count from 0. The row's actions come after the text columns 0 to 5 that
// tableCells reads.
constexpr int kActionsColumn = 6;

// The icon names, in order, stand for a row's actions, so comparing the list catches a missing, an
// extra and a moved action alike.
QStringList actionIcons(const TableCell& cell)
{
    QStringList icons;
    for (const CellAction& a : cell.actions)
        icons.append(a.icon);
    return icons;
}

// The message of the confirmation or alert on top of `window` (its reader's text).
QString dialogText(QWidget* window)
{
    // With no dialog open this yields an empty string, so a caller's contains() check fails with a
    // normal test failure instead of following a null pointer. Searching only the topmost layer
    // keeps a form lying beneath the dialog out of it.
    ModalLayer* layer = ModalLayer::topmost(window);
    auto* message = layer ? layer->findChild<QWidget*>(QStringLiteral("confirmMessage")) : nullptr;
    return message ? message->accessibleName() : QString();
}

}  // namespace

class EmailAccountsScreenTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Owns the window and, through it, the page and its dialogs. Pointers to these taken in a test
    // are dead once it is reset or replaced.
    std::unique_ptr<QWidget> m_window;

    // Waits up to five seconds for the first load to end, but ignores the outcome: a load that
    // failed is over too, and one test wants just that. Callers that need rows check for them
    // themselves.
    EmailAccountsScreen* openScreen(QSize size = {1200, 800})
    {
        auto* screen = test::showInWindow<EmailAccountsScreen>(m_window, size);
        (void)QTest::qWaitFor([screen] { return !screen->state()->loading(); }, 5000);
        return screen;
    }

    bool signIn(const QString& who)
    {
        if (who == u"demo")
            return test::resetInEnglish(m_server);
        return test::resetInEnglish(m_server, who + QStringLiteral("@orvo.example"), who + QStringLiteral("1234"));
    }

    // Gives nullptr while the dialog is not there yet. The tests therefore call it again and again
    // inside QTRY_VERIFY or qWaitFor.
    template <typename W>
    W* inWindow(const char* name) { return inDialog<W>(m_window.get(), name); }

    // QTRY_VERIFY cannot be used in a function that returns a value, so the wait is done by hand
    // and a timeout shows as nullptr. Callers verify the result before touching it.
    EmailAccountFormSheet* awaitForm()
    {
        (void)QTest::qWaitFor([this] { return inWindow<EmailAccountFormSheet>("emailAccountForm") != nullptr; }, 5000);
        return inWindow<EmailAccountFormSheet>("emailAccountForm");
    }

    // The new-account form opened by Add, with the label typed and the address typed after a Tab.
    EmailAccountFormSheet* newAccountTyped(EmailAccountsScreen* screen, const QString& email)
    {
        // Emptied before the form opens, so that a caller's count of POST requests starts at zero.
        test::controlOk(m_server, "clear-requests");
        QTest::mouseClick(screen->addButton(), Qt::LeftButton);
        EmailAccountFormSheet* form = awaitForm();
        // The keys are sent only once the opening form has put the focus on the label. A focus
        // change arriving later could take it away from the address, and leaving that field is the
        // very thing the callers test.
        if (!form || !QTest::qWaitFor([form] { return form->labelEdit()->hasFocus(); }, 5000))
            return nullptr;
        QTest::keyClicks(form->labelEdit(), "Gmail box");
        QTest::keyClick(form->labelEdit(), Qt::Key_Tab);
        // The focus stays in the address on return. The caller decides how it is left: Tab fills
        // the servers, Return saves at once.
        QTest::keyClicks(form->emailEdit(), email);
        return form;
    }

private Q_SLOTS:
    // When this fails QtTest skips the other tests, and the server's own message says why.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init() { test::controlOk(m_server, "email-reset"); }

    // QtTest also runs this after a failed check, so a window with open dialogs does not carry
    // over into the next row.
    void cleanup() { m_window.reset(); }

    void statusPill_data()
    {
        QTest::addColumn<QJsonObject>("account");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QRgb>("colour");
        // Activity is judged before the connection: an account switched off shows "Inactive" even
        // though its last status was good.
        QTest::newRow("inactive wins") << QJsonObject{{"is_active", false}, {"connection_status", "connected"}} << "Inactive"
                                       << kNeutralRgb;
        // The active flag is accepted as true, as 1 and as the text "1", as this and the following
        // rows show.
        QTest::newRow("connected") << QJsonObject{{"is_active", "1"}, {"connection_status", "connected"}} << "Connected"
                                   << kSuccessRgb;
        QTest::newRow("error") << QJsonObject{{"is_active", true}, {"connection_status", "error"}} << "Error" << kErrorRgb;
        QTest::newRow("disconnected") << QJsonObject{{"is_active", 1}, {"connection_status", "disconnected"}} << "Disconnected"
                                      << kNeutralRgb;
        // An active account without a status is one whose connection has not been tested.
        QTest::newRow("not yet tested") << QJsonObject{{"is_active", 1}} << "Pending" << kWarningRgb;
        QTest::newRow("an unknown code as itself") << QJsonObject{{"is_active", 1}, {"connection_status", "testing"}} << "testing"
                                                   << kNeutralRgb;
        // A missing flag reads as off, so an empty record ends at "Inactive" and not at "Pending".
        QTest::newRow("missing fields") << QJsonObject{} << "Inactive" << kNeutralRgb;
    }
    void statusPill()
    {
        // The function returns translated text, so the language has to be set before it is called,
        // though no page is opened.
        QVERIFY(test::resetInEnglish(m_server));
        QFETCH(QJsonObject, account);
        QFETCH(QRgb, colour);
        const PillStyle pill = emailAccountStatus(account);
        QTEST(pill.label, "label");
        // The column holds a plain QRgb; QCOMPARE needs the same type on both sides, hence the
        // conversion.
        QCOMPARE(pill.colour, QColor(colour));
    }

    void testLines_data()
    {
        QTest::addColumn<QJsonObject>("result");
        QTest::addColumn<QString>("message");
        QTest::newRow("both ok, success as 1 and \"TRUE\"")
            << QJsonObject{{"imap", QJsonObject{{"success", 1}}}, {"smtp", QJsonObject{{"success", "TRUE"}}}}
            << "IMAP: OK\nSMTP: OK";
        // A protocol the answer says nothing about gets a dash, so the message keeps its two
        // lines.
        QTest::newRow("\"1\", smtp missing") << QJsonObject{{"imap", QJsonObject{{"success", "1"}}}} << "IMAP: OK\nSMTP: —";
        // Here "imap" is text where an object is expected, which is treated like a missing part. A
        // failure with a message has it appended after the word "Error".
        QTest::newRow("an error with its message")
            << QJsonObject{{"imap", "down"}, {"smtp", QJsonObject{{"success", false}, {"message", "Authentication failed"}}}}
            << "IMAP: —\nSMTP: Error — Authentication failed";
    }
    void testLines()
    {
        QVERIFY(test::resetInEnglish(m_server));
        QFETCH(QJsonObject, result);
        QTEST(emailTestMessage(result), "message");
    }

    void whatEachUserMayDo_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("inbox");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<bool>("rulesManaged");
        // These icons and the menu entries edit, rules, test and delete name the same four actions
        // in the same order: icons in the wide table, entries on the narrow cards. A change to the
        // rights has to show in both lists.
        const QStringList all{"edit", "smart_toy", "cell_tower", "delete_outline"};
        QTest::newRow("everything") << "demo" << true << true << all << QStringList{"edit", "rules", "test", "delete"} << true;
        QTest::newRow("integrations.manage only") << "mailboxadmin" << true << false << all
                                                  << QStringList{"edit", "rules", "test", "delete"} << true;
        QTest::newRow("email.view only") << "mailboxreader" << false << true << QStringList{"smart_toy"} << QStringList{"rules"}
                                         << false;
        // Neither right leaves the page without buttons, row actions and menus.
        QTest::newRow("neither") << "viewer" << false << false << QStringList{} << QStringList{} << false;
    }
    void whatEachUserMayDo()
    {
        QFETCH(QString, user);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, menu);
        QVERIFY(signIn(user));
        if (user == u"viewer") {
            // The stand-in refuses the list to this user: the page shows the refusal.
            EmailAccountsScreen* refused = openScreen();
            QTRY_VERIFY(refused->state()->error().has_value());
            QVERIFY(!refused->addButton()->isVisibleTo(refused));
            // The refused page goes first, so that the page opened below makes a fresh request and
            // meets the planted answer.
            m_window.reset();
            // A refused list has no rows, and without rows there is no action cell or card to look
            // at. The planted account shows that the page itself withholds the actions, not merely
            // that the server sent nothing.
            test::plantAnswer(m_server, kAccounts,
                              {{"success", true}, {"data", QJsonArray{QJsonObject{{"id", 1}, {"account_label", "Sales"}}}}});
        }
        EmailAccountsScreen* screen = openScreen();
        QTRY_VERIFY(!screen->state()->accounts().isEmpty());
        QTEST(screen->addButton()->isVisibleTo(screen), "add");
        QTEST(screen->inboxButton()->isVisibleTo(screen), "inbox");
        // At 1200 pixels the page uses the table, whose cells hold the actions; the narrow layout
        // is checked after the resize.
        QCOMPARE(screen->table()->currentLayout(), ResponsiveTable::Layout::dataTable);
        QCOMPARE(actionIcons(screen->table()->model()->cell(0, kActionsColumn)), actions);
        QCOMPARE(EmailAccountsScreen::menuEntries(EmailAccountRights::current()), menu);

        // Narrow: cards, with a menu only where an entry is allowed.
        m_window->resize(500, 800);
        QTRY_COMPARE(screen->table()->currentLayout(), ResponsiveTable::Layout::narrow);
        QTRY_VERIFY(!screen->findChildren<QWidget*>("emailAccountCard").isEmpty());
        // Both sides are a yes or no: a user without entries must have no menu button at all, not
        // one that opens an empty menu.
        QCOMPARE(screen->findChildren<QToolButton*>("accountMenu").isEmpty(), menu.isEmpty());
        if (!menu.isEmpty()) {
            QTest::mouseClick(screen->findChildren<QToolButton*>("accountMenu").constFirst(), Qt::LeftButton);
            QMenu* popup = nullptr;
            // The assignment inside the macro repeats the lookup until the popup exists and keeps
            // the pointer for the lines below. The second pair of parentheses marks it as
            // intended.
            QTRY_VERIFY((popup = screen->findChild<QMenu*>("accountMenuPopup")));
            QStringList entries;
            // The first five characters of each object name are cut off; what is left has to match
            // the entry codes of the data table, such as "edit". Renaming the actions with a
            // prefix of another length breaks this.
            for (QAction* a : popup->actions())
                entries.append(a->objectName().mid(5));
            QCOMPARE(entries, menu);
            popup->close();
        }
        // This user may not open the rules, so the rest does not apply.
        if (user == u"viewer")
            return;
        // The rules sheet keeps what the user could do when it opened.
        spawn(screen->openRules(screen->state()->accounts().constFirst()));
        EmailRulesSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = inWindow<EmailRulesSheet>("emailRulesSheet")));
        QTRY_VERIFY(!sheet->state()->loading());
        QFETCH(bool, rulesManaged);
        // Without the right to manage, the button is not created, so it is tested for null and not
        // for being hidden.
        QCOMPARE(sheet->newButton() != nullptr, rulesManaged);
        // The first account has three rules in the reset data. A reader sees the cards without
        // their edit and delete buttons.
        QCOMPARE(sheet->findChildren<QToolButton*>("editRule").size(), rulesManaged ? 3 : 0);
        QCOMPARE(sheet->findChildren<QToolButton*>("deleteRule").size(), rulesManaged ? 3 : 0);
        // One of the three rules is off, and readers see that mark as well as managers do.
        QCOMPARE(sheet->findChildren<QWidget*>("ruleDisabled").size(), 1);
    }

    void tableCells()
    {
        QVERIFY(signIn("demo"));
        EmailAccountsScreen* screen = openScreen();
        // Rows follow the ids here: row 0 is account 1 and row 3 is account 4. The cell checks
        // below depend on that order.
        QTRY_COMPARE(screen->state()->accounts().size(), 4);
        JsonRowsModel* m = screen->table()->model();
        // Account 3 has an empty label (kept empty) and failed with a message; 2 is personal.
        QCOMPARE(m->cell(2, 0).text, QString());
        // This column names the owner of a personal mailbox and shows a dash for one that has
        // none, as in row 0 below.
        QCOMPARE(m->cell(1, 3).text, QStringLiteral("Anna Hakobyan"));
        QCOMPARE(m->cell(0, 3).text, QStringLiteral("—"));
        QCOMPARE(m->cell(2, 4).text, QStringLiteral("Error"));
        // The cell keeps to the short status, and the stored reason is found in its tool tip.
        QCOMPARE(m->cell(2, 4).toolTip, QStringLiteral("SMTP: Authentication failed"));
        QCOMPARE(m->cell(0, 5).text, QStringLiteral("AI"));
        QCOMPARE(m->cell(1, 5).text, QStringLiteral("Disabled"));
        QCOMPARE(m->cell(3, 4).text, QStringLiteral("Pending"));
    }

    // The form is as tall as its rows at the width it shows at: wide, the pairs side by side and
    // no empty band around the header; narrow, one under another.
    void formFitsItsWidth_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("paired");
        // Far enough apart to fall on either side of the width at which the paired fields are
        // stacked.
        QTest::newRow("wide") << QSize(1440, 880) << true;
        QTest::newRow("narrow") << QSize(360, 780) << false;
    }
    void formFitsItsWidth()
    {
        QFETCH(QSize, window);
        QFETCH(bool, paired);
        QVERIFY(signIn("demo"));
        EmailAccountsScreen* screen = openScreen(window);
        QTest::mouseClick(screen->addButton(), Qt::LeftButton);
        EmailAccountFormSheet* form = awaitForm();
        QVERIFY(form);
        QTRY_VERIFY(form->labelEdit()->hasFocus());
        QWidget* header = form->header();
        // A header given spare height would be taller than its hint, which is how an empty band
        // would show.
        QCOMPARE(header->height(), header->sizeHint().height());
        // Both positions are converted to the form's coordinates, because the fields need not
        // share a direct parent. Equal tops mean side by side, different tops mean stacked.
        const int labelTop = form->labelEdit()->mapTo(form, QPoint()).y();
        const int emailTop = form->emailEdit()->mapTo(form, QPoint()).y();
        QCOMPARE(labelTop == emailTop, paired);
    }

    // Follows a new account from typing to the reloaded list: Tab out of the address fills the
    // hosts, Save finds the passwords missing and asks, and a second Save sends the body without
    // them.
    void newAccountWarnsThenSavesWithoutPasswords()
    {
        QVERIFY(signIn("demo"));
        EmailAccountsScreen* screen = openScreen();
        EmailAccountFormSheet* form = newAccountTyped(screen, "Anna@Gmail.com");
        QVERIFY(form);
        // AI is off on a new account, so its prompt is not shown.
        QVERIFY(!form->promptBox()->isVisibleTo(form));
        // Leaving the address fills the servers of a new account.
        QTest::keyClick(form->emailEdit(), Qt::Key_Tab);
        // The typed address has capitals; host and user come out in lower case.
        QCOMPARE(form->findChild<QLineEdit*>("imapHost")->text(), QStringLiteral("imap.gmail.com"));
        QCOMPARE(form->findChild<QLineEdit*>("smtpUser")->text(), QStringLiteral("anna@gmail.com"));
        QCOMPARE(form->findChild<QLineEdit*>("imapPassword")->echoMode(), QLineEdit::Password);
        // The form is itself a layer. Handing it to awaitDialog lets the wait tell the question
        // above it from the form already open.
        ModalLayer* formLayer = ModalLayer::topmost(m_window.get());
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        ModalLayer* warning = test::awaitDialog(m_window.get(), formLayer);
        QVERIFY(warning);
        // The hosts were filled by the Tab, so the passwords are what remains on the list.
        QVERIFY(dialogText(m_window.get()).contains("• IMAP Password\n• SMTP Password"));
        QTest::mouseClick(test::dialogButton(m_window.get(), "Save"), Qt::LeftButton);
        QTRY_COMPARE(test::sent(m_server, "POST", "/email-accounts").size(), 1);
        const QJsonObject body = test::sent(m_server, "POST", "/email-accounts").constFirst().value("body").toObject();
        QCOMPARE(body.value("imap_host").toString(), QStringLiteral("imap.gmail.com"));
        // The user has agreed to save without them, and the body then leaves the keys out instead
        // of sending empty strings.
        QVERIFY(!body.contains("imap_password") && !body.contains("smtp_password"));
        // Four accounts after the reset plus the new one: the list was brought up to date without
        // a manual reload.
        QTRY_COMPARE(screen->state()->accounts().size(), 5);
        QVERIFY(!ModalLayer::topmost(m_window.get()));
    }

    // Enter in the address saves at once: the question about the missing settings takes the
    // focus, and the servers are not filled behind it, so "Save" sends what the form showed.
    void noAutofillBehindTheQuestion()
    {
        QVERIFY(signIn("demo"));
        EmailAccountsScreen* screen = openScreen();
        EmailAccountFormSheet* form = newAccountTyped(screen, "anna@gmail.com");
        QVERIFY(form);
        ModalLayer* formLayer = ModalLayer::topmost(m_window.get());
        // Return is pressed with the focus still in the address, so the form has not yet had the
        // event that fills the servers.
        QTest::keyClick(form->emailEdit(), Qt::Key_Return);
        QVERIFY(test::awaitDialog(m_window.get(), formLayer));
        QVERIFY(dialogText(m_window.get()).contains("IMAP Host"));
        // Checked once the question is open, because its taking the focus is the moment at which
        // the address is left.
        QCOMPARE(form->findChild<QLineEdit*>("imapHost")->text(), QString());
        QTest::mouseClick(test::dialogButton(m_window.get(), "Save"), Qt::LeftButton);
        QTRY_COMPARE(test::sent(m_server, "POST", "/email-accounts").size(), 1);
        const QJsonObject body = test::sent(m_server, "POST", "/email-accounts").constFirst().value("body").toObject();
        QCOMPARE(body.value("imap_host").toString(), QString());
        QCOMPARE(body.value("smtp_host").toString(), QString());
    }

    // Edit reads the mailbox and Test runs the check before their dialog opens: pressed again
    // meanwhile, nothing more is asked and no second dialog opens.
    void aSecondPressWhileTheRequestRunsOpensOneDialog_data()
    {
        // The entry picks which task is started; method and path name the one request it may make
        // before its dialog.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("edit") << "edit" << "GET" << "/email-accounts/4";
        QTest::newRow("test") << "test" << "POST" << "/email-accounts/4/test";
    }
    void aSecondPressWhileTheRequestRunsOpensOneDialog()
    {
        QFETCH(QString, entry);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QVERIFY(signIn("demo"));
        EmailAccountsScreen* screen = openScreen();
        const QJsonObject account = screen->state()->accounts().at(3);
        // Ties row 3 to id 4, which the expected paths contain. If the order of the data changed,
        // the failure would show here and not as a puzzling request count.
        QCOMPARE(asInt(account.value("id")), 4);
        test::controlOk(m_server, "clear-requests");
        QCOMPARE(test::dialogsAfterPressingTwice(m_window.get(), [&] {
            // spawn starts the task and returns without waiting for it, so the second press can
            // come while the first request is still under way.
            spawn(entry == QLatin1String("edit") ? screen->openForm(account) : screen->runTest(account));
        }), 1);
        // Counting dialogs is not enough: a second request whose dialog was suppressed would still
        // show up here.
        QCOMPARE(test::sent(m_server, method, path).size(), 1);
    }

    void refusedSaveKeepsEverythingTyped()
    {
        QVERIFY(signIn("demo"));
        EmailAccountsScreen* screen = openScreen();
        spawn(screen->openForm(screen->state()->accounts().constFirst()));
        EmailAccountFormSheet* form = awaitForm();
        QVERIFY(form);
        auto* password = form->findChild<QLineEdit*>("imapPassword");
        // The spaces are part of the password and must survive both the refusal and the second
        // try.
        QTest::keyClicks(password, " new secret ");
        // Typed at the end of the loaded label "Sales", which makes it "Sales 2".
        QTest::keyClicks(form->labelEdit(), " 2");
        test::controlOk(m_server, "clear-requests");
        // Planted after the form has opened, because the record is read from the same path and the
        // load would otherwise meet the refusal. It has been used up by the second save, which
        // goes through.
        test::plantAnswer(m_server, kAccounts + "/1", {{"success", false}, {"error", "Mailbox is locked"}}, 409);
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        QTRY_COMPARE(test::snackText(m_window.get()), QStringLiteral("Mailbox is locked"));
        // The same pointer as before shows that the form stayed open, and was not closed and built
        // anew.
        QCOMPARE(inWindow<EmailAccountFormSheet>("emailAccountForm"), form);
        QCOMPARE(form->labelEdit()->text(), QStringLiteral("Sales 2"));
        QCOMPARE(password->text(), QStringLiteral(" new secret "));
        // Editing warns about nothing (hosts are there, passwords are kept): the second try goes.
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        // The log was emptied before the first try, so it holds the refused request and the
        // accepted one; the last of them is examined.
        QTRY_COMPARE(test::sent(m_server, "PUT", "/email-accounts/1").size(), 2);
        const QJsonObject body = test::sent(m_server, "PUT", "/email-accounts/1").constLast().value("body").toObject();
        QCOMPARE(body.value("imap_password").toString(), QStringLiteral(" new secret "));
        // The SMTP password was not touched, so its key is left out.
        QVERIFY(!body.contains("smtp_password"));
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        QTRY_COMPARE(screen->state()->accounts().constFirst().value("account_label").toString(), QStringLiteral("Sales 2"));
    }

    void editedRecordWithoutTlsFlagKeepsTls()
    {
        QVERIFY(signIn("demo"));
        EmailAccountsScreen* screen = openScreen();
        QTRY_COMPARE(screen->state()->accounts().size(), 4);
        spawn(screen->openForm(screen->state()->accounts().at(3)));
        EmailAccountFormSheet* form = awaitForm();
        QVERIFY(form);
        QVERIFY(form->findChild<QCheckBox*>("imapSecure")->isChecked());
        // This account has AI on, so the prompt shows, in contrast to the new account above.
        QVERIFY(form->promptBox()->isVisibleTo(form));
        // Leaving the address of an edited account fills nothing; the wand does.
        form->emailEdit()->setFocus();
        // The focus is put in the address first, so that Tab really leaves it; otherwise the empty
        // host below would prove nothing.
        QTest::keyClick(form->emailEdit(), Qt::Key_Tab);
        QCOMPARE(form->findChild<QLineEdit*>("smtpHost")->text(), QString());
        QTest::mouseClick(form->autofillButton(), Qt::LeftButton);
        // The domain has no preset, so the host is built as "mail." plus the domain.
        QCOMPARE(form->findChild<QLineEdit*>("smtpHost")->text(), QStringLiteral("mail.ararat-trade.example"));
        test::controlOk(m_server, "clear-requests");
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        QTRY_COMPARE(test::sent(m_server, "PUT", "/email-accounts/4").size(), 1);
        const QJsonObject body = test::sent(m_server, "PUT", "/email-accounts/4").constFirst().value("body").toObject();
        // Compared as a JSON value: a missing key, a null or the number 1 would not pass for true.
        QCOMPARE(body.value("imap_secure"), QJsonValue(true));
        // An empty prompt goes out as null, even with AI on.
        QCOMPARE(body.value("ai_system_prompt"), QJsonValue(QJsonValue::Null));
    }

    void cancelAndFailedLoadSendNothing()
    {
        QVERIFY(signIn("demo"));
        EmailAccountsScreen* screen = openScreen();
        // Not emptied again in this test, so the count at the end covers the cancelled form and
        // the failed load together.
        test::controlOk(m_server, "clear-requests");
        QTest::mouseClick(screen->addButton(), Qt::LeftButton);
        EmailAccountFormSheet* form = awaitForm();
        QVERIFY(form);
        QTest::keyClicks(form->labelEdit(), "Draft");
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        // A failed record load shows why and opens no form.
        test::plantAnswer(m_server, kAccounts + "/3", {{"success", false}, {"error", "Gone"}}, 404);
        // runTask returns when the task has ended, so the message can be compared at once, without
        // a retry.
        test::runTask(screen->openForm(screen->state()->accounts().at(2)));
        QCOMPARE(test::snackText(m_window.get()), QStringLiteral("Gone"));
        QVERIFY(!ModalLayer::topmost(m_window.get()));
        // The record load was the only request: no write, no reload of the list.
        const QList<QJsonObject> log = test::requestLog(m_server);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.constFirst().value("path").toString(), QString(kAccounts + "/3"));
    }

    void testShowsBothLinesThenReloads()
    {
        // Testing a connection needs only the right to manage, so a user without access to the
        // inbox is used.
        QVERIFY(signIn("mailboxadmin"));
        EmailAccountsScreen* screen = openScreen();
        QTRY_COMPARE(screen->state()->accounts().size(), 4);
        test::controlOk(m_server, "clear-requests");
        // Started with spawn because the task goes on until its alert is answered; waiting for it
        // here would block the click on OK.
        spawn(screen->runTest(screen->state()->accounts().at(3)));
        QVERIFY(test::awaitDialog(m_window.get()));
        QTRY_VERIFY(dialogText(m_window.get()).contains("IMAP: OK\nSMTP: OK"));
        // The list is not asked for while the alert is open. The reload follows OK, and the status
        // checked below comes from it.
        QVERIFY(test::requestsTo(m_server, kAccounts).isEmpty());
        QTest::mouseClick(test::dialogButton(m_window.get(), "OK"), Qt::LeftButton);
        QTRY_COMPARE(screen->state()->accounts().at(3).value("connection_status").toString(), QStringLiteral("connected"));
        // A refused test: its message, no alert, no reload.
        test::controlOk(m_server, "clear-requests");
        test::plantAnswer(m_server, kAccounts + "/1/test", {{"success", false}, {"error", "Timed out"}}, 504);
        // A refused test opens no alert that needs an answer, so this one can be waited for to its
        // end.
        test::runTask(screen->runTest(screen->state()->accounts().at(0)));
        QCOMPARE(test::snackText(m_window.get()), QStringLiteral("Timed out"));
        QVERIFY(!ModalLayer::topmost(m_window.get()));
        QVERIFY(test::requestsTo(m_server, kAccounts).isEmpty());
    }

    void deleteAsksFirst()
    {
        QVERIFY(signIn("demo"));
        EmailAccountsScreen* screen = openScreen();
        QTRY_COMPARE(screen->state()->accounts().size(), 4);
        // Cancel comes first, on the same account: it must still be there to be deleted in the
        // second round.
        for (const bool confirm : {false, true}) {
            spawn(screen->confirmDelete(screen->state()->accounts().at(1)));
            QVERIFY(test::awaitDialog(m_window.get()));
            QVERIFY(dialogText(m_window.get()).contains("Delete this email account?"));
            QTest::mouseClick(test::dialogButton(m_window.get(), confirm ? "Delete" : "Cancel"), Qt::LeftButton);
            QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
            // The delete may be pressed again once its flow has ended with the dialog.
            QTRY_VERIFY(!screen->state()->flows()->anyRunning());
        }
        QTRY_COMPARE(screen->state()->accounts().size(), 3);
        // One request after two rounds shows that the cancelled one sent nothing.
        QCOMPARE(test::sent(m_server, "DELETE", "/email-accounts/2").size(), 1);
    }

    void ruleUpdateKeepsItsDescription()
    {
        QVERIFY(signIn("demo"));
        EmailAccountsScreen* screen = openScreen();
        QTRY_VERIFY(!screen->state()->accounts().isEmpty());
        spawn(screen->openRules(screen->state()->accounts().constFirst()));
        EmailRulesSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = inWindow<EmailRulesSheet>("emailRulesSheet")));
        QTRY_COMPARE(sheet->findChildren<QWidget*>("ruleCard").size(), 3);
        // The sheet asks for the rules of its own account alone, by an id in the query.
        QCOMPARE(test::queryOf(test::requestsTo(m_server, kRules).constLast()).value("account_id"), QStringLiteral("1"));
        // From here the log holds just the save and the reload that follows it.
        test::controlOk(m_server, "clear-requests");
        QTest::mouseClick(sheet->findChildren<QToolButton*>("editRule").constFirst(), Qt::LeftButton);
        EmailRuleFormSheet* form = nullptr;
        QTRY_VERIFY((form = inWindow<EmailRuleFormSheet>("emailRuleForm")));
        QCOMPARE(form->nameEdit()->text(), QStringLiteral("Invoice → finance"));
        QVERIFY(form->activeBox()->isChecked());
        // Blank instructions are refused before anything is sent.
        form->instructionsEdit()->setPlainText("   ");
        // Kept for two uses: to recognise the alert above the form and, after OK, to see that the
        // alert alone was closed.
        ModalLayer* formLayer = ModalLayer::topmost(m_window.get());
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        QVERIFY(test::awaitDialog(m_window.get(), formLayer));
        QVERIFY(dialogText(m_window.get()).contains("Name and instructions are required"));
        QTest::mouseClick(test::dialogButton(m_window.get(), "OK"), Qt::LeftButton);
        QTRY_COMPARE(ModalLayer::topmost(m_window.get()), formLayer);
        // A template replaces both typed texts and leaves the switch alone.
        form->activeBox()->setChecked(false);
        // Chosen after the switch was turned off, so a template that reset it would be noticed
        // below.
        QTest::mouseClick(form->findChild<Chip*>("ruleTemplate_add_tag"), Qt::LeftButton);
        QCOMPARE(form->nameEdit()->text(), QStringLiteral("Add a tag to the contact"));
        QVERIFY(form->instructionsEdit()->toPlainText().startsWith("If"));
        QVERIFY(!form->activeBox()->isChecked());
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        QTRY_COMPARE(test::sent(m_server, "PUT", "/email/rules/1").size(), 1);
        const QJsonObject sent = test::sent(m_server, "PUT", "/email/rules/1").constFirst();
        // The raw text is compared, since a parsed object would lose the order of the keys. The
        // description has no field in the form; it comes from the loaded rule and must be sent
        // back, or the update would drop it.
        QVERIFY(sent.value("body_text").toString().startsWith(
            R"({"email_account_id":1,"description":"Routes supplier invoices to the finance team","name":"Add a tag to the contact",)"));
        QTRY_COMPARE(test::requestsTo(m_server, kRules).size(), 1);
        // One rule was off to begin with; the edited one, saved with its switch off, makes two.
        QTRY_COMPARE(sheet->findChildren<QWidget*>("ruleDisabled").size(), 2);
    }

    // The card's "Disabled" mark and the form's switch read "is_active" the same way.
    void ruleActiveReadAlike_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<bool>("active");
        QTest::newRow("true") << QJsonValue(true) << true;
        QTest::newRow("1") << QJsonValue(1) << true;
        QTest::newRow("\"true\"") << QJsonValue("true") << true;
        QTest::newRow("\"1\"") << QJsonValue("1") << true;
        QTest::newRow("false") << QJsonValue(false) << false;
        QTest::newRow("0") << QJsonValue(0) << false;
        // Here text counts as true only as "true" or "1". Other words, even an affirmative one,
        // read as off.
        QTest::newRow("\"yes\"") << QJsonValue("yes") << false;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
    }
    void ruleActiveReadAlike()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(bool, active);
        QVERIFY(signIn("mailboxadmin"));
        const QJsonObject rule{{"id", 9}, {"email_account_id", 4}, {"name", "Spam"}, {"instructions", "Tag spam"},
                               {"is_active", stored}};
        // The planted list returns the flag exactly as the row stores it, whatever its JSON type.
        test::plantAnswer(m_server, kRules, {{"success", true}, {"data", QJsonArray{rule}}});
        m_window = test::makeWindow({800, 700});
        // The sheet is opened straight on a bare window, without the page. The last argument is
        // the right to manage, which the edit button used below needs.
        spawn(showEmailRules(m_window.get(), 4, "Billing", true));
        EmailRulesSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = inWindow<EmailRulesSheet>("emailRulesSheet")));
        QTRY_COMPARE(sheet->findChildren<QWidget*>("ruleCard").size(), 1);
        // The mark appears for inactive rules, so its absence has to equal the expected flag.
        QCOMPARE(sheet->findChildren<QWidget*>("ruleDisabled").isEmpty(), active);
        QTest::mouseClick(sheet->findChild<QToolButton*>("editRule"), Qt::LeftButton);
        EmailRuleFormSheet* form = nullptr;
        QTRY_VERIFY((form = inWindow<EmailRuleFormSheet>("emailRuleForm")));
        QCOMPARE(form->activeBox()->isChecked(), active);
    }

    void newRuleHasNoDescription()
    {
        QVERIFY(signIn("mailboxadmin"));
        m_window = test::makeWindow({800, 700});
        spawn(showEmailRules(m_window.get(), 4, "Billing", true));
        EmailRulesSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = inWindow<EmailRulesSheet>("emailRulesSheet")));
        QTRY_COMPARE(sheet->findChildren<QWidget*>("ruleCard").size(), 1);
        // Stored without "is_active": shown as off.
        QCOMPARE(sheet->findChildren<QWidget*>("ruleDisabled").size(), 1);
        QTest::mouseClick(sheet->newButton(), Qt::LeftButton);
        EmailRuleFormSheet* form = nullptr;
        QTRY_VERIFY((form = inWindow<EmailRuleFormSheet>("emailRuleForm")));
        // A new rule starts switched on, although a stored rule without the flag counts as off.
        QVERIFY(form->activeBox()->isChecked());
        // Name and instructions are typed with spaces around them, and the body below has them
        // trimmed.
        QTest::keyClicks(form->nameEdit(), " Spam ");
        form->instructionsEdit()->setPlainText(" Tag spam ");
        test::controlOk(m_server, "clear-requests");
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        QTRY_COMPARE(test::sent(m_server, "POST", "/email/rules").size(), 1);
        // The whole text is compared: a new rule sends its description as null, and the key is
        // still there.
        QCOMPARE(test::sent(m_server, "POST", "/email/rules").constFirst().value("body_text").toString(),
                 QStringLiteral(R"({"email_account_id":4,"description":null,"name":"Spam","instructions":"Tag spam","is_active":true})"));
        // The open sheet reloads after the save and shows the new card beside the first.
        QTRY_COMPARE(sheet->findChildren<QWidget*>("ruleCard").size(), 2);
    }
};

// As in the form's test, the generated moc file is included after the class because Q_OBJECT
// stands in a source file.
QTEST_MAIN(EmailAccountsScreenTest)
#include "test_email_accounts_screen.moc"
