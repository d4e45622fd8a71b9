#pragma once

// Loads an image from the network for NetworkImage. Only http and https are followed, redirects
// included (each hop is checked again), and the access token goes only to the program's own
// server: an image on another host is fetched without credentials. Decoded images are kept in a
// small process-wide cache.

#include "utils/load_guard.h"

#include <QCoroTask>
#include <QImage>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace orvo {

class NetworkImageLoader : public QObject {
    Q_OBJECT
public:
    enum class Status { empty, loading, loaded, failed };

    static constexpr qint64 kMaxBytes = 20 * 1024 * 1024;
    static constexpr int kMaxRedirects = 5;
    static constexpr int kTimeoutMs = 30000;

    explicit NetworkImageLoader(QObject* parent = nullptr);

    // The address of a server file path or an address ("http..." stays as it is).
    static QUrl resolve(const QString& pathOrUrl);
    // The request for `url`: nothing unless it is http or https; "Authorization" only for the
    // program's own server.
    static std::optional<QNetworkRequest> requestFor(const QUrl& url);

    // Loads `pathOrUrl` in the background; an empty text shows the placeholder. A later source
    // replaces an earlier one whose answer has not arrived yet.
    void setSource(const QString& pathOrUrl);
    QString source() const { return m_source; }
    // Off: a source is fetched exactly as given, so a text that is no full address fails instead
    // of being completed with the server's address (a preview of what the user types).
    void setCompletesServerPaths(bool completes) { m_completesServerPaths = completes; }
    Status status() const { return m_status; }
    const QImage& image() const { return m_image; }

    [[nodiscard]] QCoro::Task<> load(QString pathOrUrl);

    // Forgets every cached image (tests).
    static void clearCache();

Q_SIGNALS:
    void changed();

private:
    void setStatus(Status status, QImage image = {});

    QString m_source;
    bool m_completesServerPaths = true;
    Status m_status = Status::empty;
    QImage m_image;
    LoadGuard m_guard{this};  // the latest source asked for
};

}  // namespace orvo
