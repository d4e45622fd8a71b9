/*
 * Builds the controls of one contact's timeline and draws what CommunicationsState holds. Control
 * and data go round in one direction: a control calls the state, the state emits changed(), and
 * render() redraws filters and body from the state, so the widgets keep no copy of the entries.
 * Dialogs, deletes and file saves run as coroutines started through spawn(); each takes a QPointer
 * to the tab first, because the tab may be destroyed while they wait. relabel() empties the
 * drop-downs, so a render() must follow it to put the chosen filters back.
 */
#include "screens/sales/communications_tab.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/sales/communications_state.h"
#include "screens/sales/customer_page_parts.h"
#include "screens/sales/timeline_entry_card.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/editors/comm_log_sheet.h"
#include "widgets/pickers/date_picker.h"
#include "widgets/layout/field_row_layout.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/wrap_button.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

// Accepts a string literal only, since QStringLiteral builds the string's data at compile time; a
// variable does not compile here.
#define L QStringLiteral

// The "all" entry carries an empty string as its data, and that becomes "no filter" here. A box
// with no current entry gives an invalid variant, which reads as empty too.
std::optional<QString> choiceOf(const QComboBox* box)
{
    const QString key = box->currentData().toString();
    return key.isEmpty() ? std::nullopt : std::optional<QString>(key);
}

// The inverse of choiceOf: no filter looks up the empty key of the "all" entry. A key that the box
// does not list gives -1 and falls back to entry 0, which is "all" as well.
void selectChoice(QComboBox* box, const std::optional<QString>& key)
{
    const int index = box->findData(key.value_or(QString()));
    box->setCurrentIndex(index < 0 ? 0 : index);
}

}  // namespace

// The state is a child of the tab, so m_state stays valid as long as the tab does. Nothing is
// loaded here: the closing render() shows the spinner, because the state starts out as loading,
// and showEvent() begins the first load.
CommunicationsTab::CommunicationsTab(qint64 contactId, QWidget* parent)
    : QWidget(parent), m_state(new CommunicationsState(contactId, this))
{
    setObjectName(L("communicationsTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    top->addStretch(1);
    m_refresh = customer_page::iconButton(L("refresh"), L("timelineRefresh"), this);
    top->addWidget(m_refresh);
    // Its label wraps in the narrowest window (Armenian) rather than widening the tab.
    m_addLog = new WrapButton(QString(), this);
    m_addLog->setObjectName(L("timelineAddLog"));
    m_addLog->setIcon(icons::icon(L("add"), QColor(kOnAccentRgb)));
    // This permission is read once, at construction; the one for deleting is read again at each
    // render() that draws cards.
    m_addLog->setVisible(AppState::instance().can(L("customer_tasks.create")));
    top->addWidget(m_addLog);
    column->addLayout(top);

    // One row when wide; under kStackedBelow the search box takes a row of its own.
    m_filters = new QBoxLayout(QBoxLayout::LeftToRight);
    m_filters->setSpacing(8);
    // The choices stand one under another where they do not fit side by side.
    auto* choices = new FieldRowLayout(nullptr, 8);
    m_search = new QLineEdit(this);
    m_search->setObjectName(L("timelineSearch"));
    m_search->addAction(icons::icon(L("search"), Token::muted), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    m_filters->addWidget(m_search, 2);
    m_channel = new ElidedComboBox(this);
    m_channel->setObjectName(L("timelineChannel"));
    // The choices' entries are the program's own: fillFilters keeps each box as wide as its
    // widest entry, and the row stacks them before it cuts one.
    m_channel->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_channel->setMinimumContentsLength(3);
    choices->addWidget(m_channel, 1);
    m_direction = new ElidedComboBox(this);
    m_direction->setObjectName(L("timelineDirection"));
    m_direction->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_direction->setMinimumContentsLength(3);
    choices->addWidget(m_direction, 1);
    // The day button and its clear button share one box, so the row layout places them as a single
    // field and cannot put them on different lines.
    auto* dayBox = new QWidget(this);
    auto* dayRow = new QHBoxLayout(dayBox);
    dayRow->setContentsMargins(0, 0, 0, 0);
    dayRow->setSpacing(8);
    m_day = new QPushButton(dayBox);
    m_day->setObjectName(L("timelineDay"));
    m_day->setProperty("variant", L("outlined"));
    m_day->setIcon(icons::icon(L("calendar_today"), Token::text));
    dayRow->addWidget(m_day, 1);
    m_clearDay = new QToolButton(dayBox);
    m_clearDay->setObjectName(L("timelineClearDay"));
    m_clearDay->setIcon(icons::icon(L("close"), Token::muted));
    m_clearDay->setAutoRaise(true);
    dayRow->addWidget(m_clearDay);
    choices->addWidget(dayBox, 0);
    m_filters->addLayout(choices, 2);
    column->addLayout(m_filters);

    auto* bodyHost = new QWidget(this);
    // The order of the pages matters, as render() picks them by index: 0 is the spinner, 1 the
    // message, 2 the scrolled list.
    m_body = new QStackedLayout(bodyHost);
    m_body->addWidget(customer_page::centredSpinner(bodyHost));
    m_message = customer_page::mutedLabel(QString(), bodyHost);
    m_message->setObjectName(L("timelineMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_body->addWidget(m_message);
    // Starts with an empty widget as its content; render() swaps in the real list once there are
    // entries.
    m_scroll = ui::plainScrollArea(new QWidget, bodyHost);
    m_body->addWidget(m_scroll);
    column->addWidget(bodyHost, 1);

    connect(m_refresh, &QToolButton::clicked, m_state, &CommunicationsState::reload);
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // The shortcut answers only while the focus is on the tab or something inside it, so F5
    // pressed elsewhere in the window does not reload this timeline.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, m_state, &CommunicationsState::reload);
    onPress(m_addLog, [this] { spawn(addLog()); });
    // textEdited reports the user's edits and not setText(). render() never writes the search text
    // back, so the cursor is not disturbed while a load finishes.
    connect(m_search, &QLineEdit::textEdited, m_state, &CommunicationsState::setSearchText);
    // activated is sent for a choice made by the user, not for setCurrentIndex(), so the selection
    // restored by render() does not start another load.
    connect(m_channel, &QComboBox::activated, this, [this] { m_state->setChannel(choiceOf(m_channel)); });
    connect(m_direction, &QComboBox::activated, this, [this] { m_state->setActionType(choiceOf(m_direction)); });
    onPress(m_day, [this] { spawn(pickDay()); });
    connect(m_clearDay, &QToolButton::clicked, this, [this] { m_state->setDay(std::nullopt); });
    connect(m_state, &CommunicationsState::changed, this, &CommunicationsTab::render);
    // The order counts: relabel() refills the drop-downs and loses their selection, then render()
    // selects the state's filters again and rebuilds the cards in the new language.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        relabel();
        render();
    });
    relabel();
    render();
}

// A widget gets a show event each time it becomes visible. m_started limits the first load to one,
// so coming back to the tab keeps its entries and filters.
void CommunicationsTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        m_state->start();
    }
}

// A width of 719 puts the search box above the choices, while 720 puts them in one row.
void CommunicationsTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_filters->setDirection(width() < kStackedBelow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

// Sets just the texts that do not depend on the state. The day button's text, the message and the
// cards are left to render().
void CommunicationsTab::relabel()
{
    m_refresh->setToolTip(i18n::tr(L("common.refresh")));
    m_refresh->setAccessibleName(i18n::tr(L("common.refresh")));
    m_addLog->setText(i18n::tr(L("cust.addLog")));
    m_search->setPlaceholderText(i18n::tr(L("common.search")));
    m_channel->setToolTip(i18n::tr(L("contacts.channel")));
    m_channel->setAccessibleName(i18n::tr(L("contacts.channel")));
    m_direction->setToolTip(i18n::tr(L("contacts.direction")));
    m_direction->setAccessibleName(i18n::tr(L("contacts.direction")));
    m_clearDay->setToolTip(i18n::tr(L("common.close")));
    fillFilters();
}

// clear() drops the selection, and the first addItem() makes the "all" entry current. The blockers
// keep these steps from being signalled as changes, and the caller's render() restores the real
// choice.
void CommunicationsTab::fillFilters()
{
    const QSignalBlocker blockChannel(m_channel);
    const QSignalBlocker blockDirection(m_direction);
    m_channel->clear();
    m_channel->addItem(i18n::tr(L("contacts.channel")) + L(": ") + i18n::tr(L("common.all")), QString());
    for (const QString& key : commChannelKeys())
        m_channel->addItem(commChannelLabel(key), key);
    m_direction->clear();
    m_direction->addItem(i18n::tr(L("contacts.direction")) + L(": ") + i18n::tr(L("common.all")), QString());
    for (const QString& key : commActionTypeKeys())
        m_direction->addItem(commActionTypeLabel(key), key);
    // Measured after both boxes are filled, because the size hint follows the entries; a refill in
    // another language therefore sets new widths.
    for (QComboBox* own : {m_channel, m_direction})
        own->setMinimumWidth(own->sizeHint().width());
}

// Can be called at any time, since it reads everything from the state. Loading is checked before
// emptiness, otherwise the first load would show "no data" while its answer is still under way.
void CommunicationsTab::render()
{
    const TimelineFilters& filters = m_state->filters();
    {
        const QSignalBlocker blockChannel(m_channel);
        const QSignalBlocker blockDirection(m_direction);
        selectChoice(m_channel, filters.channel);
        selectChoice(m_direction, filters.actionType);
    }
    m_day->setText(filters.day.value_or(i18n::tr(L("common.date"))));
    m_clearDay->setVisible(filters.day.has_value());

    // The old cards are kept on the hidden page during a load; they are replaced only when a later
    // render() has entries to draw.
    if (m_state->loading()) {
        m_body->setCurrentIndex(0);
        return;
    }
    if (m_state->entries().isEmpty()) {
        m_message->setText(m_state->error().value_or(i18n::tr(L("common.noData"))));
        m_body->setCurrentIndex(1);
        return;
    }
    const bool mayDelete = AppState::instance().can(L("customer_tasks.delete"));
    // Without bootstrap data the list is empty, and notified workers then appear as "#" and their
    // id.
    const QList<User> users = AppState::instance().bootstrap() ? AppState::instance().bootstrap()->users : QList<User>();
    auto* list = new QWidget;
    list->setObjectName(L("timelineList"));
    auto* cards = new QVBoxLayout(list);
    cards->setContentsMargins(0, 0, 4, 0);
    cards->setSpacing(10);
    for (const QJsonObject& entry : m_state->entries()) {
        auto* card = new TimelineEntryCard(timelineCard(entry, users, mayDelete), list);
        connect(card, &TimelineEntryCard::deleteRequested, this, [this](qint64 id) { spawn(deleteEntry(id)); });
        connect(card, &TimelineEntryCard::saveRequested, this,
                [this](const QString& path, const QString& name, const QString& fallback) {
                    spawn(saveFile(path, name, fallback));
                });
        cards->addWidget(card);
    }
    cards->addStretch(1);
    // takeWidget() hands ownership back, so the previous list is deleted here, and its cards and
    // their connections go with it. The first time, this is the empty widget from the constructor.
    delete m_scroll->takeWidget();
    m_scroll->setWidget(list);
    m_list = list;
    m_body->setCurrentIndex(2);
}

// Reloads only after the sheet reports a save; closing it without one leaves the timeline as it
// is.
QCoro::Task<> CommunicationsTab::addLog()
{
    QPointer<CommunicationsTab> self(this);
    QCoro::Task<bool> sheet = openCommLogSheet(this, m_state->contactId());
    const bool saved = co_await std::move(sheet);
    if (self && saved)
        m_state->reload();
}

// Offers 1 January five years back up to 1 January two years ahead: during 2024 that is 2019-01-01
// to 2026-01-01. Without a picked day the filter stays, as removing it is the clear button's job.
QCoro::Task<> CommunicationsTab::pickDay()
{
    QPointer<CommunicationsTab> self(this);
    const int year = QDate::currentDate().year();
    DatePickerOptions options;
    options.firstDate = QDate(year - 5, 1, 1);
    options.lastDate = QDate(year + 2, 1, 1);
    const std::optional<QString> current = m_state->filters().day;
    // Parses the same format that setDay() is given below, so the dialog opens on the day already
    // filtered by, or on today when there is none.
    options.initialDate = current ? QDate::fromString(*current, L("yyyy-MM-dd")) : QDate::currentDate();
    QCoro::Task<std::optional<QDate>> picker = pickDate(this, options);
    const std::optional<QDate> day = co_await std::move(picker);
    if (self && day)
        m_state->setDay(day->toString(L("yyyy-MM-dd")));
}

// Asks first, then lets the state delete and reload, so success needs nothing more here and only a
// failure is shown.
QCoro::Task<> CommunicationsTab::deleteEntry(qint64 id)
{
    QPointer<CommunicationsTab> self(this);
    ConfirmOptions options;
    options.title = i18n::tr(L("common.deleteQuestion"));
    options.type = ConfirmType::danger;
    QCoro::Task<bool> ask = showAppConfirm(this, i18n::tr(L("comm.deleteConfirm")), i18n::tr(L("common.delete")),
                                           i18n::tr(L("common.cancel")), options);
    const bool confirmed = co_await std::move(ask);
    // self is tested before m_state is used: the state is the tab's child and is destroyed along
    // with it.
    if (!self || !confirmed)
        co_return;
    QCoro::Task<std::optional<QString>> removal = m_state->remove(id);
    const std::optional<QString> failure = co_await std::move(removal);
    if (self && failure)
        showSnackBar(this, *failure);
}

// The texts are taken by value so that the coroutine's frame owns them. They come from a card's
// signal, and that card may be deleted by a render() while the save is still waiting.
QCoro::Task<> CommunicationsTab::saveFile(QString path, QString suggestedName, QString fallback)
{
    QPointer<CommunicationsTab> self(this);
    QCoro::Task<std::optional<QString>> save = m_state->saveFile(path, suggestedName, fallback);
    const std::optional<QString> failure = co_await std::move(save);
    if (self && failure)
        showSnackBar(this, *failure);
}

}  // namespace orvo
