/*
 * Shows a dialog in which the user searches contacts and ticks some, and gives the ticked records
 * to the caller. Search text and type chips go to ShareContactsState, whose changed signal makes
 * showResults() build the rows anew. A tick goes to the state as well, and pickedChanged then
 * updates the count. Rows hold no selection of their own: they read it from the state when they
 * are built and after each toggle. The add button closes the dialog with the state's picks, the
 * cancel button closes it without a value.
 */
#include "screens/comms/team_chat_share_modal.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/comms/team_chat_message_parts.h"
#include "screens/comms/team_chat_share_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/chip.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/initials_avatar.h"
#include "widgets/views/search_results_view.h"
#include "widgets/views/pill.h"
#include "i18n/counts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

const QColor kAvatarInk(0x25, 0x63, 0xEB);
const QColor kPickedTint(0x3B, 0x82, 0xF6);

// The second line of a contact: its phone (else its mobile) and its company.
QString contactDetails(const QJsonObject& contact)
{
    QStringList parts;
    QString phone = asString(contact.value(QStringLiteral("phone")));
    // An empty phone falls through to the mobile number here, unlike in chatContactName(), where a
    // present but empty "phone" hides "mobile".
    if (phone.isEmpty())
        phone = asString(contact.value(QStringLiteral("mobile")));
    const QString company = asString(contact.value(QStringLiteral("contact_company_name")));
    // Empty parts are dropped before joining, so a contact with just a phone shows no stray
    // separator, and one with neither gives an empty string, for which showResults() adds no
    // second line.
    for (const QString& part : {phone, company}) {
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral(" · "));
}

void tintRow(QWidget* row, bool picked)
{
    // The fill is what switches the tint on and off. The palette colour is set either way and has
    // no effect on an unpicked row, since its background is not filled.
    row->setAutoFillBackground(picked);
    QPalette palette = row->palette();
    palette.setColor(QPalette::Window, ui::tinted(kPickedTint, 0.08));
    row->setPalette(palette);
}

}  // namespace

ShareContactsModal::ShareContactsModal(ChatRecords initialSelection, QWidget* parent)
    : QWidget(parent), m_state(new ShareContactsState(std::move(initialSelection), this))
{
    setObjectName(QStringLiteral("chatShareContacts"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);

    auto* header = new DialogHeader(i18n::tr(QStringLiteral("chat.shareContacts")), this);
    auto* badge = new QLabel(header);
    badge->setPixmap(icons::pixmap(QStringLiteral("person_add"), kPickedTint, 22));
    header->addAction(badge);
    column->addWidget(header);

    // The chips wrap in a narrow window.
    auto* chipRow = new QWidget(this);
    auto* chips = new FlowLayout(chipRow, 6, 6);
    chips->setContentsMargins(0, 0, 0, 0);
    // The position in this list is the number handed to setTypeFilter(): 0 for all, 1 for
    // customers, 2 for leads. Reordering the keys changes what each chip filters.
    const QStringList keys{QStringLiteral("common.all"), QStringLiteral("contacts.customers"), QStringLiteral("contacts.leads")};
    for (int type = 0; type < keys.size(); ++type) {
        auto* chip = new Chip(i18n::tr(keys[type]), chipRow);
        chip->setObjectName(QStringLiteral("chatShareType"));
        chip->setCheckable(true);
        chip->setChecked(type == 0);
        connect(chip, &Chip::clicked, this, [this, type] {
            // The chips act as one choice, kept by hand. Each one is set, including the one
            // clicked, so clicking the chosen chip again leaves it chosen: a click on chip 1 sets
            // off, on, off.
            for (int i = 0; i < m_chips.size(); ++i)
                m_chips[i]->setChecked(i == type);
            m_state->setTypeFilter(type);
        });
        m_chips << chip;
        chips->addWidget(chip);
    }
    column->addWidget(chipRow);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("chatShareSearch"));
    m_search->setProperty("variant", QStringLiteral("search"));
    m_search->setPlaceholderText(i18n::tr(QStringLiteral("chat.searchContacts")));
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->addAction(icons::icon(QStringLiteral("search"), Token::muted), QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::textChanged, m_state, &ShareContactsState::setText);
    column->addWidget(m_search);

    auto* results = new SearchResultsView(i18n::tr(QStringLiteral("contacts.notFound")), QStringLiteral("chatShare"), this);
    results->setMinimumHeight(kResultMinHeight);
    results->setMaximumHeight(kResultHeight);
    m_results = results;
    // The list takes the spare height of the dialog, but stays between the minimum and maximum set
    // above.
    column->addWidget(results, 1);

    column->addWidget(ui::horizontalDivider(this));
    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    m_count = ui::plainLabel(QString(), this);
    m_count->setObjectName(QStringLiteral("chatShareCount"));
    m_count->setProperty("tone", QStringLiteral("muted"));
    m_count->setWordWrap(true);
    footer->addWidget(m_count, 1);
    // The buttons go under each other where the window is too narrow for both.
    auto* buttons = new QWidget(this);
    auto* buttonFlow = new FlowLayout(buttons, 8, 8);
    buttonFlow->setContentsMargins(0, 0, 0, 0);
    buttonFlow->setAlignment(Qt::AlignRight);
    auto* cancel = new QPushButton(i18n::tr(QStringLiteral("common.cancel")), buttons);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    connect(cancel, &QPushButton::clicked, this, [this] { closeDialog(this); });
    buttonFlow->addWidget(cancel);
    m_add = new QPushButton(i18n::tr(QStringLiteral("common.add")), buttons);
    m_add->setObjectName(QStringLiteral("chatShareAdd"));
    // The picks are read at the moment of the click, so they include every toggle made up to then.
    connect(m_add, &QPushButton::clicked, this, [this] { closeDialogWith(this, m_state->picked()); });
    buttonFlow->addWidget(m_add);
    footer->addWidget(buttons, 2);
    column->addLayout(footer);

    connect(m_state, &PickerSearch::changed, this, &ShareContactsModal::showResults);
    connect(m_state, &ShareContactsState::pickedChanged, this, &ShareContactsModal::showCount);
    // Both are filled by hand once, because the state has reported nothing yet; the count already
    // covers the selection the dialog was opened with.
    showCount();
    showResults();
    m_search->setFocus(Qt::OtherFocusReason);
    // Started after the connections, so its first result reaches showResults().
    m_state->start();
}

QWidget* ShareContactsModal::resultList() const
{
    return m_results->list();
}

void ShareContactsModal::showCount()
{
    m_count->setText(i18n::trCount(QStringLiteral("chat.selected"), m_state->picked().size()));
}

// Rebuilds the list from the state in one of three forms: loading, empty or rows. While loading it
// returns before clearRows(); the old rows are taken out once there is an outcome to show.
void ShareContactsModal::showResults()
{
    if (m_state->loading()) {
        m_results->showLoading();
        return;
    }
    m_results->clearRows();
    const ChatRecords& contacts = m_state->contacts();
    if (contacts.isEmpty()) {
        m_results->showEmpty();
        return;
    }
    for (int i = 0; i < contacts.size(); ++i) {
        // A handle of its own, captured by the row's toggle below, keeps the record alive even
        // when the state replaces its list of contacts.
        const ChatRecord contact = contacts[i];
        // Dividers go between rows only: three contacts get two.
        if (i > 0) {
            QFrame* divider = ui::horizontalDivider(m_results->list());
            m_results->rowLayout()->addWidget(divider);
        }
        auto* row = new ClickableRow(m_results->list());
        row->setObjectName(QStringLiteral("chatShareRow"));
        const QString name = chatContactName(*contact);
        row->setAccessibleName(name);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 8, 8, 8);
        line->setSpacing(10);
        auto* avatar = new InitialsAvatar(name, row);
        avatar->setLook({chatInitialLetter(name), ui::tinted(kPickedTint, 0.15), kAvatarInk, 12}, InitialsAvatar::kRadius);
        line->addWidget(avatar);
        auto* text = new QVBoxLayout;
        text->setSpacing(2);
        auto* top = new QHBoxLayout;
        top->setSpacing(6);
        auto* nameLabel = new ElidedLabel(name, row);
        nameLabel->setObjectName(QStringLiteral("chatShareName"));
        nameLabel->setFont(ui::sizedFont(nameLabel->font(), 14, QFont::DemiBold));
        top->addWidget(nameLabel, 1);
        // A type that has no pill adds nothing, and the name gets the whole width.
        if (const std::optional<PillStyle> pill = chatContactTypePill(asString(contact->value(QStringLiteral("contact_type")))))
            top->addWidget(new Pill(*pill, row));
        text->addLayout(top);
        const QString details = contactDetails(*contact);
        if (!details.isEmpty()) {
            auto* detailLabel = new ElidedLabel(details, row);
            detailLabel->setProperty("tone", QStringLiteral("muted"));
            detailLabel->setFont(ui::sizedFont(detailLabel->font(), 12.5));
            text->addWidget(detailLabel);
        }
        line->addLayout(text, 1);
        auto* tick = new QCheckBox(row);
        tick->setObjectName(QStringLiteral("chatShareTick"));
        tick->setAccessibleName(name);
        // Looked up by id and not by handle, so a contact that a new search delivers as another
        // object still shows as picked.
        const bool picked = m_state->isPicked(chatRecordId(contact));
        tick->setChecked(picked);
        tintRow(row, picked);
        line->addWidget(tick);
        // Shared by the row and its checkbox. The captured row and tick cannot dangle, as the
        // senders are that same row and its child, and the connections end with them.
        const auto toggle = [this, contact, tick, row] {
            m_state->toggle(contact);
            // The result is read back instead of flipped, because the two ways in differ: a click
            // on the checkbox has already changed it, a click on the row has not. Starting
            // unpicked, both end with the box ticked and the row tinted.
            const bool now = m_state->isPicked(chatRecordId(contact));
            const QSignalBlocker block(tick);
            tick->setChecked(now);
            tintRow(row, now);
        };
        connect(row, &ClickableRow::activated, this, toggle);
        // Connected to clicked, which setChecked() does not emit, so setting the box from code
        // never toggles the contact again.
        connect(tick, &QCheckBox::clicked, this, toggle);
        m_results->rowLayout()->addWidget(row);
    }
    m_results->showRows();
}

QCoro::Task<std::optional<ChatRecords>> showShareContacts(QWidget* context, ChatRecords picked)
{
    // The dialog works on its own copy of the list, so cancelling leaves the caller's selection as
    // it was. The copy holds handles, and the records behind them are shared.
    ModalBuilder builder = [picked](ModalLayer&) -> QWidget* { return new ShareContactsModal(picked); };
    // The type argument is the type of the dialog's result and has to agree with what the add
    // button hands to closeDialogWith().
    auto shown = showAppModal<ChatRecords>(context, std::move(builder), {.maxWidth = ShareContactsModal::kMaxWidth, .showCloseButton = false});
    co_return co_await std::move(shown);
}

}  // namespace orvo
