/*
 * Holds the rules of the mailbox form: reading a stored account into editable text, guessing mail
 * servers from the address, listing what is still empty, and building the request. Entries stay as
 * typed, ports included, and are trimmed or turned into numbers only when they are used. read()
 * comes first, autofillHosts() may then change the entries in place, and missingSettings() and
 * body() only look at them.
 */
#include "screens/comms/email_account_form.h"

#include "models/json_readers.h"

#include <QHash>

#define L QStringLiteral

namespace orvo {

namespace {

// The table is built on the first call and shared from then on. Several domains of one service
// point to the same preset, for example googlemail.com and gmail.com.
const QHash<QString, MailHostPreset>& presets()
{
    static const QHash<QString, MailHostPreset> table = [] {
        const MailHostPreset gmail{L("imap.gmail.com"), L("smtp.gmail.com"), 993, 465};
        const MailHostPreset outlook{L("outlook.office365.com"), L("smtp.office365.com"), 993, 587};
        const MailHostPreset yahoo{L("imap.mail.yahoo.com"), L("smtp.mail.yahoo.com"), 993, 465};
        const MailHostPreset icloud{L("imap.mail.me.com"), L("smtp.mail.me.com"), 993, 587};
        const MailHostPreset yandex{L("imap.yandex.com"), L("smtp.yandex.com"), 993, 465};
        const MailHostPreset mailru{L("imap.mail.ru"), L("smtp.mail.ru"), 993, 465};
        return QHash<QString, MailHostPreset>{
            {L("gmail.com"), gmail},      {L("googlemail.com"), gmail}, {L("outlook.com"), outlook},
            {L("hotmail.com"), outlook},  {L("live.com"), outlook},     {L("yahoo.com"), yahoo},
            {L("icloud.com"), icloud},    {L("me.com"), icloud},        {L("yandex.ru"), yandex},
            {L("yandex.com"), yandex},    {L("mail.ru"), mailru},       {L("bk.ru"), mailru},
            {L("zoho.com"), {L("imap.zoho.com"), L("smtp.zoho.com"), 993, 465}},
        };
    }();
    return table;
}

// A TLS flag the record lacks (absent or null) reads as on, as for a new account: saving an
// unrelated change must not turn encryption off.
bool secureFlag(const QJsonValue& value) { return isAbsent(value) ? true : asBool(value); }

// Blank or unreadable text gives `fallback`: " 587 " becomes 587, while "" with a fallback of 993
// becomes 993.
int portOf(const QString& text, int fallback)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok ? port : fallback;
}

// A blank optional text goes out as JSON null rather than as an empty string.
QJsonValue textOrNull(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(trimmed);
}

}  // namespace

std::optional<MailHostPreset> mailHostPreset(const QString& domain)
{
    // The match is exact, without lowering case or looking at parent domains: "gmail.com" is
    // found, "Gmail.com" and "mail.gmail.com" are not.
    const auto found = presets().constFind(domain);
    if (found == presets().constEnd())
        return std::nullopt;
    return *found;
}

EmailAccountForm EmailAccountForm::read(const std::optional<QJsonObject>& account)
{
    EmailAccountForm f;
    // Without an account the member defaults stand: company owner, ports 993 and 465, INBOX,
    // encryption on and active.
    if (!account)
        return f;
    const QJsonObject& a = *account;
    // isEdit also changes what counts as missing: the passwords are left empty here, and for an
    // edited account an empty password is no gap.
    f.isEdit = true;
    f.label = asString(a.value(L("account_label")));
    f.email = asString(a.value(L("email_address")));
    f.fromName = asString(a.value(L("from_name")));
    // Whatever is not exactly "user" reads as "company", so the form holds one of the two values
    // its owner box offers.
    f.ownerType = asString(a.value(L("owner_type"))) == u"user" ? L("user") : L("company");
    f.imapHost = asString(a.value(L("imap_host")));
    f.imapPort = QString::number(asInt(a.value(L("imap_port")), 993));
    f.imapUser = asString(a.value(L("imap_user")));
    const QJsonValue mailbox = a.value(L("imap_mailbox"));
    f.imapMailbox = isAbsent(mailbox) ? L("INBOX") : asString(mailbox);
    f.imapSecure = secureFlag(a.value(L("imap_secure")));
    f.smtpHost = asString(a.value(L("smtp_host")));
    f.smtpPort = QString::number(asInt(a.value(L("smtp_port")), 465));
    f.smtpUser = asString(a.value(L("smtp_user")));
    f.smtpSecure = secureFlag(a.value(L("smtp_secure")));
    f.aiEnabled = asBool(a.value(L("ai_enabled")));
    f.aiPrompt = asString(a.value(L("ai_system_prompt")));
    f.autoLead = asBool(a.value(L("auto_create_lead")));
    f.isActive = asBool(a.value(L("is_active")));
    return f;
}

bool EmailAccountForm::autofillHosts()
{
    const QString address = email.trimmed().toLower();
    // The last @ counts, and both an address without one and "ann@", whose domain is empty, end
    // here with no entry changed.
    const qsizetype at = address.lastIndexOf(u'@');
    if (at < 0)
        return false;
    const QString domain = address.mid(at + 1);
    if (domain.isEmpty())
        return false;
    // A domain outside the table gets a guess: "shop.example" gives "mail.shop.example" for both
    // servers, with ports 993 and 465.
    const MailHostPreset preset =
        mailHostPreset(domain).value_or(MailHostPreset{L("mail.") + domain, L("mail.") + domain, 993, 465});
    // Only blank hosts are filled, so a server the user typed, or one filled by an earlier run,
    // stays.
    if (imapHost.trimmed().isEmpty())
        imapHost = preset.imapHost;
    if (smtpHost.trimmed().isEmpty())
        smtpHost = preset.smtpHost;
    // A port still at its default follows the preset; one the user changed stays.
    if (const QString p = imapPort.trimmed(); p.isEmpty() || p == u"993")
        imapPort = QString::number(preset.imapPort);
    // For an outlook.com address the default 465 becomes 587 here, while a typed 2525 is kept.
    if (const QString p = smtpPort.trimmed(); p.isEmpty() || p == u"465")
        smtpPort = QString::number(preset.smtpPort);
    if (imapUser.trimmed().isEmpty())
        imapUser = address;
    if (smtpUser.trimmed().isEmpty())
        smtpUser = address;
    return true;
}

bool EmailAccountForm::lacksNameOrEmail() const { return label.trimmed().isEmpty() || email.trimmed().isEmpty(); }

QStringList EmailAccountForm::missingSettings() const
{
    QStringList missing;
    if (imapHost.trimmed().isEmpty())
        missing.append(L("IMAP Host"));
    if (smtpHost.trimmed().isEmpty())
        missing.append(L("SMTP Host"));
    // Blanks count as a password here: only an untouched field is missing.
    if (!isEdit && imapPassword.isEmpty())
        missing.append(L("IMAP Password"));
    if (!isEdit && smtpPassword.isEmpty())
        missing.append(L("SMTP Password"));
    return missing;
}

// Cleans the values on their way out and leaves the form untouched, so a refused save still shows
// what was typed. A blank mailbox goes out as INBOX and a blank port as its default. The password
// keys come last, and only when something was typed.
OrderedJsonObject EmailAccountForm::body() const
{
    const QString mailbox = imapMailbox.trimmed();
    OrderedJsonObject b;
    b.insert(L("account_label"), label.trimmed())
        .insert(L("email_address"), email.trimmed())
        .insert(L("from_name"), textOrNull(fromName))
        .insert(L("owner_type"), ownerType == u"user" ? L("user") : L("company"))
        .insert(L("imap_host"), imapHost.trimmed())
        .insert(L("imap_port"), portOf(imapPort, 993))
        .insert(L("imap_user"), imapUser.trimmed())
        .insert(L("imap_mailbox"), mailbox.isEmpty() ? L("INBOX") : mailbox)
        .insert(L("imap_secure"), imapSecure)
        .insert(L("smtp_host"), smtpHost.trimmed())
        .insert(L("smtp_port"), portOf(smtpPort, 465))
        .insert(L("smtp_user"), smtpUser.trimmed())
        .insert(L("smtp_secure"), smtpSecure)
        .insert(L("ai_enabled"), aiEnabled)
        .insert(L("ai_system_prompt"), textOrNull(aiPrompt))
        .insert(L("auto_create_lead"), autoLead)
        .insert(L("is_active"), isActive);
    // Sent exactly as typed; an empty field leaves the stored password as it is.
    if (!imapPassword.isEmpty())
        b.insert(L("imap_password"), imapPassword);
    if (!smtpPassword.isEmpty())
        b.insert(L("smtp_password"), smtpPassword);
    return b;
}

void EmailAccountForm::forgetPasswords()
{
    imapPassword.fill(QChar(0));
    imapPassword.clear();
    smtpPassword.fill(QChar(0));
    smtpPassword.clear();
}

}  // namespace orvo
