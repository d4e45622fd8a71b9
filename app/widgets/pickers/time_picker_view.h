#pragma once

#include <QTime>
#include <QWidget>

class QSpinBox;

namespace orvo {

class ModalLayer;

// The content of the time picker: hour and minute on the 24-hour clock, each typed or stepped
// with its arrows (they wrap around), then Cancel or OK. OK closes the dialog with the QTime.
class TimePickerView : public QWidget {
    Q_OBJECT
public:
    TimePickerView(ModalLayer& dialog, const QTime& initial, QWidget* parent = nullptr);

    QTime time() const;
    QSpinBox* hourField() const { return m_hour; }
    QSpinBox* minuteField() const { return m_minute; }

private:
    QSpinBox* m_hour;
    QSpinBox* m_minute;
};

}  // namespace orvo
