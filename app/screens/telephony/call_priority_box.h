#pragma once

#include "widgets/views/painted_button.h"

#include <QColor>
#include <QString>

namespace orvo {

// One of the task form's priority choices: its icon and label in its colour on a 12 % tint of
// it, bordered in it, while chosen; a muted icon and plain label in a plain border otherwise. Short
// of room for the two side by side, the icon stands over the label and the box grows higher.
class CallPriorityBox : public PaintedButton {
    Q_OBJECT
public:
    CallPriorityBox(QString value, QString iconName, QColor colour, QWidget* parent = nullptr);

    const QString& value() const { return m_value; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Whether at `width` the icon stands over the label rather than beside it.
    bool isStacked(int width) const;

    QString m_value;
    QString m_iconName;
    QColor m_colour;
};

}  // namespace orvo
