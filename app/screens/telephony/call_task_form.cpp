/*
 * Builds the form for a new task, collects its values in one draft and opens it as a dialog. The
 * widgets write their edits to m_draft as they happen, and the save call reads that draft when it
 * runs, so nothing is gathered from the fields at that moment. Priority and due day go the other
 * way too: after a change, renderPriority() and renderDueDate() show what the draft holds.
 * showCallTaskForm() waits for the dialog and reduces its result to whether a task was saved.
 */
#include "screens/telephony/call_task_form.h"

#include "i18n/i18n.h"
#include "screens/telephony/call_priority_box.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/pickers/date_picker.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/field_box.h"
#include "widgets/views/saving_form_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

// `value` serves three purposes: it is stored in the draft as the priority, ends the box's object
// name and ends its translation key. Renaming one therefore changes what is sent and needs a
// matching "calls.priority." text.
struct PriorityDef {
    const char* value;
    const char* icon;
    QRgb colour;
};
// The boxes stand in the form in this order.
constexpr PriorityDef kPriorities[] = {
    {"low", "arrow_downward", kSuccessRgb},
    {"medium", "drag_handle", kWarningRgb},
    {"high", "arrow_upward", kErrorRgb},
};

// `buddy` ties the label to the field it names. Priority and due day pass null, as theirs is a row
// of boxes and a composite field.
QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent)
{
    QLabel* label = ui::plainLabel(text, parent);
    label->setFont(ui::sizedFont(label->font(), 12.5));
    setStyleProperty(label, "tone", L("muted"));
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

// The texts are translated on each call, so a form opens in the language set at that time.
SavingFormOptions look()
{
    SavingFormOptions options;
    options.title = i18n::tr(L("act.createTask"));
    options.buttons.mainText = i18n::tr(L("common.create"));
    options.buttons.mainName = L("createTaskButton");
    // The form is narrow: a refusal goes to the snack bar over it, the fields keep their place.
    options.refusal = RefusalPlace::snackBar;
    return options;
}

}  // namespace

CallTaskForm::CallTaskForm(const CallDetailState* state, CallTaskDraft draft, QWidget* parent)
    : SavingFormView(new SavingFormState, look(), parent), m_draft(std::move(draft))
{
    setObjectName(L("callTaskForm"));
    // The save may be asked for when the state is already gone; the guarded pointer is null then,
    // and the user gets a general error instead of a call on a dead object.
    QPointer<const CallDetailState> owner(state);
    // The lambda is a plain function that returns a task, not a coroutine: its exception leaves
    // the call itself, before there is a task to await.
    saveState()->setSaveCall([this, owner]() -> QCoro::Task<QJsonObject> {
        if (!owner)
            throw ApiException(i18n::tr(L("common.error")));
        return owner->createTask(m_draft);
    });

    QVBoxLayout* column = fields();
    m_title = new QLineEdit(m_draft.title, this);
    m_title->setObjectName(L("taskTitleField"));
    column->addWidget(caption(i18n::tr(L("common.name")), m_title, this));
    column->addWidget(m_title);

    m_description = new QPlainTextEdit(m_draft.description, this);
    m_description->setObjectName(L("taskDescriptionField"));
    // Tab moves on to the next field instead of typing a tab character into the description.
    m_description->setTabChangesFocus(true);
    // Three lines of text plus 18 pixels: a line spacing of 16 gives 66.
    m_description->setFixedHeight(m_description->fontMetrics().lineSpacing() * 3 + 18);
    column->addWidget(caption(i18n::tr(L("common.description")), m_description, this));
    column->addWidget(m_description);

    column->addWidget(caption(i18n::tr(L("calls.priority")), nullptr, this));
    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(8);
    for (const PriorityDef& def : kPriorities) {
        const QString value = QString::fromLatin1(def.value);
        auto* box = new CallPriorityBox(value, QString::fromLatin1(def.icon), QColor(def.colour), this);
        box->setObjectName(L("priority_") + value);
        box->setText(i18n::tr(L("calls.priority.") + value));
        box->setToolTip(box->text());
        boxes->addWidget(box, 1);
        m_priorities.append(box);
        // A click toggles a checkable box by itself, so a click on the chosen one would clear it.
        // renderPriority() sets all boxes from the draft again, which keeps the choice and
        // unchecks the others.
        connect(box, &CallPriorityBox::clicked, this, [this, value] {
            m_draft.priority = value;
            renderPriority();
        });
    }
    column->addLayout(boxes);

    m_due = new FieldBox(this);
    m_due->setObjectName(L("taskDueField"));
    auto* dueRow = new QHBoxLayout(m_due);
    dueRow->setContentsMargins(10, 8, 10, 8);
    dueRow->setSpacing(8);
    auto* dueIcon = new QLabel(m_due);
    dueIcon->setPixmap(icons::pixmap(L("calendar_today"), T::muted(), 18));
    dueRow->addWidget(dueIcon);
    m_dueText = new ElidedLabel(QString(), m_due);
    m_dueText->setObjectName(L("taskDueText"));
    dueRow->addWidget(m_dueText, 1);
    QLabel* dueCaption = caption(i18n::tr(L("calls.dueDate")), nullptr, this);
    m_due->setAccessibleName(dueCaption->text());
    column->addSpacing(2);
    column->addWidget(dueCaption);
    column->addWidget(m_due);

    // textEdited reports the user's edits and not a setText() from code, so code that sets the
    // title must update the draft itself. The description's textChanged reports both.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) { m_draft.title = text; });
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] { m_draft.description = m_description->toPlainText(); });
    connect(m_due, &FieldBox::activated, this, [this] { spawn(pickDueDate()); });
    // The boxes and the due text have shown nothing of the draft so far; the two text fields got
    // theirs when they were made.
    renderPriority();
    renderDueDate();
    keepButtonsLast();
    m_title->setFocus();
}

void CallTaskForm::renderPriority()
{
    // A priority brought from outside that is none of the three chooses no box.
    for (CallPriorityBox* box : m_priorities) {
        // setChecked() emits toggled when the state changes; blocked, this redraw from the draft
        // does not pass for a user's choice.
        const QSignalBlocker quiet(box);
        box->setChecked(box->value() == m_draft.priority);
    }
}

void CallTaskForm::renderDueDate()
{
    const bool chosen = m_draft.dueDate.has_value();
    // The formatter is given a date with a time, so the day goes in as its first moment in local
    // time. Without a day a muted dash stands in its place.
    m_dueText->setFullText(chosen ? i18n::fmtShortDate(m_draft.dueDate->startOfDay()) : L("—"));
    setStyleProperty(m_dueText, "tone", chosen ? QVariant() : QVariant(L("muted")));
}

QCoro::Task<> CallTaskForm::pickDueDate()
{
    // The form can be closed while the picker is open. After the wait, `self` tells whether the
    // members may still be touched.
    QPointer<CallTaskForm> self(this);
    const QDate today = QDate::currentDate();
    DatePickerOptions options;
    options.firstDate = today.addDays(-1);
    options.lastDate = today.addDays(365);
    options.initialDate = m_draft.dueDate.value_or(today);
    QCoro::Task<std::optional<QDate>> picking = pickDate(this, options);
    const std::optional<QDate> picked = co_await std::move(picking);
    // A picker left without a day keeps the due day chosen before.
    if (!self || !picked)
        co_return;
    m_draft.dueDate = *picked;
    renderDueDate();
}

QCoro::Task<bool> showCallTaskForm(QWidget* context, const CallDetailState* state, CallTaskDraft draft)
{
    // The builder holds its own copy of the draft, as it outlives this statement; what the user
    // types changes the form's copy and not the caller's.
    ModalBuilder builder = [state, draft](ModalLayer&) -> QWidget* { return new CallTaskForm(state, draft); };
    SavingDialogOptions options;
    options.maxWidth = CallTaskForm::kWidth;
    QCoro::Task<std::optional<QJsonObject>> shown = showSavingForm(context, std::move(builder), options);
    const std::optional<QJsonObject> saved = co_await std::move(shown);
    // No saved object means the dialog ended without a task, which the caller sees as false.
    co_return saved.has_value();
}

}  // namespace orvo
