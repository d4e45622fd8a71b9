#pragma once

// What the mailbox account form holds, without widgets: the entries started from the edited
// account (none for a new one), the host autofill from the address, the settings a save warns
// about, and the request body. The two passwords live here only while the form is open; a
// stored password is never read into them.

#include "utils/ordered_json.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

// The servers of a public mail service.
struct MailHostPreset {
    QString imapHost;
    QString smtpHost;
    int imapPort = 993;
    int smtpPort = 465;
};

// The preset of a mail domain (lower case); nothing for a domain not in the table.
std::optional<MailHostPreset> mailHostPreset(const QString& domain);

struct EmailAccountForm {
    bool isEdit = false;
    QString label;
    QString email;
    QString fromName;
    QString ownerType = QStringLiteral("company");
    QString imapHost;
    QString imapPort = QStringLiteral("993");
    QString imapUser;
    QString imapPassword;
    QString imapMailbox = QStringLiteral("INBOX");
    bool imapSecure = true;
    QString smtpHost;
    QString smtpPort = QStringLiteral("465");
    QString smtpUser;
    QString smtpPassword;
    bool smtpSecure = true;
    bool aiEnabled = false;
    QString aiPrompt;
    bool autoLead = false;
    bool isActive = true;

    // The entries for `account` (edit), or a new account's.
    static EmailAccountForm read(const std::optional<QJsonObject>& account);

    // Fills the empty hosts and user names, and the ports still at their defaults, from the
    // address's domain. True when the address had a domain.
    bool autofillHosts();
    // Name or address blank: the form cannot be saved.
    bool lacksNameOrEmail() const;
    // The settings left empty, by their fixed labels ("IMAP Host", "SMTP Host", and for a new
    // account "IMAP Password", "SMTP Password").
    QStringList missingSettings() const;
    // The request body, keys in the order the server documents them.
    OrderedJsonObject body() const;
    // Forgets both passwords (the form closed).
    void forgetPasswords();
};

}  // namespace orvo
