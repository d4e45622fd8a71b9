#pragma once

// Changes of custom-field definitions, shared by the two screens that manage them. Every
// successful change drops the entity type from CustomFieldsCache, so forms and lists read the
// new definitions the next time they load them. Failures reach the caller as ApiException.

#include "utils/load_guard.h"

#include <QChar>
#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvo {

// A new definition (no `id`: `body` followed by "entity_type"), or a change of the definition
// `id` by the keys of `body`; gives the server's envelope.
[[nodiscard]] QCoro::Task<QJsonObject> saveCustomField(QString entityType, std::optional<qint64> id, QJsonObject body);
// Changes the definition `id` by the keys of `body`.
[[nodiscard]] QCoro::Task<> updateCustomField(QString entityType, qint64 id, QJsonObject body);
[[nodiscard]] QCoro::Task<> deleteCustomField(QString entityType, qint64 id);

// Awaits `change`; the server's message when it failed with ApiException, nothing on success.
[[nodiscard]] QCoro::Task<std::optional<QString>> failureOf(QCoro::Task<> change);

// One change of an editor: awaits `change`; then, while the owner of `ticket` exists, tells a
// failure to `onFailure` or, after a success, awaits `reload()`.
[[nodiscard]] QCoro::Task<> applyDefinitionChange(LoadTicket ticket, QCoro::Task<> change,
                                                  std::function<void(const QString&)> onFailure,
                                                  std::function<QCoro::Task<>()> reload);

// The options typed into a dialog: split at `separator`, each piece trimmed, empty pieces dropped.
QStringList splitOptions(const QString& text, QChar separator);
// A sort text as a whole number; 0 when it is not one.
qint64 sortOrderOf(const QString& text);

}  // namespace orvo
