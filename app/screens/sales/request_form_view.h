#pragma once

// The request form: a title bar with the save action over a scrolling column of fields, drawn in
// a DialogShell. Opened by openRequestForm (or openFormRoute); it closes its dialog with true
// once saved.

#include "models/sales.h"
#include "screens/sales/record_form_view.h"
#include "screens/sales/request_form_state.h"

#include <QCoroTask>

#include <optional>

namespace orvo {

class RequestItemsEditor;

class RequestFormScreen : public RecordFormView {
    Q_OBJECT
public:
    // Without a request: a new one. Starts the statuses load at once.
    explicit RequestFormScreen(std::optional<RequestRecord> request = std::nullopt, QWidget* parent = nullptr);

    RequestFormState* state() const { return m_state; }

protected:
    void render() override;

private:
    RequestFormState* m_state;
    FormTextField* m_subject;
    ChoiceField* m_type;
    ChoiceField* m_priority;
    DateField* m_desiredDate;
    FormTextField* m_estimated;
    ChoiceField* m_source;
    RequestItemsEditor* m_items;
    FormTextField* m_description;
    FormTextField* m_notes;
};

// Opens the request form (a new request without `request`) in its dialog; true once it saved.
[[nodiscard]] QCoro::Task<bool> openRequestForm(QWidget* context, std::optional<RequestRecord> request);

}  // namespace orvo
