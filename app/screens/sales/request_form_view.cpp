/*
 * Builds the widgets of the request form and ties them to a RequestFormState. Edits travel from a
 * widget's signal to the matching setter of the state, and render() writes the state's values back
 * into the widgets, so the state is the one place where the form's data lives. The item editor
 * works directly on the state's list instead. openRequestForm() puts the form in its dialog and
 * passes on whether it was saved.
 */
#include "screens/sales/request_form_view.h"

#include "i18n/i18n.h"
#include "widgets/editors/request_items_editor.h"

#include <QVBoxLayout>

namespace orvo {

// The state is a child of the form and is created before the body runs, because the item editor
// and the connections below need it.
RequestFormScreen::RequestFormScreen(std::optional<RequestRecord> request, QWidget* parent)
    : RecordFormView(parent), m_state(new RequestFormState(std::move(request), this))
{
    setObjectName(QStringLiteral("requestForm"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // The customer tile, like the status and assignee fields further down, comes from the base
    // class, which is why render() calls renderShared() for them.
    column->addWidget(customerTile(body));
    m_subject = new FormTextField(i18n::tr(QStringLiteral("req.subject")) + QStringLiteral(" *"), FormTextField::Kind::line,
                                  QStringLiteral("subject"), body);
    column->addWidget(m_subject);
    m_type = new ChoiceField(i18n::tr(QStringLiteral("req.type")), QStringLiteral("requestType"), body);
    m_type->setElides(false);
    m_priority = new ChoiceField(i18n::tr(QStringLiteral("recf.priority")), QStringLiteral("priority"), body);
    column->addLayout(formRow(m_type, m_priority));
    column->addLayout(formRow(statusField(body), assigneeField(body)));
    m_desiredDate = new DateField(i18n::tr(QStringLiteral("req.desiredDate")), QStringLiteral("desiredDate"), body);
    m_estimated = new FormTextField(i18n::tr(QStringLiteral("req.estimatedValue")), FormTextField::Kind::number,
                                    QStringLiteral("estimatedValue"), body);
    column->addLayout(formRow(m_desiredDate, m_estimated));
    m_source = new ChoiceField(i18n::tr(QStringLiteral("req.sourceChannel")), QStringLiteral("sourceChannel"), body);
    column->addWidget(m_source);
    // The editor receives a pointer to the state's own list, so a changed line is already stored
    // when the editor's signal fires, and that signal carries no data to copy.
    m_items = new RequestItemsEditor(m_state->items(), body);
    column->addWidget(m_items);
    m_description = new FormTextField(i18n::tr(QStringLiteral("common.description")), FormTextField::Kind::multiLine,
                                      QStringLiteral("description"), body, 3);
    column->addWidget(m_description);
    m_notes = new FormTextField(i18n::tr(QStringLiteral("contacts.notes")), FormTextField::Kind::multiLine, QStringLiteral("notes"), body, 2);
    column->addWidget(m_notes);

    RequestFormState* state = m_state;
    connect(m_subject, &FormTextField::edited, state, &RequestFormState::setSubject);
    connect(m_type, &ChoiceField::chosen, state, &RequestFormState::chooseType);
    connect(m_priority, &ChoiceField::chosen, state, &RequestFormState::choosePriority);
    connect(m_desiredDate, &DateField::picked, state, &RequestFormState::setDesiredDate);
    // The options are given as a function, so today's date and the field's current date are read
    // when the picker asks for them, not when the form is built.
    m_desiredDate->setPickerOptions(
        [state] { return RequestFormState::datePickerOptions(QDateTime::currentDateTime(), state->desiredDate()); });
    connect(m_estimated, &FormTextField::edited, state, &RequestFormState::setEstimatedValueText);
    connect(m_source, &ChoiceField::chosen, state, &RequestFormState::chooseSource);
    connect(m_items, &RequestItemsEditor::changed, state, &RequestFormState::itemsChanged);
    connect(m_description, &FormTextField::edited, state, &RequestFormState::setDescription);
    connect(m_notes, &FormTextField::edited, state, &RequestFormState::setNotes);

    // Comes after all fields are created and connected: render() uses their pointers unchecked, so
    // none may be unset when it first runs.
    finish(m_state, body);
}

// Choices are handed over anew on each call along with the selected key, since the channel list
// depends on the current value. The item editor is left out because it shares the state's list.
void RequestFormScreen::render()
{
    renderShared();
    const RequestFormState& s = *m_state;
    m_subject->setText(s.subject());
    m_type->setChoices(s.typeChoices(), s.requestType());
    m_priority->setChoices(s.priorityChoices(), s.priority());
    m_desiredDate->setText(s.desiredDate());
    m_estimated->setText(s.estimatedValueText());
    m_source->setChoices(s.sourceChoices(), s.sourceChannel());
    m_description->setText(s.description());
    m_notes->setText(s.notes());
}

QCoro::Task<bool> openRequestForm(QWidget* context, std::optional<RequestRecord> request)
{
    // The request is copied into the factory, so building the form does not depend on this
    // function's own argument.
    ScreenFactory factory = [request](QWidget* host) -> QWidget* { return new RequestFormScreen(request, host); };
    auto shown = openRecordForm(context, std::move(factory));
    co_return co_await std::move(shown);
}

}  // namespace orvo
