/*
 * Builds the dialog for one ExecRun and opens it in the modal layer. The constructor lays out the
 * header, an empty row list and the footer once, and render() then fills the list and the summary
 * from the run, first directly and later after each changed signal. Data flows one way: the dialog
 * reads the run and writes nothing back. The run is held through a QPointer, so it may disappear
 * while the dialog is still open.
 */
#include "screens/assistant/exec_dialog.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/assistant/ai_chat_overlay_state.h"
#include "screens/assistant/exec_run.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

// Shared by the spinner and the still icons, so a row's text does not shift when its status
// changes.
constexpr int kIconSize = 20;

// Chooses the widget for the left edge of a row. "running" gives a spinner, "success" and "failed"
// give coloured icons, "skipped" gives the forward icon, and every other value, "pending"
// included, ends at the schedule icon.
QWidget* statusIcon(const QString& status, QWidget* parent)
{
    if (status == QLatin1String("running")) {
        auto* ring = new Spinner(parent, kIconSize);
        ring->setObjectName(QStringLiteral("execRunning"));
        return ring;
    }
    auto* icon = new QLabel(parent);
    icon->setObjectName(QStringLiteral("execIcon"));
    icon->setFixedSize(kIconSize, kIconSize);
    // Only the still icons carry the status property; the spinner returns earlier and is told
    // apart by its object name.
    icon->setProperty("status", status);
    if (status == QLatin1String("success"))
        icon->setPixmap(icons::pixmap(QStringLiteral("check_circle"), QColor(kSuccessRgb), kIconSize));
    else if (status == QLatin1String("failed"))
        icon->setPixmap(icons::pixmap(QStringLiteral("cancel"), QColor(kErrorRgb), kIconSize));
    else
        icons::bindLabel(icon, status == QLatin1String("skipped") ? QStringLiteral("fast_forward") : QStringLiteral("schedule"),
                         Token::muted, kIconSize);
    return icon;
}

}  // namespace

ExecDialog::ExecDialog(ExecRun* run, QWidget* parent) : QWidget(parent), m_run(run)
{
    setObjectName(QStringLiteral("execDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 14, 12, 12);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* play = new QLabel(this);
    icons::bindLabel(play, QStringLiteral("play_circle"), Token::accent, 22);
    header->addWidget(play);
    auto* title = ui::plainLabel(i18n::tr(QStringLiteral("ai.execTitle")), this);
    title->setWordWrap(true);
    title->setFont(ui::sizedFont(title->font(), 16, QFont::Bold));
    header->addWidget(title, 1);
    auto* cross = new QToolButton(this);
    cross->setObjectName(QStringLiteral("execClose"));
    cross->setIcon(icons::icon(QStringLiteral("close"), Token::muted));
    cross->setAutoRaise(true);
    cross->setToolTip(i18n::tr(QStringLiteral("common.close")));
    cross->setAccessibleName(cross->toolTip());
    header->addWidget(cross, 0, Qt::AlignTop);
    column->addLayout(header);

    // The dialog's own frame scrolls a long batch.
    auto* list = new QWidget(this);
    list->setObjectName(QStringLiteral("execRows"));
    m_rows = new QVBoxLayout(list);
    m_rows->setContentsMargins(0, 4, 0, 4);
    m_rows->setSpacing(10);
    column->addWidget(list, 1);

    auto* footer = new QHBoxLayout;
    m_summary = ui::plainLabel(QString(), this);
    m_summary->setObjectName(QStringLiteral("execSummary"));
    m_summary->setProperty("tone", QStringLiteral("muted"));
    m_summary->setWordWrap(true);
    footer->addWidget(m_summary, 1);
    auto* close = ui::textButton(i18n::tr(QStringLiteral("common.close")), QStringLiteral("execDone"), this);
    footer->addWidget(close, 0, Qt::AlignBottom);
    column->addLayout(footer);

    // Both buttons take the same way out. The casts give the braced list one element type, without
    // which the loop would not compile.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(cross), static_cast<QAbstractButton*>(close)})
        connect(button, &QAbstractButton::clicked, this, [this] { closeDialog(this); });
    // A null run is accepted: nothing is connected and render() returns at once, which leaves the
    // rows and the summary empty.
    if (m_run)
        connect(m_run, &ExecRun::changed, this, &ExecDialog::render);
    // Has to follow the creation of m_rows and m_summary, since render() writes to both. It shows
    // the statuses the run already holds, for which no signal will come.
    render();
    close->setFocus();
}

// Rebuilds every row instead of updating the one that changed, because the changed signal does not
// say which item it concerns. Three setStatus calls therefore mean three full rebuilds.
void ExecDialog::render()
{
    // Once the run is destroyed the QPointer is null, and the rows drawn last stay as they are.
    if (!m_run)
        return;
    // takeAt() returns null on an empty layout, which ends the loop. It hands over the layout item
    // but not the row widget, so both are deleted; otherwise old rows would remain as children of
    // the list.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QWidget* host = m_rows->parentWidget();
    for (const QJsonValue& value : m_run->items()) {
        const QJsonObject item = value.toObject();
        // An item with no recorded status gives nullopt, and the row then uses "pending" and the
        // translated waiting text.
        const std::optional<ExecItemStatus> status =
            m_run->status(AiChatOverlayState::itemIndex(item.value(QStringLiteral("index"))));
        auto* row = new QWidget(host);
        row->setObjectName(QStringLiteral("execRow"));
        row->setProperty("status", status ? status->status : QStringLiteral("pending"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        line->addWidget(statusIcon(status ? status->status : QStringLiteral("pending"), row), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* description = ui::plainLabel(asString(item.value(QStringLiteral("description"))), row);
        description->setObjectName(QStringLiteral("execDescription"));
        description->setWordWrap(true);
        texts->addWidget(description);
        auto* message = ui::plainLabel(status ? status->message : i18n::tr(QStringLiteral("ai.execPending")), row);
        message->setObjectName(QStringLiteral("execMessage"));
        message->setProperty("tone", QStringLiteral("muted"));
        message->setWordWrap(true);
        message->setFont(ui::sizedFont(message->font(), 12));
        texts->addWidget(message);
        line->addLayout(texts, 1);
        m_rows->addWidget(row);
    }
    // Only a null summary means that the request is still running. An empty string passed to
    // setSummary() counts as an answer and clears this line.
    m_summary->setText(m_run->summary().value_or(i18n::tr(QStringLiteral("ai.execRunning"))));
}

QCoro::Task<> showExecDialog(QWidget* context, QPointer<ExecRun> run)
{
    // The run is looked up when the builder is called, not when it is made. If it is gone by then,
    // the dialog opens with a null run.
    ModalBuilder builder = [run](ModalLayer&) -> QWidget* { return new ExecDialog(run.data()); };
    ModalOptions options;
    // With these two options off, closing is left to the dialog's own cross and footer button.
    options.isDismissible = false;
    options.showCloseButton = false;
    options.maxWidth = ExecDialog::kMaxWidth;
    auto shown = showAppModalAny(context, std::move(builder), options);
    co_await std::move(shown);
}

}  // namespace orvo
