#pragma once

// The server calls of the website template catalogue; each answers the whole envelope or throws
// ApiException.

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

namespace orvo::website_templates {

[[nodiscard]] QCoro::Task<QJsonObject> fetchCategories();
[[nodiscard]] QCoro::Task<QJsonObject> fetchTemplates();
[[nodiscard]] QCoro::Task<QJsonObject> fetchDetail(QString category, QString id);
// Adds the template's pages to the company's site; `clearExisting` first removes every page.
[[nodiscard]] QCoro::Task<QJsonObject> importTemplate(QString category, QString id, bool clearExisting);

}  // namespace orvo::website_templates
