#pragma once

// What the state objects of the sales record forms share: the customer, the assignee, the status
// with the load of the company's configured statuses, and the save (check, POST or PUT, the
// outcome). A form's state derives from it and adds its own fields and its request body; its
// view draws it with the pieces of record_form_parts.h.

#include "utils/load_guard.h"
#include "screens/sales/record_form_parts.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

namespace orvo {

class RecordFormState : public QObject {
    Q_OBJECT
public:
    // The record kind's path segment ("orders") and status entity type ("order"; empty for a form
    // without a status selector, which then loads no statuses).
    struct Kind {
        QString segment;
        QString statusEntityType;
    };

    const Kind& kind() const { return m_kind; }
    bool isEdit() const { return m_editedId.has_value(); }
    const std::optional<qint64>& editedId() const { return m_editedId; }

    const std::optional<qint64>& customerId() const { return m_customerId; }
    const QString& customerName() const { return m_customerName; }
    void setCustomer(const PickedContact& contact);

    const std::optional<qint64>& assignee() const { return m_assignee; }
    // The entries of the assignee selector, from the users of the current bootstrap record.
    QList<FormChoice> assigneeChoices() const;
    void chooseAssignee(const QString& value);

    const RecordStatusChoice& status() const { return m_status; }
    void chooseStatus(const QString& value);

    bool saving() const { return m_saving; }

    // Opening: starts the statuses load (and the form's own loads) without waiting for them.
    void start();
    // The company's statuses for the kind: taken when the form is still open, the answer is the
    // latest and the list is not empty; otherwise the built-in keys stay.
    [[nodiscard]] QCoro::Task<> loadStatuses();
    // The save: a failed check shows its message and sends nothing; otherwise POST (new) or PUT
    // (edited) with body(). Success gives saved() (saving stays on: the form closes); a failure
    // turns saving off and gives message() with the failure's text, keeping every input. Never
    // throws; does nothing while a save runs.
    [[nodiscard]] QCoro::Task<> save();

    // The form's title: "common.edit" · the record's number, or the kind's "new" text.
    virtual QString title() const = 0;
    // The request body as it would be sent now.
    virtual QJsonObject body() const = 0;

Q_SIGNALS:
    void changed();
    void saved();
    // A text for the snack bar (a failed check, a refused or failed save).
    void message(const QString& text);

protected:
    RecordFormState(Kind kind, std::optional<qint64> editedId, RecordStatusChoice status, QObject* parent);

    // The message of the first requirement not met; nothing when the form may be sent.
    virtual std::optional<QString> validationMessage() const = 0;
    // Called once the configured statuses were taken, before changed().
    virtual void statusesTaken() {}
    // Called by start() for the loads a form adds.
    virtual void startOwnLoads() {}
    // Called when the user picked a customer, after it was taken and before changed().
    virtual void customerChanged() {}

    void initCustomer(std::optional<qint64> id, QString name);
    void initAssignee(std::optional<qint64> id) { m_assignee = id; }
    RecordStatusChoice& statusChoice() { return m_status; }

private:
    Kind m_kind;
    std::optional<qint64> m_editedId;
    std::optional<qint64> m_customerId;
    QString m_customerName;
    std::optional<qint64> m_assignee;
    RecordStatusChoice m_status;
    bool m_saving = false;
    LoadGuard m_statusesGuard;
};

}  // namespace orvo
