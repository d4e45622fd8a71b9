/*
 * Shows how a send ended, or how its job is getting on, above a Close button that stays in place.
 * Each changed signal of the state leads to render(), which replaces the whole content with a new
 * one from makeContent(). That content is either the error with an Edit button, or the outcome
 * with its figures, the progress of a running job and the list of failures. Since nothing is
 * updated in place, the builders only need to read the state as it is now. Outside the result
 * phase render() leaves the view as it is.
 */
#include "widgets/editors/bulk_message_result_view.h"

#include "i18n/i18n.h"
#include "i18n/contacts_table.h"
#include "models/json_readers.h"
#include "theme/icons.h"
#include "utils/spawn.h"
#include "widgets/editors/bulk_message_controls.h"
#include "widgets/editors/bulk_message_state.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <limits>

namespace orvo {

using i18n::contacts2::tr2;

namespace {

// The list grows with its rows up to this height in pixels and scrolls beyond it.
constexpr int kFailuresMaxHeight = 180;

// A figure over its label; `tone` names the label style of the figure ("" for the text colour).
QWidget* stat(const QString& objectName, const QString& label, qint64 value, const QString& tone, QWidget* parent)
{
    // The caller's object name goes on the box, while the number inside is always called "figure",
    // so one figure is found through its box.
    auto* box = new QWidget(parent);
    box->setObjectName(objectName);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* figure = ui::plainLabel(QString::number(value), box);
    figure->setObjectName(QStringLiteral("figure"));
    figure->setAlignment(Qt::AlignCenter);
    figure->setFont(ui::sizedFont(figure->font(), 20, QFont::Bold));
    if (!tone.isEmpty())
        figure->setProperty("tone", tone);
    column->addWidget(figure);
    auto* caption = ui::plainLabel(label, box);
    caption->setAlignment(Qt::AlignCenter);
    caption->setProperty("tone", QStringLiteral("muted"));
    caption->setFont(ui::sizedFont(caption->font(), 11));
    column->addWidget(caption);
    return box;
}

QLabel* centred(const QString& text, QWidget* parent)
{
    auto* label = ui::plainLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// The slot is an empty layout above the Close button; only what is in it is exchanged later, so
// the button keeps its place and focus across renders. It has to exist before the first render()
// at the end.
BulkMessageResultView::BulkMessageResultView(BulkMessageState* state, QWidget* parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("bulkResult"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(16);
    m_contentSlot = new QVBoxLayout;
    m_contentSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_contentSlot);
    m_close = new QPushButton(i18n::tr(QStringLiteral("common.close")), this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setProperty("variant", QStringLiteral("outlined"));
    m_close->setAutoDefault(false);
    // The view passes itself, and closeDialog() gets from it the dialog to close.
    connect(m_close, &QPushButton::clicked, this, [this] { closeDialog(this); });
    column->addWidget(m_close);
    connect(m_state, &BulkMessageState::changed, this, &BulkMessageResultView::render);
    render();
}

void BulkMessageResultView::render()
{
    // Leaving the result (Edit): the sheet replaces this view; its button is still being clicked.
    if (m_state->phase() != BulkPhase::result)
        return;
    // The old content is handed over together with the new, so the slot holds one content at a
    // time.
    ui::replaceWidget(m_contentSlot, m_content, makeContent());
}

// Builds the content for the present state under a widget of its own; the labels, buttons and rows
// are its children and go with it when it is replaced.
QWidget* BulkMessageResultView::makeContent()
{
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // The test is whether an error is set, not whether it has text, so an empty error string also
    // leads to this branch. An error takes the place of figures, progress and failures alike.
    if (const std::optional<QString>& error = m_state->sendError()) {
        column->addWidget(bulkui::iconLabel(QStringLiteral("cancel"), bulk::Tone::danger, 44, content), 0, Qt::AlignHCenter);
        auto* text = centred(*error, content);
        text->setObjectName(QStringLiteral("sendError"));
        column->addWidget(text);
        // What was typed is still there: the message can be corrected and sent again (after a
        // send that may have gone out, only once the user has been warned).
        auto* edit = new QPushButton(icons::icon(QStringLiteral("edit"), Token::text), i18n::tr(QStringLiteral("common.edit")), content);
        edit->setObjectName(QStringLiteral("editButton"));
        edit->setProperty("variant", QStringLiteral("outlined"));
        edit->setAutoDefault(false);
        // The lambda holds the state and not the view, because editing again leaves the result
        // phase and this view may be gone before the spawned task ends.
        connect(edit, &QPushButton::clicked, m_state, [state = m_state] { spawn(state->editAgain()); });
        column->addWidget(edit);
    } else {
        // Taken once, so that icon, headline, figures and progress below all describe the same
        // moment.
        const bulk::SendOutcome outcome = m_state->outcome();
        QLabel* icon = bulkui::iconLabel(outcome.icon, outcome.tone, 44, content);
        icon->setObjectName(QStringLiteral("outcomeIcon"));
        icon->setProperty("iconName", outcome.icon);
        column->addWidget(icon, 0, Qt::AlignHCenter);
        auto* headline = centred(outcome.headline, content);
        headline->setObjectName(QStringLiteral("headline"));
        headline->setFont(ui::sizedFont(headline->font(), 14.5, QFont::DemiBold));
        column->addWidget(headline);

        auto* stats = new QHBoxLayout;
        stats->setSpacing(8);
        // The first figure is labelled as sent when a job is followed, and as queued otherwise.
        // The three boxes have the same stretch and share the width evenly.
        stats->addWidget(stat(QStringLiteral("statSent"),
                              tr2(outcome.followsJob ? QStringLiteral("c2.sentCount") : QStringLiteral("c2.queued")),
                              outcome.sent, QStringLiteral("success"), content),
                         1);
        // Failures stand out only from 1 upwards; a zero is muted.
        stats->addWidget(stat(QStringLiteral("statFailed"), tr2(QStringLiteral("c2.failedCount")), outcome.failed,
                              outcome.failed >= 1 ? QStringLiteral("danger") : QStringLiteral("muted"), content),
                         1);
        stats->addWidget(stat(QStringLiteral("statTotal"), tr2(QStringLiteral("c2.totalCount")), outcome.total, QString(), content), 1);
        column->addLayout(stats);

        // Progress needs both a followed job and one still running; when the job has ended, the
        // next render simply builds the content without a bar.
        if (outcome.followsJob && outcome.inProgress) {
            auto* progress = new QProgressBar(content);
            progress->setObjectName(QStringLiteral("jobProgress"));
            progress->setTextVisible(false);
            progress->setFixedHeight(4);
            // Failed messages count as dealt with: 40 sent and 2 failed of 100 put the bar at 42.
            // The value is held to the total, so 105 of 100 still shows a full bar, as
            // QProgressBar ignores a value outside its range.
            const qint64 done = outcome.sent + outcome.failed;
            // Without a total the bar runs without a value.
            progress->setRange(0, outcome.total < 1 ? 0 : int(std::min<qint64>(outcome.total, std::numeric_limits<int>::max())));
            if (outcome.total >= 1)
                progress->setValue(int(std::min(done, outcome.total)));
            column->addWidget(progress);
            // The translated text carries the marks {id}, {done} and {total}, which leaves their
            // order to each language. Without a job number 0 is put in.
            auto* job = centred(tr2(QStringLiteral("c2.jobCaption"))
                                    .replace(QStringLiteral("{id}"), QString::number(m_state->jobId().value_or(0)))
                                    .replace(QStringLiteral("{done}"), QString::number(done))
                                    .replace(QStringLiteral("{total}"), QString::number(outcome.total)),
                                content);
            job->setObjectName(QStringLiteral("jobCaption"));
            job->setProperty("tone", QStringLiteral("muted"));
            column->addWidget(job);
        }
        // The list does not wait for the end of a job: it appears under the figures as soon as the
        // state has a failure.
        if (!m_state->failures().isEmpty()) {
            auto* caption = ui::plainLabel(tr2(QStringLiteral("c2.failures")), content);
            caption->setFont(ui::sizedFont(caption->font(), 13, QFont::DemiBold));
            column->addWidget(caption);
            column->addWidget(makeFailures(content));
        }
    }
    return content;
}

// Lists who was not reached at the left and why at the right, one grid row for each failure in the
// state's order. The caller asks only when there are failures.
QWidget* BulkMessageResultView::makeFailures(QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("failureList"));
    // A list to read: the area would be a stop that shows nothing.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setProperty("surface", QStringLiteral("field"));
    // The rows follow the width of the area. With the horizontal bar off, that is what makes the
    // reasons wrap and the names shorten instead of running out of sight.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rows = new QWidget;
    rows->setAutoFillBackground(false);
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(12, 8, 12, 8);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    int row = 0;
    for (const QJsonObject& failure : m_state->failures()) {
        // The fallback "-" keeps the row readable when a failure lacks its number or name; a
        // missing reason falls back to a general text below.
        const QString mobile = asString(failure.value(QLatin1String("mobile")), QStringLiteral("-"));
        const QString name = asString(failure.value(QLatin1String("name")), QStringLiteral("-"));
        // An address is one long word: on two lines at most, cut with an ellipsis (whole in its
        // tool tip) where the list is narrow.
        auto* who = new ElidedLabel(mobile + QStringLiteral(" — ") + name, rows);
        who->setMaxLines(2);
        grid->addWidget(who, row, 0, Qt::AlignTop);
        auto* why = ui::plainLabel(asString(failure.value(QLatin1String("error")), i18n::tr(QStringLiteral("bulk.errorUnknown"))), rows);
        why->setObjectName(QStringLiteral("failureError"));
        why->setProperty("tone", QStringLiteral("danger"));
        why->setFont(ui::sizedFont(why->font(), 11.5));
        why->setWordWrap(true);
        why->setAlignment(Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(why, row, 1, Qt::AlignTop | Qt::AlignRight);
        ++row;
    }
    // Spare width is shared 3 to 2 between recipient and reason, so 500 pixels would go about 300
    // to 200.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    // `row` is now one past the last failure. This empty row takes the spare height, so two
    // failures in rows 0 and 1 stay together at the top instead of being spread out.
    grid->setRowStretch(row, 1);
    // The rows were made without a parent; the scroll area takes them over here, after their
    // layout has been set up, and deletes them with itself.
    scroll->setWidget(rows);
    scroll->setMaximumHeight(kFailuresMaxHeight);
    return scroll;
}

}  // namespace orvo
