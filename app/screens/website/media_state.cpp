/*
 * Keeps the data of the media library page and makes its server calls. The file list, with its
 * paging, search and category filter, lives in one EntityListState, set up in the constructor.
 * Categories and counters load apart from it, each under its own guard, and list changes, loaded
 * data and view choices all reach the page through the one changed signal. start() comes first:
 * until then a chosen file type is merely stored, and refreshAll() turns into start().
 */
#include "screens/website/media_state.h"

#include "api/api_client.h"
#include "api/save_server_file.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "utils/spawn.h"
#include "widgets/list/entity_list_state.h"

// Defined after the includes, since a one-letter macro would also replace an identifier L inside
// the headers.
#define L QStringLiteral

namespace orvo {

namespace {

// The list query's "category" of each page type.
QString plural(const QString& type)
{
    // "image" becomes "images" and "other" becomes "others". titleKey() uses the same word, so a
    // change here alters the translation key as well as the query.
    return type == QLatin1String("other") ? L("others") : type + QLatin1Char('s');
}

}  // namespace

MediaState::MediaState(std::optional<QString> mediaType, QObject* parent)
    : QObject(parent), m_mediaType(std::move(mediaType))
{
    EntityListStateOptions q;
    q.endpoint = L("/media");
    q.searchable = true;
    q.paginated = true;
    q.pageSize = kPageSize;
    q.searchPauseMs = EntityListState::kSearchDebounceMs;
    if (m_mediaType)
        q.baseQuery.insert(L("category"), plural(*m_mediaType));
    q.filterParam = L("category_id");
    // Reads m_fileType when called instead of a copy made now, so a later setFileType() needs no
    // new list.
    q.extraQuery = [this]() -> std::optional<QueryMap> {
        if (!m_fileType)
            return std::nullopt;
        return QueryMap{{L("file_type"), *m_fileType}};
    };
    m_list = new EntityListState(std::move(q), this);
    connect(m_list, &EntityListState::changed, this, &MediaState::changed);
    connect(m_list, &EntityListState::rowsChanged, this, &MediaState::changed);
}

QString MediaState::titleKey() const
{
    if (!m_mediaType)
        return L("nav.media.all");
    return L("nav.media.") + plural(*m_mediaType);
}

QStringList MediaState::fileTypeChoices() const
{
    if (isAllPage())
        return {L("jpg"), L("png"), L("gif"), L("mp4"), L("pdf"), L("doc")};
    if (isImagesPage())
        return {L("jpg"), L("png"), L("gif"), L("webp"), L("svg")};
    return {};
}

QString MediaState::fileTypeLabelKey() const
{
    return isImagesPage() ? L("m2.format") : L("m2.fileType");
}

std::optional<qint64> MediaState::categoryFilter() const
{
    // The list holds its filter as text: chooseCategory(7) stores "7", which is parsed back to 7
    // here.
    if (!m_list->filterValue())
        return std::nullopt;
    return parseIntText(*m_list->filterValue());
}

void MediaState::setGrid(bool grid)
{
    if (m_grid == grid)
        return;
    m_grid = grid;
    Q_EMIT changed();
}

void MediaState::setFileType(std::optional<QString> fileType)
{
    // The signal goes out before the refresh starts, so the page can show the new choice while the
    // old rows are still there. Before start() no request is made.
    m_fileType = std::move(fileType);
    Q_EMIT changed();
    if (m_list->started())
        spawn(m_list->refresh());
}

void MediaState::chooseCategory(std::optional<qint64> categoryId)
{
    m_list->chooseFilter(categoryId ? std::optional(QString::number(*categoryId)) : std::nullopt);
}

void MediaState::start()
{
    if (m_list->started())
        return;
    spawn(loadCategories());
    m_list->start();
    if (isAllPage())
        spawn(loadStats());
}

void MediaState::refreshAll()
{
    // Once the list has started, the categories are not loaded again here; only start() asks for
    // them.
    if (!m_list->started()) {
        start();
        return;
    }
    m_list->reload();
    if (isAllPage())
        spawn(loadStats());
}

void MediaState::reloadFirstPage(bool withStats)
{
    spawn(m_list->refresh());
    if (withStats && isAllPage())
        spawn(loadStats());
}

QCoro::Task<> MediaState::loadStats()
{
    const LoadTicket ticket = m_statsGuard.begin();
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(L("/media/stats"));
        const QJsonObject envelope = co_await std::move(call);
        // Checked after the wait and before any member is touched: an answer whose ticket no
        // longer holds is dropped.
        if (!ticket)
            co_return;
        m_stats = media::MediaStats::read(envelope.value(L("data")));
        Q_EMIT changed();
    } catch (const ApiException&) {
        // The counters stay as they were.
    }
}

QCoro::Task<> MediaState::loadCategories()
{
    const LoadTicket ticket = m_categoriesGuard.begin();
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(L("/media/categories"));
        const QJsonObject envelope = co_await std::move(call);
        if (!ticket)
            co_return;
        m_categories = media::objectsOf(envelope.value(L("data")));
        Q_EMIT changed();
    } catch (const ApiException&) {
        // Without categories the page shows no chips.
    }
}

QCoro::Task<std::optional<QString>> MediaState::deleteMedia(qint64 id)
{
    const LoadTicket ticket = m_actions.current();
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().del(media::recordPath(id));
        co_await std::move(call);
    } catch (const ApiException& e) {
        // A failure returns here, so the list is not reloaded and the caller gets the text to
        // show.
        co_return e.error();
    }
    // The deletion has succeeded even if the ticket has lapsed; then the refresh is left out and
    // success is still reported.
    if (ticket)
        refreshAll();
    co_return std::nullopt;
}

QCoro::Task<QJsonObject> MediaState::freshRecord(QJsonObject row)
{
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(media::recordPath(asInt(row.value(L("id")))));
        const QJsonObject envelope = co_await std::move(call);
        const QJsonValue data = envelope.value(L("data"));
        if (data.isObject())
            co_return data.toObject();
    } catch (const ApiException&) {
        // The row stands in for a record that cannot be read.
    }
    // Reached after a failed request and also when the answer's "data" is not an object.
    co_return row;
}

namespace media {

QCoro::Task<std::optional<QString>> downloadMedia(QJsonObject record, std::optional<LoadTicket> ticket)
{
    const QString path = downloadPath(asString(record.value(L("file_url"))), ApiClient::instance().baseUrl());
    if (path.isEmpty())
        co_return std::nullopt;
    SaveServerFileOptions options;
    options.source = ServerFileSource::outsideApi;
    options.title = i18n::tr(L("common.download"));
    options.suggestedName = fileName(record);
    options.fallbackName = L("file");
    options.ticket = ticket;
    QCoro::Task<SavedServerFile> saving = saveServerFile(path, options);
    const SavedServerFile saved = co_await std::move(saving);
    // The failure is tested first, then the path; a result with neither gives no message.
    if (saved.failure)
        co_return saved.failure;
    if (saved.path)
        co_return i18n::tr(L("common.done"));
    co_return std::nullopt;
}

}  // namespace media

}  // namespace orvo
