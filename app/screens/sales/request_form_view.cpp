#include "screens/sales/request_form_view.h"

#include "i18n/i18n.h"
#include "screens/sales/record_form_parts.h"
#include "utils/spawn.h"
#include "widgets/dialog_shell.h"
#include "widgets/modal_layer.h"
#include "widgets/request_items_editor.h"
#include "widgets/responsive.h"
#include "widgets/snack_bar.h"

#include <QVBoxLayout>

namespace orvo {

RequestFormScreen::RequestFormScreen(std::optional<RequestRecord> request, QWidget* parent)
    : QWidget(parent), m_state(new RequestFormState(std::move(request), this))
{
    setObjectName(QStringLiteral("requestForm"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    m_customer = new CustomerTile(body);
    column->addWidget(m_customer);
    m_subject = new FormTextField(i18n::tr(QStringLiteral("req.subject")) + QStringLiteral(" *"), FormTextField::Kind::line,
                          QStringLiteral("subject"), body);
    column->addWidget(m_subject);
    m_type = new ChoiceField(i18n::tr(QStringLiteral("req.type")), QStringLiteral("requestType"), body);
    m_priority = new ChoiceField(i18n::tr(QStringLiteral("recf.priority")), QStringLiteral("priority"), body);
    column->addLayout(formRow(m_type, m_priority));
    m_status = new ChoiceField(i18n::tr(QStringLiteral("common.status")), QStringLiteral("status"), body);
    m_assignee = new ChoiceField(i18n::tr(QStringLiteral("recf.assignedTo")), QStringLiteral("assignee"), body);
    column->addLayout(formRow(m_status, m_assignee));
    m_desiredDate = new DateField(i18n::tr(QStringLiteral("req.desiredDate")), QStringLiteral("desiredDate"), body);
    m_estimated = new FormTextField(i18n::tr(QStringLiteral("req.estimatedValue")), FormTextField::Kind::number,
                            QStringLiteral("estimatedValue"), body);
    column->addLayout(formRow(m_desiredDate, m_estimated));
    m_source = new ChoiceField(i18n::tr(QStringLiteral("req.sourceChannel")), QStringLiteral("sourceChannel"), body);
    column->addWidget(m_source);
    m_items = new RequestItemsEditor(m_state->items(), body);
    column->addWidget(m_items);
    m_description = new FormTextField(i18n::tr(QStringLiteral("common.description")), FormTextField::Kind::multiLine,
                              QStringLiteral("description"), body, 3);
    column->addWidget(m_description);
    m_notes = new FormTextField(i18n::tr(QStringLiteral("contacts.notes")), FormTextField::Kind::multiLine, QStringLiteral("notes"), body, 2);
    column->addWidget(m_notes);

    m_save = new SaveButton;
    m_shell = new DialogShell(m_state->title(), body, {m_save}, nullptr, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_shell);

    RequestFormState* state = m_state;
    connect(m_customer, &CustomerTile::picked, state, &RecordFormState::setCustomer);
    connect(m_subject, &FormTextField::edited, state, &RequestFormState::setSubject);
    connect(m_type, &ChoiceField::chosen, state, &RequestFormState::chooseType);
    connect(m_priority, &ChoiceField::chosen, state, &RequestFormState::choosePriority);
    connect(m_status, &ChoiceField::chosen, state, &RecordFormState::chooseStatus);
    connect(m_assignee, &ChoiceField::chosen, state, &RecordFormState::chooseAssignee);
    connect(m_desiredDate, &DateField::picked, state, &RequestFormState::setDesiredDate);
    m_desiredDate->setPickerOptions(
        [state] { return RequestFormState::datePickerOptions(QDateTime::currentDateTime(), state->desiredDate()); });
    connect(m_estimated, &FormTextField::edited, state, &RequestFormState::setEstimatedValueText);
    connect(m_source, &ChoiceField::chosen, state, &RequestFormState::chooseSource);
    connect(m_items, &RequestItemsEditor::changed, state, &RequestFormState::itemsChanged);
    connect(m_description, &FormTextField::edited, state, &RequestFormState::setDescription);
    connect(m_notes, &FormTextField::edited, state, &RequestFormState::setNotes);

    connect(m_save, &QPushButton::clicked, state, [state] { spawn(state->save()); });
    connect(state, &RecordFormState::changed, this, &RequestFormScreen::render);
    connect(state, &RecordFormState::message, this, [this](const QString& text) { showSnackBar(this, text); });
    connect(state, &RecordFormState::saved, this, [this] {
        Q_EMIT saved();
        closeDialogWith(this, true);
    });

    render();
    m_state->start();
}

void RequestFormScreen::render()
{
    const RequestFormState& s = *m_state;
    m_shell->setTitle(s.title());
    m_save->setBusy(s.saving());
    m_customer->setName(s.customerName());
    m_subject->setText(s.subject());
    m_type->setChoices(s.typeChoices(), s.requestType());
    m_priority->setChoices(s.priorityChoices(), s.priority());
    m_status->setChoices(s.status().choices(), s.status().selected());
    m_assignee->setChoices(s.assigneeChoices(), idText(s.assignee()));
    m_desiredDate->setText(s.desiredDate());
    m_estimated->setText(s.estimatedValueText());
    m_source->setChoices(s.sourceChoices(), s.sourceChannel());
    m_description->setText(s.description());
    m_notes->setText(s.notes());
}

QCoro::Task<bool> openRequestForm(QWidget* context, std::optional<RequestRecord> request)
{
    FormRouteOptions options;
    options.maxWidth = 800;
    ScreenFactory factory = [request](QWidget* host) -> QWidget* { return new RequestFormScreen(request, host); };
    auto shown = openFormRoute<bool>(context, std::move(factory), options);
    const std::optional<bool> saved = co_await std::move(shown);
    co_return saved.value_or(false);
}

}  // namespace orvo
