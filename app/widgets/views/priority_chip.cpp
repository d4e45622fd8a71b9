/*
 * Turns a priority key into a pill without a dot, taking its label and colour from two static
 * lookups.
 */
#include "widgets/views/priority_chip.h"

#include "i18n/i18n.h"

namespace orvo {

PriorityChip::PriorityChip(const QString& priority, QWidget* parent) : Pill(labelOf(priority), colourOf(priority), false, parent)
{
    setObjectName(QStringLiteral("priorityChip"));
}

QColor PriorityChip::colourOf(const QString& priority)
{
    if (priority == u"urgent")
        return QColor(0xF4, 0x43, 0x36);
    if (priority == u"high")
        return QColor(0xFF, 0x98, 0x00);
    if (priority == u"low")
        return QColor(0x9E, 0x9E, 0x9E);
    // The comparisons are exact, so "High" ends up here as well as "medium".
    return QColor(0x21, 0x96, 0xF3);
}

QString PriorityChip::labelOf(const QString& priority)
{
    return i18n::tr(QStringLiteral("priority.") + priority);
}

}  // namespace orvo
