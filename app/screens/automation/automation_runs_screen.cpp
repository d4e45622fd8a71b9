/*
 * Shows the log of automation runs as a filterable list under a row of total cards, with a day
 * filter in the header. The screen holds widgets only: the list, the totals and the chosen day
 * live in AutomationRunsState, and the render methods read them back when its signals arrive.
 * Picking or clearing a day calls setDay(), which announces the day for renderDay() and refreshes
 * the list; the totals are then loaded and renderTotals() redraws the cards. A language change
 * goes through relabel(), which replaces texts and leaves the placed widgets alone.
 */
#include "screens/automation/automation_runs_screen.h"

#include "i18n/automation_table.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/automation/automation_record.h"
#include "screens/automation/automation_runs_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/table_columns.h"
#include "widgets/pickers/date_picker.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/stat_cards_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

using i18n::auto2::tr2;

// A missing or unreadable "run_at" leaves the cell empty.
QString runTime(const QJsonObject& run)
{
    const std::optional<QDateTime> at = asDate(run.value(QStringLiteral("run_at")));
    return at ? i18n::fmtShortDateTime(*at) : QString();
}

// Labels and the accent colour are read at the moment of the call, so the cards must be built
// again after a language or theme change.
QList<StatCard> totalCards(const AutRunTotals& totals)
{
    return {
        {tr2(QStringLiteral("a2.totalRuns")), QString::number(totals.totalRuns), QStringLiteral("play_circle_outline"), T::accent()},
        {tr2(QStringLiteral("a2.contactsMatched")), QString::number(totals.contactsMatched), QStringLiteral("people_outline"),
         QColor(kSecondaryRgb)},
        {tr2(QStringLiteral("a2.actionsExecuted")), QString::number(totals.actionsExecuted), QStringLiteral("send"),
         QColor(kSuccessRgb)},
        {tr2(QStringLiteral("a2.actionsFailed")), QString::number(totals.actionsFailed), QStringLiteral("error_outline"),
         QColor(kErrorRgb)},
    };
}

// A run in the narrow layout: a success or failure mark, the rule's name, the status and source,
// and the time.
QWidget* runRow(const QJsonObject& run, QWidget* parent)
{
    // One failed action is enough for the error mark: a run with 9 executed and 1 failed is shown
    // red, not green.
    const AutRunCounts counts = autRunCounts(run);
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("runRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(14, 10, 14, 10);
    line->setSpacing(12);
    auto* mark = new QLabel(row);
    const QColor colour(counts.failed() ? kErrorRgb : kSuccessRgb);
    mark->setPixmap(icons::pixmap(counts.failed() ? QStringLiteral("error_outline") : QStringLiteral("check_circle_outline"),
                                  colour, 20));
    line->addWidget(mark);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new ElidedLabel(asString(run.value(QStringLiteral("automation_name")), QStringLiteral("—")), row);
    title->setObjectName(QStringLiteral("runTitle"));
    title->setFont(ui::sizedFont(title->font(), 14, QFont::DemiBold));
    texts->addWidget(title);
    // The counts are parts of their own, so that a narrow row leaves out the last of them whole.
    SubtitleParts parts;
    // The separator must stay the one autRunLogStatus() joins with, or the whole status would
    // become a single part. "5 matched · 4 executed · 1 failed" gives three parts; a run without
    // failures gives two.
    for (const QString& count : autRunLogStatus(counts).split(QStringLiteral(" · "), Qt::SkipEmptyParts))
        parts.own(count);
    auto* subtitle = new ElidedLabel(parts.outside(counts.triggeredBy), row);
    subtitle->setObjectName(QStringLiteral("runSubtitle"));
    subtitle->setProperty("tone", QStringLiteral("muted"));
    subtitle->setFont(ui::sizedFont(subtitle->font(), 12.5));
    texts->addWidget(subtitle);
    // The stretch hands the spare width to the texts, which keeps the time at the far edge of the
    // row.
    line->addLayout(texts, 1);
    // A run without a readable time gets no label at all, so the texts take that width too.
    if (counts.runAt) {
        auto* time = ui::plainLabel(i18n::fmtShortDateTime(*counts.runAt), row);
        time->setProperty("tone", QStringLiteral("muted"));
        time->setFont(ui::sizedFont(time->font(), 11.5));
        line->addWidget(time);
    }
    return row;
}

// Missing, mistyped and empty names all end as the dash, because the empty string is tested after
// reading.
QString ruleName(const QJsonObject& run)
{
    const QString name = asString(run.value(QStringLiteral("automation_name")));
    return name.isEmpty() ? QStringLiteral("—") : name;
}

// Serves two callers: the constructor passes the real header and buttons, while relabel() passes
// none and takes only the freshly translated title and columns from the result.
EntityListViewOptions look(QWidget* header, QList<QWidget*> actions)
{
    EntityListViewOptions options;
    options.title = i18n::tr(QStringLiteral("nav.automation.runs"));
    options.rowBuilder = runRow;
    // Built apart from the others because its numeric flag has to be set before the column is
    // copied into the list.
    TableColumnDef when = columns::text(i18n::tr(QStringLiteral("common.date")), runTime, columns::Tone::muted);
    when.numeric = true;
    options.columns = {
        columns::text(i18n::tr(QStringLiteral("common.name")), ruleName, columns::Tone::bold),
        columns::text(i18n::tr(QStringLiteral("common.type")),
                      [](const QJsonObject& run) { return autRunSourceLabel(asString(run.value(QStringLiteral("triggered_by")))); }),
        columns::text(i18n::tr(QStringLiteral("common.status")),
                      [](const QJsonObject& run) { return autRunLogStatus(autRunCounts(run)); }),
        when,
    };
    options.header = header;
    options.headerActions = std::move(actions);
    return options;
}

// Takes guarded pointers by value, so they live in the coroutine while the picker is open and turn
// null if the screen or its state is destroyed meanwhile.
[[nodiscard]] QCoro::Task<> runDayPicker(QPointer<AutomationRunsScreen> view, QPointer<AutomationRunsState> state)
{
    if (!view || !state)
        co_return;
    DatePickerOptions options;
    options.firstDate = QDate(2020, 1, 1);
    options.lastDate = QDate(2035, 1, 1);
    // Opens on the day already filtered by, or on today when there is none.
    options.initialDate = state->day().value_or(QDate::currentDate());
    QCoro::Task<std::optional<QDate>> asking = orvo::pickDate(view.data(), options);
    const std::optional<QDate> picked = co_await std::move(asking);
    // Without a picked date the current filter stays; removing it is the clear button's work. Only
    // the state is tested again, since the view is not used after the wait.
    if (!picked || !state)
        co_return;
    QCoro::Task<> applying = state->setDay(*picked);
    co_await std::move(applying);
}

}  // namespace

// The state is created in the initialiser list because the cards, the list and the connections
// below all read it.
AutomationRunsScreen::AutomationRunsScreen(QWidget* parent) : QWidget(parent), m_state(new AutomationRunsState(this))
{
    setObjectName(QStringLiteral("automationRunsScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    m_cards = new StatCardsRow(totalCards(m_state->totals()));
    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    m_cards->setParent(header);
    headerColumn->addWidget(m_cards);

    m_dayButton = new QPushButton(icons::icon(QStringLiteral("calendar_today"), Token::muted), QString());
    m_dayButton->setObjectName(QStringLiteral("runsDay"));
    m_dayButton->setProperty("variant", QStringLiteral("outlined"));
    // Inside a dialog, an auto-default button could be pressed by the Enter key; this one reacts
    // only when it is used itself.
    m_dayButton->setAutoDefault(false);
    connect(m_dayButton, &QPushButton::clicked, this, &AutomationRunsScreen::pickDate);
    m_clearDay = new QToolButton;
    m_clearDay->setObjectName(QStringLiteral("runsClearDay"));
    m_clearDay->setIcon(icons::icon(QStringLiteral("close"), Token::muted));
    m_clearDay->setAutoRaise(true);
    // An empty day means no day filter; setDay() returns at once if none was set.
    onPress(m_clearDay, [this] { spawn(m_state->setDay(std::nullopt)); });

    m_list = new EntityListView(m_state->list(), look(header, {m_dayButton, m_clearDay}), this);
    column->addWidget(m_list);

    // Connected only after the cards, buttons and list exist, because the slots use them without
    // null checks.
    connect(m_state, &AutomationRunsState::totalsChanged, this, &AutomationRunsScreen::renderTotals);
    connect(m_state, &AutomationRunsState::dayChanged, this, &AutomationRunsScreen::renderDay);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &AutomationRunsScreen::relabel);
    // The accent card follows the theme.
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, &AutomationRunsScreen::renderTotals);
    // No dayChanged has been emitted yet, so the first text and the hidden clear button are set by
    // hand.
    renderDay();
}

// Runs at every showing of the page; start() itself makes sure that the rule choices are requested
// once.
void AutomationRunsScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_state->start();
}

void AutomationRunsScreen::pickDate() { spawn(runDayPicker(this, m_state)); }

void AutomationRunsScreen::renderTotals() { m_cards->setCards(totalCards(m_state->totals())); }

// With a day, the button carries the date and the clear button is visible; without one, it carries
// the filter's name and the clear button is hidden.
void AutomationRunsScreen::renderDay()
{
    const std::optional<QDate>& day = m_state->day();
    m_dayButton->setText(day ? i18n::fmtDay(*day) : tr2(QStringLiteral("a2.dateFilter")));
    const QString clearText = tr2(QStringLiteral("a2.dateFilter")) + QStringLiteral(" ✕");
    m_clearDay->setToolTip(clearText);
    m_clearDay->setAccessibleName(clearText);
    m_clearDay->setVisible(day.has_value());
}

// The state goes first to renew the filter labels; the view's own title, columns, cards and day
// texts follow.
void AutomationRunsScreen::relabel()
{
    m_state->relabel();
    // The look holds the header and the buttons already placed: only the texts change.
    EntityListViewOptions next = look(nullptr, {});
    // Starting from a copy of the current options keeps the header, its actions and the row
    // builder, which the nulls passed above would otherwise replace.
    EntityListViewOptions current = m_list->options();
    current.title = next.title;
    current.columns = next.columns;
    m_list->setOptions(current);
    renderTotals();
    renderDay();
}

}  // namespace orvo
