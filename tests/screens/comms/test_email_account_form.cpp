// The mailbox account form's entries without widgets: what an edited record starts them at, the
// request body (trims, port and mailbox fallbacks, passwords only when typed and as typed, the
// prompt kept while AI is off), the host autofill from the address, and what a save warns about.

#include "app_fixture.h"

#include "screens/comms/email_account_form.h"

#include <QJsonDocument>
#include <QtTest>

using namespace orvo;

// Lets addColumn and QFETCH carry a whole form as one cell of the data table of body(). The macro
// specialises a Qt template, so it stands outside the namespaces, names the type in full and comes
// before the first use.
Q_DECLARE_METATYPE(orvo::EmailAccountForm)

namespace {

// Goes through the serialised text and back, so a test can ask whether a key is present in what
// would be sent, not just whether a field is empty.
QJsonObject sentBody(const EmailAccountForm& form)
{
    return QJsonDocument::fromJson(form.body().toJson()).object();
}

// Spaces surround the label, the address and the IMAP host so that the expected bodies prove the
// trimming: "  Sales " must come out as "Sales". Fields not set here keep the form's own starting
// values, which the expected texts rely on too.
EmailAccountForm filled()
{
    EmailAccountForm f;
    f.label = QStringLiteral("  Sales ");
    f.email = QStringLiteral(" sales@x.example ");
    f.imapHost = QStringLiteral(" imap.x ");
    f.smtpHost = QStringLiteral("smtp.x");
    return f;
}

}  // namespace

class EmailAccountFormTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before each data row as well as before each plain test, so no row inherits
    // program state from the one before it.
    void init() { test::resetApp(); }

    // Passing no record is what makes a form a new account. A record, even one without an id,
    // makes it an edit, as the rows of the next test show.
    void newAccountStartsAtTheDefaults()
    {
        const EmailAccountForm f = EmailAccountForm::read(std::nullopt);
        QVERIFY(!f.isEdit);
        // Ports are held as text while the form is open and become numbers when the body is built:
        // "993" is sent as 993.
        QCOMPARE(f.imapPort, QStringLiteral("993"));
        QCOMPARE(f.smtpPort, QStringLiteral("465"));
        QCOMPARE(f.imapMailbox, QStringLiteral("INBOX"));
        QVERIFY(f.imapSecure && f.smtpSecure && f.isActive);
        QVERIFY(!f.aiEnabled && !f.autoLead);
        QCOMPARE(f.ownerType, QStringLiteral("company"));
    }

    void editedRecordIsRead_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<bool>("imapSecure");
        QTest::addColumn<bool>("smtpSecure");
        QTest::addColumn<QString>("mailbox");
        QTest::addColumn<QString>("imapPort");
        QTest::addColumn<QString>("owner");
        // A record that lacks a TLS flag keeps TLS on: saving an unrelated change must not turn it off.
        QTest::newRow("flags absent") << QJsonObject{{"id", 4}} << true << true << "INBOX" << "993" << "company";
        // A null flag counts as absent, so it reads as on.
        QTest::newRow("flags null") << QJsonObject{{"imap_secure", QJsonValue::Null}, {"smtp_secure", QJsonValue::Null}}
                                    << true << true << "INBOX" << "993" << "company";
        // Only an explicit false value turns TLS off; the number 0 is as good as the boolean here.
        QTest::newRow("flags false") << QJsonObject{{"imap_secure", false}, {"smtp_secure", 0}} << false << false << "INBOX"
                                     << "993" << "company";
        // Text is accepted too, whatever its case: "TRUE" reads as on and "no" as off.
        QTest::newRow("flags as text") << QJsonObject{{"imap_secure", "TRUE"}, {"smtp_secure", "no"}} << true << false
                                       << "INBOX" << "993" << "company";
        // Reading does not replace an empty stored mailbox. The fallback to INBOX happens later,
        // when the body is built. The port may be stored as text.
        QTest::newRow("empty mailbox stays empty") << QJsonObject{{"imap_mailbox", ""}, {"imap_port", "143"}} << true << true
                                                   << "" << "143" << "company";
        // A port that is not a number falls back to 993 instead of reaching the field.
        QTest::newRow("bad port, personal") << QJsonObject{{"imap_port", "x"}, {"owner_type", "user"}} << true << true
                                            << "INBOX" << "993" << "user";
    }
    void editedRecordIsRead()
    {
        QFETCH(QJsonObject, record);
        // Added to every row so that the check for an empty password field below has a stored
        // value it could wrongly show.
        record.insert("imap_password", "stored-secret");
        const EmailAccountForm f = EmailAccountForm::read(record);
        QVERIFY(f.isEdit);
        QFETCH(bool, imapSecure);
        QFETCH(bool, smtpSecure);
        QCOMPARE(f.imapSecure, imapSecure);
        QCOMPARE(f.smtpSecure, smtpSecure);
        // QTEST looks up the expected column by its name, which is why these three columns have no
        // QFETCH.
        QTEST(f.imapMailbox, "mailbox");
        QTEST(f.imapPort, "imapPort");
        QTEST(f.ownerType, "owner");
        // A stored password is never shown.
        QVERIFY(f.imapPassword.isEmpty());
        // No row carries "is_active", and a missing one reads as off. That differs from the TLS
        // flags above and from a new form, which starts active.
        QVERIFY(!f.isActive);
    }

    void body_data()
    {
        QTest::addColumn<EmailAccountForm>("form");
        QTest::addColumn<QString>("json");
        // Shared by the first two rows. An empty sender name is sent as null, while the empty user
        // names further on stay empty strings.
        const QString head = R"({"account_label":"Sales","email_address":"sales@x.example","from_name":null,)"
                             R"("owner_type":"company","imap_host":"imap.x",)";
        EmailAccountForm plain = filled();
        // Neither password was typed, so their keys are missing from the text altogether; an empty
        // string in their place would fail the comparison.
        QTest::newRow("trimmed, defaults") << plain
            << head + R"("imap_port":993,"imap_user":"","imap_mailbox":"INBOX","imap_secure":true,"smtp_host":"smtp.x",)"
                      R"("smtp_port":465,"smtp_user":"","smtp_secure":true,"ai_enabled":false,"ai_system_prompt":null,)"
                      R"("auto_create_lead":false,"is_active":true})";
        EmailAccountForm ports = filled();
        ports.imapPort = QStringLiteral(" 143 ");
        ports.smtpPort = QString();
        ports.imapMailbox = QStringLiteral("   ");
        // Turning TLS off does not alter the fallback: the empty SMTP port still becomes 465, just
        // as the blank mailbox becomes INBOX and " 143 " becomes 143.
        ports.smtpSecure = false;
        QTest::newRow("ports and mailbox fall back") << ports
            << head + R"("imap_port":143,"imap_user":"","imap_mailbox":"INBOX","imap_secure":true,"smtp_host":"smtp.x",)"
                      R"("smtp_port":465,"smtp_user":"","smtp_secure":false,"ai_enabled":false,"ai_system_prompt":null,)"
                      R"("auto_create_lead":false,"is_active":true})";
        EmailAccountForm secrets = filled();
        // Two spaces are a typed password and are sent unchanged. Trimming would turn them into
        // nothing and drop the key.
        secrets.imapPassword = QStringLiteral("  ");
        secrets.smtpPassword = QStringLiteral(" p w ");
        // Unlike the passwords, the prompt is trimmed. It goes out although "ai_enabled" is false,
        // so switching AI off does not lose it.
        secrets.aiPrompt = QStringLiteral(" Be brief ");
        secrets.fromName = QStringLiteral(" Team ");
        secrets.ownerType = QStringLiteral("user");
        QTest::newRow("passwords as typed, prompt while AI is off") << secrets
            << R"({"account_label":"Sales","email_address":"sales@x.example","from_name":"Team","owner_type":"user",)"
               R"("imap_host":"imap.x","imap_port":993,"imap_user":"","imap_mailbox":"INBOX","imap_secure":true,)"
               R"("smtp_host":"smtp.x","smtp_port":465,"smtp_user":"","smtp_secure":true,"ai_enabled":false,)"
               R"("ai_system_prompt":"Be brief","auto_create_lead":false,"is_active":true,"imap_password":"  ",)"
               R"("smtp_password":" p w "})";
    }
    void body()
    {
        QFETCH(EmailAccountForm, form);
        QFETCH(QString, json);
        // Compared as text because QJsonObject does not keep the order of its keys: this way
        // order, number types and absent keys all count.
        QCOMPARE(QString::fromUtf8(form.body().toJson()), json);
    }

    void forgottenPasswordsAreNotSent()
    {
        EmailAccountForm f = filled();
        f.imapPassword = QStringLiteral("secret");
        f.smtpPassword = QStringLiteral("other");
        // Both fields must be emptied and, as a result, both keys left out of the body.
        f.forgetPasswords();
        QVERIFY(f.imapPassword.isEmpty() && f.smtpPassword.isEmpty());
        QVERIFY(!sentBody(f).contains("imap_password"));
        QVERIFY(!sentBody(f).contains("smtp_password"));
    }

    void autofill_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("typedImapHost");
        QTest::addColumn<QString>("typedSmtpPort");
        QTest::addColumn<QString>("typedImapUser");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<QStringList>("expected");  // IMAP host, IMAP port, IMAP user, SMTP host, SMTP port, SMTP user
        // The address is trimmed and lower-cased before use. The SMTP port goes from 465 to 587,
        // so a port still at its default counts as not typed and gives way to the preset.
        QTest::newRow("preset") << " Anna.B@Outlook.com " << "" << "465" << "" << true
                                << QStringList{"outlook.office365.com", "993", "anna.b@outlook.com", "smtp.office365.com", "587",
                                               "anna.b@outlook.com"};
        // Without a preset both hosts become "mail." plus the domain, and the empty SMTP port
        // becomes 465.
        QTest::newRow("unknown domain") << "x@Ararat.example" << "" << "" << "" << true
                                        << QStringList{"mail.ararat.example", "993", "x@ararat.example", "mail.ararat.example",
                                                       "465", "x@ararat.example"};
        // Typed entries win one by one: host, port and IMAP user stay, while the untouched SMTP
        // host and user are still filled.
        QTest::newRow("typed host and port kept") << "a@gmail.com" << "imap.mine" << "2525" << "me" << true
                                                  << QStringList{"imap.mine", "993", "me", "smtp.gmail.com", "2525", "a@gmail.com"};
        // The domain is what follows the last at sign, here a known one; the user name is still
        // the whole address.
        QTest::newRow("last at sign") << "a@b@icloud.com" << "" << "465" << "" << true
                                      << QStringList{"imap.mail.me.com", "993", "a@b@icloud.com", "smtp.mail.me.com", "587",
                                                     "a@b@icloud.com"};
        // With no domain to go by, the call returns false and leaves the fields as they were.
        QTest::newRow("no at sign") << "gmail.com" << "" << "465" << "" << false << QStringList{"", "993", "", "", "465", ""};
        QTest::newRow("trailing at sign") << "anna@ " << "" << "465" << "" << false << QStringList{"", "993", "", "", "465", ""};
    }
    void autofill()
    {
        QFETCH(QString, email);
        QFETCH(QStringList, expected);
        EmailAccountForm f;
        f.email = email;
        f.label = QStringLiteral("Kept");
        QFETCH(QString, typedImapHost);
        QFETCH(QString, typedSmtpPort);
        QFETCH(QString, typedImapUser);
        f.imapHost = typedImapHost;
        f.smtpPort = typedSmtpPort;
        f.imapUser = typedImapUser;
        // The autofill itself runs here, as the value QTEST compares; the checks below read the
        // form afterwards.
        QTEST(f.autofillHosts(), "filled");
        // The extra parentheses keep the preprocessor from splitting the braced list at its
        // commas.
        QCOMPARE((QStringList{f.imapHost, f.imapPort, f.imapUser, f.smtpHost, f.smtpPort, f.smtpUser}), expected);
        // The rest is never touched.
        QCOMPARE(f.label, QStringLiteral("Kept"));
        QCOMPARE(f.imapMailbox, QStringLiteral("INBOX"));
        QVERIFY(f.imapPassword.isEmpty());
    }

    void missingSettings_data()
    {
        QTest::addColumn<bool>("isEdit");
        QTest::addColumn<QString>("imapHost");
        QTest::addColumn<QString>("imapPassword");
        QTest::addColumn<QStringList>("missing");
        // The test never sets the SMTP host or password, so both are reported for each new
        // account; an edit reports the host alone.
        QTest::newRow("new, no passwords") << false << "imap.x" << "" << QStringList{"SMTP Host", "IMAP Password", "SMTP Password"};
        // Blank is judged differently: a host of one space is missing, a password of two spaces is
        // present.
        QTest::newRow("new, blank password counts") << false << " " << "  "
                                                    << QStringList{"IMAP Host", "SMTP Host", "SMTP Password"};
        // An empty password on an edit means no change, since the body then leaves the key out, so
        // there is nothing to warn about.
        QTest::newRow("edit warns only of hosts") << true << "" << "" << QStringList{"IMAP Host", "SMTP Host"};
    }
    void missingSettings()
    {
        EmailAccountForm f;
        QFETCH(bool, isEdit);
        f.isEdit = isEdit;
        QFETCH(QString, imapHost);
        QFETCH(QString, imapPassword);
        f.imapHost = imapHost;
        f.imapPassword = imapPassword;
        QTEST(f.missingSettings(), "missing");
    }

    void nameAndAddressAreRequired_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("lacks");
        QTest::newRow("both") << "A" << "a@b" << false;
        // Spaces alone do not count as a name.
        QTest::newRow("blank name") << "  " << "a@b" << true;
        QTest::newRow("no address") << "A" << "" << true;
    }
    void nameAndAddressAreRequired()
    {
        EmailAccountForm f;
        QFETCH(QString, label);
        QFETCH(QString, email);
        f.label = label;
        f.email = email;
        QTEST(f.lacksNameOrEmail(), "lacks");
    }
};

// The class with Q_OBJECT lives in this source file, so the generated moc file has to be included
// after it.
QTEST_MAIN(EmailAccountFormTest)
#include "test_email_account_form.moc"
