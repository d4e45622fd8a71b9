#pragma once

// The campaign form in its dialog: name, description, type and status, budget, start and end
// (a day, then a time), the target audience and the goals. It saves from inside the dialog
// (CampaignFormState): a blank name or a budget that is not a number is refused at its field, a
// refusal of the server keeps every field as typed, and the dialog closes once the server
// accepted.

#include "widgets/views/saving_form_view.h"

#include <QCoroTask>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace orvo {

class CampaignFormState;
class FieldBox;

class CampaignFormDialog : public SavingFormView {
    Q_OBJECT
public:
    // `state` is taken over.
    explicit CampaignFormDialog(CampaignFormState* state, QWidget* parent = nullptr);

    // The dialog's width.
    static constexpr int kWidth = 440;

    // Picks the start (or the end): a day within five years around this one, then a time of
    // that day.
    [[nodiscard]] QCoro::Task<> pick(bool start);

private:
    void renderDates();
    void renderRefusals();

    CampaignFormState* m_state;
    QLineEdit* m_name;
    QLabel* m_nameError;
    QLineEdit* m_budget;
    QLabel* m_budgetError;
    FieldBox* m_start;
    FieldBox* m_end;
    QLabel* m_startText;
    QLabel* m_endText;
};

}  // namespace orvo
