/*
 * Builds the reports page: one EntityListView over the list held by ReportsState, with a create
 * button in the header and view, edit and delete buttons in the rows. Presses and taps pass
 * through spawn into coroutines of the screen or of its state, which talk to the server and reload
 * the list. The coroutines that show a sheet hold the screen by QPointer and test it after the
 * wait, since the page may be destroyed while the sheet is open. A change of language runs
 * relabel, which builds the same options again for the existing view.
 */
#include "screens/reports/reports_screen.h"

#include "i18n/automation_table.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/reports/report_ai_edit.h"
#include "screens/reports/report_detail_sheet.h"
#include "screens/reports/report_templates.h"
#include "screens/reports/reports_state.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/table_columns.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/clamp_text.h"
#include "widgets/views/follow_rights.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/status_pills.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

using i18n::auto2::tr2;

// The longest summary, in characters, that the Type cell shows before it is clamped.
constexpr int kSummaryChars = 60;

// Stands in for ReportsState::create when the state is gone. It is a coroutine so that both
// branches of the conditional in aiCreate have the type Task<bool>.
[[nodiscard]] QCoro::Task<bool> notCreated() { co_return false; }

// The row's buttons; the rights are read each time the cells are drawn.
QList<CellAction> rowActions(QPointer<ReportsScreen> screen)
{
    const AppState& app = AppState::instance();
    QList<CellAction> actions;
    actions.append({QStringLiteral("visibility"), i18n::tr(QStringLiteral("common.view")),
                    [screen](const QJsonObject& row, QPoint) {
                        // The action is kept and runs long after this function has returned, so it
                        // holds the screen weakly: a press that arrives after the page is gone
                        // does nothing.
                        if (screen)
                            spawn(screen->openDetail(reports::reportId(row)));
                    },
                    QColor(0x14B8A6)});
    // Without the right the button is left out, not disabled, so a row has between one and three
    // buttons.
    if (app.can(QStringLiteral("reports.edit")))
        actions.append({QStringLiteral("auto_awesome"), tr2(QStringLiteral("a2.aiEdit")),
                        [screen](const QJsonObject& row, QPoint) {
                            if (screen)
                                spawn(screen->openAiEditRow(row));
                        },
                        T::accent()});
    if (app.can(QStringLiteral("reports.delete")))
        actions.append({QStringLiteral("delete_outline"), i18n::tr(QStringLiteral("common.delete")),
                        [screen](const QJsonObject& row, QPoint) {
                            // Deleting needs no sheet of the screen, so it goes straight to the
                            // state, which asks, deletes and reports a refusal.
                            if (screen)
                                spawn(screen->state()->removeRow(row));
                        },
                        QColor(kErrorRgb)});
    for (CellAction& action : actions)
        action.outlined = true;
    return actions;
}

// A report in the narrow layout: the chart icon, the name over its line, the status pill.
QWidget* reportRow(const QJsonObject& report, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("reportRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(14, 10, 14, 10);
    line->setSpacing(12);
    auto* icon = new QLabel(row);
    icons::bindLabel(icon, QStringLiteral("bar_chart"), Token::muted, 20);
    icon->setFixedSize(20, 20);
    line->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new ElidedLabel(reports::reportName(report), row);
    title->setObjectName(QStringLiteral("reportTitle"));
    title->setFont(ui::sizedFont(title->font(), 14, QFont::DemiBold));
    texts->addWidget(title);
    auto* subtitle = new ElidedLabel(reports::narrowSubtitle(report), row);
    subtitle->setObjectName(QStringLiteral("reportSubtitle"));
    subtitle->setProperty("tone", QStringLiteral("muted"));
    subtitle->setFont(ui::sizedFont(subtitle->font(), 12.5));
    texts->addWidget(subtitle);
    // The stretch gives the texts all the width that the icon and the pill leave, so a long name
    // is elided instead of pushing the pill out.
    line->addLayout(texts, 1);
    line->addWidget(statusPill(reports::reportStatus(report), reports::reportStatusLabel(report), row));
    return row;
}

// The constructor and relabel both take their options from here, so a label added here is
// translated again on a change of language without further work.
EntityListViewOptions look(QPointer<ReportsScreen> screen, QList<QWidget*> headerActions)
{
    EntityListViewOptions options;
    options.title = i18n::tr(QStringLiteral("nav.automation.reports"));
    options.rowBuilder = [](const QJsonObject& report, QWidget* parent) { return reportRow(report, parent); };
    TableColumnDef name = columns::text(i18n::tr(QStringLiteral("common.name")), reports::reportName, columns::Tone::bold);
    TableColumnDef type;
    type.label = i18n::tr(QStringLiteral("common.type"));
    type.cell = [](const QJsonObject& report) {
        // The full summary goes in and the cell does the cutting, so rowSummary stays free of
        // layout limits.
        return TableCell::clamped(reports::rowSummary(report), kSummaryChars, kClampWordReach);
    };
    TableColumnDef status;
    status.label = i18n::tr(QStringLiteral("common.status"));
    status.cell = [](const QJsonObject& report) {
        return TableCell::pillOf(statusPillStyle(reports::reportStatus(report), reports::reportStatusLabel(report)));
    };
    TableColumnDef actions = columns::actions([screen](const QJsonObject&) { return rowActions(screen); }, 3);
    actions.label = i18n::tr(QStringLiteral("common.actions"));
    options.columns = {name.withShare(1), type.withWidth(360), status, actions};
    // A tap on the row does the same as its view button, so the detail sheet can be reached
    // without the actions column.
    options.onRowTap = [screen](const QJsonObject& report) {
        if (screen)
            spawn(screen->openDetail(reports::reportId(report)));
    };
    options.headerActions = std::move(headerActions);
    return options;
}

}  // namespace

// The state is made in the initialiser list because the list view below is built on
// m_state->list(). Both are children of the screen and are destroyed with it.
ReportsScreen::ReportsScreen(QWidget* parent) : QWidget(parent), m_state(new ReportsState(appPrompts(this), this))
{
    setObjectName(QStringLiteral("reportsScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* create = new QPushButton(icons::icon(QStringLiteral("auto_awesome"), QColor(kOnAccentRgb)),
                                   tr2(QStringLiteral("a2.newReport")));
    // relabel finds the button by this object name, so the two strings must stay equal.
    create->setObjectName(QStringLiteral("reportsCreate"));
    create->setProperty("variant", QStringLiteral("filled"));
    create->setAutoDefault(false);
    onPress(create, [this] { spawn(aiCreate()); });
    showByRight(create, QStringLiteral("reports.create"));
    m_list = new EntityListView(m_state->list(), look(this, {create}), this);
    column->addWidget(m_list);
    // With the screen as the receiver, Qt drops the connection when the screen is destroyed,
    // although the L10n instance lives on.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &ReportsScreen::relabel);
}

void ReportsScreen::relabel()
{
    // No header actions are passed because the button from the constructor is still in use; its
    // text is renewed separately below.
    m_list->relabelFrom(look(this, {}));
    if (auto* create = findChild<QPushButton*>(QStringLiteral("reportsCreate")))
        create->setText(tr2(QStringLiteral("a2.newReport")));
}

QCoro::Task<> ReportsScreen::openDetail(qint64 reportId)
{
    QPointer<ReportsScreen> self(this);
    ModalOptions options;
    options.fillHeight = true;
    options.showCloseButton = false;
    QCoro::Task<std::any> showing =
        showAppModalAny(this, [reportId](ModalLayer&) -> QWidget* { return new ReportDetailSheet(reportId); }, options);
    co_await std::move(showing);
    // The sheet stays open for as long as the user likes and the screen may be destroyed
    // meanwhile. m_state is a member, so it must not be read before this test.
    if (!self)
        co_return;
    QCoro::Task<> reloading = m_state->reload();
    co_await std::move(reloading);
}

QCoro::Task<> ReportsScreen::aiCreate()
{
    QPointer<ReportsScreen> self(this);
    // The submit callback gets its own weak pointer to the state, because the sheet calls it at a
    // time when the screen may no longer exist.
    QPointer<ReportsState> state(m_state);
    AiCreateSubmit submit = [state](QString prompt) -> QCoro::Task<bool> {
        // The lambda is a plain function that hands on the task of create and is not a coroutine
        // itself. With a co_await in here, its capture would have to outlive the wait.
        return state ? state->create(std::move(prompt)) : notCreated();
    };
    QCoro::Task<std::optional<QString>> showing = showAiCreateSheet(
        this, reports::reportTemplateGroups(), QStringLiteral("rpt"), submit, tr2(QStringLiteral("a2.newReport")));
    const std::optional<QString> created = co_await std::move(showing);
    // An empty result means that no report was made, so the list is neither reloaded nor is "Done"
    // shown.
    if (!self || !created)
        co_return;
    QCoro::Task<> telling = m_state->created();
    co_await std::move(telling);
}

// The row is taken by value so that the coroutine's frame keeps its own copy while the chat is
// open, whatever happens to the caller's row.
QCoro::Task<> ReportsScreen::openAiEditRow(QJsonObject row)
{
    QPointer<ReportsScreen> self(this);
    // The name is read directly and not through reportName, so the dash that a row shows for a
    // missing name is not passed to the chat as a name.
    QCoro::Task<> chatting =
        reports::showReportAiEdit(this, reports::reportId(row), asString(row.value(QStringLiteral("name"))));
    co_await std::move(chatting);
    // The chat gives no result to look at, so the list reloads after it even if nothing was
    // changed.
    if (!self)
        co_return;
    QCoro::Task<> reloading = m_state->reload();
    co_await std::move(reloading);
}

}  // namespace orvo
