#pragma once

#include <QWidget>

class QVariantAnimation;

namespace orvo {

// The last row of the conversation while an answer is awaited: the assistant's avatar and a
// bubble of three dots that pulse one after the other.
class TypingIndicator : public QWidget {
    Q_OBJECT
public:
    explicit TypingIndicator(QWidget* parent = nullptr);

    // The opacity of dot `index` (0, 1, 2) at the animation's value `t` (0..1): each pulses
    // between 0.25 and 1, each 0.9 radians behind the one before.
    static qreal dotOpacity(int index, qreal t);
    qreal phase() const { return m_phase; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* m_animation;
    qreal m_phase = 0;
    QWidget* m_dots;
};

}  // namespace orvo
