/*
 * Shows one scheduled action in a modal sheet and reports which command the user chose there.
 * showCustomerTaskDetail() hands a builder to the modal layer; the builder stacks a header, the
 * detail rows, the message and the permitted command buttons. A button does not carry out its
 * command: it closes the sheet with that command as the result, which the coroutine returns to its
 * caller. Acting on it is the caller's part.
 */
#include "screens/tasks/customer_task_detail.h"

#include "i18n/i18n.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/layout/field_row_layout.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/schedule_calendar_state.h"
#include "widgets/views/status_pills.h"
#include "widgets/views/wrap_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr int kLabelColumn = 130;
const QString kDash = QStringLiteral("\u2014");

// Appends one name and value pair to the column. The labels are made without a parent and get one
// from Qt when the row joins the column, which is already installed on the sheet's content widget.
// The value can be selected with the mouse; without a valueColour it keeps the palette it has.
void addDetailRow(QVBoxLayout* column, const QString& labelKey, const QString& value, const QString& objectName,
                  std::optional<QColor> valueColour = std::nullopt)
{
    // The name beside its value, or above it where the two do not fit side by side.
    auto* row = new FieldRowLayout(nullptr, 12);
    QLabel* label = ui::plainLabel(i18n::tr(labelKey), nullptr);
    label->setFixedWidth(kLabelColumn);
    label->setWordWrap(true);
    setStyleProperty(label, "tone", QStringLiteral("muted"));
    row->addWidget(label, 0, Qt::AlignTop);
    QLabel* text = ui::plainLabel(value, nullptr);
    text->setObjectName(objectName);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (valueColour) {
        QPalette palette = text->palette();
        palette.setColor(QPalette::WindowText, *valueColour);
        text->setPalette(palette);
    }
    row->addWidget(text, 1);
    column->addLayout(row);
}

// Finds the command's row in the table and builds its button from it. A new command needs a row
// here as well, or the function returns null and the caller adds that null to its layout.
QPushButton* commandButton(CustomerTaskCommand command, QWidget* parent)
{
    static const struct {
        CustomerTaskCommand command;
        const char* key;
        const char* icon;
        const char* name;
        const char* variant;
    } kButtons[] = {
        {CustomerTaskCommand::complete, "ct.markComplete", "check", "completeButton", ""},
        {CustomerTaskCommand::edit, "common.edit", "edit", "editButton", "outlined"},
        {CustomerTaskCommand::remove, "common.delete", "delete_outline", "deleteButton", "danger"},
    };
    for (const auto& b : kButtons) {
        if (b.command != command)
            continue;
        // A long label (Russian) wraps in a narrow dialog rather than pushing the button past its edge.
        auto* button = new WrapButton(i18n::tr(QString::fromLatin1(b.key)), parent);
        button->setObjectName(QString::fromLatin1(b.name));
        // Only the complete button is filled, so its icon takes the on-accent colour and its empty
        // variant is never set. The other two icons stand on an unfilled button and take the error
        // or the accent colour.
        const bool filled = command == CustomerTaskCommand::complete;
        button->setIcon(icons::icon(QString::fromLatin1(b.icon), filled ? QColor(kOnAccentRgb)
                                                            : command == CustomerTaskCommand::remove ? QColor(kErrorRgb)
                                                                                                       : T::accent()));
        if (!filled)
            button->setProperty("variant", QString::fromLatin1(b.variant));
        // The button is also the connection's context, so the captured pointer cannot outlive it.
        // The command passed here becomes the result that showCustomerTaskDetail() returns.
        QObject::connect(button, &QPushButton::clicked, button, [button, command] { closeDialogWith(button, command); });
        return button;
    }
    return nullptr;
}

}  // namespace

// The flag for all workers is tested first, so any ids stored beside it are ignored. With the flag
// off, three ids give "3".
QString notifyText(const ScheduledAction& action)
{
    if (action.notifyAllWorkers)
        return i18n::tr(QStringLiteral("ct.notifyAll"));
    if (action.notifyWorkerIds.isEmpty())
        return kDash;
    return QString::number(action.notifyWorkerIds.size());
}

// The parameters are taken by value because the coroutine is suspended while the sheet is open,
// and references could be dangling by then.
QCoro::Task<std::optional<CustomerTaskCommand>> showCustomerTaskDetail(QWidget* context, ScheduledAction action,
                                                                       CustomerTaskRights rights)
{
    // The builder keeps its own copies of the action and the rights, so it does not depend on this
    // function's locals when the modal layer runs it.
    ModalBuilder builder = [action, rights](ModalLayer&) -> QWidget* {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("customerTaskDetail"));
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(20, 18, 20, 20);
        column->setSpacing(10);

        auto* header = new QHBoxLayout;
        header->setContentsMargins(0, 0, 36, 0);  // clear of the corner close button
        header->setSpacing(10);
        auto* glyph = new QLabel(content);
        glyph->setPixmap(icons::pixmap(channelIcon(action.channel), calendar::customerColour(), 22));
        header->addWidget(glyph);
        auto* title = new ElidedLabel(scheduledActionTitle(action), content);
        title->setObjectName(QStringLiteral("detailTitle"));
        title->setProperty("textStyle", QStringLiteral("dialogTitle"));
        header->addWidget(title, 1);
        header->addWidget(statusPill(action.status, content));
        column->addLayout(header);

        // Customer, channel, time and notify rows are shown for every action, with a dash for a
        // missing customer or time. The creator and the message are left out altogether when
        // empty.
        addDetailRow(column, QStringLiteral("ct.customer"), action.contactName.isEmpty() ? kDash : action.contactName,
                     QStringLiteral("detailCustomer"));
        addDetailRow(column, QStringLiteral("contacts.channel"), channelLabel(action.channel), QStringLiteral("detailChannel"));
        addDetailRow(column, QStringLiteral("ct.scheduledAt"), action.scheduledAt ? i18n::fmtDateTime(*action.scheduledAt) : kDash,
                     QStringLiteral("detailScheduledAt"),
                     action.isOverdue() ? std::optional<QColor>(calendar::overdueColour()) : std::nullopt);
        addDetailRow(column, QStringLiteral("ct.notify"), notifyText(action), QStringLiteral("detailNotify"));
        if (!action.userName.isEmpty())
            addDetailRow(column, QStringLiteral("ct.createdBy"), action.userName, QStringLiteral("detailCreatedBy"));
        if (!action.messageBody.isEmpty()) {
            QLabel* label = ui::plainLabel(i18n::tr(QStringLiteral("ct.body")), content);
            setStyleProperty(label, "tone", QStringLiteral("muted"));
            column->addWidget(label);
            QLabel* body = ui::plainLabel(action.messageBody, content);
            body->setObjectName(QStringLiteral("detailBody"));
            body->setWordWrap(true);
            body->setTextInteractionFlags(Qt::TextSelectableByMouse);
            column->addWidget(body);
        }
        // With no permitted command the button area is not built, and the sheet only shows the
        // action.
        const QList<CustomerTaskCommand> commands = customer_tasks::commands(action, rights);
        if (!commands.isEmpty()) {
            auto* buttons = new QWidget(content);
            buttons->setObjectName(QStringLiteral("detailButtons"));
            auto* flow = new FlowLayout(buttons, 8, 8);
            flow->setContentsMargins(0, 8, 0, 0);
            for (CustomerTaskCommand command : commands)
                flow->addWidget(commandButton(command, buttons));
            column->addWidget(buttons);
        }
        return content;
    };
    QCoro::Task<std::optional<CustomerTaskCommand>> shown = showAppModal<CustomerTaskCommand>(context, std::move(builder));
    co_return co_await std::move(shown);
}

}  // namespace orvo
