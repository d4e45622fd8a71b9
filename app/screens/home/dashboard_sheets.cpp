/*
 * Builds the detail sheets of a task and a scheduled action and returns the status the user picks.
 * Each show function wraps a copy of its item in a builder, which showSheet() runs in a modal
 * layer and waits for. The builder stacks a header, label and value rows, an optional body text
 * and, for work not yet finished, the status buttons; pressing one closes the layer with its
 * status. Changing the item itself is left to the caller.
 */
#include "screens/home/dashboard_sheets.h"

#include "i18n/date_data.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/home/dashboard_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/priority_chip.h"
#include "widgets/views/schedule_calendar_state.h"
#include "widgets/views/status_pills.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

// One width for all row labels, so the values line up. In a sheet 520 wide with margins of 20 a
// side, 140 plus the gap of 12 leaves at most 328 for the value.
constexpr int kLabelColumn = 140;

// Without a colour the label keeps the palette it has.
QLabel* coloured(QLabel* label, const std::optional<QColor>& colour)
{
    if (colour) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, *colour);
        label->setPalette(palette);
    }
    return label;
}

// The labels start without a parent and get one at addLayout(), so column must already be
// installed on a widget, as sheetColumn() does.
void addRow(QVBoxLayout* column, const QString& labelKey, const QString& value, std::optional<QColor> colour = std::nullopt)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    QLabel* label = ui::plainLabel(i18n::tr(labelKey), nullptr);
    label->setObjectName(QStringLiteral("sheetLabel"));
    label->setFixedWidth(kLabelColumn);
    label->setWordWrap(true);
    setStyleProperty(label, "tone", QStringLiteral("muted"));
    row->addWidget(label, 0, Qt::AlignTop);
    QLabel* text = coloured(ui::plainLabel(value, nullptr), colour);
    text->setObjectName(QStringLiteral("sheetValue"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(text, 1);
    column->addLayout(row);
}

void addBody(QVBoxLayout* column, const QString& text, QWidget* parent)
{
    QLabel* body = ui::plainLabel(text, parent);
    body->setObjectName(QStringLiteral("sheetBody"));
    body->setWordWrap(true);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(body);
}

// The header: an icon in a colour, the title on one line, and a trailing chip.
QWidget* header(const QString& icon, const QColor& colour, const QString& title, QWidget* trailing, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 36, 0);  // clear of the corner close button
    row->setSpacing(10);
    auto* glyph = new QLabel(box);
    glyph->setPixmap(icons::pixmap(icon, colour, 22));
    row->addWidget(glyph);
    auto* label = new ElidedLabel(title, box);
    label->setObjectName(QStringLiteral("sheetTitle"));
    label->setFont(ui::sizedFont(label->font(), 16, QFont::Bold));
    row->addWidget(label, 1);
    // There is no null test here: callers must pass a widget, and box takes ownership.
    trailing->setParent(box);
    row->addWidget(trailing);
    return box;
}

// One outlined button per status offered; pressing one closes the sheet with that status.
QWidget* statusButtons(const QString& current, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("statusButtons"));
    auto* flow = new FlowLayout(box, 8, 8);
    flow->setContentsMargins(0, 6, 0, 0);
    // Each status serves as translation key suffix, object name suffix and returned value. It must
    // stay the raw status, not the translated text, because the dashboard passes it on to its
    // state.
    for (const QString& status : dashboard::statusChoices(current)) {
        auto* button = new QPushButton(i18n::tr(QStringLiteral("status.") + status), box);
        button->setObjectName(QStringLiteral("status_") + status);
        button->setProperty("variant", QStringLiteral("outlined"));
        // status is captured by value, as the loop variable is gone when the click comes.
        QObject::connect(button, &QPushButton::clicked, button, [button, status] { closeDialogWith(button, status); });
        flow->addWidget(button);
    }
    return box;
}

QVBoxLayout* sheetColumn(QWidget* content)
{
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 18, 20, 20);
    column->setSpacing(10);
    return column;
}

[[nodiscard]] QCoro::Task<std::optional<QString>> showSheet(QWidget* context, ModalBuilder builder)
{
    ModalOptions options;
    options.maxWidth = 520;
    QCoro::Task<std::optional<QString>> shown = showAppModal<QString>(context, std::move(builder), options);
    co_return co_await std::move(shown);
}

}  // namespace

// The language is read once so that date and time agree. The result is fixed text, so views
// showing it must be built again after a language change.
QString dayAndTime(const QDateTime& at)
{
    const QString lang = i18n::L10n::instance().lang();
    return i18n::DateData::format(at, lang, QStringLiteral("MMMd")) + QLatin1Char(' ') + calendar::timeText(at, lang);
}

QCoro::Task<std::optional<QString>> showTaskSheet(QWidget* context, TaskItem task)
{
    // The builder holds its own copy of the task, so it does not depend on the coroutine's
    // parameter or on the caller's lists.
    ModalBuilder builder = [task](ModalLayer&) -> QWidget* {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("taskSheet"));
        QVBoxLayout* column = sheetColumn(content);
        column->addWidget(header(QStringLiteral("task_alt"), calendar::internalColour(), task.title, new PriorityChip(task.priority), content));
        addRow(column, QStringLiteral("act.changeStatus"), i18n::tr(QStringLiteral("status.") + task.status));
        // A missing due date leaves out the whole row; an overdue one is coloured, judged when the
        // sheet is built.
        if (task.dueDate) {
            addRow(column, QStringLiteral("tasks.dueDate"), i18n::fmtDateTime(*task.dueDate),
                   task.isOverdue() ? std::optional<QColor>(calendar::overdueColour()) : std::nullopt);
        }
        if (!task.assigneeName.isEmpty())
            addRow(column, QStringLiteral("contacts.assignedTo"), task.assigneeName);
        // The description is optional and may also be present but empty; neither case adds a body.
        if (task.description && !task.description->isEmpty())
            addBody(column, *task.description, content);
        // A task that is no longer open shows its details without buttons, so no new status can be
        // picked from it.
        if (task.isOpen())
            column->addWidget(statusButtons(task.status, content));
        return content;
    };
    QCoro::Task<std::optional<QString>> showSheetCall = showSheet(context, std::move(builder));
    co_return co_await std::move(showSheetCall);
}

QCoro::Task<std::optional<QString>> showActionSheet(QWidget* context, ScheduledAction action)
{
    ModalBuilder builder = [action](ModalLayer&) -> QWidget* {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("actionSheet"));
        QVBoxLayout* column = sheetColumn(content);
        column->addWidget(header(channelIcon(action.channel), calendar::customerColour(), scheduledActionTitle(action),
                                 statusPill(action.status), content));
        // A missing contact or time drops its row, while the channel row is added in every case.
        if (!action.contactName.isEmpty())
            addRow(column, QStringLiteral("ct.customer"), action.contactName);
        addRow(column, QStringLiteral("contacts.channel"), channelLabel(action.channel));
        if (action.scheduledAt) {
            addRow(column, QStringLiteral("ct.scheduledAt"), i18n::fmtDateTime(*action.scheduledAt),
                   action.isOverdue() ? std::optional<QColor>(calendar::overdueColour()) : std::nullopt);
        }
        if (!action.messageBody.isEmpty())
            addBody(column, action.messageBody, content);
        // The test here is isDone(), not isOpen() as for tasks: a done action gets no buttons.
        if (!action.isDone())
            column->addWidget(statusButtons(action.status, content));
        return content;
    };
    QCoro::Task<std::optional<QString>> showSheetCall = showSheet(context, std::move(builder));
    co_return co_await std::move(showSheetCall);
}

}  // namespace orvo
