#pragma once

#include "widgets/views/clickable_row.h"

#include <QString>

class QLabel;

namespace orvo {

// One dense row of a picker's result list: an optional leading widget, a title and an optional
// subtitle.
class PickerRow : public ClickableRow {
    Q_OBJECT
public:
    PickerRow(const QString& title, const QString& subtitle, QWidget* leading = nullptr, QWidget* parent = nullptr);

    QString title() const;
    QString subtitle() const;

private:
    QLabel* m_title;
    QLabel* m_subtitle;
};

}  // namespace orvo
