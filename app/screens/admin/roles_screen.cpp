/*
 * Shows the company's roles as a list and runs what can be started from it: a role's details, its
 * removal, the editor and the templates sheet. Each of these is a coroutine that first asks
 * `m_flows` for a ticket and stops when it gets none. The ticket lives in the coroutine until that
 * ends, so a second press cannot start the same flow again. After a wait a coroutine checks
 * through a QPointer that the page still exists before it touches a member. The templates flow
 * runs on into the editor's, which reloads the list after a save.
 */
#include "screens/admin/roles_screen.h"

#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/admin/role_form_screen.h"
#include "screens/admin/role_sheets.h"
#include "screens/admin/roles_state.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/flow_guard.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/table_columns.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/flow_trigger.h"
#include "widgets/views/follow_rights.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

QString orDash(const QString& text) { return text.isEmpty() ? L("—") : text; }

// A role without a template name gets the muted "custom" pill, so the column is never blank.
TableCell templateBadge(const QJsonObject& row)
{
    const QString name = asString(row.value(L("template_name")));
    TableCell cell = name.isEmpty() ? TableCell::pillOf(i18n::tr(L("role.custom")), T::muted())
                                    : TableCell::pillOf(name, T::accent());
    cell.pillDot = false;
    return cell;
}

// A date that is absent or cannot be read gives a dash; the creator's name goes on the second line
// either way.
TableCell createdCell(const QJsonObject& row)
{
    const std::optional<QDateTime> at = asDate(row.value(L("created_at")));
    TableCell cell(at ? i18n::fmtDate(*at) : L("—"));
    cell.secondary = asString(row.value(L("created_by_name")));
    return cell;
}

}  // namespace

// The order matters: `m_flows` must exist before the buttons are bound to it, and the buttons
// before the list, which takes them as its header actions.
RolesScreen::RolesScreen(QWidget* parent) : QWidget(parent), m_state(new RolesState(this)), m_flows(new FlowGuard(this))
{
    setObjectName(L("rolesScreen"));
    m_templates = new QPushButton(icons::icon(L("grid_view"), Token::accent), i18n::tr(L("role.templates")));
    m_templates->setObjectName(L("roleTemplatesButton"));
    m_templates->setProperty("variant", L("outlined"));
    onPress(m_templates, [this] { spawn(showTemplates()); });
    m_newRole = new QPushButton(icons::icon(L("add"), QColor(kOnAccentRgb)), i18n::tr(L("act.newRole")));
    m_newRole->setObjectName(L("newRoleButton"));
    onPress(m_newRole, [this] { spawn(openForm(std::nullopt, std::nullopt)); });
    // The names must match those that showTemplates and openForm begin with, or the buttons would
    // be bound to flows that nothing starts.
    bindToFlow(m_flows, FlowGuard::key(u"templates"), m_templates);
    bindToFlow(m_flows, FlowGuard::key(u"form"), m_newRole);
    showByRight(m_templates, L("roles.create"));
    showByRight(m_newRole, L("roles.create"));

    EntityListViewOptions look = columnsAndRows();
    // Set here and not in columnsAndRows, because relabel calls that again for texts alone while
    // the buttons live on.
    look.headerActions = {m_templates, m_newRole};
    m_list = new EntityListView(m_state->list(), std::move(look), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &RolesScreen::relabel);
}

// The same actions for every row, since the row passed in is not used; each callback gets its row
// when it is tapped. The rights are read at each call, so an answer holds for the moment it was
// built. Viewing needs no right here. The callbacks hold a QPointer because they may outlive the
// page.
QList<CellAction> RolesScreen::rowActions(const QJsonObject&)
{
    QPointer<RolesScreen> self(this);
    const AppState& app = AppState::instance();
    QList<CellAction> actions{{L("visibility"), i18n::tr(L("common.view")), [self](const QJsonObject& row, QPoint) {
                                   if (self)
                                       spawn(self->view(row));
                               }, std::nullopt}};
    if (app.can(L("roles.edit")))
        actions.append({L("edit"), i18n::tr(L("common.edit")), [self](const QJsonObject& row, QPoint) {
                            if (self)
                                spawn(self->openForm(asInt(row.value(L("id"))), std::nullopt));
                        }, std::nullopt});
    if (app.can(L("roles.delete")))
        actions.append({L("delete"), i18n::tr(L("common.delete")), [self](const QJsonObject& row, QPoint) {
                            if (self)
                                spawn(self->remove(row));
                        }, QColor(kErrorRgb)});
    return actions;
}

// Runs at construction and again at each language change, so it should do nothing but describe the
// list: every text is translated anew, and a side effect would happen again.
EntityListViewOptions RolesScreen::columnsAndRows()
{
    EntityListViewOptions look;
    look.title = i18n::tr(L("nav.company.roles"));
    using namespace columns;
    TableColumnDef name;
    name.label = i18n::tr(L("role.name"));
    name.cell = [](const QJsonObject& row) {
        TableCell cell(orDash(roles::roleName(row)));
        cell.bold = true;
        cell.secondary = asString(row.value(L("role_key")));
        return cell;
    };
    TableColumnDef badge;
    badge.label = i18n::tr(L("role.template"));
    badge.cell = templateBadge;
    TableColumnDef created;
    created.label = i18n::tr(L("role.created"));
    created.cell = createdCell;
    look.columns = {
        name,
        badge,
        text(i18n::tr(L("role.users")), [](const QJsonObject& r) { return QString::number(roles::usersCount(r)); }),
        text(i18n::tr(L("role.permissions")), [](const QJsonObject& r) { return QString::number(roles::permissionsCount(r)); }),
        created,
        columns::actions([this](const QJsonObject& row) { return rowActions(row); }, 3),
    };
    // Index 5 is the actions column, the sixth entry of the list above. A column added or removed
    // before it shifts the index, and the label would land on another column or past the end.
    look.columns[5].label = i18n::tr(L("common.actions"));
    look.onRowTap = [this](const QJsonObject& row) { spawn(view(row)); };
    look.rowBuilder = [this](const QJsonObject& r, QWidget* host) -> QWidget* {
        auto* row = new QWidget(host);
        row->setObjectName(L("roleRow"));
        auto* line = new QHBoxLayout(row);
        auto* glyph = new QLabel(row);
        icons::bindLabel(glyph, L("shield"), Token::accent, 22);
        line->addWidget(glyph);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* title = new ElidedLabel(orDash(roles::roleName(r)), row);
        title->setFont(ui::sizedFont(title->font(), 14, QFont::DemiBold));
        auto* subtitle = new ElidedLabel(roles::rowSubtitle(r), row);
        subtitle->setProperty("tone", L("muted"));
        // Narrow, the counts go under the key rather than out of sight.
        subtitle->setMaxLines(2);
        texts->addWidget(title);
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        for (const CellAction& action : rowActions(r)) {
            auto* button = new QToolButton(row);
            button->setIcon(icons::icon(action.icon, action.colour.value_or(T::muted())));
            button->setAutoRaise(true);
            button->setToolTip(action.toolTip);
            button->setAccessibleName(action.toolTip);
            const auto tap = action.onTap;
            // The handler keeps its own copies of the callback and the role: `action` ends with
            // this loop and `r` is only a reference for the length of the builder's call. The
            // point handed on is the button's top left corner on the screen.
            onPress(button, [tap, r, button] { tap(r, button->mapToGlobal(QPoint())); });
            line->addWidget(button);
        }
        return row;
    };
    return look;
}

// The list takes its new texts from a fresh description; the two header buttons are not part of
// that and are set by hand.
void RolesScreen::relabel()
{
    m_list->relabelFrom(columnsAndRows());
    m_templates->setText(i18n::tr(L("role.templates")));
    m_newRole->setText(i18n::tr(L("act.newRole")));
}

// `row` is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the first wait. A failed read needs no handling here, since
// RolesState::loadDetail then answers from the row itself.
QCoro::Task<> RolesScreen::view(QJsonObject row)
{
    // From the press, through the detail's read, until its sheet closes.
    const FlowTicket flow = m_flows->begin(FlowGuard::key(u"view", row.value(L("id")).toVariant()));
    if (!flow)
        co_return;
    QPointer<RolesScreen> self(this);
    QCoro::Task<roles::RoleDetail> call = RolesState::loadDetail(row);
    const roles::RoleDetail detail = co_await std::move(call);
    // The page may have been destroyed or left during the read. `self` is tested first, as
    // isVisible() must not be called on a destroyed page; a hidden one gets no sheet.
    if (!self || !isVisible())
        co_return;
    ModalBuilder builder = [detail](ModalLayer&) -> QWidget* { return new RoleDetailView(detail); };
    auto shown = showAppModal<bool>(this, std::move(builder));
    co_await std::move(shown);
}

QCoro::Task<> RolesScreen::remove(QJsonObject row)
{
    const FlowTicket flow = m_flows->begin(FlowGuard::key(u"delete", row.value(L("id")).toVariant()));
    if (!flow)
        co_return;
    QPointer<RolesScreen> self(this);
    ConfirmOptions options;
    options.title = i18n::tr(L("common.deleteQuestion"));
    options.type = ConfirmType::danger;
    auto ask = showAppConfirm(this, roles::roleName(row), i18n::tr(L("common.delete")), i18n::tr(L("common.cancel")), options);
    const bool confirmed = co_await std::move(ask);
    // Visibility is not asked here: once confirmed, the removal goes ahead even if the user has
    // moved to another page.
    if (!self || !confirmed)
        co_return;
    auto call = m_state->remove(asInt(row.value(L("id"))));
    const std::optional<QString> refusal = co_await std::move(call);
    // A returned text is the reason for a refusal, shown only while the page is on screen. Without
    // one the flow ends with no message of its own.
    if (self && refusal && isVisible())
        showSnackBar(this, *refusal);
}

QCoro::Task<> RolesScreen::openForm(std::optional<qint64> roleId, std::optional<qint64> templateId)
{
    // The key carries the role's id: the editors of roles 5 and 7 are separate flows, while a
    // second press for role 5 is turned away. New roles have no id and share one key, whether they
    // start from a template or not.
    const FlowTicket flow = m_flows->begin(FlowGuard::key(u"form", roleId ? QVariant(*roleId) : QVariant()));
    if (!flow)
        co_return;
    QPointer<RolesScreen> self(this);
    auto shown = openRoleForm(this, roleId, templateId);
    const bool saved = co_await std::move(shown);
    // Only a save reloads the list; an editor closed without one leaves the rows as they are.
    if (self && saved) {
        QCoro::Task<> reload = m_state->list()->refresh();
        co_await std::move(reload);
    }
}

// Awaits the editor at its end, so its ticket is held until the editor closes too, not just the
// sheet. The editor takes a ticket of its own, and if a new role is already being edited openForm
// returns at once.
QCoro::Task<> RolesScreen::showTemplates()
{
    const FlowTicket flow = m_flows->begin(FlowGuard::key(u"templates", QVariant()));
    if (!flow)
        co_return;
    QPointer<RolesScreen> self(this);
    QList<QJsonObject> templates;
    // Unlike the read of a role's details, this one passes a failure on, because there is no row
    // to fall back to. The sheet is then not opened.
    try {
        QCoro::Task<QList<QJsonObject>> call = RolesState::loadTemplates();
        templates = co_await std::move(call);
    } catch (const ApiException& failure) {
        if (self && isVisible())
            showSnackBar(this, failure.error());
        co_return;
    }
    if (!self || !isVisible())
        co_return;
    ModalBuilder builder = [templates](ModalLayer&) -> QWidget* { return new RoleTemplatesView(templates); };
    auto shown = showAppModal<qint64>(this, std::move(builder));
    const std::optional<qint64> chosen = co_await std::move(shown);
    // No id means the sheet was closed without a choice, and the flow ends there.
    if (!self || !chosen || !isVisible())
        co_return;
    QCoro::Task<> opening = openForm(std::nullopt, chosen);
    co_await std::move(opening);
}

}  // namespace orvo
