// The cards of an automation rule, as the rule's detail sheet will hold them, for rules of the
// stand-in. The condition: told in sentences over the field mapper; the birthday rule names a
// column the company never fills; the gift rule names columns also inside a literal and comments
// (only the real ones are listed), shown with its SQL open, with a field remapped and with the
// confirmation of the new SQL. The schedule panels of every frequency, the action cards of every
// kind with their placeholders, and a rule's recent runs opened. Then the execution log.

#include "screens.h"

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/automation_table.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/automation/action_card_state.h"
#include "screens/automation/action_card_view.h"
#include "screens/automation/automation_api.h"
#include "screens/automation/automation_record.h"
#include "screens/automation/automation_runs_screen.h"
#include "screens/automation/automation_runs_state.h"
#include "screens/automation/run_history_view.h"
#include "screens/automation/schedule_editor_state.h"
#include "screens/automation/schedule_editor_view.h"
#include "screens/automation/condition_view.h"
#include "screens/automation/field_mapper_state.h"
#include "screens/automation/field_mapper_view.h"
#include "state/app_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/filter_bar.h"
#include "widgets/views/expandable_card.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

using namespace orvo;

namespace {

constexpr QSize kSheetSize(760, 980);

struct ConditionCard {
    std::unique_ptr<QWidget> page;
    AutConditionView* view = nullptr;
    AutFieldMapperState* mapper = nullptr;
    AutFieldMapper* panel = nullptr;
};

QJsonObject loadRule(qint64 id) { return test::runTask(automation_api::getRule(id)).value(QStringLiteral("data")).toObject(); }

// A sheet-like page: a title over the page's column, which scrolls as the sheet does.
std::unique_ptr<QWidget> sheetPage(const QString& heading, QVBoxLayout*& outer)
{
    auto page = std::make_unique<QWidget>();
    page->setProperty("surface", QStringLiteral("page"));
    page->setAttribute(Qt::WA_StyledBackground);
    auto* frame = new QVBoxLayout(page.get());
    frame->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    outer = new QVBoxLayout(content);
    outer->setContentsMargins(24, 20, 24, 20);
    outer->setSpacing(14);
    frame->addWidget(ui::plainScrollArea(content, page.get()));
    auto* name = ui::plainLabel(heading, content);
    name->setWordWrap(true);
    name->setFont(ui::sizedFont(name->font(), 17, QFont::Bold));
    outer->addWidget(name);
    return page;
}

// A card of the sheet with its muted title; its column is where the content goes.
QVBoxLayout* sheetCard(const QString& title, QWidget* page, QVBoxLayout* outer)
{
    auto* frame = new QFrame(page);
    frame->setProperty("surface", QStringLiteral("card"));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(12);
    auto* caption = ui::plainLabel(title, frame);
    caption->setProperty("tone", QStringLiteral("muted"));
    caption->setFont(ui::sizedFont(caption->font(), 13, QFont::Bold));
    caption->setWordWrap(true);
    column->addWidget(caption);
    outer->addWidget(frame);
    return column;
}

// A sheet-like page with the rule's name and its "Condition" card.
ConditionCard buildCard(qint64 id, bool compact = false)
{
    ConditionCard card;
    const QJsonObject rule = loadRule(id);
    const AutAvailableFields fields =
        AutAvailableFields::fromData(test::runTask(automation_api::availableFields()).value(QStringLiteral("data")));

    QVBoxLayout* outer = nullptr;
    card.page = sheetPage(autRuleName(rule), outer);
    QVBoxLayout* column = sheetCard(i18n::tr(QStringLiteral("auto.condition")), card.page.get(), outer);
    QWidget* frame = column->parentWidget();
    card.view = new AutConditionView(autConditionSql(rule), compact, frame);
    column->addWidget(card.view);
    card.mapper = new AutFieldMapperState(card.page.get());
    card.mapper->setCanEdit(AppState::instance().can(kAutomationsEdit));
    card.mapper->setFields(fields);
    card.mapper->setRule(id, autConditionSql(rule));
    card.panel = new AutFieldMapper(card.mapper, frame);
    column->addWidget(card.panel);
    outer->addStretch(1);
    return card;
}

bool start()
{
    if (!screens::signIn())
        return false;
    return true;
}

void pick(const ConditionCard& card, const QString& selectionKey, const QString& label)
{
    if (auto* box = card.panel->findChild<QComboBox*>(QStringLiteral("fieldChoice:") + selectionKey)) {
        const int index = box->findText(label);
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
}

bool renderBirthday(const QString& dir, const QString& file)
{
    if (!start())
        return false;
    ConditionCard card = buildCard(1);
    return screens::save(card.page.get(), dir, file, kSheetSize);
}

bool renderGifts(const QString& dir, const QString& file)
{
    if (!start())
        return false;
    ConditionCard card = buildCard(8);
    card.view->sqlSection()->setExpanded(true);
    pick(card, QStringLiteral("column:city"), QStringLiteral("Delivery city ⚠"));
    return screens::save(card.page.get(), dir, file, QSize(kSheetSize.width(), 1180));
}

// A narrow window: long labels wrap or are cut, nothing overlaps.
bool renderGiftsNarrow(const QString& dir, const QString& file)
{
    if (!start())
        return false;
    ConditionCard card = buildCard(8);
    pick(card, QStringLiteral("column:notes"), QStringLiteral("Client's \"VIP\" tier"));
    return screens::save(card.page.get(), dir, file, QSize(380, 1100));
}

bool renderGiftsConfirm(const QString& dir, const QString& file)
{
    if (!start())
        return false;
    ConditionCard card = buildCard(8);
    pick(card, QStringLiteral("column:city"), QStringLiteral("Delivery city ⚠"));
    card.page->resize(kSheetSize);
    card.page->show();
    spawn(card.mapper->save());
    const bool ok = screens::save(card.page.get(), dir, file, kSheetSize);
    if (ModalLayer* layer = ModalLayer::topmost(card.page.get()))
        layer->closeWithoutValue();
    screens::settle();
    return ok;
}

bool renderAppointmentCompact(const QString& dir, const QString& file)
{
    if (!start())
        return false;
    ConditionCard card = buildCard(2, true);
    card.view->sqlSection()->setExpanded(true);
    return screens::save(card.page.get(), dir, file, kSheetSize);
}


// The schedule panels of a weekly, a monthly (stored day 31, shown as 28), an hourly rule and one
// with an unknown frequency, each in its rule's trigger card with the schedule label; the weekly
// one with a changed day, so its save button is enabled.
bool renderSchedules(const QString& dir, const QString& file, QSize size)
{
    if (!start())
        return false;
    test::controlOk(*screens::server(), QStringLiteral("automations"), {{QStringLiteral("reset"), true}});
    QVBoxLayout* outer = nullptr;
    auto page = sheetPage(i18n::auto2::tr2(QStringLiteral("a2.schedule")), outer);
    QJsonObject monthly = loadRule(4);
    monthly.insert(QStringLiteral("schedule_day_of_month"), 31);
    const QList<QJsonObject> rules = {loadRule(3), monthly, loadRule(2),
                                      QJsonObject{{QStringLiteral("id"), 10},
                                                  {QStringLiteral("schedule_frequency"), QStringLiteral("fortnightly")}}};
    for (int i = 0; i < rules.size(); ++i) {
        const QJsonObject& rule = rules.at(i);
        QVBoxLayout* column = sheetCard(autTriggerText(rule, autScheduleLabel(rule)), page.get(), outer);
        auto* state = new AutScheduleEditorState(page.get());
        state->setRule(rule);
        if (i == 0)
            state->setDayOfWeek(4);
        column->addWidget(new AutScheduleEditor(state, column->parentWidget()));
    }
    outer->addStretch(1);
    return screens::save(page.get(), dir, file, size);
}

// The action cards of every kind: an e-mail with placeholders (one typed and not yet saved), an
// SMS with the appointment placeholder, a field update, a kind the client does not know, and an
// e-mail as seen without the right to edit.
bool renderActions(const QString& dir, const QString& file, QSize size)
{
    if (!start())
        return false;
    QVBoxLayout* outer = nullptr;
    auto page = sheetPage(autRuleName(loadRule(5)), outer);
    QVBoxLayout* column = sheetCard(i18n::tr(QStringLiteral("auto.actions")), page.get(), outer);
    const QJsonArray hot = loadRule(5).value(QStringLiteral("actions")).toArray();
    const QJsonObject sms{{QStringLiteral("type"), QStringLiteral("send_sms")},
                          {QStringLiteral("message"), QStringLiteral("Reminder: {{ first_name }}, see you on "
                                                                     "{{appointment_date}} at {{appointment_time}}.")}};
    struct Shown {
        QJsonObject action;
        bool canEdit;
    };
    const QList<Shown> shown = {{hot.at(0).toObject(), true},
                                {sms, true},
                                {hot.at(2).toObject(), true},
                                {QJsonObject{{QStringLiteral("type"), QStringLiteral("webhook")}}, true},
                                {loadRule(2).value(QStringLiteral("actions")).toArray().at(1).toObject(), false}};
    for (int i = 0; i < shown.size(); ++i) {
        auto* state = new AutActionCardState(page.get());
        state->setCanEdit(shown.at(i).canEdit);
        state->setAction(5, i, shown.at(i).action);
        if (i == 0)
            state->setBody(state->body() + QStringLiteral(" — call {{phone}}"));
        column->addWidget(new AutActionCard(state, column->parentWidget()));
    }
    outer->addStretch(1);
    return screens::save(page.get(), dir, file, size);
}

// A rule's recent runs, the first two opened: contacts with their outcomes (the birthday rule's
// include a contact unknown to the run's contacts; the welcome rule has a run without a log).
bool renderRunHistory(const QString& dir, const QString& file, QSize size, qint64 ruleId)
{
    if (!start())
        return false;
    QVBoxLayout* outer = nullptr;
    auto page = sheetPage(autRuleName(loadRule(ruleId)), outer);
    QVBoxLayout* column = sheetCard(i18n::tr(QStringLiteral("auto.recentRuns")), page.get(), outer);
    const AutRuleRuns runs = AutRuleRuns::fromEnvelope(test::runTask(automation_api::ruleRuns(ruleId)));
    auto* history = new AutRunHistory(runs.runs, runs.contacts, column->parentWidget());
    const QList<ExpandableCard*> cards = history->findChildren<ExpandableCard*>();
    for (int i = 0; i < 2 && i < cards.size(); ++i)
        cards.at(i)->setExpanded(true);
    column->addWidget(history);
    outer->addStretch(1);
    return screens::save(page.get(), dir, file, size);
}

// The execution log as its own page; `day` chosen when given; with the filter panel open over it
// (the rule choices loaded, a rule and a source chosen) when asked.
bool renderRuns(const QString& dir, const QString& file, QSize size, std::optional<QDate> day = std::nullopt,
                bool filterPanel = false)
{
    if (!start())
        return false;
    auto page = std::make_unique<QWidget>();
    page->setProperty("surface", QStringLiteral("page"));
    page->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(page.get());
    column->setContentsMargins(0, 0, 0, 0);
    auto* screen = new AutomationRunsScreen(page.get());
    column->addWidget(screen);
    page->resize(size);
    page->show();
    if (day)
        test::runTask(screen->state()->setDay(*day));
    EntityListState* list = screen->state()->list();
    for (int i = 0; i < 100 && (!list->started() || list->loading() || screen->state()->totals().totalRuns == 0); ++i)
        screens::settle(50);
    if (!filterPanel)
        return screens::save(page.get(), dir, file, size);
    for (int i = 0; i < 100 && screen->state()->ruleOptions().isEmpty(); ++i)
        screens::settle(50);
    list->applyFilters({{QStringLiteral("automation_id"), QStringLiteral("2")},
                        {QStringLiteral("triggered_by"), QStringLiteral("event")}});
    screens::settle(300);
    screen->list()->filterBar()->openPanel();
    const bool ok = screens::save(page.get(), dir, file, size);
    if (ModalLayer* layer = ModalLayer::topmost(page.get()))
        layer->closeWithoutValue();
    screens::settle();
    return ok;
}

}  // namespace

ORVO_SCREEN_PAGE("automation-condition-birthday", renderBirthday);
ORVO_SCREEN_PAGE("automation-condition-gifts", renderGifts);
ORVO_SCREEN_PAGE("automation-condition-gifts-dialog", renderGiftsConfirm);
ORVO_SCREEN_PAGE("automation-condition-gifts-narrow", renderGiftsNarrow);
ORVO_SCREEN_PAGE("automation-condition-appointment-compact", renderAppointmentCompact);
ORVO_SCREEN_PAGE("automation-schedule", [](const QString& dir, const QString& file) {
    return renderSchedules(dir, file, QSize(760, 1200));
});
ORVO_SCREEN_PAGE("automation-schedule-narrow", [](const QString& dir, const QString& file) {
    return renderSchedules(dir, file, QSize(380, 1760));
});
ORVO_SCREEN_PAGE("automation-actions", [](const QString& dir, const QString& file) {
    return renderActions(dir, file, QSize(760, 1500));
});
ORVO_SCREEN_PAGE("automation-actions-narrow", [](const QString& dir, const QString& file) {
    return renderActions(dir, file, QSize(380, 1900));
});
ORVO_SCREEN_PAGE("automation-run-history", [](const QString& dir, const QString& file) {
    return renderRunHistory(dir, file, QSize(760, 1100), 1);
});
ORVO_SCREEN_PAGE("automation-run-history-narrow", [](const QString& dir, const QString& file) {
    return renderRunHistory(dir, file, QSize(380, 1300), 7);
});
ORVO_SCREEN_PAGE("automation-runs", [](const QString& dir, const QString& file) {
    return renderRuns(dir, file, QSize(1200, 880));
});
ORVO_SCREEN_PAGE("automation-runs-day", [](const QString& dir, const QString& file) {
    return renderRuns(dir, file, QSize(1200, 880), QDate(2025, 3, 3));
});
ORVO_SCREEN_PAGE("automation-runs-dialog", [](const QString& dir, const QString& file) {
    return renderRuns(dir, file, QSize(1200, 880), std::nullopt, true);
});
ORVO_SCREEN_PAGE("automation-runs-narrow", [](const QString& dir, const QString& file) {
    return renderRuns(dir, file, QSize(400, 880));
});
