#pragma once

// The contact form's state: the fields of one lead or customer, the type switch with the custom
// fields of the chosen type, the request body, the field checks, the duplicate guard and the
// save. No widgets: the view draws it, and the guard's two questions go through ContactFormDialogs
// so that tests can answer them.

#include "models/contacts.h"
#include "models/session.h"
#include "utils/load_guard.h"
#include "widgets/custom_fields/custom_fields_controller.h"

#include <QCoroTask>
#include <QDate>
#include <QMap>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvo {

// The form's text fields, in the order the form shows them.
enum class ContactField {
    firstName,
    lastName,
    mobile,
    phone,
    email,
    company,
    jobTitle,
    address1,
    address2,
    city,
    stateProvince,
    postalCode,
    country,
    notes,
};

// An entry of one of the form's drop-downs: the id it sets and its label.
struct ContactChoice {
    qint64 id = 0;
    QString label;

    bool operator==(const ContactChoice&) const = default;
};

// The two questions of the duplicate guard. The view shows them as the app's dialogs.
struct ContactFormDialogs {
    // An error alert with one button; completes when it is dismissed.
    std::function<QCoro::Task<>(QString message)> alert;
    // A warning confirmation: true only when confirmed.
    std::function<QCoro::Task<bool>(QString title, QString message, QString confirmLabel, QString cancelLabel)> confirm;
};

// One existing contact the duplicate check named: "First Last (Lead)", "—" for a blank name.
QString duplicateLabel(const QJsonObject& match);
// The warning's message for `warnings` (at least one): the first one named, " and n more" after it.
QString duplicateWarningText(const QList<QJsonObject>& warnings);

class ContactFormState : public QObject {
    Q_OBJECT
public:
    // `contact`: the record to edit; none creates a new lead.
    explicit ContactFormState(std::optional<Contact> contact = std::nullopt, QObject* parent = nullptr);
    ~ContactFormState() override;

    bool isEdit() const { return m_contact.has_value(); }
    const std::optional<Contact>& contact() const { return m_contact; }
    QString title() const;

    QString text(ContactField field) const { return m_texts.value(field); }
    void setText(ContactField field, const QString& text);

    const QString& contactType() const { return m_contactType; }
    bool isCustomer() const { return m_contactType == QLatin1String("customer"); }
    // The custom-field entity type of the chosen contact type.
    QString cfEntity() const { return isCustomer() ? QStringLiteral("customer") : QStringLiteral("lead"); }
    // Another type clears the status and reloads the custom fields of the new type.
    void setContactType(const QString& type);

    const std::optional<qint64>& statusId() const { return m_statusId; }
    const std::optional<qint64>& assignedTo() const { return m_assignedTo; }
    const std::optional<qint64>& leadSourceId() const { return m_leadSourceId; }
    void chooseStatus(qint64 id);
    void chooseAssignee(qint64 id);
    void chooseLeadSource(qint64 id);
    // The drop-downs' entries: statuses of the type (or of both) and the company's users from the
    // current bootstrap record, and the loaded lead sources.
    QList<ContactChoice> statusChoices() const;
    QList<ContactChoice> assigneeChoices() const;
    QList<ContactChoice> leadSourceChoices() const;

    bool emailConsent() const { return m_emailConsent; }
    bool smsConsent() const { return m_smsConsent; }
    bool phoneConsent() const { return m_phoneConsent; }
    void setEmailConsent(bool on);
    void setSmsConsent(bool on);
    void setPhoneConsent(bool on);

    const std::optional<QDate>& dateOfBirth() const { return m_dob; }
    void setDateOfBirth(std::optional<QDate> day);

    bool cfLoading() const { return m_cfLoading; }
    // The custom-field values; nullptr until the definitions first arrive.
    CustomFieldsController* cfController() const { return m_cf.get(); }
    bool saving() const { return m_saving; }

    // The message under each text field that fails its check (mobile, phone, e-mail), after the
    // last save press; empty before.
    const QMap<ContactField, QString>& fieldErrors() const { return m_fieldErrors; }

    // The request body as it would be sent now.
    QJsonObject body() const;

    void setDialogs(ContactFormDialogs dialogs) { m_dialogs = std::move(dialogs); }

    // Opening: the lead sources and the custom fields load side by side.
    void start();
    [[nodiscard]] QCoro::Task<> loadLeadSources();
    [[nodiscard]] QCoro::Task<> loadCustomFields();
    // The checks, the duplicate guard, then POST or PUT. saved() on success (saving stays on: the
    // form closes); otherwise message() and every input kept. Never throws; ignored while a save
    // runs.
    [[nodiscard]] QCoro::Task<> save();
    // The duplicate guard alone: true when the save may go on.
    [[nodiscard]] QCoro::Task<bool> guardDuplicate(QJsonObject body);

Q_SIGNALS:
    void changed();
    void saved();
    // A text for the snack bar.
    void message(const QString& text);

private:
    bool checkFields();

    std::optional<Contact> m_contact;
    QMap<ContactField, QString> m_texts;
    QString m_contactType;
    std::optional<qint64> m_statusId;
    std::optional<qint64> m_assignedTo;
    std::optional<qint64> m_leadSourceId;
    bool m_emailConsent = true;
    bool m_smsConsent = true;
    bool m_phoneConsent = true;
    std::optional<QDate> m_dob;
    QList<LeadSource> m_leadSources;
    QJsonObject m_storedCustom;
    std::unique_ptr<CustomFieldsController> m_cf;
    bool m_cfLoading = true;
    bool m_saving = false;
    QMap<ContactField, QString> m_fieldErrors;
    ContactFormDialogs m_dialogs;
    LoadGuard m_sourcesGuard;
    LoadGuard m_cfGuard;
};

}  // namespace orvo
