#include "screens/automation/automation_detail_sheet.h"

#include "i18n/automation_table.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/automation/action_card_state.h"
#include "screens/automation/action_card_view.h"
#include "screens/automation/automation_api.h"
#include "screens/automation/automation_detail_state.h"
#include "screens/automation/automation_record.h"
#include "screens/automation/condition_view.h"
#include "screens/automation/field_mapper_state.h"
#include "screens/automation/field_mapper_view.h"
#include "screens/automation/run_history_view.h"
#include "screens/automation/schedule_editor_state.h"
#include "screens/automation/schedule_editor_view.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/ai_chat_sheet.h"
#include "widgets/views/pill.h"
#include "widgets/views/spinner.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

using i18n::auto2::tr2;

// Narrower than this, the header's buttons take a line of their own.
constexpr int kNarrowWidth = 520;

QLabel* sized(const QString& text, qreal px, bool bold, bool muted, QWidget* parent)
{
    QLabel* label = ui::plainLabel(text, parent);
    label->setFont(ui::sizedFont(label->font(), px, bold ? QFont::Bold : -1));
    label->setWordWrap(true);
    if (muted)
        label->setProperty("tone", QStringLiteral("muted"));
    return label;
}

QString triggerText(const QJsonObject& rule) { return autTriggerText(rule, autScheduleLabel(rule)); }

QString actionsHeading(const QJsonObject& rule)
{
    return i18n::tr(QStringLiteral("auto.actions")) + QStringLiteral(" (") + QString::number(autActionCount(rule)) +
           QLatin1Char(')');
}

QToolButton* headerButton(const QString& name, const QString& icon, const QColor& colour, const QString& tip,
                          QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icons::icon(icon, colour));
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// A titled card of the sheet.
QFrame* card(const QString& name, const QString& title, QWidget* content, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setProperty("surface", QStringLiteral("card"));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    QLabel* heading = sized(title, 13, true, true, frame);
    heading->setObjectName(QStringLiteral("cardTitle"));
    column->addWidget(heading);
    content->setParent(frame);
    column->addWidget(content);
    return frame;
}

[[nodiscard]] QCoro::Task<QWidget*> buildPreview(qint64 id)
{
    QCoro::Task<QJsonObject> call = automation_api::getRule(id);
    const QJsonObject answer = co_await std::move(call);
    co_return automationPreview(answer.value(QStringLiteral("data")).toObject());
}

}  // namespace

QWidget* automationPreview(const QJsonObject& rule, QWidget* parent)
{
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("automationPreview"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(sized(autRuleName(rule), 15, true, false, view));
    const QString description = asString(rule.value(QStringLiteral("description")));
    if (!description.isEmpty())
        column->addWidget(sized(description, 12, false, true, view));
    column->addWidget(sized(QStringLiteral("🔔 ") + i18n::tr(QStringLiteral("auto.trigger")), 12, true, true, view));
    column->addWidget(sized(triggerText(rule), 13, false, false, view));
    column->addWidget(sized(QStringLiteral("🎯 ") + i18n::tr(QStringLiteral("auto.condition")), 12, true, true, view));
    column->addWidget(new AutConditionView(autConditionSql(rule), true, view));
    column->addWidget(sized(QStringLiteral("⚡ ") + actionsHeading(rule), 12, true, true, view));
    for (const AutIndexedAction& item : autActions(rule)) {
        QString line = QStringLiteral("• ") + asString(item.action.value(QStringLiteral("type")));
        for (const char* key : {"subject", "message"}) {
            const QString part = asString(item.action.value(QLatin1String(key)));
            if (!part.isEmpty())
                line += QStringLiteral(" — ") + part;
        }
        // Two lines at the most, the second cut with an ellipsis (the whole line as tool tip).
        auto* label = new ElidedLabel(line, view);
        label->setFont(ui::sizedFont(label->font(), 12.5));
        label->setObjectName(QStringLiteral("previewAction"));
        label->setMaxLines(2);
        column->addWidget(label);
    }
    column->addStretch(1);
    return view;
}

AutomationDetailSheet::AutomationDetailSheet(qint64 automationId, QWidget* parent)
    : QWidget(parent), m_state(new AutomationDetailState(automationId, autDialogs(this), this)), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("automationDetailSheet"));
    m_column->setContentsMargins(16, 14, 16, 14);
    connect(m_state, &AutomationDetailState::changed, this, &AutomationDetailSheet::render);
    connect(m_state, &AutomationDetailState::closeRequested, this, [this] { closeDialog(this); });
    render();
}

void AutomationDetailSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    spawn(m_state->load());
}

void AutomationDetailSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if ((width() < kNarrowWidth) != m_narrow) {
        m_narrow = width() < kNarrowWidth;
        if (m_state->rule())
            render();
    }
}

void AutomationDetailSheet::render()
{
    QWidget* next = nullptr;
    if (m_state->loadError()) {
        auto* error = ui::plainLabel(*m_state->loadError(), nullptr);
        error->setObjectName(QStringLiteral("detailError"));
        error->setAlignment(Qt::AlignCenter);
        error->setWordWrap(true);
        error->setProperty("tone", QStringLiteral("danger"));
        next = error;
    } else if (!m_state->rule()) {
        next = new QWidget;
        auto* box = new QVBoxLayout(next);
        box->addWidget(new Spinner(next), 0, Qt::AlignCenter);
    } else {
        const QJsonObject& rule = *m_state->rule();
        next = new QWidget;
        auto* column = new QVBoxLayout(next);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        column->addWidget(header(rule, next));
        QWidget* content = cards(rule, nullptr);
        column->addWidget(ui::plainScrollArea(content, next), 1);
    }
    swapPanelContent(m_column, m_body, next);
}

QWidget* AutomationDetailSheet::header(const QJsonObject& rule, QWidget* parent)
{
    const AppState& app = AppState::instance();
    const bool canEdit = app.can(kAutomationsEdit);
    auto* box = new QWidget(parent);
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    rows->addLayout(top);
    QHBoxLayout* line = top;
    if (m_narrow) {
        line = new QHBoxLayout;
        line->setSpacing(4);
        line->addStretch(1);
        rows->addLayout(line);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(8);
    auto* name = new ElidedLabel(autRuleName(rule), box);
    name->setObjectName(QStringLiteral("detailName"));
    name->setFont(ui::sizedFont(name->font(), 17, QFont::Bold));
    nameLine->addWidget(name, 1);
    auto* pill = new Pill(autStatusPill(autRuleStatus(rule)), box);
    pill->setObjectName(QStringLiteral("detailStatus"));
    nameLine->addWidget(pill);
    texts->addLayout(nameLine);
    const QString description = asString(rule.value(QStringLiteral("description")));
    if (!description.isEmpty()) {
        auto* about = new ElidedLabel(description, box);
        about->setObjectName(QStringLiteral("detailDescription"));
        about->setProperty("tone", QStringLiteral("muted"));
        about->setFont(ui::sizedFont(about->font(), 12));
        texts->addWidget(about);
    }
    top->addLayout(texts, 1);
    QPointer<AutomationDetailState> state(m_state);
    if (canEdit) {
        const bool active = autRuleStatus(rule) == QLatin1String("active");
        QToolButton* toggle = headerButton(QStringLiteral("detailToggle"),
                                           active ? QStringLiteral("pause") : QStringLiteral("play_arrow"), T::accent(),
                                           i18n::tr(active ? QStringLiteral("auto.paused") : QStringLiteral("auto.active")), box);
        connect(toggle, &QToolButton::clicked, m_state, [state] { spawn(state->toggleStatus()); });
        line->addWidget(toggle);
        QToolButton* run = headerButton(QStringLiteral("detailRun"), QStringLiteral("bolt"), QColor(0x14B8A6),
                                        tr2(QStringLiteral("a2.runNow")), box);
        run->setEnabled(!m_state->running());
        connect(run, &QToolButton::clicked, m_state, [state] { spawn(state->runNow()); });
        line->addWidget(run);
        QToolButton* ai = headerButton(QStringLiteral("detailAiEdit"), QStringLiteral("auto_awesome"), QColor(kSecondaryRgb),
                                       tr2(QStringLiteral("a2.aiEdit")), box);
        connect(ai, &QToolButton::clicked, this, [this] { spawn(openAiEdit()); });
        line->addWidget(ai);
    }
    if (app.can(kAutomationsDelete)) {
        QToolButton* remove = headerButton(QStringLiteral("detailDelete"), QStringLiteral("delete_outline"), QColor(kErrorRgb),
                                           i18n::tr(QStringLiteral("common.delete")), box);
        connect(remove, &QToolButton::clicked, m_state, [state] { spawn(state->remove()); });
        line->addWidget(remove);
    }
    QToolButton* close = headerButton(QStringLiteral("detailClose"), QStringLiteral("close"), T::muted(),
                                      i18n::tr(QStringLiteral("common.close")), box);
    connect(close, &QToolButton::clicked, this, [this] { closeDialog(this); });
    top->addWidget(close, 0, Qt::AlignTop);
    return box;
}

QWidget* AutomationDetailSheet::cards(const QJsonObject& rule, QWidget* parent)
{
    const bool canEdit = AppState::instance().can(kAutomationsEdit);
    auto* content = new QWidget(parent);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* trigger = new QWidget;
    auto* triggerColumn = new QVBoxLayout(trigger);
    triggerColumn->setContentsMargins(0, 0, 0, 0);
    auto* triggerLine = new QHBoxLayout;
    auto* icon = new QLabel(trigger);
    icon->setPixmap(icons::pixmap(autTriggerIcon(rule), QColor(kWarningRgb), 18));
    triggerLine->addWidget(icon);
    QLabel* triggerLabel = ui::plainLabel(triggerText(rule), trigger);
    triggerLabel->setObjectName(QStringLiteral("detailTrigger"));
    triggerLabel->setWordWrap(true);
    triggerLine->addWidget(triggerLabel, 1);
    triggerColumn->addLayout(triggerLine);
    if (const std::optional<QDateTime> next = asDate(rule.value(QStringLiteral("next_run_at")))) {
        QLabel* nextRun = sized(tr2(QStringLiteral("a2.nextRun")) + QStringLiteral(": ") + i18n::fmtShortDateTime(*next), 12,
                                false, true, trigger);
        nextRun->setObjectName(QStringLiteral("detailNextRun"));
        triggerColumn->addWidget(nextRun);
    }
    if (canEdit && autHasScheduleEditor(rule))
        triggerColumn->addWidget(new AutScheduleEditor(m_state->schedule(), trigger));
    column->addWidget(card(QStringLiteral("triggerCard"), i18n::tr(QStringLiteral("auto.trigger")), trigger, content));

    auto* condition = new QWidget;
    auto* conditionColumn = new QVBoxLayout(condition);
    conditionColumn->setContentsMargins(0, 0, 0, 0);
    conditionColumn->addWidget(new AutConditionView(autConditionSql(rule), false, condition));
    if (m_state->fields() && !autConditionSql(rule).trimmed().isEmpty()) {
        m_state->mapper()->setCanEdit(canEdit);
        conditionColumn->addWidget(new AutFieldMapper(m_state->mapper(), condition));
    }
    column->addWidget(card(QStringLiteral("conditionCard"), i18n::tr(QStringLiteral("auto.condition")), condition, content));

    auto* actions = new QWidget;
    auto* actionsColumn = new QVBoxLayout(actions);
    actionsColumn->setContentsMargins(0, 0, 0, 0);
    const QList<AutIndexedAction> list = autActions(rule);
    if (autActionCount(rule) == 0) {
        QLabel* none = sized(i18n::tr(QStringLiteral("common.noData")), 13, false, true, actions);
        none->setObjectName(QStringLiteral("noActions"));
        actionsColumn->addWidget(none);
    }
    for (const AutIndexedAction& item : list) {
        AutActionCardState* cardState = m_state->actionCard(item.index);
        cardState->setCanEdit(canEdit);
        actionsColumn->addWidget(new AutActionCard(cardState, actions));
    }
    column->addWidget(card(QStringLiteral("actionsCard"), actionsHeading(rule), actions, content));

    const AutRuleRuns& runs = m_state->runs();
    column->addWidget(card(QStringLiteral("runsCard"), i18n::tr(QStringLiteral("auto.recentRuns")),
                           new AutRunHistory(runs.runs, runs.contacts), content));
    column->addStretch(1);
    return content;
}

QCoro::Task<> AutomationDetailSheet::openAiEdit()
{
    if (!m_state->rule())
        co_return;
    QPointer<AutomationDetailSheet> self(this);
    const qint64 id = m_state->automationId();
    AiChatSheetOptions options;
    options.title = tr2(QStringLiteral("a2.aiEdit")) + QStringLiteral(" — ") +
                    asString(m_state->rule()->value(QStringLiteral("name")));
    options.historyPath = automation_api::aiHistoryPath(id);
    options.updatePath = automation_api::aiUpdatePath(id);
    options.updatedText = tr2(QStringLiteral("a2.aiAutUpdated"));
    options.previewBuilder = [id] { return buildPreview(id); };
    QCoro::Task<> chatting = showAiChatSheet(this, options);
    co_await std::move(chatting);
    if (!self)
        co_return;
    QCoro::Task<> reloading = m_state->load();
    co_await std::move(reloading);
}

}  // namespace orvo
