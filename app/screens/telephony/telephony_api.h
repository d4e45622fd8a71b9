#pragma once

// The server calls of the call log and the call detail sheet, and the names of the files they
// save.

#include "api/api_client.h"
#include "utils/ordered_json.h"

#include <QCoroTask>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo::telephony_api {

// "/calls", and "/calls/<id>" followed by `tail` ("/recording").
QString callsPath();
QString callPath(qint64 id, const QString& tail = QString());
// The download of the filtered calls as CSV.
QString exportPath();

// The "data" object of "/calls/stats" (empty when absent) for `query`.
[[nodiscard]] QCoro::Task<QJsonObject> callStats(QueryMap query);
// The object items of "/pbx-accounts".
[[nodiscard]] QCoro::Task<QList<QJsonObject>> pbxAccounts();
// The "data" object of one call (empty when absent).
[[nodiscard]] QCoro::Task<QJsonObject> callDetail(qint64 id);

[[nodiscard]] QCoro::Task<QJsonObject> saveTranscript(qint64 id, QString text);
[[nodiscard]] QCoro::Task<QJsonObject> reprocess(qint64 id, QStringList steps);
[[nodiscard]] QCoro::Task<QJsonObject> linkContact(qint64 id, qint64 contactId);
[[nodiscard]] QCoro::Task<QJsonObject> createTask(qint64 id, OrderedJsonObject body);
[[nodiscard]] QCoro::Task<QJsonObject> deleteCall(qint64 id);
// A note about the call, filed with its contact (a caller who is none yet becomes a lead).
[[nodiscard]] QCoro::Task<QJsonObject> commentOnCall(qint64 id, QString comment);

// "calls-2025-03-07.csv" for 7 March 2025: the export's name when the server gives none.
QString exportFileName(const QDate& day);
// "call_42.wav" when the recording's content type says WAV, else "call_42.mp3".
QString recordingFileName(qint64 id, const std::optional<QString>& contentType);

}  // namespace orvo::telephony_api
