/*
 * Holds one channel's templates in memory and answers the counts, the category list and the
 * filtered list from them. load() replaces the rows and recomputes the stored counts together,
 * while categories() and visible() go over the rows again at each call. Typing goes through
 * setSearchText() and a timer to applySearch(), which alone moves the text into the query that
 * visible() uses. Load tickets guard the coroutines, since a newer load may start or the object
 * may go while a request is running.
 */
#include "screens/marketing/templates_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "api/list_answer.h"
#include "models/json_readers.h"
#include "screens/marketing/marketing_api.h"

#include <QJsonArray>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <exception>

// Takes string literals only, since QStringLiteral builds its data at compile time.
#define L QStringLiteral

namespace orvo {

TemplatesState::TemplatesState(templates::Channel channel, QObject* parent)
    : QObject(parent), m_channel(std::move(channel)), m_searchTimer(new QTimer(this))
{
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(kSearchDelayMs);
    connect(m_searchTimer, &QTimer::timeout, this, &TemplatesState::applySearch);
}

TemplateStats TemplatesState::computeStats(const QList<QJsonObject>& rows, const templates::Channel& channel,
                                           const QDateTime& now)
{
    TemplateStats s;
    s.total = int(rows.size());
    QSet<QString> categories;
    qint64 length = 0;
    // Strictly later than this counts as recent, so a row created exactly seven days ago is left
    // out.
    const QDateTime weekAgo = now.addSecs(-7 * 24 * 3600);
    for (const QJsonObject& row : rows) {
        if (templates::isActive(row))
            ++s.active;
        // Lower case here makes "News" and "news" one category in the count, while categories()
        // lists both.
        const QString category = asString(row.value(L("category"))).trimmed().toLower();
        if (!category.isEmpty())
            categories.insert(category);
        if (const std::optional<QDateTime> created = asDate(row.value(L("created_at"))); created && *created > weekAgo)
            ++s.recent;
        length += asString(row.value(channel.bodyKey())).size();
    }
    s.categories = int(categories.size());
    // std::round takes halves away from zero.
    s.avgLength = rows.isEmpty() ? 0 : int(std::round(double(length) / double(rows.size())));
    return s;
}

QStringList TemplatesState::categories() const
{
    QStringList out;
    for (const QJsonObject& row : m_templates) {
        const QString category = asString(row.value(L("category"))).trimmed();
        if (!category.isEmpty() && !out.contains(category))
            out.append(category);
    }
    // QString's operator< compares UTF-16 code units.
    std::sort(out.begin(), out.end());
    return out;
}

QList<QJsonObject> TemplatesState::visible() const
{
    const QString needle = m_query.toLower();
    const QString textKey = m_channel.isEmail() ? L("subject") : L("content");
    QList<QJsonObject> out;
    for (const QJsonObject& row : m_templates) {
        if (!needle.isEmpty()) {
            // The line feed keeps a typed word from matching across two fields: name "Spring" and
            // subject "Sale" are not found by "gsa".
            const QString haystack = QStringList{asString(row.value(L("template_name"))), asString(row.value(textKey)),
                                                 asString(row.value(L("category")))}
                                         .join(QLatin1Char('\n'))
                                         .toLower();
            if (!haystack.contains(needle))
                continue;
        }
        if (m_categoryFilter && asString(row.value(L("category"))) != *m_categoryFilter)
            continue;
        // An unset filter lets both kinds through; a set one must equal the row's own state.
        if (m_activeFilter && templates::isActive(row) != *m_activeFilter)
            continue;
        out.append(row);
    }
    return out;
}

void TemplatesState::setSearchText(const QString& text)
{
    m_searchText = text;
    // Starting a running timer restarts it, so the delay counts from the last keystroke.
    m_searchTimer->start();
}

void TemplatesState::applySearch()
{
    // A direct call may come before the timer ends; stopping it prevents a second run and makes
    // searchPending() false.
    m_searchTimer->stop();
    const QString next = m_searchText.trimmed();
    // The comparison is on trimmed text, so a blank typed at the end redraws nothing.
    if (next == m_query)
        return;
    m_query = next;
    Q_EMIT filtersChanged();
}

bool TemplatesState::searchPending() const { return m_searchTimer->isActive(); }

void TemplatesState::setCategoryFilter(std::optional<QString> category)
{
    if (category == m_categoryFilter)
        return;
    m_categoryFilter = std::move(category);
    Q_EMIT filtersChanged();
}

void TemplatesState::setActiveFilter(std::optional<bool> active)
{
    if (active == m_activeFilter)
        return;
    m_activeFilter = active;
    Q_EMIT filtersChanged();
}

QCoro::Task<> TemplatesState::load()
{
    // Taken before the first suspension and tested after it on every path. A ticket that no longer
    // holds ends the coroutine before it touches a member, which leaves the loading flag to the
    // newer load.
    const LoadTicket ticket = m_loads.begin();
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(m_channel.endpoint());
        const QJsonObject answer = co_await std::move(call);
        if (!ticket)
            co_return;
        // Assigned only once the answer is here, so a failed request leaves the old rows and
        // counts in place.
        m_templates = answerRows(answer);
        m_stats = computeStats(m_templates, m_channel, QDateTime::currentDateTimeUtc());
    } catch (const ApiException& e) {
        if (!ticket)
            co_return;
        m_error = e.error();
    } catch (const std::exception& e) {
        if (!ticket)
            co_return;
        m_error = QString::fromUtf8(e.what());
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<QJsonObject> TemplatesState::loadTemplate(QJsonObject row)
{
    // The path must be built first, because the next line moves the row away.
    const QString path = m_channel.recordPath(asInt(row.value(L("id"))));
    return marketing_api::recordOr(path, std::move(row));
}

QCoro::Task<std::optional<QString>> TemplatesState::remove(QJsonObject row)
{
    // current() is used because a deletion is not a load; the ticket only has to tell later
    // whether this object still exists.
    const LoadTicket ticket = m_loads.current();
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().del(m_channel.recordPath(asInt(row.value(L("id")))));
        co_await std::move(call);
    } catch (const ApiException& e) {
        co_return e.error();
    } catch (const std::exception& e) {
        co_return QString::fromUtf8(e.what());
    }
    // load() works on members, so it may run only while the owner lives. Its failure goes to
    // error() and is not returned here, because the deletion itself succeeded.
    if (ticket.ownerAlive()) {
        QCoro::Task<> reload = load();
        co_await std::move(reload);
    }
    co_return std::nullopt;
}

}  // namespace orvo
