#pragma once

// The pictures of a list's rows by address: people's photos on their avatars, thumbnails painted
// in table cells. One loader, so one fetch, per address however many rows, cells and avatars show
// it; a list keeps one for as long as it shows its rows. What is fetched, and with which
// credentials, is NetworkImageLoader's rule: only http and https, the access token only to the
// program's own server.

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

namespace orvo {

class InitialsAvatar;
class NetworkImageLoader;

class NetworkImageCache : public QObject {
    Q_OBJECT
public:
    explicit NetworkImageCache(QObject* parent = nullptr);

    // The loader of `pathOrUrl` (a server file path or an address), started on the first ask;
    // nullptr for a blank text.
    NetworkImageLoader* loader(const QString& pathOrUrl);
    // The picture once it has loaded; a null image before, when it cannot be had and for a blank
    // text.
    QImage image(const QString& pathOrUrl);
    // A person's photo on `avatar`: drawn over the initials as soon as it has loaded (the
    // initials stay when there is none).
    void showOn(InitialsAvatar* avatar, const QString& pathOrUrl);

Q_SIGNALS:
    // The picture of `pathOrUrl` arrived or cannot be had: cells painting it are painted again.
    void changed(const QString& pathOrUrl);

private:
    QHash<QString, NetworkImageLoader*> m_loaders;
};

}  // namespace orvo
