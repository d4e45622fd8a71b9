#pragma once

// Correcting one item of a pending change batch: the fixed head of its description, the text the
// editor opens with, and what saving a corrected text does to the item's description and, for
// the actions whose corrections reach the server, to its parameters.

#include <QColor>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvo::assistant {

struct DescriptionParts {
    QString prefix;  // up to and including the first ":" or "՝" and the blanks after it
    QString rest;
};

// Splits a description at its first ASCII colon or Armenian comma; without one (or with one that
// stands first, or is followed by a line break) the head is empty.
DescriptionParts splitPrefix(const QString& description);

// The customer as one editable line: the name, the mobile (or else the phone), the e-mail.
QString customerEditValue(const QJsonObject& params);

// Whether a correction of this item's text also rewrites the values the server will store; the
// others are shown read-only.
bool isEditable(const QJsonObject& item);

// The text an edit of `item` opens with (its description without the head, or the customer line).
QString editInitialText(const QJsonObject& item);

// Reads contact details out of `text` into a copy of `params`: an e-mail, a phone number (under
// "mobile" unless only "phone" is there), and the rest as the first and last names, with the
// label words that stand before the values left out.
QJsonObject parseContactDetails(QJsonObject params, const QString& text);

// The item after saving `text` behind `prefix`; nothing when the trimmed text is empty.
std::optional<QJsonObject> savedEdit(QJsonObject item, const QString& prefix, const QString& text);

// The badge of an action: its label and colours; without a known prefix, the action text itself
// on the muted look (no colours).
struct ActionBadge {
    QString label;
    std::optional<QColor> text;
    std::optional<QColor> background;
};
ActionBadge actionBadge(const QString& action);

}  // namespace orvo::assistant
