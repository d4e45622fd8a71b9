#pragma once

#include "widgets/views/pill.h"

namespace orvo {

// The small label of a task's priority: "priority." + key translated, in the priority's colour
// (urgent red, high orange, medium and any other blue, low grey) on that colour's tint.
class PriorityChip : public Pill {
    Q_OBJECT
public:
    explicit PriorityChip(const QString& priority, QWidget* parent = nullptr);

    static QColor colourOf(const QString& priority);
    static QString labelOf(const QString& priority);
};

}  // namespace orvo
