#pragma once

// The delivery form: a title bar with the save action over a scrolling column of fields, drawn in
// a DialogShell. Creating, the order is picked and the quantity shipped now is typed per line;
// editing, the order is shown and only the logistics change. It closes its dialog with true once
// saved.

#include "screens/sales/delivery_form_state.h"
#include "screens/sales/record_form_view.h"

#include <QCoroTask>
#include <QJsonObject>

#include <optional>

class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace orvo {

class DeliveryFormScreen : public RecordFormView {
    Q_OBJECT
public:
    // Without a delivery: a new one. Starts the form's loads at once.
    explicit DeliveryFormScreen(std::optional<QJsonObject> delivery = std::nullopt, QWidget* parent = nullptr);

    DeliveryFormState* state() const { return m_state; }

protected:
    void render() override;

private:
    QWidget* makeOrderCard(QWidget* parent) const;
    // The line rows, rebuilt when the chosen order's lines change.
    void renderLines();

    DeliveryFormState* m_state;
    ChoiceField* m_order = nullptr;
    QWidget* m_linesBlock = nullptr;
    QVBoxLayout* m_lines = nullptr;
    QList<QJsonObject> m_shownItems;
    bool m_linesShown = false;
    QList<FormTextField*> m_quantityFields;
    ChoiceField* m_type;
    DateField* m_scheduledDate;
    QMap<QString, FormTextField*> m_texts;
    QCheckBox* m_signature;
};

// Opens the delivery form (a new delivery without `delivery`) in its dialog; true once it saved.
[[nodiscard]] QCoro::Task<bool> openDeliveryForm(QWidget* context, std::optional<QJsonObject> delivery);

}  // namespace orvo
