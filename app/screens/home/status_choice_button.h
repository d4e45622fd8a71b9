#pragma once

#include "widgets/views/painted_button.h"

#include <QColor>

namespace orvo {

// An outlined button in a status's colour: the icon and the label in the colour, the border in
// the colour at half opacity, a light tint while hovered, a focus ring from the keyboard.
class StatusChoiceButton : public PaintedButton {
    Q_OBJECT
public:
    StatusChoiceButton(const QString& iconName, const QString& label, const QColor& colour, QWidget* parent = nullptr);

    QColor colour() const { return m_colour; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_iconName;
    QColor m_colour;
};

}  // namespace orvo
