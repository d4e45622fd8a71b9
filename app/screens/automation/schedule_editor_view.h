#pragma once

#include <QFrame>
#include <QPointer>

class QVBoxLayout;

namespace orvo {

class AutScheduleEditorState;

// The schedule panel of a rule's detail sheet: frequency, time (not for hourly runs), weekday or
// day of month, and the save button. Draws the state it is handed, rebuilds on every change of
// it, opens the time picker over its window and shows the state's messages in the snack bar.
class AutScheduleEditor : public QFrame {
    Q_OBJECT
public:
    explicit AutScheduleEditor(AutScheduleEditorState* state, QWidget* parent = nullptr);

    AutScheduleEditorState* state() const { return m_state; }
    // The time button's action: the picker, then the picked time into the state.
    void pickTime();

private:
    void rebuild();

    QPointer<AutScheduleEditorState> m_state;
    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
};

}  // namespace orvo
