#include "widgets/pickers/picker_search.h"

#include "utils/spawn.h"

#include <QPointer>

#include <exception>

namespace orvo {

PickerSearch::PickerSearch(QString path, int limit, QObject* parent)
    : QObject(parent), m_path(std::move(path)), m_limit(limit)
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(kDebounceMs);
    connect(&m_debounce, &QTimer::timeout, this, [this] { spawn(search(m_text)); });
}

void PickerSearch::start() { spawn(search(QString())); }

void PickerSearch::setText(const QString& text)
{
    m_text = text;
    m_debounce.start();
}

QueryMap PickerSearch::queryFor(const QString& text) const
{
    QueryMap query{{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QString::number(m_limit)}};
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty())
        query.insert(QStringLiteral("search"), trimmed);
    return query;
}

QCoro::Task<> PickerSearch::search(QString text)
{
    QPointer<PickerSearch> self(this);
    const quint64 number = ++m_latest;
    m_loading = true;
    Q_EMIT changed();

    const QString path = m_path;
    const std::optional<QueryMap> query = queryFor(text);
    std::optional<QJsonObject> answer;
    try {
        auto request = ApiClient::instance().get(path, query);
        answer = co_await std::move(request);
    } catch (const std::exception&) {
        // A failed search is not reported: the list stays as it was.
    }
    if (!self || number != m_latest)
        co_return;  // closed meanwhile, or a newer search runs: this answer is stale
    if (answer) {
        try {
            takeAnswer(*answer);
        } catch (const std::exception&) {
            // An answer of the wrong shape counts as a failure.
        }
    }
    m_loading = false;
    Q_EMIT changed();
}

}  // namespace orvo
