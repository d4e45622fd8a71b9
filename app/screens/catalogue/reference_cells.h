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
// The number of products, with its noun in the language ("12 products").
QString countText(const QJsonObject& row, const QString& key);
// "Active" when "is_active" reads as true, else "inactive".
// The words for active and inactive, in the gender of what they describe.
struct ActivityWords {
    const char* active;
    const char* inactive;
};
inline constexpr ActivityWords kProductWords{"prod.active", "products.inactive"};
inline constexpr ActivityWords kCategoryWords{"cat.active", "cat.inactive"};

QString activityText(const QJsonObject& row, const ActivityWords& words = kProductWords);
// "inactive" when "is_active" does not read as true, else nothing.
QString inactiveText(const QJsonObject& row, const ActivityWords& words = kProductWords);

}  // namespace orvo
