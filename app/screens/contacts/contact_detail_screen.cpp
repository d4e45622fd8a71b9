/*
 * Shows one contact in a dialog shell and redraws it from ContactDetailState. The constructor
 * connects the state's signals, renders once and starts the load; after that each changed signal
 * runs render, which sets the title, buttons and menu and builds a new body. Editing, deleting and
 * logging an interaction are coroutines that open another dialog, wait for its answer and then ask
 * the state to reload or remove. They test a QPointer after the wait, because the screen may be
 * gone by then. A removal comes back as the state's removed signal, which closes the dialog.
 */
#include "screens/contacts/contact_detail_screen.h"

#include "i18n/i18n.h"
#include "screens/contacts/contact_form_screen.h"
#include "screens/contacts/contacts_cells.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/dialog_shell.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/editors/comm_log_sheet.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/chip.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/initials_avatar.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/spinner.h"
#include "widgets/plain_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

// The base of the text helpers here: it takes the label's own font and changes its size and, when
// given, its weight. The default of -1 is handed on to sizedFont as it is.
QLabel* text(const QString& value, qreal px, QWidget* parent, int weight = -1)
{
    auto* label = ui::plainLabel(value, parent);
    label->setFont(ui::sizedFont(label->font(), px, weight));
    return label;
}

QLabel* muted(const QString& value, qreal px, QWidget* parent)
{
    QLabel* label = text(value, px, parent);
    label->setProperty("tone", L("muted"));
    return label;
}

QLabel* glyph(const QString& name, Token token, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    icons::bindLabel(label, name, token, size);
    return label;
}

// The look comes from the "surface" property, not from code here. The info and interaction cards
// are made with a null parent and get one when buildBody adds them to its column.
QFrame* card(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setProperty("surface", L("card"));
    return frame;
}

// A dense row of a card: an icon, a small label and the value under it.
QWidget* denseRow(const QString& icon, const QString& label, const QString& value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(12);
    line->addWidget(glyph(icon, Token::muted, 18, row), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(muted(label, 11.5, row));
    QLabel* shown = text(value, 13.5, row);
    // Values may be long, so they wrap, and they can be selected with the mouse for copying. The
    // small label above has neither setting.
    shown->setWordWrap(true);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(shown);
    line->addLayout(texts, 1);
    return row;
}

Chip* compactChip(const QString& value, qreal px, QWidget* parent)
{
    auto* chip = new Chip(ui::literalAmpersands(value), parent);
    // Labels, not actions: they take no keyboard focus and do nothing when clicked.
    chip->setFocusPolicy(Qt::NoFocus);
    chip->setFont(ui::sizedFont(chip->font(), px));
    return chip;
}

}  // namespace

// The state is a child of the screen and is destroyed with it, so work started on it must not
// count on it outliving the dialog.
ContactDetailScreen::ContactDetailScreen(qint64 contactId, QWidget* parent)
    : QWidget(parent), m_state(new ContactDetailState(contactId, this))
{
    setObjectName(L("contactDetail"));
    // The buttons and the footer are created without a parent and handed to the DialogShell below,
    // which places them. They are made once and kept; render only shows or hides them.
    m_editButton = new QToolButton;
    m_editButton->setObjectName(L("editContact"));
    m_editButton->setIcon(icons::icon(L("edit"), Token::text));
    m_editButton->setToolTip(i18n::tr(L("common.edit")));
    m_editButton->setAutoRaise(true);
    m_menuButton = new QToolButton;
    m_menuButton->setObjectName(L("contactActions"));
    m_menuButton->setIcon(icons::icon(L("more_vert"), Token::text));
    m_menuButton->setToolTip(i18n::tr(L("common.actions")));
    m_menuButton->setAutoRaise(true);
    // The button has no action of its own: a press opens the menu at once. The menu is filled in
    // render, because its entries depend on the loaded contact and the rights.
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menu = new QMenu(this);
    m_menuButton->setMenu(m_menu);

    m_logButton = new QPushButton(i18n::tr(L("contacts.logInteraction")));
    m_logButton->setObjectName(L("logInteraction"));
    auto* footer = new QWidget;
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 0, 0, 0);
    footerRow->addStretch(1);
    footerRow->addWidget(m_logButton);

    m_shell = new DialogShell(QString(), nullptr, {m_editButton, m_menuButton}, footer, this);
    m_shell->setTitleLines(1);  // the contact's name
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_shell);

    onPress(m_editButton, [this] { spawn(edit()); });
    onPress(m_logButton, [this] { spawn(addInteraction()); });
    // The connections are made before the load starts, so no signal of the first load is missed.
    connect(m_state, &ContactDetailState::changed, this, [this] { render(); });
    connect(m_state, &ContactDetailState::message, this, [this](const QString& message) { showSnackBar(this, message); });
    connect(m_state, &ContactDetailState::removed, this, [this] { closeDialog(this); });

    // Draws the state as it is before the load, so the shell has a body and the buttons are hidden
    // or shown correctly from the start.
    render();
    spawn(m_state->load());
}

ContactDetailScreen::~ContactDetailScreen() = default;

// Runs on every changed signal and derives everything from the state, so it can be called at any
// time and in any order. Widgets inside the body are new after each call; a pointer to one of them
// should not be kept across a change.
void ContactDetailScreen::render()
{
    const ContactDetailState& s = *m_state;
    const std::optional<Contact>& contact = s.contact();
    // The title keeps the last loaded name through a reload.
    m_shell->setTitle(contact ? contact->fullName() : QString());
    // Without a contact the button is hidden whatever the rights say, as there would be nothing to
    // hand to the form.
    m_editButton->setVisible(contact && s.canEdit());
    // The menu is emptied first, or each render would add the same entries again. QMenu::clear
    // also deletes the actions the menu owns, so they are created and connected anew below.
    m_menu->clear();
    if (contact && s.canConvert()) {
        QAction* convert = m_menu->addAction(i18n::tr(L("contacts.convert")));
        convert->setObjectName(L("convert"));
        onPress(convert, this, [this] { spawn(m_state->convert()); });
    }
    if (contact && s.canDelete()) {
        QAction* remove = m_menu->addAction(i18n::tr(L("common.delete")));
        remove->setObjectName(L("delete"));
        onPress(remove, this, [this] { spawn(confirmDelete()); });
    }
    // With neither right the menu is empty, and a button that opens nothing is hidden.
    m_menuButton->setVisible(!m_menu->isEmpty());
    if (m_shell->footer())
        m_shell->footer()->setVisible(contact.has_value());
    m_shell->setBody(buildBody());
}

// Shows one of three things: a spinner or an error with a retry button, nothing at all when there
// is no contact, or the full page. Loading and errors come first, so during a reload the old
// details give way to the spinner although the contact is still held.
QWidget* ContactDetailScreen::buildBody()
{
    const ContactDetailState& s = *m_state;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (s.loading() || s.error()) {
        auto* box = new QWidget(body);
        box->setFixedHeight(140);
        auto* inner = new QVBoxLayout(box);
        inner->setAlignment(Qt::AlignCenter);
        // Loading wins over an error left from an earlier attempt. In the other branch the error
        // is certain to be set, which makes reading *s.error() valid.
        if (s.loading()) {
            auto* spinner = new Spinner(box, 32);
            spinner->setObjectName(L("loading"));
            inner->addWidget(spinner, 0, Qt::AlignCenter);
        } else {
            QLabel* message = text(*s.error(), 14, box);
            message->setObjectName(L("errorText"));
            message->setWordWrap(true);
            message->setAlignment(Qt::AlignCenter);
            inner->addWidget(message);
            auto* retry = new QPushButton(i18n::tr(L("common.retry")), box);
            retry->setObjectName(L("retry"));
            // Retry uses the same load as the constructor; its changed signals replace this error
            // view.
            onPress(retry, [this] { spawn(m_state->load()); });
            inner->addWidget(retry, 0, Qt::AlignCenter);
        }
        column->addWidget(box);
        return body;
    }
    if (!s.contact())
        return body;
    const Contact& contact = *s.contact();
    column->addWidget(buildHeader(contact));
    column->addSpacing(16);
    column->addWidget(buildInfoCard(contact));

    // Tags and custom values are read from the contact's raw JSON. Either block is left out
    // together with its spacing when it has no entries, while the interactions heading stays and
    // gets a "none" text instead.
    const QStringList tags = contactTags(contact.raw);
    if (!tags.isEmpty()) {
        column->addSpacing(12);
        auto* holder = new QWidget(body);
        holder->setObjectName(L("tags"));
        auto* flow = new FlowLayout(holder, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QString& tag : tags)
            flow->addWidget(compactChip(tag, 12, holder));
        column->addWidget(holder);
    }
    const QList<std::pair<QString, QString>> custom = contactCustomValues(contact.raw);
    if (!custom.isEmpty()) {
        column->addSpacing(12);
        QFrame* values = card(body);
        values->setObjectName(L("customValues"));
        auto* rows = new QVBoxLayout(values);
        rows->setContentsMargins(16, 10, 16, 10);
        for (const auto& [key, value] : custom)
            rows->addWidget(denseRow(L("tune"), key, value, values));
        column->addWidget(values);
    }

    column->addSpacing(16);
    column->addWidget(text(i18n::tr(L("contacts.interactions")), 16, body, QFont::DemiBold));
    column->addSpacing(8);
    if (s.interactions().isEmpty()) {
        QLabel* none = muted(i18n::tr(L("contacts.noInteractions")), 13.5, body);
        none->setObjectName(L("noInteractions"));
        column->addWidget(none);
    }
    // The interactions appear in the order the state holds them; nothing is sorted here.
    for (const Interaction& interaction : s.interactions()) {
        column->addWidget(buildInteraction(interaction));
        column->addSpacing(8);
    }
    return body;
}

// The name is repeated here in full because the shell's title is held to one line; this label
// wraps.
QWidget* ContactDetailScreen::buildHeader(const Contact& contact)
{
    auto* header = new QWidget;
    header->setObjectName(L("header"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    auto* avatar = new InitialsAvatar(contact.fullName(), header);
    avatar->setLook(contacts::avatarLook(contact, 20), 28);
    row->addWidget(avatar, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    QLabel* name = text(contact.fullName(), 20, header, QFont::Bold);
    name->setObjectName(L("name"));
    name->setWordWrap(true);
    texts->addWidget(name);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    Chip* type = compactChip(i18n::tr(contact.isLead() ? L("contacts.lead") : L("contacts.customer")), 12, header);
    type->setObjectName(L("typeChip"));
    chips->addWidget(type);
    // The status is optional and may also be an empty text; both cases leave the chip out, so no
    // blank chip appears.
    if (contact.statusName && !contact.statusName->isEmpty()) {
        Chip* status = compactChip(*contact.statusName, 12, header);
        status->setObjectName(L("statusChip"));
        chips->addWidget(status);
    }
    // The stretch takes the free width, so the chips keep their own size at the left.
    chips->addStretch(1);
    texts->addLayout(chips);
    row->addLayout(texts, 1);
    return header;
}

QWidget* ContactDetailScreen::buildInfoCard(const Contact& contact)
{
    QFrame* info = card(nullptr);
    info->setObjectName(L("infoCard"));
    auto* rows = new QVBoxLayout(info);
    rows->setContentsMargins(16, 10, 16, 10);
    const QList<ContactInfoRow> details = contactInfoRows(contact);
    for (const ContactInfoRow& detail : details)
        rows->addWidget(denseRow(detail.icon, i18n::tr(detail.labelKey), detail.value, info));
    // A contact without any detail gets a sentence in the card, so the card is not left empty.
    if (details.isEmpty()) {
        QLabel* none = muted(i18n::tr(L("contacts.noDetails")), 13.5, info);
        none->setObjectName(L("noDetails"));
        none->setWordWrap(true);
        rows->addWidget(none);
    }
    return info;
}

QWidget* ContactDetailScreen::buildInteraction(const Interaction& interaction)
{
    QFrame* item = card(nullptr);
    item->setObjectName(L("interaction"));
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    // Only the exact text "inbound" counts. An empty or unknown direction is drawn like an
    // outgoing one.
    const bool inbound = interaction.direction == QLatin1String("inbound");
    auto* icon = new QLabel(item);
    icon->setPixmap(icons::pixmap(inbound ? L("call_received") : L("call_made"),
                                  inbound ? QColor(kSuccessRgb) : QColor(0x3B82F6), 22));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* title = text(interactionTitle(interaction), 14, item, QFont::DemiBold);
    title->setObjectName(L("interactionTitle"));
    texts->addWidget(title);
    const QString subtitle = interactionSubtitle(interaction);
    // The height limit below follows the label's font: with a line spacing of 17 pixels it is 17 *
    // 3 + 2 = 53. A change of the text size therefore needs no new number.
    if (!subtitle.isEmpty()) {
        QLabel* below = muted(subtitle, 12.5, item);
        below->setObjectName(L("interactionSubtitle"));
        below->setWordWrap(true);
        // At most three lines: the rest is cut.
        below->setMaximumHeight(QFontMetrics(below->font()).lineSpacing() * 3 + 2);
        texts->addWidget(below);
    }
    row->addLayout(texts, 1);
    return item;
}

QCoro::Task<> ContactDetailScreen::edit()
{
    if (!m_state->contact())
        co_return;
    // The coroutine does not keep the screen alive. If the dialog is closed while the form is
    // open, the pointer becomes null and m_state must not be touched.
    QPointer<ContactDetailScreen> self(this);
    // A copy, so the form starts from the contact as it was at the press, even if the state
    // reloads meanwhile.
    const std::optional<Contact> contact = m_state->contact();
    auto opened = openContactForm(this, contact);
    const bool saved = co_await std::move(opened);
    // A cancelled form causes no request. After a save the contact is loaded again instead of
    // being patched here.
    if (self && saved)
        spawn(m_state->load());
}

QCoro::Task<> ContactDetailScreen::confirmDelete()
{
    if (!m_state->contact())
        co_return;
    QPointer<ContactDetailScreen> self(this);
    ConfirmOptions options;
    options.title = i18n::tr(L("contacts.deleteTitle"));
    options.type = ConfirmType::danger;
    // The name is put into the question before the wait, so the text names the contact that was
    // shown when delete was pressed.
    const QString message = i18n::tr(L("contacts.deleteConfirm")).replace(L("{name}"), m_state->contact()->fullName());
    auto asked = showAppConfirm(this, message, i18n::tr(L("common.delete")), i18n::tr(L("common.cancel")), options);
    const bool confirmed = co_await std::move(asked);
    // The dialog is not closed here. That is left to the state's removed signal, so the screen
    // stays open until the state reports the removal.
    if (self && confirmed)
        spawn(m_state->remove());
}

QCoro::Task<> ContactDetailScreen::addInteraction()
{
    QPointer<ContactDetailScreen> self(this);
    // Needs only the id, which the state has from the start, so there is no test for a loaded
    // contact; render hides the button's footer while there is none.
    auto opened = openCommLogSheet(this, m_state->contactId());
    const bool logged = co_await std::move(opened);
    if (self && logged)
        spawn(m_state->load());
}

// The task carries no result, so a caller is not told whether the contact was edited, converted or
// deleted and has to refresh its own view if that matters.
QCoro::Task<> openContactDetail(QWidget* context, qint64 contactId)
{
    FormRouteOptions options;
    options.maxWidth = 820;
    options.isDismissible = true;
    options.fitHeight = true;
    // The id is captured by value, so the factory does not depend on this function's parameters.
    // The host it is given becomes the screen's parent.
    ScreenFactory make = [contactId](QWidget* host) -> QWidget* { return new ContactDetailScreen(contactId, host); };
    auto shown = openFormRouteAny(context, std::move(make), options);
    co_await std::move(shown);
}

}  // namespace orvo
