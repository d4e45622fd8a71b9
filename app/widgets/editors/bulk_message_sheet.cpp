/*
 * Shows one of three views below a fixed title, depending on the phase of a BulkMessageState that
 * the sheet owns. The state reports a change, render() compares its phase with the one shown, and
 * only a different phase replaces the view. build() wires prompts and signals before it starts the
 * state, and openBulkMessageSheet() puts the sheet into a modal dialog and waits for it to close.
 */
#include "widgets/editors/bulk_message_sheet.h"

#include "i18n/i18n.h"
#include "i18n/contacts_table.h"
#include "widgets/editors/bulk_message_compose_view.h"
#include "widgets/editors/bulk_message_result_view.h"
#include "widgets/editors/bulk_message_state.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/views/app_prompts.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/spinner.h"
#include "widgets/ui_helpers.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

using i18n::contacts2::tr2;

namespace {

// Has no button and no connection: the sheet leaves this view when the state changes phase.
QWidget* makeSendingView(QWidget* parent)
{
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("bulkSending"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 40, 0, 40);
    column->setSpacing(14);
    column->addWidget(new Spinner(view), 0, Qt::AlignHCenter);
    auto* label = ui::plainLabel(tr2(QStringLiteral("c2.sending")), view);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    return view;
}

}  // namespace

// The null clock makes the state use the system clock. With the sheet as its parent, the state is
// deleted with it, and its waiting requests must check for that.
BulkMessageSheet::BulkMessageSheet(QJsonObject filters, QList<Contact> selectedContacts, QWidget* parent)
    : QWidget(parent), m_state(new BulkMessageState(std::move(filters), std::move(selectedContacts), nullptr, this))
{
    build();
}

BulkMessageSheet::BulkMessageSheet(BulkMessageState* state, QWidget* parent) : QWidget(parent), m_state(state)
{
    // Reparenting hands over ownership, so both constructors end with the same lifetime.
    m_state->setParent(this);
    build();
}

void BulkMessageSheet::build()
{
    setObjectName(QStringLiteral("bulkMessageSheet"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(14);
    auto* title = ui::plainLabel(i18n::tr(QStringLiteral("bulk.title")), this);
    title->setObjectName(QStringLiteral("sheetTitle"));
    title->setFont(ui::sizedFont(title->font(), 17, QFont::Bold));
    title->setWordWrap(true);
    // The dialog's round close button sits over the top-right corner.
    title->setContentsMargins(0, 0, 40, 0);
    m_column->addWidget(title);

    m_state->setPrompts(appPrompts(this));
    // Connected, and rendered once, before start(), so that no signal given during the first loads
    // is missed.
    connect(m_state, &BulkMessageState::changed, this, &BulkMessageSheet::render);
    connect(m_state, &BulkMessageState::message, this, [this](const QString& text) { showSnackBar(this, text); });
    render();
    m_state->start();
}

void BulkMessageSheet::render()
{
    // Each keystroke in the form also emits changed; without this test it would replace the form
    // being typed in. The initial -1 matches no phase, so the first call builds a view.
    const BulkPhase phase = m_state->phase();
    if (int(phase) == m_phaseShown)
        return;
    // False on the first build, so that opening the sheet does not move the focus by this path.
    const bool backToForm = phase == BulkPhase::compose && m_phaseShown >= 0;
    m_phaseShown = int(phase);
    QWidget* view = nullptr;
    switch (phase) {
    case BulkPhase::compose:
        view = new BulkMessageComposeView(m_state, this);
        break;
    case BulkPhase::sending:
        view = makeSendingView(this);
        break;
    case BulkPhase::result:
        view = new BulkMessageResultView(m_state, this);
        break;
    }
    // Deleted later: the old view may be the one whose button started this change.
    if (m_phaseView) {
        // Hidden at once, since deletion waits for the event loop and a visible old view would
        // share the column with the new one.
        m_phaseView->hide();
        m_phaseView->deleteLater();
        m_phaseView = nullptr;
    }
    m_phaseView = view;
    m_column->addWidget(view);
    if (auto* result = qobject_cast<BulkMessageResultView*>(view))
        result->closeButton()->setFocus();
    // Back from a failed send: the message is there to be corrected.
    if (auto* compose = qobject_cast<BulkMessageComposeView*>(view); compose && backToForm)
        compose->messageField()->setFocus();
}

QCoro::Task<> openBulkMessageSheet(QWidget* context, QJsonObject filters, QList<Contact> selectedContacts)
{
    // Inside the lambda the captures are const, so the sheet gets copies and the builder keeps its
    // own values.
    ModalBuilder builder = [filters = std::move(filters), selected = std::move(selectedContacts)](ModalLayer&) -> QWidget* {
        return new BulkMessageSheet(filters, selected);
    };
    auto shown = showAppModalAny(context, std::move(builder), ModalOptions{});
    co_await std::move(shown);
}

}  // namespace orvo
