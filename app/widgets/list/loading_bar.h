#pragma once

#include <QWidget>

class QVariantAnimation;

namespace orvo {

// A thin indeterminate progress bar in the accent colour. It keeps its height while idle (so the
// page does not jump) and paints and animates only while active.
class LoadingBar : public QWidget {
    Q_OBJECT
public:
    explicit LoadingBar(QWidget* parent = nullptr, int thickness = 2);

    void setActive(bool active);
    bool isActive() const { return m_active; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void syncAnimation();

    bool m_active = false;
    qreal m_phase = 0;
    QVariantAnimation* m_animation;
};

}  // namespace orvo
