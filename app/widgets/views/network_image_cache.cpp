/*
 * Shares one image loader per source, so several views of the same picture use one loader. Loaders
 * are made on first request, belong to the cache and stay in m_loaders; the trimmed source is the
 * key.
 */
#include "widgets/views/network_image_cache.h"

#include "widgets/views/initials_avatar.h"
#include "widgets/views/network_image_loader.h"

#include <QPointer>

namespace orvo {

NetworkImageCache::NetworkImageCache(QObject* parent) : QObject(parent) {}

NetworkImageLoader* NetworkImageCache::loader(const QString& pathOrUrl)
{
    const QString source = pathOrUrl.trimmed();
    if (source.isEmpty())
        return nullptr;
    if (NetworkImageLoader* known = m_loaders.value(source))
        return known;
    auto* loader = new NetworkImageLoader(this);
    m_loaders.insert(source, loader);
    // Stored and connected before setSource(), so a change reported during that call is passed on
    // and a listener asking for the image finds this loader.
    connect(loader, &NetworkImageLoader::changed, this, [this, source] { Q_EMIT changed(source); });
    loader->setSource(source);
    return loader;
}

QImage NetworkImageCache::image(const QString& pathOrUrl)
{
    const NetworkImageLoader* known = loader(pathOrUrl);
    return known && known->status() == NetworkImageLoader::Status::loaded ? known->image() : QImage();
}

void NetworkImageCache::showOn(InitialsAvatar* avatar, const QString& pathOrUrl)
{
    NetworkImageLoader* known = loader(pathOrUrl);
    avatar->setImage(image(pathOrUrl));
    if (!known || known->status() != NetworkImageLoader::Status::loading)
        return;
    const QPointer<NetworkImageLoader> watched(known);
    // The avatar is the connection's context, so the connection ends when the avatar is destroyed.
    connect(known, &NetworkImageLoader::changed, avatar, [avatar, watched] {
        if (watched && watched->status() == NetworkImageLoader::Status::loaded)
            avatar->setImage(watched->image());
    });
}

}  // namespace orvo
