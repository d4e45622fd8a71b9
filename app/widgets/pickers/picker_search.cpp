/*
 * Runs the searches behind a picker and hands the latest answer to the subclass. Typing restarts a
 * single-shot wait, on a QTimer or the caller's clock, whose end spawns search with the newest
 * text; start skips the wait. Each search signals changed when it begins, and again when it ends
 * unless it has become stale.
 */
#include "widgets/pickers/picker_search.h"

#include "utils/spawn.h"

#include <exception>

namespace orvo {

PickerSearch::PickerSearch(QString path, int limit, QObject* parent)
    : PickerSearch(PickerSearchOptions{std::move(path), limit, {}, kDebounceMs}, parent)
{
}

PickerSearch::PickerSearch(PickerSearchOptions options, QObject* parent) : QObject(parent), m_options(std::move(options))
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(m_options.debounceMs);
    connect(&m_debounce, &QTimer::timeout, this, [this] { spawn(search(m_text)); });
    if (m_options.clock) {
        m_clockTimer = m_options.clock->createTimer(QStringLiteral("picker-search"));
        m_clockTimer->onTimeout = [this] { spawn(search(m_text)); };
    }
}

PickerSearch::~PickerSearch()
{
    // The timer's callback holds a bare `this`, so it must not fire any more.
    if (m_clockTimer)
        m_clockTimer->stop();
}

void PickerSearch::start() { spawn(search(QString())); }

void PickerSearch::setText(const QString& text)
{
    m_text = text;
    if (m_clockTimer)
        m_clockTimer->start(m_options.debounceMs);
    else
        m_debounce.start();
}

QueryMap PickerSearch::queryFor(const QString& text) const
{
    // The caller's query replaces the default one entirely, `limit` included.
    if (m_options.query)
        return m_options.query(text);
    QueryMap query{{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QString::number(m_options.limit)}};
    // With limit 20, " ann " gives page 1, limit 20 and search "ann"; blanks alone add no search
    // key.
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty())
        query.insert(QStringLiteral("search"), trimmed);
    return query;
}

QCoro::Task<> PickerSearch::search(QString text)
{
    const LoadTicket ticket = m_guard.begin();
    m_loading = true;
    Q_EMIT changed();

    const QString path = m_options.path;
    const std::optional<QueryMap> query = queryFor(text);
    std::optional<QJsonObject> answer;
    try {
        auto request = ApiClient::instance().get(path, query);
        answer = co_await std::move(request);
    } catch (const std::exception&) {
        // A failed search is not reported: the list stays as it was.
    }
    // Comes before any member is touched, on success and failure alike. A stale search leaves
    // m_loading set, as the newer one will clear it.
    if (!ticket)
        co_return;  // closed meanwhile, or a newer search runs: this answer is stale
    bool taken = false;
    if (answer) {
        try {
            takeAnswer(*answer);
            taken = true;
        } catch (const std::exception&) {
            // An answer of the wrong shape counts as a failure.
        }
    }
    if (!taken)
        takeFailure();
    m_loading = false;
    Q_EMIT changed();
}

}  // namespace orvo
