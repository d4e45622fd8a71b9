#pragma once

// The upload queue without widgets: the picked files (each once), removal of pending ones, one
// category, alt text and description for the whole batch, the uploads one after another with
// each file's outcome, and the count of files that went up.

#include "utils/load_guard.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvo {

enum class UpState { pending, uploading, done, error };

struct UploadEntry {
    QString path;
    UpState state = UpState::pending;
    std::optional<QString> error;
    // The part of the path after the last "/" (the whole path without one).
    QString name() const;
};

class MediaUploadState : public QObject {
    Q_OBJECT
public:
    // Sends one file with its text fields; the server's envelope or ApiException.
    using Uploader = std::function<QCoro::Task<QJsonObject>(QString localPath, QMap<QString, QString> fields)>;

    MediaUploadState(QStringList paths, std::optional<qint64> categoryId, QObject* parent = nullptr);

    const QList<UploadEntry>& entries() const { return m_entries; }
    const std::optional<qint64>& categoryId() const { return m_categoryId; }
    bool uploading() const { return m_uploading; }
    bool finished() const { return m_finished; }
    int doneCount() const;
    // Idle with files in the queue.
    bool canStart() const { return !m_uploading && !m_finished && !m_entries.isEmpty(); }

    void setCategoryId(std::optional<qint64> categoryId);
    // Appends the paths not queued yet, in order; true when one was added.
    bool addPaths(const QStringList& paths);
    // Removes a pending entry while idle.
    void remove(int index);
    // The text fields every file of the batch is sent with: "category_id" when one is chosen,
    // the trimmed "alt_text" and "description" when not empty.
    QMap<QString, QString> fields(const QString& altText, const QString& description) const;

    // Uploads every entry not done yet, one after another; a failed one is marked and the next
    // one sent. Once only.
    [[nodiscard]] QCoro::Task<> start(QString altText, QString description);

    // Tests: where the files go (ApiClient::uploadFile to "/media/upload" by default).
    void setUploader(Uploader uploader) { m_uploader = std::move(uploader); }

Q_SIGNALS:
    void changed();

private:
    QList<UploadEntry> m_entries;
    std::optional<qint64> m_categoryId;
    bool m_uploading = false;
    bool m_finished = false;
    Uploader m_uploader;
    LoadGuard m_guard{this};
};

}  // namespace orvo
