/*
 * Lists the schedules of a report with a delete button on each, and below them offers a form for
 * adding one: frequency, hour, day and recipients. The values live in a ReportSchedulesState
 * child. Each input writes its change to the state, and formChanged brings the state's values back
 * through renderForm(), which blocks the inputs' signals so that the two do not call each other in
 * a circle. The loaded signal rebuilds the schedules, and the recipient ticks if the users differ.
 * The two lists scroll on their own and are measured again whenever the sheet's size changes.
 */
#include "screens/reports/report_schedules_sheet.h"

#include "i18n/automation_table.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/reports/report_schedules_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/layout/field_row_layout.h"
#include "widgets/layout/narrow_move.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/pill.h"
#include "widgets/views/wrap_check_box.h"
#include "widgets/plain_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orvo {

namespace {

using i18n::auto2::tr2;

// Upper limits in pixels for the two lists, so that long ones scroll and leave room for the form.
constexpr int kEntriesMaxHeight = 220;
constexpr int kUsersMaxHeight = 170;

QLabel* smallLabel(const QString& text, qreal px, QWidget* parent)
{
    QLabel* label = ui::plainLabel(text, parent);
    label->setFont(ui::sizedFont(label->font(), px));
    // With word wrap the label's height depends on its width, which is why fitToContent() asks for
    // the height at a given width.
    label->setWordWrap(true);
    return label;
}

// A labelled drop-down of the form.
QWidget* field(const QString& label, QComboBox* combo, const QString& name, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel* caption = smallLabel(label, 12.5, box);
    caption->setProperty("tone", QStringLiteral("muted"));
    // As its buddy, the combo box is tied to the caption, which has no other link to it.
    caption->setBuddy(combo);
    column->addWidget(caption);
    // The combo boxes are created without a parent; from here on the field box owns them.
    combo->setParent(box);
    combo->setObjectName(name);
    column->addWidget(combo);
    return box;
}

// A list in its scroll area as high as its content, up to `most`: longer, it scrolls.
void fitToContent(QScrollArea* scroll, QWidget* content, int most)
{
    // There is no list yet when a resize comes before the schedules have been read.
    if (!content)
        return;
    // Before the first layout the viewport may have no width, so the scroll area's own width
    // stands in for it.
    const int width = scroll->viewport()->width() > 0 ? scroll->viewport()->width() : scroll->width();
    const int needed = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    // A needed height of -1, Qt's sign for no hint, counts as 0. With a frame of 1 and a limit of
    // 220, content of 90 gives 92, while content of 300 gives 302 and is cut to 220.
    scroll->setFixedHeight(std::min(std::max(needed, 0) + 2 * scroll->frameWidth(), most));
}

// Pads to two digits: 7 gives "07:00" and 15 gives "15:00".
QString twoDigitHour(int hour) { return QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')); }

}  // namespace

ReportSchedulesSheet::ReportSchedulesSheet(qint64 reportId, QWidget* parent)
    : QWidget(parent), m_state(new ReportSchedulesState(reportId, appPrompts(this), this))
{
    setObjectName(QStringLiteral("reportSchedulesSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(10);
    auto* header = new DialogHeader(tr2(QStringLiteral("a2.schedules")), this);
    header->setObjectName(QStringLiteral("schedulesHeader"));
    column->addWidget(header);

    m_loading = new LoadStateView(this);
    m_loading->setObjectName(QStringLiteral("schedulesLoading"));
    column->addWidget(m_loading);
    m_none = smallLabel(tr2(QStringLiteral("a2.noSchedules")), 12.5, this);
    m_none->setObjectName(QStringLiteral("noSchedules"));
    m_none->setProperty("tone", QStringLiteral("muted"));
    column->addWidget(m_none);
    auto* entries = new QWidget;
    m_entriesColumn = new QVBoxLayout(entries);
    m_entriesColumn->setContentsMargins(0, 0, 0, 0);
    m_entriesScroll = ui::plainScrollArea(entries, this);
    m_entriesScroll->setObjectName(QStringLiteral("scheduleEntries"));
    m_entriesScroll->setMaximumHeight(kEntriesMaxHeight);
    column->addWidget(m_entriesScroll);
    column->addWidget(ui::horizontalDivider(this));

    QPointer<ReportSchedulesState> state(m_state);
    auto* row = new QWidget(this);
    auto* rowLayout = new FieldRowLayout(row);
    auto* frequencyBox = new ElidedComboBox;
    frequencyBox->setElides(false);
    m_frequency = frequencyBox;
    m_hour = new ElidedComboBox;
    rowLayout->addWidget(field(tr2(QStringLiteral("a2.frequency")), m_frequency, QStringLiteral("scheduleFrequency"), row));
    rowLayout->addWidget(field(tr2(QStringLiteral("a2.hourOfDay")), m_hour, QStringLiteral("scheduleHour"), row));
    column->addWidget(row);
    m_weekday = new ElidedComboBox;
    m_weekdayField = field(tr2(QStringLiteral("a2.dayOfWeek")), m_weekday, QStringLiteral("scheduleWeekday"), this);
    column->addWidget(m_weekdayField);
    m_monthDay = new ElidedComboBox;
    m_monthDayField = field(tr2(QStringLiteral("a2.dayOfMonth")), m_monthDay, QStringLiteral("scheduleMonthDay"), this);
    column->addWidget(m_monthDayField);
    // Must come before the connections below. The first item added to an empty combo box becomes
    // the current one and emits currentIndexChanged, which would overwrite the state's own
    // starting values with the first entries.
    fillCombos();
    // The state is given the item's data, the untranslated frequency key, and not the label or the
    // index.
    connect(m_frequency, &QComboBox::currentIndexChanged, m_state, [this, state](int index) {
        if (state)
            state->setFrequency(m_frequency->itemData(index).toString());
    });
    // An index of -1 means no choice and is passed on as -1. Reading the data of a missing item
    // would give 0, which is a real hour.
    connect(m_hour, &QComboBox::currentIndexChanged, m_state, [this, state](int index) {
        if (state)
            state->setHour(index < 0 ? -1 : m_hour->itemData(index).toInt());
    });
    // As for the hour, 0 is a real entry here, so an empty choice has to be sent as -1.
    connect(m_weekday, &QComboBox::currentIndexChanged, m_state, [this, state](int index) {
        if (state)
            state->setWeekday(index < 0 ? -1 : m_weekday->itemData(index).toInt());
    });
    connect(m_monthDay, &QComboBox::currentIndexChanged, m_state, [this, state](int index) {
        if (state)
            state->setMonthDay(index < 0 ? -1 : m_monthDay->itemData(index).toInt());
    });

    QLabel* recipients = smallLabel(tr2(QStringLiteral("a2.recipients")), 12.5, this);
    recipients->setProperty("tone", QStringLiteral("muted"));
    column->addWidget(recipients);
    auto* users = new QWidget;
    m_usersColumn = new QVBoxLayout(users);
    m_usersColumn->setContentsMargins(0, 0, 0, 0);
    m_usersScroll = ui::plainScrollArea(users, this);
    m_usersScroll->setObjectName(QStringLiteral("scheduleRecipients"));
    m_usersScroll->setMaximumHeight(kUsersMaxHeight);
    column->addWidget(m_usersScroll);

    m_add = new QPushButton(icons::icon(QStringLiteral("add"), QColor(kOnAccentRgb)), tr2(QStringLiteral("a2.addSchedule")), this);
    m_add->setObjectName(QStringLiteral("scheduleAdd"));
    m_add->setProperty("variant", QStringLiteral("filled"));
    // In a QDialog a push button is auto-default unless told otherwise, and Enter in another field
    // could then add a schedule.
    m_add->setAutoDefault(false);
    onPress(m_add, [state] {
        if (state)
            spawn(state->create());
    });
    column->addWidget(m_add, 0, Qt::AlignLeft);
    column->addStretch(1);

    // The form is left alone here; it has its own signal, so an answer from the server does not
    // touch the combo boxes.
    connect(m_state, &ReportSchedulesState::loaded, this, [this] {
        renderSchedules();
        renderUsers();
    });
    connect(m_state, &ReportSchedulesState::formChanged, this, &ReportSchedulesSheet::renderForm);
    // First pass over the state as it was created: the loading view while there are no schedules,
    // the recipient list, and the form's starting values.
    renderSchedules();
    renderUsers();
    renderForm();
}

void ReportSchedulesSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Focus and load belong to the first show only; showing the sheet again neither moves the
    // focus nor reads the schedules once more.
    if (m_started)
        return;
    m_started = true;
    m_frequency->setFocus(Qt::OtherFocusReason);
    spawn(m_state->load());
}

// Each item carries its value as data beside the label. The handlers read that data and
// renderForm() searches for it, so labels can be translated and the index need not equal the
// value: month day 5 sits at index 4.
void ReportSchedulesSheet::fillCombos()
{
    for (const QString& frequency : ReportSchedulesState::frequencies())
        m_frequency->addItem(tr2(QStringLiteral("a2.freq.") + frequency), frequency);
    for (int hour = 0; hour < 24; ++hour)
        m_hour->addItem(twoDigitHour(hour), hour);
    for (int day = 0; day < 7; ++day)
        m_weekday->addItem(tr2(QStringLiteral("a2.wd.") + QString::number(day)), day);
    // Stops at 28, the last day that every month has; a later day would be missing in some months.
    for (int day = 1; day <= 28; ++day)
        m_monthDay->addItem(QString::number(day), day);
}

void ReportSchedulesSheet::renderSchedules()
{
    const std::optional<QList<QJsonObject>>& schedules = m_state->schedules();
    // Exactly one of the three is visible: the loading view while nothing has been read, the note
    // for an empty list, or the entries.
    m_loading->setVisible(!schedules);
    m_none->setVisible(schedules && schedules->isEmpty());
    m_entriesScroll->setVisible(schedules && !schedules->isEmpty());
    if (!schedules)
        return;
    // An empty list is built as well, so that after the last schedule is deleted its old entry
    // does not remain in the hidden scroll area.
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const QJsonObject& schedule : *schedules)
        column->addWidget(entry(schedule, list));
    ui::replaceWidget(m_entriesColumn, m_entries, list);
    // Measured only after the swap, since the height has to come from the new entries.
    fitToContent(m_entriesScroll, m_entries, kEntriesMaxHeight);
}

QWidget* ReportSchedulesSheet::entry(const QJsonObject& schedule, QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("scheduleEntry"));
    box->setProperty("surface", QStringLiteral("field"));
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(12, 10, 8, 10);
    line->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    QLabel* title = smallLabel(ReportSchedulesState::entryTitle(schedule), 13, box);
    title->setObjectName(QStringLiteral("scheduleTitle"));
    title->setFont(ui::sizedFont(title->font(), 13, QFont::DemiBold));
    titleLine->addWidget(title, 1);
    const bool active = asBool(schedule.value(QStringLiteral("is_active")));
    auto* pill = new Pill(tr2(active ? QStringLiteral("a2.active") : QStringLiteral("a2.inactive")),
                          active ? QColor(kSuccessRgb) : QColor(0x6B7280), true, box);
    pill->setObjectName(QStringLiteral("scheduleState"));
    titleLine->addWidget(pill, 0, Qt::AlignTop);
    texts->addLayout(titleLine);
    // A schedule whose next run is missing or cannot be read as a date simply gets no such line.
    if (const std::optional<QDateTime> next = asDate(schedule.value(QStringLiteral("next_run_at")))) {
        QLabel* nextLine = smallLabel(tr2(QStringLiteral("a2.next")) + QStringLiteral(": ") + i18n::fmtShortDateTime(*next), 11.5, box);
        nextLine->setObjectName(QStringLiteral("scheduleNext"));
        nextLine->setProperty("tone", QStringLiteral("muted"));
        texts->addWidget(nextLine);
    }
    const QString recipients = m_state->recipientsLine(schedule);
    QLabel* who = smallLabel(recipients.isEmpty() ? tr2(QStringLiteral("a2.noRecipients")) : recipients, 11.5, box);
    who->setObjectName(QStringLiteral("scheduleRecipientsLine"));
    // A schedule without recipients is marked in the danger tone, so that it stands out from the
    // muted lines of the others.
    who->setProperty("tone", recipients.isEmpty() ? QStringLiteral("danger") : QStringLiteral("muted"));
    texts->addWidget(who);
    line->addLayout(texts, 1);
    auto* remove = new QToolButton(box);
    remove->setObjectName(QStringLiteral("scheduleDelete"));
    remove->setIcon(icons::icon(QStringLiteral("delete_outline"), QColor(kErrorRgb)));
    remove->setIconSize(QSize(18, 18));
    remove->setAutoRaise(true);
    remove->setFocusPolicy(Qt::StrongFocus);
    remove->setToolTip(i18n::tr(QStringLiteral("common.delete")));
    remove->setAccessibleName(remove->toolTip());
    // The handler keeps the id and not the schedule, because the list it came from is replaced
    // when the schedules are read again.
    const qint64 id = asInt(schedule.value(QStringLiteral("id")));
    QPointer<ReportSchedulesState> state(m_state);
    onPress(remove, [state, id] {
        if (state)
            spawn(state->remove(id));
    });
    line->addWidget(remove, 0, Qt::AlignVCenter);
    // Too narrow beside the title, the state goes under it, in every schedule of the list alike.
    auto* move = new NarrowMove(box, pill, texts, 1);
    if (parent)
        move->joinList(parent);
    return box;
}

// Compares the users with those last shown. The check of m_usersList makes the first call build a
// list even when there are no users, as two empty lists would otherwise count as the same.
void ReportSchedulesSheet::renderUsers()
{
    // The tick rows stay as they are while the users are the same, so focus and scroll stay.
    if (m_usersList && m_usersShown == m_state->users())
        return;
    m_usersShown = m_state->users();
    // These pointers lead to boxes of the list about to be replaced, so they are dropped first and
    // renderForm() finds only the new ones.
    m_ticks.clear();
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QPointer<ReportSchedulesState> state(m_state);
    for (const QJsonObject& user : m_usersShown) {
        // A check box takes a single "&" as the mark of a shortcut key, so a name such as "A & B"
        // needs it escaped to show in full.
        auto* tick = new WrapCheckBox(ui::literalAmpersands(ReportSchedulesState::userTitle(user)), list);
        tick->setObjectName(QStringLiteral("recipientTick"));
        tick->setFont(ui::sizedFont(tick->font(), 13));
        const qint64 id = asInt(user.value(QStringLiteral("id")));
        // renderForm() finds out through this property which user a box stands for.
        tick->setProperty("userId", id);
        // Set before the connection is made, so that restoring a tick is not reported to the state
        // as a click.
        tick->setChecked(m_state->selected().contains(id));
        connect(tick, &QCheckBox::toggled, m_state, [state, id](bool on) {
            if (state)
                state->setTicked(id, on);
        });
        column->addWidget(tick);
        m_ticks.append(tick);
    }
    ui::replaceWidget(m_usersColumn, m_usersList, list);
    fitToContent(m_usersScroll, m_usersList, kUsersMaxHeight);
}

void ReportSchedulesSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Wrapped lines take more height in a narrower sheet.
    fitToContent(m_entriesScroll, m_entries, kEntriesMaxHeight);
    fitToContent(m_usersScroll, m_usersList, kUsersMaxHeight);
}

void ReportSchedulesSheet::renderForm()
{
    // While these blockers live, until the method returns, setting an index does not call the
    // handlers that would write the value back to the state.
    const QSignalBlocker blockFrequency(m_frequency);
    const QSignalBlocker blockHour(m_hour);
    const QSignalBlocker blockWeekday(m_weekday);
    const QSignalBlocker blockMonthDay(m_monthDay);
    // findData() gives -1 for a value that is not offered, which leaves the combo box without a
    // choice. This mirrors the handlers: an hour of -1 shows as empty, and an empty box reports
    // -1.
    m_frequency->setCurrentIndex(m_frequency->findData(m_state->frequency()));
    m_hour->setCurrentIndex(m_hour->findData(m_state->hour()));
    m_weekday->setCurrentIndex(m_weekday->findData(m_state->weekday()));
    m_monthDay->setCurrentIndex(m_monthDay->findData(m_state->monthDay()));
    // Only the day field that fits the frequency is shown. A hidden one is still kept in step with
    // the state, so it has the right value when it appears.
    m_weekdayField->setVisible(m_state->frequency() == QLatin1String("weekly"));
    m_monthDayField->setVisible(m_state->frequency() == QLatin1String("monthly"));
    for (WrapCheckBox* tick : m_ticks) {
        const QSignalBlocker blockTick(tick);
        tick->setChecked(m_state->selected().contains(tick->property("userId").toLongLong()));
    }
    // Disabled while a save is under way, so that a second press cannot send the same schedule
    // again.
    m_add->setEnabled(!m_state->saving());
}

}  // namespace orvo
