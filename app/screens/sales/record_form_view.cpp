#include "screens/sales/record_form_view.h"

#include "i18n/i18n.h"
#include "utils/spawn.h"
#include "widgets/dialogs/dialog_shell.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/input_hold.h"

#include <QCloseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

RecordFormView::RecordFormView(QWidget* parent) : QWidget(parent) {}

RecordFormView::~RecordFormView()
{
    // The fields and line editors go before the state whose texts and lines they write into
    // (the state, made first, would otherwise be the first child deleted).
    delete m_shell;
}

CustomerTile* RecordFormView::customerTile(QWidget* body)
{
    if (!m_customer)
        m_customer = new CustomerTile(body);
    return m_customer;
}

ChoiceField* RecordFormView::statusField(QWidget* body)
{
    if (!m_status) {
        m_status = new ChoiceField(i18n::tr(QStringLiteral("common.status")), QStringLiteral("status"), body);
        m_status->setElides(false);
    }
    return m_status;
}

ChoiceField* RecordFormView::assigneeField(QWidget* body)
{
    if (!m_assignee) {
        m_assignee = new ChoiceField(i18n::tr(QStringLiteral("recf.assignedTo")), QStringLiteral("assignee"), body);
        // "Unassigned" is ours, and a colleague's name reads better on two lines than cut.
        m_assignee->setElides(false);
    }
    return m_assignee;
}

void RecordFormView::finish(RecordFormState* state, QWidget* body)
{
    m_state = state;
    m_save = new SaveButton;
    m_shell = new DialogShell(QString(), body, {m_save}, nullptr, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_shell);

    if (m_customer)
        connect(m_customer, &CustomerTile::picked, state, &RecordFormState::setCustomer);
    if (m_status)
        connect(m_status, &ChoiceField::chosen, state, &RecordFormState::chooseStatus);
    if (m_assignee)
        connect(m_assignee, &ChoiceField::chosen, state, &RecordFormState::chooseAssignee);
    onPress(m_save, [state] { spawn(state->save()); });
    connect(state, &RecordFormState::changed, this, [this] { render(); });
    connect(state, &RecordFormState::message, this, [this](const QString& text) { showSnackBar(this, text); });
    connect(state, &RecordFormState::saved, this, [this] {
        Q_EMIT saved();
        closeDialogWith(this, true);
    });
    render();
    state->start();
}

void RecordFormView::renderShared()
{
    const RecordFormState& s = *m_state;
    m_shell->setTitle(s.title());
    m_save->setBusy(s.saving());
    // A running save keeps the form open: its close button says so.
    m_shell->closeButton()->setEnabled(!s.saving());
    holdInput(this, s.saving());
    if (m_customer)
        m_customer->setName(s.customerName());
    if (m_status)
        m_status->setChoices(s.status().choices(), s.status().selected());
    if (m_assignee)
        m_assignee->setChoices(s.assigneeChoices(), idText(s.assignee()));
}

QCoro::Task<bool> openRecordForm(QWidget* context, ScreenFactory makeScreen)
{
    return openSavingFormRoute(context, std::move(makeScreen), 800);
}

void RecordFormView::closeEvent(QCloseEvent* event)
{
    // Closed while its save runs, the form would leave an accepted change without the reload of
    // whoever opened it, and a second try would send it again.
    event->setAccepted(!(m_state && m_state->saving()));
}

}  // namespace orvo
