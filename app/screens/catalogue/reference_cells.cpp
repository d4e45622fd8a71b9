/*
 * Paints and words the small parts that rows of the reference lists share: a colour swatch, a
 * check mark, an entry icon, and the count and activity texts read from a row's JSON. The
 * functions keep no state between calls and translate their texts each time they run.
 */
#include "screens/catalogue/reference_cells.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "i18n/counts.h"

#include <QLabel>
#include <QPainter>

#define L QStringLiteral

namespace orvo {

namespace {
const QColor kGreen(0x22C55E);
constexpr int kSquare = 18;
constexpr int kEntryIcon = 22;
}  // namespace

void paintColourSquare(QPainter& painter, const QRect& rect, const QColor& colour)
{
    // The painter belongs to the caller, so the pen, brush and antialiasing set here are undone by
    // the matching restore; otherwise they would carry over into whatever is painted next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Fixed 12 pixels from the left edge and centred in height only: with the cell's centre at y
    // 20, the top is 20 - 9 = 11.
    const QRectF square(rect.left() + 12, rect.center().y() - kSquare / 2.0, kSquare, kSquare);
    painter.setPen(QPen(T::border(), 1));
    painter.setBrush(colour);
    painter.drawRoundedRect(square, 4, 4);
    painter.restore();
}

TableCell checkCell()
{
    TableCell cell;
    cell.icon = L("check");
    cell.iconColour = kGreen;
    return cell;
}

QLabel* iconLabel(const QString& icon, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(L("refEntryIcon"));
    label->setPixmap(icons::icon(icon, colour).pixmap(kEntryIcon, kEntryIcon));
    label->setFixedSize(kEntryIcon, kEntryIcon);
    return label;
}

QString countText(const QJsonObject& row, const QString& key)
{
    return i18n::trCount(L("common.productCount"), asInt(row.value(key)));
}

QString activityText(const QJsonObject& row, const ActivityWords& words)
{
    return i18n::tr(QString::fromLatin1(asBool(row.value(L("is_active"))) ? words.active : words.inactive));
}

QString inactiveText(const QJsonObject& row, const ActivityWords& words)
{
    return asBool(row.value(L("is_active"))) ? QString() : i18n::tr(QString::fromLatin1(words.inactive));
}

}  // namespace orvo
