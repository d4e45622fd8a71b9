/*
 * Reads the catalogue's JSON records for the two template screens and builds a template's server
 * paths. The functions keep no state of their own; localized() alone looks outside its arguments,
 * for the interface language. Missing texts, colours and pages have fallbacks, so callers need no
 * checks of their own for them.
 */
#include "screens/website/website_templates_records.h"

#include "api/list_answer.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "models/json_type_error.h"

#include <QJsonArray>
#include <QUrl>

#define L QStringLiteral

namespace orvo::website_templates {

namespace {

QString segment(const QString& text)
{
    // A slash is encoded too, so "a/b" becomes "a%2Fb" and stays one path segment.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

}  // namespace

QString localizedIn(const QJsonObject& record, const QString& baseKey, const QString& language)
{
    const QString own = asString(record.value(baseKey + L("_") + language));
    if (!own.isEmpty())
        return own;
    // The first field present wins, even when empty: for "en" with an empty English text and no
    // Armenian field, the loop stops at English and never reaches Russian.
    for (const char* code : {"hy", "en", "ru"}) {
        const QJsonValue value = record.value(baseKey + L("_") + QLatin1String(code));
        if (!value.isUndefined() && !value.isNull())
            return asString(value);
    }
    return {};
}

QString localized(const QJsonObject& record, const QString& baseKey)
{
    return localizedIn(record, baseKey, i18n::L10n::instance().lang());
}

QColor hexColor(const QString& text)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    digits = digits.trimmed();
    // Six digits get an opaque alpha in front: "#D97706" becomes "FFD97706".
    if (digits.size() == 6)
        digits.prepend(L("FF"));
    bool ok = false;
    const qulonglong number = digits.toULongLong(&ok, 16);
    if (!ok)
        return QColor::fromRgba(kFallbackBlue);
    // The mask keeps the low 32 bits of longer numbers.
    return QColor::fromRgba(QRgb(number & 0xFFFFFFFFu));
}

QList<QJsonObject> dataObjects(const QJsonObject& envelope)
{
    return answerRows(envelope);
}

QList<QJsonObject> visibleTemplates(const QList<QJsonObject>& templates, const QString& key)
{
    if (key == kAllCategories)
        return templates;
    QList<QJsonObject> shown;
    for (const QJsonObject& t : templates) {
        if (asString(t.value(L("category"))) == key)
            shown.append(t);
    }
    return shown;
}

std::optional<QString> firstSlug(const QList<QJsonObject>& pages)
{
    if (pages.isEmpty())
        return std::nullopt;
    // The first home page in list order wins, wherever it stands.
    for (const QJsonObject& page : pages) {
        if (asBool(page.value(L("is_home"))))
            return asString(page.value(L("slug")));
    }
    return asString(pages.first().value(L("slug")));
}

QString templatePath(const QString& category, const QString& id)
{
    return L("/website/templates/") + segment(category) + L("/") + segment(id);
}

QString shotPath(const QString& category, const QString& id, const QString& imagePath)
{
    // A given path is returned as it is, without encoding.
    if (!imagePath.isEmpty())
        return imagePath;
    return L("/website-templates/") + segment(category) + L("/") + segment(id) + L("/preview.jpg");
}

}  // namespace orvo::website_templates
