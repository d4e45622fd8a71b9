#pragma once

#include "widgets/views/painted_button.h"

#include <QColor>
#include <QString>

namespace orvo {

// One of the task form's priority choices: its icon and label in its colour on a 12 % tint of
// it, bordered in it, while chosen; a muted icon and plain label in a plain border otherwise.
class CallPriorityBox : public PaintedButton {
    Q_OBJECT
public:
    CallPriorityBox(QString value, QString iconName, QColor colour, QWidget* parent = nullptr);

    const QString& value() const { return m_value; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_value;
    QString m_iconName;
    QColor m_colour;
};

}  // namespace orvo
