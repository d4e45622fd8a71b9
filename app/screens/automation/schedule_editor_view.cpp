/*
 * Builds the schedule panel out of widgets and keeps them in step with an AutScheduleEditorState.
 * A pick by the user calls a setter on the state; when the state emits changed, render() writes
 * its values into the existing widgets. rebuild() replaces the whole content, at construction and
 * on a language change, and ends in render() so that the new controls get their values. The time
 * takes a longer way, through a coroutine that waits for the picker before it sets the state. The
 * state is held by a QPointer and checked before use, as it may go before the view does.
 */
#include "screens/automation/schedule_editor_view.h"

#include "i18n/automation_table.h"
#include "i18n/l10n.h"
#include "screens/automation/automation_ui.h"
#include "screens/automation/schedule_editor_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/pickers/date_picker.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace orvo {

namespace {

using i18n::auto2::tr2;

// Used by captioned() as spacing and by uncaptioned() as part of its top margin, so controls in
// one row line up only while both take the same value.
constexpr int kCaptionGap = 4;

// Captions are drawn in this font and uncaptioned() measures it, so a new size here moves both
// together.
QFont captionFont(const QFont& base) { return ui::sizedFont(base, 12); }

// A control under its caption.
QWidget* captioned(const QString& caption, QWidget* control, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kCaptionGap);
    auto* label = ui::plainLabel(caption, box);
    label->setProperty("tone", QStringLiteral("muted"));
    label->setFont(captionFont(label->font()));
    // Ties the caption to its control, which Qt also reports to assistive tools as the control's
    // label.
    label->setBuddy(control);
    column->addWidget(label);
    // The control was created under another parent. Inside the box it is hidden, shown and deleted
    // together with its caption.
    control->setParent(box);
    column->addWidget(control);
    return box;
}

// A button without a caption, kept as low as the captioned controls beside it.
QWidget* uncaptioned(QPushButton* button, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    // The top margin stands in for the missing caption: with a caption font 15 pixels high it is
    // 15 + 4 = 19, about where captioned() places its control.
    column->setContentsMargins(0, QFontMetrics(captionFont(box->font())).height() + kCaptionGap, 0, 0);
    button->setParent(box);
    column->addWidget(button);
    return box;
}

// A drop-down of (label, value) items showing `current`; `width` points wide at least, and as wide
// as its longest entry (a weekday), which it wraps where the row is narrower.
QComboBox* choiceBox(const QString& objectName, const QList<std::pair<QString, qint64>>& items, qint64 current,
                     int width, QWidget* parent)
{
    auto* box = new ElidedComboBox(parent);
    box->setElides(false);
    box->setObjectName(objectName);
    box->setMinimumWidth(width);
    for (const auto& [label, value] : items)
        box->addItem(label, value);
    // findData() gives -1 for a value that is not in the list, which leaves the box with no entry
    // selected. The callers here pass -1 on purpose and let render() choose.
    box->setCurrentIndex(box->findData(current));
    return box;
}

// Both pointers are QPointers taken by value: they live in the coroutine frame and turn null if
// the view or the state is deleted while the picker is open. A stored 25:70 opens the picker at
// 23:59.
[[nodiscard]] QCoro::Task<> runTimePicker(QPointer<AutScheduleEditor> view, QPointer<AutScheduleEditorState> state)
{
    if (!view || !state)
        co_return;
    // A stored time outside the clock only opens the picker at the nearest valid one; the stored
    // values stay what is sent until a time is picked.
    const QTime initial(int(std::clamp<qint64>(state->hour(), 0, 23)), int(std::clamp<qint64>(state->minute(), 0, 59)));
    QCoro::Task<std::optional<QTime>> asking = orvo::pickTime(view.data(), initial);
    const std::optional<QTime> picked = co_await std::move(asking);
    // Only the state must have outlived the wait, the view is no longer used. An empty result
    // leaves the stored time as it was.
    if (picked && state)
        state->setTime(picked->hour(), picked->minute());
}

}  // namespace

AutScheduleEditor::AutScheduleEditor(AutScheduleEditorState* state, QWidget* parent) : QFrame(parent), m_state(state)
{
    setObjectName(QStringLiteral("autScheduleEditor"));
    setProperty("surface", QStringLiteral("field"));
    // This outer layout stays for the life of the view while rebuild() changes the content inside
    // it, so it must exist before the first rebuild().
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(14, 12, 14, 14);
    if (m_state) {
        connect(m_state, &AutScheduleEditorState::changed, this, &AutScheduleEditor::render);
        connect(m_state, &AutScheduleEditorState::message, this, [this](const QString& text) { showSnackBar(this, text); });
    }
    // Captions are translated while the widgets are built, so a new language needs new widgets and
    // render() alone would leave the old texts.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &AutScheduleEditor::rebuild);
    rebuild();
}

// Nothing waits for the result here: the picked time reaches the state from inside the coroutine.
void AutScheduleEditor::pickTime() { spawn(runTimePicker(this, m_state)); }

void AutScheduleEditor::rebuild()
{
    // These point into the content about to be replaced, so they are cleared first. Without a
    // state they stay null, and render() then returns early.
    m_frequency = nullptr;
    m_time = nullptr;
    m_timeBox = nullptr;
    m_weekday = nullptr;
    m_weekdayBox = nullptr;
    m_monthDay = nullptr;
    m_monthDayBox = nullptr;
    m_save = nullptr;
    if (!m_state) {
        swapPanelContent(m_column, m_content, nullptr);
        return;
    }

    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* header = new QWidget(content);
    auto* headerFlow = new FlowLayout(header, 8, 4);
    headerFlow->setAlignment(Qt::AlignVCenter);
    headerFlow->addWidget(autIconLabel(QStringLiteral("schedule"), Token::accent, 18, header));
    auto* title = ui::plainLabel(tr2(QStringLiteral("a2.schedule")), header);
    title->setFont(ui::sizedFont(title->font(), 14, QFont::Bold));
    headerFlow->addWidget(title);
    // The hint is a whole sentence of ours: short of room beside the title it goes under it, and
    // wraps there.
    auto* hint = new ElidedLabel(tr2(QStringLiteral("a2.schedHint")), header);
    hint->setMaxLines(3);
    hint->setProperty("tone", QStringLiteral("muted"));
    hint->setFont(ui::sizedFont(hint->font(), 12));
    headerFlow->addWidget(hint);
    column->addWidget(header);

    auto* controls = new QWidget(content);
    auto* flow = new FlowLayout(controls, 10, 10);

    QList<std::pair<QString, qint64>> frequencies;
    const QStringList values = autScheduleFrequencies();
    // The value of an entry is its position in autScheduleFrequencies(). render() looks up the
    // same position, so both must use the same list in the same order.
    for (int i = 0; i < values.size(); ++i)
        frequencies.append({tr2(QStringLiteral("a2.freq.") + values.at(i)), i});
    m_frequency = choiceBox(QStringLiteral("scheduleFrequency"), frequencies, -1, 170, controls);
    // activated is sent for a pick by the user, not for an index set from code. The list is
    // captured by value because the slot outlives this call.
    connect(m_frequency, &QComboBox::activated, this, [this, values](int index) {
        if (m_state)
            m_state->setFrequency(index >= 0 && index < values.size() ? values.at(index) : QString());
    });
    flow->addWidget(captioned(tr2(QStringLiteral("a2.frequency")), m_frequency, controls));

    m_time = new QPushButton(icons::icon(QStringLiteral("schedule"), Token::accent), QString(), controls);
    m_time->setObjectName(QStringLiteral("scheduleTime"));
    m_time->setProperty("variant", QStringLiteral("outlined"));
    // Keeps Enter pressed elsewhere in a surrounding dialog from clicking this button.
    m_time->setAutoDefault(false);
    connect(m_time, &QPushButton::clicked, this, &AutScheduleEditor::pickTime);
    // The box is kept as well as the button, since hiding only the button would leave its reserved
    // margin in the row.
    m_timeBox = uncaptioned(m_time, controls);
    flow->addWidget(m_timeBox);

    // A day drop-down 140 points wide; an empty choice sets 1.
    const auto addDayChoice = [&](const QString& name, const QString& caption, const QList<std::pair<QString, qint64>>& days,
                                  void (AutScheduleEditorState::*set)(qint64), QComboBox*& box, QWidget*& holder) {
        box = choiceBox(name, days, -1, 140, controls);
        // The slot outlives this call, so it captures a plain copy of the widget pointer and not
        // the reference parameter.
        QComboBox* day = box;
        connect(day, &QComboBox::activated, this, [this, day, set](int index) {
            if (m_state)
                (m_state->*set)(index >= 0 ? day->itemData(index).toLongLong() : 1);
        });
        holder = captioned(caption, day, controls);
        flow->addWidget(holder);
    };
    QList<std::pair<QString, qint64>> weekdays;
    // The number is both the end of the translation key and the value handed to setDayOfWeek(), so
    // the two cannot be numbered apart.
    for (int d = 0; d <= 6; ++d)
        weekdays.append({tr2(QStringLiteral("a2.wd.") + QString::number(d)), d});
    addDayChoice(QStringLiteral("scheduleDayOfWeek"), tr2(QStringLiteral("a2.dayOfWeek")), weekdays,
                 &AutScheduleEditorState::setDayOfWeek, m_weekday, m_weekdayBox);
    QList<std::pair<QString, qint64>> monthDays;
    // The list stops at 28, the last date that every month has.
    for (int d = 1; d <= 28; ++d)
        monthDays.append({QString::number(d), d});
    addDayChoice(QStringLiteral("scheduleDayOfMonth"), tr2(QStringLiteral("a2.dayOfMonth")), monthDays,
                 &AutScheduleEditorState::setDayOfMonth, m_monthDay, m_monthDayBox);

    // A long label is cut with an ellipsis in a narrow sheet (whole in its tool tip).
    m_save = new BusyButton(tr2(QStringLiteral("a2.saveSchedule")), 16, controls);
    m_save->setIcon(icons::icon(QStringLiteral("save"), QColor(kOnAccentRgb)));
    m_save->setObjectName(QStringLiteral("scheduleSave"));
    m_save->setAutoDefault(false);
    onPress(m_save, [this] {
        if (m_state)
            spawn(m_state->save());
    });
    flow->addWidget(uncaptioned(m_save, controls));
    column->addWidget(controls);

    // render() comes last because it uses all the controls built above.
    swapPanelContent(m_column, m_content, content);
    render();
}

void AutScheduleEditor::render()
{
    // m_frequency stands for all the controls: rebuild() clears and creates them together, so the
    // others are used below without a check.
    if (!m_state || !m_frequency)
        return;
    const AutScheduleEditorState& state = *m_state;
    const QString frequency = state.frequency();
    {
        // Drawing the state is not a pick, so the box sends no index signals while it is set.
        const QSignalBlocker quiet(m_frequency);
        // An unknown frequency gives position -1, which no entry holds, so the box shows no
        // selection.
        m_frequency->setCurrentIndex(m_frequency->findData(qint64(autScheduleFrequencies().indexOf(frequency))));
    }
    m_time->setText(tr2(QStringLiteral("a2.time")) + QStringLiteral(": ") + autClockText(state.hour(), state.minute()));
    m_timeBox->setVisible(frequency != QLatin1String("hourly"));
    // A stored day outside the list is only shown limited; the state keeps it until a pick.
    {
        const QSignalBlocker quiet(m_weekday);
        m_weekday->setCurrentIndex(m_weekday->findData(std::clamp<qint64>(state.dayOfWeek(), 0, 6)));
    }
    // The day boxes are set even while hidden, so they already show the right day when their
    // frequency is chosen.
    m_weekdayBox->setVisible(frequency == QLatin1String("weekly"));
    {
        const QSignalBlocker quiet(m_monthDay);
        // A stored 31 is shown as 28 and a stored 0 as 1.
        m_monthDay->setCurrentIndex(m_monthDay->findData(std::clamp<qint64>(state.dayOfMonth(), 1, 28)));
    }
    m_monthDayBox->setVisible(frequency == QLatin1String("monthly"));
    m_save->setEnabled(state.canSave());
}

}  // namespace orvo
