/*
 * Holds what the product page shows and does the talking to the server. Chip setters change the
 * filters and reload the list, which asks chipQuery() for the current choices; list, counts,
 * categories and custom fields load independently and each announces itself through changed. After
 * a wait the loaders check a ticket before touching members, because the object may be gone or a
 * newer load may have begun. Deletion and export return an error text or nothing, and loadDetail()
 * joins a list row with its full record.
 */
#include "screens/catalogue/products_state.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/catalogue/product_values.h"
#include "utils/csv_writer.h"
#include "utils/save_bytes.h"
#include "utils/spawn.h"
#include "widgets/custom_fields/custom_fields_cache.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/list/list_totals.h"

#include <QJsonArray>

#include <stdexcept>

#define L QStringLiteral

namespace orvo {

namespace {

const QString kProducts = L("/products");
const QString kProductEntity = L("product");

QString productPath(qint64 id)
{
    return kProducts + QLatin1Char('/') + QString::number(id);
}

}  // namespace

ProductsState::ProductsState(QObject* parent) : QObject(parent)
{
    EntityListStateOptions q;
    q.endpoint = kProducts;
    q.searchable = true;
    q.paginated = true;
    // Further pages are added after the rows already shown instead of replacing them, 25 at a
    // time.
    q.append = true;
    q.pageSize = 25;
    // The list gets a function, not a fixed query, so a request takes the filters as they are when
    // it is made.
    q.extraQuery = [this]() -> std::optional<QueryMap> { return chipQuery(); };
    m_list = new EntityListState(std::move(q), this);
    connect(m_list, &EntityListState::changed, this, &ProductsState::changed);
    connect(m_list, &EntityListState::rowsChanged, this, &ProductsState::changed);
}

// Parses just the rows loaded so far: after two full pages that is 50 products, whatever the
// server's total. The CSV export is built from this list.
QList<Product> ProductsState::products() const
{
    QList<Product> out;
    out.reserve(m_list->rows().size());
    for (const QJsonObject& row : m_list->rows())
        out.append(Product::fromJson(row));
    return out;
}

// A filter that is off is left out entirely, which differs from sending "false": category 7 with
// the inactive chip on gives category_id=7 and is_active=false, and no chips give an empty query.
QueryMap ProductsState::chipQuery() const
{
    QueryMap query;
    if (m_categoryId)
        query.insert(L("category_id"), QString::number(*m_categoryId));
    if (m_activeFilter)
        query.insert(L("is_active"), *m_activeFilter);
    if (m_featuredOnly)
        query.insert(L("is_featured"), L("true"));
    return query;
}

void ProductsState::chooseCategory(std::optional<qint64> categoryId)
{
    m_categoryId = categoryId;
    reloadList();
}

void ProductsState::setActiveOnly(bool on)
{
    setActiveChip(L("true"), on);
}

void ProductsState::setInactiveOnly(bool on)
{
    setActiveChip(L("false"), on);
}

// The active and inactive chips share one filter: turning one on turns the other off.
void ProductsState::setActiveChip(const QString& value, bool on)
{
    // Turning a chip off clears the filter if it still holds that chip's value. With "false" set,
    // switching the active chip off leaves "false" in place.
    if (on)
        m_activeFilter = value;
    else if (m_activeFilter == value)
        m_activeFilter.reset();
    reloadList();
}

void ProductsState::setFeaturedOnly(bool on)
{
    m_featuredOnly = on;
    reloadList();
}

// A chip changed while a page loads: the list drops that answer and loads page 1 with the chips
// of this moment once it ends, so the rows always match the chips shown.
void ProductsState::reloadList()
{
    // Announced before any answer arrives, so the chips show the new choice at once. Before the
    // first start the choice is merely stored, and the list's first request picks it up through
    // chipQuery().
    Q_EMIT changed();
    if (!m_list->started())
        return;
    spawn(m_list->refresh());
}

void ProductsState::start()
{
    // Makes start() harmless to repeat, which showEvent() relies on.
    if (m_list->started())
        return;
    m_list->start();
    spawn(loadCategories());
    spawn(loadStats());
    spawn(loadListFields());
}

void ProductsState::refresh()
{
    // A refresh before the first start becomes that start, so nothing is left unloaded. Otherwise
    // it renews rows and counts; categories are renewed by reloadAll().
    if (!m_list->started()) {
        start();
        return;
    }
    spawn(m_list->refresh());
    spawn(loadStats());
}

void ProductsState::reloadAll()
{
    refresh();
    spawn(loadCategories());
}

QCoro::Task<> ProductsState::loadStats()
{
    const LoadTicket ticket = m_statsGuard.begin();
    ListTotalsOptions counts;
    counts.endpoint = kProducts;
    // Three totals under the names read back below: one without a filter, one for active and one
    // for featured products. The chips play no part, so the cards describe the whole catalogue.
    counts.counters = {{L("total"), {}}, {L("active"), {{L("is_active"), L("true")}}}, {L("featured"), {{L("is_featured"), L("true")}}}};
    QCoro::Task<ListTotals> load = loadListTotals(std::move(counts));
    const ListTotals totals = co_await std::move(load);
    // Must stand directly after the wait: members may be written only while the ticket still
    // holds.
    if (!ticket)
        co_return;
    m_counts = ProductCounts{totals.total(L("total")), totals.total(L("active")), totals.total(L("featured"))};
    Q_EMIT changed();
}

QCoro::Task<> ProductsState::loadCategories()
{
    const LoadTicket ticket = m_categoriesGuard.begin();
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(kProducts + L("/categories"));
        const QJsonObject answer = co_await std::move(call);
        if (!ticket)
            co_return;
        // Read into a local list and moved over in one step, so the chips never see half a list.
        // Entries that are not objects are skipped.
        QList<ProductCategory> read;
        for (const QJsonValue& item : answer.value(L("data")).toArray())
            if (item.isObject())
                read.append(ProductCategory::fromJson(item.toObject()));
        m_categories = std::move(read);
        Q_EMIT changed();
    } catch (const std::exception&) {
        // The chips and the card keep what they showed.
    }
}

QCoro::Task<> ProductsState::loadListFields()
{
    const LoadTicket ticket = m_actions.current();
    QCoro::Task<QList<CustomFieldDef>> load = CustomFieldsCache::load(kProductEntity);
    const QList<CustomFieldDef> defs = co_await std::move(load);
    // Asks just whether the owner is still alive, not whether a newer load has begun.
    if (!ticket.ownerAlive())
        co_return;
    QList<CustomFieldDef> shown;
    for (const CustomFieldDef& def : defs)
        if (def.showInList)
            shown.append(def);
    m_listFields = std::move(shown);
    Q_EMIT changed();
}

QCoro::Task<std::optional<QString>> ProductsState::deleteProduct(qint64 productId)
{
    const LoadTicket ticket = m_actions.current();
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().del(productPath(productId));
        co_await std::move(call);
    } catch (const ApiException& e) {
        // The server's refusal becomes the returned text, and the list is not reloaded.
        co_return e.error();
    }
    // The delete's press lasts until the list no longer shows the product.
    if (ticket.ownerAlive()) {
        QCoro::Task<> reload = m_list->refresh();
        co_await std::move(reload);
    }
    co_return std::nullopt;
}

// The heading and the rows must keep the same nine columns in the same order. Prices go through
// decimalText(), so 12.5 is written "12.5" and 1500 "1500.0", with the currency in a column of its
// own. A missing sale price is an empty cell, not "0.0".
QByteArray ProductsState::csvOf(const QList<Product>& products)
{
    CsvWriter csv(quotedLfCsvOptions());
    csv.addRow({i18n::tr(L("common.name")), L("SKU"), i18n::tr(L("prod.category")), i18n::tr(L("prod.price")),
                i18n::tr(L("prod.salePrice")), i18n::tr(L("prod.stockQty")), i18n::tr(L("contacts.status")),
                i18n::tr(L("prod.featured")), i18n::tr(L("prod.currency"))});
    for (const Product& p : products) {
        csv.addRow({p.name, p.sku.value_or(QString()), p.categoryName.value_or(QString()), decimalText(p.price),
                    p.salePrice ? decimalText(*p.salePrice) : QString(), QString::number(p.stockQuantity),
                    i18n::tr(p.isActive ? L("prod.active") : L("products.inactive")),
                    i18n::tr(p.isFeatured ? L("common.yes") : L("common.no")), p.currency});
    }
    return csv.toUtf8();
}

QCoro::Task<std::optional<QString>> ProductsState::exportCsv()
{
    // The bytes are made before the dialog opens, so rows that change while it is open do not
    // alter the file.
    const QByteArray bytes = csvOf(products());
    try {
        QCoro::Task<std::optional<QString>> save =
            saveBytesAs(i18n::tr(L("common.export")), L("products.csv"), {L("CSV (*.csv)")}, bytes);
        co_await std::move(save);
    } catch (...) {
        // Whatever was thrown, the caller gets one general message it can show.
        co_return i18n::tr(L("common.error"));
    }
    co_return std::nullopt;
}

QCoro::Task<ProductDetail> ProductsState::loadDetail(Product row)
{
    QJsonObject record;
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(productPath(row.id));
        const QJsonObject answer = co_await std::move(call);
        record = answer.value(L("data")).toObject();
    } catch (const std::exception&) {
        // The list row stands in below.
    }
    // A failed request and an answer without data end alike: the row's own JSON is used, so the
    // sheet still opens.
    if (record.isEmpty())
        record = row.raw;
    QCoro::Task<QList<CustomFieldDef>> definitions = CustomFieldsCache::load(kProductEntity);
    QList<CustomFieldDef> defs = co_await std::move(definitions);
    co_return detailOf(std::move(row), record, std::move(defs));
}

ProductDetail ProductsState::detailOf(Product row, const QJsonObject& record, QList<CustomFieldDef> defs)
{
    ProductDetail detail;
    // The product comes from the list row; the record supplies the custom fields and pictures.
    detail.product = std::move(row);
    detail.cfDefs = std::move(defs);
    detail.cfValues = readCustomFields(record.value(L("custom_fields")));
    for (const QJsonValue& item : record.value(L("media")).toArray()) {
        if (!item.isObject())
            continue;
        const QJsonObject media = item.toObject();
        // Media without a type count as images. Other types are passed over, and so are entries
        // with an empty address, for which productImageUrl() returns nothing.
        if (asString(media.value(L("media_type")), L("image")) != QLatin1String("image"))
            continue;
        if (const std::optional<QUrl> url = productImageUrl(ApiClient::instance(), asString(media.value(L("media_url")))))
            detail.images.append(url->toString());
    }
    return detail;
}

}  // namespace orvo
