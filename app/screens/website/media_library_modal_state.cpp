/*
 * Loads the categories and files for the picker and passes choices and instructions on to
 * PageMedia. Each change is made first and signalled afterwards, because the listeners read the
 * state back while the signal is being emitted. Both loads collect their answer in a local list
 * and touch the members only once their ticket still holds.
 */
#include "screens/website/media_library_modal_state.h"

#include "api/api_client.h"
#include "models/json_readers.h"
#include "screens/website/media_records.h"
#include "screens/website/page_media.h"

#define L QStringLiteral

namespace orvo {

const QList<MediaTypeDef>& pickerMediaTypes()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const QList<MediaTypeDef> types{
        {L("image"), L("wp.mlImages"), L("image")},
        {L("video"), L("wp.mlVideos"), L("videocam")},
        {L("document"), L("wp.mlDocuments"), L("description")},
        {L("other"), L("wp.mlOther"), L("folder")},
    };
    return types;
}

MediaLibraryModalState::MediaLibraryModalState(PageMedia* media, QObject* parent) : QObject(parent), m_media(media) {}

qint64 MediaLibraryModalState::countFor(const QJsonObject& category, const QString& type)
{
    return asInt(category.value(L("count_") + type));
}

// A category can appear under several types or none: with count_image 3, count_video 1 and
// count_other 0 it is listed under images and videos, not under other.
QList<QJsonObject> MediaLibraryModalState::categoriesFor(const QString& type) const
{
    QList<QJsonObject> out;
    for (const QJsonObject& category : m_categories) {
        if (countFor(category, type) > 0)
            out.append(category);
    }
    return out;
}

void MediaLibraryModalState::toggleOpen(const QString& type)
{
    // remove() tells whether the type was in the set, so one lookup closes an open section and a
    // miss opens it.
    if (!m_open.remove(type))
        m_open.insert(type);
    Q_EMIT treeChanged();
}

bool MediaLibraryModalState::isCurrent(const QString& type, qint64 categoryId) const
{
    // Before the first choice m_categoryId is empty and equals no id, so no row is current. The
    // type is compared too, since one category may stand under several types.
    return m_mediaType == type && m_categoryId == categoryId;
}

QString MediaLibraryModalState::promptKey() const
{
    return mediaPromptKey(m_mediaType, m_categoryId);
}

void MediaLibraryModalState::setPrompt(const QString& text)
{
    m_media->setPrompt(promptKey(), text);
}

QCoro::Task<> MediaLibraryModalState::loadCategories()
{
    const LoadTicket ticket = m_categoriesGuard.begin();
    QList<QJsonObject> loaded;
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(L("/media/categories"));
        const QJsonObject answer = co_await std::move(call);
        loaded = media::objectsOf(answer.value(L("data")));
    } catch (const ApiException&) {
        // The tree stays empty: the picker still works with what the editor chose before.
    }
    if (!ticket)
        co_return;
    m_categories = std::move(loaded);
    // Reached after a failed request as well, so the spinner gives way to an empty tree.
    m_loadingCategories = false;
    Q_EMIT treeChanged();
}

QCoro::Task<> MediaLibraryModalState::loadFiles(QString type, qint64 categoryId)
{
    // Only the latest choice counts: an older category's answer arriving later is dropped, so
    // "All" never takes files the user no longer sees.
    const LoadTicket ticket = m_filesGuard.begin();
    // Type and category are set before the signals, as promptKey() and isCurrent() read them.
    m_mediaType = type;
    m_categoryId = categoryId;
    m_loadingFiles = true;
    Q_EMIT promptShown(m_media->prompt(promptKey()));
    Q_EMIT treeChanged();
    Q_EMIT filesChanged();
    const QueryMap query{{L("media_type"), type}, {L("category_id"), QString::number(categoryId)},
                         {L("limit"), QString::number(kFileLimit)}};
    QList<QJsonObject> loaded;
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(L("/media/files"), query);
        const QJsonObject answer = co_await std::move(call);
        loaded = media::objectsOf(answer.value(L("data")));
    } catch (const ApiException&) {
        // An empty list for this category ("0 all"), without a message.
    }
    if (!ticket)
        co_return;
    // The limit is applied here again, so an answer of 130 files is cut to the first 100.
    m_files = loaded.mid(0, kFileLimit);
    m_loadingFiles = false;
    Q_EMIT filesChanged();
}

void MediaLibraryModalState::toggleFile(const QJsonObject& file)
{
    m_media->toggle(file);
    Q_EMIT selectionChanged();
}

void MediaLibraryModalState::selectAll()
{
    for (const QJsonObject& file : m_files)
        m_media->select(file);
    // One signal after the loop, so the tiles are refreshed once and not for each file.
    Q_EMIT selectionChanged();
}

void MediaLibraryModalState::clearShown()
{
    for (const QJsonObject& file : m_files)
        m_media->unselect(mediaFileId(file));
    Q_EMIT selectionChanged();
}

}  // namespace orvo
