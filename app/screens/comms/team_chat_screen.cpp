/*
 * Builds the chat page once in the constructor and then keeps it in step with TeamChatState, which
 * holds the data. Signals of the state call the show methods, and these read the state afresh and
 * fill their widgets. What the user does goes the other way, as calls on the state, with
 * coroutines started through spawn. Stacked layouts choose between loading and content, between
 * the two lists, and between the placeholder and the open conversation, while arrange() decides
 * from the window's width which cards show. The state is started last, once its callbacks, its
 * connections and the first fill are in place.
 */
#include "screens/comms/team_chat_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/comms/team_chat_composer.h"
#include "screens/comms/team_chat_conversation_list.h"
#include "screens/comms/team_chat_dialogs.h"
#include "screens/comms/team_chat_info_sheet.h"
#include "screens/comms/team_chat_info_state.h"
#include "screens/comms/team_chat_share_modal.h"
#include "screens/comms/team_chat_pane.h"
#include "screens/comms/team_chat_people_list.h"
#include "screens/comms/team_chat_state.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/back_button.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/segmented_switch.h"
#include "widgets/views/snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

QWidget* card(const char* objectName, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setProperty("surface", QStringLiteral("card"));
    // Has the style paint the widget's background, so that a style rule matching the "surface"
    // property can fill the whole card.
    box->setAttribute(Qt::WA_StyledBackground);
    return box;
}

// Used for the header's info button and the one in the narrow bar. Both start hidden, and
// arrange() later shows the one that fits the layout.
QToolButton* infoButton(const char* objectName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setIcon(icons::icon(QStringLiteral("info_outline"), Token::text));
    button->setIconSize(QSize(22, 22));
    button->hide();
    return button;
}

}  // namespace

// The state is a child of the page, so callbacks owned by the page's widgets may capture it as a
// plain pointer. Callbacks that can run later or from elsewhere use a QPointer instead.
TeamChatScreen::TeamChatScreen(QWidget* parent, realtime::Clock* clock)
    : QWidget(parent), m_state(new TeamChatState(this, clock))
{
    setObjectName(QStringLiteral("teamChatScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 16);
    outer->setSpacing(12);

    // The header: the title, then the page's buttons.
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    m_title = ui::plainLabel(QString(), this);
    m_title->setObjectName(QStringLiteral("pageTitle"));
    m_title->setProperty("textStyle", QStringLiteral("appBarTitle"));
    header->addWidget(m_title, 1);
    m_infoButton = infoButton("chatInfo", this);
    // The action is looked up at the click, so setHeaderActions() can replace it without
    // connecting again.
    connect(m_infoButton, &QToolButton::clicked, this, [this] {
        if (m_info)
            m_info();
    });
    header->addWidget(m_infoButton);
    m_newGroup = new QPushButton(this);
    m_newGroup->setObjectName(QStringLiteral("chatNewGroup"));
    m_newGroup->setProperty("variant", QStringLiteral("outlined"));
    m_newGroup->setIcon(icons::icon(QStringLiteral("group_add"), Token::accent));
    m_newGroup->hide();
    connect(m_newGroup, &QPushButton::clicked, this, [this] {
        if (m_newGroupAction)
            m_newGroupAction();
    });
    header->addWidget(m_newGroup);
    m_newDm = new QPushButton(this);
    m_newDm->setObjectName(QStringLiteral("chatNewDm"));
    m_newDm->setIcon(icons::icon(QStringLiteral("chat"), QColor(kOnAccentRgb)));
    m_newDm->hide();
    connect(m_newDm, &QPushButton::clicked, this, [this] {
        if (m_newDmAction)
            m_newDmAction();
    });
    header->addWidget(m_newDm);
    outer->addLayout(header);

    // Two pages share the space under the header: the load state and the panes. showBody() picks
    // one.
    m_body = new QStackedLayout;
    m_loadState = new LoadStateView(this);
    m_loadState->setObjectName(QStringLiteral("chatLoadState"));
    connect(m_loadState, &LoadStateView::retryClicked, this, [this] { spawn(m_state->loadConversations()); });
    m_body->addWidget(m_loadState);
    m_panes = new QWidget(this);
    m_panes->setObjectName(QStringLiteral("chatPanes"));
    auto* panes = new QHBoxLayout(m_panes);
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(kGap);
    m_body->addWidget(m_panes);
    outer->addLayout(m_body, 1);

    // The column: the search, the tabs and the list of the tab.
    m_listCard = card("chatListCard", m_panes);
    auto* column = new QVBoxLayout(m_listCard);
    column->setContentsMargins(0, 12, 0, 4);
    column->setSpacing(10);
    m_search = new QLineEdit(m_listCard);
    m_search->setObjectName(QStringLiteral("chatSearch"));
    m_search->setProperty("variant", QStringLiteral("search"));
    m_search->setClearButtonEnabled(true);
    m_search->addAction(icons::icon(QStringLiteral("search"), Token::muted), QLineEdit::LeadingPosition);
    // The field filters nothing itself. The state takes the text, and its searchChanged rebuilds
    // both lists.
    connect(m_search, &QLineEdit::textChanged, m_state, &TeamChatState::setSearch);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(12, 0, 12, 0);
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);
    // The two empty strings fix the number of segments; relabel() puts the words in, now and at
    // each language change.
    m_tabs = new SegmentedSwitch({QString(), QString()}, m_listCard);
    m_tabs->setObjectName(QStringLiteral("chatTabs"));
    m_tabs->setFillsWidth(true);
    connect(m_tabs, &SegmentedSwitch::currentChanged, m_state, &TeamChatState::setTab);
    auto* tabsRow = new QHBoxLayout;
    tabsRow->setContentsMargins(12, 0, 12, 0);
    tabsRow->addWidget(m_tabs);
    column->addLayout(tabsRow);
    // The order of the pages is the tab number: conversations are 0 and people are 1, as showTab()
    // expects.
    m_tabStack = new QStackedLayout;
    // A local copy of the pointer lets the lambdas below capture the state alone instead of the
    // whole page.
    TeamChatState* state = m_state;
    m_conversations = new ConversationList([state](const ChatRecord& conversation) { state->select(conversation); }, m_listCard);
    m_tabStack->addWidget(m_conversations);
    m_people = new PeopleList([state](qint64 userId) { spawn(state->startDm(userId)); }, m_listCard);
    m_tabStack->addWidget(m_people);
    column->addLayout(m_tabStack, 1);
    panes->addWidget(m_listCard);

    // The conversation: on narrow windows under a bar of its own, else beside the column.
    m_paneCard = card("chatPaneCard", m_panes);
    auto* paneColumn = new QVBoxLayout(m_paneCard);
    paneColumn->setContentsMargins(0, 0, 0, 0);
    paneColumn->setSpacing(0);
    m_narrowBar = new QWidget(m_paneCard);
    m_narrowBar->setObjectName(QStringLiteral("chatNarrowBar"));
    auto* bar = new QHBoxLayout(m_narrowBar);
    bar->setContentsMargins(6, 6, 6, 6);
    bar->setSpacing(6);
    m_back = new BackButton(m_narrowBar);
    m_back->setObjectName(QStringLiteral("chatBack"));
    connect(m_back, &BackButton::backRequested, m_state, &TeamChatState::closeConversation);
    bar->addWidget(m_back);
    m_narrowTitle = new ElidedLabel(QString(), m_narrowBar);
    m_narrowTitle->setObjectName(QStringLiteral("chatNarrowTitle"));
    m_narrowTitle->setFont(ui::sizedFont(m_narrowTitle->font(), 15, QFont::DemiBold));
    bar->addWidget(m_narrowTitle, 1);
    m_narrowInfo = infoButton("chatNarrowInfo", m_narrowBar);
    connect(m_narrowInfo, &QToolButton::clicked, this, [this] {
        if (m_info)
            m_info();
    });
    bar->addWidget(m_narrowInfo);
    paneColumn->addWidget(m_narrowBar);
    m_narrowDivider = ui::horizontalDivider(m_paneCard);
    paneColumn->addWidget(m_narrowDivider);
    m_paneStack = new QStackedLayout;
    m_placeholder = ui::plainLabel(QString(), m_paneCard);
    m_placeholder->setObjectName(QStringLiteral("chatSelectConversation"));
    m_placeholder->setProperty("tone", QStringLiteral("muted"));
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setWordWrap(true);
    m_paneStack->addWidget(m_placeholder);
    m_pane = new ChatPane(m_paneCard);
    m_paneStack->addWidget(m_pane);
    paneColumn->addLayout(m_paneStack, 1);
    // The pane card alone has a stretch factor, so beside the fixed 300 of the column it takes the
    // rest: in a row 1000 wide with a gap of 14 that is 686.
    panes->addWidget(m_paneCard, 1);

    // The pane reports what the user asked for and the state carries it out. Operations that may
    // wait are coroutines and go through spawn; the plain ones are called directly.
    ChatPaneActions actions;
    actions.send = [state] { spawn(state->send()); };
    actions.attach = [state] { spawn(state->attachFiles()); };
    actions.shareContacts = [state] { spawn(state->shareContacts()); };
    actions.paste = [state] { spawn(state->pasteImage()); };
    actions.messageMenu = [state](const ChatRecord& message) { spawn(state->messageMenu(message)); };
    actions.react = [state](const ChatRecord& message, const QString& emoji) { spawn(state->toggleReaction(message, emoji)); };
    actions.cancelCompose = [state] { state->cancelCompose(); };
    actions.removeAttachment = [state](const ChatRecord& attachment) { state->removeAttachment(attachment); };
    actions.removeContact = [state](const ChatRecord& contact) { state->removeContact(contact); };
    m_pane->setActions(std::move(actions));
    // The questions of the composing operations are this page's dialogs.
    TeamChatPrompts prompts;
    // The menu is given just whether the message is the user's own, so the record is left unnamed
    // here.
    prompts.messageMenu = [this](ChatRecord, bool own) { return showChatMessageMenu(this, own); };
    prompts.pickColleague = [this](ChatRecords users) {
        return showChatColleaguePicker(this, i18n::tr(QStringLiteral("act.newDm")), std::move(users), true);
    };
    prompts.newGroup = [this](ChatRecords users) { return showNewChatGroupDialog(this, std::move(users)); };
    prompts.shareContacts = [this](ChatRecords picked) { return showShareContacts(this, std::move(picked)); };
    m_state->setPrompts(std::move(prompts));
    m_pane->setMyUserId(TeamChatState::ownUserId());
    // The id given above is a snapshot. A change of AppState may bring another one, so it is read
    // again each time.
    connect(&AppState::instance(), &AppState::changed, this, [this] { m_pane->setMyUserId(TeamChatState::ownUserId()); });
    connect(m_pane->composer(), &ChatComposer::composerEdited, m_state, &TeamChatState::setComposer);
    connect(m_pane, &ChatPane::scrolled, m_state, &TeamChatState::onScroll);
    // Gives no position when the pane is gone or no message is built. An empty list would
    // otherwise report 0 of 0, which looks the same as being scrolled to the very end.
    m_state->setScrollReader([pane = QPointer<ChatPane>(m_pane)]() -> std::optional<TeamChatState::ScrollPosition> {
        if (!pane || pane->messageList()->builtCount() == 0)
            return std::nullopt;
        const QScrollBar* scroll = pane->messageList()->verticalScrollBar();
        return TeamChatState::ScrollPosition{scroll->value(), scroll->maximum()};
    });
    // Hidden in the tray or minimised, the window shows the user nothing: what comes in then
    // stays unread until it is shown again.
    m_state->setReading([self = QPointer<TeamChatScreen>(this)] {
        // Qt still counts a minimised window as visible, so isVisible() covers the tray and a
        // hidden page, and the minimised state needs its own test.
        return self && self->isVisible() && !self->window()->isMinimized();
    });

    connect(m_state, &TeamChatState::loadStateChanged, this, &TeamChatScreen::showBody);
    connect(m_state, &TeamChatState::conversationsChanged, this, &TeamChatScreen::showConversations);
    connect(m_state, &TeamChatState::usersChanged, this, &TeamChatScreen::showPeople);
    connect(m_state, &TeamChatState::searchChanged, this, [this] {
        // One search text serves both tabs, so the hidden list is rebuilt too and is right when
        // the user switches to it.
        showConversations();
        showPeople();
    });
    connect(m_state, &TeamChatState::tabChanged, this, &TeamChatScreen::showTab);
    connect(m_state, &TeamChatState::activeChanged, this, &TeamChatScreen::showActive);
    // A conversation opened (a row clicked, a direct chat started): what is typed next goes to it.
    connect(m_state, &TeamChatState::activeChanged, this, [this] {
        // Slots run in the order they were connected, so showActive() has already brought the pane
        // forward when the field takes the focus. When a conversation closes, the focus is left
        // alone.
        if (m_state->activeConversation())
            m_pane->composer()->field()->setFocus(Qt::OtherFocusReason);
    });
    connect(m_state, &TeamChatState::messagesReplaced, m_pane, [this](bool toEnd) { m_pane->setMessages(m_state->messages(), toEnd); });
    // The signal carries just a count or an index. The pane is handed the full list each time,
    // together with the part of it that changed.
    connect(m_state, &TeamChatState::messagesPrepended, m_pane, [this](int count) { m_pane->prependMessages(m_state->messages(), count); });
    connect(m_state, &TeamChatState::messageChanged, m_pane, [this](int index) { m_pane->replaceMessage(m_state->messages(), index); });
    connect(m_state, &TeamChatState::loadingOlderChanged, m_pane, [this] { m_pane->setLoadingOlder(m_state->loadingOlder()); });
    connect(m_state, &TeamChatState::composeChanged, this, &TeamChatScreen::showCompose);
    connect(m_state, &TeamChatState::composerChanged, m_pane, [this] { m_pane->composer()->setComposer(m_state->composer()); });
    connect(m_state, &TeamChatState::typingChanged, m_pane, [this] { m_pane->composer()->setTypingText(m_state->typingText()); });
    connect(m_state, &TeamChatState::message, this, [this](const QString& text) { showSnackBar(this, text); });
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &TeamChatScreen::relabel);

    // Must come before relabel() or be followed by it: fitHeader() names the buttons from their
    // tool tips, and those are still empty at this point.
    setHeaderActions([this] { spawn(showInfo()); }, [state] { spawn(state->newGroup()); }, [state] { spawn(state->newDm()); });
    relabel();
    // The signals report later changes only, so each part is filled once by hand from the state as
    // it stands.
    showBody();
    showConversations();
    showPeople();
    showTab();
    showActive();
    showCompose();
    // Last, so that whatever the state emits from here on meets connected and filled widgets.
    m_state->start();
}

TeamChatScreen::~TeamChatScreen()
{
    // m_window is a QPointer and is null when the window was destroyed first.
    if (m_window)
        m_window->removeEventFilter(this);
}

// An empty function hides its button. The group and direct chat buttons depend on their action
// alone, while the info button also needs an open conversation and the right layout, so it is left
// to arrange(), reached through showActive().
void TeamChatScreen::setHeaderActions(std::function<void()> info, std::function<void()> newGroup, std::function<void()> newDm)
{
    m_info = std::move(info);
    m_newGroupAction = std::move(newGroup);
    m_newDmAction = std::move(newDm);
    m_newGroup->setVisible(bool(m_newGroupAction));
    m_newDm->setVisible(bool(m_newDmAction));
    showActive();
    fitHeader();
}

// Sets the page's fixed texts, at construction and whenever the language changes. The order
// counts: the narrow info button copies the header button's tool tip, the search field's
// accessible name copies its placeholder, and fitHeader() reads the new tool tips at the end.
void TeamChatScreen::relabel()
{
    m_title->setText(i18n::tr(QStringLiteral("nav.comms.team_chat")));
    m_infoButton->setToolTip(i18n::tr(QStringLiteral("chat.info")));
    m_narrowInfo->setToolTip(m_infoButton->toolTip());
    for (QToolButton* button : {m_infoButton, m_narrowInfo})
        button->setAccessibleName(button->toolTip());
    m_newGroup->setToolTip(i18n::tr(QStringLiteral("chat.newGroup")));
    m_newDm->setToolTip(i18n::tr(QStringLiteral("act.newDm")));
    m_search->setPlaceholderText(i18n::tr(QStringLiteral("chat.searchHint")));
    m_search->setAccessibleName(m_search->placeholderText());
    m_tabs->setLabels({i18n::tr(QStringLiteral("chat.chats")), i18n::tr(QStringLiteral("chat.people"))});
    m_placeholder->setText(i18n::tr(QStringLiteral("chat.selectConversation")));
    fitHeader();
}

void TeamChatScreen::fitHeader()
{
    // Labels while the window has room for them, else the icons alone (the labels as tool tips).
    const bool compact = !m_twoPane;
    // The tool tip is where the full label is kept, so the text can come back when the window
    // grows wide again.
    ui::nameButton(m_newGroup, m_newGroup->toolTip(), compact);
    ui::nameButton(m_newDm, m_newDm->toolTip(), compact);
}

// The page's window is looked up here because it may not be in its final window while being
// constructed. The page also counts as visible by now, which the reading test given to the state
// asks for.
void TeamChatScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followWindow();
    spawn(m_state->markRead());
}

// Moves the event filter when the page has landed in another window since it was last shown, so
// the old window no longer drives this layout. A page without a parent is its own window and
// watches itself. The layout is worked out again even when the window is the same, since it may
// have been resized while the page was hidden.
void TeamChatScreen::followWindow()
{
    QWidget* top = window();
    if (top != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = top;
        if (top)
            top->installEventFilter(this);
    }
    arrange();
}

// Watches the window and not the page, because the choice between one and two panes rests on the
// window's width. Nothing is swallowed: the event goes on to the base class and then to the
// window.
bool TeamChatScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        arrange();
    // The window came back from the tray or from being minimised: the open conversation is read.
    if (watched == m_window && (event->type() == QEvent::Show || event->type() == QEvent::WindowStateChange))
        QMetaObject::invokeMethod(m_state, [state = QPointer<TeamChatState>(m_state)] {
            // Runs from the event loop, after the window has finished handling the event, and by
            // then the state may be gone. A window state change also arrives when the window is
            // being minimised, so the event type alone does not say that the user is back.
            if (state)
                spawn(state->markRead());
        }, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

// Works out what is visible from two facts, the window's width and whether a conversation is open.
// It can be called at any time and as often as needed. At 920 both cards show; at 919 with nothing
// open there is just the list, and with a conversation open just the pane.
void TeamChatScreen::arrange()
{
    // Until the first showEvent() there is no watched window, and the constructor already gets
    // here through showActive().
    const int width = m_window ? m_window->width() : window()->width();
    const bool twoPane = width >= kTwoPaneWidth;
    const bool changed = twoPane != m_twoPane;
    m_twoPane = twoPane;
    const bool open = bool(m_state->activeConversation());
    if (twoPane) {
        // A fixed width sets both the minimum and the maximum. The narrow branch has to lift both,
        // or the list would stay 300 wide when it has the row to itself.
        m_listCard->setFixedWidth(kColumnWidth);
        m_listCard->show();
        m_paneCard->show();
    } else {
        m_listCard->setMinimumWidth(0);
        m_listCard->setMaximumWidth(QWIDGETSIZE_MAX);
        m_listCard->setVisible(!open);
        m_paneCard->setVisible(open);
    }
    m_narrowBar->setVisible(!twoPane);
    m_narrowDivider->setVisible(!twoPane);
    // At most one of the two info buttons shows. The narrow one needs no test for an open
    // conversation: it sits inside the pane card, which is hidden in a narrow window while nothing
    // is open.
    m_infoButton->setVisible(twoPane && open && m_info);
    m_narrowInfo->setVisible(!twoPane && m_info);
    // Resize events come in quick succession while a window is dragged, and the header's labels
    // depend on the mode alone, so they are redone just when it flips.
    if (changed)
        fitHeader();
}

// Loading comes before an error, so a retry shows the progress and not the old message. With
// neither, the panes show, even if there are no conversations yet.
void TeamChatScreen::showBody()
{
    if (m_state->loading()) {
        m_loadState->showLoading();
        m_body->setCurrentWidget(m_loadState);
    } else if (const std::optional<QString>& error = m_state->error()) {
        m_loadState->showError(*error);
        m_body->setCurrentWidget(m_loadState);
    } else {
        m_body->setCurrentWidget(m_panes);
    }
}

void TeamChatScreen::showConversations()
{
    // The selected id goes along because the rows are handed over anew and the list must know
    // which one is open. The bar's title is refreshed too, as a reload may bring another name for
    // the open conversation; clearing it is left to showActive().
    m_conversations->setConversations(m_state->filteredConversations(), m_state->selectedId());
    if (const ChatRecord& open = m_state->activeConversation())
        m_narrowTitle->setFullText(chatConversationTitle(*open));
}

void TeamChatScreen::showPeople()
{
    m_people->setUsers(m_state->filteredUsers());
}

void TeamChatScreen::showTab()
{
    // The switch reports changes to setTab(). Without the blocker, showing the state's tab could
    // send it straight back to the state.
    const QSignalBlocker block(m_tabs);
    m_tabs->setCurrentIndex(m_state->tab());
    // Any value other than 1 shows the conversations.
    m_tabStack->setCurrentIndex(m_state->tab() == 1 ? 1 : 0);
}

void TeamChatScreen::showActive()
{
    const ChatRecord& open = m_state->activeConversation();
    // The two branches are different widget classes, so one is cast to give the expression a
    // common type.
    m_paneStack->setCurrentWidget(open ? static_cast<QWidget*>(m_pane) : m_placeholder);
    m_narrowTitle->setFullText(open ? chatConversationTitle(*open) : QString());
    // Who is typing belongs to one conversation, so the line is read again when another opens.
    m_pane->composer()->setTypingText(m_state->typingText());
    // In a narrow window, opening or closing a conversation swaps the visible card even though the
    // width has not changed.
    arrange();
}

// Copies everything around the text field: the reply or edit target, what is waiting to be sent
// and the busy flags. The text itself goes its own way, through composerChanged, so a change here
// does not touch what is being typed.
void TeamChatScreen::showCompose()
{
    ChatComposer* composer = m_pane->composer();
    composer->setTargets(m_state->replyTo(), m_state->editing());
    composer->setPending(m_state->pendingAttachments(), m_state->pendingContacts());
    composer->setBusy(m_state->sending(), m_state->uploading());
}

QCoro::Task<> TeamChatScreen::showInfo()
{
    // A copy of the handle, not a reference into the state: the user may switch or close the
    // conversation while this coroutine waits, and the sheet still needs its record.
    const ChatRecord open = m_state->activeConversation();
    if (!open)
        co_return;
    // The page can be destroyed while the sheet is open. After the wait, self must be tested
    // before any member is used.
    QPointer<TeamChatScreen> self(this);
    TeamChatState* state = m_state;
    ModalBuilder builder = [open, state](ModalLayer&) -> QWidget* {
        auto* info = new ConversationInfoState(open, state->users());
        // The state is the context of both connections, so they end with it even if the sheet
        // lives longer. This one reloads the list behind the sheet while the sheet is still open.
        QObject::connect(info, &ConversationInfoState::updated, state, [state] { spawn(state->loadConversations(true)); });
        // After the sheet has closed: the conversation left goes from the page.
        QObject::connect(info, &ConversationInfoState::left, state, [state] { state->closeConversation(); }, Qt::QueuedConnection);
        return new ConversationInfoSheet(info);
    };
    auto shown = showAppModalAny(this, std::move(builder), {});
    co_await std::move(shown);
    // However the sheet closed, the list shows what it changed (a pin, the members, a group left).
    if (self)
        spawn(m_state->loadConversations(true));
}

}  // namespace orvo
