#pragma once

// The customer page's state: the contact, its financial summary and the custom-field
// definitions, loaded one after the other; and what the overview and the list rows show, as pure
// functions tested without widgets.

#include "models/contacts.h"
#include "models/custom_field.h"
#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

// One line of the information card.
struct InfoRow {
    QString icon;
    QString label;
    QString value;

    bool operator==(const InfoRow&) const = default;
};

// One label-and-value line of the engagement card.
struct LabelledValue {
    QString label;
    QString value;

    bool operator==(const LabelledValue&) const = default;
};

// The chips over the overview: type, status, source, creation day.
QStringList overviewChips(const Contact& customer);
// The information rows that have a value; none: the card is left out.
QList<InfoRow> infoRows(const Contact& customer);
// Lead score, last contact, and the three consents when the record carries any of them.
QList<LabelledValue> engagementLines(const Contact& customer);
// The four figures of the financial card, in AMD.
QList<LabelledValue> financialFigures(const QJsonObject& summary);

// A record tab's row: its number (else "#" and the id), the day and the amounts in the row's
// own currency, and its status key ("pending" when missing).
struct RecordRowText {
    QString title;
    QString subtitle;
    QString status;

    bool operator==(const RecordRowText&) const = default;
};
RecordRowText recordRowText(const QJsonObject& row);
// An activity row: its description and "number · user · time".
RecordRowText activityRowText(const QJsonObject& row);

class CustomerDetailState : public QObject {
    Q_OBJECT
public:
    explicit CustomerDetailState(qint64 contactId, QObject* parent = nullptr);

    qint64 contactId() const { return m_contactId; }
    const std::optional<Contact>& customer() const { return m_customer; }
    const std::optional<QJsonObject>& summary() const { return m_summary; }
    const QList<CustomFieldDef>& definitions() const { return m_definitions; }
    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }

    void reload();
    // Contact, then summary (its failure ignored), then definitions; never throws. Only the
    // latest load's answers are applied.
    [[nodiscard]] QCoro::Task<> load();

Q_SIGNALS:
    void changed();

private:
    qint64 m_contactId;
    std::optional<Contact> m_customer;
    std::optional<QJsonObject> m_summary;
    QList<CustomFieldDef> m_definitions;
    bool m_loading = true;
    std::optional<QString> m_error;
    LoadGuard m_guard{this};
};

}  // namespace orvo
