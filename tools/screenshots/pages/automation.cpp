// The condition card of an automation rule, as the rule's detail sheet will hold it: the
// condition told in sentences over the field mapper, for rules of the stand-in. The birthday rule
// names a column the company never fills; the gift rule names columns also inside a literal and
// comments (only the real ones are listed), shown with its SQL open, with a field remapped and
// with the confirmation of the new SQL.

#include "screens.h"

#include "task_runner.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/automation/automation_api.h"
#include "screens/automation/automation_record.h"
#include "screens/automation/condition_view.h"
#include "screens/automation/field_mapper_state.h"
#include "screens/automation/field_mapper_view.h"
#include "state/app_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/expandable_card.h"

#include <QComboBox>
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

// A sheet-like page with the rule's name and its "Condition" card.
ConditionCard buildCard(qint64 id, bool compact = false)
{
    ConditionCard card;
    const QJsonObject rule = test::runTask(automation_api::getRule(id)).value(QStringLiteral("data")).toObject();
    const AutAvailableFields fields =
        AutAvailableFields::fromData(test::runTask(automation_api::availableFields()).value(QStringLiteral("data")));

    card.page = std::make_unique<QWidget>();
    card.page->setProperty("surface", QStringLiteral("page"));
    card.page->setAttribute(Qt::WA_StyledBackground);
    auto* outer = new QVBoxLayout(card.page.get());
    outer->setContentsMargins(24, 20, 24, 20);
    outer->setSpacing(14);
    auto* name = ui::plainLabel(autRuleName(rule), card.page.get());
    name->setFont(ui::sizedFont(name->font(), 17, QFont::Bold));
    outer->addWidget(name);

    auto* frame = new QFrame(card.page.get());
    frame->setProperty("surface", QStringLiteral("card"));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(12);
    auto* title = ui::plainLabel(i18n::tr(QStringLiteral("auto.condition")), frame);
    title->setProperty("tone", QStringLiteral("muted"));
    title->setFont(ui::sizedFont(title->font(), 13, QFont::Bold));
    column->addWidget(title);
    card.view = new AutConditionView(autConditionSql(rule), compact, frame);
    column->addWidget(card.view);
    card.mapper = new AutFieldMapperState(card.page.get());
    card.mapper->setCanEdit(AppState::instance().can(kAutomationsEdit));
    card.mapper->setFields(fields);
    card.mapper->setRule(id, autConditionSql(rule));
    card.panel = new AutFieldMapper(card.mapper, frame);
    column->addWidget(card.panel);
    outer->addWidget(frame);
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

}  // namespace

ORVO_SCREEN_PAGE("automation-condition-birthday", renderBirthday);
ORVO_SCREEN_PAGE("automation-condition-gifts", renderGifts);
ORVO_SCREEN_PAGE("automation-condition-gifts-dialog", renderGiftsConfirm);
ORVO_SCREEN_PAGE("automation-condition-gifts-narrow", renderGiftsNarrow);
ORVO_SCREEN_PAGE("automation-condition-appointment-compact", renderAppointmentCompact);
