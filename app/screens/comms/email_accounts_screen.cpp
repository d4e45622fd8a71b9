/*
 * Shows the mailboxes as a table or as cards and runs the actions on them. The constructor builds
 * the page, connects the signals and starts the first load; the state's changed signal then leads
 * to render, which hands the rows to the list. The table's buttons and the card menus both end in
 * runEntry, which spawns the coroutine of the chosen action. Each of these coroutines first asks
 * the state's flow guard for a ticket and gives up without one. The columns and cards are built
 * from m_rights, so it has to be updated before they are redrawn.
 */
#include "screens/comms/email_accounts_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/comms/email_account_form_sheet.h"
#include "screens/comms/email_accounts_api.h"
#include "screens/comms/email_rules_sheet.h"
#include "screens/comms/email_screen.h"
#include "screens/shell/pushed_pages.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/flow_guard.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/back_button.h"
#include "widgets/dialogs/delete_question.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/layout/flow_layout.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/table_columns.h"
#include "widgets/list/table_card.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/flow_trigger.h"
#include "widgets/views/follow_rights.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/page_frame.h"
#include "widgets/views/pill.h"
#include "widgets/views/saving_form_view.h"
#include "widgets/views/snack_bar.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QResizeEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kFormWidth = 640;
constexpr int kEmailColumn = 220;
constexpr int kActionsColumn = 172;
constexpr qreal kInactiveOpacity = 0.55;
// Narrower than this, the header's buttons go under the subtitle.
constexpr int kHeadRowWidth = 640;

// Any other owner type, a missing one included, counts as a company mailbox.
bool isPersonal(const QJsonObject& a) { return asString(a.value(L("owner_type"))) == u"user"; }

QString typeText(const QJsonObject& a)
{
    return i18n::tr(isPersonal(a) ? L("emailAcc.typeUser") : L("emailAcc.typeCompany"));
}

PillStyle aiPill(const QJsonObject& a)
{
    if (asBool(a.value(L("ai_enabled"))))
        return {i18n::tr(L("emailAcc.aiBadge")), QColor(kSecondaryRgb), false};
    return {i18n::tr(L("emailAcc.aiOff")), T::muted(), false};
}

using columns::column;

QLabel* oneLine(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new ElidedLabel(text, parent);
    label->setObjectName(name);
    // The texts come from the server; as plain text, a label such as "<b>Sales</b>" is shown
    // literally instead of being rendered as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

// The rights are read in the initializer list because columns() needs m_rights while the table is
// being built. The signals are connected before the load is spawned at the end, so that its result
// finds render listening.
EmailAccountsScreen::EmailAccountsScreen(QWidget* parent)
    : QWidget(parent), m_state(new EmailAccountsState(this)), m_rights(EmailAccountRights::current())
{
    setObjectName(L("emailAccountsScreen"));
    const PushedPageFrame frame = buildPushedPageFrame(this, L("emailAccountsSpinner"));
    m_back = frame.back;
    m_title = frame.title;
    m_refresh = frame.refresh;
    m_stack = frame.stack;
    m_loadState = frame.loadState;

    m_content = new QWidget(this);
    m_content->setObjectName(L("emailAccountsContent"));
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(12);
    const SubtitleHead head = buildSubtitleHead(m_content, L("emailAccountsSubtitle"));
    m_head = head.row;
    m_subtitle = head.subtitle;
    m_subtitle->setFont(ui::sizedFont(m_subtitle->font(), 13));
    // The buttons wrap under each other rather than squeezing the subtitle.
    auto* buttons = new QWidget(head.widget);
    m_inbox = new QPushButton(buttons);
    m_inbox->setObjectName(L("openInbox"));
    m_inbox->setProperty("variant", L("outlined"));
    m_inbox->setIcon(icons::icon(L("inbox"), Token::accent));
    // Inside a QDialog a push button is an auto-default one unless told otherwise, and could then
    // be pressed by Enter typed elsewhere.
    m_inbox->setAutoDefault(false);
    m_add = new QPushButton(buttons);
    m_add->setObjectName(L("addAccount"));
    m_add->setIcon(icons::icon(L("add"), QColor(kOnAccentRgb)));
    m_add->setAutoDefault(false);
    auto* buttonFlow = new FlowLayout(buttons, 8, 8);
    buttonFlow->setContentsMargins(0, 0, 0, 0);
    buttonFlow->addWidget(m_inbox);
    buttonFlow->addWidget(m_add);
    m_head->addWidget(buttons, 0, Qt::AlignVCenter);
    column->addWidget(head.widget);

    ResponsiveTableOptions options;
    options.columns = columns();
    options.mobileCardBuilder = [this](const QJsonObject& row, QWidget* p) { return accountCard(row, p); };
    m_list = buildTableCard(m_content, std::move(options),
                            {L("emailAccountsCard"), L("emailAccountsTable"), L("emailAccountsEmpty")}, 32);
    m_table = m_list.table;
    column->addWidget(m_list.card, 1);
    m_stack->addWidget(m_content);

    connectPageReload(this, frame, m_state, [this] { spawn(m_state->load()); });
    connect(m_back, &BackButton::backRequested, this, [this] { closePage(this); });
    onPress(m_inbox, [this] { spawn(openInbox()); });
    onPress(m_add, [this] { spawn(openForm(std::nullopt)); });
    // These keys must equal the ones openInbox and openForm begin with, or the buttons would
    // follow the wrong flow. Adding uses "edit" without an id, while editing mailbox 7 uses "edit"
    // with 7, so the two are separate flows.
    bindToFlow(m_state->flows(), FlowGuard::key(u"inbox"), m_inbox);
    bindToFlow(m_state->flows(), FlowGuard::key(u"edit"), m_add);
    connect(m_state, &EmailAccountsState::changed, this, &EmailAccountsScreen::render);
    connect(m_state, &EmailAccountsState::message, this, [this](const QString& text) {
        // A message that arrives while the page is hidden is dropped, not kept for later.
        if (isVisible())
            showSnackBar(this, text);
    });
    followRights(this, [this] { renderRights(); });
    // Column titles, pills and action names are translated when they are built, so relabel alone
    // would leave the table in the old language: the columns are made anew and the rows redrawn.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        relabel();
        m_table->setColumns(columns());
        m_table->redrawRows();
    });
    // Tab reads the page as it stands: the way back, refresh, the header's buttons, the list.
    QWidget::setTabOrder(m_back, m_refresh);
    // Each call puts its second widget right after its first, so the calls have to run in this
    // order to form one chain.
    QWidget::setTabOrder(m_refresh, m_inbox);
    QWidget::setTabOrder(m_inbox, m_add);
    QWidget::setTabOrder(m_add, m_table);
    relabel();
    // The rights were read moments ago, so this first pass normally just sets the visibility of
    // the two header buttons and leaves the table alone.
    renderRights();
    render();
    spawn(m_state->load());
}

void EmailAccountsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The limit itself still gives a row: at 640 the buttons stand beside the subtitle, at 639
    // they go below it.
    m_head->setDirection(width() < kHeadRowWidth ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

void EmailAccountsScreen::relabel()
{
    m_title->setFullText(i18n::tr(L("emailAcc.title")));
    m_refresh->setToolTip(i18n::tr(L("common.refresh")));
    m_refresh->setAccessibleName(m_refresh->toolTip());
    m_subtitle->setText(i18n::tr(L("emailAcc.subtitle")));
    m_inbox->setText(i18n::tr(L("emailAcc.inbox")));
    m_add->setText(i18n::tr(L("emailAcc.addAccount")));
    m_list.empty->setText(i18n::tr(L("emailAcc.noAccounts")));
}

// Applies the current rights to the header at each call, but rebuilds the table only when they
// differ from the ones it was built with.
void EmailAccountsScreen::renderRights()
{
    const EmailAccountRights rights = EmailAccountRights::current();
    m_add->setVisible(rights.manage);
    // The mail itself stays with those who may read it.
    m_inbox->setVisible(AppState::instance().can(L("email.view")));
    // The buttons are set before this early return for a reason. A user with "integrations.manage"
    // who loses "email.view" keeps both fields of the rights unchanged, yet the inbox button has
    // to disappear.
    if (rights == m_rights)
        return;
    // Stored first, because columns() and accountCard read m_rights, not the local value;
    // redrawing before this would bring back the old actions.
    m_rights = rights;
    m_table->setColumns(columns());
    m_table->redrawRows();
}

void EmailAccountsScreen::render()
{
    // On true the method stops here: the rows are not touched and the content is not brought to
    // the front.
    if (showLoadOrError(m_loadState, m_stack, m_state->loading(), m_state->error()))
        return;
    m_list.setRows(m_state->accounts());
    m_stack->setCurrentWidget(m_content);
}

// Builds the definitions from the current language and m_rights, both of which are fixed into the
// result. A change of either therefore needs a new call and setColumns, as renderRights and the
// language handler do.
QList<TableColumnDef> EmailAccountsScreen::columns() const
{
    // The method is const, but the action handlers must call the non-const runEntry, hence the
    // cast. They hold a QPointer because the table keeps them: a handler that outlives the page
    // finds it null and does nothing.
    QPointer<EmailAccountsScreen> self(const_cast<EmailAccountsScreen*>(this));
    const EmailAccountRights rights = m_rights;
    QList<TableColumnDef> defs;
    defs.append(column(i18n::tr(L("common.name")), [](const QJsonObject& a) {
                     const QJsonValue label = a.value(L("account_label"));
                     // An absent label shows a dash, so the cell is not mistaken for one that
                     // failed to fill.
                     TableCell cell(isAbsent(label) ? L("—") : asString(label));
                     cell.bold = true;
                     return cell;
                 }));
    defs.append(column(i18n::tr(L("common.emailChannel")), [](const QJsonObject& a) { return TableCell(asString(a.value(L("email_address")))); })
                    .withWidth(kEmailColumn));
    defs.append(column(i18n::tr(L("contacts.type")), [](const QJsonObject& a) { return TableCell(typeText(a)); }));
    defs.append(column(i18n::tr(L("emailAcc.owner")), [](const QJsonObject& a) {
                     // The owner's name counts only for a personal mailbox. A company one shows
                     // the dash even if its record carries a name.
                     const QString owner = isPersonal(a) ? asString(a.value(L("owner_user_name"))) : QString();
                     return TableCell(owner.isEmpty() ? L("—") : owner);
                 }));
    defs.append(column(i18n::tr(L("contacts.status")), [](const QJsonObject& a) {
                     TableCell cell = TableCell::pillOf(emailAccountStatus(a));
                     // The pill of a switched-off mailbox says inactive whatever its last
                     // connection was, so an old error is not attached to it. With is_active false
                     // and status "error", the cell has no tooltip.
                     if (asBool(a.value(L("is_active"))) && asString(a.value(L("connection_status"))) == u"error")
                         cell.toolTip = asString(a.value(L("last_error_message")));
                     return cell;
                 }));
    defs.append(column(L("AI"), [](const QJsonObject& a) { return TableCell::pillOf(aiPill(a)); }));
    // Makes the press handler for one entry name. The row arrives with the press, so the same
    // columns serve every mailbox; the position is not needed.
    const auto run = [self](const QString& entry) {
        return [self, entry](const QJsonObject& row, QPoint) {
            if (self)
                self->runEntry(entry, row);
        };
    };
    // The actions and their order mirror menuEntries: edit, rules, test, delete. An action added
    // to one has to be added to the other, and to runEntry, or the table and the cards will offer
    // different things.
    defs.append(column(i18n::tr(L("common.actions")), [rights, run](const QJsonObject&) {
                                   TableCell cell;
                                   const QColor accent = T::accent();
                                   if (rights.manage)
                                       cell.actions.append({L("edit"), i18n::tr(L("common.edit")), run(L("edit")), accent});
                                   if (rights.viewRules)
                                       cell.actions.append({L("smart_toy"), i18n::tr(L("emailAcc.rules")), run(L("rules")), accent});
                                   if (rights.manage) {
                                       cell.actions.append({L("cell_tower"), i18n::tr(L("emailAcc.test")), run(L("test")), accent});
                                       cell.actions.append({L("delete_outline"), i18n::tr(L("common.delete")), run(L("delete")),
                                                            QColor(kErrorRgb)});
                                   }
                                   return cell;
                               })
                    .withWidth(kActionsColumn));
    return defs;
}

// The manage check is split in two so that the rules stay in second place. Rights to both give
// edit, rules, test, delete; the right to view rules alone gives just "rules"; no rights give an
// empty list, which callers take as "no menu".
QStringList EmailAccountsScreen::menuEntries(const EmailAccountRights& rights)
{
    QStringList entries;
    if (rights.manage)
        entries.append(L("edit"));
    if (rights.viewRules)
        entries.append(L("rules"));
    if (rights.manage)
        entries << L("test") << L("delete");
    return entries;
}

// The coroutines take the account by value, so the reference has to last just for this call even
// though the action runs on. An unknown entry name is ignored.
void EmailAccountsScreen::runEntry(const QString& entry, const QJsonObject& account)
{
    if (entry == u"edit")
        spawn(openForm(account));
    else if (entry == u"rules")
        spawn(openRules(account));
    else if (entry == u"test")
        spawn(runTest(account));
    else if (entry == u"delete")
        spawn(confirmDelete(account));
}

// Builds one mailbox's card for the narrow layout, from the same status, type and AI helpers as
// the table so that both say the same. It depends on m_rights for the menu button and is not
// updated in place: new data or rights need a new card.
QWidget* EmailAccountsScreen::accountCard(const QJsonObject& account, QWidget* parent)
{
    const bool active = asBool(account.value(L("is_active")));
    auto* card = new QWidget(parent);
    card->setObjectName(L("emailAccountCard"));
    card->setProperty("accountId", asInt(account.value(L("id"))));
    auto* outer = new QHBoxLayout(card);
    outer->setContentsMargins(0, 0, 0, 0);
    // The visible parts all sit in this inner widget, so one opacity effect can dim them together
    // without being set on the card itself.
    auto* body = new QWidget(card);
    outer->addWidget(body);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(12, 10, 4, 10);
    row->setSpacing(10);
    auto* glyph = new QLabel(body);
    glyph->setObjectName(L("accountIcon"));
    icons::bindLabel(glyph, L("alternate_email"), active ? Token::accent : Token::muted, 22);
    row->addWidget(glyph, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* title = oneLine(asString(account.value(L("account_label"))), L("accountTitle"), body);
    title->setFont(ui::sizedFont(title->font(), 14, QFont::DemiBold));
    QStringList parts{asString(account.value(L("email_address"))), typeText(account)};
    // A company mailbox reads "address · type"; a personal one with a known owner reads "address ·
    // type · owner".
    if (const QString owner = asString(account.value(L("owner_user_name"))); isPersonal(account) && !owner.isEmpty())
        parts.append(owner);
    QLabel* subtitle = oneLine(parts.join(L(" · ")), L("accountSubtitle"), body);
    subtitle->setProperty("tone", L("muted"));
    subtitle->setFont(ui::sizedFont(subtitle->font(), 12));
    texts->addWidget(title);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);

    // The pills stand one above the other, so a narrow card keeps room for its texts.
    auto* pills = new QVBoxLayout;
    pills->setSpacing(4);
    // Unlike the table, which also shows a pill for AI switched off, the card leaves it out to
    // save room.
    if (asBool(account.value(L("ai_enabled")))) {
        auto* ai = new Pill(aiPill(account), body);
        ai->setObjectName(L("accountAiPill"));
        pills->addWidget(ai, 0, Qt::AlignRight);
    }
    auto* status = new Pill(emailAccountStatus(account), body);
    status->setObjectName(L("accountStatusPill"));
    // The same rule as in the status column: the error text goes just with an active mailbox,
    // whose pill can show the error.
    if (active && asString(account.value(L("connection_status"))) == u"error")
        status->setToolTip(asString(account.value(L("last_error_message"))));
    pills->addWidget(status, 0, Qt::AlignRight);
    row->addLayout(pills);
    // Without any entry the button would open nothing, so it is not created.
    if (!menuEntries(m_rights).isEmpty()) {
        auto* more = new QToolButton(body);
        more->setObjectName(L("accountMenu"));
        more->setIcon(icons::icon(L("more_vert"), Token::muted));
        more->setAutoRaise(true);
        more->setFocusPolicy(Qt::StrongFocus);
        more->setToolTip(i18n::tr(L("common.actions")));
        more->setAccessibleName(i18n::tr(L("common.actions")));
        // The account is captured by value because the card can be clicked long after the row
        // passed in is gone. The menu opens at the button's lower left corner.
        connect(more, &QToolButton::clicked, this,
                [this, more, account] { openMenu(account, more->mapToGlobal(QPoint(0, more->height()))); });
        row->addWidget(more, 0, Qt::AlignVCenter);
    }
    if (!active) {
        auto* dim = new QGraphicsOpacityEffect(body);
        dim->setOpacity(kInactiveOpacity);
        body->setGraphicsEffect(dim);
    }
    return card;
}

// Reads the rights afresh instead of using m_rights, since they may have changed after the card
// was built; if nothing is left to offer, no menu opens.
void EmailAccountsScreen::openMenu(const QJsonObject& account, QPoint at)
{
    const QStringList entries = menuEntries(EmailAccountRights::current());
    if (entries.isEmpty())
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(L("accountMenuPopup"));
    // The page is the menu's parent, so without this each opened menu would stay in memory until
    // the page goes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QHash<QString, QString> keys{{L("edit"), L("common.edit")}, {L("rules"), L("emailAcc.rules")},
                                       {L("test"), L("emailAcc.test")}, {L("delete"), L("common.delete")}};
    for (const QString& entry : entries) {
        QAction* action = menu->addAction(i18n::tr(keys.value(entry)));
        action->setObjectName(L("menu_") + entry);
        onPress(action, this, [this, entry, account] { runEntry(entry, account); });
        // The key is made of the entry name and the id, as in the coroutines: "test" with 7 ties
        // this action to the test of mailbox 7 and leaves the other mailboxes' tests alone.
        bindToFlow(m_state->flows(), FlowGuard::key(entry, asInt(account.value(L("id")))), action);
    }
    // popup returns at once, so the handlers run later from the event loop, with the copies they
    // captured.
    menu->popup(at);
}

// Loads the full record when editing, then shows the form and reloads the list through the
// callback. The ticket is a local of the coroutine, so the flow stays taken from the loading of
// the record until the dialog is done.
QCoro::Task<> EmailAccountsScreen::openForm(std::optional<QJsonObject> account)
{
    const FlowTicket flow = m_state->flows()->begin(account ? FlowGuard::key(u"edit", asInt(account->value(L("id")))) : FlowGuard::key(u"edit"));
    if (!flow)
        co_return;
    QPointer<EmailAccountsScreen> self(this);
    std::optional<QJsonObject> record;
    std::optional<qint64> id;
    if (account) {
        QCoro::Task<std::optional<QJsonObject>> loading = m_state->loadForEdit(*account);
        record = co_await std::move(loading);
        // The page may have been closed during the load, so self is tested before anything else is
        // used. An empty record means the call failed, and the state has already sent the message.
        if (!self || !record)
            co_return;
        id = asInt(record->value(L("id")));
        // If the record has no id of its own, the row's is used. The id must not stay empty for an
        // edit: saveAccount would then post a new mailbox instead of updating this one.
        if (!record->contains(L("id")))
            id = asInt(account->value(L("id")));
    }
    // The builder and the send function capture copies and not the page, so neither depends on the
    // page or on this coroutine's locals.
    ModalBuilder builder = [record, id](ModalLayer& dialog) -> QWidget* {
        EmailAccountFormSheet::Send send = [id](OrderedJsonObject body) {
            return email_accounts_api::saveAccount(id, std::move(body));
        };
        auto* form = new EmailAccountFormSheet(record, std::move(send));
        dialog.setInitialFocus(form->labelEdit());
        return form;
    };
    SavingDialogOptions options;
    options.maxWidth = kFormWidth;
    // The state is the page's child: it lives as long as the page the reload waits for.
    auto shown = showSavingFormThen(this, std::move(builder), options, [state = m_state] { return state->load(); });
    co_await std::move(shown);
}

// Runs the connection test, shows its outcome and then reloads. The ticket is held through all
// three steps, so the flow is still taken while the alert is open.
QCoro::Task<> EmailAccountsScreen::runTest(QJsonObject account)
{
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"test", asInt(account.value(L("id")))));
    if (!flow)
        co_return;
    QPointer<EmailAccountsScreen> self(this);
    QCoro::Task<std::optional<QJsonObject>> testing = m_state->test(asInt(account.value(L("id"))));
    const std::optional<QJsonObject> result = co_await std::move(testing);
    // A test in which IMAP or SMTP failed is still a result and gets its alert. No result means
    // that the call itself failed, which the state has reported, or that the state is gone.
    if (!self || !result)
        co_return;
    AlertOptions options;
    options.title = i18n::tr(L("emailAcc.testTitle"));
    options.type = ConfirmType::info;
    QCoro::Task<> alert = showAppAlert(this, emailTestMessage(*result), options);
    co_await std::move(alert);
    // Checked a second time because the page can also go away while the alert is open, and m_state
    // goes with it.
    if (!self)
        co_return;
    // The outcome is not written into the rows here; the reload fetches the status the server now
    // gives.
    QCoro::Task<> reload = m_state->load();
    co_await std::move(reload);
}

// Building the function deletes nothing: it is handed to askThenDelete together with the question.
// It captures the id by value and so does not need the account afterwards.
QCoro::Task<> EmailAccountsScreen::confirmDelete(QJsonObject account)
{
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"delete", asInt(account.value(L("id")))));
    if (!flow)
        co_return;
    // The state is the page's child: it lives as long as the page the removal waits for.
    std::function<QCoro::Task<>()> remove = [state = m_state, id = asInt(account.value(L("id")))] { return state->remove(id); };
    QCoro::Task<> asked = askThenDelete(this, i18n::tr(L("emailAcc.deleteConfirm")), i18n::tr(L("common.delete")), std::move(remove));
    co_await std::move(asked);
}

// A user with just "email.view" can get here too, as viewRules includes that right; the sheet then
// opens with manage false.
QCoro::Task<> EmailAccountsScreen::openRules(QJsonObject account)
{
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"rules", asInt(account.value(L("id")))));
    if (!flow)
        co_return;
    // Read once: the sheet keeps what the user could do when it opened.
    const bool manage = AppState::instance().can(L("integrations.manage"));
    QCoro::Task<> shown = showEmailRules(this, asInt(account.value(L("id"))), asString(account.value(L("account_label"))), manage);
    co_await std::move(shown);
}

// The ticket is held until the pushed page's task completes, so the inbox flow stays taken while
// the inbox is open.
QCoro::Task<> EmailAccountsScreen::openInbox()
{
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"inbox"));
    if (!flow)
        co_return;
    // The inbox has a title bar of its own: the way back goes into it.
    PageBuilder builder = [](PushedPage&) -> QWidget* {
        auto* inbox = new EmailScreen;
        inbox->showWayBack();
        return inbox;
    };
    QCoro::Task<> page = pushOwnHeaderPage(this, std::move(builder));
    co_await std::move(page);
}

}  // namespace orvo
