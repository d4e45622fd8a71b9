#pragma once
// The new-transfer form without widgets: source and destination, the item lines in the order
// added, the notes, the save check, and the POST sent from inside the dialog, so that a refusal
// keeps the lines and notes.
#include "screens/warehouse/warehouse_api.h"
#include "screens/warehouse/warehouse_transfers_state.h"
#include "widgets/views/saving_form_state.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace orvo {

// One line of a transfer: the product and its quantity as typed.
struct TransferLine {
    qint64 productId = 0;
    QString productName;
    double quantity = 0;
};

class TransferFormState : public SavingFormState {
    Q_OBJECT
public:
    // `choices` holds at least two warehouses and one product: the first warehouse is the source,
    // the second the destination. A save refuses with "No data" when the save check fails
    // (nothing is sent), else POSTs "/warehouse/transfers".
    explicit TransferFormState(const TransferChoices& choices, QObject* parent = nullptr);

    const QList<WarehouseChoice>& warehouseChoices() const { return m_warehouses; }
    const QList<WarehouseChoice>& productChoices() const { return m_products; }
    int fromIndex = 0;
    int toIndex = 0;
    QString notes;
    const QList<TransferLine>& lines() const { return m_lines; }

    // Appends a line of the product at `productIndex` with `quantityText`; false (and nothing
    // added) when that text is empty or no number. The same product may be added again.
    bool addLine(int productIndex, const QString& quantityText);
    void removeLine(int index);

    // The body of the POST; nothing when source and destination are the same or there is no line.
    std::optional<QJsonObject> body() const;

Q_SIGNALS:
    void linesChanged();

private:
    QList<WarehouseChoice> m_warehouses;
    QList<WarehouseChoice> m_products;
    QList<TransferLine> m_lines;
};

}  // namespace orvo
