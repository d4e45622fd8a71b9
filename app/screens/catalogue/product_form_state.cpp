/*
 * Holds what the product form edits and turns it into one request body. start() launches two
 * independent loads; loadDetail() fills the gallery, the category and the custom fields, and its
 * success sets m_detailLoaded, on which saving and uploading depend. Text and choice edits go
 * straight into members, and changed() tells listeners to read them again. save() runs
 * checkFields() first, then sends body(). After a wait the coroutines test a load ticket or a
 * QPointer before they touch members.
 */
#include "screens/catalogue/product_form_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "models/custom_field.h"
#include "models/json_readers.h"
#include "screens/catalogue/product_values.h"
#include "api/call_failure.h"
#include "utils/spawn.h"
#include "widgets/custom_fields/custom_fields_cache.h"

#include <QJsonArray>
#include <QPointer>

#include <cmath>

#define L QStringLiteral

namespace orvo {

namespace {

// Serves both as the filter in applyRecord() and as the type written on uploaded entries.
const QString kImage = L("image");

// Exactly one primary entry when there are any: the first marked one, else the first.
void keepOnePrimary(QList<QJsonObject>& media)
{
    // -1 stands for none marked yet. Marks of no, yes, yes become no, yes, no; marks of no, no
    // become yes, no.
    qsizetype primary = -1;
    for (qsizetype i = 0; i < media.size(); ++i) {
        if (primary < 0 && asBool(media[i].value(L("is_primary"))))
            primary = i;
    }
    if (primary < 0 && !media.isEmpty())
        primary = 0;
    for (qsizetype i = 0; i < media.size(); ++i)
        media[i].insert(L("is_primary"), i == primary);
}

}  // namespace

ParsedNumber parseDecimalField(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Blank is a valid answer without a number: value stays empty while ok keeps its default of
    // true, and body() decides what blank means for each field.
    if (trimmed.isEmpty())
        return {};
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return {std::nullopt, false};
    return {value, true};
}

ParsedNumber parseWholeField(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    bool ok = false;
    // Fractions and numbers beyond 64 bits are refused: "7" gives 7.0, "2.5" gives ok false. The
    // result becomes a double because both parsers share ParsedNumber.
    const qlonglong value = trimmed.toLongLong(&ok, 10);
    if (!ok)
        return {std::nullopt, false};
    return {static_cast<double>(value), true};
}

ProductFormState::ProductFormState(std::optional<Product> product, QObject* parent)
    : QObject(parent), m_product(std::move(product)), m_stockStatus(L("in_stock")), m_categoriesGuard(this), m_detailGuard(this)
{
    if (!m_product) {
        // Fields left out of the map read as an empty string through text(), so only the starting
        // values that are not blank are listed.
        m_texts = {{ProductField::stockQty, L("0")}, {ProductField::currency, L("AMD")}};
        return;
    }
    // The row fills the texts, the status and the switches; category, gallery and custom fields
    // wait for loadDetail().
    const Product& p = *m_product;
    m_texts = {{ProductField::name, p.name},
               {ProductField::sku, p.sku.value_or(QString())},
               {ProductField::price, decimalText(p.price)},
               {ProductField::salePrice, p.salePrice ? decimalText(*p.salePrice) : QString()},
               {ProductField::stockQty, QString::number(p.stockQuantity)},
               {ProductField::currency, p.currency},
               {ProductField::shortDesc, p.shortDescription.value_or(QString())},
               {ProductField::fullDesc, p.fullDescription.value_or(QString())}};
    m_stockStatus = p.stockStatus;
    // An unknown status is remembered apart from the current one, so it stays on offer even after
    // another status has been picked.
    if (!stockStatusValues().contains(m_stockStatus))
        m_storedStockStatus = m_stockStatus;
    m_isActive = p.isActive;
    m_featured = p.isFeatured;
}

ProductFormState::~ProductFormState() = default;

QString ProductFormState::title() const
{
    return i18n::tr(isEdit() ? L("act.editProduct") : L("act.newProduct"));
}

void ProductFormState::setText(ProductField field, const QString& text)
{
    // Stores the raw text without emitting changed(), unlike setStockStatus() or setActive().
    // Trimming and parsing wait for checkFields() and body(), and an old field error stays until
    // the next check.
    m_texts.insert(field, text);
}

void ProductFormState::setStockStatus(const QString& status)
{
    m_stockStatus = status;
    Q_EMIT changed();
}

QList<ProductChoice<QString>> ProductFormState::stockStatusChoices() const
{
    QList<ProductChoice<QString>> choices;
    for (const QString& status : stockStatusValues())
        choices.append({status, stockStatusText(status)});
    if (!m_storedStockStatus.isEmpty())
        choices.append({m_storedStockStatus, stockStatusText(m_storedStockStatus)});
    return choices;
}

void ProductFormState::chooseCategory(qint64 id)
{
    m_categoryId = id;
    Q_EMIT changed();
}

QList<ProductChoice<qint64>> ProductFormState::categoryChoices() const
{
    QList<ProductChoice<qint64>> choices;
    for (const ProductCategory& category : m_categories)
        choices.append({category.id, category.name});
    return choices;
}

void ProductFormState::setActive(bool on)
{
    m_isActive = on;
    Q_EMIT changed();
}

void ProductFormState::setFeatured(bool on)
{
    m_featured = on;
    Q_EMIT changed();
}

void ProductFormState::setPrimary(int index)
{
    if (index < 0 || index >= m_media.size())
        return;
    for (qsizetype i = 0; i < m_media.size(); ++i)
        m_media[i].insert(L("is_primary"), i == index);
    Q_EMIT changed();
}

void ProductFormState::removeImage(int index)
{
    if (index < 0 || index >= m_media.size())
        return;
    m_media.removeAt(index);
    // Removing the primary image hands the mark to the first one left: A (primary), B, C without A
    // makes B primary, while removing C leaves A marked.
    keepOnePrimary(m_media);
    Q_EMIT changed();
}

QJsonObject ProductFormState::body() const
{
    const auto trimmed = [this](ProductField field) { return text(field).trimmed(); };
    // checkFields() must have passed before this: a refused text has no value either, so "12,5"
    // would go out as price 0, just like a blank price.
    const ParsedNumber price = parseDecimalField(text(ProductField::price));
    const ParsedNumber salePrice = parseDecimalField(text(ProductField::salePrice));
    const ParsedNumber stock = parseWholeField(text(ProductField::stockQty));
    const QString currency = trimmed(ProductField::currency);

    QJsonArray media;
    for (qsizetype i = 0; i < m_media.size(); ++i) {
        QJsonObject entry = m_media[i];
        // The position in the list decides the order: when 0, 1, 2 loses its middle image, the
        // rest goes out as 0, 1. The number is written into a copy, so m_media stays as it is.
        entry.insert(L("sort_order"), static_cast<qint64>(i));
        media.append(entry);
    }
    for (const QJsonValue& other : m_otherMedia)
        media.append(other);

    // A blank currency falls back to AMD and a blank sale price is sent as JSON null. m_cf is null
    // until loadDetail() has finished; canSave() keeps save() from getting here before that.
    QJsonObject body{{L("product_name"), trimmed(ProductField::name)},
                     {L("sku"), trimmed(ProductField::sku)},
                     {L("price"), price.value.value_or(0.0)},
                     {L("sale_price"), salePrice.value ? QJsonValue(*salePrice.value) : QJsonValue()},
                     {L("currency"), currency.isEmpty() ? L("AMD") : currency},
                     {L("stock_quantity"), static_cast<qint64>(stock.value.value_or(0.0))},
                     {L("stock_status"), m_stockStatus},
                     {L("short_description"), trimmed(ProductField::shortDesc)},
                     {L("full_description"), trimmed(ProductField::fullDesc)},
                     {L("is_featured"), m_featured},
                     {L("is_active"), m_isActive},
                     {L("custom_fields"), m_cf ? m_cf->collect() : QJsonObject()},
                     {L("media"), media}};
    // With no category chosen the key is left out altogether rather than sent as null.
    if (m_categoryId)
        body.insert(L("category_id"), *m_categoryId);
    return body;
}

void ProductFormState::start()
{
    // Either answer may come first: the two loads write different members and have a guard each.
    spawn(loadCategories());
    spawn(loadDetail());
}

QCoro::Task<> ProductFormState::loadCategories()
{
    const LoadTicket ticket = m_categoriesGuard.begin();
    QList<ProductCategory> categories;
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(L("/products/categories"));
        const QJsonObject answer = co_await std::move(call);
        for (const QJsonValue& element : answer.value(L("data")).toArray()) {
            if (element.isObject())
                categories.append(ProductCategory::fromJson(element.toObject()));
        }
    } catch (...) {
        co_return;  // the category choice simply stays empty
    }
    // Tested after the wait and before a member is written, so a load whose ticket no longer holds
    // leaves m_categories alone.
    if (!ticket)
        co_return;
    m_categories = std::move(categories);
    Q_EMIT changed();
}

QCoro::Task<> ProductFormState::loadDetail()
{
    const LoadTicket ticket = m_detailGuard.begin();
    m_detailLoading = true;
    m_detailError.clear();
    Q_EMIT changed();

    QJsonObject record;
    // A new product makes no record request; it goes on with an empty record, which gives it an
    // empty gallery and leaves the category alone.
    if (isEdit()) {
        std::exception_ptr failure;
        try {
            QCoro::Task<QJsonObject> call = ApiClient::instance().get(L("/products/%1").arg(m_product->id));
            const QJsonObject answer = co_await std::move(call);
            const QJsonValue data = answer.value(L("data"));
            // An answer without an object under "data" is thrown here so that it takes the same
            // path as a failed request.
            if (!data.isObject())
                throw ApiException(ApiFailure::server, i18n::tr(L("common.loadFailed")));
            record = data.toObject();
        } catch (...) {
            // Kept until after the ticket check, so that an outdated load reports no error.
            failure = std::current_exception();
        }
        if (!ticket)
            co_return;
        if (failure) {
            // The list row lacks the media and custom fields: saving it would wipe them.
            m_detailLoading = false;
            // m_detailLoaded is not set on this path, so after a failed first load canSave() and
            // canAddImages() stay false.
            m_detailError = failureText(failure);
            Q_EMIT changed();
            co_return;
        }
    }

    QList<CustomFieldDef> defs;
    try {
        QCoro::Task<QList<CustomFieldDef>> load = CustomFieldsCache::load(L("product"));
        defs = co_await std::move(load);
    } catch (...) {
        // The cache answers an empty list itself; nothing else is expected here.
    }
    if (!ticket)
        co_return;
    // Gallery and controller are in place before m_detailLoaded goes up and changed() is sent, so
    // a listener that sees the record as loaded finds both ready.
    applyRecord(record);
    // Replacing the controller deletes the former one: a pointer taken from cfController() must
    // not be kept across a reload.
    m_cf = std::make_unique<CustomFieldsController>(std::move(defs), readCustomFields(record.value(L("custom_fields"))));
    m_detailLoading = false;
    m_detailLoaded = true;
    Q_EMIT changed();
}

void ProductFormState::applyRecord(const QJsonObject& record)
{
    const QJsonValue category = record.value(L("category_id"));
    // Without a stored category the member is left as it was, so a choice made on a new product
    // while its custom fields load survives.
    if (!category.isNull() && !category.isUndefined())
        m_categoryId = asInt(category);

    m_media.clear();
    m_otherMedia.clear();
    for (const QJsonValue& element : record.value(L("media")).toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject stored = element.toObject();
        const QJsonValue type = stored.value(L("media_type"));
        // An entry with no type, or a null one, counts as an image. Another type, such as "video",
        // goes to m_otherMedia with its keys untouched.
        if ((type.isUndefined() || type.isNull() ? kImage : asString(type)) != kImage) {
            m_otherMedia.append(stored);
            continue;
        }
        // Entries keep the record's order; sort_order is carried along but not sorted by. Without
        // a stored thumbnail_url the entry lacks that key too, because QJsonObject drops undefined
        // values.
        m_media.append({{L("media_type"), kImage},
                        {L("media_url"), asString(stored.value(L("media_url")))},
                        {L("thumbnail_url"), stored.value(L("thumbnail_url"))},
                        {L("is_primary"), asBool(stored.value(L("is_primary")))},
                        {L("sort_order"), asInt(stored.value(L("sort_order")))}});
    }
    keepOnePrimary(m_media);
}

// The paths are taken by value, so the list lives in the coroutine's own frame while the uploads
// wait.
QCoro::Task<> ProductFormState::addImages(QStringList paths)
{
    if (paths.isEmpty() || !canAddImages())
        co_return;
    QPointer<ProductFormState> self(this);
    // From here until the last file is done canSave() and canAddImages() are false, which keeps
    // out a save and a second run.
    m_uploading = true;
    Q_EMIT changed();
    for (const QString& path : std::as_const(paths)) {
        // A slot on changed() or message() may have deleted the form, so this is tested again
        // before each file.
        if (!self)
            co_return;
        QJsonObject answer;
        std::exception_ptr failure;
        try {
            UploadOptions options;
            options.fileField = L("files");
            QCoro::Task<QJsonObject> call = ApiClient::instance().uploadFile(L("/products/upload-media"), path, options);
            answer = co_await std::move(call);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;  // closed meanwhile: nothing is kept
        if (failure) {
            Q_EMIT message(failureText(failure));
            continue;
        }
        for (const QJsonValue& element : answer.value(L("data")).toArray()) {
            const QString url = asString(element.toObject().value(L("url")));
            if (url.isEmpty())
                continue;
            // Read afresh for each image, since images can be removed during an upload. The first
            // one into an empty gallery becomes primary with sort_order 0; a third one gets 2 and
            // no mark, so one primary remains.
            const qsizetype before = m_media.size();
            m_media.append({{L("media_type"), kImage},
                            {L("media_url"), url},
                            {L("is_primary"), before == 0},
                            {L("sort_order"), static_cast<qint64>(before)}});
        }
        Q_EMIT changed();
    }
    if (!self)
        co_return;
    m_uploading = false;
    Q_EMIT changed();
}

bool ProductFormState::checkFields()
{
    // Starts from nothing, so a corrected field loses its message at the next press.
    m_fieldErrors.clear();
    if (text(ProductField::name).trimmed().isEmpty())
        m_fieldErrors.insert(ProductField::name, i18n::tr(L("common.required")));
    // A typo is refused where it was typed rather than sent as 0 or as no sale price.
    const QString invalid = i18n::tr(L("importcsv.invalid"));
    for (const ProductField field : {ProductField::price, ProductField::salePrice}) {
        if (!parseDecimalField(text(field)).ok)
            m_fieldErrors.insert(field, invalid);
    }
    if (!parseWholeField(text(ProductField::stockQty)).ok)
        m_fieldErrors.insert(ProductField::stockQty, invalid);
    return m_fieldErrors.isEmpty();
}

QCoro::Task<> ProductFormState::save()
{
    if (!canSave())
        co_return;
    const bool fieldsOk = checkFields();
    // Sent whether or not the checks pass: it shows new messages and clears old ones.
    Q_EMIT changed();
    if (!fieldsOk)
        co_return;
    QPointer<ProductFormState> self(this);
    // Makes canSave() false, so a second press does nothing while the request runs.
    m_saving = true;
    Q_EMIT changed();
    if (!self)
        co_return;

    // The body is fixed here; later edits are not part of this request.
    const QJsonObject sent = body();
    std::exception_ptr failure;
    try {
        QCoro::Task<QJsonObject> call = isEdit() ? ApiClient::instance().put(L("/products/%1").arg(m_product->id), sent)
                                                 : ApiClient::instance().post(L("/products"), sent);
        co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        Q_EMIT saved();
        co_return;
    }
    // A failure allows saving again before the message goes out. A slot on changed() may delete
    // the form, hence the further test before message().
    m_saving = false;
    Q_EMIT changed();
    if (self)
        Q_EMIT message(failureText(failure));
}

}  // namespace orvo
