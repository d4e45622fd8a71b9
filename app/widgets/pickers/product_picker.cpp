/*
 * Lets the user search products in a modal dialog and hands the choice back to a coroutine.
 * pickProduct gives runSearchPicker a factory that builds the search state and the frame around
 * it; the frame gets a callback that turns the state's current products into rows. A click closes
 * the dialog with a PickedProduct, which travels through a std::any to the waiting coroutine.
 */
#include "widgets/pickers/product_picker.h"

#include "i18n/i18n.h"
#include "models/paged.h"
#include "utils/record_format.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/pickers/picker_frame.h"
#include "widgets/pickers/picker_row.h"


namespace orvo {

namespace {

constexpr QSize kContent(400, 440);

}  // namespace

double pickedPrice(const Product& product) { return product.salePrice.value_or(product.price); }

PickedProduct pickedProduct(const Product& product) { return {product.id, product.name, pickedPrice(product)}; }

ProductPickerState::ProductPickerState(QObject* parent) : PickerSearch(QStringLiteral("/products"), 100, parent) {}

void ProductPickerState::takeAnswer(const QJsonObject& answer)
{
    // Replaces the previous answer's products instead of adding to them, so rows built later show
    // one answer.
    m_products = Paged<Product>::fromJson(answer, Product::fromJson).items;
}

QCoro::Task<std::optional<PickedProduct>> pickProduct(QWidget* context)
{
    const auto makeFrame = [](ModalLayer& dialog) {
        auto* state = new ProductPickerState;
        const auto makeRows = [state, &dialog] {
            QList<QWidget*> rows;
            const QString stock = i18n::tr(QStringLiteral("warehouse.stock"));
            for (const Product& product : state->products()) {
                const QString subtitle = money(pickedPrice(product), product.currency) + QStringLiteral(" · ") + stock
                                         + QStringLiteral(": ") + QString::number(product.stockQuantity);
                auto* row = new PickerRow(product.name, subtitle);
                const PickedProduct picked = pickedProduct(product);
                // The choice is captured by value, because takeAnswer may replace the product list
                // while this row still exists.
                QObject::connect(row, &PickerRow::activated, &dialog, [&dialog, picked] { dialog.closeWith(picked); });
                rows.append(row);
            }
            return rows;
        };
        return new PickerFrame(dialog, state, i18n::tr(QStringLiteral("nav.products")),
                               i18n::tr(QStringLiteral("common.search")), kContent, makeRows);
    };
    auto run = runSearchPicker(context, QStringLiteral("productPickerDialog"), kContent.width(), makeFrame);
    const std::any value = co_await std::move(run);
    // The pointer form of any_cast yields null for an empty value instead of throwing, so closing
    // without a choice ends in nullopt.
    if (const auto* picked = std::any_cast<PickedProduct>(&value))
        co_return *picked;
    co_return std::nullopt;
}

}  // namespace orvo
