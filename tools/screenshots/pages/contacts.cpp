// The contact lists with the stand-in's contacts: all contacts (also with the filter panel open),
// leads with their statistic cards and customers with their money columns, wide (tables) and
// narrow (cards); the contact form (new lead, edited customer, the duplicate question), the lead
// detail, the quick view and the archive.

#include "screens.h"

#include "api/api_client.h"
#include "screens/contacts/contact_detail_screen.h"
#include "screens/contacts/contact_detail_state.h"
#include "screens/contacts/contact_form_screen.h"
#include "screens/contacts/contact_quick_view.h"
#include "screens/contacts/contacts_screen.h"
#include "screens/contacts/contacts_state.h"
#include "screens/sales/contacts_archive_screen.h"
#include "screens/sales/contacts_archive_state.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/responsive_table_pane.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>
#include <optional>

using namespace orvo;

namespace {

// Registers the pictures of the contact lists, the archive and the contact dialogs. The list pages
// build a screen of their own, poll its state against a ten-second deadline and save what shows,
// even when the deadline has passed. The dialog pages go through shootDialog, which starts a
// coroutine over an empty host page, pauses for a fixed time, lets an optional step act on the
// dialog, saves, and closes the layers before the coroutine is finished off. Several helpers ask
// the server for suitable contacts through ApiClient, so they run only after the sign-in made by
// the function that calls them.
constexpr QSize kNarrow(420, 860);

// Waits until the first page is in and, on the customer list, its money figures have come.
void waitForRows(ContactsScreen* screen)
{
    QDeadlineTimer deadline(10000);
    ContactsState* state = screen->state();
    const auto done = [state] {
        // No rows counts as not there yet, so a list that stays empty holds the caller for the
        // full ten seconds.
        if (state->list()->loading() || state->list()->rows().isEmpty())
            return false;
        if (!state->isCustomerList())
            return true;
        const QList<Contact> rows = state->rows();
        // Only the last row is asked for its figures; the earlier rows are taken to have theirs by
        // then.
        return state->financeOf(rows.last().id).has_value();
    };
    // Returns in silence when the time is up, so callers cannot tell a full list from a late one.
    while (!done() && !deadline.hasExpired())
        screens::settle(50);
}

// Shows one contact list and saves it; no type means all contacts. A customer list with a
// scrollable middle pane gives two files: for "x" these are "x" and "x-money". The result is false
// if the sign-in or either save fails, and a failed first save skips the second.
bool render(const QString& dir, const QString& file, std::optional<QString> type, std::optional<QString> titleKey, QSize size,
            bool filtersOpen = false, int selectRows = 0)
{
    if (!screens::signIn())
        return false;
    auto screen = std::make_unique<ContactsScreen>(std::move(type), std::move(titleKey));
    // Qt paints a style sheet background on a plain QWidget subclass only with this attribute. The
    // property is set before the screen is shown, so the first styling already sees it.
    screen->setAttribute(Qt::WA_StyledBackground);
    screen->setProperty("surface", QStringLiteral("page"));
    screen->resize(size);
    screen->show();
    waitForRows(screen.get());
    if (filtersOpen) {
        ContactsState* state = screen->state();
        state->toggleFilters();
        state->setTextFilter(ContactsState::TextFilter::company, QStringLiteral("Trade"));
        state->setCampaign(1);
        // The row is added first because the next two calls address it by index 0.
        state->addCfRow();
        state->setCfRowField(0, QStringLiteral("vip_level"));
        state->setCfRowValue(0, QStringLiteral("Gold"));
        // The rows of the unfiltered load are still in the state here, so without this pause
        // waitForRows could pass at once on them.
        screens::settle(600);
        waitForRows(screen.get());
    }
    // Rows picked with their check boxes: the selection bar shows at the bottom.
    const QList<Contact> shown = screen->state()->rows();
    for (int i = 0; i < selectRows && i < shown.size(); ++i)
        screen->state()->list()->setRowSelected(shown.at(i * 2).id, true);
    if (selectRows > 0)
        screens::settle(100);
    if (!screens::save(screen.get(), dir, file, size))
        return false;
    // The table or its middle pane may be null, and then the first picture is the only one.
    if (screen->state()->isCustomerList()) {
        // The money columns lie to the right of the custom fields: a second picture scrolled to them.
        if (TablePane* middle = screen->table() ? screen->table()->middlePane() : nullptr) {
            // The range of the scroll bar is known only once the table is laid out, which the
            // first save has already required.
            middle->horizontalScrollBar()->setValue(middle->horizontalScrollBar()->maximum());
            return screens::save(screen.get(), dir, file + QStringLiteral("-money"), size);
        }
    }
    return true;
}

const QString kLeads = QStringLiteral("lead");
const QString kCustomers = QStringLiteral("customer");

// The first stored contact of a list query.
Contact storedContact(const QString& query)
{
    // runTask blocks until the answer is in, so this can be called from plain code. With no rows
    // in the answer, first() gives an undefined value and the contact is read from an empty
    // object.
    const QJsonObject answer = orvo::test::runTask(ApiClient::instance().get(QStringLiteral("/contacts?") + query));
    return Contact::fromJson(answer.value(QStringLiteral("data")).toArray().first().toObject());
}

// Opens a dialog over an empty page, lets its loads arrive, lets `adjust` act on it, saves the
// picture and closes it.
bool shootDialog(const QString& dir, const QString& file, QSize size, const std::function<QCoro::Task<>(QWidget*)>& open,
                 const std::function<void(ModalLayer*)>& adjust = {})
{
    // Comes before `open` is called, because some openers ask the server for their contact as
    // their first step.
    if (!screens::signIn())
        return false;
    std::unique_ptr<QWidget> page = screens::hostPage(size);
    screens::settle(100);
    // A QCoro task starts running at once and suspends while its dialog is open. It is kept in a
    // local so that closeDialog can finish it before the page is destroyed.
    QCoro::Task<> task = open(page.get());
    screens::settle(700);
    // Skipped when no dialog came up or no step was given. The second pause shows what the step
    // set off, such as the question raised by pressing save.
    if (ModalLayer* layer = ModalLayer::topmost(page.get()); layer && adjust) {
        adjust(layer);
        screens::settle(700);
    }
    const bool ok = screens::save(page.get(), dir, file, size);
    // Closes layers from the top until none is left or the topmost one holds a contact form. With
    // the duplicate question above the form, the question goes here and the form's layer is left
    // for closeDialog; a quick view or a confirmation is closed here.
    while (ModalLayer::topmost(page.get()) && ModalLayer::topmost(page.get())->findChild<ContactFormScreen*>() == nullptr)
        ModalLayer::topmost(page.get())->closeWithoutValue();
    screens::closeDialog(page.get(), std::move(task));
    return ok;
}

// Wraps openContactForm as a task without a result, the shape shootDialog takes. The contact is
// passed by value so that the coroutine keeps its own copy while it is suspended; without a
// contact the form is for a new one.
QCoro::Task<> contactForm(QWidget* page, std::optional<Contact> contact)
{
    co_await openContactForm(page, std::move(contact));
}

// Scrolls the dialog's body to its end.
void scrollToEnd(ModalLayer* layer)
{
    // Looked up by object name, so a dialog without such a scroll area is left as it is.
    if (auto* scroll = layer->findChild<QScrollArea*>(QStringLiteral("dialogShellScroll")))
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
}

// Types the e-mail of a stored contact under another name and presses save: the duplicate question.
void askAboutADuplicate(ModalLayer* layer)
{
    // The topmost layer may hold no form, and then nothing is typed and the picture shows the
    // dialog unchanged.
    auto* form = layer->findChild<ContactFormScreen*>();
    if (!form)
        return;
    // The address is taken from the server at run time, so it matches a stored customer whatever
    // the seed holds. The first name is a fixed one, which leaves the e-mail as the field taken
    // from that contact.
    const Contact existing = storedContact(QStringLiteral("contact_type=customer&limit=1"));
    for (const auto& [field, text] : {std::pair{ContactField::firstName, QStringLiteral("Armen")},
                                      std::pair{ContactField::email, existing.email.value_or(QString())}}) {
        auto* edit = qobject_cast<QLineEdit*>(form->editorOf(field));
        edit->setText(text);
        // QLineEdit::setText does not emit textEdited, so the state is given the text directly as
        // well and cannot lag behind the editor.
        form->state()->setText(field, text);
    }
    // Only presses the button; the question appears during the pause that shootDialog makes after
    // this step.
    form->findChild<QPushButton*>(QStringLiteral("mainSave"))->click();
}

// A lead with tags, custom values and three recent interactions.
qint64 richLead()
{
    const QJsonObject answer = orvo::test::runTask(ApiClient::instance().get(QStringLiteral("/contacts?contact_type=lead&limit=100")));
    for (const QJsonValue& row : answer.value(QStringLiteral("data")).toArray()) {
        const QJsonObject raw = row.toObject();
        const qint64 id = raw.value(QStringLiteral("id")).toInteger();
        // All three conditions must hold. Id 1003 passes the first, as 1003 = 4 * 250 + 3, and
        // 1004 does not; the lead must also have at least two tags and some custom value.
        if (id % 4 == 3 && contactTags(raw).size() > 1 && !contactCustomValues(raw).isEmpty())
            return id;
    }
    // Used when none of the leads fits. It does not meet the conditions above itself, since 1000 %
    // 4 is 0; it only gives the detail an id to open.
    return 1000;
}

// The archive page at `size`, once its first page is in.
bool renderArchive(const QString& dir, const QString& file, QSize size)
{
    if (!screens::signIn())
        return false;
    auto screen = std::make_unique<ContactsArchiveScreen>();
    screen->setAttribute(Qt::WA_StyledBackground);
    screen->setProperty("surface", QStringLiteral("page"));
    screen->resize(size);
    screen->show();
    QDeadlineTimer deadline(10000);
    EntityListState* list = screen->state()->list();
    // Waits for rows as well as for the end of loading, because a list that has not started yet is
    // not loading either.
    while ((list->loading() || list->rows().isEmpty()) && !deadline.hasExpired())
        screens::settle(50);
    return screens::save(screen.get(), dir, file, size);
}

QCoro::Task<> leadDetail(QWidget* page)
{
    // richLead blocks inside the coroutine, so its request is over before the detail is opened and
    // before shootDialog begins its pause.
    co_await openContactDetail(page, richLead());
}

// The delete confirmation of a customer list's first row, asked over the list.
QCoro::Task<> deleteConfirmation(QWidget* page)
{
    // The page is the parent and owns the screen, which therefore outlives this coroutine's wait
    // for the answer.
    auto* screen = new ContactsScreen(kCustomers, QStringLiteral("nav.customers.all"), std::nullopt, page);
    screen->setAttribute(Qt::WA_StyledBackground);
    screen->setProperty("surface", QStringLiteral("page"));
    // The page fills the window, as in the program's page area.
    auto* fill = new QVBoxLayout(page);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(screen);
    screen->show();
    // Polls inside the coroutine, before its first suspension. shootDialog thus gets its task back
    // only when the rows are in, and its pause is spent on the confirmation alone.
    waitForRows(screen);
    // Takes the first row, so the list must have at least one by now.
    co_await screen->actions()->deleteContact(screen->state()->rows().first());
}

// The quick view of a lead with notes and a last contact, so that all five sections show.
QCoro::Task<> quickView(QWidget* page)
{
    const QJsonObject answer = orvo::test::runTask(ApiClient::instance().get(QStringLiteral("/contacts?contact_type=lead&limit=100")));
    // The first lead is the fallback, shown when none of the rows below has both notes and a last
    // contact date.
    Contact shown = storedContact(QStringLiteral("contact_type=lead&limit=1"));
    for (const QJsonValue& row : answer.value(QStringLiteral("data")).toArray()) {
        const QJsonObject raw = row.toObject();
        if (!asString(raw.value(QStringLiteral("notes"))).isEmpty() && asDate(raw.value(QStringLiteral("last_contacted_at")))) {
            shown = Contact::fromJson(raw);
            // The first match in the server's order wins, which keeps the choice the same for the
            // same data.
            break;
        }
    }
    co_await showContactQuickView(page, shown);
}

}  // namespace

ORVO_SCREEN_PAGE("contacts-all", [](const QString& dir, const QString& file) {
    return render(dir, file, std::nullopt, std::nullopt, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("contacts-all-filters", [](const QString& dir, const QString& file) {
    return render(dir, file, std::nullopt, std::nullopt, screens::kWindowSize, true);
});

ORVO_SCREEN_PAGE("contacts-all-narrow", [](const QString& dir, const QString& file) {
    return render(dir, file, std::nullopt, std::nullopt, kNarrow);
});

ORVO_SCREEN_PAGE("contacts-leads", [](const QString& dir, const QString& file) {
    return render(dir, file, kLeads, QStringLiteral("nav.contacts.leads"), screens::kWindowSize);
});

ORVO_SCREEN_PAGE("contacts-leads-narrow", [](const QString& dir, const QString& file) {
    return render(dir, file, kLeads, QStringLiteral("nav.contacts.leads"), kNarrow);
});

ORVO_SCREEN_PAGE("contacts-customers", [](const QString& dir, const QString& file) {
    return render(dir, file, kCustomers, QStringLiteral("nav.customers.all"), screens::kWindowSize);
});

ORVO_SCREEN_PAGE("contacts-customers-narrow", [](const QString& dir, const QString& file) {
    return render(dir, file, kCustomers, QStringLiteral("nav.customers.all"), kNarrow);
});

ORVO_SCREEN_PAGE("contacts-customers-selected", [](const QString& dir, const QString& file) {
    // The two last arguments leave the filter panel closed and ask for three selected rows.
    return render(dir, file, kCustomers, QStringLiteral("nav.customers.all"), screens::kWindowSize, false, 3);
});

ORVO_SCREEN_PAGE("contacts-customers-selected-narrow", [](const QString& dir, const QString& file) {
    return render(dir, file, kCustomers, QStringLiteral("nav.customers.all"), kNarrow, false, 3);
});

ORVO_SCREEN_PAGE("contacts-delete-confirm-dialog", [](const QString& dir, const QString& file) {
    return shootDialog(dir, file, screens::kWindowSize, deleteConfirmation);
});

ORVO_SCREEN_PAGE("contacts-delete-confirm-dialog-narrow", [](const QString& dir, const QString& file) {
    return shootDialog(dir, file, QSize(360, 700), deleteConfirmation);
});

ORVO_SCREEN_PAGE("contacts-form-dialog", [](const QString& dir, const QString& file) {
    return shootDialog(dir, file, screens::kWindowSize, [](QWidget* page) { return contactForm(page, std::nullopt); });
});

ORVO_SCREEN_PAGE("contacts-form-dialog-narrow", [](const QString& dir, const QString& file) {
    return shootDialog(dir, file, QSize(360, 700), [](QWidget* page) { return contactForm(page, std::nullopt); });
});

ORVO_SCREEN_PAGE("contacts-form-customer-dialog", [](const QString& dir, const QString& file) {
    return shootDialog(dir, file, screens::kWindowSize, [](QWidget* page) {
        // Fetched inside the lambda, so the request is made after shootDialog has signed in and
        // not while its arguments are being built.
        return contactForm(page, storedContact(QStringLiteral("contact_type=customer&limit=1")));
    });
});

ORVO_SCREEN_PAGE("contacts-form-customer-end-dialog", [](const QString& dir, const QString& file) {
    return shootDialog(
        dir, file, screens::kWindowSize,
        [](QWidget* page) { return contactForm(page, storedContact(QStringLiteral("contact_type=customer&limit=1"))); },
        scrollToEnd);
});

ORVO_SCREEN_PAGE("contacts-form-duplicate-dialog", [](const QString& dir, const QString& file) {
    return shootDialog(dir, file, screens::kWindowSize, [](QWidget* page) { return contactForm(page, std::nullopt); },
                       askAboutADuplicate);
});

ORVO_SCREEN_PAGE("contacts-lead-detail-dialog", [](const QString& dir, const QString& file) {
    return shootDialog(dir, file, screens::kWindowSize, leadDetail);
});

ORVO_SCREEN_PAGE("contacts-lead-detail-dialog-narrow", [](const QString& dir, const QString& file) {
    // Scrolled to the end, so together with the wide page both ends of the detail are pictured.
    return shootDialog(dir, file, QSize(360, 700), leadDetail, scrollToEnd);
});

ORVO_SCREEN_PAGE("contacts-quick-view-dialog", [](const QString& dir, const QString& file) {
    return shootDialog(dir, file, screens::kWindowSize, quickView);
});

// Scrolled to its end: the notes and the Open profile button (the wide page shows the top).
ORVO_SCREEN_PAGE("contacts-quick-view-dialog-narrow", [](const QString& dir, const QString& file) {
    // The quick view's scroll area has another object name than the one scrollToEnd looks for,
    // hence a step of its own.
    return shootDialog(dir, file, QSize(360, 700), quickView, [](ModalLayer* layer) {
        if (auto* scroll = layer->findChild<QScrollArea*>(QStringLiteral("modalScroll")))
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    });
});

ORVO_SCREEN_PAGE("contacts-archive", [](const QString& dir, const QString& file) {
    return renderArchive(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("contacts-archive-narrow", [](const QString& dir, const QString& file) {
    return renderArchive(dir, file, QSize(360, 760));
});

// The first page failing: the error state with Retry, wide and narrow.
static bool renderError(const QString& dir, const QString& file, QSize size)
{
    if (!screens::signIn())
        return false;
    // Planted after the sign-in and before the screen is built, so that the first load of the list
    // is the request it meets.
    screens::failNext(QStringLiteral("/contacts"), 1, QStringLiteral("Service unavailable"));
    auto screen = std::make_unique<ContactsScreen>(std::nullopt, std::nullopt);
    screen->setAttribute(Qt::WA_StyledBackground);
    screen->setProperty("surface", QStringLiteral("page"));
    screen->resize(size);
    screen->show();
    QDeadlineTimer deadline(10000);
    EntityListState* list = screen->state()->list();
    // The opposite of waitForRows: it waits for an error, and ends at the deadline if none comes.
    while ((list->loading() || !list->error()) && !deadline.hasExpired())
        screens::settle(50);
    const bool ok = screens::save(screen.get(), dir, file, size);
    // Dropped whether or not the save worked, so that an unused failure cannot hit the next page's
    // list.
    screens::dropPlantedFailures(QStringLiteral("/contacts"));
    return ok;
}

ORVO_SCREEN_PAGE("contacts-all-error", [](const QString& dir, const QString& file) {
    return renderError(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("contacts-all-error-narrow", [](const QString& dir, const QString& file) {
    return renderError(dir, file, QSize(360, 760));
});
