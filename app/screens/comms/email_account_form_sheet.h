#pragma once

// The mailbox account form: name and address (with host autofill), sender name and owner, the
// IMAP and SMTP settings, AI processing and lead creation. It saves from inside its dialog: a
// blank name or address is refused with an alert, missing hosts (and a new account's missing
// passwords) ask first, and a refused save keeps everything typed. The passwords are masked,
// start empty, and are wiped when the form goes.

#include "screens/comms/email_account_form.h"
#include "widgets/views/saving_form_view.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace orvo {

class EmailAccountFormSheet : public SavingFormView {
    Q_OBJECT
public:
    // The save sends the body; `account` is the edited record (none for a new account).
    using Send = std::function<QCoro::Task<QJsonObject>(OrderedJsonObject body)>;

    EmailAccountFormSheet(std::optional<QJsonObject> account, Send send, QWidget* parent = nullptr);
    ~EmailAccountFormSheet() override;

    const EmailAccountForm& form() const { return m_form; }
    QLineEdit* labelEdit() const { return m_label; }
    QLineEdit* emailEdit() const { return m_email; }
    QToolButton* autofillButton() const { return m_autofill; }
    QWidget* promptBox() const { return m_promptBox; }

    // Its height follows its width (the pairs of fields, the wrapped captions): the least height
    // the rows would need at the narrowest width is no floor at a wider one, where it would only
    // leave empty bands.
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* field(QString* value, const QString& name, const QString& hint = QString());
    QWidget* captioned(const QString& captionKey, QWidget* field);
    void addRow(QWidget* left, QWidget* right);
    void addSection(const QString& icon, const QString& titleKey);
    QCheckBox* check(const QString& key, bool* value, const QString& name);
    bool mayCheck();
    [[nodiscard]] QCoro::Task<> askMissing(QStringList missing);
    void autofill();
    void showEntries();

    EmailAccountForm m_form;
    bool m_confirmedMissing = false;
    QLineEdit* m_label = nullptr;
    QLineEdit* m_email = nullptr;
    QToolButton* m_autofill = nullptr;
    QLineEdit* m_imapHost = nullptr;
    QLineEdit* m_imapPort = nullptr;
    QLineEdit* m_imapUser = nullptr;
    QLineEdit* m_smtpHost = nullptr;
    QLineEdit* m_smtpPort = nullptr;
    QLineEdit* m_smtpUser = nullptr;
    QLineEdit* m_imapPassword = nullptr;
    QLineEdit* m_smtpPassword = nullptr;
    QWidget* m_promptBox = nullptr;
};

}  // namespace orvo
