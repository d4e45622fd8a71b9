/*
 * Reads the rows of a list answer and turns a JSON type error into an ApiException.
 */
#include "api/list_answer.h"

#include "api/api_exception.h"
#include "api/call_failure.h"
#include "models/record_support.h"

namespace orvo {

QList<QJsonObject> answerRows(const QJsonObject& answer, const QString& key)
{
    return answerRowsOf(answer.value(key));
}

QList<QJsonObject> answerRowsOf(const QJsonValue& list)
{
    try {
        return records::objectRows(list, "list");
    } catch (const JsonTypeError& e) {
        // Only JsonTypeError is translated; anything else thrown while the rows are read passes
        // through.
        throw ApiException(ApiFailure::server, unreadableAnswer("list answer", e));
    }
}

}  // namespace orvo
