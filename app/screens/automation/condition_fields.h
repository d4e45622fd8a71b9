#pragma once

// The fields a rule's SQL condition depends on, and the rewrite that points them to other fields.
//
// The condition is SQL that the server runs, so the client never builds SQL from anything the user
// typed or saw: a rewrite puts, at the places where the parser found a field, the "sql" that the
// server's list of available fields gives for the field chosen instead, and changes no other
// character. The places are found once, in the very text that is rewritten, and each is replaced
// once: a replacement is never searched again.

#include "screens/automation/automation_record.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

// Where a field's fragment stands in the parsed condition text.
struct AutFragmentSpan {
    qsizetype start = 0;
    qsizetype length = 0;

    bool operator==(const AutFragmentSpan&) const = default;
};

// One field the condition refers to.
struct AutFieldRef {
    QString kind;  // "custom" or "column"
    QString key;   // lower case
    // Every distinct piece of the text naming this field, as written, in order of first appearance.
    QStringList fragments;
    // Every place a fragment stands, in the order the passes found them.
    QList<AutFragmentSpan> spans;

    // kind + ":" + key, e.g. "custom:birthday".
    QString selectionKey() const { return kind + QLatin1Char(':') + key; }
};

// The references of a condition, in the order their selection keys first occurred: the custom
// fields read with "->" / "->>", then those read with JSON_EXTRACT, then the contact columns
// "c.<name>" (except id, company_id, is_active, contact_type and custom_fields). A match counts
// only when it starts outside quoted literals and comments and at a word boundary (no letter,
// digit, "_" or "." before it; when it ends in a name, no letter, digit or "_" after it).
QList<AutFieldRef> autParseConditionFields(const QString& conditionSql);

// The condition text with the chosen fields put in. `selection` maps a reference's selection key
// to the option value chosen for it ("kind:key" of a descriptor); a reference mapped to itself,
// to a value without ":", or to a descriptor that does not exist or has no "sql" is left as it
// is. Nothing when no reference was rewritten.
std::optional<QString> autRewriteCondition(const QString& conditionSql, const QHash<QString, QString>& selection,
                                           const AutAvailableFields& fields);

// Per character of `sql`: whether it is code, i.e. outside quoted literals ('…', "…", `…`, with
// doubled-quote and backslash escapes) and comments (--, #, /* … */).
QList<bool> autSqlCodeMask(const QString& sql);

}  // namespace orvo
