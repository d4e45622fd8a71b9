/*
 * Builds the form for creating or editing a task and binds its widgets to a TaskFormState. User
 * input goes from the widgets into the state, and render() copies the state's choices, dates,
 * chips and saving flag back to the widgets. Pickers and saving run as coroutines that check,
 * after each wait, that the form still exists. The dialog's result is true after a save and false
 * after a cancel.
 */
#include "screens/tasks/task_form_view.h"

#include "i18n/automation_table.h"
#include "i18n/i18n.h"
#include "screens/tasks/task_form_state.h"
#include "screens/tasks/task_texts.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/pickers/date_picker.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/chip.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/priority_chip.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/input_hold.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

// A label over its field.
QWidget* labelled(const QString& label, QWidget* field, QWidget* parent)
{
    // The field is moved from its first parent into the box, so caption and field are laid out,
    // moved and destroyed as one cell.
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel* caption = ui::plainLabel(label, box);
    caption->setFont(ui::sizedFont(caption->font(), 12.5, QFont::DemiBold));
    caption->setBuddy(field);
    column->addWidget(caption);
    field->setParent(box);
    column->addWidget(field);
    return box;
}

void selectData(QComboBox* box, const QVariant& value)
{
    // findData gives -1 for a value that isn't listed; max turns that into 0, the first entry,
    // instead of clearing the selection.
    box->setCurrentIndex(std::max(0, box->findData(value)));
}

}  // namespace

// Holds two buttons but no date. Clicks only emit signals; the form changes its state and then
// passes the result back through setValue, so the box can't drift from the state.
TaskDateField::TaskDateField(const QString& objectName, QWidget* parent) : QWidget(parent)
{
    setObjectName(objectName);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    m_pick = new QPushButton(this);
    m_pick->setObjectName(objectName + L("Pick"));
    m_pick->setProperty("variant", L("outlined"));
    m_pick->setCursor(Qt::PointingHandCursor);
    m_pick->setLayoutDirection(Qt::RightToLeft);  // the calendar icon at the end
    m_pick->setMinimumWidth(1);                   // a narrow sheet may cut the text, not widen
    row->addWidget(m_pick, 1);
    m_clear = new QToolButton(this);
    m_clear->setObjectName(objectName + L("Clear"));
    m_clear->setIcon(icons::icon(L("close"), Token::muted));
    m_clear->setAutoRaise(true);
    m_clear->setToolTip(i18n::tr(L("tasks.clearDate")));
    m_clear->setAccessibleName(i18n::tr(L("tasks.clearDate")));
    row->addWidget(m_clear);
    connect(m_pick, &QPushButton::clicked, this, &TaskDateField::pickRequested);
    connect(m_clear, &QToolButton::clicked, this, &TaskDateField::cleared);
}

// Switches the whole box between its two looks: with a value, normal text and a clear button;
// without one, a muted hint and the calendar icon. It emits nothing, so render() may call it
// freely.
void TaskDateField::setValue(const std::optional<QDateTime>& value)
{
    m_pick->setText(value ? i18n::fmtDateTime(*value) : i18n::tr(L("tasks.dateHint")));
    setStyleProperty(m_pick, "tone", value ? QString() : L("muted"));
    m_pick->setIcon(value ? QIcon() : icons::icon(L("calendar_today"), Token::muted));
    m_clear->setVisible(value.has_value());
}

// The order matters: widgets are built, choices filled, cells placed and the state rendered before
// any input is connected, so the initial filling can't write back into the state. Title and
// description get their text only here; render() leaves them alone, which keeps the cursor in
// place while the user types.
TaskFormView::TaskFormView(std::optional<TaskItem> task, QWidget* parent)
    : QWidget(parent), m_state(new TaskFormState(task, this))
{
    setObjectName(L("taskForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 18);
    column->setSpacing(12);
    auto* header = new DialogHeader(i18n::tr(m_state->isEdit() ? L("tasks.editTitle") : L("tasks.new")), this);
    connect(header, &DialogHeader::closeClicked, this, [this] { closeDialogWith(this, false); });
    column->addWidget(header);

    m_title = new QLineEdit(m_state->title, this);
    m_title->setObjectName(L("taskTitleField"));
    column->addWidget(labelled(i18n::tr(L("tasks.title")) + L(" *"), m_title, this));
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(L("taskDescriptionField"));
    m_description->setPlainText(m_state->description);
    // Tab moves on to the next field instead of inserting a tab character.
    m_description->setTabChangesFocus(true);
    // Room for four lines of text plus 16 pixels for the frame and margins; longer text scrolls.
    m_description->setFixedHeight(QFontMetrics(m_description->font()).lineSpacing() * 4 + 16);
    column->addWidget(labelled(i18n::tr(L("tasks.description")), m_description, this));

    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(12);
    m_priority = new ElidedComboBox(this);
    m_priority->setObjectName(L("taskPriorityField"));
    m_status = new ElidedComboBox(this);
    m_status->setObjectName(L("taskStatusField"));
    m_due = new TaskDateField(L("taskDueField"), this);
    m_assignee = new ElidedComboBox(this);
    m_assignee->setObjectName(L("taskAssigneeField"));
    auto* related = new ElidedComboBox(this);
    related->setElides(false);  // the program's own words
    m_related = related;
    m_related->setObjectName(L("taskRelatedField"));
    m_reminder = new TaskDateField(L("taskReminderField"), this);
    // The order of this list is the order on screen. In pairs it gives priority and status, due
    // date and assignee, then related type and reminder.
    m_cells = {labelled(i18n::tr(L("tasks.priority")), m_priority, this),
               labelled(i18n::tr(L("common.status")), m_status, this),
               labelled(i18n::tr(L("tasks.dueDate")), m_due, this),
               labelled(i18n::tr(L("contacts.assignedTo")), m_assignee, this),
               labelled(i18n::tr(L("tasks.relatedTo")), m_related, this),
               labelled(i18n::tr(L("tasks.reminder")), m_reminder, this)};
    // Sizing by a fixed minimum of eight characters keeps a long user name from widening the form.
    for (QComboBox* box : {m_priority, m_status, m_assignee, m_related}) {
        box->setMinimumContentsLength(8);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    column->addLayout(m_grid);

    QLabel* channels = ui::plainLabel(i18n::auto2::tr2(L("a2.notifyChannels")), this);
    channels->setFont(ui::sizedFont(channels->font(), 12.5, QFont::DemiBold));
    column->addWidget(channels);
    m_chipRow = new QBoxLayout(QBoxLayout::LeftToRight);
    QBoxLayout* chips = m_chipRow;
    chips->setSpacing(8);
    m_bell = new Chip(i18n::auto2::tr2(L("a2.notifyBell")), L("notifications_none"), this);
    m_bell->setObjectName(L("notifyBellChip"));
    m_sms = new Chip(i18n::auto2::tr2(L("a2.notifySms")), L("sms"), this);
    m_sms->setObjectName(L("notifySmsChip"));
    m_email = new Chip(i18n::auto2::tr2(L("a2.notifyEmail")), L("mail_outline"), this);
    m_email->setObjectName(L("notifyEmailChip"));
    for (Chip* chip : {m_bell, m_sms, m_email}) {
        chip->setCheckable(true);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);
    QLabel* hint = ui::plainLabel(i18n::auto2::tr2(L("a2.notifyHint")), this);
    hint->setWordWrap(true);
    hint->setFont(ui::sizedFont(hint->font(), 12));
    setStyleProperty(hint, "tone", L("muted"));
    column->addWidget(hint);

    m_buttonRow = new QBoxLayout(QBoxLayout::LeftToRight);
    QBoxLayout* buttons = m_buttonRow;
    buttons->addStretch(1);
    m_cancel = ui::textButton(i18n::tr(L("common.cancel")), L("cancelButton"), this);
    buttons->addWidget(m_cancel);
    // A long label is cut with an ellipsis in a narrow dialog (whole in its tool tip).
    m_save = new BusyButton(i18n::tr(m_state->isEdit() ? L("common.saveChanges") : L("tasks.create")), 16, this);
    m_save->setObjectName(L("saveButton"));
    m_save->setIcon(icons::icon(L("save"), QColor(Qt::white)));
    markMainButton(m_save);
    buttons->addWidget(m_save);
    column->addLayout(buttons);

    // Choices come first because render() selects entries by looking up their data, which finds
    // nothing in an empty box.
    fillChoices();
    placeCells();
    render();

    connect(m_title, &QLineEdit::textChanged, this, [this](const QString& text) { m_state->title = text; });
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] { m_state->description = m_description->toPlainText(); });
    // activated fires only when the user picks an entry, not when code changes the index, and the
    // item's data rather than its translated label goes into the state.
    connect(m_priority, &QComboBox::activated, this, [this](int i) { m_state->priority = m_priority->itemData(i).toString(); });
    connect(m_status, &QComboBox::activated, this, [this](int i) { m_state->status = m_status->itemData(i).toString(); });
    connect(m_related, &QComboBox::activated, this, [this](int i) { m_state->relatedType = m_related->itemData(i).toString(); });
    connect(m_assignee, &QComboBox::activated, this, [this](int i) {
        // The "Select user" entry was added without data, so its data is invalid and picking it
        // clears the assignee.
        const QVariant id = m_assignee->itemData(i);
        m_state->assignedTo = id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt;
    });
    connect(m_bell, &Chip::toggled, this, [this](bool on) { m_state->notifyBell = on; });
    connect(m_sms, &Chip::toggled, this, [this](bool on) { m_state->notifySms = on; });
    connect(m_email, &Chip::toggled, this, [this](bool on) { m_state->notifyEmail = on; });
    // A click handler can't wait for the pickers itself, so the coroutine is started through
    // spawn. The flag tells it which date to change: true for the due date, false for the
    // reminder.
    connect(m_due, &TaskDateField::pickRequested, this, [this] { spawn(pickInto(true)); });
    connect(m_reminder, &TaskDateField::pickRequested, this, [this] { spawn(pickInto(false)); });
    // The state's fields are plain members that announce nothing, so each handler that clears a
    // date must call render() itself.
    connect(m_due, &TaskDateField::cleared, this, [this] {
        m_state->dueDate.reset();
        render();
    });
    connect(m_reminder, &TaskDateField::cleared, this, [this] {
        m_state->reminderAt.reset();
        render();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeDialogWith(this, false); });
    onPress(m_save, [this] { spawn(save()); });
    // The state emits this when a save starts and when it fails, which locks the form and opens it
    // again.
    connect(m_state, &TaskFormState::changed, this, &TaskFormView::render);
    if (!m_state->isEdit())
        m_title->setFocus();
}

// Lays the cells out for the current width: 520 pixels or more gives pairs, 519 gives a single
// column. Called on each resize, it returns early unless the number per row changes. m_perRow
// starts at 0, so the first call does the full layout.
void TaskFormView::placeCells()
{
    // Side by side in pairs; one under the other in a narrow sheet.
    const int perRow = width() >= kPairWidth ? 2 : 1;
    if (perRow == m_perRow)
        return;
    m_perRow = perRow;
    // Taking a cell out of the grid doesn't destroy it; it remains a child of the form and is
    // added again at its new position.
    for (QWidget* cell : m_cells)
        m_grid->removeWidget(cell);
    // Cell 3, the assignee, lands in row 1, column 1 when paired (3 / 2 and 3 % 2), and in row 3,
    // column 0 when stacked.
    for (int i = 0; i < m_cells.size(); ++i)
        m_grid->addWidget(m_cells[i], i / perRow, i % perRow);
    // The second column gets no share of the width when it is empty.
    m_grid->setColumnStretch(1, perRow == 2 ? 1 : 0);
    m_grid->setColumnStretch(0, 1);
    m_chipRow->setDirection(perRow == 2 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Running bottom to top puts the save button above cancel when stacked, since save was added
    // last.
    m_buttonRow->setDirection(perRow == 2 ? QBoxLayout::LeftToRight : QBoxLayout::BottomToTop);
}

void TaskFormView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCells();
}

// Each entry shows a translated label and carries the raw value as its data, which is what the
// state stores and sends. Entries are appended, not replaced, so a second call would list them
// twice.
void TaskFormView::fillChoices()
{
    for (const QString& value : m_state->priorityChoices())
        m_priority->addItem(PriorityChip::labelOf(value), value);
    for (const QString& value : m_state->statusChoices())
        m_status->addItem(taskStatusLabel(value), value);
    for (const QString& value : TaskFormState::relatedChoices())
        m_related->addItem(i18n::tr(L("tasks.related.") + value), value);
    // Must be the first entry: index 0 is where render() falls back when there is no assignee or
    // the assignee isn't listed.
    m_assignee->addItem(i18n::tr(L("tasks.selectUser")));
    // Without bootstrap data the list holds only "Select user".
    if (const std::optional<Bootstrap>& bootstrap = AppState::instance().bootstrap()) {
        for (const User& user : bootstrap->users)
            m_assignee->addItem(user.fullName(), user.id);
    }
    // relatedChoices() is static and can't know the task's stored type, so an unknown one is added
    // here with its raw text as the label. Otherwise render() would show it as "none".
    if (m_related->findData(m_state->relatedType) < 0)
        m_related->addItem(m_state->relatedType, m_state->relatedType);
}

void TaskFormView::render()
{
    // Setting a chip would emit toggled and run the handler that writes the state. The blockers
    // keep this one-way, from state to widgets, until the function returns.
    const QSignalBlocker b1(m_priority), b2(m_status), b3(m_related), b4(m_assignee), b5(m_bell), b6(m_sms), b7(m_email);
    selectData(m_priority, m_state->priority);
    selectData(m_status, m_state->status);
    selectData(m_related, m_state->relatedType);
    // An assignee who is not among the company's users shows as "Select user" and is still sent.
    m_assignee->setCurrentIndex(m_state->assignedTo ? std::max(0, m_assignee->findData(*m_state->assignedTo)) : 0);
    m_bell->setChecked(m_state->notifyBell);
    m_sms->setChecked(m_state->notifySms);
    m_email->setChecked(m_state->notifyEmail);
    m_due->setValue(m_state->dueDate);
    m_reminder->setValue(m_state->reminderAt);
    // Both buttons are off and input is held while a save runs, so the values can't be edited or
    // the save repeated through them meanwhile.
    const bool idle = !m_state->saving();
    m_save->setEnabled(idle);
    m_cancel->setEnabled(idle);
    holdInput(this, !idle);
}

// Asks for a day, then a time. Cancelling the day keeps the old value; cancelling the time still
// stores the day, at midnight.
QCoro::Task<> TaskFormView::pickInto(bool due)
{
    // The form may be destroyed while a picker is open, so this is checked after each wait before
    // any member is used.
    QPointer<TaskFormView> self(this);
    const std::optional<QDateTime> current = due ? m_state->dueDate : m_state->reminderAt;
    const QDateTime start = TaskFormState::pickStart(current, QDateTime::currentDateTime());
    DatePickerOptions dates;
    dates.firstDate = QDate(2020, 1, 1);
    dates.lastDate = QDate(2035, 1, 1);
    dates.initialDate = start.date();
    QCoro::Task<std::optional<QDate>> askDay = pickDate(this, dates);
    const std::optional<QDate> day = co_await std::move(askDay);
    if (!self || !day)
        co_return;
    // The time picker starts from the current value's hour and minute, or from the present time
    // when no date is set.
    QCoro::Task<std::optional<QTime>> askTime = pickTime(this, QTime(start.time().hour(), start.time().minute()));
    const std::optional<QTime> time = co_await std::move(askTime);
    if (!self)
        co_return;
    const QDateTime picked = TaskFormState::combine(*day, time);
    if (due)
        m_state->dueDate = picked;
    else
        m_state->reminderAt = picked;
    // Writing the state's field emits nothing, so the date box is refreshed here.
    render();
}

// Runs the state's save and acts on its answer. A text, for a missing title or a refused request,
// is shown in a snack bar and the form stays open with its entries; no text closes the dialog with
// true.
QCoro::Task<> TaskFormView::save()
{
    QPointer<TaskFormView> self(this);
    QCoro::Task<std::optional<QString>> call = m_state->save();
    const std::optional<QString> refused = co_await std::move(call);
    // The form can be gone by the time the server answers, and then there is no dialog to close
    // and nowhere to show a message.
    if (!self)
        co_return;
    if (refused) {
        showSnackBar(this, *refused);
        co_return;
    }
    closeDialogWith(this, true);
}

QCoro::Task<bool> showTaskForm(QWidget* context, std::optional<TaskItem> task)
{
    ModalOptions options;
    // The form's own header already has a close button.
    options.showCloseButton = false;
    QCoro::Task<std::optional<bool>> shown = showAppModal<bool>(
        context, [task](ModalLayer&) { return new TaskFormView(task); }, options);
    const std::optional<bool> saved = co_await std::move(shown);
    // A dialog dismissed without a result counts as not saved.
    co_return saved.value_or(false);
}

}  // namespace orvo
