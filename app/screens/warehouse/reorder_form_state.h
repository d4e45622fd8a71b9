#pragma once
// The reorder editor of a stock item without widgets: its five texts, the body of the PUT and
// the save from inside the dialog. An empty number field clears the stored value (null); a text
// that is no number is refused at its field and nothing is sent.
#include "widgets/views/saving_form_state.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

class ReorderFormState : public SavingFormState {
    Q_OBJECT
public:
    // A save refuses the invalid fields, else PUTs "/warehouse/items/{id}".
    explicit ReorderFormState(QJsonObject item, QObject* parent = nullptr);

    QString reorderLevel;
    QString reorderQuantity;
    QString binLocation;
    QString costPrice;
    QString notes;

    // "reorder_level", "reorder_quantity", "cost_price": those whose text is neither empty nor a
    // number.
    QStringList invalidFields() const;
    // The body of the PUT (all five keys; numbers as reals, null for an empty field, texts
    // trimmed); nothing while a field is invalid.
    std::optional<QJsonObject> body() const;

private:
    qint64 m_id;
};

}  // namespace orvo
