#pragma once

// The product form's state: the fields of one product, its category and stock status, the
// gallery with its uploads, the custom fields, the request body and the save. No widgets: the
// view draws it.
//
// When editing, the form works on the stored product (GET "/products/{id}"), never on the list
// row: until that record has arrived neither a save nor an upload can start, and when it cannot
// be had the form shows the failure with a retry.

#include "models/catalogue.h"
#include "utils/load_guard.h"
#include "widgets/custom_fields/custom_fields_controller.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace orvo {

// The form's text fields, in the order the form shows them.
enum class ProductField {
    name,
    sku,
    price,
    salePrice,
    stockQty,
    currency,
    shortDesc,
    fullDesc,
};

// An entry of the category or stock-status choice: the value it sets and its label.
template <typename V>
struct ProductChoice {
    V value;
    QString label;

    bool operator==(const ProductChoice&) const = default;
};

// The typed number of a price field: nothing for a blank text, or the number; `ok` is false
// when the text is not a decimal number in the C form ("12,5", "12a", "inf").
struct ParsedNumber {
    std::optional<double> value;
    bool ok = true;
};
ParsedNumber parseDecimalField(const QString& text);
// The same for a whole number (the stock quantity): "2.5" is not one.
ParsedNumber parseWholeField(const QString& text);

class ProductFormState : public QObject {
    Q_OBJECT
public:
    // `product`: the list row to edit; none creates a new product.
    explicit ProductFormState(std::optional<Product> product = std::nullopt, QObject* parent = nullptr);
    ~ProductFormState() override;

    bool isEdit() const { return m_product.has_value(); }
    QString title() const;

    QString text(ProductField field) const { return m_texts.value(field); }
    void setText(ProductField field, const QString& text);

    const QString& stockStatus() const { return m_stockStatus; }
    void setStockStatus(const QString& status);
    // The three statuses and, after them, a stored status outside the three (shown as it is).
    QList<ProductChoice<QString>> stockStatusChoices() const;

    const std::optional<qint64>& categoryId() const { return m_categoryId; }
    void chooseCategory(qint64 id);
    QList<ProductChoice<qint64>> categoryChoices() const;

    bool isActive() const { return m_isActive; }
    bool isFeatured() const { return m_featured; }
    void setActive(bool on);
    void setFeatured(bool on);

    // The gallery in display order: {"media_type", "media_url", ["thumbnail_url"], "is_primary",
    // "sort_order"}.
    const QList<QJsonObject>& media() const { return m_media; }
    // Stored media that are not images: not shown, sent back unchanged after the images.
    const QList<QJsonValue>& otherMedia() const { return m_otherMedia; }
    void setPrimary(int index);
    void removeImage(int index);

    // The stored record is being fetched (editing) or the custom fields are loading.
    bool detailLoading() const { return m_detailLoading; }
    // Why the stored product could not be had (editing only); empty otherwise.
    const QString& detailError() const { return m_detailError; }
    bool detailLoaded() const { return m_detailLoaded; }
    CustomFieldsController* cfController() const { return m_cf.get(); }
    bool saving() const { return m_saving; }
    bool uploading() const { return m_uploading; }
    // Not while images upload: the gallery would be saved without them.
    bool canSave() const { return m_detailLoaded && !m_saving && !m_uploading; }
    bool canAddImages() const { return m_detailLoaded && !m_uploading; }

    // The message under each field that failed the last save press.
    const QMap<ProductField, QString>& fieldErrors() const { return m_fieldErrors; }

    // The request body as it would be sent now (meaningful once the fields pass their checks).
    QJsonObject body() const;

    // Opening: the categories and the stored record load side by side.
    void start();
    [[nodiscard]] QCoro::Task<> loadCategories();
    // Also the Retry of a failed load.
    [[nodiscard]] QCoro::Task<> loadDetail();
    // One upload per file, in order; a failed file gives a message and the next one goes on.
    // Ignored until the stored record has arrived and while another upload runs.
    [[nodiscard]] QCoro::Task<> addImages(QStringList paths);
    // The checks, then POST or PUT. saved() on success (saving stays on: the form closes);
    // otherwise message() and every input kept. Never throws; ignored while it cannot save.
    [[nodiscard]] QCoro::Task<> save();

Q_SIGNALS:
    void changed();
    void saved();
    // A text for the snack bar.
    void message(const QString& text);

private:
    bool checkFields();
    void applyRecord(const QJsonObject& record);

    std::optional<Product> m_product;
    QMap<ProductField, QString> m_texts;
    QString m_stockStatus;
    QString m_storedStockStatus;
    bool m_isActive = true;
    bool m_featured = false;
    std::optional<qint64> m_categoryId;
    QList<ProductCategory> m_categories;
    QList<QJsonObject> m_media;
    QList<QJsonValue> m_otherMedia;
    std::unique_ptr<CustomFieldsController> m_cf;
    bool m_detailLoading = false;
    bool m_detailLoaded = false;
    QString m_detailError;
    bool m_saving = false;
    bool m_uploading = false;
    QMap<ProductField, QString> m_fieldErrors;
    LoadGuard m_categoriesGuard;
    LoadGuard m_detailGuard;
};

}  // namespace orvo
