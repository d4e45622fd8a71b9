/*
 * Shows a searchable product list in a modal layer and returns the clicked product to the awaiting
 * caller. Typed text goes from the frame's search field to ProductPickerState, whose changed
 * signal makes the view render its rows again. A row click closes the layer with a PickedProduct,
 * and pickProduct unpacks it from the std::any that runModal yields.
 */
#include "widgets/product_picker.h"

#include "i18n/i18n.h"
#include "widgets/modal_layer.h"
#include "widgets/picker_frame.h"
#include "widgets/picker_row.h"
#include "widgets/record_format.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr QSize kContent(400, 440);

// The picker's content: the frame, re-filled from the search state after each change.
class ProductPickerView : public QWidget {
public:
    explicit ProductPickerView(ModalLayer& dialog) : m_dialog(dialog)
    {
        setObjectName(QStringLiteral("productPicker"));
        // The state is a child of the view and goes away with it; it must exist before the
        // connections and the first render below use it.
        m_state = new ProductPickerState(this);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        m_frame = new PickerFrame(dialog, i18n::tr(QStringLiteral("nav.products")),
                                  i18n::tr(QStringLiteral("common.search")), kContent, this);
        column->addWidget(m_frame);
        connect(m_frame->searchField(), &QLineEdit::textChanged, m_state, &PickerSearch::setText);
        connect(m_state, &PickerSearch::changed, this, [this] { render(); });
        // Draws the state as it stands before the search starts, since no changed signal has
        // arrived yet.
        render();
    }

    ProductPickerState* state() const { return m_state; }
    QLineEdit* searchField() const { return m_frame->searchField(); }

private:
    // Rebuilds the whole row list from the state on each call, so the rows keep no link to earlier
    // answers.
    void render()
    {
        m_frame->setLoading(m_state->loading());
        QList<QWidget*> rows;
        const QString stock = i18n::tr(QStringLiteral("warehouse.stock"));
        for (const Product& product : m_state->products()) {
            const QString subtitle = money(pickedPrice(product), product.currency) + QStringLiteral(" · ") + stock
                                     + QStringLiteral(": ") + QString::number(product.stockQuantity);
            auto* row = new PickerRow(product.name, subtitle);
            // Copied into the click handler, because a later answer replaces the products this
            // reference points into.
            const PickedProduct picked = pickedProduct(product);
            connect(row, &PickerRow::activated, &m_dialog, [this, picked] { m_dialog.closeWith(picked); });
            rows.append(row);
        }
        m_frame->setRows(rows);
    }

    // Held by reference, so the layer has to outlive the view's use of it.
    ModalLayer& m_dialog;
    ProductPickerState* m_state;
    PickerFrame* m_frame;
};

}  // namespace

double pickedPrice(const Product& product) { return product.salePrice.value_or(product.price); }

PickedProduct pickedProduct(const Product& product) { return {product.id, product.name, pickedPrice(product)}; }

ProductPickerState::ProductPickerState(QObject* parent) : PickerSearch(QStringLiteral("/products"), 100, parent) {}

void ProductPickerState::takeAnswer(const QJsonObject& answer)
{
    m_products = Paged<Product>::fromJson(answer, Product::fromJson).items;
}

QCoro::Task<std::optional<PickedProduct>> pickProduct(QWidget* context)
{
    ModalLayer* layer = makePickerLayer(context, PickerFrame::frameWidth(kContent.width()));
    layer->setObjectName(QStringLiteral("productPickerDialog"));
    auto* view = new ProductPickerView(*layer);
    layer->setContent(view, false);
    layer->setInitialFocus(view->searchField());
    // Started after the view has connected to the state, so the changes the search reports reach
    // render().
    view->state()->start();
    auto run = runModal(layer);
    const std::any value = co_await std::move(run);
    // An empty std::any gives a null pointer here, which turns a dismissed dialog into nullopt.
    if (const auto* picked = std::any_cast<PickedProduct>(&value))
        co_return *picked;
    co_return std::nullopt;
}

}  // namespace orvo
