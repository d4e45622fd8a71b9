/*
 * Turns the actions on calls into server requests and unpacks the answers. The paths are built
 * from callsPath(), except that of the account list. The functions that read are coroutines: they
 * wait for the answer and return only its "data", which comes out empty when it is missing or of
 * the wrong type. The functions that change something hand back the client's own task, so their
 * caller gets the whole answer.
 */
#include "screens/telephony/telephony_api.h"

#include <QJsonArray>

namespace orvo::telephony_api {

namespace {

QJsonObject dataOf(const QJsonObject& answer)
{
    return answer.value(QStringLiteral("data")).toObject();
}

}  // namespace

QString callsPath()
{
    return QStringLiteral("/calls");
}

// callPath(42, "/recording") gives "/calls/42/recording"; with an empty tail it is the path of the
// call itself. The tail must bring its own slash.
QString callPath(qint64 id, const QString& tail)
{
    return callsPath() + QLatin1Char('/') + QString::number(id) + tail;
}

QString exportPath()
{
    return callsPath() + QStringLiteral("/export");
}

QCoro::Task<QJsonObject> callStats(QueryMap query)
{
    // An empty query is passed on as no query at all, not as an empty map.
    std::optional<QueryMap> sent;
    if (!query.isEmpty())
        sent = std::move(query);
    QCoro::Task<QJsonObject> call = ApiClient::instance().get(callsPath() + QStringLiteral("/stats"), std::move(sent));
    const QJsonObject answer = co_await std::move(call);
    co_return dataOf(answer);
}

QCoro::Task<QList<QJsonObject>> pbxAccounts()
{
    QCoro::Task<QJsonObject> call = ApiClient::instance().get(QStringLiteral("/pbx-accounts"));
    const QJsonObject answer = co_await std::move(call);
    QList<QJsonObject> accounts;
    for (const QJsonValue& item : answer.value(QStringLiteral("data")).toArray()) {
        // Items that are not objects are skipped, so the list can be shorter than the server's
        // array.
        if (item.isObject())
            accounts.append(item.toObject());
    }
    co_return accounts;
}

QCoro::Task<QJsonObject> callDetail(qint64 id)
{
    QCoro::Task<QJsonObject> call = ApiClient::instance().get(callPath(id));
    const QJsonObject answer = co_await std::move(call);
    co_return dataOf(answer);
}

QCoro::Task<QJsonObject> saveTranscript(qint64 id, QString text)
{
    const QJsonObject body{{QStringLiteral("transcript_text"), text}};
    return ApiClient::instance().put(callPath(id, QStringLiteral("/transcript")), body);
}

QCoro::Task<QJsonObject> reprocess(qint64 id, QStringList steps)
{
    // The steps are sent in the order given; an empty list goes out as an empty array.
    const QJsonObject body{{QStringLiteral("steps"), QJsonArray::fromStringList(steps)}};
    return ApiClient::instance().post(callPath(id, QStringLiteral("/reprocess")), body);
}

QCoro::Task<QJsonObject> linkContact(qint64 id, qint64 contactId)
{
    const QJsonObject body{{QStringLiteral("contact_id"), contactId}};
    return ApiClient::instance().post(callPath(id, QStringLiteral("/link-contact")), body);
}

QCoro::Task<QJsonObject> commentOnCall(qint64 id, QString comment)
{
    const QJsonObject body{{QStringLiteral("comment"), comment}};
    return ApiClient::instance().post(callPath(id, QStringLiteral("/comment")), body);
}

QCoro::Task<QJsonObject> createTask(qint64 id, OrderedJsonObject body)
{
    return ApiClient::instance().post(callPath(id, QStringLiteral("/create-task")), std::move(body));
}

QCoro::Task<QJsonObject> deleteCall(qint64 id)
{
    return ApiClient::instance().del(callPath(id));
}

QString exportFileName(const QDate& day)
{
    // An invalid date formats as an empty text, which would give "calls-.csv".
    return QStringLiteral("calls-") + day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".csv");
}

QString recordingFileName(qint64 id, const std::optional<QString>& contentType)
{
    // Both "audio/x-wav" and "AUDIO/WAV" give ".wav"; a missing type or one without "wav" gives
    // ".mp3".
    const bool wav = contentType.value_or(QString()).contains(QLatin1String("wav"), Qt::CaseInsensitive);
    return QStringLiteral("call_") + QString::number(id) + (wav ? QStringLiteral(".wav") : QStringLiteral(".mp3"));
}

}  // namespace orvo::telephony_api
