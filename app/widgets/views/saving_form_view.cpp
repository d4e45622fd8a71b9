#include "widgets/views/saving_form_view.h"

#include "utils/spawn.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/input_hold.h"
#include "widgets/views/saving_form_state.h"
#include "widgets/views/snack_bar.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

// The save of a press of the main button; the view closes its dialog on the state's saved().
[[nodiscard]] QCoro::Task<> runSave(QPointer<SavingFormState> state)
{
    if (!state)
        co_return;
    QCoro::Task<bool> save = state->save();
    co_await std::move(save);
}

}  // namespace

SavingFormOptions recordFormLook(QString title, const QString& namePrefix, int spacing)
{
    SavingFormOptions look;
    look.title = std::move(title);
    look.refusal = RefusalPlace::snackBar;
    look.spacing = spacing;
    look.buttons.mainName = namePrefix + QStringLiteral("Save");
    look.buttons.cancelName = namePrefix + QStringLiteral("Cancel");
    return look;
}

SavingFormView::SavingFormView(SavingFormState* state, SavingFormOptions options, QWidget* parent)
    : QWidget(parent), m_state(state), m_options(std::move(options))
{
    state->setParent(this);
    // Its main button busy holds the whole form, header and refusal line included.
    markHeldForm(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(m_options.margins);
    column->setSpacing(m_options.spacing);
    m_header = new DialogHeader(m_options.title, this);
    column->addWidget(m_header);
    m_fields = new QVBoxLayout;
    m_fields->setSpacing(m_options.spacing);
    column->addLayout(m_fields);
    if (m_options.refusal == RefusalPlace::line) {
        m_refusal = orvo::refusalLine(m_options.refusalName, this);
        column->addWidget(m_refusal);
    }
    if (m_options.buttonGap > 0)
        column->addSpacing(m_options.buttonGap);
    m_buttons = addDialogButtons(column, this, m_options.buttons);

    connect(m_buttons.main, &QPushButton::clicked, this, &SavingFormView::submit);
    connect(state, &SavingFormState::changed, this, &SavingFormView::render);
    connect(state, &SavingFormState::refused, this, [this](const QString& text) {
        if (m_options.refusal == RefusalPlace::snackBar && isVisible())
            showSnackBar(this, text);
    });
    connect(state, &SavingFormState::saved, this, [this](const QJsonObject& envelope) { closeDialogWith(this, envelope); });
    render();
}

void SavingFormView::submit()
{
    if (!m_state->busy())
        spawn(runSave(m_state));
}

void SavingFormView::render()
{
    const bool busy = m_state->busy();
    m_buttons.main->setBusy(busy);
    m_buttons.cancel->setEnabled(!busy);
    m_header->closeButton()->setEnabled(!busy);
    if (m_refusal)
        showRefusal(m_refusal, m_state->error());
}

bool SavingFormView::event(QEvent* event)
{
    if (event->type() == QEvent::Polish)
        keepButtonsLast();
    return QWidget::event(event);
}

void SavingFormView::keepButtonsLast()
{
    // A derived form makes its fields after the frame made the buttons: in Tab order the buttons
    // still come after every field.
    QWidget* last = nullptr;
    int guard = 0;
    for (QWidget* w = nextInFocusChain(); w && w != this && guard < 100000; w = w->nextInFocusChain(), ++guard) {
        if (isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus && w != m_buttons.cancel && w != m_buttons.main
            && !m_buttons.main->isAncestorOf(w))
            last = w;
    }
    if (!last)
        return;
    setTabOrder(last, m_buttons.cancel);
    setTabOrder(m_buttons.cancel, m_buttons.main);
}

void SavingFormView::closeEvent(QCloseEvent* event)
{
    // Closed while its save runs, the dialog would leave an accepted change without the reload
    // of whoever opened it, and a second try would send it again.
    event->setAccepted(!m_state->busy());
}

QCoro::Task<std::optional<QJsonObject>> showSavingForm(QWidget* context, ModalBuilder builder, SavingDialogOptions options)
{
    ModalOptions modal;
    modal.maxWidth = options.maxWidth;
    modal.isDismissible = options.isDismissible;
    modal.showCloseButton = false;  // the form's header has its own
    auto shown = showAppModal<QJsonObject>(context, std::move(builder), modal);
    co_return co_await std::move(shown);
}

QCoro::Task<> showSavingFormThen(QWidget* context, ModalBuilder builder, SavingDialogOptions options,
                                std::function<QCoro::Task<>()> afterSave)
{
    const QPointer<QWidget> opener(context);
    auto shown = showSavingForm(context, std::move(builder), options);
    const std::optional<QJsonObject> saved = co_await std::move(shown);
    if (!opener || !saved || !afterSave)
        co_return;
    QCoro::Task<> after = afterSave();
    co_await std::move(after);
}

}  // namespace orvo
