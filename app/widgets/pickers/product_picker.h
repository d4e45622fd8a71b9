#pragma once

#include "models/catalogue.h"
#include "widgets/pickers/picker_search.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace orvo {

// A product chosen in the product picker.
struct PickedProduct {
    qint64 id = 0;
    QString name;
    double price = 0.0;  // the sale price when the product has one, else its price

    bool operator==(const PickedProduct&) const = default;
};

// The price a product is offered and picked at: its sale price when it has one (0 included),
// else its price.
double pickedPrice(const Product& product);
PickedProduct pickedProduct(const Product& product);

// The search behind the product picker: "/products", page 1, up to 100 rows.
class ProductPickerState : public PickerSearch {
    Q_OBJECT
public:
    explicit ProductPickerState(QObject* parent = nullptr);

    const QList<Product>& products() const { return m_products; }

protected:
    void takeAnswer(const QJsonObject& answer) override;

private:
    QList<Product> m_products;
};

// Searches the catalogue in a dialog over the window of `context`; the product the user clicked,
// or nothing when the dialog was closed without a choice.
[[nodiscard]] QCoro::Task<std::optional<PickedProduct>> pickProduct(QWidget* context);

}  // namespace orvo
