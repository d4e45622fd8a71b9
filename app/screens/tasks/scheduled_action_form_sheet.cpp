/*
 * Builds the form's widgets over a ScheduledActionFormState and keeps the two in step. Edits go
 * from the widgets into the state, whose changed() leads to render(), which writes the choices
 * back with signals blocked so that they do not return as new edits. Texts that hang on the
 * language are set in relabel(), which must be followed by render() because it empties the boxes
 * render() selects in. The pickers and the save are coroutines that check that the sheet still
 * exists before they use it again.
 */
#include "screens/tasks/scheduled_action_form_sheet.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/tasks/customer_tasks_state.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/elided_button.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/pickers/date_picker.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/chip.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/field_box.h"
#include "widgets/layout/field_row_layout.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/schedule_calendar_state.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/wrap_check_box.h"
#include "widgets/plain_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

// Added to the captions of what firstProblem() insists on: the customer, the title and the time.
const QString kRequired = L(" *");

// A muted caption over its field.
QLabel* caption(QWidget* field, QVBoxLayout* into, QWidget* parent)
{
    // Made empty, because relabel() sets the text; a change of language then needs no new widgets.
    QLabel* label = ui::plainLabel(QString(), parent);
    label->setFont(ui::sizedFont(label->font(), 12, QFont::DemiBold));
    setStyleProperty(label, "tone", L("muted"));
    label->setBuddy(field);
    into->addWidget(label);
    into->addWidget(field);
    return label;
}

}  // namespace

// The state is made first, since the fields take their starting text from it, and as a child of
// the sheet it is destroyed with it. The signals are connected once the fields are filled, so the
// starting texts do not count as edits.
ScheduledActionFormSheet::ScheduledActionFormSheet(std::optional<ScheduledAction> action,
                                                   std::optional<PickedContact> presetContact, QWidget* parent)
    : QWidget(parent), m_state(new ScheduledActionFormState(std::move(action), std::move(presetContact), this))
{
    setObjectName(L("scheduledActionForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 20);
    column->setSpacing(12);
    m_heading = ui::plainLabel(QString(), this);
    m_heading->setObjectName(L("formHeading"));
    m_heading->setProperty("textStyle", L("dialogTitle"));
    m_heading->setWordWrap(true);
    m_heading->setContentsMargins(0, 0, 36, 0);  // clear of the corner close button
    column->addWidget(m_heading);

    // For an edit m_customer stays null, which render() tests; updateBody() sends no customer
    // either.
    if (!m_state->isEdit()) {
        m_customer = new ElidedButton(this);
        m_customer->setObjectName(L("customerButton"));
        m_customer->setProperty("variant", L("outlined"));
        m_customer->setIcon(icons::icon(L("person_search"), Token::accent));
        column->addWidget(m_customer);
        onPress(m_customer, [this] { spawn(pickCustomer()); });
    }

    auto* titleBox = new QVBoxLayout;
    titleBox->setSpacing(4);
    // The title and the message get their text here only. render() leaves both alone, so the
    // cursor stays put while the user types.
    m_title = new QLineEdit(m_state->title(), this);
    m_title->setObjectName(L("titleField"));
    m_titleLabel = caption(m_title, titleBox, this);
    column->addLayout(titleBox);

    auto* bodyBox = new QVBoxLayout;
    bodyBox->setSpacing(4);
    m_body = new QPlainTextEdit(m_state->body(), this);
    m_body->setObjectName(L("bodyField"));
    m_body->setTabChangesFocus(true);
    // Three lines of the current font and 18 pixels more: a line spacing of 17 gives 17 * 3 + 18 =
    // 69.
    m_body->setFixedHeight(m_body->fontMetrics().lineSpacing() * 3 + 18);
    m_bodyLabel = caption(m_body, bodyBox, this);
    column->addLayout(bodyBox);

    // The channel and the moment side by side, or one under the other where the channel's names
    // (the program's own, kept whole: render keeps the box as wide as the widest) do not fit.
    auto* pair = new FieldRowLayout(nullptr, 12);
    // The caption and its box share one holder, so they move together when the layout puts the two
    // fields under each other.
    auto* channelHolder = new QWidget(this);
    auto* channelBox = new QVBoxLayout(channelHolder);
    channelBox->setContentsMargins(0, 0, 0, 0);
    channelBox->setSpacing(4);
    m_channel = new ElidedComboBox(this);
    m_channel->setObjectName(L("channelChoice"));
    // The member is declared as a plain QComboBox, hence the cast; it holds because the box was
    // made as an ElidedComboBox just above.
    static_cast<ElidedComboBox*>(m_channel)->setElides(false);  // the program's own words
    m_channel->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_channel->setMinimumContentsLength(6);
    m_channelLabel = caption(m_channel, channelBox, this);
    pair->addWidget(channelHolder, 1);
    auto* whenHolder = new QWidget(this);
    auto* whenBox = new QVBoxLayout(whenHolder);
    whenBox->setContentsMargins(0, 0, 0, 0);
    whenBox->setSpacing(4);
    // The moment has no caption above it, so the stretch pushes its box down to stand level with
    // the channel's box.
    whenBox->addStretch(1);
    m_when = new FieldBox(this);
    m_when->setObjectName(L("dateButton"));
    auto* whenRow = new QHBoxLayout(m_when);
    whenRow->setContentsMargins(10, 6, 10, 6);
    whenRow->setSpacing(8);
    auto* whenIcon = new QLabel(m_when);
    whenIcon->setPixmap(icons::pixmap(L("calendar_today"), T::muted(), 18));
    whenRow->addWidget(whenIcon);
    // The program's own words (the caption or a date it wrote) are never cut: too wide beside the
    // channel, the two fields go one under the other.
    m_whenText = ui::plainLabel(QString(), m_when);
    m_whenText->setObjectName(L("dateText"));
    whenRow->addWidget(m_whenText, 1);
    whenBox->addWidget(m_when);
    pair->addWidget(whenHolder, 1);
    column->addLayout(pair);

    if (m_state->isEdit()) {
        auto* statusBox = new QVBoxLayout;
        statusBox->setSpacing(4);
        m_status = new ElidedComboBox(this);
        m_status->setObjectName(L("statusChoice"));
        m_statusLabel = caption(m_status, statusBox, this);
        column->addLayout(statusBox);
        // activated comes only from the user's own choice, not from setCurrentIndex() in render().
        // The item's data carries the status key; its text is translated and must not reach the
        // state.
        connect(m_status, &QComboBox::activated, this, [this](int index) {
            m_state->setStatus(m_status->itemData(index).toString());
        });
    }

    m_notifyAll = new WrapCheckBox(QString(), this);
    m_notifyAll->setObjectName(L("notifyAllSwitch"));
    // A long caption wraps rather than widening a narrow sheet.
    column->addWidget(m_notifyAll);
    m_workers = new QWidget(this);
    m_workers->setObjectName(L("workerChips"));
    // Given its widget as parent, the layout installs itself there; renderWorkers() fetches it
    // back through layout().
    new FlowLayout(m_workers, 8, 8);
    column->addWidget(m_workers);

    m_save = new BusyButton(QString(), 16, this);
    m_save->setObjectName(L("saveButton"));
    markMainButton(m_save);
    column->addWidget(m_save);

    connect(m_title, &QLineEdit::textChanged, m_state, &ScheduledActionFormState::setTitle);
    // Unlike the line edit's signal, this one carries no text, so the lambda reads it from the
    // field.
    connect(m_body, &QPlainTextEdit::textChanged, this, [this] { m_state->setBody(m_body->toPlainText()); });
    connect(m_channel, &QComboBox::activated, this, [this](int index) {
        m_state->setChannel(m_channel->itemData(index).toString());
    });
    connect(m_when, &FieldBox::activated, this, [this] { spawn(pickSchedule()); });
    // toggled also fires when code sets the box, which is why render() blocks it.
    connect(m_notifyAll, &QCheckBox::toggled, m_state, &ScheduledActionFormState::setNotifyAll);
    onPress(m_save, [this] { spawn(save()); });
    connect(m_state, &ScheduledActionFormState::changed, this, &ScheduledActionFormSheet::render);
    connect(m_state, &ScheduledActionFormState::notice, this, [this](const QString& text) { showSnackBar(this, text); });
    // Of the whole form only the worker chips depend on the signed-in state, so only they are
    // redrawn.
    connect(&AppState::instance(), &AppState::changed, this, &ScheduledActionFormSheet::renderWorkers);
    // render() has to follow here: it selects again in the refilled boxes and writes the date and
    // the customer prompt, which also depend on the language.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        relabel();
        render();
    });
    relabel();
    render();
}

void ScheduledActionFormSheet::relabel()
{
    m_heading->setText(i18n::tr(m_state->isEdit() ? L("ct.edit") : L("ct.new")));
    m_titleLabel->setText(i18n::tr(L("tasks.title")) + kRequired);
    m_bodyLabel->setText(i18n::tr(L("ct.body")));
    m_channelLabel->setText(i18n::tr(L("contacts.channel")));
    {
        const QSignalBlocker block(m_channel);
        m_channel->clear();
        // The key goes in as item data beside the translated label, in the order of channels(), so
        // that render() can select by the index in that list.
        for (const QString& channel : customer_tasks::channels())
            m_channel->addItem(icons::icon(channelIcon(channel), Token::muted), channelLabel(channel), channel);
    }
    if (m_status) {
        m_statusLabel->setText(i18n::tr(L("act.changeStatus")));
        const QSignalBlocker block(m_status);
        // Clearing also drops the entry render() added for a status outside the list; the render()
        // that follows adds it again.
        m_status->clear();
        for (const QString& status : ScheduledActionFormState::statuses())
            m_status->addItem(i18n::tr(L("status.") + status), status);
    }
    m_notifyAll->setText(i18n::tr(L("ct.notify")) + L(": ") + i18n::tr(L("ct.notifyAll")));
    m_save->setLabel(i18n::tr(m_state->isEdit() ? L("common.saveChanges") : L("common.save")));
}

void ScheduledActionFormSheet::render()
{
    if (m_customer) {
        const std::optional<PickedContact>& picked = m_state->pickedContact();
        // A customer's name may be cut (whole in the tool tip); the form's own prompt may not.
        m_customer->setCuts(picked.has_value());
        m_customer->setCaption(picked ? picked->name : i18n::tr(L("ct.selectCustomer")) + kRequired);
    }
    {
        const QSignalBlocker block(m_channel);
        m_channel->setCurrentIndex(int(customer_tasks::channels().indexOf(m_state->channel())));
    }
    if (m_status) {
        const QSignalBlocker block(m_status);
        // Looked up in the list and then in the box, because render() runs after every change and
        // the extra entry may be added only once.
        const int index = int(ScheduledActionFormState::statuses().indexOf(m_state->status()));
        // A status outside the five is shown as it is and sent back unchanged.
        if (index < 0 && m_status->findData(m_state->status()) < 0)
            m_status->addItem(m_state->status(), m_state->status());
        // Found by its data, not by the index in statuses(): an unlisted status has index -1
        // there, but sits at 5 in the box, after the five listed ones.
        m_status->setCurrentIndex(m_status->findData(m_state->status()));
    }
    const std::optional<QDateTime>& at = m_state->scheduledAt();
    m_whenText->setText(at ? i18n::fmtShortDateTime(*at) : i18n::tr(L("ct.scheduledAt")) + kRequired);
    {
        // Unblocked, a changed tick would call setNotifyAll(), whose changed() would start another
        // render() inside this one.
        const QSignalBlocker block(m_notifyAll);
        m_notifyAll->setChecked(m_state->notifyAll());
    }
    m_save->setBusy(m_state->saving());
    m_save->setEnabled(!m_state->saving());
    renderWorkers();
}

void ScheduledActionFormSheet::renderWorkers()
{
    const QList<User> workers = ScheduledActionFormState::workers();
    // Hiding the chips does not clear the choice: the ids stay in the state and show again when
    // notify-all is switched off.
    m_workers->setVisible(!m_state->notifyAll() && !workers.isEmpty());
    // The chips are made anew only for another team; a choice (or any other change) ticks them
    // in place, so the chip that has the keyboard keeps it.
    QStringList team;
    // Both id and name count, as in "12:Name", so a renamed worker leads to new chips as well.
    for (const User& user : workers)
        team << QString::number(user.id) + QLatin1Char(':') + user.fullName();
    if (team != m_workersShown) {
        m_workersShown = team;
        QLayout* flow = m_workers->layout();
        // takeAt() hands the item over to the caller, hence the delete below; the widget inside is
        // not owned by the item and is disposed of separately.
        while (QLayoutItem* item = flow->takeAt(0)) {
            if (QWidget* old = item->widget()) {
                // Hidden at once, because the deletion itself waits for the event loop and the old
                // chip would show until then.
                old->hide();
                old->deleteLater();  // it may be the chip whose signal runs now
            }
            delete item;
        }
        for (const User& user : workers) {
            // A single & in a button's text marks a shortcut, so a name containing one must be
            // converted first.
            auto* chip = new Chip(ui::literalAmpersands(user.fullName()), m_workers);
            chip->setObjectName(L("worker_%1").arg(user.id));
            chip->setCheckable(true);
            chip->setProperty("userId", user.id);
            const qint64 id = user.id;
            // The id is captured by value, since the list of users is a local copy that ends with
            // this call.
            connect(chip, &QPushButton::toggled, m_state, [state = m_state, id](bool on) { state->setWorker(id, on); });
            flow->addWidget(chip);
        }
    }
    // Chips waiting for deletion are still children and turn up here too; with their signals
    // blocked, ticking them leaves the state alone.
    for (Chip* chip : m_workers->findChildren<Chip*>()) {
        const QSignalBlocker quiet(chip);
        chip->setChecked(m_state->workerIds().contains(chip->property("userId").toLongLong()));
    }
}

QCoro::Task<> ScheduledActionFormSheet::pickCustomer()
{
    // The sheet may be closed while the picker is open, so self is tested before m_state is
    // touched. A picker left without a choice keeps the earlier customer.
    QPointer<ScheduledActionFormSheet> self(this);
    QCoro::Task<std::optional<PickedContact>> picking = pickContact(this);
    const std::optional<PickedContact> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    m_state->setPickedContact(*picked);
}

QCoro::Task<> ScheduledActionFormSheet::pickSchedule()
{
    QPointer<ScheduledActionFormSheet> self(this);
    DateTimePickerOptions options;
    options.firstDate = QDate(2020, 1, 1);
    options.lastDate = QDate(2035, 1, 1);
    // Opens at the moment already set, otherwise at today's date with the proposed 10:00.
    options.initial = m_state->scheduledAt().value_or(QDateTime(QDate::currentDate(), m_state->proposedTime()));
    QCoro::Task<std::optional<QDateTime>> picking = pickDateTime(this, options);
    const std::optional<QDateTime> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    m_state->setScheduledAt(*picked);
}

QCoro::Task<> ScheduledActionFormSheet::save()
{
    QPointer<ScheduledActionFormSheet> self(this);
    QCoro::Task<bool> saving = m_state->save();
    const bool saved = co_await std::move(saving);
    // False covers a missing entry, a refusal and a save already running; in each case the sheet
    // stays open with its contents.
    if (!self || !saved)
        co_return;
    closeDialogWith(this, true);
}

QCoro::Task<bool> showScheduledActionForm(QWidget* context, std::optional<ScheduledAction> action,
                                          std::optional<PickedContact> presetContact)
{
    // The builder holds copies of both values, so it does not depend on this function's parameters
    // when it is called.
    ModalBuilder builder = [action, presetContact](ModalLayer&) -> QWidget* {
        return new ScheduledActionFormSheet(action, presetContact);
    };
    QCoro::Task<std::optional<bool>> shown = showAppModal<bool>(context, std::move(builder));
    const std::optional<bool> result = co_await std::move(shown);
    // No value means the dialog ended without an answer, which counts as not saved.
    co_return result.value_or(false);
}

}  // namespace orvo
