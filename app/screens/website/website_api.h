#pragma once

// The website builder's server paths and the readers of their answers.

#include <QJsonObject>
#include <QList>
#include <QString>

namespace orvo::website {

QString pagesPath();
QString pagePath(qint64 id);
QString historyPath(qint64 id);
QString restorePath(qint64 id);
QString domainPath();
QString stylePath();
QString productCategoriesPath();

// The "data" of an envelope as an object; throws ApiException (with the text of
// "common.error") when it is absent or of another form.
QJsonObject dataObject(const QJsonObject& envelope);

}  // namespace orvo::website
