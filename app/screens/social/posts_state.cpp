/*
 * Feeds the social posts page: the free functions turn server JSON into labels, colours, flags and
 * CSV, while PostsState sends the requests and holds what they bring. Rows come through the
 * EntityListState it creates, and its rowsChanged signal rebuilds the platforms map from those
 * same rows. The chosen type reaches a load through the list's extraQuery callback, so
 * setTypeFilter() stores it before asking for a refresh. Deleting and publishing both end in
 * sendThenReload(), which refreshes the list only once the write went through and the state still
 * exists. The counts travel apart from the rows, through loadStats().
 */
#include "screens/social/posts_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "models/marketing.h"
#include "state/app_state.h"
#include "utils/csv_writer.h"
#include "utils/ordered_json.h"
#include "utils/spawn.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/list/list_totals.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <exception>

#define L QStringLiteral

namespace orvo {

namespace {

const QString kPosts = L("/marketing-posts");
const QString kStatus = L("status");

// The labels are translated when this runs, so chips already built keep the old language until
// relabel() builds them again.
QList<ListFilter> statusChips()
{
    QList<ListFilter> chips;
    for (const QString& status : posts::statuses())
        chips.append({posts::statusLabel(status), status});
    return chips;
}

QStringList textsOf(const QJsonArray& array)
{
    QStringList out;
    for (const QJsonValue& item : array)
        out.append(asString(item));
    return out;
}

}  // namespace

namespace posts {

const QStringList& types()
{
    static const QStringList all{L("text"), L("image"), L("video"), L("carousel"), L("story"), L("reel"), L("link")};
    return all;
}

const QStringList& statuses()
{
    // This order is also the order of the chips, since statusChips() walks the list from front to
    // back.
    static const QStringList all{L("draft"), L("scheduled"), L("published"), L("failed"), L("cancelled")};
    return all;
}

QColor statusColour(const QString& status)
{
    static const QHash<QString, QRgb> colours{{L("draft"), 0x9E9E9E},
                                              {L("scheduled"), 0xFF9800},
                                              {L("published"), 0x4CAF50},
                                              {L("failed"), 0xF44336},
                                              {L("cancelled"), 0x607D8B}};
    // These values carry no alpha. QColor ignores the alpha part of a QRgb, so the colours still
    // come out opaque.
    return QColor(colours.value(status, 0x9E9E9E));
}

QString statusLabel(const QString& status)
{
    return i18n::tr(L("post.") + status);
}

QStringList decodeList(const QJsonValue& value)
{
    if (value.isArray())
        return textsOf(value.toArray());
    if (!value.isString() || value.toString().trimmed().isEmpty())
        return {};
    // The text must parse as a whole and hold an array: ["facebook","tiktok"] gives two entries,
    // while a bare facebook fails to parse and {} is an object, so both give an empty list.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(value.toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return {};
    return textsOf(doc.array());
}

QHash<qint64, QStringList> platformsById(const QList<QJsonObject>& rows)
{
    QHash<qint64, QStringList> out;
    // insert() replaces the value of a key already there, which is why the later of two rows with
    // one id wins.
    for (const QJsonObject& row : rows)
        out.insert(asInt(row.value(L("id"))), decodeList(row.value(L("target_platforms"))));
    return out;
}

QString platformIcon(const QString& platform)
{
    static const QHash<QString, QString> glyphs{{L("facebook"), L("facebook")},
                                                {L("instagram"), L("photo_camera")},
                                                {L("twitter"), L("alternate_email")},
                                                {L("linkedin"), L("business_center")},
                                                {L("youtube"), L("play_circle_outline")},
                                                {L("tiktok"), L("music_note")},
                                                {L("pinterest"), L("push_pin")}};
    // Only the lookup is in lower case: "TikTok" finds "tiktok" and gives "music_note", and a name
    // outside the table gives "public".
    return glyphs.value(platform.toLower(), L("public"));
}

bool matchesSearch(const QJsonObject& row, const QString& text)
{
    const QString wanted = text.trimmed();
    return asString(row.value(L("title"))).contains(wanted, Qt::CaseInsensitive)
        || asString(row.value(L("content"))).contains(wanted, Qt::CaseInsensitive);
}

QString isoText(const QDateTime& when)
{
    // A local time gets no suffix, so its clock reading stays as it is. Any other kind is moved to
    // UTC first: 12:00 at +02:00 becomes 10:00:00.000Z.
    if (when.timeSpec() == Qt::LocalTime)
        return when.toString(L("yyyy-MM-ddTHH:mm:ss.zzz"));
    return when.toUTC().toString(L("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

QByteArray csvBytes(const QList<QJsonObject>& rows)
{
    CsvOptions options;
    options.quoting = CsvQuoting::all;
    options.lineEnd = CsvLineEnd::lf;
    options.finalLineEnd = false;
    CsvWriter csv(options);
    // The header overrides the writer's quote-all option for this one row. Its five names must
    // stay in step with the five values added per post below.
    csv.addRow({L("title"), L("type"), L("status"), L("scheduled_at"), L("created_at")}, CsvQuoting::needed);
    // A missing time becomes an empty text, so the row keeps its five columns.
    const auto time = [](const std::optional<QDateTime>& when) { return when ? isoText(*when) : QString(); };
    for (const QJsonObject& row : rows) {
        const MarketingPost post = MarketingPost::fromJson(row);
        csv.addRow({post.title, post.postType, post.status, time(post.scheduledAt), time(post.createdAt)});
    }
    return csv.toUtf8();
}

QString csvFileName(const QDate& day)
{
    return L("posts-") + day.toString(L("yyyy-MM-dd")) + L(".csv");
}


bool isActiveFlag(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0;
    // Text is judged more strictly than numbers: the number 2 counts as active, but the text "2"
    // does not. " TRUE " does, because blanks are trimmed and case is ignored.
    if (value.isString()) {
        const QString text = value.toString().trimmed();
        return text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    return false;
}

QList<QJsonObject> activeAccounts(const QJsonObject& answer)
{
    QList<QJsonObject> out;
    // A missing "data", or one that is not an array, turns into an empty array here, so the loop
    // does not run and the result is empty.
    for (const QJsonValue& item : answer.value(L("data")).toArray()) {
        if (item.isObject() && isActiveFlag(item.toObject().value(L("is_active"))))
            out.append(item.toObject());
    }
    return out;
}

qint64 generatedId(const QJsonObject& answer)
{
    const QJsonValue data = answer.value(L("data"));
    return data.isObject() ? asInt(data.toObject().value(L("id"))) : 0;
}

}  // namespace posts

PostRights PostRights::current()
{
    const AppState& app = AppState::instance();
    // The values fill the struct by position, in the order create, edit, remove; reordering the
    // fields of PostRights would silently swap the rights. The result is a snapshot and does not
    // follow later changes.
    return {app.can(L("marketing_posts.create")), app.can(L("marketing_posts.edit")), app.can(L("marketing_posts.delete"))};
}

PostsState::PostsState(QObject* parent) : QObject(parent)
{
    EntityListStateOptions q;
    q.endpoint = kPosts;
    q.searchable = true;
    q.localSearch = [](const QJsonObject& row, const QString& text) { return posts::matchesSearch(row, text); };
    q.searchPauseMs = posts::kSearchPauseMs;
    q.quickFilters = statusChips();
    q.filterParam = kStatus;
    q.paginated = true;
    q.pageSize = posts::kPageSize;
    q.append = true;
    // Reads m_typeFilter each time it is called, so a type set later needs no new options. With no
    // type it adds no parameter at all rather than an empty one.
    q.extraQuery = [this]() -> std::optional<QueryMap> {
        if (!m_typeFilter)
            return std::nullopt;
        return QueryMap{{L("post_type"), *m_typeFilter}};
    };
    m_list = new EntityListState(std::move(q), this);
    // Connected before any view: the platforms are known when the rows are drawn.
    connect(m_list, &EntityListState::rowsChanged, this, [this] { m_platforms = posts::platformsById(m_list->rows()); });
}

void PostsState::relabel()
{
    // Starts from the list's present options and replaces only the chips, so the endpoint, paging
    // and callbacks set in the constructor are kept.
    EntityListStateOptions q = m_list->options();
    q.quickFilters = statusChips();
    m_list->setOptions(std::move(q));
}

void PostsState::setTypeFilter(std::optional<QString> type)
{
    m_typeFilter = std::move(type);
    Q_EMIT typeFilterChanged();
    // Before the list has started, the type is only stored and no request is sent from here.
    if (m_list->started())
        spawn(m_list->refresh());
}

QCoro::Task<> PostsState::loadStats()
{
    // The ticket is taken before the request and tested after it. When it no longer holds, the
    // coroutine leaves without touching a member or emitting, so an outdated answer cannot
    // overwrite the counts.
    const LoadTicket ticket = m_statsGuard.begin();
    ListTotalsOptions counts;
    counts.endpoint = kPosts;
    counts.counters = statusCounters(kStatus, {L("published"), L("scheduled"), L("draft")});
    QCoro::Task<ListTotals> load = loadListTotals(std::move(counts));
    const ListTotals totals = co_await std::move(load);
    if (!ticket)
        co_return;
    // Filled by position in the field order of PostCounts: total, published, scheduled, draft.
    // That differs from the order of statuses().
    m_counts = {totals.total(L("total")), totals.total(L("published")), totals.total(L("scheduled")),
                totals.total(L("draft"))};
    Q_EMIT countsChanged();
}

QCoro::Task<> PostsState::reload()
{
    QCoro::Task<> refresh = m_list->refresh();
    co_await std::move(refresh);
}

QCoro::Task<> PostsState::reloadAll()
{
    // The counts do not wait for the rows: both are asked for at once.
    spawn(loadStats());
    QCoro::Task<> refresh = m_list->refresh();
    co_await std::move(refresh);
}

QCoro::Task<std::optional<QString>> PostsState::remove(qint64 id)
{
    // The id becomes the last path segment: 42 gives "/marketing-posts/42".
    QCoro::Task<QJsonObject> call = ApiClient::instance().del(kPosts + L("/") + QString::number(id));
    return sendThenReload(std::move(call));
}

QCoro::Task<std::optional<QString>> PostsState::publish(qint64 id, QList<qint64> accounts)
{
    // Accounts 7 and 3 are sent as {"social_account_ids": [7, 3]}; an empty list would send an
    // empty array, as nothing here checks for it.
    QJsonArray ids;
    for (qint64 account : accounts)
        ids.append(account);
    OrderedJsonObject body;
    body.insert(L("social_account_ids"), ids);
    QCoro::Task<QJsonObject> call =
        ApiClient::instance().post(kPosts + L("/") + QString::number(id) + L("/publish"), std::move(body));
    return sendThenReload(std::move(call));
}

QCoro::Task<std::optional<QString>> PostsState::sendThenReload(QCoro::Task<QJsonObject> call)
{
    // Taken before the first wait, because the state may be destroyed while the write is under way
    // and its members must not be read after that.
    const LoadTicket ticket = m_actions.current();
    try {
        co_await std::move(call);
    } catch (const ApiException& e) {
        // A refusal returns before the reload, so the rows shown stay as they were.
        co_return e.error();
    }
    // If the owner is gone the reload is skipped, yet the result is still nothing, meaning
    // success: the write itself went through.
    if (ticket.ownerAlive()) {
        QCoro::Task<> again = reload();
        co_await std::move(again);
    }
    co_return std::nullopt;
}

QCoro::Task<QList<QJsonObject>> PostsState::loadActiveAccounts()
{
    // Being static, this uses no member after the wait, so it needs no ticket. Only ApiException
    // is turned into an empty list; other exceptions reach the caller.
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(L("/social-accounts"));
        const QJsonObject answer = co_await std::move(call);
        co_return posts::activeAccounts(answer);
    } catch (const ApiException&) {
        // Shown like no active account.
    }
    co_return QList<QJsonObject>{};
}

QCoro::Task<std::optional<QJsonObject>> PostsState::readPost(qint64 id)
{
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(kPosts + L("/") + QString::number(id));
        const QJsonObject answer = co_await std::move(call);
        const QJsonValue data = answer.value(L("data"));
        // An answer whose "data" is not an object falls through to the same empty result as a
        // failed request.
        if (data.isObject())
            co_return data.toObject();
    } catch (const ApiException&) {
        // Told apart by the caller: nothing read.
    }
    co_return std::nullopt;
}

}  // namespace orvo
