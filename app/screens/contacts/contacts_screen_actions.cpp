// The contact list's tool-bar buttons after Filters, its row actions and its selection bar: each
// button hands its row or the selection to ContactActions.

#include "screens/contacts/contacts_screen.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/contacts/contact_detail_screen.h"
#include "screens/contacts/contact_export.h"
#include "screens/contacts/contact_form_screen.h"
#include "screens/contacts/contact_quick_view.h"
#include "screens/contacts/contacts_cells.h"
#include "screens/contacts/contacts_import_csv_screen.h"
#include "screens/contacts/contacts_state.h"
#include "screens/sales/contact_communications_screen.h"
#include "screens/sales/customer_detail_screen.h"
#include "screens/tasks/scheduled_action_form_sheet.h"
#include "theme/icons.h"
#include "utils/spawn.h"
#include "widgets/editors/bulk_message_sheet.h"
#include "widgets/list/accent_band.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/list/responsive_table.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/title_row_layout.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace orvo {

namespace {

// Builds the buttons of the contact list's tool bar, selection bar and action cells, and connects
// them to m_actions. The build methods create the widgets without text; relabelActions then fills
// in the translated texts and ends in renderActions, so both build methods have to run before it.
// renderActions copies the current rights into m_rights, which decides what the bars show and what
// the action cells offer. In the other direction, prompts() supplies the callbacks through which
// ContactActions opens dialogs and pages on this screen.
#define L QStringLiteral

// The tints carry no alpha byte. QColor's QRgb constructor ignores alpha and makes the colour
// opaque, so 0x16A34A paints as red 22, green 163, blue 74 at full strength.
constexpr QRgb kExportTint = 0x16A34A;
constexpr QRgb kImportTint = 0xF59E0B;
constexpr QRgb kBulkTint = 0x6366F1;

// The tint word goes into a dynamic property while the colour paints the icon, so changing a
// button's tint means changing both arguments. The button gets no text here; nameToolbarButtons
// supplies it.
QPushButton* toolButton(const char* objectName, const char* tint, const QString& icon, QRgb colour, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setProperty("variant", L("outlined"));
    button->setProperty("tint", QLatin1String(tint));
    button->setIcon(icons::icon(icon, QColor(colour)));
    return button;
}

// The texts point at string literals, so a copy of the struct stays valid for the whole run.
// `labelKey` is a translation key, looked up when a cell is built, and an empty `colour` leaves
// the cell action's default. `run` is a plain function pointer, so the lambdas given to it cannot
// capture anything.
struct RowActionLook {
    const char* icon;
    const char* labelKey;
    std::optional<QRgb> colour;
    QCoro::Task<> (*run)(ContactActions* actions, Contact row);
};

// Maps an action to its icon, label key, colour and the ContactActions method it starts. The
// switch has no default label, so a compiler that checks enum switches can report a new action
// without a case.
RowActionLook lookOf(ContactRowAction action)
{
    switch (action) {
    case ContactRowAction::profile:
        return {"person", "nav.company.profile", std::nullopt,
                [](ContactActions* a, Contact c) { return a->openContact(std::move(c)); }};
    case ContactRowAction::communications:
        return {"forum", "c2.communications", std::nullopt,
                [](ContactActions* a, Contact c) { return a->openCommunications(std::move(c)); }};
    case ContactRowAction::view:
        return {"visibility", "common.view", std::nullopt,
                [](ContactActions* a, Contact c) { return a->viewContact(std::move(c)); }};
    case ContactRowAction::addTask:
        return {"add_task", "c2.addTask", std::nullopt,
                [](ContactActions* a, Contact c) { return a->addContactTask(std::move(c)); }};
    case ContactRowAction::edit:
        return {"edit", "common.edit", std::nullopt,
                [](ContactActions* a, Contact c) { return a->editContact(std::move(c)); }};
    case ContactRowAction::convert:
        return {"how_to_reg", "contacts.convert", contacts::kGreen,
                [](ContactActions* a, Contact c) { return a->convertContact(std::move(c)); }};
    case ContactRowAction::revert:
        return {"undo", "c2.revert", contacts::kAmber,
                [](ContactActions* a, Contact c) { return a->revertContact(std::move(c)); }};
    case ContactRowAction::remove:
        return {"delete_outline", "common.delete", contacts::kRed,
                [](ContactActions* a, Contact c) { return a->deleteContact(std::move(c)); }};
    }
    // Reached only by a value that matches none of the cases; it then looks and behaves like
    // `view`.
    return {"visibility", "common.view", std::nullopt, [](ContactActions* a, Contact c) { return a->viewContact(std::move(c)); }};
}

}  // namespace

// Each callback adds this screen as the parent widget, so ContactActions passes nothing but data
// and texts.
ContactPrompts ContactsScreen::prompts()
{
    // ContactActions lives in this screen's state: none of these outlives the screen.
    ContactPrompts p;
    p.confirm = [this](QString title, QString message, QString confirmLabel, ConfirmType type) {
        // Only the title and the type are set; the other options keep their defaults. The cancel
        // text is translated at the moment of asking, so it follows the language then in force.
        ConfirmOptions options;
        options.title = std::move(title);
        options.type = type;
        return showAppConfirm(this, std::move(message), std::move(confirmLabel), i18n::tr(L("common.cancel")), options);
    };
    p.snack = [this](QString text) { showSnackBar(this, text); };
    p.openLeadDetail = [this](qint64 id) { return openContactDetail(this, id); };
    p.openCustomerPage = [this](qint64 id) { return openCustomerDetail(this, id); };
    p.openForm = [this](std::optional<Contact> contact) { return openContactForm(this, std::move(contact)); };
    p.addTask = [this](PickedContact contact) { return showScheduledActionForm(this, std::nullopt, std::move(contact)); };
    p.openCommunications = [this](qint64 id, QString name) { return openContactCommunications(this, id, std::move(name)); };
    // The sheet's task is spawned here and nothing is returned, so the caller cannot wait for the
    // sheet to close.
    p.openBulkMessage = [this](QJsonObject filters, QList<Contact> selected) {
        spawn(openBulkMessageSheet(this, std::move(filters), std::move(selected)));
    };
    p.importCsv = [this](QString type) { return openContactsImportCsv(this, std::move(type)); };
    p.quickView = [this](Contact row) { return showContactQuickView(this, std::move(row)); };
    p.exportCsv = [this](QList<Contact> rows) { return exportContactsCsv(this, std::move(rows)); };
    return p;
}

// The handlers read m_actions when a button is pressed, not while the bar is built. Which of these
// buttons the user sees is settled later by renderActions.
void ContactsScreen::buildActionButtons(QLayout* toolbar)
{
    m_exportButton = toolButton("exportButton", "green", L("download"), kExportTint, this);
    onPress(m_exportButton, [this] { spawn(m_actions->exportCsv()); });
    m_importButton = toolButton("importButton", "amber", L("upload_file"), kImportTint, this);
    onPress(m_importButton, [this] { spawn(m_actions->importCsv()); });
    m_bulkButton = toolButton("bulkMessageButton", "indigo", L("campaign"), kBulkTint, this);
    onPress(m_bulkButton, [this] { m_actions->openBulkMessage(); });
    m_addButton = new QPushButton(this);
    m_addButton->setObjectName(L("addContactButton"));
    m_addButton->setIcon(icons::icon(L("person_add"), QColor(kOnAccentRgb)));
    onPress(m_addButton, [this] { spawn(m_actions->createContact()); });
    // The order of this list is the order of the buttons in the tool bar.
    for (QPushButton* button : {m_exportButton, m_importButton, m_bulkButton, m_addButton})
        toolbar->addWidget(button);
}

// The bar is built once and then only shown or hidden, so its widgets stay valid for
// relabelActions and renderActions whether or not anything is selected.
void ContactsScreen::buildSelectionBar(QVBoxLayout* column)
{
    m_selectionBar = new AccentBand(this);
    m_selectionBar->setObjectName(L("selectionBar"));
    // The count and its cancel button at the left, the actions at the right; in a narrow window
    // the actions go under them.
    auto* row = new TitleRowLayout(m_selectionBar, 8);
    row->setContentsMargins(16, 6, 8, 6);
    auto* lead = new QWidget(m_selectionBar);
    auto* leadRow = new QHBoxLayout(lead);
    leadRow->setContentsMargins(0, 0, 0, 0);
    leadRow->setSpacing(8);
    m_selectionCount = ui::plainLabel(QString(), lead);
    m_selectionCount->setObjectName(L("selectionCount"));
    // font() gives a read-only reference, so a copy is changed and set back; the family and size
    // stay as they were.
    QFont bold = m_selectionCount->font();
    bold.setWeight(QFont::DemiBold);
    m_selectionCount->setFont(bold);
    leadRow->addWidget(m_selectionCount);
    m_cancelSelection = ui::textButton(QString(), L("cancelSelection"), lead);
    // Unlike the press handlers, this connection uses m_actions right away, so m_actions must
    // already exist when the bar is built.
    connect(m_cancelSelection, &QPushButton::clicked, m_actions, &ContactActions::cancelSelection);
    leadRow->addWidget(m_cancelSelection);
    // The stretch takes up the spare width, keeping the count and the cancel button together at
    // the left of their group.
    leadRow->addStretch(1);
    row->addWidget(lead);
    m_sendSelected = ui::textButton(QString(), L("sendSelected"), m_selectionBar);
    // The same call as the tool bar's bulk button; ContactActions receives no hint which of the
    // two was pressed.
    onPress(m_sendSelected, [this] { m_actions->openBulkMessage(); });
    row->addWidget(m_sendSelected);
    m_deleteSelected = new QPushButton(m_selectionBar);
    m_deleteSelected->setObjectName(L("deleteSelected"));
    m_deleteSelected->setProperty("variant", L("danger"));
    onPress(m_deleteSelected, [this] { spawn(m_actions->bulkDelete()); });
    row->addWidget(m_deleteSelected);
    // Hidden until renderActions finds that showsSelectionBar() holds, so an empty bar does not
    // appear first.
    m_selectionBar->hide();
    column->addWidget(m_selectionBar);
}

// To be called after a change of language. It ends in renderActions because the selection count is
// a text too, and is set there.
void ContactsScreen::relabelActions()
{
    nameToolbarButtons();
    m_cancelSelection->setText(i18n::tr(L("common.cancel")));
    m_sendSelected->setText(i18n::tr(L("common.send")));
    m_deleteSelected->setText(i18n::tr(L("common.delete")));
    renderActions();
}

// Also names the Filters button, which buildActionButtons does not create. The compact flag is
// read at the time of the call, so a change of it takes effect with the next call.
void ContactsScreen::nameToolbarButtons()
{
    ui::nameButton(m_filtersButton, i18n::tr(L("common.filters")), m_compactToolbar);
    ui::nameButton(m_exportButton, i18n::tr(L("common.export")), m_compactToolbar);
    ui::nameButton(m_importButton, i18n::tr(L("contacts.importCsv")), m_compactToolbar);
    ui::nameButton(m_bulkButton, i18n::tr(L("bulk.title")), m_compactToolbar);
    ui::nameButton(m_addButton, i18n::tr(L("contacts.addContact")), m_compactToolbar);
}

// Can be repeated at any time once the widgets exist: it sets every visibility afresh from the
// current rights and selection, and depends on no earlier call.
void ContactsScreen::renderActions()
{
    // Stored before anything else because the action cells read m_rights as well; bars and rows
    // thus follow the same copy of the rights.
    m_rights = m_actions->rights();
    m_exportButton->setVisible(m_rights.exportCsv);
    m_importButton->setVisible(m_rights.import);
    m_bulkButton->setVisible(m_rights.message);
    m_addButton->setVisible(m_rights.create);
    m_selectionBar->setVisible(m_actions->showsSelectionBar());
    m_selectionCount->setText(m_actions->selectionText());
    m_sendSelected->setVisible(m_rights.message);
    m_deleteSelected->setVisible(m_rights.remove);
    // The row actions follow the rights too.
    for (QAbstractItemView* view : m_table->findChildren<QAbstractItemView*>())
        view->viewport()->update();
}

// The heading and the width are fixed when the column is made, so a new language needs a new
// column. The cell function reads m_rights and m_rowContacts each time it runs.
TableColumnDef ContactsScreen::actionsColumn()
{
    TableColumnDef def;
    def.label = i18n::tr(L("common.actions"));
    // The customer list gets 340 for its actions, the lead list and the list of all contacts 250.
    def.width = m_state->isCustomerList() ? 340 : 250;
    def.cell = [this](const QJsonObject& json) {
        // The contact already parsed for this id is used when there is one; otherwise the row's
        // JSON is parsed here, so a row missing from m_rowContacts still gets its actions.
        const auto it = m_rowContacts.constFind(asInt(json.value(L("id"))));
        const Contact row = it != m_rowContacts.constEnd() ? *it : Contact::fromJson(json);
        TableCell cell;
        for (const ContactRowAction action : contactRowActions(row, m_state->isCustomerList(), m_rights)) {
            const RowActionLook look = lookOf(action);
            CellAction button;
            button.icon = QLatin1String(look.icon);
            button.toolTip = i18n::tr(QLatin1String(look.labelKey));
            if (look.colour)
                button.colour = QColor(*look.colour);
            // The profile action shows its label beside the icon; the others have their text in
            // the tool tip only.
            if (action == ContactRowAction::profile)
                button.label = button.toolTip;
            if (action == ContactRowAction::communications)
                button.count = communicationsCount(row);
            // Copied out because `look` ends with this pass of the loop, while the tap handler is
            // kept in the cell.
            const auto run = look.run;
            // The contact is parsed from the row handed over at the tap, not captured from the row
            // the cell was built from, so the action works on the data the table holds at that
            // moment.
            button.onTap = [this, run](const QJsonObject& tapped, QPoint) {
                Contact contact = Contact::fromJson(tapped);
                QCoro::Task<> task = run(m_actions, std::move(contact));
                spawn(std::move(task));
            };
            cell.actions.append(button);
        }
        return cell;
    };
    return def;
}

}  // namespace orvo
