/*
 * Draws the rules page: look() describes the table columns and the narrow rows, and both take
 * their buttons from rowActions(). A press spawns a coroutine of the screen or of
 * AutomationsState, which does the work and refreshes the list. Row callbacks hold the screen
 * through a QPointer, since they can outlive it, and test it before use. Rights and the running
 * rule are read while drawing, so a change of either shows only once the rows are drawn again.
 */
#include "screens/automation/automations_screen.h"

#include "i18n/automation_table.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/automation/automation_detail_sheet.h"
#include "screens/automation/automation_record.h"
#include "screens/automation/automation_templates.h"
#include "screens/automation/automation_ui.h"
#include "screens/automation/automations_state.h"
#include "screens/automation/outlined_icon_button.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/table_columns.h"
#include "widgets/layout/narrow_move.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/clamp_text.h"
#include "widgets/views/follow_rights.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

// Shared by the table cells and the narrow title, so a name is cut at the same length in both
// layouts.
constexpr int kClampChars = 40;

// Stands in for AutomationsState::create() once the state is gone: the submit callback in
// aiCreate() must return a task in both branches.
[[nodiscard]] QCoro::Task<bool> notCreated() { co_return false; }

struct Rights {
    bool edit = false;
    bool remove = false;
    bool create = false;

    // The braces fill the fields by position, so the order here has to follow the declarations:
    // edit, remove, create.
    static Rights now()
    {
        const AppState& app = AppState::instance();
        return {app.can(kAutomationsEdit), app.can(kAutomationsDelete), app.can(kAutomationsCreate)};
    }
};

// Gives an empty text when the rule has no readable next_run_at; joined() then drops the part in a
// narrow row, and the table's date cell stays blank.
QString nextRun(const QJsonObject& rule)
{
    const std::optional<QDateTime> at = asDate(rule.value(QStringLiteral("next_run_at")));
    return at ? QStringLiteral("→ ") + i18n::fmtShortDateTime(*at) : QString();
}

// The non-empty parts joined by " · ".
QString joined(const QStringList& parts)
{
    // Empty parts go before the join, so no separator is left dangling: "A", "" and "B" give "A ·
    // B", and only empty parts give an empty text.
    QStringList kept;
    for (const QString& part : parts)
        if (!part.isEmpty())
            kept.append(part);
    return kept.join(QStringLiteral(" · "));
}

QString triggerParts(const QJsonObject& rule)
{
    return joined({autTriggerTypeLabel(asString(rule.value(QStringLiteral("trigger_type")))),
                   asString(rule.value(QStringLiteral("trigger_event")))});
}

// A long text is cut with the kit's bold "…"; a tap on it shows the whole text in a dialog.
TableCell clampedCell(const QString& text, bool bold)
{
    TableCell cell = TableCell::clamped(text, kClampChars, kClampWordReach);
    cell.bold = bold;
    return cell;
}

// The run button of a row: while a run is under way, the running row's shows it (an hourglass,
// "Running…") and the others' are muted; a tap on either says a run is under way.
CellAction runAction(const QJsonObject& rule, QPointer<AutomationsScreen> screen)
{
    // With the screen gone this counts as no run under way, and the button gets its normal look.
    const std::optional<qint64> running = screen ? screen->state()->runningId() : std::nullopt;
    // The handler is the same in all three looks. The button is never disabled here, because
    // AutomationsState::run() itself turns down a second run and tells the user why.
    const auto onTap = [screen](const QJsonObject& row, QPoint) {
        if (screen)
            spawn(screen->state()->run(row));
    };
    // With rule 7 running, row 7 gets the hourglass, row 8 a muted bolt; with nothing running both
    // get the coloured bolt.
    if (running && *running == autRuleId(rule))
        return {QStringLiteral("hourglass_top"), i18n::auto2::tr2(QStringLiteral("a2.running")), onTap, QColor(0x14B8A6)};
    return {QStringLiteral("bolt"), i18n::tr(QStringLiteral("act.run")), onTap,
            running ? T::muted() : QColor(0x14B8A6)};
}

// The buttons of a row, as the table's cell actions; the narrow rows draw the same list.
QList<CellAction> rowActions(const QJsonObject& rule, const Rights& rights, QPointer<AutomationsScreen> screen)
{
    // The edit right brings three buttons (edit, pause or activate, run) and the delete right one
    // more, so a row has none, one, three or four.
    QList<CellAction> actions;
    if (rights.edit) {
        actions.append({QStringLiteral("edit"), i18n::tr(QStringLiteral("common.edit")),
                        [screen](const QJsonObject& row, QPoint) {
                            if (screen)
                                spawn(screen->openDetail(row));
                        },
                        T::accent()});
        // Icon, text and colour show the status a tap leads to, not the present one: an active
        // rule offers the pause sign, and any other status offers activation.
        const bool active = autRuleStatus(rule) == QLatin1String("active");
        actions.append({active ? QStringLiteral("pause_circle_outline") : QStringLiteral("play_circle_outline"),
                        i18n::tr(active ? QStringLiteral("auto.paused") : QStringLiteral("auto.active")),
                        [screen](const QJsonObject& row, QPoint) {
                            if (screen)
                                spawn(screen->state()->toggleStatus(row));
                        },
                        QColor(active ? kWarningRgb : kSuccessRgb)});
        actions.append(runAction(rule, screen));
    }
    if (rights.remove)
        actions.append({QStringLiteral("delete_outline"), i18n::tr(QStringLiteral("common.delete")),
                        [screen](const QJsonObject& row, QPoint) {
                            if (screen)
                                spawn(screen->state()->remove(row));
                        },
                        QColor(kErrorRgb)});
    // Set in one pass at the end, so a button added above gets the outline without setting it
    // itself.
    for (CellAction& action : actions)
        action.outlined = true;
    return actions;
}

// One button of a narrow row.
QToolButton* actionButton(const CellAction& action, const QJsonObject& row, QWidget* parent)
{
    auto* button = new OutlinedIconButton(action.icon, action.colour.value_or(T::muted()), action.toolTip, parent);
    button->setObjectName(QStringLiteral("rowAction_") + action.icon);
    // The press comes long after the caller's list of actions is gone, so the lambda keeps its own
    // copies of the handler and the row.
    const auto onTap = action.onTap;
    // A narrow row has no tap position to give; the handlers built in rowActions() ignore that
    // argument.
    onPress(button, [onTap, row] { onTap(row, QPoint()); });
    return button;
}

// A rule in the narrow layout: the bolt, the name and the trigger line; under them the status
// pill and the row's buttons, so the name keeps the whole width.
QWidget* ruleRow(const QJsonObject& rule, QWidget* parent, const Rights& rights, QPointer<AutomationsScreen> screen)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("automationRow"));
    auto* lines = new QVBoxLayout(row);
    lines->setContentsMargins(14, 10, 14, 10);
    lines->setSpacing(8);
    auto* line = new QHBoxLayout;
    line->setSpacing(12);
    auto* bolt = new QLabel(row);
    const bool active = autRuleStatus(rule) == QLatin1String("active");
    // The pixmap is painted in the colour of this moment, so a new status or theme colour appears
    // only when the row is built again.
    bolt->setPixmap(icons::pixmap(QStringLiteral("bolt"), active ? QColor(kSuccessRgb) : T::muted(), 22));
    line->addWidget(bolt);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new ClampText(autRuleName(rule), kClampChars, row);
    title->setObjectName(QStringLiteral("automationTitle"));
    title->setFont(ui::sizedFont(title->font(), 14, QFont::DemiBold));
    texts->addWidget(title);
    // Up to three parts: trigger, next run and run count. A rule without a planned run simply
    // shows a shorter line.
    auto* subtitle = new ElidedLabel(joined({triggerParts(rule), nextRun(rule), autRunCountText(rule)}),
                                     row);
    subtitle->setObjectName(QStringLiteral("automationSubtitle"));
    subtitle->setProperty("tone", QStringLiteral("muted"));
    subtitle->setFont(ui::sizedFont(subtitle->font(), 12.5));
    texts->addWidget(subtitle);
    // The stretch gives the texts all the width the bolt leaves.
    line->addLayout(texts, 1);
    lines->addLayout(line);
    auto* trailing = new QHBoxLayout;
    trailing->setSpacing(6);
    // The bolt's 22 plus the 12 of spacing beside it make 34, so the pill starts in line with the
    // title above.
    trailing->addSpacing(34);
    auto* pill = new Pill(autStatusPill(autRuleStatus(rule)), row);
    trailing->addWidget(pill);
    // Takes up the free width between pill and buttons, which keeps the buttons at the right edge.
    trailing->addStretch(1);
    for (const CellAction& action : rowActions(rule, rights, screen))
        trailing->addWidget(actionButton(action, rule, row));
    lines->addLayout(trailing);
    // Too narrow for the pill beside the buttons, it goes under the trigger line, in every row of
    // the list alike.
    auto* move = new NarrowMove(row, pill, texts, texts->count());
    // A row built without a parent has no list to join.
    if (parent)
        move->joinList(parent);
    return row;
}

// The rights are read each time a row or a cell is drawn, so the rows follow a change of them.
EntityListViewOptions look(QPointer<AutomationsScreen> screen, QList<QWidget*> headerActions)
{
    // Used both to build the list and to relabel it, so every caption is looked up here anew and
    // none is kept from an earlier language.
    EntityListViewOptions options;
    options.title = i18n::tr(QStringLiteral("nav.automation.tasks"));
    options.rowBuilder = [screen](const QJsonObject& rule, QWidget* parent) {
        return ruleRow(rule, parent, Rights::now(), screen);
    };
    TableColumnDef status;
    status.label = i18n::tr(QStringLiteral("common.status"));
    status.cell = [](const QJsonObject& rule) {
        // Label and colour come from the same autStatusPill() the narrow row uses, so both layouts
        // show a status alike.
        const PillStyle style = autStatusPill(autRuleStatus(rule));
        TableCell cell(style.label);
        cell.pill = style.colour;
        return cell;
    };
    TableColumnDef runs = columns::text(i18n::tr(QStringLiteral("nav.automation.runs")), autRunCountText);
    runs.numeric = true;
    TableColumnDef name;
    name.label = i18n::tr(QStringLiteral("common.name"));
    name.cell = [](const QJsonObject& rule) { return clampedCell(autRuleName(rule), true); };
    TableColumnDef type;
    type.label = i18n::tr(QStringLiteral("common.type"));
    type.cell = [](const QJsonObject& rule) { return clampedCell(triggerParts(rule), false); };
    // This list fixes the order on screen, not the order of the definitions above: name, type,
    // next run, runs, status, and the buttons last.
    options.columns = {name.withWidth(260), type.withWidth(220),
                       columns::text(i18n::tr(QStringLiteral("common.date")), nextRun, columns::Tone::muted), runs,
                       status};
    TableColumnDef actions = columns::actions(
        [screen](const QJsonObject& rule) { return rowActions(rule, Rights::now(), screen); }, 4);
    actions.label = i18n::tr(QStringLiteral("common.actions"));
    options.columns.append(actions);
    // A tap on the row opens the same sheet as the edit button, but does not depend on the edit
    // right.
    options.onRowTap = [screen](const QJsonObject& rule) {
        if (screen)
            spawn(screen->openDetail(rule));
    };
    options.headerActions = std::move(headerActions);
    return options;
}

}  // namespace

// The state comes first, because the list view is built on the state's list. Both have the screen
// as parent and go with it.
AutomationsScreen::AutomationsScreen(QWidget* parent)
    : QWidget(parent), m_state(new AutomationsState(autDialogs(this), this))
{
    setObjectName(QStringLiteral("automationsScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* create = new QPushButton(icons::icon(QStringLiteral("auto_awesome"), QColor(kOnAccentRgb)),
                                   i18n::tr(QStringLiteral("auto.aiCreate")));
    create->setObjectName(QStringLiteral("automationsAiCreate"));
    create->setProperty("variant", QStringLiteral("filled"));
    create->setAutoDefault(false);
    onPress(create, [this] { spawn(aiCreate()); });
    // The button's visibility is tied to the create right here, apart from the row buttons, which
    // check their rights on drawing.
    showByRight(create, kAutomationsCreate);
    m_list = new EntityListView(m_state->list(), look(this, {create}), this);
    column->addWidget(m_list);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &AutomationsScreen::relabel);
    // runAction() reads the running id only while a row is drawn, so without this the hourglass
    // would neither appear nor go away.
    connect(m_state, &AutomationsState::runningChanged, m_list, &EntityListView::redrawRows);
}

void AutomationsScreen::relabel()
{
    // Passes no header buttons, as the create button already exists; it is found by its object
    // name below and only gets a new text. Renaming it in the constructor alone would leave it in
    // the old language.
    m_list->relabelFrom(look(this, {}));
    if (auto* create = findChild<QPushButton*>(QStringLiteral("automationsAiCreate")))
        create->setText(i18n::tr(QStringLiteral("auto.aiCreate")));
}

// Takes the row by value: the coroutine goes on after the caller has returned, when a reference
// could be dangling.
QCoro::Task<> AutomationsScreen::openDetail(QJsonObject row)
{
    QPointer<AutomationsScreen> self(this);
    const qint64 id = autRuleId(row);
    ModalOptions options;
    options.fillHeight = true;
    options.showCloseButton = false;
    // The builder captures just the id, so the sheet does not depend on this row or on the
    // screen's members.
    QCoro::Task<std::any> showing =
        showAppModalAny(this, [id](ModalLayer&) -> QWidget* { return new AutomationDetailSheet(id); }, options);
    co_await std::move(showing);
    // The page may be destroyed while the sheet is open; from here on m_state may be touched only
    // if it still exists.
    if (!self)
        co_return;
    QCoro::Task<> refreshing = m_state->list()->refresh();
    co_await std::move(refreshing);
}

QCoro::Task<> AutomationsScreen::aiCreate()
{
    QPointer<AutomationsScreen> self(this);
    QPointer<AutomationsState> state(m_state);
    // Not a coroutine itself: it hands on the task of create(), so nothing in that task relies on
    // the lambda's captures. The state is held weakly, since the sheet may submit after the page
    // is gone.
    AiCreateSubmit submit = [state](QString prompt) -> QCoro::Task<bool> {
        return state ? state->create(std::move(prompt)) : notCreated();
    };
    QCoro::Task<std::optional<QString>> showing =
        showAiCreateSheet(this, autTemplateGroups(), kAutTemplatePrefix, submit, i18n::tr(QStringLiteral("auto.aiCreate")));
    const std::optional<QString> created = co_await std::move(showing);
    // No value means that no rule was made, so there is nothing to refresh or announce.
    if (!self || !created)
        co_return;
    QCoro::Task<> telling = m_state->created();
    co_await std::move(telling);
}

}  // namespace orvo
