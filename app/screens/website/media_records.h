#pragma once

// How the media library reads its records: the file record (shown name, type, preview address,
// size text), the category record and the four counters.

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace orvo::media {

// The size of a file for people: "—" below one byte, "512 B", "2 KB" (no decimals), "1.5 MB" (one
// decimal); the last digit rounded to nearest, halves up. A missing or unreadable size is 0.
QString fmtSize(qint64 bytes);
QString fmtSize(const QJsonValue& bytes);

// The address of a server path or a full address, as shown, copied and loaded: the server's
// origin then the path; an address beginning with "http" stays as it is. Server text never
// changes the host ("@evil.example/x" stays a path on the origin).
QString fullUrl(const QString& pathOrUrl);

// The path a download asks for: an address on the server's origin loses that prefix; a path gets
// a leading "/". Empty when the file has no address.
QString downloadPath(const QString& fileUrl, const QString& origin);

// "image", "video", "document" or "other" (missing: "other").
QString mediaType(const QJsonObject& record);
// "original_name", else "file_name", else empty.
QString fileName(const QJsonObject& record);
// The name shown: fileName(), else "—".
QString shownName(const QJsonObject& record);
// The Material Icons name of a media type (any unknown type: a generic file).
QString typeIcon(const QString& type);
// What a tile or a row previews: for an image only, "thumbnail_url" when that key holds a value
// (an empty one shows no picture), else "file_url"; nothing when there is no picture to show.
std::optional<QString> previewAddress(const QJsonObject& record);
// "mime_type", else "file_type", else "—".
QString typeText(const QJsonObject& record);

// A category's name as the library shows it: "category_name", else "name", else empty.
QString categoryName(const QJsonObject& category);
// The rows of a "data" list (a missing list is empty); one that cannot be read fails as answerRowsOf.
QList<QJsonObject> objectsOf(const QJsonValue& list);

struct MediaStats {
    qint64 total = 0;
    qint64 images = 0;
    qint64 videos = 0;
    qint64 documents = 0;
    static MediaStats read(const QJsonValue& data);
};

}  // namespace orvo::media
