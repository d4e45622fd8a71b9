/*
 * Turns server replies and typed text into values the warehouse screens can show or send. The
 * loaders catch ApiException and return the rows they have, so callers get a list and no error to
 * handle. Quantities follow one path: quantityOrNull reads the JSON, quantityOf puts 0 for what is
 * unreadable, quantityNumber writes the digits, and piecesText puts them into the translated
 * phrase.
 */
#include "screens/warehouse/warehouse_api.h"

#include "api/api_exception.h"
#include "models/json_readers.h"
#include "utils/record_format.h"
#include "widgets/views/snack_bar.h"
#include "i18n/counts.h"
#include "i18n/i18n.h"

#include <QJsonArray>
#include <QPointer>
#include <QWidget>

#include <cmath>

#define L QStringLiteral

namespace orvo::warehouse {

QList<QJsonObject> objectsOf(const QJsonValue& data)
{
    QList<QJsonObject> rows;
    if (!data.isArray())
        return rows;
    const QJsonArray list = data.toArray();
    for (const QJsonValue& element : list) {
        if (element.isObject())
            rows.append(element.toObject());
    }
    return rows;
}

// The path and query are taken by value: the coroutine keeps its own copies while it waits for the
// reply, even if the caller's arguments were temporaries.
QCoro::Task<QList<QJsonObject>> loadList(QString path, std::optional<QueryMap> query)
{
    QJsonObject answer;
    try {
        auto call = ApiClient::instance().get(path, query);
        answer = co_await std::move(call);
    } catch (const ApiException&) {
        // The choices stay empty; the form still offers "None" where a choice may stay unset.
        co_return QList<QJsonObject>{};
    }
    co_return objectsOf(answer.value(L("data")));
}

QCoro::Task<QList<QJsonObject>> loadProductChoices()
{
    // A bound on the pages asked for, so that a wrong "pages" never loops for long.
    constexpr qint64 kMostPages = 100;
    QList<QJsonObject> products;
    qint64 pages = 1;
    // The page count starts at 1, so the first request is always made, and each reply then sets it
    // anew. A reply with "pages" 3 leads to requests 1, 2 and 3; a reply without it falls back to
    // 1 and ends the loop. The bound allows 100 requests of 200 products, 20000 in all when the
    // server keeps to the limit.
    for (qint64 page = 1; page <= pages && page <= kMostPages; ++page) {
        const QueryMap query{{L("page"), QString::number(page)}, {L("limit"), L("200")}};
        QJsonObject answer;
        try {
            auto call = ApiClient::instance().get(L("/products"), query);
            answer = co_await std::move(call);
        } catch (const ApiException&) {
            co_return products;
        }
        const QJsonValue data = answer.value(L("data"));
        if (!data.isArray())
            co_return products;
        const QList<QJsonObject> rows = objectsOf(data);
        // An empty page ends the list even if "pages" promises more. The test looks at the objects
        // kept, so a page holding only other values counts as empty.
        if (rows.isEmpty())
            co_return products;
        products += rows;
        pages = asInt(answer.value(L("pagination")).toObject().value(L("pages")), 1);
    }
    co_return products;
}

QList<WarehouseChoice> choicesOf(const QList<QJsonObject>& rows, const QString& nameKey)
{
    QList<WarehouseChoice> choices;
    choices.reserve(rows.size());
    for (const QJsonObject& row : rows)
        choices.append({asInt(row.value(L("id"))), asString(row.value(nameKey))});
    return choices;
}

int indexOfChoice(const QList<WarehouseChoice>& choices, qint64 id)
{
    // The first match wins when an id occurs twice.
    for (int i = 0; i < choices.size(); ++i) {
        if (choices[i].id == id)
            return i;
    }
    return -1;
}

TypedNumber readTypedNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    bool ok = false;
    const double value = trimmed.toDouble(&ok);  // the C locale: "2,5" is no number
    if (!ok || !std::isfinite(value))
        return {TypedNumber::Kind::invalid, 0};
    return {TypedNumber::Kind::number, value};
}

QJsonValue typedNumberJson(const TypedNumber& number)
{
    // An invalid text would become null here as well, and the server could not tell it from a
    // cleared field. Callers therefore have to refuse invalid input before they build the body.
    return number.kind == TypedNumber::Kind::number ? QJsonValue(number.value) : QJsonValue(QJsonValue::Null);
}

QString productLine(const QJsonObject& row)
{
    const QString name = asString(row.value(L("product_name")), L("—"));
    const QString variant = asString(row.value(L("variant_name")));
    return variant.isEmpty() ? name : name + L(" / ") + variant;
}

QString quantityNumber(double quantity)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as "0.3". From 1e15
    // upwards the format changes to an exponent.
    return QString::number(quantity, 'g', 15);
}

std::optional<double> quantityOrNull(const QJsonValue& value)
{
    // NaN as the fallback keeps an unreadable value apart from a real 0, which a fallback of 0
    // could not do.
    const double quantity = asDouble(value, std::nan(""));
    if (!std::isfinite(quantity))
        return std::nullopt;
    return quantity == 0 ? 0.0 : quantity;  // no "-0"
}

double quantityOf(const QJsonValue& value) { return quantityOrNull(value).value_or(0.0); }

QString stockNumber(const QJsonValue& value) { return quantityNumber(quantityOf(value)); }

void apiError(QWidget* context, const QString& message)
{
    if (context)
        showSnackBar(context, message);
}

QString nameLine(const QJsonObject& warehouse)
{
    const QString name = asString(warehouse.value(L("warehouse_name")));
    const QString code = asString(warehouse.value(L("warehouse_code")));
    return code.isEmpty() ? name : name + L(" (") + code + L(")");
}

QString quantityText(const QJsonObject& warehouse)
{
    return i18n::trCount(L("wh.skuCount"), asInt(warehouse.value(L("items_count")))) + L(" · ") +
           piecesText(stockNumber(warehouse.value(L("total_quantity"))));
}

QString piecesText(const QString& quantity)
{
    // The translation decides where the number stands: "{n} pcs" with "40" gives "40 pcs".
    return i18n::tr(L("wh.pieces")).replace(L("{n}"), quantity);
}

QString managerName(const QJsonObject& warehouse, const QString& fallback)
{
    return fullName(warehouse, L("manager_first_name"), L("manager_last_name"), fallback);
}

}  // namespace orvo::warehouse
