/*
 * Builds each page path from the one above it, so a changed base carries through: restorePath(7)
 * gives "/website/pages/7/history/restore". Answers are unwrapped by dataObject().
 */
#include "screens/website/website_api.h"

#include "api/api_exception.h"
#include "i18n/i18n.h"

#include <QJsonArray>

#define L QStringLiteral

namespace orvo::website {

QString pagesPath()
{
    return L("/website/pages");
}

QString pagePath(qint64 id)
{
    return pagesPath() + L("/") + QString::number(id);
}

QString historyPath(qint64 id)
{
    return pagePath(id) + L("/history");
}

QString restorePath(qint64 id)
{
    return historyPath(id) + L("/restore");
}

QString domainPath()
{
    return L("/website/domain");
}

QString stylePath()
{
    return L("/website/style");
}

QString productCategoriesPath()
{
    return L("/products/categories");
}

QJsonObject dataObject(const QJsonObject& envelope)
{
    const QJsonValue data = envelope.value(L("data"));
    // A missing key reads as undefined, so absence, null and an array end in the same exception;
    // an empty object passes.
    if (!data.isObject())
        throw ApiException(ApiFailure::server, i18n::tr(L("common.error")));
    return data.toObject();
}

}  // namespace orvo::website
