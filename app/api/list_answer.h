#pragma once

// The rows of a list the server answered with, for loaders that handle server failures only.

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace orvo {

// The rows under `key` of a list answer (records::objectRows): none when the list is absent or
// null, elements that are not objects skipped. A list that is no list, or a list of junk, is no
// answer of the interface: ApiException of kind `server` with the text of "common.loadFailed", so
// that the page shows a failed load and never an empty list.
QList<QJsonObject> answerRows(const QJsonObject& answer, const QString& key = QStringLiteral("data"));
// The same for a list taken from inside an answer.
QList<QJsonObject> answerRowsOf(const QJsonValue& list);

}  // namespace orvo
