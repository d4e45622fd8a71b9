/*
 * Builds the PBX administration page once in the constructor and afterwards redraws it from
 * PbxAccountsState, whose changed() signal leads to render(). What a user may do is kept in
 * m_manage, which the column builder and both card builders read, so a change of rights has to
 * store it first and then rebuild columns, rows and rules. Forms and deletions are coroutines that
 * take a flow ticket before they show anything, which stops a second start for the same record.
 * The form coroutines reload the state themselves, while deletions leave that to the state. Since
 * the page can be destroyed during a wait, the form coroutines check a QPointer before they touch
 * a member again.
 */
#include "screens/telephony/pbx_accounts_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/shell/pushed_pages.h"
#include "screens/telephony/pbx_account_form.h"
#include "screens/telephony/pbx_account_form_sheet.h"
#include "screens/telephony/pbx_parts.h"
#include "screens/telephony/pbx_rule_form.h"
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
#include "widgets/layout/narrow_move.h"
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

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

// Short form for QString literals built at compile time; the argument has to be a string literal,
// not a variable.
#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kAccountFormWidth = 720;
constexpr int kRuleFormWidth = 560;
constexpr int kWebhookColumn = 300;
constexpr int kActionsColumn = 110;
constexpr int kMaxErrorLines = 2;
constexpr int kMaxDescriptionLines = 2;
constexpr int kMaxInstructionLines = 4;
// The page width below which both heads put their button under the text: at 519 pixels they stack,
// at 520 they stay side by side.
constexpr int kHeadRowWidth = 520;
constexpr int kCardNameMinWidth = 90;

// Asks for the right at the moment of the call. It can differ from m_manage, which holds the value
// the widgets were last built with; renderRights() compares the two.
bool mayManage() { return AppState::instance().can(L("integrations.manage")); }

using columns::column;

// Gives a dash when asDate() finds no date. Otherwise the time is turned into the user's local
// time before it is formatted.
QString lastEventText(const QJsonObject& account)
{
    const std::optional<QDateTime> at = asDate(account.value(L("last_event_at")));
    return at ? i18n::fmtShortDateTime(at->toLocalTime()) : L("—");
}

// A text of at most `lines` lines, the last one cut with an ellipsis (the whole text is its tip).
QLabel* clampedLabel(const QString& text, int lines, const QString& name, QWidget* parent)
{
    auto* label = new ElidedLabel(text, parent);
    label->setObjectName(name);
    label->setMaxLines(lines);
    return label;
}

}  // namespace

// Builds the fixed widgets, wires them, draws once and starts the first load, in that order.
// m_manage is set in the initializer list because columns() already reads it while the table is
// being built.
PbxAccountsScreen::PbxAccountsScreen(QWidget* parent)
    : QWidget(parent), m_state(new PbxAccountsState(this)), m_manage(mayManage())
{
    setObjectName(L("pbxAccountsScreen"));
    const PushedPageFrame frame = buildPushedPageFrame(this, L("pbxAccountsSpinner"));
    m_back = frame.back;
    m_title = frame.title;
    m_refresh = frame.refresh;
    m_stack = frame.stack;
    m_loadState = frame.loadState;

    m_content = new QWidget;
    m_content->setObjectName(L("pbxAccountsContent"));
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);

    const SubtitleHead head = buildSubtitleHead(m_content, L("pbxSubtitle"));
    m_head = head.row;
    m_subtitle = head.subtitle;
    m_addAccount = new QPushButton(head.widget);
    m_addAccount->setObjectName(L("addPbxAccount"));
    m_addAccount->setIcon(icons::icon(L("add"), QColor(kOnAccentRgb)));
    m_addAccount->setAutoDefault(false);
    m_head->addWidget(m_addAccount, 0, Qt::AlignVCenter | Qt::AlignLeft);
    column->addWidget(head.widget);

    ResponsiveTableOptions options;
    options.columns = columns();
    // accountCard() reads m_manage when it is called, so cards drawn after a change of rights
    // follow the new value without a new builder.
    options.mobileCardBuilder = [this](const QJsonObject& row, QWidget* p) { return accountCard(row, p); };
    options.breakpoint = 760;
    options.defaultColWidth = 170;
    options.allRows = true;
    m_accounts = buildTableCard(m_content, std::move(options), {L("pbxAccountsCard"), L("pbxAccountsTable"), L("pbxNoAccounts")}, 24);
    // A shortcut to the table inside m_accounts, not a second table.
    m_table = m_accounts.table;
    column->addWidget(m_accounts.card);

    auto* rulesCard = new QWidget(m_content);
    rulesCard->setObjectName(L("pbxRulesCard"));
    rulesCard->setProperty("surface", L("card"));
    rulesCard->setAttribute(Qt::WA_StyledBackground);
    auto* rulesColumn = new QVBoxLayout(rulesCard);
    rulesColumn->setContentsMargins(0, 0, 0, 0);
    rulesColumn->setSpacing(0);
    auto* rulesHead = new QWidget(rulesCard);
    m_rulesHead = new QBoxLayout(QBoxLayout::LeftToRight, rulesHead);
    m_rulesHead->setContentsMargins(14, 10, 10, 10);
    m_rulesHead->setSpacing(8);
    // Icon and title sit in a row of their own, so they stay side by side when resizeEvent() turns
    // m_rulesHead vertical and the button drops below them.
    auto* rulesHeadRow = new QHBoxLayout;
    rulesHeadRow->setSpacing(8);
    auto* robot = new QLabel(rulesHead);
    icons::bindLabel(robot, L("smart_toy"), Token::accent, 20);
    m_rulesTitle = ui::plainLabel(QString(), rulesHead);
    m_rulesTitle->setObjectName(L("pbxRulesTitle"));
    m_rulesTitle->setWordWrap(true);
    m_rulesTitle->setFont(ui::sizedFont(m_rulesTitle->font(), 14, QFont::Bold));
    m_newRule = new QPushButton(rulesHead);
    m_newRule->setObjectName(L("newPbxRule"));
    m_newRule->setProperty("variant", L("outlined"));
    m_newRule->setIcon(icons::icon(L("add"), Token::accent));
    m_newRule->setAutoDefault(false);
    rulesHeadRow->addWidget(robot, 0, Qt::AlignVCenter);
    rulesHeadRow->addWidget(m_rulesTitle, 1);
    m_rulesHead->addLayout(rulesHeadRow, 1);
    m_rulesHead->addWidget(m_newRule, 0, Qt::AlignVCenter | Qt::AlignLeft);
    rulesColumn->addWidget(rulesHead);
    rulesColumn->addWidget(ui::horizontalDivider(rulesCard));
    m_rulesBox = new QWidget(rulesCard);
    m_rulesBox->setObjectName(L("pbxRulesList"));
    m_rulesList = new QVBoxLayout(m_rulesBox);
    m_rulesList->setContentsMargins(12, 10, 12, 12);
    m_rulesList->setSpacing(10);
    rulesColumn->addWidget(m_rulesBox);
    column->addWidget(rulesCard);
    column->addStretch(1);
    m_scroll = ui::plainScrollArea(m_content, this);
    m_scroll->setObjectName(L("pbxAccountsScroll"));
    m_stack->addWidget(m_scroll);

    connectPageReload(this, frame, m_state, [this] { spawn(m_state->load()); });
    connect(m_back, &BackButton::backRequested, this, [this] { closePage(this); });
    onPress(m_addAccount, [this] { spawn(openAccountForm(std::nullopt)); });
    // The key without an id stands for a new account. openAccountForm() begins the same key, so
    // the button follows that form; both places have to change together.
    bindToFlow(m_state->flows(), FlowGuard::key(u"edit-account"), m_addAccount);
    onPress(m_newRule, [this] { spawn(openRuleForm(std::nullopt)); });
    bindToFlow(m_state->flows(), FlowGuard::key(u"edit-rule"), m_newRule);
    connect(m_state, &PbxAccountsState::changed, this, &PbxAccountsScreen::render);
    // A message that arrives while the page is hidden is dropped, not kept for later.
    connect(m_state, &PbxAccountsState::message, this, [this](const QString& text) {
        if (isVisible())
            showSnackBar(this, text);
    });
    followRights(this, [this] { renderRights(); });
    // Column titles, cells and cards are translated when they are built, so a new language means
    // building them again. relabel() covers just the widgets that live as long as the page.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        relabel();
        m_table->setColumns(columns());
        m_table->redrawRows();
        renderRules();
    });
    // Tab reads the page as it stands: the way back, refresh, Add Account, the accounts, the rules.
    QWidget::setTabOrder(m_back, m_refresh);
    // Each call links one pair, and each pair starts with the widget the last one ended with. Keep
    // this order when adding a widget, or the chain breaks.
    QWidget::setTabOrder(m_refresh, m_addAccount);
    QWidget::setTabOrder(m_addAccount, m_table);
    QWidget::setTabOrder(m_table, m_newRule);
    relabel();
    // m_manage was read a moment ago, so this call sets the visibility of the two add buttons and
    // returns before any rebuild.
    renderRights();
    render();
    // Comes last because a QCoro task starts running at once: load() emits changed() before its
    // first wait, and render() then needs the widgets and connections to be there.
    spawn(m_state->load());
}

void PbxAccountsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Narrow, the button goes under the subtitle rather than squeezing it.
    const QBoxLayout::Direction direction = width() < kHeadRowWidth ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // QBoxLayout ignores a direction it already has, so this can run on every resize without a
    // check for a change.
    m_head->setDirection(direction);
    m_rulesHead->setDirection(direction);
}

// The one place that decides between the whole and the masked address. The right is a parameter,
// so table cells can pass the value they were built with and the copy action can ask for the whole
// address.
QString PbxAccountsScreen::shownWebhookUrl(const QJsonObject& account, bool manage)
{
    const QString secret = asString(account.value(L("webhook_secret")));
    return manage ? PbxAccountsState::webhookUrl(secret) : PbxAccountsState::maskedWebhookUrl(secret);
}

void PbxAccountsScreen::relabel()
{
    m_title->setFullText(i18n::tr(L("pbx.title")));
    m_refresh->setToolTip(i18n::tr(L("common.refresh")));
    // Reads the tooltip back, so the tooltip has to be set first.
    m_refresh->setAccessibleName(m_refresh->toolTip());
    m_subtitle->setText(i18n::tr(L("pbx.subtitle")));
    m_addAccount->setText(i18n::tr(L("pbx.addAccount")));
    m_accounts.empty->setText(i18n::tr(L("pbx.noAccounts")));
    m_rulesTitle->setText(i18n::tr(L("pbx.systemRules")));
    m_newRule->setText(i18n::tr(L("pbx.newRule")));
}

// Updates the page after a change of rights. The two add buttons are set before the early return
// because the constructor relies on this call for their first visibility, even though m_manage is
// already up to date there.
void PbxAccountsScreen::renderRights()
{
    const bool manage = mayManage();
    m_addAccount->setVisible(manage);
    m_newRule->setVisible(manage);
    if (manage == m_manage)
        return;
    // Stored before the rebuild: columns(), accountCard() and ruleCard() read it and would
    // otherwise be built for the former rights.
    m_manage = manage;
    m_table->setColumns(columns());
    m_table->redrawRows();
    renderRules();
}

// Runs on changed(), which a completed load emits twice. The first time loading is set,
// showLoadOrError() takes the page and the rows stay as they were; the second time the new rows
// are drawn, or the error is shown in their place.
void PbxAccountsScreen::render()
{
    if (showLoadOrError(m_loadState, m_stack, m_state->loading(), m_state->error()))
        return;
    m_accounts.setRows(m_state->accounts());
    renderRules();
    // Switched last, so the scroll area appears with its rows already filled in.
    m_stack->setCurrentWidget(m_scroll);
}

// Throws the rule cards away and builds new ones from the state, so it also serves a change of
// language or rights, where the rules themselves are the same.
void PbxAccountsScreen::renderRules()
{
    // takeAt() hands the layout item over to this code, and deleting the item does not delete its
    // widget, so both are released here. deleteLater() lets a card whose event is still being
    // handled live until control is back in the event loop.
    while (QLayoutItem* item = m_rulesList->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    const QList<QJsonObject>& rules = m_state->rules();
    if (rules.isEmpty()) {
        QLabel* none = ui::plainLabel(i18n::tr(L("pbx.noRules")), m_rulesBox);
        none->setObjectName(L("pbxNoRules"));
        none->setAlignment(Qt::AlignCenter);
        none->setWordWrap(true);
        none->setProperty("tone", L("muted"));
        none->setContentsMargins(8, 16, 8, 16);
        m_rulesList->addWidget(none);
    }
    for (const QJsonObject& rule : rules)
        m_rulesList->addWidget(ruleCard(rule, m_rulesBox));
}

// Makes the column definitions for the current language and rights. The cell builders stay in the
// table after this call, so they capture the right by value and the page through a guarded
// pointer. A change of rights therefore needs new columns; redrawing the rows alone would keep the
// old value.
QList<TableColumnDef> PbxAccountsScreen::columns() const
{
    // The method is const, but the actions below open forms and deletions on the page, which are
    // not; hence the cast.
    QPointer<PbxAccountsScreen> self(const_cast<PbxAccountsScreen*>(this));
    const bool manage = m_manage;
    QList<TableColumnDef> defs;
    defs.append(column(i18n::tr(L("common.name")), [](const QJsonObject& a) {
        TableCell cell(pbxAccountLabel(a));
        cell.bold = true;
        return cell;
    }));
    defs.append(column(i18n::tr(L("pbx.provider")), [](const QJsonObject& a) { return TableCell::pillOf(pbxProviderPill(a)); }));
    defs.append(column(i18n::tr(L("pbx.colWebhookUrl")), [self, manage](const QJsonObject& a) {
                     TableCell cell(shownWebhookUrl(a, manage));
                     cell.mono = true;
                     if (manage) {
                         // The action works on the row it is given at the click. It asks for the
                         // whole address outright, since it is added just to columns built for a
                         // manager.
                         cell.actions.append({L("content_copy"), i18n::tr(L("common.copy")),
                                              [self](const QJsonObject& row, QPoint) {
                                                  if (self)
                                                      pbxCopy(self, shownWebhookUrl(row, true));
                                              },
                                              T::muted()});
                     }
                     return cell;
                 }).withWidth(kWebhookColumn));
    defs.append(column(i18n::tr(L("contacts.status")), [](const QJsonObject& a) { return TableCell::pillOf(pbxStatusPill(a)); }));
    defs.append(column(L("AI"), [](const QJsonObject& a) {
        if (!asBool(a.value(L("ai_enabled"))))
            return TableCell::mutedText(L("—"));
        TableCell cell;
        cell.icon = L("check");
        cell.iconColour = QColor(kSuccessRgb);
        return cell;
    }));
    defs.append(column(i18n::tr(L("pbx.lastEvent")), [](const QJsonObject& a) { return TableCell(lastEventText(a)); }));
    defs.append(column(i18n::tr(L("common.actions")), [self, manage](const QJsonObject&) {
                     TableCell cell;
                     // Without the right the cells are empty but the column stays, so the table
                     // has the same seven columns for everybody.
                     if (!manage)
                         return cell;
                     // These actions are not bound to a flow as the card menu's entries are. A
                     // repeated click is stopped by the ticket inside openAccountForm() or
                     // confirmDeleteAccount().
                     cell.actions.append({L("edit"), i18n::tr(L("common.edit")),
                                          [self](const QJsonObject& row, QPoint) {
                                              if (self)
                                                  spawn(self->openAccountForm(row));
                                          },
                                          T::accent()});
                     cell.actions.append({L("delete_outline"), i18n::tr(L("common.delete")),
                                          [self](const QJsonObject& row, QPoint) {
                                              if (self)
                                                  spawn(self->confirmDeleteAccount(row));
                                          },
                                          QColor(kErrorRgb)});
                     return cell;
                 }).withWidth(kActionsColumn));
    return defs;
}

// Builds the address line of an account card, with a copy button for managers.
QWidget* PbxAccountsScreen::webhookBox(const QJsonObject& account, QWidget* parent, qreal fontSize)
{
    auto* box = new QWidget(parent);
    box->setObjectName(L("webhookBox"));
    box->setProperty("surface", L("field"));
    box->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 4, 4, 4);
    row->setSpacing(4);
    const QString url = shownWebhookUrl(account, m_manage);
    auto* text = new ElidedLabel(url, box);
    text->setObjectName(L("webhookUrl"));
    text->setFont(ui::monoFont(text->font(), fontSize));
    text->setProperty("tone", L("muted"));
    row->addWidget(text, 1);
    // The button copies the very string the label was given. That is the whole address, because
    // the same m_manage chose it a few lines above; a masked address gets no button.
    if (m_manage) {
        QToolButton* copy = pbxIconButton(L("content_copy"), i18n::tr(L("common.copy")), L("copyWebhook"), Token::muted, box);
        connect(copy, &QToolButton::clicked, this, [this, url] { pbxCopy(this, url); });
        row->addWidget(copy, 0, Qt::AlignVCenter);
    }
    return box;
}

// The narrow counterpart of a table row. It uses the same label, pill, date and address helpers as
// the cells, so a change in one of them shows in both layouts.
QWidget* PbxAccountsScreen::accountCard(const QJsonObject& account, QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(L("pbxAccountCard"));
    card->setProperty("accountId", asInt(account.value(L("id"))));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 8, 12);
    column->setSpacing(8);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    auto* phone = new QLabel(card);
    phone->setObjectName(L("accountPhoneIcon"));
    icons::bindLabel(phone, L("phone_in_talk"), asBool(account.value(L("is_active"))) ? Token::accent : Token::muted, 20);
    auto* name = new ElidedLabel(pbxAccountLabel(account), card);
    name->setObjectName(L("accountName"));
    name->setFont(ui::sizedFont(name->font(), 14, QFont::DemiBold));
    // The name keeps some room; a long provider name gives way (the pill cuts its label).
    name->setMinimumWidth(kCardNameMinWidth);
    auto* provider = new Pill(pbxProviderPill(account), card);
    provider->setObjectName(L("accountProviderPill"));
    head->addWidget(phone, 0, Qt::AlignVCenter);
    head->addWidget(name, 1);
    head->addWidget(provider, 0, Qt::AlignVCenter);
    if (m_manage) {
        QToolButton* more = pbxIconButton(L("more_vert"), i18n::tr(L("common.actions")), L("accountMenu"), Token::muted, card);
        // The account is captured by value, because the click comes long after the reference
        // passed in has ended. The menu's corner is the button's lower left one, turned into
        // screen coordinates as openMenu() expects.
        connect(more, &QToolButton::clicked, this,
                [this, more, account] { openMenu(account, more->mapToGlobal(QPoint(0, more->height()))); });
        head->addWidget(more, 0, Qt::AlignVCenter);
    }
    column->addLayout(head);
    // Too narrow beside the name, the provider takes a line of its own under it.
    new NarrowMove(card, provider, column, 1);

    // The pills and the last event share a flow layout, so they wrap onto further lines when the
    // card is too narrow for one.
    auto* facts = new QWidget(card);
    auto* flow = new FlowLayout(facts, 8, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    auto* status = new Pill(pbxStatusPill(account), facts);
    status->setObjectName(L("accountStatusPill"));
    flow->addWidget(status);
    if (asBool(account.value(L("ai_enabled")))) {
        auto* ai = new Pill(L("AI"), QColor(kSecondaryRgb), true, facts);
        ai->setObjectName(L("accountAiPill"));
        flow->addWidget(ai);
    }
    QLabel* last = ui::plainLabel(i18n::tr(L("pbx.lastEvent")) + L(": ") + lastEventText(account), facts);
    last->setObjectName(L("accountLastEvent"));
    last->setProperty("tone", L("muted"));
    last->setWordWrap(true);
    last->setFont(ui::sizedFont(last->font(), 12));
    flow->addWidget(last);
    column->addWidget(facts);
    column->addWidget(webhookBox(account, card, 12));

    // Depends on the message alone and not on the connection status, so the warning can stand
    // beside any status pill. An empty message adds no label and leaves no gap.
    if (const QString failure = asString(account.value(L("last_error_message"))); !failure.isEmpty()) {
        QLabel* warning = clampedLabel(L("⚠ ") + failure, kMaxErrorLines, L("accountError"), card);
        warning->setProperty("tone", L("danger"));
        column->addWidget(warning);
    }
    return card;
}

void PbxAccountsScreen::openMenu(const QJsonObject& account, QPoint at)
{
    // Asks for the right again instead of trusting m_manage, which tells what the card was built
    // with and not what holds at the click.
    if (!mayManage())
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(L("pbxAccountMenu"));
    // popup() returns at once, so the menu has to outlive this method. It deletes itself on
    // closing; otherwise used menus would gather as children of the page until the page goes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* edit = menu->addAction(i18n::tr(L("common.edit")));
    edit->setObjectName(L("menu_edit"));
    onPress(edit, this, [this, account] { spawn(openAccountForm(account)); });
    // The key carries the account's id and equals the one openAccountForm() begins. For account 7
    // the entry follows the form of account 7, while a form open for account 8 has another key and
    // does not touch it.
    bindToFlow(m_state->flows(), FlowGuard::key(u"edit-account", asInt(account.value(L("id")))), edit);
    QAction* remove = menu->addAction(i18n::tr(L("common.delete")));
    remove->setObjectName(L("menu_delete"));
    onPress(remove, this, [this, account] { spawn(confirmDeleteAccount(account)); });
    bindToFlow(m_state->flows(), FlowGuard::key(u"delete-account", asInt(account.value(L("id")))), remove);
    menu->popup(at);
}

// Builds one rule's card. The state's account list is needed as well as the rule, to name the
// account the rule belongs to.
QWidget* PbxAccountsScreen::ruleCard(const QJsonObject& rule, QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(L("pbxRuleCard"));
    card->setProperty("ruleId", asInt(rule.value(L("id"))));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 6);
    column->setSpacing(4);

    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    const QJsonValue nameValue = rule.value(L("name"));
    auto* name = new ElidedLabel(isAbsent(nameValue) ? L("—") : asString(nameValue), card);
    name->setObjectName(L("ruleName"));
    name->setFont(ui::sizedFont(name->font(), 13, QFont::Bold));
    head->addWidget(name, 1);
    // Just the exception is marked: an active rule has no pill.
    if (!asBool(rule.value(L("is_active")))) {
        auto* inactive = new Pill(i18n::tr(L("pbx.inactive")), Token::muted, true, card);
        inactive->setObjectName(L("ruleInactivePill"));
        head->addWidget(inactive, 0, Qt::AlignVCenter);
    }
    if (m_manage) {
        QToolButton* edit = pbxIconButton(L("edit"), i18n::tr(L("common.edit")), L("editRule"), Token::accent, card);
        onPress(edit, [this, rule] { spawn(openRuleForm(rule)); });
        // Same key as in openRuleForm(), id included, so this button follows the form of its own
        // rule and not the New Rule form, whose key has no id.
        bindToFlow(m_state->flows(), FlowGuard::key(u"edit-rule", asInt(rule.value(L("id")))), edit);
        QToolButton* remove = pbxIconButton(L("delete_outline"), i18n::tr(L("common.delete")), L("deleteRule"), kErrorRgb, card);
        onPress(remove, [this, rule] { spawn(confirmDeleteRule(rule)); });
        bindToFlow(m_state->flows(), FlowGuard::key(u"delete-rule", asInt(rule.value(L("id")))), remove);
        head->addWidget(edit, 0, Qt::AlignVCenter);
        head->addWidget(remove, 0, Qt::AlignVCenter);
    }
    column->addLayout(head);

    // Looked up when the card is drawn. A load stores accounts and rules before it emits
    // changed(), so the names come from the same answer as the rules.
    QLabel* account = ui::plainLabel(pbxRuleAccountText(rule, m_state->accounts()), card);
    account->setObjectName(L("ruleAccount"));
    account->setWordWrap(true);
    account->setProperty("tone", L("muted"));
    account->setFont(ui::sizedFont(account->font(), 12));
    column->addWidget(account);
    if (const QString description = asString(rule.value(L("description"))); !description.isEmpty()) {
        QLabel* text = clampedLabel(description, kMaxDescriptionLines, L("ruleDescription"), card);
        text->setProperty("tone", L("muted"));
        column->addWidget(text);
    }
    auto* shade = new QWidget(card);
    shade->setProperty("surface", L("field"));
    shade->setAttribute(Qt::WA_StyledBackground);
    auto* shadeRow = new QVBoxLayout(shade);
    shadeRow->setContentsMargins(10, 8, 10, 8);
    // Unlike the description, the instructions keep their shaded box even when the text is empty.
    QLabel* instructions = clampedLabel(asString(rule.value(L("instructions"))), kMaxInstructionLines,
                                        L("ruleInstructions"), shade);
    instructions->setProperty("tone", L("muted"));
    shadeRow->addWidget(instructions);
    column->addWidget(shade);
    return card;
}

// Opens the form for a new account, or for `account` after fetching its full record. The parameter
// is taken by value because a coroutine resumes after its caller has moved on, when a reference to
// the caller's row could be gone.
QCoro::Task<> PbxAccountsScreen::openAccountForm(std::optional<QJsonObject> account)
{
    // Taken before the fetch and kept in the coroutine's frame, so a second press during the fetch
    // is turned away as well as one while the form is open.
    const FlowTicket flow = m_state->flows()->begin(account ? FlowGuard::key(u"edit-account", asInt(account->value(L("id")))) : FlowGuard::key(u"edit-account"));
    if (!flow)
        co_return;
    QPointer<PbxAccountsScreen> self(this);
    std::optional<QJsonObject> record;
    if (account) {
        QCoro::Task<std::optional<QJsonObject>> loading = m_state->loadForEdit(*account);
        record = co_await std::move(loading);
        // Either the page was destroyed during the fetch or there is no record to edit. Nothing is
        // shown here for a failed fetch, since loadForEdit() has already sent its message.
        if (!self || !record)
            co_return;
    }
    // Read after the wait, so it is the current value, and the users are copied for the form.
    // Without a bootstrap the form gets an empty list.
    const std::optional<Bootstrap>& bootstrap = AppState::instance().bootstrap();
    QList<User> users = bootstrap ? bootstrap->users : QList<User>{};
    // At this point a record exists exactly when an account was passed in, as a failed fetch has
    // already returned.
    const bool isEdit = record.has_value();
    // Record and users are captured by copy, so the builder can be moved into the dialog without
    // depending on this frame's locals.
    ModalBuilder builder = [record, users](ModalLayer& dialog) -> QWidget* {
        auto* form = new PbxAccountFormSheet(new PbxAccountFormState(record, users));
        dialog.setInitialFocus(form->labelEdit());
        return form;
    };
    SavingDialogOptions options;
    options.maxWidth = kAccountFormWidth;
    QCoro::Task<std::optional<QJsonObject>> shown = showSavingForm(this, std::move(builder), options);
    const std::optional<QJsonObject> saved = co_await std::move(shown);
    if (!self)
        co_return;
    // An empty result means the form was closed without saving, and then no message is shown.
    if (saved)
        showSnackBar(this, i18n::tr(isEdit ? L("pbx.accountUpdated") : L("pbx.accountCreated")));
    // Dismissed too: a secret regenerated inside the form is the list's new address.
    spawn(m_state->load());
}

// Opens the form for a new rule, or for `rule` as it stands in the list; unlike an account, a rule
// is not fetched first. The ticket keeps a second form for the same rule from opening.
QCoro::Task<> PbxAccountsScreen::openRuleForm(std::optional<QJsonObject> rule)
{
    const FlowTicket flow = m_state->flows()->begin(rule ? FlowGuard::key(u"edit-rule", asInt(rule->value(L("id")))) : FlowGuard::key(u"edit-rule"));
    if (!flow)
        co_return;
    QPointer<PbxAccountsScreen> self(this);
    // A copy, so a reload that replaces the state's list while the form is open does not change
    // the accounts it offers.
    const QList<QJsonObject> accounts = m_state->accounts();
    ModalBuilder builder = [rule, accounts](ModalLayer& dialog) -> QWidget* {
        auto* form = new PbxRuleFormSheet(rule, accounts);
        dialog.setInitialFocus(form->nameEdit());
        return form;
    };
    SavingDialogOptions options;
    options.maxWidth = kRuleFormWidth;
    QCoro::Task<std::optional<QJsonObject>> shown = showSavingForm(this, std::move(builder), options);
    // The result is not used: the list is loaded again whether the form was saved or dismissed,
    // and no message is shown from here.
    co_await std::move(shown);
    if (!self)
        co_return;
    spawn(m_state->load());
}

// Asks first and hands the removal over as a function, so no call goes out before askThenDelete()
// runs it. There is no reload here because removeAccount() brings its own. Nothing after the last
// wait touches the page, so no QPointer is needed as in the forms.
QCoro::Task<> PbxAccountsScreen::confirmDeleteAccount(QJsonObject account)
{
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"delete-account", asInt(account.value(L("id")))));
    if (!flow)
        co_return;
    // The state is the page's child: it lives as long as the page the removal waits for.
    std::function<QCoro::Task<>()> remove = [state = m_state, id = asInt(account.value(L("id")))] { return state->removeAccount(id); };
    QCoro::Task<> asked = askThenDelete(this, i18n::tr(L("pbx.deleteAccountConfirm")), QString(), std::move(remove));
    co_await std::move(asked);
}

// Same path as confirmDeleteAccount(), under a key of its own: deleting rule 3 and deleting
// account 3 do not block each other.
QCoro::Task<> PbxAccountsScreen::confirmDeleteRule(QJsonObject rule)
{
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"delete-rule", asInt(rule.value(L("id")))));
    if (!flow)
        co_return;
    // The state is the page's child: it lives as long as the page the removal waits for.
    std::function<QCoro::Task<>()> remove = [state = m_state, id = asInt(rule.value(L("id")))] { return state->removeRule(id); };
    QCoro::Task<> asked = askThenDelete(this, i18n::tr(L("pbx.deleteRuleConfirm")), QString(), std::move(remove));
    co_await std::move(asked);
}

}  // namespace orvo
