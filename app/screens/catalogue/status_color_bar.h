#pragma once

#include "widgets/views/painted_button.h"

#include <QString>

namespace orvo {

// The status form's colour: a bordered bar filled with the status colour (the accent when it is
// no colour) with a white pipette at its right end; pressing it opens the colour chooser.
class StatusColorBar : public PaintedButton {
    Q_OBJECT
public:
    explicit StatusColorBar(QWidget* parent = nullptr);

    void setColor(const QString& color);
    const QString& color() const { return m_color; }
    QSize sizeHint() const override { return {120, 36}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_color;
};

}  // namespace orvo
