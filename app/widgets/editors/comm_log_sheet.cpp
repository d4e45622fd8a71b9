/*
 * Builds the form once, then keeps it in step with a CommLogState. Edits go through the state's
 * setters; its changed signal runs render, which writes the choices, time, files and saving flag
 * back to the widgets. Subject and details flow one way, from field to state, so a render never
 * disturbs typing. Captions are set apart from this so that a language change can refresh them,
 * and the worker list follows AppState. The pickers are coroutines that may outlive the sheet, and
 * a successful save closes the dialog with the result openCommLogSheet returns.
 */
#include "widgets/editors/comm_log_sheet.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "platform/platform.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/pickers/date_picker.h"
#include "widgets/ui_helpers.h"
#include "widgets/layout/field_row_layout.h"
#include "widgets/views/field_box.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/spinner.h"
#include "widgets/views/wrap_check_box.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/plain_text.h"
#include "widgets/views/input_hold.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr int kWorkersMaxHeight = 160;

QLabel* fieldLabel(QWidget* parent)
{
    QLabel* label = ui::plainLabel(QString(), parent);
    label->setFont(ui::sizedFont(label->font(), 12, QFont::DemiBold));
    setStyleProperty(label, "tone", QStringLiteral("muted"));
    return label;
}

// The returned layout has no parent yet: the caller must install it with addLayout or setLayout,
// which takes ownership.
QVBoxLayout* labelled(QLabel* label, QWidget* field)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(label);
    column->addWidget(field);
    label->setBuddy(field);
    return column;
}

// Shows translated texts but keeps the untranslated key as item data, which is what the change
// handlers read. A current key missing from the list gives index -1, an empty selection.
void fillCombo(QComboBox* combo, const QStringList& keys, const QString& prefix, const QString& current)
{
    // Clearing and refilling move the current index. Unblocked, the handlers would write an empty
    // or first key into the state, and since current refers to the state's own string, the
    // selection to restore would be lost too.
    const QSignalBlocker block(combo);
    combo->clear();
    for (const QString& key : keys)
        combo->addItem(i18n::tr(prefix + key), key);
    combo->setCurrentIndex(int(keys.indexOf(current)));
}

}  // namespace

// The order matters at the end: all widgets exist before the connections, and the connections
// before the first fill. The state is a child of the sheet and goes with it.
CommLogSheet::CommLogSheet(qint64 contactId, QWidget* parent) : QWidget(parent), m_state(new CommLogState(contactId, this))
{
    setObjectName(QStringLiteral("commLogSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 18, 16, 18);
    column->setSpacing(12);
    m_title = ui::plainLabel(QString(), this);
    m_title->setObjectName(QStringLiteral("commLogTitle"));
    m_title->setFont(ui::sizedFont(m_title->font(), 17, QFont::Bold));
    column->addWidget(m_title);

    // Side by side while both show their whole entries (the program's own words), else one
    // under the other.
    auto* kinds = new QWidget(this);
    kinds->setObjectName(QStringLiteral("commLogKinds"));
    auto* pair = new FieldRowLayout(kinds, 12);
    m_direction = new ElidedComboBox(kinds);
    m_direction->setObjectName(QStringLiteral("direction"));
    m_channel = new ElidedComboBox(kinds);
    m_channel->setObjectName(QStringLiteral("channel"));
    for (ElidedComboBox* combo : {m_direction, m_channel}) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(3);
        combo->setElides(false);
    }
    m_directionLabel = fieldLabel(kinds);
    m_channelLabel = fieldLabel(kinds);
    for (const auto& [caption, combo] : {std::pair<QLabel*, QComboBox*>{m_directionLabel, m_direction}, {m_channelLabel, m_channel}}) {
        auto* field = new QWidget(kinds);
        // Caption and combo were created on kinds; installing the layout moves them into field, so
        // each pair is laid out as one unit.
        field->setLayout(labelled(caption, combo));
        field->layout()->setContentsMargins(0, 0, 0, 0);
        pair->addWidget(field, 1);
    }
    column->addWidget(kinds);

    // Time, notify box and worker list share this container, so render shows or hides the whole
    // scheduled part with one call.
    m_scheduledBox = new QWidget(this);
    m_scheduledBox->setObjectName(QStringLiteral("scheduledBox"));
    auto* scheduled = new QVBoxLayout(m_scheduledBox);
    scheduled->setContentsMargins(0, 0, 0, 0);
    scheduled->setSpacing(8);
    m_when = new FieldBox(m_scheduledBox);
    m_when->setObjectName(QStringLiteral("scheduledAt"));
    m_when->setMinimumHeight(38);
    auto* whenRow = new QHBoxLayout(m_when);
    whenRow->setContentsMargins(12, 6, 10, 6);
    m_whenText = ui::plainLabel(QString(), m_when);
    m_whenText->setObjectName(QStringLiteral("scheduledAtText"));
    whenRow->addWidget(m_whenText, 1);
    auto* whenIcon = new QLabel(m_when);
    icons::bindLabel(whenIcon, QStringLiteral("calendar_today"), Token::muted, 18);
    whenRow->addWidget(whenIcon);
    m_whenLabel = fieldLabel(m_scheduledBox);
    scheduled->addLayout(labelled(m_whenLabel, m_when));
    m_notifyAll = new WrapCheckBox(QString(), m_scheduledBox);
    m_notifyAll->setObjectName(QStringLiteral("notifyAll"));
    scheduled->addWidget(m_notifyAll);
    m_workersBox = new QWidget(m_scheduledBox);
    auto* workers = new QVBoxLayout(m_workersBox);
    workers->setContentsMargins(0, 0, 0, 0);
    workers->setSpacing(4);
    m_workersCaption = ui::plainLabel(QString(), m_workersBox);
    m_workersCaption->setFont(ui::sizedFont(m_workersCaption->font(), 12, QFont::Bold));
    setStyleProperty(m_workersCaption, "tone", QStringLiteral("muted"));
    workers->addWidget(m_workersCaption);
    // A slot for one replaceable widget: renderWorkers swaps the list here without disturbing its
    // place under the caption. m_filesSlot below does the same for the chips.
    m_workersSlot = new QVBoxLayout;
    m_workersSlot->setContentsMargins(0, 0, 0, 0);
    workers->addLayout(m_workersSlot);
    scheduled->addWidget(m_workersBox);
    column->addWidget(m_scheduledBox);

    m_subject = new QLineEdit(this);
    m_subject->setObjectName(QStringLiteral("subject"));
    m_subjectLabel = fieldLabel(this);
    column->addLayout(labelled(m_subjectLabel, m_subject));
    m_details = new QPlainTextEdit(this);
    m_details->setObjectName(QStringLiteral("details"));
    // Tab moves on to the next control instead of typing a tab character, so the keyboard can
    // leave the field.
    m_details->setTabChangesFocus(true);
    // Room for three text lines plus 20 for frame and margins: a line spacing of 17 gives 71.
    m_details->setFixedHeight(QFontMetrics(m_details->font()).lineSpacing() * 3 + 20);
    m_detailsLabel = fieldLabel(this);
    column->addLayout(labelled(m_detailsLabel, m_details));

    m_attach = new QPushButton(this);
    m_attach->setObjectName(QStringLiteral("attachments"));
    m_attach->setProperty("variant", QStringLiteral("outlined"));
    m_attach->setIcon(icons::icon(QStringLiteral("attach_file"), Token::text));
    column->addWidget(m_attach, 0, Qt::AlignLeft);
    m_filesSlot = new QVBoxLayout;
    m_filesSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_filesSlot);

    m_save = new QPushButton(this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setMinimumHeight(40);
    markMainButton(m_save);
    // The spinner sits inside the button, centred; render empties the button's text while saving
    // so the two don't overlap.
    auto* saveLayout = new QHBoxLayout(m_save);
    saveLayout->setContentsMargins(0, 0, 0, 0);
    m_saveSpinner = new Spinner(m_save, 18);
    saveLayout->addWidget(m_saveSpinner, 0, Qt::AlignCenter);
    column->addWidget(m_save);

    // The user's choice reaches the state, whose changed signal runs render. That sets the same
    // index under a signal blocker, so the round trip ends there.
    connect(m_direction, &QComboBox::currentIndexChanged, this,
            [this](int) { m_state->setActionType(m_direction->currentData().toString()); });
    connect(m_channel, &QComboBox::currentIndexChanged, this, [this](int) { m_state->setChannel(m_channel->currentData().toString()); });
    connect(m_when, &FieldBox::activated, this, [this] { spawn(pickScheduledAt()); });
    connect(m_notifyAll, &QCheckBox::toggled, m_state, &CommLogState::setNotifyAll);
    // The setters for subject and details emit no changed signal, so a keystroke doesn't run
    // render and rebuild the file chips.
    connect(m_subject, &QLineEdit::textChanged, m_state, &CommLogState::setSubject);
    connect(m_details, &QPlainTextEdit::textChanged, this, [this] { m_state->setDetails(m_details->toPlainText()); });
    onPress(m_attach, [this] { spawn(pickFiles()); });
    onPress(m_save, [this] { spawn(m_state->save()); });
    connect(m_state, &CommLogState::changed, this, &CommLogSheet::render);
    connect(m_state, &CommLogState::notice, this, [this](const QString& text) { showSnackBar(this, text); });
    // A failure only shows its message; the sheet stays open with its fields as they were, ready
    // for another try.
    connect(m_state, &CommLogState::failed, this, [this](const QString& text) { showSnackBar(this, text); });
    connect(m_state, &CommLogState::saved, this, [this] { closeDialogWith(this, true); });
    connect(&AppState::instance(), &AppState::changed, this, &CommLogSheet::renderWorkers);
    // The save button's text and the chips' accessible names depend on the language too, but
    // render sets them, so relabel alone would not be enough.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        relabel();
        render();
        renderWorkers();
    });
    // The signals report later changes only, so the first fill is done by hand.
    relabel();
    render();
    renderWorkers();
}

// Sets the texts that depend on the language alone. The combos are refilled from the state's keys,
// so the choice survives a change of language.
void CommLogSheet::relabel()
{
    m_title->setText(i18n::tr(QStringLiteral("contacts.logInteraction")));
    m_directionLabel->setText(i18n::tr(QStringLiteral("contacts.direction")));
    m_channelLabel->setText(i18n::tr(QStringLiteral("contacts.channel")));
    fillCombo(m_direction, CommLogState::actionTypes(), QStringLiteral("comm.at."), m_state->actionType());
    fillCombo(m_channel, CommLogState::channels(), QStringLiteral("comm.ch."), m_state->channel());
    m_whenLabel->setText(i18n::tr(QStringLiteral("comm.scheduledAt")) + QStringLiteral(" *"));
    m_notifyAll->setText(i18n::tr(QStringLiteral("comm.notifyAll")));
    m_workersCaption->setText(i18n::tr(QStringLiteral("comm.selectWorkers")));
    m_subjectLabel->setText(i18n::tr(QStringLiteral("contacts.subject")));
    m_detailsLabel->setText(i18n::tr(QStringLiteral("contacts.details")));
    m_attach->setText(i18n::tr(QStringLiteral("comm.attachments")));
}

// Brings the widgets in line with the state after any change. It must not write to the state
// itself, or changed would start another render inside this one.
void CommLogSheet::render()
{
    {
        // Blocked because a moved index or tick would come back through the handlers as a new
        // edit, emitting changed in the middle of this render.
        const QSignalBlocker a(m_direction);
        const QSignalBlocker b(m_channel);
        const QSignalBlocker c(m_notifyAll);
        m_direction->setCurrentIndex(int(CommLogState::actionTypes().indexOf(m_state->actionType())));
        m_channel->setCurrentIndex(int(CommLogState::channels().indexOf(m_state->channel())));
        m_notifyAll->setChecked(m_state->notifyAll());
    }
    // Hiding discards nothing: the state keeps the time and the ticked workers, and they show
    // again when the scheduled action is chosen again.
    m_scheduledBox->setVisible(m_state->isScheduled());
    m_workersBox->setVisible(!m_state->notifyAll());
    const std::optional<QDateTime>& at = m_state->scheduledAt();
    // A dash in the muted tone stands in until a time is picked; resetting the tone matters
    // because the same label serves both cases.
    m_whenText->setText(at ? i18n::fmtShortDateTime(*at) : QStringLiteral("\u2014"));
    setStyleProperty(m_whenText, "tone", at ? QString() : QStringLiteral("muted"));
    m_save->setEnabled(!m_state->saving());
    holdInput(this, m_state->saving());
    m_save->setText(m_state->saving() ? QString() : i18n::tr(QStringLiteral("common.save")));
    m_saveSpinner->setVisible(m_state->saving());
    renderFiles();
    // Null during the constructor's first render, which runs before renderWorkers has made the
    // list.
    if (m_workers) {
        for (QCheckBox* box : m_workers->findChildren<QCheckBox*>()) {
            // Without the block, a tick set here would call setWorker, which emits changed and
            // enters render again during this loop.
            const QSignalBlocker block(box);
            box->setChecked(m_state->workerIds().contains(box->property("userId").toLongLong()));
        }
    }
}

// Runs on every AppState change, so it first compares the team as \"id:name\" texts. A new member,
// a new order or a changed name makes the lists differ and rebuilds the boxes; other changes leave
// them alone.
void CommLogSheet::renderWorkers()
{
    // Made anew only for another team (a reload of the signed-in record usually brings the
    // same): the check box with the keyboard and the list's scroll position stay.
    QStringList team;
    if (const std::optional<Bootstrap>& bootstrap = AppState::instance().bootstrap())
        for (const User& user : bootstrap->users)
            team << QString::number(user.id) + QLatin1Char(':') + user.fullName();
    // The pointer is tested as well because before any team is loaded both lists are empty and
    // equal, yet the first call must still fill the slot.
    if (m_workers && team == m_workersShown)
        return;
    m_workersShown = team;
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("workers"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    if (const std::optional<Bootstrap>& bootstrap = AppState::instance().bootstrap()) {
        for (const User& user : bootstrap->users) {
            // A name is shown as it is: "&" would otherwise mark a shortcut.
            auto* box = new QCheckBox(ui::literalAmpersands(user.fullName()), list);
            box->setObjectName(QStringLiteral("worker_%1").arg(user.id));
            // render reads this id back to match each box with the state's worker ids.
            box->setProperty("userId", user.id);
            // Ticks come from the state, so a rebuilt list keeps the choices. Setting them before
            // the connection below means they aren't reported back as edits.
            box->setChecked(m_state->workerIds().contains(user.id));
            // Copied for the handler: user refers into the loaded record, which a reload may
            // replace while the box still exists.
            const qint64 id = user.id;
            connect(box, &QCheckBox::toggled, m_state, [this, id](bool on) { m_state->setWorker(id, on); });
            column->addWidget(box);
        }
    }
    QScrollArea* scroll = ui::plainScrollArea(list, nullptr);
    scroll->setMaximumHeight(kWorkersMaxHeight);
    // A short list takes its full height and a long one scrolls: a hint of 90 gives a minimum of
    // 90, while 400 gives 160, equal to the maximum.
    scroll->setMinimumHeight(qMin(kWorkersMaxHeight, list->sizeHint().height()));
    ui::replaceWidget(m_workersSlot, m_workers, scroll);
}

// Makes the chips anew on each render. With no files the view stays null, so the slot is given
// nothing to show.
void CommLogSheet::renderFiles()
{
    const QList<PickedFile>& files = m_state->files();
    QWidget* view = nullptr;
    if (!files.isEmpty()) {
        view = new QWidget;
        view->setObjectName(QStringLiteral("attachedFiles"));
        auto* flow = new FlowLayout(view, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < files.size(); ++i) {
            auto* chip = new QWidget(view);
            chip->setObjectName(QStringLiteral("fileChip"));
            chip->setProperty("surface", QStringLiteral("field"));
            // Needed for the style sheet's background to be drawn on a plain widget.
            chip->setAttribute(Qt::WA_StyledBackground);
            auto* row = new QHBoxLayout(chip);
            row->setContentsMargins(10, 2, 2, 2);
            row->setSpacing(2);
            auto* name = new ElidedLabel(files.at(i).name, chip);
            name->setMaximumWidth(220);
            row->addWidget(name);
            auto* remove = new QToolButton(chip);
            remove->setObjectName(QStringLiteral("removeFile"));
            remove->setIcon(icons::icon(QStringLiteral("close"), Token::muted));
            remove->setAutoRaise(true);
            // The button shows only an icon, so its accessible name carries the action and the
            // file name, which tells the chips apart.
            remove->setAccessibleName(i18n::tr(QStringLiteral("common.delete")) + QLatin1Char(' ') + files.at(i).name);
            // The captured index stays right because each change to the files emits changed and
            // rebuilds the chips. After removing 1 of 0, 1, 2, the former file 2 gets a new chip
            // holding 1.
            connect(remove, &QToolButton::clicked, this, [this, i] { m_state->removeFile(i); });
            row->addWidget(remove);
            flow->addWidget(chip);
        }
    }
    ui::replaceWidget(m_filesSlot, m_filesView, view);
}

QCoro::Task<> CommLogSheet::pickScheduledAt()
{
    // The sheet can be destroyed while the picker is open. This pointer then turns null, and it
    // must be tested after the await before any member is used.
    QPointer<CommLogSheet> self(this);
    const QDateTime now = QDateTime::currentDateTime();
    DateTimePickerOptions options;
    // The range opens 24 hours back, normally yesterday, and ends on the first of January three
    // calendar years on, so between two and three years ahead.
    options.firstDate = now.addSecs(-24 * 3600).date();
    options.lastDate = QDate(now.date().year() + 3, 1, 1);
    options.initial = m_state->scheduledAt().value_or(now);
    QCoro::Task<std::optional<QDateTime>> picking = pickDateTime(this, options);
    const std::optional<QDateTime> picked = co_await std::move(picking);
    // No result leaves the earlier time, or its absence, as it was.
    if (!self || !picked)
        co_return;
    m_state->setScheduledAt(*picked);
}

QCoro::Task<> CommLogSheet::pickFiles()
{
    QPointer<CommLogSheet> self(this);
    // Where the platform offers no file dialogs, the button does nothing.
    platform::FileDialogs* dialogs = platform::Registry::fileDialogs();
    if (!dialogs)
        co_return;
    QCoro::Task<QStringList> picking = dialogs->openFiles(i18n::tr(QStringLiteral("comm.attachments")), {}, true);
    const QStringList paths = co_await std::move(picking);
    // Only the sheet's survival needs checking: an empty list of paths passes through addFiles
    // without adding anything.
    if (!self)
        co_return;
    m_state->addFiles(paths);
}

// Waits until the dialog is closed. The bool type here matches the true that the sheet's saved
// handler passes to closeDialogWith.
QCoro::Task<bool> openCommLogSheet(QWidget* context, qint64 contactId)
{
    ModalBuilder builder = [contactId](ModalLayer&) -> QWidget* { return new CommLogSheet(contactId); };
    ModalOptions options;
    options.maxWidth = 560;
    QCoro::Task<std::optional<bool>> savedCall = showAppModal<bool>(context, std::move(builder), options);
    const std::optional<bool> saved = co_await std::move(savedCall);
    // Closing the dialog without a result counts as not saved.
    co_return saved.value_or(false);
}

}  // namespace orvo
