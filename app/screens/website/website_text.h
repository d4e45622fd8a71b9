#pragma once

// The website builder's text helpers: the slug a title suggests, the slug check, the plain text of
// a page's HTML for the text previews, and the dotted date of the page cards and versions.

#include <QJsonValue>
#include <QString>

namespace orvo::website {

// Lower case, trimmed; everything but a-z, 0-9, white space and "-" dropped (letters outside a-z
// are not transliterated); runs of white space and then runs of "-" made one "-". Leading and
// trailing hyphens stay.
QString slugify(const QString& text);

// Letters, digits and hyphens only, capitals allowed; false for an empty slug.
bool slugValid(const QString& slug);

// Style and script blocks removed, line breaks and the ends of block elements made newlines,
// the remaining tags dropped, six entities decoded (&amp; first), runs of three or more newlines
// made two, trimmed. Never renders or runs anything.
QString stripHtmlToText(const QString& html);

// "Mar 5, 2024" in the current language: the calendar date of the timestamp as written (a zone or offset gives its UTC
// date, no conversion to local time); empty when the value is not a timestamp.
QString dayText(const QJsonValue& value);

}  // namespace orvo::website
