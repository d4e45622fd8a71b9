/*
 * Shows the filters of a contact list and passes what the user enters on to ContactsState, which
 * holds the values; the widgets are only a view of it. The constructor builds the fields without
 * texts, connects them to the state's setters and connects the state's and the language's change
 * signals to render(). render() then writes captions, choices and values back from the state, and
 * may run at any time, also in the middle of typing. To avoid loops the fields report only edits
 * by the user, and updates from the state leave unchanged text alone. Custom-field rows are the
 * one part whose widgets are made again, when their number changes.
 */
#include "screens/contacts/contacts_filter_panel.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/contacts/contacts_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/layout/field_row_layout.h"
#include "widgets/pickers/date_picker.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/title_row_layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

#define L QStringLiteral

using TextFilter = ContactsState::TextFilter;

// Caption indexes.
enum Caption { cName, cMobile, cEmail, cCompany, cStatus, cAssignee, cSource, cFrom, cTo, cCampaign, cMode, cChannel };

// Fills a drop-down with (label, value) entries and shows `current` (nothing when it is not
// among them).
void fill(QComboBox* box, const QList<std::pair<QString, QVariant>>& entries, const QVariant& current)
{
    // Clearing and refilling moves the current index several times; blocked, the box does not
    // announce these steps as changes.
    const QSignalBlocker block(box);
    box->clear();
    for (const auto& [label, value] : entries)
        box->addItem(label, value);
    // Index -1 shows no entry. An invalid `current` goes there directly, and findData gives the
    // same -1 for a value that is not offered, such as a status no longer in the list.
    box->setCurrentIndex(current.isValid() ? box->findData(current) : -1);
}

// No filter becomes an invalid QVariant, which fill() shows as nothing chosen. It must stay
// distinct from id 0, which is the "unassigned" entry of the assignee box.
QVariant optionalId(const std::optional<qint64>& id) { return id ? QVariant(*id) : QVariant(); }

// setText puts the caret at the end, so it must not run when the text is already right. That is
// the usual case while typing: the edit goes to the state, and the render that follows finds the
// same text in the box.
void setTextKeepingCaret(QLineEdit* box, const QString& text)
{
    if (box->text() == text)
        return;
    const QSignalBlocker block(box);
    box->setText(text);
}

}  // namespace

ContactsFilterPanel::ContactsFilterPanel(ContactsState* state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setObjectName(L("contactsFilterPanel"));
    setProperty("surface", L("card"));
    // A QWidget subclass does not paint a style sheet background on its own; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    // Each line of fields stacks its fields one under another when they do not fit side by side.
    const auto line = [column] {
        auto* row = new FieldRowLayout(nullptr, 12);
        column->addLayout(row);
        return row;
    };

    // The boxes differ only in the TextFilter they report to, which is passed as an int and cast
    // back in textBox().
    m_name = textBox(L("filterName"), int(TextFilter::name));
    m_mobile = textBox(L("filterMobile"), int(TextFilter::mobile));
    m_email = textBox(L("filterEmail"), int(TextFilter::email));
    m_company = textBox(L("filterCompany"), int(TextFilter::company));
    FieldRowLayout* row1 = line();
    // captioned() also stores the label it makes in m_captions. render() writes to all twelve
    // entries, so each Caption index has to be filled before the first render.
    row1->addWidget(captioned(m_captions[cName], m_name), 1);
    row1->addWidget(captioned(m_captions[cMobile], m_mobile), 1);
    FieldRowLayout* row2 = line();
    row2->addWidget(captioned(m_captions[cEmail], m_email), 1);
    row2->addWidget(captioned(m_captions[cCompany], m_company), 1);

    m_status = choice(L("filterStatus"));
    // The cast below holds because choice() creates an ElidedComboBox for every box it returns.
    m_assignee = choice(L("filterAssignee"));
    // Beside the names stands "unassigned": wrapped, every entry shows whole.
    static_cast<ElidedComboBox*>(m_assignee)->setElides(false);
    m_source = choice(L("filterSource"));
    // `activated` is sent only for a choice by the user, so refilling the box in render() does not
    // set the filter again.
    connect(m_status, &QComboBox::activated, this,
            [this](int i) { m_state->setStatusFilter(m_status->itemData(i).toLongLong()); });
    connect(m_assignee, &QComboBox::activated, this,
            [this](int i) { m_state->setAssigneeFilter(m_assignee->itemData(i).toLongLong()); });
    connect(m_source, &QComboBox::activated, this,
            [this](int i) { m_state->setSourceFilter(m_source->itemData(i).toLongLong()); });
    FieldRowLayout* row3 = line();
    row3->addWidget(captioned(m_captions[cStatus], m_status), 1);
    row3->addWidget(captioned(m_captions[cAssignee], m_assignee), 1);
    FieldRowLayout* row4 = line();
    row4->addWidget(captioned(m_captions[cSource], m_source), 1);
    // The stretch takes the place of a second field, so a lone source box does not spread over the
    // whole line.
    row4->addStretch(1);

    // Both calls have to come before the loop below, which places the buttons they create.
    buildDateBox(true);
    buildDateBox(false);
    m_clear = ui::textButton(QString(), L("clearFilters"), this);
    m_clear->setIcon(icons::icon(L("clear_all"), Token::accent));
    connect(m_clear, &QPushButton::clicked, m_state, &ContactsState::clearFilters);
    FieldRowLayout* row5 = line();
    for (int i = 0; i < 2; ++i) {
        // The date button and its clear button share one container, so that a single caption can
        // stand above the pair.
        auto* box = new QWidget(this);
        auto* boxRow = new QHBoxLayout(box);
        boxRow->setContentsMargins(0, 0, 0, 0);
        boxRow->setSpacing(2);
        boxRow->addWidget(m_dateBox[i], 1);
        boxRow->addWidget(m_dateClear[i]);
        row5->addWidget(captioned(m_captions[i == 0 ? cFrom : cTo], box), 1);
    }
    // The button has no caption above it; aligned to the bottom it sits level with the date
    // buttons rather than with their captions.
    row5->addWidget(m_clear, 0, Qt::AlignBottom);

    m_campaign = choice(L("filterCampaign"));
    m_campaignMode = choice(L("filterCampaignMode"));
    m_channel = choice(L("filterChannel"));
    // Their entries are the program's own: the line stacks its fields before it cuts one (render
    // keeps each box as wide as its widest entry).
    for (QComboBox* own : {m_campaignMode, m_channel})
        own->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_days = textBox(L("filterCampaignDays"), int(TextFilter::campaignDays));
    m_days->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(m_campaign, &QComboBox::activated, this, [this](int i) {
        const QVariant id = m_campaign->itemData(i);
        // The "all campaigns" entry carries an invalid QVariant, which turns into no campaign
        // here. Converted directly it would become id 0.
        m_state->setCampaign(id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt);
    });
    connect(m_campaignMode, &QComboBox::activated, this,
            [this](int i) { m_state->setCampaignMode(m_campaignMode->itemData(i).toString()); });
    connect(m_channel, &QComboBox::activated, this,
            [this](int i) { m_state->setCampaignChannel(m_channel->itemData(i).toString()); });
    FieldRowLayout* row6 = line();
    // This caption has no place in m_captions. It gets an object name below, by which render()
    // finds it again.
    QLabel* daysCaption = nullptr;
    row6->addWidget(captioned(m_captions[cCampaign], m_campaign), 2);
    row6->addWidget(captioned(m_captions[cMode], m_campaignMode), 1);
    row6->addWidget(captioned(m_captions[cChannel], m_channel), 1);
    row6->addWidget(captioned(daysCaption, m_days), 1);
    daysCaption->setObjectName(L("daysCaption"));

    // Custom-field filters.
    m_cfSection = new QWidget(this);
    m_cfSection->setObjectName(L("cfFilters"));
    auto* cfColumn = new QVBoxLayout(m_cfSection);
    cfColumn->setContentsMargins(0, 4, 0, 0);
    cfColumn->setSpacing(6);
    // The section's title, with the add button beside it or under it in a narrow window.
    auto* header = new TitleRowLayout(nullptr, 8);
    auto* titleBox = new QWidget(m_cfSection);
    auto* titleRow = new QHBoxLayout(titleBox);
    titleRow->setContentsMargins(0, 0, 0, 0);
    auto* tune = new QLabel(titleBox);
    icons::bindLabel(tune, L("tune"), Token::muted, 16);
    titleRow->addWidget(tune);
    m_cfTitle = ui::plainLabel(QString(), titleBox);
    m_cfTitle->setProperty("tone", L("muted"));
    m_cfTitle->setWordWrap(true);
    QFont small = m_cfTitle->font();
    small.setBold(true);
    // Scaled from the label's own size, so the title follows the application font: 10 points
    // become 9.
    small.setPointSizeF(small.pointSizeF() * 0.9);
    m_cfTitle->setFont(small);
    titleRow->addWidget(m_cfTitle, 1);
    header->addWidget(titleBox);
    m_addCf = ui::textButton(QString(), L("addCfFilter"), m_cfSection);
    m_addCf->setIcon(icons::icon(L("add"), Token::accent));
    connect(m_addCf, &QPushButton::clicked, m_state, &ContactsState::addCfRow);
    header->addWidget(m_addCf);
    cfColumn->addLayout(header);
    // Holds the container of the custom-field rows, which renderCfRows() replaces as a whole.
    m_cfRowsBox = new QVBoxLayout;
    m_cfRowsBox->setSpacing(6);
    cfColumn->addLayout(m_cfRowsBox);
    column->addWidget(m_cfSection);

    // Each of these signals leads to a complete render, so a setter in the state needs no
    // knowledge of the widgets showing its value.
    connect(m_state, &ContactsState::filtersChanged, this, &ContactsFilterPanel::render);
    connect(m_state, &ContactsState::choicesChanged, this, &ContactsFilterPanel::render);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &ContactsFilterPanel::render);
    // Until this first call the captions and buttons have no text and the boxes no entries.
    render();
}

QLineEdit* ContactsFilterPanel::textBox(const QString& objectName, int which)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(objectName);
    // `textEdited` is sent for typing but not for setText, so values written by render() do not
    // come back as edits.
    connect(box, &QLineEdit::textEdited, this,
            [this, which](const QString& text) { m_state->setTextFilter(TextFilter(which), text); });
    return box;
}

QComboBox* ContactsFilterPanel::choice(const QString& objectName)
{
    auto* box = new ElidedComboBox(this);
    box->setObjectName(objectName);
    // The width comes from the minimum length of 8 characters, not from the longest entry, so a
    // long name from the server cannot widen the panel.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(8);
    return box;
}

// Wraps `control` in a new box under a caption. The caption is handed out through the reference
// and stays empty until render() sets its text; the control becomes a child of the box.
QWidget* ContactsFilterPanel::captioned(QLabel*& caption, QWidget* control)
{
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    caption = ui::plainLabel(QString(), box);
    caption->setProperty("textStyle", L("caption"));
    caption->setBuddy(control);
    column->addWidget(caption);
    column->addWidget(control);
    return box;
}

void ContactsFilterPanel::buildDateBox(bool from)
{
    // Index 0 is the start of the range and 1 the end, here, in renderDate() and in the
    // constructor's loop.
    const int i = from ? 0 : 1;
    m_dateBox[i] = new QPushButton(this);
    m_dateBox[i]->setObjectName(from ? L("createdFrom") : L("createdTo"));
    m_dateBox[i]->setProperty("variant", L("outlined"));
    m_dateBox[i]->setLayoutDirection(Qt::RightToLeft);  // the calendar mark behind the text
    // pickCreated is a coroutine and a slot cannot wait for it, so spawn runs it on its own.
    connect(m_dateBox[i], &QPushButton::clicked, this, [this, from] { spawn(pickCreated(from)); });
    m_dateClear[i] = new QToolButton(this);
    m_dateClear[i]->setObjectName(from ? L("clearCreatedFrom") : L("clearCreatedTo"));
    m_dateClear[i]->setIcon(icons::icon(L("close"), Token::muted));
    connect(m_dateClear[i], &QToolButton::clicked, this, [this, from] {
        if (from)
            m_state->setCreatedFrom(std::nullopt);
        else
            m_state->setCreatedTo(std::nullopt);
    });
}

QCoro::Task<> ContactsFilterPanel::pickCreated(bool from)
{
    const std::optional<QDate> current = from ? m_state->createdFrom() : m_state->createdTo();
    DatePickerOptions options;
    options.firstDate = QDate(2015, 1, 1);
    // Dates can be chosen up to the last day of next year.
    options.lastDate = QDate(QDate::currentDate().year() + 1, 12, 31);
    // Without a date set, the picker opens on today.
    options.initialDate = current.value_or(QDate::currentDate());
    // The panel can be destroyed while the picker is open, so `this` may be used again only after
    // `self` has been checked.
    QPointer<ContactsFilterPanel> self(this);
    QCoro::Task<std::optional<QDate>> picking = pickDate(this, options);
    const std::optional<QDate> day = co_await std::move(picking);
    // Leaving the picker without a day keeps the date that was set; removing it is the job of the
    // clear button.
    if (!self || !day)
        co_return;
    if (from)
        m_state->setCreatedFrom(*day);
    else
        m_state->setCreatedTo(*day);
}

void ContactsFilterPanel::renderDate(bool from)
{
    const int i = from ? 0 : 1;
    const std::optional<QDate>& day = from ? m_state->createdFrom() : m_state->createdTo();
    m_dateBox[i]->setText(day ? ymd(*day) : QString());
    // The calendar mark shows only while the button has no date. Once there is one, the clear
    // button appears instead.
    m_dateBox[i]->setIcon(day ? QIcon() : icons::icon(L("calendar_today"), Token::muted));
    m_dateClear[i]->setVisible(day.has_value());
}

void ContactsFilterPanel::render()
{
    // The keys stand in the order of the Caption enum. A new caption needs its enum entry, its key
    // at the same position, and the loop's count of 12 raised.
    const char* captionKeys[] = {"contacts.firstName", "contacts.mobile",      "contacts.email",    "contacts.company",
                                 "contacts.status",    "contacts.assignedTo",  "contacts.leadSource", "contacts.createdFrom",
                                 "contacts.createdTo", "c2.campaign",          "c2.campaignStatus", "c2.channel"};
    for (int i = 0; i < 12; ++i)
        m_captions[i]->setText(i18n::tr(QString::fromLatin1(captionKeys[i])));
    if (auto* days = findChild<QLabel*>(L("daysCaption")))
        days->setText(i18n::tr(L("c2.lastNDays")));

    // The five text boxes are updated through the helper so that a render caused by typing in one
    // of them does not move its caret.
    setTextKeepingCaret(m_name, m_state->textFilter(TextFilter::name));
    setTextKeepingCaret(m_mobile, m_state->textFilter(TextFilter::mobile));
    setTextKeepingCaret(m_email, m_state->textFilter(TextFilter::email));
    setTextKeepingCaret(m_company, m_state->textFilter(TextFilter::company));
    setTextKeepingCaret(m_days, m_state->textFilter(TextFilter::campaignDays));
    m_days->setPlaceholderText(i18n::tr(L("c2.allTime")));
    ui::keepPlaceholderWhole(m_days);

    QList<std::pair<QString, QVariant>> statuses;
    for (const ContactStatus& s : m_state->offeredStatuses())
        statuses.append({s.name, s.id});
    fill(m_status, statuses, optionalId(m_state->statusFilter()));

    // "Unassigned" is a real choice with id 0, not the absence of a filter; with no filter set the
    // box shows no entry.
    QList<std::pair<QString, QVariant>> users{{i18n::tr(L("common.unassigned")), qint64(0)}};
    for (const User& u : m_state->users()) {
        // Trimming removes the space left over when one of the names is missing. With both missing
        // the user is listed by e-mail.
        const QString name = (u.firstName + L(" ") + u.lastName).trimmed();
        users.append({name.isEmpty() ? u.email : name, u.id});
    }
    fill(m_assignee, users, optionalId(m_state->assigneeFilter()));

    QList<std::pair<QString, QVariant>> sources;
    for (const LeadSource& s : m_state->leadSources())
        sources.append({s.name, s.id});
    fill(m_source, sources, optionalId(m_state->sourceFilter()));

    renderDate(true);
    renderDate(false);
    m_clear->setText(i18n::tr(L("common.clearFilters")));

    QList<std::pair<QString, QVariant>> campaigns{{i18n::tr(L("c2.campaignAll")), QVariant()}};
    for (const QJsonObject& c : m_state->campaigns())
        campaigns.append({asString(c.value(L("campaign_name"))), asInt(c.value(L("id")))});
    {
        // Not done through fill(), which would show an empty box when no campaign is chosen. Here
        // that case has to show entry 0, "all campaigns".
        const QSignalBlocker block(m_campaign);
        m_campaign->clear();
        for (const auto& [label, value] : campaigns)
            m_campaign->addItem(label, value);
        const std::optional<qint64> chosen = m_state->campaignId();
        m_campaign->setCurrentIndex(chosen ? m_campaign->findData(*chosen) : 0);
    }
    // The second part of each pair is the value kept in the state; only the first part follows the
    // language.
    fill(m_campaignMode, {{i18n::tr(L("c2.received")), L("received")}, {i18n::tr(L("c2.notReceived")), L("not_received")}},
         m_state->campaignMode());
    fill(m_channel,
         {{i18n::tr(L("c2.allChannels")), QString()}, {L("SMS"), L("sms")}, {L("Viber"), L("viber")}, {i18n::tr(L("common.emailChannel")), L("email")}},
         m_state->campaignChannel());
    // Measured after the boxes are filled, because the widest entry changes with the language.
    for (QComboBox* own : {m_campaignMode, m_channel})
        own->setMinimumWidth(own->sizeHint().width());

    // Without searchable custom fields there is nothing to filter by, so the title and the add
    // button disappear as well.
    m_cfSection->setVisible(!m_state->cfSearchableDefs().isEmpty());
    m_cfTitle->setText(i18n::tr(L("c2.cfFilters")));
    m_addCf->setText(i18n::tr(L("c2.addFilter")));
    renderCfRows();
}

// Works in two ways: with an unchanged number of rows it updates the existing widgets, otherwise
// it builds a new container and calls itself once to fill it.
void ContactsFilterPanel::renderCfRows()
{
    const QList<CfFilterRow>& rows = m_state->cfRows();
    const QList<CustomFieldDef> defs = m_state->cfSearchableDefs();
    // The row count is stored on the container itself. With no container yet, -1 matches no size,
    // so the first call builds one even for zero rows.
    const int shown = m_cfRowsHost ? m_cfRowsHost->property("rowCount").toInt() : -1;
    if (shown == rows.size()) {
        // Same rows: the values are brought up to date in place so that typing keeps its caret.
        for (int i = 0; i < rows.size(); ++i) {
            if (auto* value = m_cfRowsHost->findChild<QLineEdit*>(L("cfValue%1").arg(i)))
                setTextKeepingCaret(value, rows.at(i).value);
            if (auto* field = m_cfRowsHost->findChild<QComboBox*>(L("cfField%1").arg(i))) {
                QList<std::pair<QString, QVariant>> entries;
                for (const CustomFieldDef& d : defs)
                    entries.append({d.fieldLabel, d.fieldName});
                // The choices are refilled each time, as the field definitions may have arrived or
                // changed since. A row without a field gets index -1, where the placeholder set
                // next is visible.
                fill(field, entries, rows.at(i).field ? QVariant(*rows.at(i).field) : QVariant());
                field->setPlaceholderText(i18n::tr(L("c2.selectField")));
            }
        }
        return;
    }
    // A row was added or removed: the rows are made again. The old ones go on the next turn of
    // the event loop: the click that removed a row is still being delivered to its button.
    if (m_cfRowsHost) {
        // Deletion waits for the event loop, so the old rows are hidden at once or they would show
        // together with the new ones.
        m_cfRowsHost->hide();
        m_cfRowsHost->deleteLater();
    }
    // The old container may still be alive with children of the same names. Lookups go through
    // m_cfRowsHost, so from here on they find only the new rows.
    m_cfRowsHost = new QWidget(m_cfSection);
    m_cfRowsHost->setProperty("rowCount", int(rows.size()));
    auto* column = new QVBoxLayout(m_cfRowsHost);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (int i = 0; i < rows.size(); ++i) {
        auto* line = new QHBoxLayout;
        auto* field = new ElidedComboBox(m_cfRowsHost);
        // The row's index is part of the name, as in "cfField0" and "cfValue0"; the update branch
        // above finds the widgets by it.
        field->setObjectName(L("cfField%1").arg(i));
        auto* value = new QLineEdit(m_cfRowsHost);
        value->setObjectName(L("cfValue%1").arg(i));
        value->setPlaceholderText(i18n::tr(L("c2.value")));
        auto* remove = new QToolButton(m_cfRowsHost);
        remove->setObjectName(L("cfRemove%1").arg(i));
        remove->setIcon(icons::icon(L("close"), Token::muted));
        remove->setToolTip(i18n::tr(L("common.delete")));
        // The handlers capture the row's index. It stays right because adding or removing a row
        // changes the count and so replaces all rows: after row 0 of three is removed, the other
        // two are rebuilt as 0 and 1.
        connect(field, &QComboBox::activated, this,
                [this, field, i](int index) { m_state->setCfRowField(i, field->itemData(index).toString()); });
        connect(value, &QLineEdit::textEdited, this, [this, i](const QString& text) { m_state->setCfRowValue(i, text); });
        connect(remove, &QToolButton::clicked, this, [this, i] { m_state->removeCfRow(i); });
        line->addWidget(field, 2);
        line->addWidget(value, 3);
        line->addWidget(remove);
        column->addLayout(line);
    }
    m_cfRowsBox->addWidget(m_cfRowsHost);
    // Now that the rows exist, their texts and choices are filled in place.
    m_cfRowsHost->setProperty("rowCount", int(rows.size()));
    renderCfRows();
}

}  // namespace orvo
