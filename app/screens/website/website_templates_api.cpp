/*
 * Makes the four requests of the template library and returns the API client's task unawaited, so
 * the answer or failure reaches whoever awaits it.
 */
#include "screens/website/website_templates_api.h"

#include "api/api_client.h"
#include "screens/website/website_templates_records.h"

#include <QJsonValue>

#define L QStringLiteral

namespace orvo::website_templates {

QCoro::Task<QJsonObject> fetchCategories()
{
    return ApiClient::instance().get(L("/website/templates/categories"));
}

QCoro::Task<QJsonObject> fetchTemplates()
{
    return ApiClient::instance().get(L("/website/templates"));
}

QCoro::Task<QJsonObject> fetchDetail(QString category, QString id)
{
    return ApiClient::instance().get(templatePath(category, id));
}

QCoro::Task<QJsonObject> importTemplate(QString category, QString id, bool clearExisting)
{
    // The flag is sent when false too, so the request states the choice either way.
    const QJsonValue body = QJsonObject{{L("clear_existing"), clearExisting}};
    return ApiClient::instance().post(templatePath(category, id) + L("/import"), body);
}

}  // namespace orvo::website_templates
