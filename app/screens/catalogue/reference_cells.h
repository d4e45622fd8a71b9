#pragma once

// Cells and small views the reference lists share.

#include "widgets/list/json_rows_model.h"

#include <QColor>
#include <QJsonObject>
#include <QString>

class QLabel;
class QPainter;
class QRect;
class QWidget;

namespace orvo {

// A small rounded square of `colour` in the middle of a cell.
void paintColourSquare(QPainter& painter, const QRect& rect, const QColor& colour);
// A green check mark.
TableCell checkCell();
// `icon` in `colour`, 22 pixels, as the icon of a narrow entry.
QLabel* iconLabel(const QString& icon, const QColor& colour, QWidget* parent);
// A count followed by " x" ("12 x").
QString countText(const QJsonObject& row, const QString& key);
// "Active" when "is_active" reads as true, else "inactive".
QString activityText(const QJsonObject& row);
// "inactive" when "is_active" does not read as true, else nothing.
QString inactiveText(const QJsonObject& row);

}  // namespace orvo
