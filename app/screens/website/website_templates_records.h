#pragma once

// The website template catalogue's records as the server sends them: texts in three languages,
// colour texts, which templates a category shows, the page a template opens on, and the addresses
// of a template on the server (category and id are the server's own texts, so each goes into the
// path percent-encoded).

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace orvo::website_templates {

// The key of the row that shows every template.
inline const QString kAllCategories = QStringLiteral("__all__");

// The text of `record` under `baseKey` + "_" + the interface language; when that is empty, the
// Armenian field if present (even empty), else the English, else the Russian, else empty text.
QString localized(const QJsonObject& record, const QString& baseKey);
// The same for a given language code (what localized() does with the current one).
QString localizedIn(const QJsonObject& record, const QString& baseKey, const QString& language);

// "#RRGGBB" / "RRGGBB" opaque, eight digits with their own alpha first, any other number of hex
// digits as that number; text that is not hexadecimal gives the blue fallback.
QColor hexColor(const QString& text);
inline constexpr QRgb kFallbackBlue = 0xFF2563EB;

// The rows of a list answer's "data"; absent counts as empty. A "data" that is no list of objects
// fails as answerRows does.
QList<QJsonObject> dataObjects(const QJsonObject& envelope);

// The templates of category `key` in the server's order (every template for kAllCategories).
QList<QJsonObject> visibleTemplates(const QList<QJsonObject>& templates, const QString& key);

// The page the preview highlights first: the first home page, else the first page; none without
// pages.
std::optional<QString> firstSlug(const QList<QJsonObject>& pages);

// "/website/templates/<category>/<id>" under the interface.
QString templatePath(const QString& category, const QString& id);
// The screenshot's server path: `imagePath` when given, else the public
// "/website-templates/<category>/<id>/preview.jpg".
QString shotPath(const QString& category, const QString& id, const QString& imagePath);

}  // namespace orvo::website_templates
