#pragma once

#include <QWidget>

class QVariantAnimation;

namespace orvo {

// An indeterminate circular progress indicator in the accent colour. It animates only while
// visible.
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(QWidget* parent = nullptr, int diameter = 36);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_diameter;
    qreal m_phase = 0;
    QVariantAnimation* m_animation;
};

}  // namespace orvo
