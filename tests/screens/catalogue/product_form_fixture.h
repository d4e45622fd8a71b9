#pragma once

// Shared by the product form's tests: a stored product as the list hands it over, small picture
// files to upload, and the primary marks of a media list.

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "models/catalogue.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace orvo::test {

// A stored product with two pictures of the stand-in, one on another host and a PDF leaflet.
inline constexpr qint64 kGalleryProduct = 16;

// resetInEnglish() with the seeded products back as they were (earlier tests saved some).
[[nodiscard]] inline bool freshCatalogue(DevServer& server)
{
    if (!resetInEnglish(server))
        return false;
    controlOk(server, QStringLiteral("products-reset"));
    return true;
}

// The product as a list row carries it: the stored record without its media.
inline Product listRow(qint64 id)
{
    const QJsonObject answer = runTask(ApiClient::instance().get(QStringLiteral("/products/%1").arg(id)));
    QJsonObject row = answer.value(QStringLiteral("data")).toObject();
    row.remove(QStringLiteral("media"));
    return Product::fromJson(row);
}

// Files named `names` in `dir`: a tiny PNG for ".png" names, a line of text for any other.
inline QStringList filesIn(const QTemporaryDir& dir, const QStringList& names)
{
    static const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
    QStringList paths;
    for (const QString& name : names) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(file.fileName()));
        file.write(name.endsWith(QLatin1String(".png")) ? png : QByteArray("not a picture\n"));
        paths.append(file.fileName());
    }
    return paths;
}

// The "is_primary" marks of a "media" list, in order.
inline QList<bool> primaries(const QJsonArray& media)
{
    QList<bool> marks;
    for (const QJsonValue& entry : media)
        marks.append(entry.toObject().value(QStringLiteral("is_primary")).toBool());
    return marks;
}

}  // namespace orvo::test
