#pragma once

// The product list without widgets: the chips that narrow it, the rows added page by page, the
// three counts, the categories, the custom-field columns, deletion, the CSV of the loaded rows
// and the detail of one product.

#include "api/api_client.h"
#include "models/catalogue.h"
#include "models/custom_field.h"
#include "utils/load_guard.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

namespace orvo {

class EntityListState;

// The three server counts of the cards; nothing until read, or after a failed read.
struct ProductCounts {
    std::optional<qint64> total;
    std::optional<qint64> active;
    std::optional<qint64> featured;
};

// What the detail sheet shows: the list row (the two panels), the picture addresses of the
// product's image media, the product's active custom-field definitions and its values.
struct ProductDetail {
    Product product;
    QStringList images;
    QList<CustomFieldDef> cfDefs;
    QJsonObject cfValues;
};

class ProductsState : public QObject {
    Q_OBJECT
public:
    explicit ProductsState(QObject* parent = nullptr);

    EntityListState* list() const { return m_list; }
    // The loaded rows, in the server's order, page after page.
    QList<Product> products() const;
    const QList<ProductCategory>& categories() const { return m_categories; }
    // The product fields shown as table columns.
    const QList<CustomFieldDef>& listFields() const { return m_listFields; }
    const ProductCounts& counts() const { return m_counts; }

    // --- the chips ---
    const std::optional<qint64>& categoryId() const { return m_categoryId; }
    // "true" (active only), "false" (inactive only) or nothing (both).
    const std::optional<QString>& activeFilter() const { return m_activeFilter; }
    bool featuredOnly() const { return m_featuredOnly; }
    // The entries the chips add to every list load.
    QueryMap chipQuery() const;
    // "All" (nothing) or a category; the chosen one again keeps it. Each chip change loads page 1.
    void chooseCategory(std::optional<qint64> categoryId);
    void setActiveOnly(bool on);
    void setInactiveOnly(bool on);
    void setFeaturedOnly(bool on);

    // The screen is first shown: page 1, the categories, the counts and the custom-field columns,
    // side by side. Once only.
    void start();
    // The refresh button: page 1 and the counts.
    void refresh();
    // After a save in the form: page 1, the categories and the counts.
    void reloadAll();

    // Three requests side by side; a failed one leaves its count empty.
    [[nodiscard]] QCoro::Task<> loadStats();
    // A failure keeps the categories held.
    [[nodiscard]] QCoro::Task<> loadCategories();
    [[nodiscard]] QCoro::Task<> loadListFields();

    // DELETE; the refusal's text, or nothing after a success (which loads page 1 again).
    [[nodiscard]] QCoro::Task<std::optional<QString>> deleteProduct(qint64 productId);

    // The CSV file of `products`: the header, then one row per product.
    static QByteArray csvOf(const QList<Product>& products);
    // Saves csvOf(products()) where the user chooses. The failure's text; nothing when it was
    // saved or the dialog was cancelled.
    [[nodiscard]] QCoro::Task<std::optional<QString>> exportCsv();

    // GET the product, then its custom-field definitions; the list row's own object stands in
    // for a record that cannot be read.
    [[nodiscard]] static QCoro::Task<ProductDetail> loadDetail(Product row);
    // What the sheet shows of `record` (the server's or the row's own object).
    static ProductDetail detailOf(Product row, const QJsonObject& record, QList<CustomFieldDef> defs);

Q_SIGNALS:
    void changed();

private:
    void setActiveChip(const QString& value, bool on);
    void reloadList();

    EntityListState* m_list;
    QList<ProductCategory> m_categories;
    QList<CustomFieldDef> m_listFields;
    ProductCounts m_counts;
    std::optional<qint64> m_categoryId;
    std::optional<QString> m_activeFilter;
    bool m_featuredOnly = false;
    LoadGuard m_statsGuard{this};
    LoadGuard m_categoriesGuard{this};
    LoadGuard m_actions{this};
};

}  // namespace orvo
