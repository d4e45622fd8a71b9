/*
 * Shows one saved report as a header, a line about the last run and the run's blocks, and hands
 * the work behind the buttons to its ReportDetailState child. The first show starts the load, and
 * the state answers with signals: changed leads to render(), which reads the state's values
 * afresh, and blocksChanged leads to renderBlocks(), which swaps the block widgets. A language
 * change comes in through relabel() and a change of rights through renderRights(). AI edit and
 * schedules open as dialogs over the sheet, and only AI edit is followed by a new load.
 */
#include "screens/reports/report_detail_sheet.h"

#include "i18n/automation_table.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/reports/report_ai_edit.h"
#include "screens/reports/report_block_view.h"
#include "screens/reports/report_detail_state.h"
#include "screens/reports/report_schedules_sheet.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/list/loading_bar.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/follow_rights.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/page_flow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

using i18n::auto2::tr2;

// Narrower than this, the header's buttons take a line of their own under the name.
constexpr int kNarrowWidth = 560;

// The button gets an icon but no text or tip here; relabel() sets the tips through setTip(), so
// that they can follow a change of language.
QToolButton* headerButton(const QString& name, const QIcon& icon, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(19, 19));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// An icon button has no text a screen reader could read, so the tip serves as its accessible name
// too.
void setTip(QToolButton* button, const QString& tip)
{
    button->setToolTip(tip);
    button->setAccessibleName(tip);
}

}  // namespace

// The state is created first because the connections below need it. Nothing is requested here: the
// widgets are built, wired and filled once from the still empty state, and showEvent() starts the
// load.
ReportDetailSheet::ReportDetailSheet(qint64 reportId, QWidget* parent)
    : QWidget(parent), m_state(new ReportDetailState(reportId, appPrompts(this), this))
{
    setObjectName(QStringLiteral("reportDetailSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);

    m_topLine = new QHBoxLayout;
    m_topLine->setSpacing(4);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = new ElidedLabel(QString(), this);
    m_name->setObjectName(QStringLiteral("reportName"));
    m_name->setFont(ui::sizedFont(m_name->font(), 17, QFont::Bold));
    texts->addWidget(m_name);
    m_description = new ElidedLabel(QString(), this);
    m_description->setObjectName(QStringLiteral("reportDescription"));
    m_description->setProperty("tone", QStringLiteral("muted"));
    m_description->setFont(ui::sizedFont(m_description->font(), 12));
    texts->addWidget(m_description);
    m_topLine->addLayout(texts, 1);

    QPointer<ReportDetailState> state(m_state);
    m_buttons = new QWidget(this);
    m_buttons->setObjectName(QStringLiteral("reportActions"));
    auto* line = new QHBoxLayout(m_buttons);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    m_refresh = headerButton(QStringLiteral("reportRefresh"), icons::icon(QStringLiteral("refresh"), Token::muted), m_buttons);
    onPress(m_refresh, [state] { spawn(state->run()); });
    m_aiEdit = headerButton(QStringLiteral("reportAiEdit"), icons::icon(QStringLiteral("auto_awesome"), Token::accent), m_buttons);
    onPress(m_aiEdit, [this] { spawn(openAiEdit()); });
    m_schedules = headerButton(QStringLiteral("reportSchedules"), icons::icon(QStringLiteral("schedule"), Token::muted), m_buttons);
    onPress(m_schedules, [this] { spawn(openSchedules()); });
    m_share = headerButton(QStringLiteral("reportShare"), icons::icon(QStringLiteral("link"), Token::muted), m_buttons);
    onPress(m_share, [state] { spawn(state->share()); });
    m_delete = headerButton(QStringLiteral("reportDelete"), icons::icon(QStringLiteral("delete_outline"), QColor(kErrorRgb)), m_buttons);
    onPress(m_delete, [state] { spawn(state->remove()); });
    for (QToolButton* button : {m_refresh, m_aiEdit, m_schedules, m_share, m_delete})
        line->addWidget(button);
    m_topLine->addWidget(m_buttons, 0, Qt::AlignTop);
    // The close button is a child of the sheet and not of m_buttons, so it stays at the end of the
    // top line when placeButtons() moves the others down.
    m_close = headerButton(QStringLiteral("reportClose"), icons::icon(QStringLiteral("close"), Token::muted), this);
    connect(m_close, &QToolButton::clicked, this, [this] { closeDialog(this); });
    m_topLine->addWidget(m_close, 0, Qt::AlignTop);
    column->addLayout(m_topLine);
    m_underLine = new QHBoxLayout;
    m_underLine->setSpacing(0);
    // The stretch comes first, so buttons added after it in a narrow sheet sit at the right edge.
    m_underLine->addStretch(1);
    column->addLayout(m_underLine);

    m_runLine = ui::plainLabel(QString(), this);
    m_runLine->setObjectName(QStringLiteral("reportRunLine"));
    m_runLine->setProperty("tone", QStringLiteral("muted"));
    m_runLine->setFont(ui::sizedFont(m_runLine->font(), 11.5));
    m_runLine->setWordWrap(true);
    column->addWidget(m_runLine);

    // The stack has two pages: the load state (spinner or error with a retry) and the scrolled
    // content. The run bar is part of the content page, so it can be seen only while that page is
    // the current one.
    m_body = new QStackedWidget(this);
    m_loadState = new LoadStateView(m_body);
    connect(m_loadState, &LoadStateView::retryClicked, m_state, [state] { spawn(state->load()); });
    m_body->addWidget(m_loadState);
    auto* content = new QWidget;
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);
    m_bar = new LoadingBar(content, 2);
    m_bar->setObjectName(QStringLiteral("reportRunBar"));
    contentColumn->addWidget(m_bar);
    m_blocksColumn = new QVBoxLayout;
    m_blocksColumn->setContentsMargins(0, 6, 0, 0);
    contentColumn->addLayout(m_blocksColumn);
    // Takes the spare height, so that a short report stays at the top.
    contentColumn->addStretch(1);
    m_scroll = ui::plainScrollArea(content, m_body);
    m_scroll->setObjectName(QStringLiteral("reportBody"));
    m_body->addWidget(m_scroll);
    column->addWidget(m_body, 1);

    connect(m_state, &ReportDetailState::changed, this, &ReportDetailSheet::render);
    connect(m_state, &ReportDetailState::blocksChanged, this, &ReportDetailSheet::renderBlocks);
    connect(m_state, &ReportDetailState::closeRequested, this, [this] { closeDialog(this); });
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &ReportDetailSheet::relabel);
    followRights(this, [this] { renderRights(); });
    // relabel() ends in render(), so this one call fills the tips, the name and the run line.
    // renderBlocks() then puts in an empty block widget, which the first successful run replaces.
    relabel();
    renderBlocks();
    renderRights();
}

void ReportDetailSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it is shown again; without the flag, every one of them
    // would read and run the report once more.
    if (m_started)
        return;
    m_started = true;
    spawn(m_state->load());
}

void ReportDetailSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only crossing the limit moves the buttons: going from 600 to 550 pixels does, going on from
    // 550 to 500 does not. m_narrow starts as false, which matches the top line the constructor
    // put them in.
    if ((width() < kNarrowWidth) != m_narrow) {
        m_narrow = width() < kNarrowWidth;
        placeButtons();
    }
}

void ReportDetailSheet::placeButtons()
{
    // The same buttons move between the lines, so the one that has the keyboard keeps it.
    m_topLine->removeWidget(m_buttons);
    // Removing a widget from a layout that does not hold it does nothing, so both lines can be
    // asked without knowing which one has the buttons.
    m_underLine->removeWidget(m_buttons);
    if (m_narrow)
        m_underLine->addWidget(m_buttons);
    else
        m_topLine->insertWidget(m_topLine->indexOf(m_close), m_buttons, 0, Qt::AlignTop);
}

void ReportDetailSheet::render()
{
    m_name->setFullText(m_state->title());
    const QString description = m_state->description();
    m_description->setFullText(description);
    m_description->setVisible(!description.isEmpty());
    // These four buttons need the report record, so they wait for a successful read. Refresh needs
    // only the id and is held back just while a run is going on.
    const bool loaded = m_state->report().has_value();
    m_refresh->setEnabled(!m_state->running());
    for (QToolButton* button : {m_aiEdit, m_schedules, m_share, m_delete})
        button->setEnabled(loaded);
    const QString runLine = m_state->runLine();
    m_runLine->setText(runLine);
    m_runLine->setVisible(!runLine.isEmpty());
    // The order of the cases matters. An error comes first and covers even blocks from an earlier
    // run; the spinner shows only when there are no blocks yet. A refresh over old blocks
    // therefore falls to the last case: the blocks stay in view under the active bar. As run()
    // clears the error at its start, a retry brings the old blocks back too.
    if (const std::optional<QString>& failure = m_state->error()) {
        m_loadState->showError(*failure);
        m_body->setCurrentWidget(m_loadState);
    } else if (m_state->running() && !m_state->blocks()) {
        m_loadState->showLoading();
        m_body->setCurrentWidget(m_loadState);
    } else {
        m_body->setCurrentWidget(m_scroll);
    }
    m_bar->setActive(m_state->running());
}

// Kept apart from render(), which also runs when a run merely starts or the language changes and
// would then rebuild the charts for nothing. Before the first answer the list is empty.
void ReportDetailSheet::renderBlocks()
{
    // Only a run's answer rebuilds the blocks; the scroll position stays where the reader was.
    QWidget* next = reports::buildReportBlocks(m_state->blocks().value_or(QList<QCborMap>()), nullptr);
    next->setObjectName(QStringLiteral("reportBlocks"));
    ui::replaceWidget(m_blocksColumn, m_blocks, next);
}

// Buttons without the right are hidden, not disabled; whether a visible one can be pressed is
// still up to render(). Refresh, share and close depend on no right here.
void ReportDetailSheet::renderRights()
{
    const AppState& app = AppState::instance();
    m_aiEdit->setVisible(app.can(QStringLiteral("reports.edit")));
    m_schedules->setVisible(app.can(QStringLiteral("reports.edit")));
    m_delete->setVisible(app.can(QStringLiteral("reports.delete")));
}

void ReportDetailSheet::relabel()
{
    setTip(m_refresh, i18n::tr(QStringLiteral("common.refresh")));
    setTip(m_aiEdit, tr2(QStringLiteral("a2.aiEdit")));
    setTip(m_schedules, tr2(QStringLiteral("a2.schedules")));
    setTip(m_share, tr2(QStringLiteral("a2.share")));
    setTip(m_delete, i18n::tr(QStringLiteral("common.delete")));
    setTip(m_close, i18n::tr(QStringLiteral("common.close")));
    // The run line holds translated text and a formatted date, so it has to be written again in
    // the new language as well.
    render();
}

QCoro::Task<> ReportDetailSheet::openAiEdit()
{
    if (!m_state->report())
        co_return;
    // The sheet can be destroyed while the chat is open, and m_state with it as its child, so the
    // guarded pointer is checked before either is used again.
    QPointer<ReportDetailSheet> self(this);
    QCoro::Task<> chatting = reports::showReportAiEdit(this, m_state->reportId(),
                                                       asString(m_state->report()->value(QStringLiteral("name"))));
    co_await std::move(chatting);
    if (self)
        spawn(m_state->load());
}

QCoro::Task<> ReportDetailSheet::openSchedules()
{
    ModalOptions options;
    options.showCloseButton = false;
    // The id is copied out so that the function building the sheet does not have to reach back
    // into this one.
    const qint64 id = m_state->reportId();
    QCoro::Task<std::any> showing =
        showAppModalAny(this, [id](ModalLayer&) -> QWidget* { return new ReportSchedulesSheet(id); }, options);
    co_await std::move(showing);
}

}  // namespace orvo
