/*
 * Keeps a batch of picked files and sends them one at a time, storing for each whether it went up
 * or why it did not. The queue can be changed until start() sets the uploading flag; from then on
 * addPaths() and remove() do nothing, during the run and after it. Listeners redraw from
 * changed(), which is emitted before and after each upload.
 */
#include "screens/website/media_upload_state.h"

#include "api/api_client.h"

#include <exception>

#define L QStringLiteral

namespace orvo {

QString UploadEntry::name() const
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // "/a/b.png" has its last slash at 2, so the name starts at 3: "b.png". With no slash the
    // index is -1 and the path is returned whole.
    return slash < 0 ? path : path.mid(slash + 1);
}

MediaUploadState::MediaUploadState(QStringList paths, std::optional<qint64> categoryId, QObject* parent)
    : QObject(parent), m_categoryId(categoryId)
{
    addPaths(paths);
    m_uploader = [](QString localPath, QMap<QString, QString> fields) {
        UploadOptions options;
        options.fields = std::move(fields);
        return ApiClient::instance().uploadFile(L("/media/upload"), std::move(localPath), std::move(options));
    };
}

int MediaUploadState::doneCount() const
{
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(),
                             [](const UploadEntry& e) { return e.state == UpState::done; }));
}

void MediaUploadState::setCategoryId(std::optional<qint64> categoryId)
{
    if (m_uploading)
        return;
    m_categoryId = categoryId;
    Q_EMIT changed();
}

bool MediaUploadState::addPaths(const QStringList& paths)
{
    if (m_uploading || m_finished)
        return false;
    bool added = false;
    for (const QString& path : paths) {
        if (path.isEmpty())
            continue;
        // Paths are compared as exact text. Entries are appended inside this loop, so a path given
        // twice in one call is caught too.
        const bool queued = std::any_of(m_entries.cbegin(), m_entries.cend(),
                                        [&path](const UploadEntry& e) { return e.path == path; });
        if (queued)
            continue;
        m_entries.append(UploadEntry{path, UpState::pending, std::nullopt});
        added = true;
    }
    if (added)
        Q_EMIT changed();
    return added;
}

void MediaUploadState::remove(int index)
{
    if (m_uploading || m_finished || index < 0 || index >= m_entries.size())
        return;
    if (m_entries.at(index).state != UpState::pending)
        return;
    m_entries.removeAt(index);
    Q_EMIT changed();
}

QMap<QString, QString> MediaUploadState::fields(const QString& altText, const QString& description) const
{
    QMap<QString, QString> out;
    if (m_categoryId)
        out.insert(L("category_id"), QString::number(*m_categoryId));
    if (!altText.trimmed().isEmpty())
        out.insert(L("alt_text"), altText.trimmed());
    if (!description.trimmed().isEmpty())
        out.insert(L("description"), description.trimmed());
    return out;
}

QCoro::Task<> MediaUploadState::start(QString altText, QString description)
{
    if (!canStart())
        co_return;
    const LoadTicket ticket = m_guard.current();
    // Set before the first await, so a second start() fails canStart() while this one is
    // suspended.
    m_uploading = true;
    Q_EMIT changed();
    // Built once, so every file of the batch carries the same texts and category.
    const QMap<QString, QString> sent = fields(altText, description);
    // An index outlives the await because the list cannot grow or shrink while uploading is set.
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).state == UpState::done)
            continue;
        m_entries[i].state = UpState::uploading;
        m_entries[i].error.reset();
        Q_EMIT changed();
        const QString path = m_entries.at(i).path;
        std::optional<QString> failure;
        try {
            QCoro::Task<QJsonObject> call = m_uploader(path, sent);
            co_await std::move(call);
        } catch (const ApiException& e) {
            failure = e.error();
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        // The dialog closed meanwhile: nothing more is sent.
        if (!ticket)
            co_return;
        // A failure does not stop the loop: if the second of three files fails, the states are
        // done, error, done and doneCount() is 2.
        m_entries[i].state = failure ? UpState::error : UpState::done;
        m_entries[i].error = failure;
        Q_EMIT changed();
    }
    m_uploading = false;
    // Set even when files failed, which makes canStart() false for good.
    m_finished = true;
    Q_EMIT changed();
}

}  // namespace orvo
