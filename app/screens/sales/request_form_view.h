#pragma once

// The request form: a title bar with the save action over a scrolling column of fields, drawn in
// a DialogShell. Opened by openRequestForm (or openFormRoute); it closes its dialog with true
// once saved.

#include "models/records.h"
#include "screens/sales/request_form_state.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

namespace orvo {

class ChoiceField;
class CustomerTile;
class DateField;
class DialogShell;
class FormTextField;
class RequestItemsEditor;
class SaveButton;

class RequestFormScreen : public QWidget {
    Q_OBJECT
public:
    // Without a request: a new one. Starts the statuses load at once.
    explicit RequestFormScreen(std::optional<RequestRecord> request = std::nullopt, QWidget* parent = nullptr);

    RequestFormState* state() const { return m_state; }

Q_SIGNALS:
    // Saved (also when the form is not inside a dialog, which it then cannot close).
    void saved();

private:
    void render();

    RequestFormState* m_state;
    DialogShell* m_shell;
    SaveButton* m_save;
    CustomerTile* m_customer;
    FormTextField* m_subject;
    ChoiceField* m_type;
    ChoiceField* m_priority;
    ChoiceField* m_status;
    ChoiceField* m_assignee;
    DateField* m_desiredDate;
    FormTextField* m_estimated;
    ChoiceField* m_source;
    RequestItemsEditor* m_items;
    FormTextField* m_description;
    FormTextField* m_notes;
};

// Opens the request form (a new request without `request`) in a dialog 800 wide that a click
// outside does not close; true once it saved.
[[nodiscard]] QCoro::Task<bool> openRequestForm(QWidget* context, std::optional<RequestRecord> request);

}  // namespace orvo
