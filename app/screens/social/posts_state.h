#pragma once

// The social posts page without widgets: the list (25 a page, added at the end as the reader
// scrolls, status chips, the type menu, a search over the posts loaded), the four counts, the
// platforms of each post, the rights that decide its actions, deletion and the CSV export.

#include "utils/flow_guard.h"
#include "utils/load_guard.h"

#include <QByteArray>
#include <QColor>
#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

class EntityListState;
struct MarketingPost;

namespace posts {

inline constexpr int kPageSize = 25;
inline constexpr int kSearchPauseMs = 300;
inline constexpr int kMostPlatformIcons = 5;
inline constexpr int kTitleChars = 46;

// The seven post types, shown everywhere as these words.
const QStringList& types();
// The five statuses of the chips, in their order.
const QStringList& statuses();
// A status's colour (grey for one outside the table) and label ("post." + status).
QColor statusColour(const QString& status);
QString statusLabel(const QString& status);

// A list of texts sent as a list or as JSON text holding one; anything else gives none.
QStringList decodeList(const QJsonValue& value);
// The platforms of every post id in `rows`; of two rows with one id, the later one's.
QHash<qint64, QStringList> platformsById(const QList<QJsonObject>& rows);
// The Material Icons glyph of a platform name (compared in lower case; a globe for others).
QString platformIcon(const QString& platform);

// Whether a post holds `text` (trimmed, not empty) in its title or content, in any case.
bool matchesSearch(const QJsonObject& row, const QString& text);

// A time as the server is sent it back: ISO 8601 with milliseconds, in UTC with "Z" when it
// was read with a zone, else as the local time it was read as.
QString isoText(const QDateTime& when);
// The export: a bare header line, then one quoted line per post, "\n" between lines, none after
// the last, UTF-8 without a byte-order mark; formula starts are neutralised.
QByteArray csvBytes(const QList<QJsonObject>& rows);
// "posts-YYYY-MM-DD.csv".
QString csvFileName(const QDate& day);

// Whether an account's "is_active" counts as active: true, a non-zero number, "1" or "true" in
// any case.
bool isActiveFlag(const QJsonValue& value);
// The active accounts of a GET "/social-accounts" answer, in its order.
QList<QJsonObject> activeAccounts(const QJsonObject& answer);
// The id of the post an AI generation made: "data"."id" when "data" is an object, else 0.
qint64 generatedId(const QJsonObject& answer);

}  // namespace posts

// The four counts of the cards; each is nothing until read, or after its count failed.
struct PostCounts {
    std::optional<qint64> total;
    std::optional<qint64> published;
    std::optional<qint64> scheduled;
    std::optional<qint64> draft;
};

// What the signed-in user may do with posts.
struct PostRights {
    bool create = false;
    bool edit = false;
    bool remove = false;

    static PostRights current();
};

class PostsState : public QObject {
    Q_OBJECT
public:
    explicit PostsState(QObject* parent = nullptr);

    EntityListState* list() const { return m_list; }
    const PostCounts& counts() const { return m_counts; }
    // The platforms of the post `id` as the latest row with that id lists them.
    QStringList platformsOf(qint64 id) const { return m_platforms.value(id); }
    // The page's running flows: a post's detail, form, publish or delete, the header's actions.
    FlowGuard* flows() { return &m_flows; }

    // The chosen post type; nothing for all types.
    const std::optional<QString>& typeFilter() const { return m_typeFilter; }
    // Another type (nothing: all) goes into every list load; page 1 is loaded again.
    void setTypeFilter(std::optional<QString> type);
    // The chips' labels again in the current language.
    void relabel();

    // The four counts; a failed one stays unknown ("…").
    [[nodiscard]] QCoro::Task<> loadStats();
    // Page 1 with the current filters.
    [[nodiscard]] QCoro::Task<> reload();
    // Page 1 and the counts (the refresh button, after a generation).
    [[nodiscard]] QCoro::Task<> reloadAll();
    // DELETE the post; the refusal's text, or nothing once it was deleted and page 1 reloaded.
    [[nodiscard]] QCoro::Task<std::optional<QString>> remove(qint64 id);

    // POST the publication of post `id` to `accounts` (ids in the order given); the refusal's
    // text, or nothing once it was sent and page 1 reloaded.
    [[nodiscard]] QCoro::Task<std::optional<QString>> publish(qint64 id, QList<qint64> accounts);
    // The company's active channel accounts, in the server's order; none when they cannot be read.
    [[nodiscard]] static QCoro::Task<QList<QJsonObject>> loadActiveAccounts();
    // The post as the server has it now ("data" of GET by id); nothing when it cannot be read.
    [[nodiscard]] static QCoro::Task<std::optional<QJsonObject>> readPost(qint64 id);

Q_SIGNALS:
    void countsChanged();
    void typeFilterChanged();

private:
    // Awaits the write `call`; its refusal's text, or nothing once it went through and page 1
    // was reloaded.
    [[nodiscard]] QCoro::Task<std::optional<QString>> sendThenReload(QCoro::Task<QJsonObject> call);

    EntityListState* m_list;
    PostCounts m_counts;
    QHash<qint64, QStringList> m_platforms;
    std::optional<QString> m_typeFilter;
    LoadGuard m_statsGuard{this};
    LoadGuard m_actions{this};
    FlowGuard m_flows;
};

}  // namespace orvo
