#pragma once

#include "widgets/views/wrap_check_box.h"

namespace orvo {

// A check box drawn like the check boxes of tables, so that rows, cards and tables match. A long
// label wraps onto further lines.
class RowCheckBox : public WrapCheckBox {
    Q_OBJECT
public:
    explicit RowCheckBox(const QString& text = {}, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    int labelOffset() const override;
    int boxHeight() const override;

private:
    bool m_hovered = false;
};

}  // namespace orvo
