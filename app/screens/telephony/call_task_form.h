#pragma once

// The task form of the call detail sheet: name, description, priority and due day, saved to the
// call's "create-task" while the dialog stays open (a refusal keeps what was typed).

#include "screens/telephony/call_detail_state.h"
#include "widgets/views/saving_form_view.h"

#include <QCoroTask>

class QLineEdit;
class QPlainTextEdit;

namespace orvo {

class CallPriorityBox;
class ElidedLabel;
class FieldBox;

class CallTaskForm : public SavingFormView {
    Q_OBJECT
public:
    static constexpr int kWidth = 420;

    // `state` (the sheet's) outlives the form.
    CallTaskForm(const CallDetailState* state, CallTaskDraft draft, QWidget* parent = nullptr);

    const CallTaskDraft& draft() const { return m_draft; }

    // The due day's picker: yesterday to 365 days ahead, on the chosen day (else today).
    [[nodiscard]] QCoro::Task<> pickDueDate();

private:
    void renderPriority();
    void renderDueDate();

    CallTaskDraft m_draft;
    QLineEdit* m_title;
    QPlainTextEdit* m_description;
    QList<CallPriorityBox*> m_priorities;
    FieldBox* m_due;
    ElidedLabel* m_dueText;
};

// Opens the form over the window of `context`; true once the task was created.
[[nodiscard]] QCoro::Task<bool> showCallTaskForm(QWidget* context, const CallDetailState* state, CallTaskDraft draft);

}  // namespace orvo
