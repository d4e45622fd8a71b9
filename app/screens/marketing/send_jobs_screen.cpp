/*
 * Builds the job history page and ties its widgets to a CampaignJobsState, which owns the data and
 * the job actions. User input goes to the state through row callbacks and the switch; changes come
 * back as signals that redraw the cards and the switch. Callbacks and coroutines that can outlive
 * the page hold a QPointer and test it before use. The state starts loading its counts at the
 * first show, and a change of language rebuilds the texts in place.
 */
#include "screens/marketing/send_jobs_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "i18n/marketing_table.h"
#include "models/json_readers.h"
#include "screens/marketing/send_jobs_columns.h"
#include "screens/marketing/send_jobs_detail_sheet.h"
#include "screens/marketing/send_jobs_resend.h"
#include "screens/marketing/send_jobs_state.h"
#include "theme/theme.h"
#include "utils/flow_guard.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/stat_cards_row.h"

#include <QCheckBox>
#include <QPointer>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kSheetWidth = 860;
// Below this width the title, the switch and the refresh button do not share one line in every
// language; the switch then takes a line of its own.
constexpr int kSwitchBesideTitleWidth = 600;

// A count of zero shows as "0"; the ellipsis is kept for a count that has never been read.
QString countText(const std::optional<qint64>& count)
{
    return count ? QString::number(*count) : L("…");
}

// Colours and captions are looked up at each call, so calling this again is enough to follow a new
// theme or language.
QList<StatCard> countCards(JobKind kind, const JobCounts& counts)
{
    return {
        {i18n::tr(L("em.total")), countText(counts.all), send_jobs::icon(kind), T::accent()},
        {i18n::tr(L("stat.pending")), countText(counts.pending), L("schedule"), QColor(kNeutralRgb)},
        {i18n::tr(L("stat.processing")), countText(counts.processing), L("sync"), QColor(kWarningRgb)},
        {i18n::tr(L("stat.completed")), countText(counts.completed), L("check_circle"), QColor(kSuccessRgb)},
        {i18n::tr(L("stat.withErrors")), countText(counts.failed), L("error_outline"), QColor(kErrorRgb)},
    };
}

// Tasks that finish at once, for prompts whose window is gone: the caller can await them just like
// a real dialog.
[[nodiscard]] QCoro::Task<bool> declined() { co_return false; }
[[nodiscard]] QCoro::Task<std::optional<QJsonObject>> notSent() { co_return std::nullopt; }

// Turns the bool task of deleteJob into a plain one for spawn. The result can be dropped because
// deleteJob itself tells a failure and starts the reload. `state` is taken by value, so the
// coroutine keeps its own guarded pointer.
[[nodiscard]] QCoro::Task<> deleteRow(QPointer<CampaignJobsState> state, qint64 id)
{
    if (!state)
        co_return;
    QCoro::Task<bool> deleting = state->deleteJob(id);
    co_await std::move(deleting);
}

// The options that depend on kind and language. The header and the header actions are left unset
// here; the constructor adds them, and relook() must not lose them.
EntityListViewOptions look(JobKind kind, QPointer<CampaignJobsScreen> screen)
{
    EntityListViewOptions options;
    options.title = i18n::tr(send_jobs::titleKey(kind));
    // Always a table: the jobs are compared across their columns, so a narrow page scrolls the
    // table sideways instead of turning rows into cards.
    options.tableBreakpoint = 0;
    options.striped = true;
    options.stripeOpacity = 0.18;
    JobRowCallbacks callbacks;
    callbacks.view = [screen](const QJsonObject& job) {
        if (screen)
            spawn(screen->openDetail(job));
    };
    callbacks.resend = [screen](const QJsonObject& job) {
        if (screen)
            spawn(screen->state()->openResend(job));
    };
    callbacks.remove = [screen](const QJsonObject& job) {
        if (!screen)
            return;
        spawn(deleteRow(screen->state(), asInt(job.value(QLatin1String("id")))));
    };
    options.columns = jobColumns(kind, callbacks);
    // A tap on the row and the view action run the same callback, so both open the detail sheet.
    options.onRowTap = callbacks.view;
    options.onRefresh = [screen] {
        if (screen)
            spawn(screen->state()->refreshAll());
    };
    return options;
}

}  // namespace

// The prompts keep only a guarded pointer to `context` and look at it when called, so they can be
// made while the page is still being constructed.
SendJobPrompts sendJobDialogs(QWidget* context)
{
    QPointer<QWidget> guarded(context);
    SendJobPrompts prompts;
    prompts.confirm = [guarded](QString title, QString message, QString confirmLabel, ConfirmType type) {
        if (!guarded)
            return declined();
        ConfirmOptions options;
        options.title = std::move(title);
        options.type = type;
        return showAppConfirm(guarded.data(), std::move(message), std::move(confirmLabel), i18n::tr(L("common.cancel")),
                              options);
    };
    prompts.toast = [guarded](QString text) {
        if (guarded)
            showSnackBar(guarded.data(), text);
    };
    prompts.resend = [guarded](ResendRequest request) {
        if (!guarded)
            return notSent();
        return showResendDialog(guarded.data(), std::move(request));
    };
    return prompts;
}

CampaignJobsScreen::CampaignJobsScreen(JobKind kind, realtime::Clock* clock, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_clock(clock), m_state(new CampaignJobsState(kind, sendJobDialogs(this), clock, this))
{
    setObjectName(L("campaignJobsScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    // One switch beside the title, another on its own line for a narrow page; one is shown.
    m_autoRefresh = new QCheckBox;
    m_autoRefresh->setObjectName(L("autoRefresh"));
    auto* header = new QWidget;
    header->setObjectName(L("jobsHeader"));
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(12);
    m_autoRefreshOwnLine = new QCheckBox(header);
    m_autoRefreshOwnLine->setObjectName(L("autoRefreshOwnLine"));
    headerColumn->addWidget(m_autoRefreshOwnLine, 0, Qt::AlignLeft);
    // Both switches drive the same setter. It ignores a value it already has, and its change
    // signal brings the other switch into line through renderSwitch().
    for (QCheckBox* toggle : {m_autoRefresh, m_autoRefreshOwnLine})
        connect(toggle, &QCheckBox::toggled, m_state, &CampaignJobsState::setAutoRefresh);
    m_cards = new StatCardsRow(countCards(kind, m_state->counts()), header);
    m_cards->setObjectName(L("jobCounts"));
    headerColumn->addWidget(m_cards);

    EntityListViewOptions options = look(kind, this);
    options.headerActions = {m_autoRefresh};
    options.header = header;
    m_list = new EntityListView(m_state->list(), std::move(options), this);
    column->addWidget(m_list);

    connect(m_state, &CampaignJobsState::countsChanged, this, &CampaignJobsScreen::renderCounts);
    connect(m_state, &CampaignJobsState::autoRefreshChanged, this, &CampaignJobsScreen::renderSwitch);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &CampaignJobsScreen::relook);
    // The accent card follows the theme.
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, &CampaignJobsScreen::renderCounts);
    // The state may start with the refresh on, and no signal has told the switches so yet; this
    // first call gives them their caption and tick.
    renderSwitch();
    placeSwitch();
}

// Asks about visibility relative to the page, so the answer is right even while the page itself is
// not on screen.
QCheckBox* CampaignJobsScreen::autoRefreshSwitch() const
{
    return m_autoRefreshOwnLine->isVisibleTo(this) ? m_autoRefreshOwnLine : m_autoRefresh;
}

void CampaignJobsScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show event comes each time the page reappears; start() does its work on the first one
    // only.
    m_state->start();
}

void CampaignJobsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeSwitch();
}

void CampaignJobsScreen::placeSwitch()
{
    // At a width of 599 the switch takes its own line; at 600 it sits beside the title.
    const bool ownLine = width() < kSwitchBesideTitleWidth;
    QCheckBox* shown = ownLine ? m_autoRefreshOwnLine : m_autoRefresh;
    QCheckBox* hidden = ownLine ? m_autoRefresh : m_autoRefreshOwnLine;
    // Nothing is touched when the right switch already shows alone, so ordinary resizing causes no
    // show or hide calls.
    if (!hidden->isHidden() || shown->isHidden()) {
        // Read before hide(), because a widget loses the keyboard focus when it is hidden.
        const bool hadFocus = hidden->hasFocus();
        shown->show();
        hidden->hide();
        // The keyboard stays on the switch as it moves.
        if (hadFocus)
            shown->setFocus(Qt::OtherFocusReason);
    }
}

void CampaignJobsScreen::renderCounts()
{
    m_cards->setCards(countCards(m_kind, m_state->counts()));
}

void CampaignJobsScreen::renderSwitch()
{
    // The hidden switch is updated too, so it is already correct when a resize brings it in.
    for (QCheckBox* toggle : {m_autoRefresh, m_autoRefreshOwnLine}) {
        toggle->setText(i18n::trM(L("mkt2.autoRefresh")));
        // Without the block, setChecked would emit toggled and send the state's own value back to
        // it as if the user had clicked.
        const QSignalBlocker block(toggle);
        toggle->setChecked(m_state->autoRefresh());
    }
}

void CampaignJobsScreen::relook()
{
    // Renews the chip captions, which belong to the list's state; the title and the columns belong
    // to the view and follow below.
    m_state->relabel();
    EntityListViewOptions next = look(m_kind, this);
    // Starts from the options in use and replaces two of them. Passing `next` whole would drop the
    // header and the switch, which look() does not set.
    EntityListViewOptions current = m_list->options();
    current.title = next.title;
    current.columns = next.columns;
    m_list->setOptions(current);
    renderCounts();
    renderSwitch();
}

QCoro::Task<> CampaignJobsScreen::openDetail(QJsonObject job)
{
    QPointer<CampaignJobsScreen> self(this);
    JobSheetDef def;
    def.kind = m_kind;
    def.jobId = asInt(job.value(QLatin1String("id")));
    // One sheet of a job, until it closes and the page has read its rows again.
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"detail", def.jobId));
    if (!flow)
        co_return;
    // Taken once at opening: these are plain values in `def`, so a later change on the page does
    // not alter them there.
    def.canManage = m_state->canManage();
    def.autoRefresh = m_state->autoRefresh();
    def.actions = m_state->sheetActions();
    realtime::Clock* clock = m_clock;
    ModalBuilder builder = [def, clock](ModalLayer&) -> QWidget* { return new JobDetailSheet(def, clock); };
    ModalOptions options;
    options.fillHeight = true;
    options.maxWidth = kSheetWidth;
    QCoro::Task<std::any> showing = showAppModalAny(this, std::move(builder), options);
    co_await std::move(showing);
    // The page may have been destroyed while the sheet was open, so no member may be used before
    // this test.
    if (!self)
        co_return;
    // The sheet's actions may have changed the job. The reload is awaited rather than spawned, so
    // the flow ticket is held until it ends.
    QCoro::Task<> reloading = m_state->reloadQuietly();
    co_await std::move(reloading);
}

}  // namespace orvo
