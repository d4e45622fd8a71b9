#pragma once

#include "widgets/views/clickable_row.h"

namespace orvo {

// A field-looking box that acts as a button (a click, Enter or Space): the field fill and
// border, the border in the accent colour while it has the keyboard focus.
class FieldBox : public ClickableRow {
    Q_OBJECT
public:
    explicit FieldBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace orvo
