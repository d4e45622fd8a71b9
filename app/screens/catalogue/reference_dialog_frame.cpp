/*
 * Builds the shared form dialog and runs its save. A subclass adds its widgets to the fields
 * layout and supplies the request through body(); pressing Save hands that body to the save state,
 * whose signals drive the busy button and the error text. A successful save closes the dialog with
 * true, which showReferenceDialog passes on to the code that opened it.
 */
#include "screens/catalogue/reference_dialog_frame.h"

#include "i18n/i18n.h"
#include "screens/catalogue/reference_list_view.h"
#include "screens/catalogue/reference_save_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {
constexpr int kDialogWidth = 460;
}  // namespace

ReferenceDialogFrame::ReferenceDialogFrame(const QString& title, ReferenceSaveState* save, QWidget* parent)
    : QWidget(parent), m_save(save)
{
    // From here the save state lives and dies with the dialog, so the caller must not delete it.
    save->setParent(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    column->addWidget(new DialogHeader(title, this));
    m_fields = new QVBoxLayout;
    m_fields->setSpacing(10);
    column->addLayout(m_fields);

    QPushButton* cancel = ui::textButton(i18n::tr(L("common.cancel")), L("refCancel"), this);
    m_saveButton = new BusyButton(i18n::tr(L("common.save")), 16, this);
    m_saveButton->setObjectName(L("refSave"));
    m_saveButton->setDefault(true);
    markMainButton(m_saveButton);
    column->addSpacing(6);
    column->addWidget(ui::buttonRow({cancel, m_saveButton}, this));

    connect(cancel, &QPushButton::clicked, this, [this] { closeDialog(this); });
    connect(m_saveButton, &QPushButton::clicked, this, &ReferenceDialogFrame::submit);
    connect(save, &ReferenceSaveState::changed, this, &ReferenceDialogFrame::render);
    connect(save, &ReferenceSaveState::refused, this, [this](const QString& text) { referenceApiError(this, text); });
}

void ReferenceDialogFrame::render() { m_saveButton->setBusy(m_save->busy()); }

void ReferenceDialogFrame::submit()
{
    const std::optional<QJsonObject> sent = body();
    // Besides an unready form, a running request also stops here, so pressing Save twice cannot
    // send the same record twice.
    if (!sent || m_save->busy())
        return;
    // The lambda captures nothing and takes its values as parameters, because a coroutine copies
    // parameters into its own frame while captures would vanish with the temporary lambda. The
    // QPointer turns null if the dialog is destroyed during the request, hence the check before
    // closing.
    spawn([](QPointer<ReferenceDialogFrame> frame, ReferenceSaveState* save, QJsonObject request) -> QCoro::Task<> {
        auto call = save->save(std::move(request));
        const bool saved = co_await std::move(call);
        if (saved && frame)
            closeDialogWith(frame.data(), true);
    }(this, m_save, *sent));
}

QCoro::Task<bool> showReferenceDialog(QWidget* context, ModalBuilder builder)
{
    ModalOptions options;
    options.maxWidth = kDialogWidth;
    options.showCloseButton = false;  // the header has its own
    auto shown = showAppModal<bool>(context, std::move(builder), options);
    const std::optional<bool> saved = co_await std::move(shown);
    // A dialog closed without a result, as by Cancel, counts as not saved.
    co_return saved.value_or(false);
}

}  // namespace orvo
