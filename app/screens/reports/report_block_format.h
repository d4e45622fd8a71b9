#pragma once

// How report blocks write their values: numbers in cells, metrics, tool tips and legends, the
// short numbers of the value axis, column captions, and what counts as a number at all.

#include <QColor>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace orvo::reports {

// A number, or a text that reads as one (blanks around it allowed). Texts that read as an
// infinite or undefined number ("Infinity", "NaN") are not numbers here: they stay texts in
// cells and never reach a chart.
bool isNumericVal(const QJsonValue& value);

// The number a chart draws for a value: the number itself, a numeric text's number, 0 for
// anything else.
double chartNumber(const QJsonValue& value);

// A value as a label: its text form, a text holding an ISO date or date-time ("2025-03-14",
// "2025-03-14T10:30:00Z") as the language writes it (the moment in local time), "—" for null or a
// missing value.
QString labelText(const QJsonValue& value);

// A value in cells, metrics, tool tips and legends: a whole number without decimals, any other
// number with two, both with "," between groups of three digits ("-1,234.50"); "—" for null or a
// missing value; a value that is not numeric shows as labelText shows it.
QString fmtNum(const QJsonValue& value);
QString fmtNum(double value);

// A number on the value axis: "1.5B", "2.0M", "-1.5K" from a thousand up, otherwise the whole
// number or one decimal ("12", "12.5"); no separators.
QString compactNum(double value);

// A column key as a caption: every "_" becomes a blank.
QString prettyKey(const QString& key);

// The six colours of series, bars and slices in the current theme (a darker set in dark
// themes); colour i of a chart is chartPalette()[i % 6].
QList<QColor> chartPalette();
QColor chartColour(int index);

}  // namespace orvo::reports
