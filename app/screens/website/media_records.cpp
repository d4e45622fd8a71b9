/*
 * Turns loosely filled JSON records into the names, addresses, sizes and counts that the media
 * pages show, falling back to another key or a dash where a text is empty. The functions keep no
 * state and build on one another, as shownName() does on fileName() and previewAddress() on
 * mediaType().
 */
#include "screens/website/media_records.h"

#include "api/api_client.h"
#include "api/list_answer.h"
#include "i18n/counts.h"
#include "models/json_readers.h"

#include <QJsonArray>

#define L QStringLiteral

namespace orvo::media {

QString fmtSize(qint64 n)
{
    constexpr qint64 kKb = 1024;
    constexpr qint64 kMb = 1024 * 1024;
    // Catches negative sizes as well as zero.
    if (n < 1)
        return L("—");
    if (n < kKb)
        return i18n::fmtDataSize(double(n), i18n::DataUnit::Byte, 0);
    // Adding half a unit before the integer division rounds halves up: 1536 bytes give (3072 +
    // 1024) / 2048 = 2 KB. The unit is chosen before rounding, so 1048575 bytes read as 1024 KB,
    // not as a megabyte.
    if (n < kMb)
        return i18n::fmtDataSize(double((n * 2 + kKb) / (2 * kKb)), i18n::DataUnit::Kilobyte, 0);
    // Whole tenths, rounded the same way: 1572864 bytes give (31457280 + 1048576) / 2097152 = 15,
    // shown as 1.5.
    const qint64 tenths = (n * 20 + kMb) / (2 * kMb);
    return i18n::fmtDataSize(double(tenths) / 10.0, i18n::DataUnit::Megabyte, 1);
}

QString fmtSize(const QJsonValue& bytes)
{
    return fmtSize(asInt(bytes));
}

QString fullUrl(const QString& pathOrUrl)
{
    return ApiClient::instance().publicUrl(pathOrUrl);
}

QString downloadPath(const QString& fileUrl, const QString& origin)
{
    if (fileUrl.isEmpty())
        return {};
    QString path = fileUrl;
    // The origin is cut off by its length. One that ends in a slash takes the path's first slash
    // with it, and the next step puts that back.
    if (!origin.isEmpty() && path.startsWith(origin))
        path = path.mid(origin.size());
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    return path;
}

QString mediaType(const QJsonObject& record)
{
    const QString type = asString(record.value(L("media_type")));
    return type.isEmpty() ? L("other") : type;
}

QString fileName(const QJsonObject& record)
{
    const QString original = asString(record.value(L("original_name")));
    return original.isEmpty() ? asString(record.value(L("file_name"))) : original;
}

QString shownName(const QJsonObject& record)
{
    const QString name = fileName(record);
    return name.isEmpty() ? L("—") : name;
}

QString typeIcon(const QString& type)
{
    if (type == QLatin1String("image"))
        return L("image");
    if (type == QLatin1String("video"))
        return L("videocam");
    if (type == QLatin1String("document"))
        return L("description");
    return L("insert_drive_file");
}

std::optional<QString> previewAddress(const QJsonObject& record)
{
    if (mediaType(record) != QLatin1String("image"))
        return std::nullopt;
    const QJsonValue thumbnail = record.value(L("thumbnail_url"));
    const QString address = isAbsent(thumbnail) ? asString(record.value(L("file_url"))) : asString(thumbnail);
    if (address.isEmpty())
        return std::nullopt;
    return address;
}

QString typeText(const QJsonObject& record)
{
    for (const QString& key : {L("mime_type"), L("file_type")}) {
        const QString text = asString(record.value(key));
        if (!text.isEmpty())
            return text;
    }
    return L("—");
}

QString categoryName(const QJsonObject& category)
{
    const QString name = asString(category.value(L("category_name")));
    return name.isEmpty() ? asString(category.value(L("name"))) : name;
}

QList<QJsonObject> objectsOf(const QJsonValue& list)
{
    return answerRowsOf(list);
}

MediaStats MediaStats::read(const QJsonValue& data)
{
    const QJsonObject o = data.toObject();
    // The braces fill the fields by position, so this order must match the order in MediaStats.
    return {asInt(o.value(L("total"))), asInt(o.value(L("images"))), asInt(o.value(L("videos"))),
            asInt(o.value(L("documents")))};
}

}  // namespace orvo::media
