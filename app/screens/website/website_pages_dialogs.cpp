/*
 * Shows a page's content as text and edits the site's domain record, each in a dialog opened by a
 * coroutine. The opening function hands the modal helper a builder that creates the dialog, then
 * waits until it is closed. The preview works on its own copy of the page and sends nothing. The
 * domain form fills its fields once from the record and reads them back when its save call runs.
 */
#include "screens/website/website_pages_dialogs.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "i18n/website_table.h"
#include "models/json_readers.h"
#include "screens/website/website_api.h"
#include "screens/website/website_controls.h"
#include "screens/website/website_text.h"
#include "utils/ordered_json.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/saving_form_state.h"
#include "widgets/views/snack_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

// The page is moved into m_page, so the title and the HTML must be read from the member; the
// parameter is empty by then.
PagePreviewDialog::PagePreviewDialog(QJsonObject page, QWidget* parent) : QWidget(parent), m_page(std::move(page))
{
    setObjectName(L("pagePreviewDialog"));
    setMaximumHeight(620);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 14);
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 36, 0);
    head->setSpacing(8);
    const QString title = asString(m_page.value(L("title")));
    // An empty title shows a dash, so the heading never collapses to nothing.
    QLabel* heading = ui::plainLabel(title.isEmpty() ? L("—") : title, this);
    heading->setObjectName(L("previewTitle"));
    heading->setWordWrap(true);
    heading->setFont(ui::sizedFont(heading->font(), 16, QFont::Bold));
    head->addWidget(heading, 1);
    m_mode = ui::textButton(QString(), L("previewMode"), this);
    head->addWidget(m_mode, 0, Qt::AlignTop);
    column->addLayout(head);
    m_body = ui::plainLabel(QString(), this);
    m_body->setObjectName(L("previewBody"));
    m_body->setWordWrap(true);
    m_body->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QScrollArea* scroll = ui::plainScrollArea(m_body, this);
    scroll->setMinimumHeight(120);
    column->addWidget(scroll, 1);
    QLabel* note = ui::plainLabel(i18n::trW(L("wp.previewNote")), this);
    note->setObjectName(L("previewNote"));
    note->setWordWrap(true);
    setStyleProperty(note, "tone", L("muted"));
    column->addWidget(note);
    connect(m_mode, &QPushButton::clicked, this, [this] {
        m_showHtml = !m_showHtml;
        render();
    });
    // The button and the body are created without text, so this first call is what fills them.
    render();
}

void PagePreviewDialog::render()
{
    const QString html = asString(m_page.value(L("html_code")));
    // The button names the view that a click leads to, not the one on show: "HTML" while the plain
    // text is shown.
    m_mode->setText(m_showHtml ? i18n::trW(L("wp.tabPreview")) : L("HTML"));
    if (m_showHtml) {
        // Both fonts derive from the dialog's own font and not from the label's current one, so
        // switching back and forth does not carry the fixed-width family over into the text view.
        m_body->setFont(ui::monoFont(font(), 11.5));
        m_body->setText(html);
    } else {
        m_body->setFont(ui::sizedFont(font(), 13.5));
        m_body->setText(website::stripHtmlToText(html));
    }
}

DomainModal::DomainModal(std::optional<QJsonObject> record, QWidget* parent)
    : SavingFormView(new SavingFormState, SavingFormOptions{.title = i18n::trW(L("wp.domainSettings")),
                                                            .buttons = {.mainText = i18n::trW(L("wp.save"))},
                                                            .refusal = RefusalPlace::snackBar},
                     parent)
{
    setObjectName(L("domainModal"));
    // Without a record an empty object stands in its place, so the same reads serve a new and an
    // existing site. Only the switch has to tell the two apart.
    const QJsonObject shown = record.value_or(QJsonObject());
    m_domain = new website::LabeledField(i18n::trW(L("wp.customDomain")),
                                         website::fieldOptions(L("www.example.com")), this);
    m_domain->setObjectName(L("domainField"));
    m_domain->setText(asString(shown.value(L("domain_name"))));
    fields()->addWidget(m_domain);
    m_context = new website::LabeledField(i18n::trW(L("wp.contextName")),
                                          website::fieldOptions(L("mysite"), L("/")), this);
    m_context->setObjectName(L("contextField"));
    m_context->setText(asString(shown.value(L("context_name"))));
    fields()->addWidget(m_context);
    auto* active = new website::ToggleRow(i18n::trW(L("wp.activeServe")), L("activeSwitch"), this);
    m_active = active->box();
    // No record yet: a new site is served publicly unless switched off.
    m_active->setChecked(record ? asBool(shown.value(L("is_active"))) : true);
    fields()->addWidget(active);

    // The save state keeps the call below. This pointer turns null when the dialog is destroyed,
    // so the fields are not read through a dangling one.
    QPointer<DomainModal> self(this);
    // Not a coroutine itself: it reads the fields the moment it is called and returns the task of
    // the request. Typing after that does not change the body.
    saveState()->setSaveCall([self]() -> QCoro::Task<QJsonObject> {
        OrderedJsonObject body;
        if (self) {
            // Blanks around the texts are cut only in what is sent: " mysite " goes out as
            // "mysite", while the field keeps the text as typed.
            body.insert(L("domain_name"), self->m_domain->text().trimmed())
                .insert(L("context_name"), self->m_context->text().trimmed())
                .insert(L("is_active"), self->m_active->isChecked());
        }
        return ApiClient::instance().put(website::domainPath(), body);
    });
}

QCoro::Task<> showPagePreview(QWidget* context, QJsonObject page)
{
    // The builder holds its own copy of the page and copies it again for the dialog, so it does
    // not depend on this function's parameter.
    ModalBuilder builder = [page](ModalLayer&) -> QWidget* { return new PagePreviewDialog(page); };
    ModalOptions options;
    options.maxWidth = 640;
    QCoro::Task<std::any> shown = showAppModalAny(context, std::move(builder), options);
    co_await std::move(shown);
}

QCoro::Task<bool> showDomainModal(QWidget* context, std::optional<QJsonObject> record)
{
    // The opener can be destroyed while the dialog is open, so it is held by a pointer that
    // notices and is tested after the wait.
    QPointer<QWidget> opener(context);
    ModalBuilder builder = [record](ModalLayer&) -> QWidget* { return new DomainModal(record); };
    SavingDialogOptions options;
    options.maxWidth = 460;
    QCoro::Task<std::optional<QJsonObject>> shown = showSavingForm(context, std::move(builder), options);
    const std::optional<QJsonObject> saved = co_await std::move(shown);
    // Without a saved object there is nothing to report, and without the opener there is no widget
    // to show the snack bar over; both give false.
    if (!saved || !opener)
        co_return false;
    showSnackBar(opener, i18n::trW(L("wp.domainSaved")));
    co_return true;
}

}  // namespace orvo
