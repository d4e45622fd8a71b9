#include "screens/warehouse/warehouse_api.h"

#include "api/api_exception.h"
#include "models/json_readers.h"
#include "utils/record_format.h"
#include "widgets/views/snack_bar.h"

#include <QJsonArray>
#include <QPointer>
#include <QWidget>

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
    return QString::number(asInt(warehouse.value(L("items_count")))) + L(" SKU · ") +
           QString::number(asInt(warehouse.value(L("total_quantity")))) + L(" ×");
}

QString managerName(const QJsonObject& warehouse, const QString& fallback)
{
    return fullName(warehouse, L("manager_first_name"), L("manager_last_name"), fallback);
}

}  // namespace orvo::warehouse
