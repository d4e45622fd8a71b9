#pragma once

// How the campaign pages read a campaign record (a plain JSON object of the server's): its
// types and statuses, its name, status and budget with their fall-backs, the target audience
// and the goals (objects, or texts holding objects) and the texts the page shows of them.

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace orvo::campaigns {

// The campaign types and statuses, in the order the type selector, the chips and the form offer
// them (shown as they are stored).
const QStringList& types();
const QStringList& statuses();

// The audience keys the form edits and the page names, with their label keys, in order; then the
// goal keys likewise.
const QList<QPair<QString, QString>>& audienceLabels();
const QList<QPair<QString, QString>>& goalLabels();
// The label of an audience or a goal key: its translation, or the raw key when it has none.
QString audienceLabel(const QString& key);
// The text of an audience value: codes (a gender, a language) in words, anything else as typed.
QString audienceValue(const QString& key, const QString& value);
QString goalLabel(const QString& key);

// The audience or the goals as an object: an object as it is; a text that holds a JSON object
// (blanks around it ignored) that object; anything else (a blank text, a text that is not JSON
// or holds no object, a number, a list, nothing) an empty object.
QJsonObject decodeJsonMap(const QJsonValue& value);

// A goal figure: the value read as a number (0 when it is none), a whole one without decimals,
// any other with two, and "," before every group of three digits of the whole part.
QString fmtNum(const QJsonValue& value);
// A goal's value as the view shows it: the two rates ("engagement_rate", "roi") as their text
// with "%", every other goal through fmtNum when it is a number or a numeric text, else as its
// text (a goal typed as words).
QString goalText(const QString& key, const QJsonValue& value);

// "campaign_name", or "—".
QString nameOf(const QJsonObject& campaign);
// "status", or "draft".
QString statusOf(const QJsonObject& campaign);
// "budget" as money when it is above 0; empty otherwise (0, below, not a number).
QString budgetText(const QJsonObject& campaign);
// The narrow row's line: the type, the start day and the budget, those there are, joined by " · ".
QString cardSubtitle(const QJsonObject& campaign);

}  // namespace orvo::campaigns
