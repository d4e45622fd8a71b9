/*
 * One widget shows five kinds of sales record, and the kind given to the constructor decides which
 * controls exist. Controls start coroutines on the state object, which calls back through a set of
 * prompt functions when it needs a dialog or a toast. The state's `changed` signal redraws the
 * controls, while a change of language or of the signed-in state also renews the filters, cards
 * and list options. The list's look is rebuilt as a whole by one method, so the controls it refers
 * to must be created before its first call.
 */
#include "screens/sales/customer_records_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "models/sales.h"
#include "screens/sales/activity_entry.h"
#include "screens/sales/activity_log_view.h"
#include "screens/sales/customer_records_state.h"
#include "screens/sales/delivery_form_view.h"
#include "screens/sales/order_form_view.h"
#include "screens/sales/record_cells.h"
#include "screens/sales/record_detail_view.h"
#include "screens/sales/request_form_view.h"
#include "screens/sales/transaction_form_view.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/record_format.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/pickers/date_picker.h"
#include "widgets/pickers/pickers.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/segmented_switch.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/stat_cards_bar.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

#define L QStringLiteral

// The dialogs of the page's actions, over the page while it exists.

[[nodiscard]] QCoro::Task<std::optional<QString>> askConfiguredStatus(QPointer<QWidget> context, QList<QJsonObject> statuses)
{
    // The page may be gone by the time the state asks. A missing page gives the same answer as a
    // cancelled dialog, so the caller needs no separate case.
    if (!context)
        co_return std::nullopt;
    QList<ColouredOption> options;
    for (const QJsonObject& status : statuses) {
        const QString name = asString(status.value(L("status_name")));
        // A status without a name shows a dash, and one whose colour cannot be parsed takes the
        // accent. The key is the id as text: a status with id 7 and no name becomes a dash with
        // the key "7", which is what the dialog returns when it is picked.
        options.append({name.isEmpty() ? L("—") : name,
                        parseHexColor(asString(status.value(L("color")))).value_or(T::accent()),
                        QString::number(asInt(status.value(L("id"))))});
    }
    QCoro::Task<std::optional<QString>> asking = pickColouredOption(context, i18n::tr(L("act.changeStatus")), options);
    co_return co_await std::move(asking);
}

// The counterpart for kinds without configured statuses: it returns one of the given keys instead
// of an id.
[[nodiscard]] QCoro::Task<std::optional<QString>> askStatus(QPointer<QWidget> context, QStringList keys)
{
    if (!context)
        co_return std::nullopt;
    QCoro::Task<std::optional<QString>> asking = pickStatus(context, i18n::tr(L("act.changeStatus")), keys);
    co_return co_await std::move(asking);
}

// A page that no longer exists counts as a refusal, so nothing is deleted without an answer.
[[nodiscard]] QCoro::Task<bool> askDelete(QPointer<QWidget> context, QString message)
{
    if (!context)
        co_return false;
    ConfirmOptions options;
    options.title = i18n::tr(L("common.deleteQuestion"));
    options.type = ConfirmType::danger;
    QCoro::Task<bool> asking =
        showAppConfirm(context, message, i18n::tr(L("common.delete")), i18n::tr(L("common.cancel")), options);
    co_return co_await std::move(asking);
}

// Opens the form that fits the kind, empty when there is no record, and returns whether it saved.
// The caller reloads the list only on true.
[[nodiscard]] QCoro::Task<bool> openKindForm(QPointer<QWidget> context, RecordKind kind, std::optional<QJsonObject> record)
{
    if (!context)
        co_return false;
    // Each case fills this with its own form's task, and one await after the switch serves them
    // all. The activity log returns before that, so it is not empty when dereferenced.
    std::optional<QCoro::Task<bool>> opening;
    switch (kind) {
    // Requests and orders are parsed into typed records first; deliveries and transactions hand
    // their form the JSON as it is.
    case RecordKind::requests: {
        std::optional<RequestRecord> request;
        if (record)
            request = RequestRecord::fromJson(*record);
        opening.emplace(openRequestForm(context, std::move(request)));
        break;
    }
    case RecordKind::orders: {
        std::optional<OrderRecord> order;
        if (record)
            order = OrderRecord::fromJson(*record);
        opening.emplace(openOrderForm(context, std::move(order)));
        break;
    }
    case RecordKind::deliveries: opening.emplace(openDeliveryForm(context, std::move(record))); break;
    case RecordKind::transactions: opening.emplace(openTransactionForm(context, std::move(record))); break;
    case RecordKind::activityLog: co_return false;
    }
    co_return co_await std::move(*opening);
}

[[nodiscard]] QCoro::Task<bool> askRefund(QPointer<QWidget> context, QJsonObject payment)
{
    if (!context)
        co_return false;
    QCoro::Task<bool> asking = showRefundDialog(context, std::move(payment));
    co_return co_await std::move(asking);
}

// Runs while the page is still being constructed, so it only stores the pointer. The lambdas hold
// it as a QPointer, which turns null when the page is destroyed, and each dialog function tests it
// before use.
RecordPrompts dialogsOver(QWidget* page)
{
    QPointer<QWidget> context(page);
    RecordPrompts prompts;
    prompts.pickConfiguredStatus = [context](QList<QJsonObject> statuses) {
        return askConfiguredStatus(context, std::move(statuses));
    };
    prompts.pickStatus = [context](QStringList keys) { return askStatus(context, std::move(keys)); };
    prompts.confirmDelete = [context](QString message) { return askDelete(context, std::move(message)); };
    prompts.openForm = [context](RecordKind kind, std::optional<QJsonObject> record) {
        return openKindForm(context, kind, std::move(record));
    };
    prompts.refund = [context](QJsonObject payment) { return askRefund(context, std::move(payment)); };
    // A toast has no answer to give, so without a page the text is simply dropped.
    prompts.toast = [context](QString text) {
        if (context)
            showSnackBar(context, text);
    };
    return prompts;
}

// Created without a text: renderControls sets it, at first and after each change of language.
// Auto-default is off so that Enter in a surrounding dialog does not press the button.
QPushButton* outlinedButton(const QString& icon, const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(icons::icon(icon, Token::accent), QString(), parent);
    button->setObjectName(objectName);
    button->setProperty("variant", L("outlined"));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

CustomerRecordsScreen::CustomerRecordsScreen(RecordKind kind, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_state(new CustomerRecordsState(kind, dialogsOver(this), this))
{
    setObjectName(L("customerRecordsScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    // Only one branch runs. The controls of the other stay null, and the later methods test for
    // null instead of asking for the kind again.
    if (kind == RecordKind::activityLog) {
        // Two icons, each named by its tool tip.
        m_viewSwitch = new SegmentedSwitch({QString(), QString()}, this);
        m_viewSwitch->setObjectName(L("activityViewSwitch"));
        m_viewSwitch->setIconNames({L("table_rows"), L("timeline")});
        // Index 0 is the table and index 1 the timeline; renderControls uses the same mapping in
        // the other direction.
        connect(m_viewSwitch, &SegmentedSwitch::currentChanged, this, [this](int index) { m_state->setTimeline(index == 1); });
        m_export = outlinedButton(L("download"), L("activityExport"), this);
        onPress(m_export, [this] { spawn(m_state->exportActivityLog()); });
    } else {
        m_create = new QPushButton(icons::icon(L("add"), QColor(kOnAccentRgb)), QString(), this);
        m_create->setObjectName(L("recordsCreate"));
        m_create->setProperty("variant", L("filled"));
        m_create->setAutoDefault(false);
        onPress(m_create, [this] { spawn(m_state->create()); });
        m_header = buildHeader();
    }
    // look() puts the buttons and the header into the options, so this must come after the
    // branches above.
    m_list = new EntityListView(m_state->list(), look(), this);
    column->addWidget(m_list);
    renderControls();

    connect(m_state, &CustomerRecordsState::changed, this, [this] {
        renderControls();
        // The log's row builder holds a copy of the timeline flag, so a switch of view needs new
        // options. For other kinds the signal means a new scheduled date, which alters the
        // controls and not the look.
        if (m_kind == RecordKind::activityLog)
            m_list->setOptions(look());
    });
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &CustomerRecordsScreen::relabel);
    // Rights and the company's users follow the signed-in state.
    connect(&AppState::instance(), &AppState::changed, this, &CustomerRecordsScreen::relabel);
}

// The statistics bar comes first. Only deliveries get the second row with the date filter, so for
// other kinds the chip and the clear button stay null.
QWidget* CustomerRecordsScreen::buildHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(L("recordsHeader"));
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new StatCardsBar(m_state->stats(), statSpecsOf(m_kind), header));
    if (m_kind != RecordKind::deliveries)
        return header;
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    m_dateChip = outlinedButton(L("calendar_today"), L("scheduledDateChip"), header);
    onPress(m_dateChip, [this] { spawn(pickScheduledDate()); });
    row->addWidget(m_dateChip);
    m_clearDate = new QToolButton(header);
    m_clearDate->setObjectName(L("scheduledDateClear"));
    m_clearDate->setIcon(icons::icon(L("close"), Token::muted));
    m_clearDate->setAutoRaise(true);
    // Clearing goes through the same setter as picking, so it also reloads the list; the button
    // then hides itself through `changed`.
    connect(m_clearDate, &QToolButton::clicked, this, [this] { m_state->setScheduledDate(std::nullopt); });
    row->addWidget(m_clearDate);
    row->addStretch(1);
    column->addLayout(row);
    return header;
}

// Builds a complete set of options at each call, with texts in the current language. The callbacks
// may be called after the screen is gone, so those that need it go through a QPointer and do
// nothing once it is null.
EntityListViewOptions CustomerRecordsScreen::look()
{
    QPointer<CustomerRecordsScreen> self(this);
    EntityListViewOptions options;
    options.title = i18n::tr(recordKindDef(m_kind).titleKey);
    const auto open = [self](const QJsonObject& row) {
        if (self)
            spawn(self->openDetail(row));
    };
    if (m_kind == RecordKind::activityLog) {
        // Copied by value: rows built from these options keep one layout until new options are
        // set.
        const bool timeline = m_state->timeline();
        options.headerActions = {m_viewSwitch, m_export};
        options.rowBuilder = [timeline, open](const QJsonObject& entry, QWidget* parent) {
            return activityRow(entry, timeline, parent, open);
        };
        // The timeline groups its entries and has no columns; the table has columns and opens an
        // entry on a row tap. Timeline rows get `open` from the row builder alone.
        if (timeline) {
            options.groupBy = [](const QJsonObject& entry) { return activityGroup(entry); };
        } else {
            options.columns = activityColumns();
            options.onRowTap = open;
        }
        return options;
    }
    // A copy, so that the row builder does not have to reach into the screen.
    const RecordKind kind = m_kind;
    const RowMenuOpener openMenu = [self](const QJsonObject& row, QPoint at) {
        if (self)
            self->openRowMenu(row, at);
    };
    options.headerActions = {m_create};
    options.header = m_header;
    options.columns = recordColumns(kind, openMenu);
    options.rowBuilder = [kind, openMenu, open](const QJsonObject& row, QWidget* parent) {
        return recordRow(kind, row, parent, openMenu, open);
    };
    options.onRowTap = open;
    return options;
}

// Brings the existing controls in line with the state, the language and the user's rights. It can
// run at any time after construction, as it only sets values and creates nothing.
void CustomerRecordsScreen::renderControls()
{
    if (m_create) {
        m_create->setText(i18n::tr(createLabelKeyOf(m_kind)));
        // Asked anew at each call, so the button appears or disappears when the signed-in user's
        // rights change.
        m_create->setVisible(AppState::instance().can(createPermissionOf(m_kind)));
    }
    if (m_dateChip) {
        const std::optional<QString>& day = m_state->scheduledDate();
        // The chosen day is shown as stored, in ISO form; without one the chip names the filter.
        m_dateChip->setText(day ? *day : i18n::tr(L("deliv.scheduledDate")));
        m_clearDate->setVisible(day.has_value());
        m_clearDate->setToolTip(i18n::tr(L("deliv.clearDate")));
    }
    if (m_viewSwitch) {
        // Without the blocker, setting the index would emit currentChanged and come back to the
        // state as if the user had switched.
        const QSignalBlocker blocker(m_viewSwitch);
        m_viewSwitch->setCurrentIndex(m_state->timeline() ? 1 : 0);
        m_viewSwitch->setToolTips({i18n::tr(L("actl.table")), i18n::tr(L("actl.timeline"))});
        m_viewSwitch->setToolTip(i18n::tr(m_state->timeline() ? L("actl.timeline") : L("actl.table")));
    }
    if (m_export)
        m_export->setText(i18n::tr(L("common.export")));
}

// The state renews its translated filters first, then the cards, the controls and the list's look
// follow.
void CustomerRecordsScreen::relabel()
{
    m_state->relabel();
    if (m_header) {
        // The bar is not kept as a member, so it is looked up in the header. The activity log has
        // no header and skips this.
        if (auto* stats = m_header->findChild<StatCardsBar*>())
            stats->setCards(statSpecsOf(m_kind));
    }
    renderControls();
    m_list->setOptions(look());
}

// The rights are read when the menu opens, so the items match the user's rights at that moment.
// The menu deletes itself on closing.
void CustomerRecordsScreen::openRowMenu(const QJsonObject& row, QPoint globalPos)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(L("recordRowMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString label = rowLabelOf(m_kind, row);
    for (const RowMenuItem& item : rowMenuItems(m_kind, row, RecordRights::of(m_kind))) {
        QAction* action = menu->addAction(i18n::tr(item.textKey));
        // The untranslated key identifies an item in whatever language its text is shown.
        action->setData(item.textKey);
        const RowMenuAction chosen = item.action;
        // popup() returns at once and the choice comes later, so the row and its label are
        // captured as copies.
        onPress(action, this, [this, chosen, row, label] {
            switch (chosen) {
            case RowMenuAction::view: spawn(openDetail(row)); break;
            case RowMenuAction::edit: spawn(m_state->edit(row)); break;
            case RowMenuAction::status: spawn(m_state->changeStatus(row)); break;
            case RowMenuAction::convert: spawn(m_state->convert(row)); break;
            case RowMenuAction::refund: spawn(m_state->refund(row)); break;
            case RowMenuAction::remove: spawn(m_state->remove(row, label)); break;
            }
        });
    }
    menu->popup(globalPos);
}

// Takes the row by value, because a reference could dangle while the coroutine waits. An activity
// entry leads to the record it names, and one that names none opens nothing.
QCoro::Task<> CustomerRecordsScreen::openDetail(QJsonObject row)
{
    if (m_kind == RecordKind::activityLog) {
        const std::optional<ActivityTarget> target = activityTarget(row);
        if (!target)
            co_return;
        QCoro::Task<> showing = openRecordDetail(this, target->segment, target->id, target->title);
        co_await std::move(showing);
        co_return;
    }
    QCoro::Task<> showing =
        openRecordDetail(this, recordKindDef(m_kind).base, asInt(row.value(L("id"))), recordNumberOf(m_kind, row));
    co_await std::move(showing);
}

QCoro::Task<> CustomerRecordsScreen::pickScheduledDate()
{
    QPointer<CustomerRecordsScreen> self(this);
    const int year = QDate::currentDate().year();
    DatePickerOptions options;
    // From 1 January three years back to 1 January three years ahead: in 2030 that is the start of
    // 2027 to the start of 2033.
    options.firstDate = QDate(year - 3, 1, 1);
    options.lastDate = QDate(year + 3, 1, 1);
    const std::optional<QString>& chosen = m_state->scheduledDate();
    // With no day chosen, or one that cannot be parsed, the picker opens on today.
    const QDate current = chosen ? QDate::fromString(*chosen, Qt::ISODate) : QDate();
    options.initialDate = current.isValid() ? current : QDate::currentDate();
    QCoro::Task<std::optional<QDate>> picking = orvo::pickDate(this, options);
    const std::optional<QDate> day = co_await std::move(picking);
    // Cancelling keeps the present filter; only the clear button removes it. The screen may also
    // have been closed while the picker was open.
    if (!self || !day)
        co_return;
    m_state->setScheduledDate(day->toString(Qt::ISODate));
}

}  // namespace orvo
