#pragma once

// Small pieces shared by the record readers of app/models.

#include "models/json_readers.h"
#include "models/json_type_error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLatin1String>
#include <QStringList>

namespace orvo::records {

inline QJsonValue field(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)); }

// The value of `key`, or of `otherKey` when the first is absent or null.
QJsonValue fieldOr(const QJsonObject& o, const char* key, const char* otherKey);

// The texts of the two keys that are not empty, joined with one blank; "" when both are empty.
// No trimming: a name part of blanks counts as not empty.
QString joinedName(const QJsonObject& o, const char* firstKey, const char* lastKey);
QString joinNonEmpty(const QString& first, const QString& last);

// First name, a blank and last name, trimmed at both ends.
QString trimmedName(const QString& first, const QString& last);

// The upper-cased first characters of the non-empty names; `whenEmpty` when both are empty.
QString initialsOf(const QString& first, const QString& last, const QString& whenEmpty);

// A list of texts that the server sends either as a JSON list or as text holding one. A text that
// is not JSON is the only element.
QStringList asStringList(const QJsonValue& value);

// Shape checks: `what` names the member in the error text.
QJsonObject requireObject(const QJsonValue& value, const char* what);
// Absent or null gives an empty list; anything else that is not a list is a type failure.
QJsonArray optionalList(const QJsonValue& value, const char* what);
// The objects of a list of records: absent or null gives none, the elements that are not objects
// are skipped; a value that is no list, or a list of which no element is an object (a list of
// junk), is a type failure.
QList<QJsonObject> objectRows(const QJsonValue& value, const char* what);
// Absent or null gives an empty object; anything else that is not an object is a type failure.
QJsonObject optionalObject(const QJsonValue& value, const char* what);

// The few words a record makes up itself (a contact with nothing to be called by) go through the
// program's translation lookup, which the translation layer hands over as it starts; the record
// readers stay free of it, so that they build and are fuzzed on their own.
using TextLookup = QString (*)(const QString& key);
void setTextLookup(TextLookup lookup);
// The lookup's text for `key`, or `untranslated` while no lookup is set.
QString lookupText(const QString& key, const QString& untranslated);

}  // namespace orvo::records
