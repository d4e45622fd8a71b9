// The PBX account form against the stand-in: the webhook secret (made here, renewed on the server),
// the bodies of a new and an edited account (hidden fields still sent), the save's refusals, and
// the numbers (adding, attaching an operator with the PUT retry, deleting, the operator's name, a
// reload without data, controls waiting for their request).

#include "app_fixture.h"
#include "dialog_probe.h"
#include "screen_window.h"
#include "task_runner.h"

#include "screens/telephony/pbx_account_form.h"
#include "screens/telephony/pbx_account_form_sheet.h"
#include "screens/telephony/pbx_accounts_api.h"
#include "screens/telephony/pbx_accounts_screen.h"
#include "screens/telephony/pbx_accounts_state.h"
#include "state/app_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/busy_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace orvo;
using test::inDialog;

namespace {

// The full path, as the request log and planted answers use it; the counts made through test::sent
// name the same account by the shorter "/pbx-accounts/1".
const QString kAccount1 = QStringLiteral("/api/v1/pbx-accounts/1");

// One user with both names and one with only an e-mail, so that assignedName() can be seen taking
// either: id 1 reads "Anna Petrosyan", id 5 reads the e-mail.
QList<User> someUsers()
{
    User anna;
    anna.id = 1;
    anna.firstName = QStringLiteral("Anna");
    anna.lastName = QStringLiteral("Petrosyan");
    User mail;
    mail.id = 5;
    mail.email = QStringLiteral("ops@orvo.example");
    return {anna, mail};
}

}  // namespace

// One server runs for the whole class while the data, the session and the window are renewed per
// test. A test that needs the server starts with signIn(); openForm() then leaves the request log
// empty, so the counts in a test start from the moment the form is up.
class PbxAccountFormTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Owns the page a test opens. The form pointers the tests hold are good only while this window
    // and its dialog live; cleanup() drops the window after each test.
    std::unique_ptr<QWidget> m_window;

    // Returns false when the reset fails, which callers turn into a failed test with QVERIFY. The
    // log is cleared last, so what the reset itself requested is not counted.
    bool signIn()
    {
        if (!test::resetInEnglish(m_server))
            return false;
        test::controlOk(m_server, "pbx-reset");
        test::controlOk(m_server, "clear-requests");
        return true;
    }

    // Reads the account straight from the server, past any form. The read lands in the request log
    // too, so a test that counts requests clears the log after calling it.
    QJsonObject account(qint64 id)
    {
        return pbx_api::dataObject(test::runTask(pbx_api::account(id)));
    }

    // The form for `id` (0: a new account) opened from the page, as a user opens it.
    PbxAccountFormSheet* openForm(qint64 id)
    {
        // The results of both waits are dropped on purpose: if the page or the form does not come
        // up within 5 seconds, the method returns null and the caller's QVERIFY(form) reports it.
        auto* screen = test::showInWindow<PbxAccountsScreen>(m_window, {1200, 900});
        (void)QTest::qWaitFor([screen] { return !screen->state()->loading(); }, 5000);
        std::optional<QJsonObject> row;
        // With id 0 the row stays empty, which is how openAccountForm() is told to make a new
        // account.
        if (id)
            row = test::rowWithId(screen->state()->accounts(), id);
        // Spawned rather than run to its end, so that control comes back here to look for the form
        // the call opens.
        spawn(screen->openAccountForm(row));
        (void)QTest::qWaitFor([this] { return inDialog<PbxAccountFormSheet>(m_window.get(), "pbxAccountForm"); }, 5000);
        // An edited account is read from the server before its form shows. Clearing only once the
        // form is up drops that read along with the page's own loads.
        test::controlOk(m_server, "clear-requests");
        return inDialog<PbxAccountFormSheet>(m_window.get(), "pbxAccountForm");
    }

    // The body exactly as sent, so a comparison also covers the order of the keys and empty
    // values. After several sends it is the last one; with none it is an empty string, so a check
    // that something is absent must first make sure a request was sent.
    QString lastBodyText(const QString& method, const QString& path)
    {
        const QList<QJsonObject> sent = test::sent(m_server, method, path);
        return sent.isEmpty() ? QString() : sent.constLast().value("body_text").toString();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void cleanup() { m_window.reset(); }

    void secretsAreRandomHex()
    {
        // 48 hex digits of 4 bits each make 192 bits, so two equal secrets in a row mean a
        // generator that repeats itself, not chance.
        const QRegularExpression hex(QStringLiteral("^[0-9a-f]{48}$"));
        const QString a = PbxAccountFormState::genClientSecret();
        const QString b = PbxAccountFormState::genClientSecret();
        QVERIFY2(hex.match(a).hasMatch(), qPrintable(a));
        QVERIFY(hex.match(b).hasMatch());
        QVERIFY(a != b);
    }

    // Follows a new account from its defaults through a local renewal of the secret and a refused
    // save to the one POST, all on the same open form, so each step builds on the input left by
    // the one before.
    void newAccountDefaultsAndBody()
    {
        QVERIFY(signIn());
        PbxAccountFormSheet* form = openForm(0);
        QVERIFY(form);
        // Focus arrives through the event loop after the form shows, hence the wait.
        QTRY_VERIFY(form->labelEdit()->hasFocus());
        PbxAccountFormState* state = form->form();
        QVERIFY(!state->isEdit());
        QCOMPARE(state->provider, QStringLiteral("viva"));
        QCOMPARE(state->lang, QStringLiteral("hy-AM"));
        QVERIFY(state->aiEnabled && state->autoLead && state->isActive);
        // Numbers are posted under an account's id, as in "/pbx-accounts/1/numbers", and a new
        // account has none yet, so the list is left out.
        QVERIFY(!form->findChild<QWidget*>("numbersList"));
        // Address and secret show at once; regenerating replaces them here, with no question.
        const QString first = state->secret();
        QCOMPARE(form->secretEdit()->text(), first);
        QCOMPARE(form->webhookEdit()->text(), PbxAccountsState::webhookUrl(first));
        QTest::mouseClick(form->findChild<QToolButton*>("regenerateSecret"), Qt::LeftButton);
        QVERIFY(state->secret() != first);
        QCOMPARE(form->webhookEdit()->text(), PbxAccountsState::webhookUrl(state->secret()));
        // A question would lie in a layer of its own above the form, and the form would then not
        // be found in the topmost one.
        QCOMPARE(ModalLayer::topmost(m_window.get())->findChild<PbxAccountFormSheet*>(), form);
        // A blank name is refused in the snack bar.
        QTest::keyClicks(form->labelEdit(), "  ");
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        QTRY_COMPARE(test::snackText(m_window.get()), QStringLiteral("Name is required"));
        // An empty log shows that the blank name was caught before anything went to the server.
        QVERIFY(test::requestLog(m_server).isEmpty());
        // Typed after the two blanks already in the field, so it holds "  Lobby "; the body below
        // carries "Lobby", trimmed at both ends.
        QTest::keyClicks(form->labelEdit(), "Lobby ");
        // Copied before the click because the form closes once the save succeeds, and its state
        // should not be read after that.
        const QString secret = state->secret();
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        QTRY_COMPARE(test::sent(m_server, "POST", "/pbx-accounts").size(), 1);
        // Fields left empty are sent as empty strings, not dropped. The secret made on the form
        // goes along here; the body of an edited account has no such key.
        QCOMPARE(lastBodyText("POST", "/pbx-accounts"),
                 R"({"provider":"viva","account_label":"Lobby","atc_base_url":"","atc_auth_key":"","ai_enabled":true,)"
                 R"("ai_system_prompt":"","transcript_language":"hy-AM","auto_create_lead":true,"is_active":true,)"
                 R"("webhook_secret":")" + secret + R"("})");
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        QTRY_COMPARE(test::snackText(m_window.get()), QStringLiteral("PBX account created"));
    }

    // Hides the PBX part by changing the provider and the prompt by switching the AI off, then
    // checks that the key and the prompt still reach the server. Leaving them out of the body
    // because they are out of sight would break this test.
    void hiddenFieldsAreStillSent()
    {
        QVERIFY(signIn());
        PbxAccountFormSheet* form = openForm(1);
        QVERIFY(form);
        // isVisibleTo() asks whether the part would show if the form does, so the answer does not
        // depend on the window really being on the screen.
        QVERIFY(form->pbxSection()->isVisibleTo(form));
        QVERIFY(form->promptBox()->isVisibleTo(form));
        auto* key = form->findChild<QLineEdit*>("atcAuthKey");
        QCOMPARE(key->echoMode(), QLineEdit::Password);
        auto* provider = form->findChild<QComboBox*>("accountProvider");
        // Chosen by its key rather than by position. findData() gives -1 for a key that is not in
        // the list, which would clear the choice instead of switching it.
        provider->setCurrentIndex(provider->findData("ucom"));
        QVERIFY(!form->pbxSection()->isVisibleTo(form));
        form->findChild<QCheckBox*>("aiEnabled")->setChecked(false);
        QVERIFY(!form->promptBox()->isVisibleTo(form));
        // A PBX address that is no web address is refused by the server; the input stays.
        auto* baseUrl = form->findChild<QLineEdit*>("atcBaseUrl");
        // The blanks around the address serve the check below: after the refusal the field must
        // hold the very text typed, blanks included, since trimming applies to the body and not to
        // the field.
        baseUrl->setText("  ftp://pbx.example ");
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        QTRY_VERIFY(test::snackText(m_window.get()).contains("http"));
        QCOMPARE(baseUrl->text(), QStringLiteral("  ftp://pbx.example "));
        // The refused body held the account's access key, which starts with "vk_live"; the message
        // shown must not repeat it.
        QVERIFY(!test::snackText(m_window.get()).contains("vk_live"));
        baseUrl->setText(" https://pbx.viva.example/crmapi/v1 ");
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        // Two, because the refused PUT is counted as well; lastBodyText() then picks the second
        // one.
        QTRY_COMPARE(test::sent(m_server, "PUT", "/pbx-accounts/1").size(), 2);
        // The raw strings need the delimiter "j": the label ends in "(VIVA)" followed by a quote,
        // and that pair of characters would close a plain raw string early. The address arrives
        // without its outer blanks.
        QCOMPARE(lastBodyText("PUT", "/pbx-accounts/1"),
                 R"j({"provider":"ucom","account_label":"Main office (VIVA)","atc_base_url":"https://pbx.viva.example/crmapi/v1",)j"
                 R"j("atc_auth_key":"vk_live_8d41c2e07a93b5f6","ai_enabled":false,"ai_system_prompt":"Summarise the call in two )j"
                 R"j(sentences and name the product the caller asks about.","transcript_language":"hy-AM","auto_create_lead":true,)j"
                 R"j("is_active":true})j");
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        QTRY_COMPARE(test::snackText(m_window.get()), QStringLiteral("PBX account updated"));
    }

    // The parts must be hidden from the start by the account's own values, not only when a choice
    // is changed by hand. Going from "ucom" to "generic" brings the PBX part back, so it does not
    // belong to one provider alone.
    void ucomAccountOpensWithoutThePbxPart()
    {
        QVERIFY(signIn());
        PbxAccountFormSheet* form = openForm(2);
        QVERIFY(form);
        QVERIFY(!form->pbxSection()->isVisibleTo(form));
        QVERIFY(!form->promptBox()->isVisibleTo(form));
        auto* provider = form->findChild<QComboBox*>("accountProvider");
        provider->setCurrentIndex(provider->findData("generic"));
        QVERIFY(form->pbxSection()->isVisibleTo(form));
    }

    // Four rounds on one form: cancelled, answered without a secret, pressed twice, confirmed. The
    // log is not cleared in between, so the expected number of POSTs grows from 0 to 1, 2 and 3.
    void regenerateOnTheServer()
    {
        QVERIFY(signIn());
        PbxAccountFormSheet* form = openForm(1);
        QVERIFY(form);
        // Not const, because it moves on to the renewed secret after the third round.
        QString old = form->form()->secret();
        QCOMPARE(old, QStringLiteral("whk_main_5f2c9a1e7b3d4c60"));
        // The form's own layer. When it is topmost again, the question has closed; as long as a
        // question is open, another layer lies above it.
        ModalLayer* formLayer = ModalLayer::topmost(m_window.get());
        auto* renew = form->findChild<QToolButton*>("regenerateSecret");
        // Cancelled: nothing is sent.
        QTest::mouseClick(renew, Qt::LeftButton);
        QVERIFY(test::awaitDialog(m_window.get(), formLayer));
        QTest::mouseClick(test::dialogButton(m_window.get(), "Cancel"), Qt::LeftButton);
        QTRY_COMPARE(ModalLayer::topmost(m_window.get()), formLayer);
        QCOMPARE(form->form()->secret(), old);
        QTRY_VERIFY(renew->isEnabled());  // held off until the question has gone
        // An answer without a secret keeps the one shown.
        test::plantAnswer(m_server, kAccount1 + "/regenerate-secret", {{"success", true}});
        QTest::mouseClick(renew, Qt::LeftButton);
        QVERIFY(test::awaitDialog(m_window.get(), formLayer));
        QTest::mouseClick(test::dialogButton(m_window.get(), "Regenerate"), Qt::LeftButton);
        QTRY_COMPARE(test::sent(m_server, "POST", "/pbx-accounts/1/regenerate-secret").size(), 1);
        QTRY_COMPARE(ModalLayer::topmost(m_window.get()), formLayer);
        QCOMPARE(form->form()->secret(), old);
        // A click on a disabled button does nothing, so the next round has to wait until the
        // renewal has fully ended.
        QTRY_VERIFY(renew->isEnabled());
        // Pressed twice while the renewal is sent: one question, one POST.
        test::controlOk(m_server, "delay-next", {{"ms", 500}, {"path", "/pbx-accounts/1/regenerate-secret"}});
        QTest::mouseClick(renew, Qt::LeftButton);
        QVERIFY(test::awaitDialog(m_window.get(), formLayer));
        QTest::mouseClick(test::dialogButton(m_window.get(), "Regenerate"), Qt::LeftButton);
        QTRY_COMPARE(ModalLayer::topmost(m_window.get()), formLayer);
        QTest::mouseClick(renew, Qt::LeftButton);
        // Compared at once, without waiting: a second question would have to be missing right
        // after the press.
        QCOMPARE(ModalLayer::topmost(m_window.get()), formLayer);
        QTRY_VERIFY(form->form()->secret() != old);
        // One from the round without a secret and one from this round; the second press added
        // none.
        QCOMPARE(test::sent(m_server, "POST", "/pbx-accounts/1/regenerate-secret").size(), 2);
        // Without this step the wait for a changed secret in the next round would be met at once
        // by the change made in this one.
        old = form->form()->secret();
        QTRY_VERIFY(renew->isEnabled());
        // Confirmed: the server's new secret shows at once and the old address stops answering.
        QTest::mouseClick(renew, Qt::LeftButton);
        QVERIFY(test::awaitDialog(m_window.get(), formLayer));
        QTest::mouseClick(test::dialogButton(m_window.get(), "Regenerate"), Qt::LeftButton);
        QTRY_VERIFY(form->form()->secret() != old);
        const QString secret = form->form()->secret();
        // The server's secret has the same length as the ones genClientSecret() makes.
        QCOMPARE(secret.size(), 48);
        QCOMPARE(form->webhookEdit()->text(), PbxAccountsState::webhookUrl(secret));
        QCOMPARE(test::sent(m_server, "POST", "/pbx-accounts/1/regenerate-secret").size(), 3);
        // The update that follows sends no secret.
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        // Waiting for the count comes first: with no PUT the body text would be empty, and the
        // check that it lacks "webhook_secret" would pass for the wrong reason.
        QTRY_COMPARE(test::sent(m_server, "PUT", "/pbx-accounts/1").size(), 1);
        QVERIFY(!lastBodyText("PUT", "/pbx-accounts/1").contains("webhook_secret"));
        // Read anew from the server, to show that the update left the renewed secret in place.
        QCOMPARE(account(1).value("webhook_secret").toString(), secret);
    }

    // The first row has all that is needed; each of the others spoils one entry, so a failing row
    // names the entry whose check is broken. Spaces and tabs alone count as empty for the phone
    // and the role.
    void canAddNumber_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("user");
        QTest::addColumn<bool>("can");
        QTest::newRow("all given") << "+37410" << "7" << "Desk" << true << true;
        QTest::newRow("blank-only phone") << "   " << "7" << "Desk" << true << false;
        QTest::newRow("blank-only role") << "+37410" << "7" << " \t" << true << false;
        QTest::newRow("no extension") << "+37410" << "" << "Desk" << true << false;
        QTest::newRow("no operator") << "+37410" << "7" << "Desk" << false << false;
    }
    void canAddNumber()
    {
        // No server is needed here: the state is built from an account with nothing but an id, and
        // canAddNumber() judges only the four entries set below.
        PbxAccountFormState state(QJsonObject{{"id", 1}}, someUsers());
        QFETCH(QString, phone);
        QFETCH(QString, extension);
        QFETCH(QString, role);
        QFETCH(bool, user);
        state.newPhone = phone;
        state.newExtension = extension;
        state.newLabel = role;
        // Without an operator newUserId is left unset, as it is before a choice is made, rather
        // than set to 0.
        if (user)
            state.newUserId = 1;
        QTEST(state.canAddNumber(), "can");
    }

    // The rows go down the order of fallbacks: the name in the number's own record, the e-mail
    // there, the listed user with that id, that user's e-mail, "User #" with the id, and last an
    // empty text.
    void assignedName_data()
    {
        QTest::addColumn<QJsonObject>("number");
        QTest::addColumn<QString>("name");
        // The first name is trimmed and the empty last name adds no trailing space. The record
        // also wins over the list, where id 1 is Anna.
        QTest::newRow("named in the record") << QJsonObject{{"assigned_user_id", 1},
                                                            {"assigned_user", QJsonObject{{"first_name", " Gor "}, {"last_name", ""}}}}
                                             << "Gor";
        QTest::newRow("record with only an e-mail") << QJsonObject{{"assigned_user", QJsonObject{{"email", "x@orvo.example"}}}}
                                                    << "x@orvo.example";
        QTest::newRow("empty record, listed id") << QJsonObject{{"assigned_user", QJsonObject{}}, {"assigned_user_id", 1}}
                                                 << "Anna Petrosyan";
        // The id comes as text here and must still find the user whose id is the number 5.
        QTest::newRow("listed user without names") << QJsonObject{{"assigned_user_id", "5"}} << "ops@orvo.example";
        QTest::newRow("unknown id") << QJsonObject{{"assigned_user_id", 77}} << "User #77";
        // An id of 0 means nobody, as null does, and does not become "User #0".
        QTest::newRow("id 0") << QJsonObject{{"assigned_user_id", 0}} << "";
        QTest::newRow("none") << QJsonObject{{"assigned_user_id", QJsonValue::Null}} << "";
    }
    void assignedName()
    {
        const PbxAccountFormState state(QJsonObject{{"id", 1}}, someUsers());
        QFETCH(QJsonObject, number);
        QTEST(state.assignedName(number), "name");
    }

    // Goes through the numbers of account 1, which starts with four: how an operator is shown,
    // when "+" becomes available, a number added and one refused.
    void numbersOnTheForm()
    {
        QVERIFY(signIn());
        PbxAccountFormSheet* form = openForm(1);
        QVERIFY(form);
        QCOMPARE(form->findChildren<QWidget*>("numberRow").size(), 4);
        QStringList operators;
        for (QLabel* label : form->findChildren<QLabel*>("numberOperator"))
            operators.append(label->text());
        QCOMPARE(operators.size(), 4);
        QVERIFY(operators.contains("User #77"));
        QVERIFY(operators.contains("No operator attached"));
        // The number of someone who is no user preselects nobody.
        QWidget* stranger = nullptr;
        for (QWidget* row : form->findChildren<QWidget*>("numberRow"))
            if (row->property("numberId").toInt() == 3)
                stranger = row;
        QVERIFY(stranger);
        // Entry 0 of a row's choice is "nobody". It stays chosen here although the row's text
        // still names the unknown id, so the stored id is not lost from sight.
        QCOMPARE(stranger->findChild<QComboBox*>("numberOperatorChoice")->currentIndex(), 0);

        // "+" waits for all four entries.
        QVERIFY(!form->addNumberButton()->isEnabled());
        QTest::keyClicks(form->findChild<QLineEdit*>("newPhone"), "+37410500777");
        QTest::keyClicks(form->findChild<QLineEdit*>("newExtension"), "7");
        QTest::keyClicks(form->findChild<QLineEdit*>("newRole"), "Desk");
        // Three of the four entries are given; the operator is still missing.
        QVERIFY(!form->addNumberButton()->isEnabled());
        auto* newOperator = form->findChild<QComboBox*>("newOperator");
        // Unlike the choice in an existing row, this one has no "nobody" entry: it starts with
        // nothing chosen (-1), and index 0 is already a real user.
        QCOMPARE(newOperator->currentIndex(), -1);
        newOperator->setCurrentIndex(0);
        QVERIFY(form->addNumberButton()->isEnabled());
        QTest::mouseClick(form->addNumberButton(), Qt::LeftButton);
        QTRY_COMPARE(form->findChildren<QWidget*>("numberRow").size(), 5);
        // The expected id is taken from the chosen entry itself, so the check does not depend on
        // which user is listed first.
        QCOMPARE(lastBodyText("POST", "/pbx-accounts/1/numbers"),
                 R"({"phone_number":"+37410500777","extension":"7","label":"Desk","assigned_user_id":)"
                     + QString::number(newOperator->itemData(0).toLongLong()) + "}");
        QCOMPARE(form->findChild<QLineEdit*>("newPhone")->text(), QString());
        QCOMPARE(newOperator->currentIndex(), -1);
        QVERIFY(!form->addNumberButton()->isEnabled());
        // A number already taken is refused; the fields keep their input.
        QTest::keyClicks(form->findChild<QLineEdit*>("newPhone"), "+37460277277");
        QTest::keyClicks(form->findChild<QLineEdit*>("newExtension"), "8");
        QTest::keyClicks(form->findChild<QLineEdit*>("newRole"), "Dup");
        newOperator->setCurrentIndex(0);
        QTest::mouseClick(form->addNumberButton(), Qt::LeftButton);
        QTRY_VERIFY(test::snackText(m_window.get()).contains("already"));
        QCOMPARE(form->findChild<QLineEdit*>("newPhone")->text(), QStringLiteral("+37460277277"));
    }

    // Enter in the new-number row is the row's own "+": nothing while the row is incomplete, the
    // number added once it is complete; never the account's Save. Enter in an account field
    // still saves.
    void enterInTheNewNumberRow()
    {
        QVERIFY(signIn());
        // Held as QPointer because a wrong Enter could close and delete the form. The pointers
        // then turn null and the checks below fail with a message, where plain pointers would
        // dangle.
        const QPointer<PbxAccountFormSheet> form = openForm(1);
        QVERIFY(form);
        const QPointer<QLineEdit> phone = form->findChild<QLineEdit*>("newPhone");
        const QPointer<QLineEdit> role = form->findChild<QLineEdit*>("newRole");
        phone->setFocus();
        QTest::keyClicks(phone, "+37410500778");
        QTest::keyClick(phone, Qt::Key_Return);  // incomplete: nothing
        QVERIFY2(form && role, "Enter in the row closed the form");
        QTest::keyClicks(form->findChild<QLineEdit*>("newExtension"), "9");
        QTest::keyClicks(role, "Night");
        form->findChild<QComboBox*>("newOperator")->setCurrentIndex(0);
        role->setFocus();
        QTest::keyClick(role, Qt::Key_Return);
        // Enter on the complete row sends the number once; the check below that no PUT went out
        // shows that the same key press did not reach the account's Save as well.
        QTRY_COMPARE(test::sent(m_server, "POST", "/pbx-accounts/1/numbers").size(), 1);
        QVERIFY2(form, "Enter in the row closed the form");
        QTRY_COMPARE(form->findChildren<QWidget*>("numberRow").size(), 5);
        QVERIFY(test::sent(m_server, "PUT", "/pbx-accounts/1").isEmpty());
        QVERIFY(inDialog<PbxAccountFormSheet>(m_window.get(), "pbxAccountForm"));

        auto* name = form->findChild<QLineEdit*>("accountLabel");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_Return);
        QTRY_COMPARE(test::sent(m_server, "PUT", "/pbx-accounts/1").size(), 1);
    }

    // Typed on in the new-number row while its number was being added: the row keeps what was
    // typed (the next number), where an untouched row is emptied.
    void typingDuringTheAddKeepsTheRow()
    {
        QVERIFY(signIn());
        PbxAccountFormSheet* form = openForm(1);
        QVERIFY(form);
        auto* phone = form->findChild<QLineEdit*>("newPhone");
        QTest::keyClicks(phone, "+37410500779");
        QTest::keyClicks(form->findChild<QLineEdit*>("newExtension"), "4");
        QTest::keyClicks(form->findChild<QLineEdit*>("newRole"), "Desk");
        form->findChild<QComboBox*>("newOperator")->setCurrentIndex(0);
        // Set before the click, so that the POST is held for 300 ms and the typing below happens
        // before its answer.
        test::controlOk(m_server, "delay-next", {{"ms", 300}, {"path", "/pbx-accounts/1/numbers"}});
        QTest::mouseClick(form->addNumberButton(), Qt::LeftButton);
        // Selecting first makes the new text replace the old number instead of being added to it.
        phone->selectAll();
        QTest::keyClicks(phone, "+37410500780");
        // The fifth row shows that the answer has been handled; before that the fields would hold
        // their text in any case.
        QTRY_COMPARE(form->findChildren<QWidget*>("numberRow").size(), 5);
        QCOMPARE(phone->text(), QStringLiteral("+37410500780"));
        // One changed field keeps the whole row: the role was not touched again and still stays.
        QCOMPARE(form->findChild<QLineEdit*>("newRole")->text(), QStringLiteral("Desk"));
    }

    // Works on the state alone, without a page or a form, so the log holds nothing but the
    // requests of reassignNumber() itself.
    void reassignRetriesWithPut()
    {
        QVERIFY(signIn());
        PbxAccountFormState state(account(1), someUsers());
        const QString path = kAccount1 + "/numbers/2";
        // "— Nobody —" sends null; a refused PATCH is sent again as PUT, then the numbers reload.
        test::controlOk(m_server, "fail-next", {{"status", 405}, {"path", path}, {"count", 1}});
        test::controlOk(m_server, "clear-requests");
        test::runTask(state.reassignNumber(2, std::nullopt));
        QList<QJsonObject> log = test::requestLog(m_server);
        // The refused PATCH, the PUT and the read of the account that brings the numbers up to
        // date.
        QCOMPARE(log.size(), 3);
        QCOMPARE(log.at(0).value("method").toString(), QStringLiteral("PATCH"));
        QCOMPARE(log.at(1).value("method").toString(), QStringLiteral("PUT"));
        QCOMPARE(log.at(1).value("body_text").toString(), QStringLiteral(R"({"assigned_user_id":null})"));
        QCOMPARE(log.at(2).value("path").toString(), kAccount1);
        QCOMPARE(test::rowWithId(state.numbers(), 2).value("assigned_user_id"), QJsonValue(QJsonValue::Null));
        // Both refused: the PUT's message, and no reload.
        QSignalSpy said(&state, &PbxAccountFormState::message);
        // A count of 2 covers both the PATCH and its retry.
        test::controlOk(m_server, "fail-next",
                        {{"status", 500}, {"path", path}, {"count", 2},
                         {"body", QJsonObject{{"success", false}, {"error", "Number is locked"}}}});
        test::controlOk(m_server, "clear-requests");
        test::runTask(state.reassignNumber(2, 1));
        QCOMPARE(said.size(), 1);
        QCOMPARE(said.at(0).at(0).toString(), QStringLiteral("Number is locked"));
        log = test::requestLog(m_server);
        QCOMPARE(log.size(), 2);
        QCOMPARE(log.at(1).value("method").toString(), QStringLiteral("PUT"));
        // The busy mark must be lifted after a failure too, or the row's controls would stay
        // disabled.
        QVERIFY(!state.numberBusy(2));
    }

    void controlsWaitForTheirRequest()
    {
        QVERIFY(signIn());
        PbxAccountFormSheet* form = openForm(1);
        QVERIFY(form);
        QWidget* row = form->findChildren<QWidget*>("numberRow").at(1);
        // Taken from the row itself, so that the delay below is set for the very number being
        // changed.
        const qint64 id = row->property("numberId").toLongLong();
        test::controlOk(m_server, "delay-next", {{"ms", 800}, {"path", "/pbx-accounts/1/numbers/" + QString::number(id)}});
        auto* choice = row->findChild<QComboBox*>("numberOperatorChoice");
        choice->setCurrentIndex(0);
        // Setting the index from code does not emit activated(), which Qt keeps for a choice made
        // by the user, so the signal is sent by hand.
        Q_EMIT choice->activated(0);
        // Checked without waiting: the number must be marked busy as soon as the choice is made,
        // before any answer.
        QVERIFY(form->form()->numberBusy(id));
        QWidget* busyRow = nullptr;
        // Looks the row up again by its id instead of using the earlier pointer, so the check
        // holds whether or not the rows were rebuilt meanwhile.
        for (QWidget* r : form->findChildren<QWidget*>("numberRow"))
            if (r->property("numberId").toLongLong() == id && !r->findChild<QComboBox*>("numberOperatorChoice")->isEnabled())
                busyRow = r;
        QVERIFY(busyRow);
        QVERIFY(!busyRow->findChild<QToolButton*>("deleteNumber")->isEnabled());
        QTRY_VERIFY(!form->form()->numberBusy(id));
        QTRY_COMPARE(test::requestsTo(m_server, kAccount1).size(), 1);
        for (QWidget* r : form->findChildren<QWidget*>("numberRow"))
            QVERIFY(r->findChild<QComboBox*>("numberOperatorChoice")->isEnabled());
    }

    // Two reloads under way: the earlier one's answer, coming last, does not replace the list the
    // later one brought.
    void lateReloadIsDropped()
    {
        QVERIFY(signIn());
        PbxAccountFormState state(account(1), someUsers());
        QCOMPARE(state.numbers().size(), 4);
        test::controlOk(m_server, "clear-requests");
        test::controlOk(m_server, "delay-next", {{"ms", 600}, {"path", "/pbx-accounts/1"}});
        // A QCoro task starts running when it is called, so the request goes out now; keeping the
        // task allows waiting for its end later.
        QCoro::Task<> late = state.reloadNumbers();
        // The first request must have reached the server before the answer below is planted. It
        // has then used up the delay, and the planted answer is left for the second reload.
        QTRY_COMPARE(test::requestsTo(m_server, kAccount1).size(), 1);
        // The later reload finds the numbers gone; the earlier, held back, still has all four.
        test::plantAnswer(m_server, kAccount1, {{"success", true}, {"data", QJsonObject{{"id", 1}, {"numbers", QJsonArray()}}}});
        test::runTask(state.reloadNumbers());
        QCOMPARE(state.numbers().size(), 0);
        // Runs until the held answer with four numbers has arrived; the list must stay at 0 and
        // not go back to 4.
        test::runTask(std::move(late));
        QCOMPARE(state.numbers().size(), 0);
    }

    void deleteNumberAndAReloadWithoutData()
    {
        QVERIFY(signIn());
        PbxAccountFormSheet* form = openForm(1);
        QVERIFY(form);
        ModalLayer* formLayer = ModalLayer::topmost(m_window.get());
        // The last row is number 4, as the path of the DELETE below confirms.
        QTest::mouseClick(form->findChildren<QToolButton*>("deleteNumber").constLast(), Qt::LeftButton);
        QVERIFY(test::awaitDialog(m_window.get(), formLayer));
        QTest::mouseClick(test::dialogButton(m_window.get(), "Delete"), Qt::LeftButton);
        QTRY_COMPARE(form->findChildren<QWidget*>("numberRow").size(), 3);
        QCOMPARE(test::sent(m_server, "DELETE", "/pbx-accounts/1/numbers/4").size(), 1);
        // An answer that succeeds but carries no account: the three numbers left give way to the
        // empty list and its label.
        test::plantAnswer(m_server, kAccount1, {{"success", true}});
        test::runTask(form->form()->reloadNumbers());
        QTRY_VERIFY(form->findChildren<QWidget*>("numberRow").isEmpty());
        QVERIFY(form->findChild<QLabel*>("noNumbers"));
    }
};

// Creates the application object the widgets need before the tests run. The .moc file is included
// below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(PbxAccountFormTest)
#include "test_pbx_account_form.moc"
