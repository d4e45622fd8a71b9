#pragma once

#include <QFrame>
#include <QPointer>

class QComboBox;
class QPushButton;
class QVBoxLayout;

namespace orvo {

class AutScheduleEditorState;

// The schedule panel of a rule's detail sheet: frequency, time (not for hourly runs), weekday or
// day of month, and the save button. Draws the state it is handed: a change of it sets the
// controls in place (those of another frequency hide), so the one in use keeps the keyboard; a
// change of language builds them anew. It opens the time picker over its window and shows the
// state's messages in the snack bar.
class AutScheduleEditor : public QFrame {
    Q_OBJECT
public:
    explicit AutScheduleEditor(AutScheduleEditorState* state, QWidget* parent = nullptr);

    AutScheduleEditorState* state() const { return m_state; }
    // The time button's action: the picker, then the picked time into the state.
    void pickTime();

private:
    void rebuild();
    void render();

    QPointer<AutScheduleEditorState> m_state;
    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
    QComboBox* m_frequency = nullptr;
    QPushButton* m_time = nullptr;
    QWidget* m_timeBox = nullptr;
    QComboBox* m_weekday = nullptr;
    QWidget* m_weekdayBox = nullptr;
    QComboBox* m_monthDay = nullptr;
    QWidget* m_monthDayBox = nullptr;
    QPushButton* m_save = nullptr;
};

}  // namespace orvo
