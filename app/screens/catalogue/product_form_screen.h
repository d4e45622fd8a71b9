#pragma once

// The product form: creates a product or edits one, with its gallery and custom fields, in a
// DialogShell. It closes its dialog with true after a successful save; the caller reloads only
// then.

#include "models/catalogue.h"
#include "screens/catalogue/product_form_state.h"
#include "widgets/custom_fields/custom_fields_slot.h"

#include <QCoroTask>
#include <QMap>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvo {

class BusyButton;
class DialogShell;
class ProductGallery;

class ProductFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit ProductFormScreen(std::optional<Product> product = std::nullopt, QWidget* parent = nullptr);
    ~ProductFormScreen() override;

    ProductFormState* state() const { return m_state; }
    // The editor of a text field (tests and the screenshots).
    QWidget* editorOf(ProductField field) const;

    // The platform's file picker (several images), then one upload per chosen file.
    [[nodiscard]] QCoro::Task<> addImages();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Refused while the save runs: ×, Escape and every other close of the dialog ask here first.
    void closeEvent(QCloseEvent* event) override;

private:
    void render();
    void placeNumbers();
    void orderFocus();

    ProductFormState* m_state;
    DialogShell* m_shell = nullptr;
    BusyButton* m_saveAction = nullptr;
    BusyButton* m_mainButton = nullptr;
    QPushButton* m_cancel = nullptr;
    QWidget* m_detailProblem = nullptr;
    QLabel* m_detailProblemText = nullptr;
    QMap<ProductField, QWidget*> m_editors;
    QMap<ProductField, QLabel*> m_errors;
    QComboBox* m_category = nullptr;
    QComboBox* m_stockStatus = nullptr;
    QGridLayout* m_numbers = nullptr;
    QList<QWidget*> m_numberBoxes;
    QList<QBoxLayout*> m_narrowRows;
    int m_numberColumns = 0;
    BusyButton* m_addImages = nullptr;
    ProductGallery* m_gallery = nullptr;
    QCheckBox* m_active = nullptr;
    QCheckBox* m_featured = nullptr;
    CustomFieldsSlot m_customFields;
};

// Opens the product form through openFormRoute (create when `product` is empty); true when saved.
[[nodiscard]] QCoro::Task<bool> openProductForm(QWidget* context, std::optional<Product> product);

}  // namespace orvo
