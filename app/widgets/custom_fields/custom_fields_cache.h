#pragma once

// The active custom-field definitions of each entity type ("customer", "lead", "product"), read
// once and shared by every form, list and view that shows custom fields.

#include "models/custom_field.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace orvo {

class CustomFieldsCache {
public:
    CustomFieldsCache() = delete;

    // The active definitions of `entityType`, ascending by sort order (equal orders keep the
    // server's order). The first call asks the server; later calls get the same (shared) list
    // without a request. Never fails: a failure gives the list held at that moment, else an
    // empty one, and stores nothing, so the next call asks again.
    [[nodiscard]] static QCoro::Task<QList<CustomFieldDef>> load(QString entityType);
    // The next load of `entityType` asks the server again (after a definition changed).
    static void invalidate(const QString& entityType);
    // Forgets every entity type, and drops the answers still on their way. Done at every
    // sign-out: the next user may belong to another company.
    static void clear();
    // Whether `entityType` is held (tests).
    static bool holds(const QString& entityType);
};

// The active definitions of an answer's "data", ascending by sort order, equal orders kept in
// the answer's order (no "data" gives none); nothing when "data" is not a list.
std::optional<QList<CustomFieldDef>> activeDefinitionsOf(const QJsonObject& answer);

}  // namespace orvo
