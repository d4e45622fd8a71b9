#pragma once

#include <QCheckBox>

namespace orvo {

// A check box drawn like the check boxes of tables, so that rows, cards and tables match.
class RowCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit RowCheckBox(const QString& text = {}, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_hovered = false;
};

}  // namespace orvo
