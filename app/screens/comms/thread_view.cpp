/*
 * Shows one e-mail thread: a header with the subject and its actions above a stack that holds
 * either the load state or the message cards. The view keeps no thread data beyond the subject
 * label; its ThreadViewState loads the messages, and each changed() signal leads to render(),
 * which picks the stack page and sets the rows again. Presses start coroutines through spawn().
 * The two that wait for a dialog, reply() and linkContact(), check that the view still exists
 * before they touch it again.
 */
#include "screens/comms/thread_view.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/comms/compose_sheet.h"
#include "screens/comms/compose_state.h"
#include "screens/comms/email_message_card.h"
#include "screens/comms/thread_view_state.h"
#include "theme/icons.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/pickers/pickers.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/spinner.h"
#include "widgets/views/flow_trigger.h"
#include "widgets/views/snack_bar.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

// Defined after the includes, so that so short a macro cannot rewrite names inside the headers.
#define L QStringLiteral

namespace orvo {

namespace {

// Compared with the view's own width, not the window's: at 519 the reply button drops its label,
// at 520 it has it.
constexpr int kCompactWidth = 520;

// The button carries an icon and no text, so the caller has to give it a tooltip and an accessible
// name; relabel() does that.
QToolButton* headerButton(const QString& name, const QString& icon, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icons::icon(icon, Token::muted));
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

}  // namespace

ThreadView::ThreadView(const EmailThread& thread, SendersSource senders, QWidget* parent)
    : QWidget(parent), m_state(new ThreadViewState(thread, std::move(senders), this))
{
    setObjectName(L("threadView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* head = new QHBoxLayout;
    head->setContentsMargins(16, 10, 12, 10);
    head->setSpacing(6);
    m_subject = new ElidedLabel(thread.subject.isEmpty() ? L("—") : thread.subject, this);
    m_subject->setObjectName(L("threadTitle"));
    m_subject->setFont(ui::sizedFont(m_subject->font(), 16, QFont::DemiBold));
    head->addWidget(m_subject, 1);
    m_reprocess = headerButton(L("reprocessAi"), L("auto_awesome"), this);
    head->addWidget(m_reprocess);
    m_link = headerButton(L("linkContact"), L("person_add"), this);
    head->addWidget(m_link);
    m_reply = new QPushButton(this);
    m_reply->setObjectName(L("replyButton"));
    m_reply->setIcon(icons::icon(L("reply"), QColor(kOnAccentRgb)));
    // Inside a QDialog an auto-default button could be pressed by Enter from another field.
    m_reply->setAutoDefault(false);
    head->addWidget(m_reply);
    column->addLayout(head);
    column->addWidget(ui::horizontalDivider(this));

    auto* body = new QWidget(this);
    m_stack = new QStackedLayout(body);
    m_loadState = new LoadStateView(body);
    m_loadState->spinner()->setObjectName(L("threadSpinner"));
    m_stack->addWidget(m_loadState);
    m_list = new CardList(body);
    m_list->setObjectName(L("messageList"));
    m_stack->addWidget(m_list);
    column->addWidget(body, 1);

    onPress(m_reprocess, [this] { spawn(m_state->reprocessAi()); });
    bindToFlow(m_state->flows(), ThreadViewState::kReprocess, m_reprocess);
    onPress(m_link, [this] { spawn(linkContact()); });
    onPress(m_reply, [this] { spawn(reply()); });
    connect(m_loadState, &LoadStateView::retryClicked, m_state, [this] { spawn(m_state->load()); });
    connect(m_state, &ThreadViewState::changed, this, &ThreadView::render);
    // A hidden view drops the message instead of showing it later.
    connect(m_state, &ThreadViewState::message, this, [this](const QString& text) {
        if (isVisible())
            showSnackBar(this, text);
    });
    // relabel() reaches only the header, so the cards are built again to take up the new language.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        relabel();
        m_list->rebuildViews();
    });
    // Labels and the first page are set before the load starts, so the view is complete even while
    // no changed() has come yet.
    relabel();
    render();
    spawn(m_state->load());
}

void ThreadView::relabel()
{
    m_reprocess->setToolTip(i18n::tr(L("email.reprocessAi")));
    m_reprocess->setAccessibleName(m_reprocess->toolTip());
    m_link->setToolTip(i18n::tr(L("act.linkContact")));
    m_link->setAccessibleName(m_link->toolTip());
    placeReplyLabel();
}

void ThreadView::placeReplyLabel()
{
    // In a narrow window the subject keeps its room: the button shows its icon alone.
    ui::nameButton(m_reply, i18n::tr(L("email.reply")), width() < kCompactWidth);
}

void ThreadView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeReplyLabel();
}

// Loading wins over an error, and an error over the list, so a retry replaces the old error with
// the loading display as soon as the state reports it.
void ThreadView::render()
{
    // Set before the early returns below, so the button follows the state during loading and after
    // a failure too.
    m_reprocess->setVisible(m_state->lastInbound() != nullptr);
    if (m_state->loading()) {
        m_loadState->showLoading();
        m_stack->setCurrentWidget(m_loadState);
        return;
    }
    if (m_state->error()) {
        m_loadState->showError(*m_state->error());
        m_stack->setCurrentWidget(m_loadState);
        return;
    }
    m_stack->setCurrentWidget(m_list);
    QPointer<ThreadViewState> state(m_state);
    m_list->setRows(int(m_state->messages().size()), [state](int index, QWidget* parent) -> QWidget* {
        const EmailMessage& message = state->messages().at(index);
        const qint64 id = message.id;
        // The cards stand apart, with room around them.
        auto* holder = new QWidget(parent);
        auto* box = new QVBoxLayout(holder);
        box->setContentsMargins(12, 6, 12, 6);
        // The callback keeps the message id, not the reference, because a reload may replace the
        // list while the card is still there.
        box->addWidget(emailMessageCard(message, [state, id](int attachment) {
            if (state)
                spawn(state->downloadAttachment(id, attachment));
        }, holder));
        return holder;
    });
}

// Without a sender account the sheet never opens. Closing it without sending gives no value, and
// then nothing reloads.
QCoro::Task<> ThreadView::reply()
{
    const QList<EmailAccount> senders = m_state->senders();
    if (senders.isEmpty()) {
        showSnackBar(this, i18n::tr(L("email.noAccounts")));
        co_return;
    }
    const email_text::ReplyPrefill prefill = m_state->replyPrefill();
    ComposeInput input{senders, prefill.accountId, prefill.to, prefill.subject, prefill.inReplyTo,
                       prefill.threadId};
    // The view can be destroyed while the sheet is open; the pointer then turns null and the
    // coroutine ends without using members.
    QPointer<ThreadView> self(this);
    QCoro::Task<std::optional<QJsonObject>> shown = openComposeSheet(this, std::move(input));
    const std::optional<QJsonObject> sent = co_await std::move(shown);
    if (!self || !sent)
        co_return;
    // The reload tells the inbox in turn (the two-pane layout refreshes its list and counters).
    spawn(m_state->load());
    // Emitted without waiting for the reload, so a listener cannot count on the new messages being
    // loaded yet.
    Q_EMIT replied();
}

QCoro::Task<> ThreadView::linkContact()
{
    QPointer<ThreadView> self(this);
    QCoro::Task<std::optional<PickedContact>> picking = pickContact(this);
    const std::optional<PickedContact> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    QCoro::Task<> linking = m_state->linkContact(picked->contactId, picked->name);
    // Nothing of the view is used after this wait, so a second check of the pointer is not needed.
    co_await std::move(linking);
}

}  // namespace orvo
