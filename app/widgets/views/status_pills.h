#pragma once

// Status pills of the record lists: the fixed colour of each record status key, the pill of a
// status key and the pill of a whole record (its configured status name and colour, else its
// status key).

#include "widgets/views/pill.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace orvo {

// The 24 record status keys with their colours, in table order. "processing", "open",
// "in_transit" and "in_progress" take the accent of the active theme (read now).
QList<QPair<QString, QColor>> recordStatusColors();
// The colour of one key; nothing for a key outside the table.
std::optional<QColor> recordStatusColor(const QString& key);

// The translation of "rec." + key, or the key itself when no translation exists.
QString statusLabel(const QString& key);
// The label of a status key for a record whose noun the word agrees with where the language
// needs it ("Активна" for a subscription, "Активен" for a report): the translation of `family` +
// key when there is one ("plan.st.active"), else statusLabel(key).
QString statusLabelOf(const QString& family, const QString& key);

// The pill of a status key: its table colour (the accent for other keys), its label, a dot.
PillStyle statusPillStyle(const QString& key);
// The same colour with a label the caller has for the key (a screen's own status names), so
// that no raw key shows where a label exists; an empty `label` gives statusLabel(key).
PillStyle statusPillStyle(const QString& key, const QString& label);
// The pill of a record: "status_name" in the colour of "status_color" (the accent when that does
// not read as a colour); without a status name, the pill of "status" ("pending" when absent).
PillStyle recordStatusPillStyle(const QJsonObject& record);

// The same as widgets; an accent-coloured pill follows theme changes.
Pill* statusPill(const QString& key, QWidget* parent = nullptr);
Pill* statusPill(const QString& key, const QString& label, QWidget* parent);
Pill* recordStatusPill(const QJsonObject& record, QWidget* parent = nullptr);

}  // namespace orvo
