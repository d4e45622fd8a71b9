#pragma once

#include "models/custom_field.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace orvo {

// The active custom-field definitions of one entity type ("customer", "lead"), sorted by their
// sort order, asked for once per type and kept for the process. It never fails: a failed load
// gives what was kept before, or nothing.
class CustomFieldsCache {
public:
    [[nodiscard]] static QCoro::Task<QList<CustomFieldDef>> load(QString entityType);
    // What is kept for `entityType` now (nothing before a successful load).
    static QList<CustomFieldDef> kept(const QString& entityType);
    // Forgets everything (sign-out, tests).
    static void clear();
};

}  // namespace orvo
