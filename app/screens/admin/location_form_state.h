#pragma once
// The location form without widgets: its texts, type and flags, the working list of phones, the
// body it sends, and its save, which runs from inside the open form: a new location is one POST
// with its phones; an edited one is its PUT, a DELETE per stored phone taken off the list and a
// POST per phone added, one after the other. A failing call stops the sequence and keeps the
// form; a retry does not send again what the server already took (a deleted phone has left the
// stored list, an added one is marked sent).
#include "models/team.h"
#include "utils/ordered_json.h"
#include "widgets/views/saving_form_state.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

namespace locations {

// The location types the form offers, in its order; a new location is a "branch".
const QStringList& locationTypes();
// The phone types of the phone dialog, in its order; a new phone is a "main" one.
const QStringList& phoneTypes();
// The text shown under a phone's number: its type, and " · ext " with the extension when it has
// one.
QString phoneDetail(const LocationPhone& phone);

}  // namespace locations

class LocationFormState : public SavingFormState {
    Q_OBJECT
public:
    // The field name of the name's refusal.
    static inline const QString kNameField = QStringLiteral("location_name");

    // `location` is the one edited, nothing for a new location.
    explicit LocationFormState(std::optional<LocationItem> location, QObject* parent = nullptr);

    bool isNew() const { return !m_location.has_value(); }

    QString name;
    QString locationType;
    QString addressLine1;
    QString addressLine2;
    QString city;
    QString stateProvince;
    QString postalCode;
    QString country;
    QString latitude;
    QString longitude;
    QString description;
    bool isPrimary = false;
    bool isActive = true;

    // The drop-down's entries: the six types, and after them a stored type that is none of them
    // (kept and sent back unless another is chosen).
    QStringList typeChoices() const;

    // The working list the form's phone rows show.
    const QList<LocationPhone>& phones() const { return m_phones; }
    // Appends a phone of the trimmed `number` (false, and nothing added, when it is empty); it is
    // the primary one exactly when the list was empty.
    bool addPhone(const QString& number, const QString& type, const QString& extension);
    void removePhone(int index);

    // The location's body: every text key (trimmed; empty when blank), the coordinates only when
    // they read as decimal numbers, then the flags, in the interface's key order.
    OrderedJsonObject body() const;
    // A new location's body: body() and "phones", the working list's phone bodies in order.
    OrderedJsonObject createBody() const;

Q_SIGNALS:
    void phonesChanged();
    // A save stopped after the server had taken part of it: the list behind the form is stale.
    void partlyApplied();

private:
    [[nodiscard]] QCoro::Task<QJsonObject> send();

    std::optional<LocationItem> m_location;  // its phones: those still stored on the server
    QList<LocationPhone> m_phones;
    QList<bool> m_sent;  // per working phone: added on the server by an earlier attempt
    LoadGuard m_sends{this};
};

}  // namespace orvo
