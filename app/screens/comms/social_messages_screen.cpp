/*
 * Shows the social inbox as a list pane with filters and figures beside a chat pane, or one pane
 * at a time when narrow. User input goes to a single SocialMessagesState, whose signals call the
 * render methods; these read the state again and redraw, so the widgets are not the source of the
 * data. applyWidth() decides the layout and records it in m_wide, which renderStats() and
 * renderChat() depend on. Linking and unlinking a contact are coroutines that wait for a dialog
 * and check afterwards that the screen and the conversation are still the same.
 */
#include "screens/comms/social_messages_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/comms/social_chat_view.h"
#include "screens/comms/social_contact_search.h"
#include "screens/comms/social_conversation_row.h"
#include "screens/comms/social_messages_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/flow_guard.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/pill.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/stat_cards_row.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

QLabel* centredMuted(const QString& name, QWidget* parent)
{
    QLabel* label = ui::plainLabel(QString(), parent);
    label->setObjectName(name);
    label->setProperty("tone", L("muted"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QWidget* card(const QString& name, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    box->setProperty("surface", L("card"));
    // Lets a style sheet rule paint the background of a plain QWidget.
    box->setAttribute(Qt::WA_StyledBackground);
    return box;
}

}  // namespace

// The state is a child of the screen and is destroyed with it. The clock is also kept here, so
// that the contact search runs on the same one as the state.
SocialMessagesScreen::SocialMessagesScreen(QWidget* parent, realtime::Clock* clock)
    : QWidget(parent), m_state(new SocialMessagesState(this, clock)), m_clock(clock)
{
    setObjectName(L("socialMessagesScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new QWidget(this);
    auto* bar = new QHBoxLayout(m_header);
    bar->setContentsMargins(16, 10, 8, 6);
    bar->setSpacing(10);
    m_title = new ElidedLabel(QString(), m_header);
    m_title->setObjectName(L("pageTitle"));
    m_title->setProperty("textStyle", L("appBarTitle"));
    m_title->setTitleWrap();
    bar->addWidget(m_title, 1);
    m_refresh = new QToolButton(m_header);
    m_refresh->setObjectName(L("socialRefresh"));
    m_refresh->setIcon(icons::icon(L("refresh"), Token::text));
    m_refresh->setIconSize(QSize(22, 22));
    m_refresh->setAutoRaise(true);
    m_refresh->setFocusPolicy(Qt::StrongFocus);
    bar->addWidget(m_refresh);
    column->addWidget(m_header);

    m_stats = new StatCardsRow({}, this);
    m_stats->setObjectName(L("socialStats"));
    auto* statsBox = new QVBoxLayout;
    statsBox->setContentsMargins(16, 4, 16, 8);
    statsBox->addWidget(m_stats);
    column->addLayout(statsBox);

    auto* panes = new QHBoxLayout;
    panes->setContentsMargins(12, 0, 12, 12);
    panes->setSpacing(12);

    m_listCard = card(L("socialListCard"), this);
    auto* list = new QVBoxLayout(m_listCard);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    auto* filters = new QVBoxLayout;
    filters->setContentsMargins(12, 10, 12, 10);
    filters->setSpacing(8);
    m_search = new QLineEdit(m_listCard);
    m_search->setObjectName(L("socialSearch"));
    m_search->setProperty("variant", L("search"));
    m_search->setClearButtonEnabled(true);
    m_search->addAction(icons::icon(L("search"), Token::muted), QLineEdit::LeadingPosition);
    filters->addWidget(m_search);
    auto* choices = new QHBoxLayout;
    choices->setSpacing(8);
    m_account = new QComboBox(m_listCard);
    m_account->setObjectName(L("socialAccountFilter"));
    m_account->setMinimumContentsLength(6);
    // The size hint comes from the minimum length of 6 characters, not from the longest entry, so
    // a long account name cannot widen the list pane.
    m_account->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    choices->addWidget(m_account, 1);
    m_platform = new QComboBox(m_listCard);
    m_platform->setObjectName(L("socialPlatformFilter"));
    m_platform->setMinimumContentsLength(6);
    m_platform->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    choices->addWidget(m_platform, 1);
    filters->addLayout(choices);
    list->addLayout(filters);
    list->addWidget(ui::horizontalDivider(m_listCard));
    // Three pages of which one shows: loading or error, the rows, and the note for an empty list.
    // renderList() chooses between them.
    m_listStack = new QStackedLayout;
    m_loadState = new LoadStateView(m_listCard);
    m_listStack->addWidget(m_loadState);
    m_rows = new CardList(m_listCard);
    m_rows->setObjectName(L("socialConversations"));
    m_listStack->addWidget(m_rows);
    m_noConversations = centredMuted(L("socialNoConversations"), m_listCard);
    m_listStack->addWidget(m_noConversations);
    list->addLayout(m_listStack, 1);
    panes->addWidget(m_listCard);

    m_chatCard = card(L("socialChatCard"), this);
    // Starts with the note alone; renderChat() adds a chat view when a conversation opens.
    m_chatStack = new QStackedLayout(m_chatCard);
    m_noneOpen = centredMuted(L("socialNoneOpen"), m_chatCard);
    m_chatStack->addWidget(m_noneOpen);
    panes->addWidget(m_chatCard, 1);
    column->addLayout(panes, 1);

    connect(m_refresh, &QToolButton::clicked, m_state, &SocialMessagesState::refresh);
    connect(m_loadState, &LoadStateView::retryClicked, m_state, [this] { spawn(m_state->loadConversations()); });
    connect(m_search, &QLineEdit::textChanged, m_state, &SocialMessagesState::setSearchText);
    // activated comes only from the user's choice, so refilling the box in renderAccounts() does
    // not set the filter. The first entry, "all", carries no data; its invalid variant becomes an
    // empty filter.
    connect(m_account, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_account->itemData(index);
        m_state->setAccountFilter(id.isValid() ? std::optional(id.toString()) : std::nullopt);
    });
    // Entry 0 is the translated "all" and clears the filter. The other entries show the platform
    // id itself, so their text can be passed on unchanged.
    connect(m_platform, &QComboBox::activated, this, [this](int index) {
        m_state->setPlatformFilter(index > 0 ? std::optional(m_platform->itemText(index)) : std::nullopt);
    });
    // The row number is looked up in the list as filtered at this moment, and a number outside it
    // does nothing.
    connect(m_rows, &CardList::rowActivated, this, [this](int index) {
        const ChatRecords shown = m_state->filtered();
        if (index >= 0 && index < shown.size())
            spawn(m_state->openConversation(shown.at(index)));
    });
    connect(m_state, &SocialMessagesState::liveChanged, this, &SocialMessagesScreen::renderLive);
    connect(m_state, &SocialMessagesState::statsChanged, this, &SocialMessagesScreen::renderStats);
    connect(m_state, &SocialMessagesState::accountsChanged, this, &SocialMessagesScreen::renderAccounts);
    connect(m_state, &SocialMessagesState::listChanged, this, &SocialMessagesScreen::renderList);
    // The panes are arranged first. The list is then redrawn to move the tint to the open
    // conversation's row, and the chat view is made or removed.
    connect(m_state, &SocialMessagesState::activeChanged, this, [this] {
        applyWidth();
        renderList();
        renderChat();
    });
    connect(m_state, &SocialMessagesState::message, this, [this](const QString& text) { showSnackBar(this, text); });
    // The cards are handed finished colours, the accent among them, so a new theme needs them set
    // again.
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, &SocialMessagesScreen::renderStats);

    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        relabel();
        renderLive();
        renderStats();
        renderAccounts();
        renderList();
        // The open conversation's texts are made anew in the new language.
        m_chatNarrow.reset();
        renderChat();
    });
    relabel();

    QWidget::setTabOrder(m_refresh, m_search);
    QWidget::setTabOrder(m_search, m_account);
    QWidget::setTabOrder(m_account, m_platform);
    QWidget::setTabOrder(m_platform, m_rows);
    renderLive();
    renderStats();
    renderAccounts();
    renderList();
    // The screen may not have its final size yet; resizeEvent() repeats this whenever the size
    // changes.
    applyWidth();
    // Comes last, when the signals are connected and the widgets filled, so no change made by the
    // start is missed.
    m_state->start();
}

void SocialMessagesScreen::relabel()
{
    m_title->setFullText(i18n::tr(L("nav.comms.social")));
    m_refresh->setToolTip(i18n::tr(L("common.refresh")));
    m_refresh->setAccessibleName(m_refresh->toolTip());
    m_search->setPlaceholderText(i18n::tr(L("chat.searchHint")));
    m_search->setAccessibleName(m_search->placeholderText());
    m_account->setToolTip(i18n::tr(L("social.account")));
    m_account->setAccessibleName(m_account->toolTip());
    m_platform->setToolTip(i18n::tr(L("nav.comms.social")));
    m_platform->setAccessibleName(m_platform->toolTip());
    m_noConversations->setText(i18n::tr(L("chat.noConversations")));
    m_noneOpen->setText(i18n::tr(L("chat.selectConversation")));
    // Emptying and refilling the box moves its current index, and the blocker keeps those steps
    // silent until the function ends.
    const QSignalBlocker block(m_platform);
    // The choice is kept by position, because the text of "all" changes with the language; this
    // relies on filterPlatforms() keeping its order. On the first call the box is empty and its
    // index is -1, which becomes 0, "all".
    const int chosen = std::max(0, m_platform->currentIndex());
    m_platform->clear();
    m_platform->addItem(i18n::tr(L("common.all")));
    for (const QString& id : social::filterPlatforms())
        m_platform->addItem(id);
    m_platform->setCurrentIndex(chosen);

}

void SocialMessagesScreen::renderLive()
{
    const bool live = m_state->live();
    // The mark is made anew for each change of connection or language, then put in the old one's
    // place.
    auto* pill = live ? new Pill(i18n::tr(L("rt.live")), QColor(kSuccessRgb), true, m_header)
                      : new Pill(i18n::tr(L("rt.offline")), Token::muted, true, m_header);
    pill->setObjectName(L("socialLiveMark"));
    auto* bar = static_cast<QHBoxLayout*>(m_header->layout());
    if (m_live) {
        // A layout item does not own its widget, so the item returned here and the old mark are
        // deleted separately.
        delete bar->replaceWidget(m_live, pill);  // the old item is ours
        delete m_live;
    } else {
        // Position 1 lies between the title and the refresh button. It is used for the first mark
        // only; later ones replace it in place.
        bar->insertWidget(1, pill);
    }
    m_live = pill;
}

void SocialMessagesScreen::renderStats()
{
    const QJsonObject& s = m_state->stats();
    // In the narrow layout an open conversation takes the whole screen, so the figures give way to
    // it. Without figures the row is hidden in either layout.
    m_stats->setVisible(!s.isEmpty() && (m_wide || !m_state->activeConversation()));
    if (s.isEmpty())
        return;
    auto value = [&s](const char* key) { return QString::number(asInt(s.value(QLatin1String(key)))); };
    m_stats->setCards({
        {i18n::tr(L("calls.total")), value("total_messages"), L("forum"), T::accent()},
        {i18n::tr(L("email.unread")), value("unread"), L("mark_chat_unread"), QColor(kWarningRgb)},
        {i18n::tr(L("contacts.inbound")), value("inbound"), L("arrow_downward"), QColor(kSuccessRgb)},
        {i18n::tr(L("contacts.outbound")), value("outbound"), L("arrow_upward"), QColor(kSecondaryRgb)},
    });
}

void SocialMessagesScreen::renderAccounts()
{
    const QSignalBlocker block(m_account);
    m_account->clear();
    m_account->addItem(i18n::tr(L("common.all")));
    for (const QJsonObject& account : m_state->accounts()) {
        const QString id = QString::number(social::accountId(account));
        m_account->addItem(social::accountName(account), id);
        // The entry just added is the last one, so its index is the count less one: the second
        // account is at 2, after "all" and the first account.
        if (m_state->accountFilter() == id)
            m_account->setCurrentIndex(m_account->count() - 1);
    }
    m_account->setVisible(!m_state->accounts().isEmpty());
}

void SocialMessagesScreen::renderList()
{
    // Loading goes before an error and an error before the rows, so old rows are not shown in
    // either state. The empty note appears only after a load without error, also when the filters
    // leave nothing.
    if (m_state->loading()) {
        m_loadState->showLoading();
        m_listStack->setCurrentWidget(m_loadState);
        return;
    }
    if (m_state->error()) {
        m_loadState->showError(*m_state->error());
        m_listStack->setCurrentWidget(m_loadState);
        return;
    }
    const ChatRecords shown = m_state->filtered();
    if (shown.isEmpty()) {
        m_listStack->setCurrentWidget(m_noConversations);
        return;
    }
    m_listStack->setCurrentWidget(m_rows);
    // The reader's place in the list stays across reloads.
    const int scroll = m_rows->verticalScrollBar()->value();
    const QString open = m_state->activeConversation() ? asString(m_state->activeConversation()->value(L("conversation_id"))) : QString();
    // The list and the open id are captured by value, so the builder stays valid even if it is
    // called after this function has returned.
    m_rows->setRows(int(shown.size()), [shown, open](int index, QWidget* parent) -> QWidget* {
        const ChatRecord& c = shown.at(index);
        // With nothing open the id is empty, and without the first test a record lacking an id
        // would match it and be tinted.
        const bool selected = !open.isEmpty() && asString(c->value(QStringLiteral("conversation_id"))) == open;
        return new SocialConversationRow(c, selected, parent);
    });
    m_rows->verticalScrollBar()->setValue(scroll);
}

void SocialMessagesScreen::renderChat()
{
    // m_chatNarrow is empty when no layout is recorded, and an empty optional equals neither true
    // nor false. Resetting it therefore forces a new view, which the language change relies on.
    const bool narrow = !m_wide;
    if (!m_state->activeConversation()) {
        // Deletion waits for the event loop, so a handler still running inside the view can finish
        // first.
        if (m_chat)
            m_chat->deleteLater();
        m_chat = nullptr;
        m_chatNarrow.reset();
        m_chatStack->setCurrentWidget(m_noneOpen);
        return;
    }
    // A conversation opened anew, or the layout changed between narrow and wide: the view is
    // made again; otherwise it follows the state by itself.
    if (m_chat && m_chatNarrow == narrow && m_chat->property("conversation").toString()
            == asString(m_state->activeConversation()->value(L("conversation_id"))))
        return;
    if (m_chat)
        m_chat->deleteLater();
    m_chat = new SocialChatView(m_state, narrow, m_chatCard);
    // The id is stored on the view itself, so the next call can tell whether it still belongs to
    // the open conversation.
    m_chat->setProperty("conversation", asString(m_state->activeConversation()->value(L("conversation_id"))));
    m_chatNarrow = narrow;
    connect(m_chat, &SocialChatView::linkRequested, this, [this] { spawn(linkContact()); });
    connect(m_chat, &SocialChatView::unlinkRequested, this, [this] { spawn(unlinkContact()); });
    // The old view may still be in the stack until its delayed deletion, so the new one has to be
    // made current explicitly.
    m_chatStack->addWidget(m_chat);
    m_chatStack->setCurrentWidget(m_chat);
}

void SocialMessagesScreen::applyWidth()
{
    // Exactly kTwoPaneWidth already counts as wide. Wide shows both cards; narrow shows the list
    // and header when nothing is open, and the chat card alone when a conversation is.
    const bool wide = width() >= kTwoPaneWidth;
    const bool changed = wide != m_wide;
    m_wide = wide;
    const bool open = m_state->activeConversation() != nullptr;
    const bool chatAlone = !wide && open;
    m_header->setVisible(!chatAlone);
    m_listCard->setVisible(!chatAlone);
    m_chatCard->setVisible(wide || open);
    if (wide)
        m_listCard->setFixedWidth(kListPaneWidth);
    else {
        // setFixedWidth() sets both the minimum and the maximum, so both must be released before
        // the list can fill a narrow screen.
        m_listCard->setMinimumWidth(0);
        m_listCard->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    // Must follow the assignment of m_wide, which decides whether the figures show.
    renderStats();
    // Only crossing the limit calls for a new chat view; resizing within one layout keeps the
    // present one along with its contents.
    if (changed)
        renderChat();
}

void SocialMessagesScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyWidth();
}

QCoro::Task<> SocialMessagesScreen::linkContact()
{
    const ChatRecord open = m_state->activeConversation();
    if (!open)
        co_return;
    // From the search to the link's answer: a second press opens no second search.
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"link", chatRecordId(open)));
    if (!flow)
        co_return;
    // The screen can be destroyed while the dialog is open, and this pointer then becomes null.
    QPointer<SocialMessagesScreen> self(this);
    QCoro::Task<std::optional<QJsonObject>> shown = showContactSearch(this, asString(open->value(L("sender_name"))), m_clock);
    const std::optional<QJsonObject> picked = co_await std::move(shown);
    // The order matters: m_state belongs to the screen, so it may be touched only once self is
    // known to be alive. A dialog closed without a choice ends here, and so does a choice made for
    // a conversation that is no longer the open one.
    if (!self || !picked || m_state->activeConversation() != open)
        co_return;
    QCoro::Task<> link = m_state->linkContact(*picked);
    co_await std::move(link);
}

QCoro::Task<> SocialMessagesScreen::unlinkContact()
{
    const ChatRecord open = m_state->activeConversation();
    if (!open)
        co_return;
    // The key joins the action and the record's id, so a second unlink of this conversation is
    // held back until the first has ended, while linking has a key of its own.
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"unlink", chatRecordId(open)));
    if (!flow)
        co_return;
    QPointer<SocialMessagesScreen> self(this);
    ConfirmOptions options;
    options.title = i18n::tr(L("social.unlinkContact"));
    QCoro::Task<bool> asked = showAppConfirm(this, i18n::tr(L("social.unlinkConfirm")), i18n::tr(L("common.confirm")),
                                             i18n::tr(L("common.cancel")), options);
    const bool yes = co_await std::move(asked);
    // As in linkContact(), the screen is checked before its state is read. The state's unlink call
    // takes no conversation, so the one the user was asked about must still be open.
    if (!self || !yes || m_state->activeConversation() != open)
        co_return;
    QCoro::Task<> unlink = m_state->unlinkContact();
    co_await std::move(unlink);
}

}  // namespace orvo
