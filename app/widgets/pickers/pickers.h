#pragma once

// The contact picker and the status pickers. (The product picker is in product_picker.h.)

#include "models/contacts.h"
#include "widgets/pickers/picker_search.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace orvo {

// A chosen contact: its id and full name. Screens also make one from a Contact to preset a form.
struct PickedContact {
    qint64 contactId = 0;
    QString name;

    static PickedContact fromContact(const Contact& contact) { return {contact.id, contact.fullName()}; }
    bool operator==(const PickedContact&) const = default;
};

// The search behind the contact picker: "/contacts", page 1, up to 20 rows, leads and customers
// alike.
class ContactPickerState : public PickerSearch {
    Q_OBJECT
public:
    explicit ContactPickerState(QObject* parent = nullptr);

    const QList<Contact>& contacts() const { return m_contacts; }

protected:
    void takeAnswer(const QJsonObject& answer) override;

private:
    QList<Contact> m_contacts;
};

// The second line of a contact's row: the mobile, else the e-mail, else nothing (never the
// landline).
QString contactPickerSubtitle(const Contact& contact);

// Searches contacts in a dialog over the window of `context`; nothing when it is closed without
// a choice.
[[nodiscard]] QCoro::Task<std::optional<PickedContact>> pickContact(QWidget* context);

// One choice of a coloured list: a dot of `colour` and `label`; choosing it gives `value`.
struct ColouredOption {
    QString label;
    QColor colour;
    QString value;
};

// A simple choice dialog titled `title`, one row per option in the given order; the chosen
// option's value, or nothing when closed without a choice.
[[nodiscard]] QCoro::Task<std::optional<QString>> pickColouredOption(QWidget* context, QString title,
                                                                     QList<ColouredOption> options);

// The options of the status picker: each key with its record status colour (the accent for a key
// without one) and its "rec." translation (the key itself without one).
QList<ColouredOption> statusOptions(const QStringList& keys);

// Offers the record status `keys` in a simple choice dialog; the chosen key or nothing.
[[nodiscard]] QCoro::Task<std::optional<QString>> pickStatus(QWidget* context, QString title, QStringList keys);

}  // namespace orvo
