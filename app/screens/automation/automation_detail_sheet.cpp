/*
 * Draws one automation rule in a modal sheet and keeps the drawing in step with an
 * AutomationDetailState. The constructor makes only an error label and a spinner; the first show
 * starts the load. From then on a change in the state, the language or the user's rights ends in
 * render(), which shows the failure, the spinner or the rule. The rule's widgets are made once and
 * later only refilled, while the pill, the editors and the action cards are swapped by key. Header
 * presses mostly start coroutines of the state, whose outcome comes back as `changed`.
 */
#include "screens/automation/automation_detail_sheet.h"

#include "i18n/automation_table.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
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
#include "widgets/views/flow_trigger.h"
#include "widgets/views/follow_rights.h"
#include "widgets/views/keyed_widgets.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/pill.h"
#include "widgets/views/spinner.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace orvo {

namespace {

using i18n::auto2::tr2;

// Narrower than this, the header's buttons take a line of their own.
constexpr int kNarrowWidth = 520;

// Makes a wrapping label. Muted text gets no colour here, only the dynamic property `tone`, set
// before the label is first shown: a style sheet that selects on a property does not notice later
// changes until the widget is polished again.
QLabel* sized(const QString& text, qreal px, bool bold, bool muted, QWidget* parent)
{
    QLabel* label = ui::plainLabel(text, parent);
    label->setFont(ui::sizedFont(label->font(), px, bold ? QFont::Bold : -1));
    label->setWordWrap(true);
    if (muted)
        label->setProperty("tone", QStringLiteral("muted"));
    return label;
}

// The schedule label is worked out for an event rule too; autTriggerText() ignores it there.
QString triggerText(const QJsonObject& rule) { return autTriggerText(rule, autScheduleLabel(rule)); }

// The number counts the elements of the stored list, as autActionCount() does, not the cards drawn
// from it. A list of two objects and a string gives "(3)" above two cards.
QString actionsHeading(const QJsonObject& rule)
{
    return i18n::tr(QStringLiteral("auto.actions")) + QStringLiteral(" (") + QString::number(autActionCount(rule)) +
           QLatin1Char(')');
}

// A header button; an empty `icon` is set when the header is drawn.
QToolButton* headerButton(const QString& name, const QString& icon, const QColor& colour, const QString& tip,
                          QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    if (!icon.isEmpty())
        button->setIcon(icons::icon(icon, colour));
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    // The button shows only an icon, so a screen reader has no text to read unless the tip is also
    // set as the accessible name. Whoever changes the tip later has to change this name with it.
    button->setAccessibleName(tip);
    // By default a tool button takes the keyboard focus by Tab only; strong focus lets a click
    // give it as well.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// A titled card of the sheet; `heading` (when given) receives its title label.
QFrame* card(const QString& name, const QString& title, QWidget* content, QWidget* parent, QLabel** heading = nullptr)
{
    // `content` may come without a parent, as the bodies made in buildCards() do. `heading` is for
    // titles that are written again later, on a language change or when the number of actions
    // changes.
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setProperty("surface", QStringLiteral("card"));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    QLabel* label = sized(title, 13, true, true, frame);
    label->setObjectName(QStringLiteral("cardTitle"));
    column->addWidget(label);
    // From here on the frame owns the content and deletes it with itself.
    content->setParent(frame);
    column->addWidget(content);
    if (heading)
        *heading = label;
    return frame;
}

// Fetches the rule anew instead of using the sheet's copy, so the preview shows what the server
// holds at that moment. The widget comes back without a parent and the receiver has to take it
// over. An ApiException from the request is not caught here and reaches whoever awaits the task.
[[nodiscard]] QCoro::Task<QWidget*> buildPreview(qint64 id)
{
    QCoro::Task<QJsonObject> call = automation_api::getRule(id);
    const QJsonObject answer = co_await std::move(call);
    co_return automationPreview(answer.value(QStringLiteral("data")).toObject());
}

}  // namespace

// Works from the JSON alone, without a sheet or a state, which is why buildPreview() can use it
// for a freshly fetched rule. A rule without a name shows a dash, and one without a description
// gets no row for it.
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
        // Joins the parts that have text. An action of type `send_email` with subject "Hi" and
        // message "See you" becomes "• send_email — Hi — See you"; without a subject it is "•
        // send_email — See you". The type is the raw code, not its translated label.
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
    // Takes up spare height at the bottom, so the rows stay together at the top of a tall view.
    column->addStretch(1);
    return view;
}

// Pointers to the widgets that are filled again after they were made. Qt's parent tree owns them,
// not this struct. `error` and `spinner` exist from the constructor on, the rest only after
// build(), so a null `loaded` means that the others must not be touched.
struct AutomationDetailSheet::Parts {
    QLabel* error = nullptr;
    QWidget* spinner = nullptr;
    QWidget* loaded = nullptr;

    QHBoxLayout* topLine = nullptr;
    QHBoxLayout* underLine = nullptr;  // the buttons' own line in a narrow sheet
    ElidedLabel* name = nullptr;
    ElidedLabel* description = nullptr;
    // Optional because it is tied to a layout that exists only once the header is built; the same
    // holds for `schedule`, `mapper` and `actionCards`. They are dereferenced without a test, so
    // drawing must come after build().
    std::optional<KeyedWidgets> pill;
    QWidget* buttons = nullptr;
    QToolButton* toggle = nullptr;
    QToolButton* run = nullptr;
    QToolButton* aiEdit = nullptr;
    QToolButton* remove = nullptr;
    QToolButton* close = nullptr;

    QScrollArea* scroll = nullptr;
    // The titles are kept because their labels outlive a change of language: relabel() rewrites
    // three of them and renderActions() the fourth.
    QLabel* triggerTitle = nullptr;
    QLabel* conditionTitle = nullptr;
    QLabel* actionsTitle = nullptr;
    QLabel* runsTitle = nullptr;
    QLabel* triggerIcon = nullptr;
    QLabel* triggerText = nullptr;
    QLabel* nextRun = nullptr;
    std::optional<KeyedWidgets> schedule;
    AutConditionView* condition = nullptr;
    std::optional<KeyedWidgets> mapper;
    QLabel* noActions = nullptr;
    std::optional<KeyedWidgets> actionCards;
    AutRunHistory* runs = nullptr;
};

// The state is a child of the sheet and goes with it. It is handed the dialogs as prompts, so it
// can ask the user without knowing this widget. Nothing is requested from the server yet; that
// waits for showEvent().
AutomationDetailSheet::AutomationDetailSheet(qint64 automationId, QWidget* parent)
    : QWidget(parent),
      m_state(new AutomationDetailState(automationId, autDialogs(this), this)),
      m_column(new QVBoxLayout(this)),
      m_parts(std::make_unique<Parts>())
{
    setObjectName(QStringLiteral("automationDetailSheet"));
    m_column->setContentsMargins(16, 14, 16, 14);
    auto* error = ui::plainLabel(QString(), this);
    error->setObjectName(QStringLiteral("detailError"));
    error->setAlignment(Qt::AlignCenter);
    error->setWordWrap(true);
    error->setProperty("tone", QStringLiteral("danger"));
    error->hide();
    m_column->addWidget(error);
    m_parts->error = error;
    auto* spinner = new QWidget(this);
    auto* box = new QVBoxLayout(spinner);
    box->addWidget(new Spinner(spinner), 0, Qt::AlignCenter);
    m_column->addWidget(spinner);
    m_parts->spinner = spinner;
    // One signal stands for every kind of change, so render() compares or reuses what is already
    // on screen instead of being told what changed.
    connect(m_state, &AutomationDetailState::changed, this, &AutomationDetailSheet::render);
    connect(m_state, &AutomationDetailState::closeRequested, this, [this] { closeDialog(this); });
    // The L10n instance is shared by the whole program. Passing `this` as receiver ends the
    // connection when the sheet is destroyed.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &AutomationDetailSheet::relabel);
    // The header's buttons and what the cards let the user edit are read with the rights.
    followRights(this, [this] { render(); });
    // Neither a rule nor a failure exists yet, so this first drawing hides the error and leaves
    // the spinner up.
    render();
}

// Defined here and not in the header because the unique_ptr needs the full definition of Parts to
// delete it.
AutomationDetailSheet::~AutomationDetailSheet() = default;

// Show events come again, for instance after the sheet was hidden, so `m_started` limits the
// automatic load to the first one. Later loads come from saved edits and from the AI chat.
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
    // Acts only when the limit is crossed: 520 is still wide, 519 is narrow. Dragging from 700 to
    // 600 leaves the layouts alone.
    if ((width() < kNarrowWidth) != m_narrow) {
        m_narrow = width() < kNarrowWidth;
        placeHeaderButtons();
    }
}

// A failure wins over a rule that was loaded earlier: the loaded part is hidden but not deleted,
// so the next success brings the same widgets back. The spinner needs both to be absent, so
// reloading a rule that is already shown leaves it on screen.
void AutomationDetailSheet::render()
{
    Parts& p = *m_parts;
    const std::optional<QString>& failure = m_state->loadError();
    const std::optional<QJsonObject>& rule = m_state->rule();
    if (failure)
        p.error->setText(*failure);
    p.error->setVisible(failure.has_value());
    p.spinner->setVisible(!failure && !rule);
    if (failure || !rule) {
        if (p.loaded)
            p.loaded->hide();
        return;
    }
    // Waits for the first rule, since the draw functions below rely on the widgets made here.
    // Later calls find `loaded` set and skip it.
    if (!p.loaded)
        build();
    p.loaded->show();
    renderHeader(*rule);
    renderTrigger(*rule);
    renderCondition(*rule);
    renderActions(*rule);
    // Empty until the runs have been answered, which happens after the rule is first drawn; a
    // later `changed` fills them in.
    const AutRuleRuns& runs = m_state->runs();
    p.runs->setRuns(runs.runs, runs.contacts);
}

// Rewrites only the texts that are set once at build time. The heading of the actions is missing
// here because it holds their number and is written with each drawing.
void AutomationDetailSheet::relabel()
{
    Parts& p = *m_parts;
    if (p.loaded) {
        p.triggerTitle->setText(i18n::tr(QStringLiteral("auto.trigger")));
        p.conditionTitle->setText(i18n::tr(QStringLiteral("auto.condition")));
        p.runsTitle->setText(i18n::tr(QStringLiteral("auto.recentRuns")));
        p.noActions->setText(i18n::tr(QStringLiteral("common.noData")));
        p.close->setToolTip(i18n::tr(QStringLiteral("common.close")));
        p.close->setAccessibleName(p.close->toolTip());
    }
    // The header's tips, the pill and the trigger text are translated while drawn, so this gives
    // them the new language. It also runs when nothing is built yet, which is harmless.
    render();
}

void AutomationDetailSheet::build()
{
    Parts& p = *m_parts;
    p.loaded = new QWidget(this);
    auto* column = new QVBoxLayout(p.loaded);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The header sits outside the scroll area, so the name and the buttons stay in view while the
    // cards scroll.
    column->addWidget(buildHeader(p.loaded));
    p.scroll = ui::plainScrollArea(buildCards(nullptr), p.loaded);
    p.scroll->setObjectName(QStringLiteral("detailScroll"));
    column->addWidget(p.scroll, 1);
    m_column->addWidget(p.loaded);
    // Resize events before this point found no buttons to move, so the width is measured and the
    // buttons are placed now.
    m_narrow = width() < kNarrowWidth;
    placeHeaderButtons();
}

// Makes the header's fixed structure and leaves names, tips and most icons empty for
// renderHeader(). The top line holds the texts, the button group and the close button; the line
// below starts with nothing but a stretch.
QWidget* AutomationDetailSheet::buildHeader(QWidget* parent)
{
    Parts& p = *m_parts;
    auto* box = new QWidget(parent);
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    p.topLine = new QHBoxLayout;
    p.topLine->setSpacing(4);
    rows->addLayout(p.topLine);
    p.underLine = new QHBoxLayout;
    p.underLine->setSpacing(4);
    // Pushes the button group to the right edge when it is moved to this line.
    p.underLine->addStretch(1);
    rows->addLayout(p.underLine);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(8);
    p.name = new ElidedLabel(QString(), box);
    p.name->setObjectName(QStringLiteral("detailName"));
    p.name->setFont(ui::sizedFont(p.name->font(), 17, QFont::Bold));
    nameLine->addWidget(p.name, 1);
    // The pill's place is 1, right after the name at 0. The other KeyedWidgets follow the same
    // pattern: their number equals the count of fixed items before them in the layout.
    p.pill.emplace(nameLine, 1);
    texts->addLayout(nameLine);
    p.description = new ElidedLabel(QString(), box);
    p.description->setObjectName(QStringLiteral("detailDescription"));
    p.description->setProperty("tone", QStringLiteral("muted"));
    p.description->setFont(ui::sizedFont(p.description->font(), 12));
    texts->addWidget(p.description);
    p.topLine->addLayout(texts, 1);

    QPointer<AutomationDetailState> state(m_state);
    p.buttons = new QWidget(box);
    p.buttons->setObjectName(QStringLiteral("detailActions"));
    auto* line = new QHBoxLayout(p.buttons);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    p.toggle = headerButton(QStringLiteral("detailToggle"), QString(), QColor(), QString(), p.buttons);
    onPress(p.toggle, [state] { spawn(state->toggleStatus()); });
    // Uses the key under which toggleStatus() begins its flow, so button and request speak of the
    // same flow. A different key here would cut that tie.
    bindToFlow(m_state->flows(), AutomationDetailState::toggleKey(), p.toggle);
    p.run = headerButton(QStringLiteral("detailRun"), QString(), QColor(), QString(), p.buttons);
    onPress(p.run, [state] { spawn(state->runNow()); });
    p.aiEdit = headerButton(QStringLiteral("detailAiEdit"), QString(), QColor(), QString(), p.buttons);
    // Goes to the sheet and not to the state, since the chat is a widget opened over this one.
    onPress(p.aiEdit, [this] { spawn(openAiEdit()); });
    p.remove = headerButton(QStringLiteral("detailDelete"), QString(), QColor(), QString(), p.buttons);
    onPress(p.remove, [state] { spawn(state->remove()); });
    for (QToolButton* button : {p.toggle, p.run, p.aiEdit, p.remove})
        line->addWidget(button);
    p.topLine->addWidget(p.buttons);
    // A child of the header and not of the button group, so it stays in the top line when the
    // group moves below.
    p.close = headerButton(QStringLiteral("detailClose"), QStringLiteral("close"), T::muted(),
                           i18n::tr(QStringLiteral("common.close")), box);
    connect(p.close, &QToolButton::clicked, this, [this] { closeDialog(this); });
    p.topLine->addWidget(p.close, 0, Qt::AlignTop);
    return box;
}

// Called from build() and whenever the width crosses the limit, which can happen before there is a
// header; then it does nothing, and build() makes up for it.
void AutomationDetailSheet::placeHeaderButtons()
{
    Parts& p = *m_parts;
    if (!p.buttons)
        return;
    // The same buttons move between the lines (both belong to the header), so the one that has
    // the keyboard keeps it.
    p.topLine->removeWidget(p.buttons);
    // The group is in one of the two lines at most. removeWidget() does nothing for a widget the
    // layout does not hold, so there is no need to know which.
    p.underLine->removeWidget(p.buttons);
    // With the group taken out, the top line holds the texts at 0 and the close button at 1.
    // Inserting at the close button's index puts the group at 1 and moves the close button to 2.
    // Asking for the index before the removal could give 2 and put the group last.
    if (m_narrow)
        p.underLine->addWidget(p.buttons);
    else
        p.topLine->insertWidget(p.topLine->indexOf(p.close), p.buttons);
}

// Builds the four cards empty apart from their fixed titles; the render functions fill them. Each
// body is made without a parent and card() hands it to its frame.
QWidget* AutomationDetailSheet::buildCards(QWidget* parent)
{
    Parts& p = *m_parts;
    auto* content = new QWidget(parent);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* trigger = new QWidget;
    auto* triggerColumn = new QVBoxLayout(trigger);
    triggerColumn->setContentsMargins(0, 0, 0, 0);
    auto* triggerLine = new QHBoxLayout;
    p.triggerIcon = new QLabel(trigger);
    triggerLine->addWidget(p.triggerIcon);
    p.triggerText = ui::plainLabel(QString(), trigger);
    p.triggerText->setObjectName(QStringLiteral("detailTrigger"));
    p.triggerText->setWordWrap(true);
    triggerLine->addWidget(p.triggerText, 1);
    triggerColumn->addLayout(triggerLine);
    p.nextRun = sized(QString(), 12, false, true, trigger);
    p.nextRun->setObjectName(QStringLiteral("detailNextRun"));
    triggerColumn->addWidget(p.nextRun);
    // The editor goes to place 2, below the trigger line at 0 and the next run at 1. Adding a row
    // above it means raising this number.
    p.schedule.emplace(triggerColumn, 2);
    column->addWidget(card(QStringLiteral("triggerCard"), i18n::tr(QStringLiteral("auto.trigger")), trigger, content, &p.triggerTitle));

    auto* condition = new QWidget;
    auto* conditionColumn = new QVBoxLayout(condition);
    conditionColumn->setContentsMargins(0, 0, 0, 0);
    p.condition = new AutConditionView(QString(), false, condition);
    conditionColumn->addWidget(p.condition);
    p.mapper.emplace(conditionColumn, 1);
    column->addWidget(card(QStringLiteral("conditionCard"), i18n::tr(QStringLiteral("auto.condition")), condition, content,
                           &p.conditionTitle));

    auto* actions = new QWidget;
    auto* actionsColumn = new QVBoxLayout(actions);
    actionsColumn->setContentsMargins(0, 0, 0, 0);
    p.noActions = sized(i18n::tr(QStringLiteral("common.noData")), 13, false, true, actions);
    p.noActions->setObjectName(QStringLiteral("noActions"));
    actionsColumn->addWidget(p.noActions);
    p.actionCards.emplace(actionsColumn, 1);
    // The title is left empty because it includes the number of actions, which renderActions()
    // knows.
    column->addWidget(card(QStringLiteral("actionsCard"), QString(), actions, content, &p.actionsTitle));

    // Starts without runs or contacts; render() passes them in when it draws.
    p.runs = new AutRunHistory({}, {});
    column->addWidget(card(QStringLiteral("runsCard"), i18n::tr(QStringLiteral("auto.recentRuns")), p.runs, content, &p.runsTitle));
    // Keeps spare height below the last card instead of stretching the cards.
    column->addStretch(1);
    return content;
}

// Runs at every drawing, also after a change of rights or language. Therefore tips, accessible
// names and visibility are set each time and not only when the status changes.
void AutomationDetailSheet::renderHeader(const QJsonObject& rule)
{
    Parts& p = *m_parts;
    const AppState& app = AppState::instance();
    const bool canEdit = app.can(kAutomationsEdit);
    p.name->setFullText(autRuleName(rule));
    const PillStyle pill = autStatusPill(autRuleStatus(rule));
    // The key joins the label and the colour with its alpha. A new status or language alters it
    // and a new Pill is made; otherwise the present one stays. The builder holds `pill` by
    // reference, so it may only be called during this update.
    p.pill->update({pill.label + QLatin1Char('|') + pill.colour.name(QColor::HexArgb)}, [&pill](int) {
        auto* shown = new Pill(pill);
        shown->setObjectName(QStringLiteral("detailStatus"));
        return shown;
    });
    const QString description = asString(rule.value(QStringLiteral("description")));
    p.description->setFullText(description);
    p.description->setVisible(!description.isEmpty());

    // Icon and tip tell what a press leads to, not what is the case now: an active rule shows the
    // pause icon and the word for paused. A draft or paused rule shows the play icon and the word
    // for active, in line with autToggledStatus().
    const bool active = autRuleStatus(rule) == QLatin1String("active");
    const QString toggleTip = i18n::tr(active ? QStringLiteral("auto.paused") : QStringLiteral("auto.active"));
    p.toggle->setIcon(icons::icon(active ? QStringLiteral("pause") : QStringLiteral("play_arrow"), T::accent()));
    p.toggle->setToolTip(toggleTip);
    p.toggle->setAccessibleName(toggleTip);
    p.run->setIcon(icons::icon(QStringLiteral("bolt"), QColor(0x14B8A6)));
    p.run->setToolTip(tr2(QStringLiteral("a2.runNow")));
    p.run->setAccessibleName(p.run->toolTip());
    // The state reports the start and the end of a run through `changed`, and each drawing then
    // switches the button.
    p.run->setEnabled(!m_state->running());
    p.aiEdit->setIcon(icons::icon(QStringLiteral("auto_awesome"), QColor(kSecondaryRgb)));
    p.aiEdit->setToolTip(tr2(QStringLiteral("a2.aiEdit")));
    p.aiEdit->setAccessibleName(p.aiEdit->toolTip());
    p.remove->setIcon(icons::icon(QStringLiteral("delete_outline"), QColor(kErrorRgb)));
    p.remove->setToolTip(i18n::tr(QStringLiteral("common.delete")));
    p.remove->setAccessibleName(p.remove->toolTip());
    for (QToolButton* button : {p.toggle, p.run, p.aiEdit})
        button->setVisible(canEdit);
    // Deleting has a right of its own, so a user may see this button without the other three, or
    // the reverse.
    p.remove->setVisible(app.can(kAutomationsDelete));
}

void AutomationDetailSheet::renderTrigger(const QJsonObject& rule)
{
    Parts& p = *m_parts;
    p.triggerIcon->setPixmap(icons::pixmap(autTriggerIcon(rule), QColor(kWarningRgb), 18));
    p.triggerText->setText(triggerText(rule));
    // A missing date hides the row. The label may keep its old text meanwhile, which is never
    // seen, as a new date replaces it before the row is shown again.
    const std::optional<QDateTime> next = asDate(rule.value(QStringLiteral("next_run_at")));
    if (next)
        p.nextRun->setText(tr2(QStringLiteral("a2.nextRun")) + QStringLiteral(": ") + i18n::fmtShortDateTime(*next));
    p.nextRun->setVisible(next.has_value());
    // The editor needs both the right to edit and a schedule trigger. Its key is constant, so a
    // reload leaves the same editor in place, while an empty key list takes it away.
    const bool editor = AppState::instance().can(kAutomationsEdit) && autHasScheduleEditor(rule);
    p.schedule->update(editor ? QStringList{QStringLiteral("schedule")} : QStringList(),
                       [this](int) { return new AutScheduleEditor(m_state->schedule()); });
}

void AutomationDetailSheet::renderCondition(const QJsonObject& rule)
{
    Parts& p = *m_parts;
    const QString sql = autConditionSql(rule);
    // Sets the text only if it differs, so a drawing caused by the runs or the rights leaves the
    // condition view untouched.
    if (p.condition->conditionSql() != sql)
        p.condition->setConditionSql(sql);
    // Both tests are needed: the fields arrive later than the rule, and once loaded they stay set
    // even if the condition has become blank since.
    const bool mapper = m_state->fields() && !sql.trimmed().isEmpty();
    // Unlike the schedule editor, the mapper is shown without the right to edit and only told
    // about it. This goes to its state before the widget is made, so a new widget starts out with
    // the current right.
    m_state->mapper()->setCanEdit(AppState::instance().can(kAutomationsEdit));
    p.mapper->update(mapper ? QStringList{QStringLiteral("mapper")} : QStringList(),
                     [this](int) { return new AutFieldMapper(m_state->mapper()); });
}

// Draws one card for each action that is an object. The note about an empty list goes by the
// stored count instead, the same number as in the heading.
void AutomationDetailSheet::renderActions(const QJsonObject& rule)
{
    Parts& p = *m_parts;
    const bool canEdit = AppState::instance().can(kAutomationsEdit);
    p.actionsTitle->setText(actionsHeading(rule));
    p.noActions->setVisible(autActionCount(rule) == 0);
    const QList<AutIndexedAction> list = autActions(rule);
    QStringList keys;
    for (const AutIndexedAction& item : list) {
        m_state->actionCard(item.index)->setCanEdit(canEdit);
        // One card per place and kind of action: a card that stays keeps what is typed in it.
        keys.append(QStringLiteral("act-%1-").arg(item.index) + asString(item.action.value(QStringLiteral("type"))));
    }
    // The builder gets a position in `keys`, which matches `list` and not the stored array. If the
    // stored list is a string followed by an SMS action, the only key is "act-1-send_sms" and the
    // builder is called with 0; `list.at(0).index` leads back to 1, the index the card states are
    // kept under.
    p.actionCards->update(keys, [this, &list](int i) { return new AutActionCard(m_state->actionCard(list.at(i).index)); });
}

QCoro::Task<> AutomationDetailSheet::openAiEdit()
{
    // The chat's title is built from the rule, so there is nothing to open before the first load
    // has succeeded.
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
    // Holds the id by value and not the sheet, so building a preview does not depend on the sheet
    // being alive.
    options.previewBuilder = [id] { return buildPreview(id); };
    QCoro::Task<> chatting = showAiChatSheet(this, options);
    co_await std::move(chatting);
    // The sheet may be destroyed while the chat is open. `self` turns null then, and touching
    // m_state would read freed memory.
    if (!self)
        co_return;
    // Runs whether or not the chat changed anything, since its task brings back no result to
    // decide by.
    QCoro::Task<> reloading = m_state->load();
    co_await std::move(reloading);
}

}  // namespace orvo
