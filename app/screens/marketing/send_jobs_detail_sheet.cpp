/*
 * Shows one send job in a dialog: its status, details, counts and actions, and below them a
 * filtered, paged list of recipients. JobDetailSheetState holds the data and does the work; the
 * widgets pass clicks and choices to it, and its change signals lead back to renderJob and
 * renderRecipients, which read everything afresh from the state. The constructor builds the fixed
 * frame first and fills in texts last, through relabel. To keep refreshes calm, the renderers
 * remember what they last showed and skip or reuse what has not changed, so a change of language
 * or theme has to drop those memories before rendering again.
 */
#include "screens/marketing/send_jobs_detail_sheet.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "i18n/marketing_table.h"
#include "models/json_readers.h"
#include "screens/marketing/send_jobs_progress_bar.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/layout/field_row_layout.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/flow_trigger.h"
#include "widgets/plain_text.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/wrap_button.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/pill.h"
#include "widgets/views/status_pills.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

using send_jobs::JobAction;

namespace {

// Narrower than this, the status and the id go under the title.
constexpr int kNarrowWidth = 520;

QLabel* label(const QString& text, qreal px, QWidget* parent, const char* name, int weight = -1)
{
    QLabel* made = ui::plainLabel(text, parent);
    made->setObjectName(QString::fromLatin1(name));
    made->setFont(ui::sizedFont(made->font(), px, weight));
    return made;
}

// Returns the label it was given, so that the call can wrap label() in one expression.
QLabel* muted(QLabel* made)
{
    made->setProperty("tone", L("muted"));
    return made;
}

// Takes every item out of `layout` and deletes its widgets.
void clearLayout(QLayout* layout)
{
    // takeAt hands over the item, which must be deleted here. The widget goes through deleteLater
    // and so lives until the event loop runs again; hiding it first keeps it from being painted
    // over its replacement meanwhile.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

// The breakdown's counts above 0, in display order.
QList<QPair<QString, qint64>> breakdownShown(const QJsonObject& breakdown)
{
    // Walks the fixed key list and not the object, because QJsonObject gives its keys in sorted
    // order. A status missing from that list is not shown. The stable order also lets
    // renderBreakdown compare two results directly.
    QList<QPair<QString, qint64>> shown;
    for (const QString& key : send_jobs::breakdownKeys()) {
        const qint64 n = send_jobs::breakdownCount(breakdown, key);
        if (n > 0)
            shown.append({key, n});
    }
    return shown;
}

// The two captions with a number take it from different places: retry from the job's own
// failed_count, resendFailed from the "failed" entry of the breakdown. With a failed_count of 3
// the retry caption ends in " (3)".
QString actionText(JobAction action, const QJsonObject& job, const QJsonObject& breakdown)
{
    switch (action) {
    case JobAction::cancel:
        return i18n::trM(L("mkt2.cancelCampaign"));
    case JobAction::retry:
        return i18n::trM(L("mkt2.retryFailed")) + L(" (")
               + QString::number(asInt(job.value(QLatin1String("failed_count")))) + L(")");
    case JobAction::resend:
        return i18n::trM(L("mkt2.resendCampaign"));
    case JobAction::resendFailed:
        return i18n::trM(L("mkt2.resendFailedN"))
            .replace(L("{n}"), QString::number(send_jobs::breakdownCount(breakdown, L("failed"))));
    case JobAction::remove:
        return i18n::trM(L("mkt2.deleteCampaign"));
    }
    return {};
}

// Object names for the buttons. Unlike actionText they depend on neither the language nor a count,
// so a button can be found by the same name throughout its life.
QString actionName(JobAction action)
{
    switch (action) {
    case JobAction::cancel:
        return L("cancelJob");
    case JobAction::retry:
        return L("retryJob");
    case JobAction::resend:
        return L("resendJob");
    case JobAction::resendFailed:
        return L("resendFailedJob");
    case JobAction::remove:
        return L("deleteJob");
    }
    return {};
}

// One recipient: name and company with the status at the end; address, attempts and when it
// went; the last error when there is one.
QWidget* recipientRow(JobKind kind, const QJsonObject& recipient, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(L("recipientRow"));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(3);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    auto* name = new ElidedLabel(send_jobs::recipientName(recipient), row);
    name->setObjectName(L("recipientName"));
    name->setFont(ui::sizedFont(name->font(), 12.5, QFont::DemiBold));
    first->addWidget(name);
    const QString company = asString(recipient.value(QLatin1String("recipient_company_name")));
    if (!company.isEmpty()) {
        auto* companyLabel = new ElidedLabel(company, row);
        companyLabel->setObjectName(L("recipientCompany"));
        companyLabel->setProperty("tone", L("muted"));
        companyLabel->setFont(ui::sizedFont(companyLabel->font(), 11.5));
        // The company label takes the spare width with its stretch of 1; without a company an
        // empty stretch does the same, so the status pill sits at the right end of the row in both
        // cases.
        first->addSpacing(2);
        first->addWidget(companyLabel, 1);
    } else {
        first->addStretch(1);
    }
    first->addWidget(statusPill(send_jobs::status(recipient), row));
    column->addLayout(first);
    auto* details = new ElidedLabel(send_jobs::recipientDetails(kind, recipient), row);
    details->setObjectName(L("recipientDetails"));
    details->setProperty("tone", L("muted"));
    details->setFont(ui::sizedFont(details->font(), 11.5));
    column->addWidget(details);
    const QString error = asString(recipient.value(QLatin1String("last_error")));
    if (!error.isEmpty()) {
        QLabel* errorLine = label(error, 11.5, row, "recipientError");
        errorLine->setProperty("tone", L("danger"));
        errorLine->setWordWrap(true);
        // Room for two lines and 2 pixels more: a line spacing of 15 gives 32. It is computed
        // after label() has set the font, since the metrics depend on it. What does not fit is cut
        // off, and the tool tip holds the whole error.
        errorLine->setMaximumHeight(errorLine->fontMetrics().lineSpacing() * 2 + 2);
        errorLine->setToolTip(error);
        column->addWidget(errorLine);
    }
    return row;
}

}  // namespace

// The state is a child of the sheet and is destroyed with it. The build calls must come before the
// connections and relabel, as the renderers write into the widgets without checking that they
// exist.
JobDetailSheet::JobDetailSheet(JobSheetDef def, realtime::Clock* clock, QWidget* parent)
    : QWidget(parent), m_state(new JobDetailSheetState(std::move(def), clock, this))
{
    setObjectName(L("jobDetailSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);

    m_jobLoad = new LoadStateView(m_stack);
    m_jobLoad->setObjectName(L("jobLoadState"));
    m_jobLoad->setMinimumHeight(300);
    connect(m_jobLoad, &LoadStateView::retryClicked, m_state, [this] { spawn(m_state->loadAll()); });
    m_stack->addWidget(m_jobLoad);

    // Must exist before the two build calls, which use it as the parent of their widgets.
    m_content = new QWidget;
    m_content->setObjectName(L("jobContent"));
    auto* column = new QVBoxLayout(m_content);
    // Room on the right for the dialog's round close button.
    column->setContentsMargins(20, 18, 20, 20);
    column->setSpacing(12);
    buildJobPart(column);
    buildRecipientsPart(column);
    column->addStretch(1);
    // Added second, after the load view, so this page has index 1; renderJob switches to it by
    // that number.
    m_stack->addWidget(ui::plainScrollArea(m_content, m_stack));

    connect(m_state, &JobDetailSheetState::jobChanged, this, &JobDetailSheet::renderJob);
    connect(m_state, &JobDetailSheetState::recipientsChanged, this, &JobDetailSheet::renderRecipients);
    connect(m_state, &JobDetailSheetState::closeRequested, this, [this] { closeDialog(this); });
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &JobDetailSheet::relabel);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, &JobDetailSheet::relabel);
    // Gives the still empty labels and status items their texts and runs both renderers once, so
    // the sheet shows a proper load state before the first signal arrives.
    relabel();
}

// Loading begins when the sheet is shown, not when it is built. A widget can be shown more than
// once, so start() has to cope with repeated calls.
void JobDetailSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_state->start();
}

// Moves the badges only when the width crosses the limit: 519 is narrow, 520 is not. m_narrow
// records which line holds them, so it has to begin as false, matching buildJobPart, which puts
// them beside the title.
void JobDetailSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool narrow = width() < kNarrowWidth;
    if (narrow == m_narrow)
        return;
    // From here on the badges are still in the line of the previous layout, the opposite of what
    // narrow says, so they are removed from that one before being added to the other.
    m_narrow = narrow;
    (narrow ? m_headerLine : m_badgeLine)->removeWidget(m_badges);
    if (narrow)
        m_badgeLine->addWidget(m_badges);
    else
        m_headerLine->addWidget(m_badges, 0, Qt::AlignTop);
}

void JobDetailSheet::buildJobPart(QVBoxLayout* column)
{
    // The status and the id stand beside the title, or under it in a narrow sheet.
    m_headerLine = new QHBoxLayout;
    // This margin adds to the 20 of the column, so the title line ends 56 pixels before the right
    // edge of the content.
    m_headerLine->setContentsMargins(0, 0, 36, 0);
    m_headerLine->setSpacing(10);
    m_title = label(QString(), 16, m_content, "jobTitle", QFont::Bold);
    m_title->setWordWrap(true);
    // With the Ignored policy the title's own width hint does not count; a long title wraps in the
    // space it gets and does not push the sheet wider.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_headerLine->addWidget(m_title, 1);
    m_badges = new QWidget(m_content);
    auto* badges = new QHBoxLayout(m_badges);
    badges->setContentsMargins(0, 0, 0, 0);
    badges->setSpacing(10);
    // The pill is deleted and made again when the status changes. A slot of its own keeps its
    // place before the id; added straight to the badges' layout, a new pill would land after the
    // stretch.
    m_pillSlot = new QWidget(m_badges);
    auto* pillLine = new QHBoxLayout(m_pillSlot);
    pillLine->setContentsMargins(0, 0, 0, 0);
    badges->addWidget(m_pillSlot);
    m_id = muted(label(QString(), 12, m_badges, "jobId"));
    badges->addWidget(m_id);
    badges->addStretch(1);
    m_headerLine->addWidget(m_badges, 0, Qt::AlignTop);
    column->addLayout(m_headerLine);
    // Empty until the sheet becomes narrow, when resizeEvent moves the badges here.
    m_badgeLine = new QHBoxLayout;
    m_badgeLine->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_badgeLine);
    column->addWidget(ui::horizontalDivider(m_content));

    m_meta = new QGridLayout;
    m_meta->setHorizontalSpacing(12);
    m_meta->setVerticalSpacing(6);
    // The values' column takes all the spare width; the captions' column has a fixed one.
    m_meta->setColumnStretch(1, 1);
    column->addLayout(m_meta);

    auto* counts = new QHBoxLayout;
    m_counts = label(QString(), 14, m_content, "jobCounts", QFont::Bold);
    counts->addWidget(m_counts);
    counts->addStretch(1);
    m_percent = muted(label(QString(), 12, m_content, "jobPercent"));
    counts->addWidget(m_percent);
    column->addLayout(counts);
    m_bar = new JobProgressBar(8, 5, m_content);
    column->addWidget(m_bar);

    m_breakdownBox = new QWidget(m_content);
    m_breakdownBox->setObjectName(L("jobBreakdown"));
    m_breakdownFlow = new FlowLayout(m_breakdownBox, 8, 8);
    m_breakdownFlow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_breakdownBox);

    m_errorBox = label(QString(), 12.5, m_content, "jobError");
    m_errorBox->setProperty("surface", L("errorTint"));
    m_errorBox->setWordWrap(true);
    m_errorBox->hide();
    column->addWidget(m_errorBox);

    m_actionsBox = new QWidget(m_content);
    m_actionsBox->setObjectName(L("jobActions"));
    m_actionsFlow = new FlowLayout(m_actionsBox, 8, 8);
    m_actionsFlow->setContentsMargins(0, 4, 0, 4);
    column->addWidget(m_actionsBox);
}

void JobDetailSheet::buildRecipientsPart(QVBoxLayout* column)
{
    column->addWidget(ui::horizontalDivider(m_content));
    // The status box beside the title, or under it where its statuses would not be whole.
    auto* header = new FieldRowLayout(nullptr, 10);
    m_recipientsTitle = label(QString(), 14, m_content, "recipientsTitle", QFont::Bold);
    m_recipientsTitle->setWordWrap(true);
    header->addWidget(m_recipientsTitle, 1);
    // As wide as its longest status when there is room.
    auto* statusBox = new ElidedComboBox(m_content);
    statusBox->setElides(false);
    m_statusBox = statusBox;
    m_statusBox->setObjectName(L("recipientStatus"));
    m_statusBox->setFrame(false);
    // The first item stands for all statuses and has no data, which is how the handler below tells
    // it from the rest. The others carry the raw status key as data, and relabel supplies the
    // visible texts.
    m_statusBox->addItem(QString());
    for (const QString& status : send_jobs::breakdownKeys())
        m_statusBox->addItem(QString(), status);
    // The activated signal comes from the user's choice and not from setCurrentIndex, so bringing
    // the box in line with the state does not set the filter again. Index 0 has invalid data and
    // becomes nullopt, which clears the filter.
    connect(m_statusBox, &QComboBox::activated, this, [this](int index) {
        const QVariant value = m_statusBox->itemData(index);
        m_state->setRecipientStatus(value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
    });
    header->addWidget(m_statusBox, 0);
    column->addLayout(header);

    m_recipientsLoad = new LoadStateView(m_content);
    m_recipientsLoad->setObjectName(L("recipientsLoadState"));
    m_recipientsLoad->setMinimumHeight(120);
    column->addWidget(m_recipientsLoad);
    m_recipientRows = new QWidget(m_content);
    m_recipientRows->setObjectName(L("recipientRows"));
    m_recipientColumn = new QVBoxLayout(m_recipientRows);
    m_recipientColumn->setContentsMargins(0, 0, 0, 0);
    m_recipientColumn->setSpacing(0);
    // Rows and load view take turns: renderRecipients shows one and hides the other.
    m_recipientRows->hide();
    column->addWidget(m_recipientRows);

    m_pager = new QWidget(m_content);
    m_pager->setObjectName(L("recipientPager"));
    auto* pager = new QHBoxLayout(m_pager);
    pager->setContentsMargins(0, 0, 0, 0);
    pager->addStretch(1);
    m_previous = new QToolButton(m_pager);
    m_previous->setObjectName(L("previousPage"));
    m_previous->setIcon(icons::icon(L("chevron_left"), Token::muted));
    // No page check is made on this side; renderRecipients disables the buttons at the first and
    // last page.
    connect(m_previous, &QToolButton::clicked, m_state, &JobDetailSheetState::previousPage);
    pager->addWidget(m_previous);
    m_pageLabel = muted(label(QString(), 12.5, m_pager, "pageLabel"));
    pager->addWidget(m_pageLabel);
    m_next = new QToolButton(m_pager);
    m_next->setObjectName(L("nextPage"));
    m_next->setIcon(icons::icon(L("chevron_right"), Token::muted));
    connect(m_next, &QToolButton::clicked, m_state, &JobDetailSheetState::nextPage);
    pager->addWidget(m_next);
    pager->addStretch(1);
    m_pager->hide();
    column->addWidget(m_pager);
}

// Runs after a change of language or theme, and once from the constructor. Item 0 has no key and
// gets its own text, so the loop over the keys starts at 1.
void JobDetailSheet::relabel()
{
    m_statusBox->setItemText(0, i18n::tr(L("common.all")));
    for (int i = 1; i < m_statusBox->count(); ++i)
        m_statusBox->setItemText(i, i18n::tr(L("rec.") + m_statusBox->itemData(i).toString()));
    // Every text of the job is made in the language of the moment.
    m_metaShown.clear();
    // An empty list is a valid breakdown with a pill of its own, so clearing the remembered list
    // could not force a redraw. The flag does, and it is needed because the list holds just keys
    // and counts, which stay equal when the language changes.
    m_breakdownRendered = false;
    renderJob();
    renderRecipients();
}

// Without a job the sheet shows the load view, with the error if there is one and as loading
// otherwise. The state's error is not looked at while a job is held, so the job on view is not
// replaced by an error page.
void JobDetailSheet::renderJob()
{
    const std::optional<QJsonObject>& job = m_state->job();
    if (!job) {
        if (const std::optional<QString>& error = m_state->error())
            m_jobLoad->showError(*error);
        else
            m_jobLoad->showLoading();
        m_stack->setCurrentWidget(m_jobLoad);
        return;
    }
    const JobKind kind = m_state->def().kind;
    const QString status = send_jobs::status(*job);
    m_title->setText(send_jobs::title(kind, *job));
    const PillStyle pill = statusPillStyle(status);
    // A refresh with an unchanged status keeps the pill. The colour is compared as well as the
    // label, so a change in either replaces it.
    if (!m_pill || m_pill->label() != pill.label || m_pill->colour() != pill.colour) {
        // Deleted at once, which also takes it out of the slot's layout, so the slot never holds
        // two pills. On the first pass the pointer is null and the delete does nothing.
        delete m_pill;
        m_pill = new Pill(pill, m_pillSlot);
        m_pill->setObjectName(L("jobStatus"));
        m_pillSlot->layout()->addWidget(m_pill);
    }
    m_id->setText(L("ID #") + QString::number(m_state->def().jobId));
    renderMeta(*job);
    // Reads, for example, "40 / 200" when 40 of 200 recipients have been sent to.
    m_counts->setText(QString::number(asInt(job->value(QLatin1String("sent_count")))) + L(" / ")
                      + QString::number(asInt(job->value(QLatin1String("total_recipients")))));
    m_percent->setText(QString::number(send_jobs::percent(*job)) + L("%"));
    m_bar->setProgress(send_jobs::progress(*job), send_jobs::fillColour(status));
    renderBreakdown();
    const QString error = asString(job->value(QLatin1String("error_message")));
    m_errorBox->setText(error);
    m_errorBox->setVisible(!error.isEmpty());
    renderActions();
    // Leaves the load view when the first job arrives; on later refreshes the content is already
    // in front and the stack is left alone.
    if (m_stack->currentWidget() == m_jobLoad)
        m_stack->setCurrentIndex(1);
}

// Compares the finished lines, captions included, with those on view, so a refresh that changes
// none of them keeps the labels and does not lay out the grid again.
void JobDetailSheet::renderMeta(const QJsonObject& job)
{
    const QList<QPair<QString, QString>> lines = send_jobs::metaLines(m_state->def().kind, job);
    if (lines == m_metaShown)
        return;
    m_metaShown = lines;
    clearLayout(m_meta);
    for (int i = 0; i < lines.size(); ++i) {
        QLabel* name = muted(label(lines.at(i).first, 12, m_content, "metaLabel"));
        // Together with the grid's spacing of 12 this starts each value 116 pixels from the left,
        // however long its caption; a longer caption wraps.
        name->setFixedWidth(104);
        name->setWordWrap(true);
        // Aligned to the top, like the value, so that the caption stays level with the first line
        // of a value that takes two.
        m_meta->addWidget(name, i, 0, Qt::AlignTop);
        // Up to two lines, so that a word of the program's own (the system account) or a date is
        // whole in the narrowest window; a longer address breaks where it must and is cut after
        // that, with the whole text as its tool tip.
        auto* value = new ElidedLabel(lines.at(i).second, m_content);
        value->setMaxLines(2);
        value->setObjectName(L("metaValue"));
        value->setFont(ui::sizedFont(value->font(), 12.5));
        m_meta->addWidget(value, i, 1, Qt::AlignTop);
    }
}

void JobDetailSheet::renderBreakdown()
{
    const QList<QPair<QString, qint64>> shown = breakdownShown(m_state->breakdown());
    // The flag lets the first pass through even when the breakdown is empty and so equals the
    // initial list; without it the queueEmpty pill would not appear.
    if (m_breakdownRendered && shown == m_breakdownShown)
        return;
    m_breakdownRendered = true;
    m_breakdownShown = shown;
    clearLayout(m_breakdownFlow);
    if (shown.isEmpty()) {
        auto* empty = new Pill(i18n::trM(L("mkt2.queueEmpty")), Token::muted, false, m_breakdownBox);
        empty->setObjectName(L("queueEmpty"));
        m_breakdownFlow->addWidget(empty);
        return;
    }
    for (const auto& [key, n] : shown) {
        // A status without a colour of its own gets the accent colour.
        const QColor colour = recordStatusColor(key).value_or(T::accent());
        auto* pill = new Pill(statusLabel(key) + L(": ") + QString::number(n), colour, true, m_breakdownBox);
        pill->setObjectName(L("breakdown_") + key);
        m_breakdownFlow->addWidget(pill);
    }
}

// Makes a button for an action that has none yet. What is set here besides the text, such as name,
// icon, style and press handler, depends on the action alone and is not touched again while
// renderActions keeps the button.
WrapButton* JobDetailSheet::actionButton(JobAction action, QWidget* parent)
{
    const QJsonObject job = m_state->job().value_or(QJsonObject());
    // A caption longer than a narrow sheet's line wraps onto a second line.
    auto* button = new WrapButton(QString(), parent);
    // Qt reads a single ampersand in a button's text as the mark of a shortcut letter, so captions
    // go through literalAmpersands, here and on each later update.
    button->setText(ui::literalAmpersands(actionText(action, job, m_state->breakdown())));
    button->setObjectName(actionName(action));
    // In a dialog an auto-default button can be pressed by the Enter key while the focus is
    // elsewhere; these actions should need a press of their own.
    button->setAutoDefault(false);
    QString glyph;
    QColor colour = T::text();
    switch (action) {
    case JobAction::cancel:
        glyph = L("stop");
        colour = QColor(kWarningRgb);
        button->setProperty("variant", L("outlined"));
        button->setProperty("tint", L("amber"));
        break;
    case JobAction::retry:
        glyph = L("refresh");
        button->setProperty("variant", L("outlined"));
        break;
    // The one action without the outlined variant; its icon is drawn in the on-accent colour to
    // match.
    case JobAction::resend:
        glyph = L("send");
        colour = QColor(kOnAccentRgb);
        break;
    case JobAction::resendFailed:
        glyph = L("replay");
        colour = QColor(kWarningRgb);
        button->setProperty("variant", L("outlined"));
        button->setProperty("tint", L("amber"));
        break;
    case JobAction::remove:
        glyph = L("delete_outline");
        colour = QColor(kErrorRgb);
        button->setProperty("variant", L("outlined"));
        button->setProperty("tone", L("danger"));
        break;
    }
    button->setIcon(icons::icon(glyph, colour));
    // A guarded pointer turns null when the state is destroyed, so a press handled after that does
    // nothing.
    QPointer<JobDetailSheetState> state(m_state);
    onPress(button, [state, action] {
        if (state)
            spawn(state->run(action));
    });
    // The key is made from the action, so a kept button stays tied to the same flow through all
    // refreshes.
    bindToFlow(m_state->flows(), JobDetailSheetState::runKey(action), button);
    return button;
}

// Brings the buttons in line with the actions offered now, in three steps: sort the present
// buttons into kept and dropped, empty the layout, then add one button per action in the state's
// order.
void JobDetailSheet::renderActions()
{
    const QList<JobAction> actions = m_state->actions();
    const QJsonObject job = m_state->job().value_or(QJsonObject());
    // A button whose action is still offered stays the same widget (its text may carry a new
    // count), so a refresh keeps the keyboard where it was; the others go.
    QList<QPair<JobAction, WrapButton*>> kept;
    for (const auto& [action, button] : std::as_const(m_actionButtons)) {
        if (actions.contains(action)) {
            kept.append({action, button});
        } else {
            // deleteLater and not delete, because this render may have been set off by a press of
            // the very button that goes; it has to survive until its handler returns.
            button->hide();
            button->deleteLater();
        }
    }
    // Deletes the layout items alone; clearLayout would delete the widgets too, and with them the
    // buttons being kept.
    while (QLayoutItem* item = m_actionsFlow->takeAt(0))
        delete item;
    m_actionButtons.clear();
    for (JobAction action : actions) {
        WrapButton* button = nullptr;
        for (const auto& [keptAction, keptButton] : std::as_const(kept))
            if (keptAction == action)
                button = keptButton;
        if (!button)
            button = actionButton(action, m_actionsBox);
        // Set for kept buttons as well, so that a failed count going from 3 to 2 shows on the same
        // widget.
        button->setText(ui::literalAmpersands(actionText(action, job, m_state->breakdown())));
        m_actionsFlow->addWidget(button);
        m_actionButtons.append({action, button});
    }
    // A hidden box takes no room in the column, so no gap is left when nothing is offered.
    m_actionsBox->setVisible(!actions.isEmpty());
}

// Unlike the job part, the rows are rebuilt on every call, without comparing them with those on
// view.
void JobDetailSheet::renderRecipients()
{
    const JobKind kind = m_state->def().kind;
    m_recipientsTitle->setText(i18n::trM(L("mkt2.recipients")) + L(" (") + QString::number(m_state->total()) + L(")"));
    const std::optional<QString>& chosen = m_state->recipientStatus();
    // findData gives -1 for a status the box does not list; the max below then selects item 0.
    const int index = chosen ? m_statusBox->findData(*chosen) : 0;
    if (m_statusBox->currentIndex() != index) {
        // Keeps the box from announcing a change that came from the state and not from the user.
        const QSignalBlocker block(m_statusBox);
        m_statusBox->setCurrentIndex(std::max(0, index));
    }
    const QList<QJsonObject>& recipients = m_state->recipients();
    clearLayout(m_recipientColumn);
    if (recipients.isEmpty()) {
        // Loading is shown only when there are no rows, so any rows the state keeps during a
        // reload stay on view.
        if (m_state->recipientsLoading())
            m_recipientsLoad->showLoading();
        else
            m_recipientsLoad->showEmpty(i18n::trM(L("mkt2.noRecipients")));
        m_recipientsLoad->show();
        m_recipientRows->hide();
    } else {
        for (const QJsonObject& recipient : recipients) {
            m_recipientColumn->addWidget(recipientRow(kind, recipient, m_recipientRows));
            m_recipientColumn->addWidget(ui::horizontalDivider(m_recipientRows));
        }
        m_recipientsLoad->hide();
        m_recipientRows->show();
    }
    const qint64 page = m_state->page();
    const qint64 pages = m_state->pages();
    // One page, or none, needs no pager.
    m_pager->setVisible(pages > 1);
    m_pageLabel->setText(i18n::trM(L("mkt2.pageOf")).replace(L("{a}"), QString::number(page)).replace(L("{b}"), QString::number(pages)));
    // Pages count from 1. On page 1 of 3 only the next button is enabled, on page 2 both are, and
    // on page 3 only the previous one.
    m_previous->setEnabled(page >= 2);
    m_next->setEnabled(page < pages);
}

}  // namespace orvo
