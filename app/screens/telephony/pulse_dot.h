#pragma once

#include <QWidget>

class QVariantAnimation;

namespace orvo {

// The white dot beside "In progress" on a live call's card: it fades to 35 % and back every
// 1.4 s for as long as it is shown.
class PulseDot : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDiameter = 7;
    static constexpr int kPeriodMs = 1400;

    explicit PulseDot(QWidget* parent = nullptr);

    qreal opacity() const { return m_opacity; }
    bool isPulsing() const;
    QSize sizeHint() const override { return {kDiameter, kDiameter}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* m_pulse;
    qreal m_opacity = 1.0;
};

}  // namespace orvo
