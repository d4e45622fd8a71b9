/*
 * Fetches pictures over HTTP and keeps the decoded ones for the whole process. setSource() spawns
 * load(), which turns the text into an address, looks in the shared cache and otherwise asks hop
 * by hop, with requestFor() vetting the address each time. Results go through setStatus(), which
 * signals changed(). The ticket taken from m_guard at the start is tested after each wait, so a
 * superseded load ends silently.
 */
#include "widgets/views/network_image_loader.h"

#include "api/api_client.h"
#include "utils/spawn.h"

#include <QCache>
#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QRegularExpression>

namespace orvo {

namespace {

// Decoded images by address; the cost is the image's size in bytes.
QCache<QString, QImage>& cache()
{
    static QCache<QString, QImage> images(64 * 1024 * 1024);
    return images;
}

}  // namespace

NetworkImageLoader::NetworkImageLoader(QObject* parent) : QObject(parent) {}

QUrl NetworkImageLoader::resolve(const QString& pathOrUrl)
{
    const QString text = pathOrUrl.trimmed();
    // A text with a scheme is an address as it stands ("file:", "data:", ... are then refused by
    // requestFor); only a text without one is a path on the server.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (scheme.match(text).hasMatch())
        return QUrl(text);
    return QUrl(ApiClient::instance().publicUrl(text));
}

std::optional<QNetworkRequest> NetworkImageLoader::requestFor(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    QNetworkRequest request(url);
    // Redirects are followed by hand, so that every hop passes the same checks.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(kTimeoutMs);
    ApiClient& api = ApiClient::instance();
    // The request is built anew for every hop, so a redirect that leaves the own origin goes on
    // without the token.
    if (api.hasSession() && api.isOwnOrigin(url))
        request.setRawHeader("Authorization", "Bearer " + api.token()->toUtf8());
    return request;
}

void NetworkImageLoader::setSource(const QString& pathOrUrl) { spawnBackground(load(pathOrUrl)); }

void NetworkImageLoader::clearCache() { cache().clear(); }

void NetworkImageLoader::setStatus(Status status, QImage image)
{
    m_status = status;
    // The default null image clears the former picture when a load starts or fails. Both fields
    // are set before the signal, so slots see a matching pair.
    m_image = std::move(image);
    Q_EMIT changed();
}

QCoro::Task<> NetworkImageLoader::load(QString pathOrUrl)
{
    const LoadTicket ticket = m_guard.begin();
    m_source = pathOrUrl;
    if (pathOrUrl.trimmed().isEmpty()) {
        setStatus(Status::empty);
        co_return;
    }
    QUrl url = m_completesServerPaths ? resolve(pathOrUrl) : QUrl(pathOrUrl.trimmed());
    // Taken before redirects change `url`, so asking for the same address again finds the picture.
    const QString key = url.toString();
    if (const QImage* cached = cache().object(key)) {
        setStatus(Status::loaded, *cached);
        co_return;
    }
    setStatus(Status::loading);

    QImage image;
    // Hop 0 is the first request: with a limit of 5, at most six are sent, and a sixth redirect
    // leaves the image null, which counts as failed.
    for (int hop = 0; hop <= kMaxRedirects; ++hop) {
        const std::optional<QNetworkRequest> request = requestFor(url);
        if (!request)
            break;
        QNetworkReply* reply = ApiClient::instance().network().get(*request);
        // An image larger than the limit is not read to its end.
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
            if (received > kMaxBytes || total > kMaxBytes)
                reply->abort();
        });
        co_await reply;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        const bool failed = reply->error() != QNetworkReply::NoError;
        // One byte past the limit is enough for the size check below to refuse the picture.
        const QByteArray bytes = failed ? QByteArray() : reply->read(kMaxBytes + 1);
        // Released before the ticket check, so the early return does not leave the reply behind.
        reply->deleteLater();
        if (!ticket)
            co_return;
        if (status >= 300 && status < 400 && target.isValid()) {
            url = url.resolved(target);
            continue;
        }
        if (!failed && status >= 200 && status < 300 && bytes.size() <= kMaxBytes)
            image.loadFromData(bytes);
        break;
    }
    if (image.isNull()) {
        setStatus(Status::failed);
        co_return;
    }
    // The cache owns this copy, which shares its pixels with `image`. QCache deletes at once an
    // object costing more than the whole cache, so a picture over 64 MiB is shown but not kept.
    cache().insert(key, new QImage(image), int(std::min<qint64>(image.sizeInBytes(), INT_MAX)));
    setStatus(Status::loaded, image);
}

}  // namespace orvo
