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
#include "widgets/views/snack_bar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orvo {

namespace {

using i18n::auto2::tr2;

constexpr int kCaptionGap = 4;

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
    label->setBuddy(control);
    column->addWidget(label);
    control->setParent(box);
    column->addWidget(control);
    return box;
}

// A button without a caption, kept as low as the captioned controls beside it.
QWidget* uncaptioned(QPushButton* button, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, QFontMetrics(captionFont(box->font())).height() + kCaptionGap, 0, 0);
    button->setParent(box);
    column->addWidget(button);
    return box;
}

// A drop-down of (label, value) items showing `current`; `width` points wide.
QComboBox* choiceBox(const QString& objectName, const QList<std::pair<QString, qint64>>& items, qint64 current,
                     int width, QWidget* parent)
{
    auto* box = new ElidedComboBox(parent);
    box->setObjectName(objectName);
    box->setFixedWidth(width);
    for (const auto& [label, value] : items)
        box->addItem(label, value);
    box->setCurrentIndex(box->findData(current));
    return box;
}

[[nodiscard]] QCoro::Task<> runTimePicker(QPointer<AutScheduleEditor> view, QPointer<AutScheduleEditorState> state)
{
    if (!view || !state)
        co_return;
    // A stored time outside the clock only opens the picker at the nearest valid one; the stored
    // values stay what is sent until a time is picked.
    const QTime initial(int(std::clamp<qint64>(state->hour(), 0, 23)), int(std::clamp<qint64>(state->minute(), 0, 59)));
    QCoro::Task<std::optional<QTime>> asking = orvo::pickTime(view.data(), initial);
    const std::optional<QTime> picked = co_await std::move(asking);
    if (picked && state)
        state->setTime(picked->hour(), picked->minute());
}

}  // namespace

AutScheduleEditor::AutScheduleEditor(AutScheduleEditorState* state, QWidget* parent) : QFrame(parent), m_state(state)
{
    setObjectName(QStringLiteral("autScheduleEditor"));
    setProperty("surface", QStringLiteral("field"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(14, 12, 14, 14);
    if (m_state) {
        connect(m_state, &AutScheduleEditorState::changed, this, &AutScheduleEditor::rebuild);
        connect(m_state, &AutScheduleEditorState::message, this, [this](const QString& text) { showSnackBar(this, text); });
    }
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &AutScheduleEditor::rebuild);
    rebuild();
}

void AutScheduleEditor::pickTime() { spawn(runTimePicker(this, m_state)); }

void AutScheduleEditor::rebuild()
{
    if (!m_state) {
        swapPanelContent(m_column, m_content, nullptr);
        return;
    }
    const AutScheduleEditorState& state = *m_state;

    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(autIconLabel(QStringLiteral("schedule"), Token::accent, 18, content));
    auto* title = ui::plainLabel(tr2(QStringLiteral("a2.schedule")), content);
    title->setFont(ui::sizedFont(title->font(), 14, QFont::Bold));
    header->addWidget(title);
    auto* hint = new ElidedLabel(tr2(QStringLiteral("a2.schedHint")), content);
    hint->setProperty("tone", QStringLiteral("muted"));
    hint->setFont(ui::sizedFont(hint->font(), 12));
    header->addWidget(hint, 1);
    column->addLayout(header);

    auto* controls = new QWidget(content);
    auto* flow = new FlowLayout(controls, 10, 10);

    QList<std::pair<QString, qint64>> frequencies;
    const QStringList values = autScheduleFrequencies();
    for (int i = 0; i < values.size(); ++i)
        frequencies.append({tr2(QStringLiteral("a2.freq.") + values.at(i)), i});
    QComboBox* frequency = choiceBox(QStringLiteral("scheduleFrequency"), frequencies, values.indexOf(state.frequency()),
                                     170, controls);
    connect(frequency, &QComboBox::activated, this, [this, values](int index) {
        if (m_state)
            m_state->setFrequency(index >= 0 && index < values.size() ? values.at(index) : QString());
    });
    flow->addWidget(captioned(tr2(QStringLiteral("a2.frequency")), frequency, controls));

    if (state.frequency() != QLatin1String("hourly")) {
        auto* time = new QPushButton(icons::icon(QStringLiteral("schedule"), Token::accent),
                                     tr2(QStringLiteral("a2.time")) + QStringLiteral(": ") +
                                         autClockText(state.hour(), state.minute()),
                                     controls);
        time->setObjectName(QStringLiteral("scheduleTime"));
        time->setProperty("variant", QStringLiteral("outlined"));
        time->setAutoDefault(false);
        connect(time, &QPushButton::clicked, this, &AutScheduleEditor::pickTime);
        flow->addWidget(uncaptioned(time, controls));
    }

    // A day drop-down 140 points wide; an empty choice sets 1.
    const auto addDayChoice = [&](const QString& name, const QString& caption, const QList<std::pair<QString, qint64>>& days,
                                  qint64 shown, void (AutScheduleEditorState::*set)(qint64)) {
        QComboBox* day = choiceBox(name, days, shown, 140, controls);
        connect(day, &QComboBox::activated, this, [this, day, set](int index) {
            if (m_state)
                (m_state->*set)(index >= 0 ? day->itemData(index).toLongLong() : 1);
        });
        flow->addWidget(captioned(caption, day, controls));
    };
    // A stored day outside the list is only shown limited; the state keeps it until a pick.
    if (state.frequency() == QLatin1String("weekly")) {
        QList<std::pair<QString, qint64>> days;
        for (int d = 0; d <= 6; ++d)
            days.append({tr2(QStringLiteral("a2.wd.") + QString::number(d)), d});
        addDayChoice(QStringLiteral("scheduleDayOfWeek"), tr2(QStringLiteral("a2.dayOfWeek")), days,
                     std::clamp<qint64>(state.dayOfWeek(), 0, 6), &AutScheduleEditorState::setDayOfWeek);
    }
    if (state.frequency() == QLatin1String("monthly")) {
        QList<std::pair<QString, qint64>> days;
        for (int d = 1; d <= 28; ++d)
            days.append({QString::number(d), d});
        addDayChoice(QStringLiteral("scheduleDayOfMonth"), tr2(QStringLiteral("a2.dayOfMonth")), days,
                     std::clamp<qint64>(state.dayOfMonth(), 1, 28), &AutScheduleEditorState::setDayOfMonth);
    }

    // A long label is cut with an ellipsis in a narrow sheet (whole in its tool tip).
    auto* save = new BusyButton(tr2(QStringLiteral("a2.saveSchedule")), 16, controls);
    save->setIcon(icons::icon(QStringLiteral("save"), QColor(kOnAccentRgb)));
    save->setObjectName(QStringLiteral("scheduleSave"));
    save->setAutoDefault(false);
    save->setEnabled(state.canSave());
    connect(save, &QPushButton::clicked, this, [this] {
        if (m_state)
            spawn(m_state->save());
    });
    flow->addWidget(uncaptioned(save, controls));
    column->addWidget(controls);

    swapPanelContent(m_column, m_content, content);
}

}  // namespace orvo
