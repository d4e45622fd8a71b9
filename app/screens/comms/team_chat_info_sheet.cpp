/*
 * Builds the info panel of one conversation and keeps it in step with the state object it owns.
 * The widgets are made once in the constructor; after that each changed signal of the state
 * refreshes the count, the switches and the visible parts and rebuilds the member rows. User
 * actions run the other way, as coroutines started on the state, whose signals bring the result
 * back. Adding a member and leaving first wait for a dialog, so they hold a flow ticket and check
 * that the sheet still exists before they go on.
 */
#include "screens/comms/team_chat_info_sheet.h"

#include "i18n/counts.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/comms/team_chat_dialogs.h"
#include "screens/comms/team_chat_info_state.h"
#include "screens/comms/team_chat_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/flow_guard.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/code_pills.h"
#include "widgets/views/flow_trigger.h"
#include "widgets/views/initials_avatar.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orvo {

namespace {

constexpr int kMemberListHeight = 260;

}  // namespace

ConversationInfoSheet::ConversationInfoSheet(ConversationInfoState* state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("chatInfoSheet"));
    // As a child object the state is destroyed with the sheet, which lets the handlers below
    // capture it as a plain pointer.
    m_state->setParent(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 18);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new InitialsAvatar(m_state->title(), this), 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* title = new ElidedLabel(m_state->title(), this);
    title->setObjectName(QStringLiteral("chatInfoTitle"));
    title->setFont(ui::sizedFont(title->font(), 16, QFont::Bold));
    names->addWidget(title);
    m_count = ui::plainLabel(QString(), this);
    m_count->setObjectName(QStringLiteral("chatInfoCount"));
    m_count->setProperty("tone", QStringLiteral("muted"));
    names->addWidget(m_count);
    header->addLayout(names, 1);
    column->addLayout(header);

    m_mute = new QCheckBox(i18n::tr(QStringLiteral("chat.mute")), this);
    m_mute->setObjectName(QStringLiteral("chatInfoMute"));
    column->addWidget(m_mute);
    m_pin = new QCheckBox(i18n::tr(QStringLiteral("chat.pin")), this);
    m_pin->setObjectName(QStringLiteral("chatInfoPin"));
    column->addWidget(m_pin);
    ConversationInfoState* info = m_state;
    // Toggles made by the user arrive here; showState() blocks the signals while it sets the boxes
    // itself.
    connect(m_mute, &QCheckBox::toggled, this, [info](bool on) { spawn(info->setMuted(on)); });
    connect(m_pin, &QCheckBox::toggled, this, [info](bool on) { spawn(info->setPinned(on)); });

    // Everything that only a group has sits under this one widget, so showState() hides it with a
    // single call.
    m_group = new QWidget(this);
    m_group->setObjectName(QStringLiteral("chatInfoGroup"));
    auto* group = new QVBoxLayout(m_group);
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(8);
    group->addWidget(ui::horizontalDivider(m_group));
    // The heading and the add button share a line while it is wide enough for both.
    auto* headingRow = new QWidget(m_group);
    auto* heading = new FlowLayout(headingRow, 16, 4);
    heading->setContentsMargins(0, 0, 0, 0);
    auto* membersTitle = ui::plainLabel(i18n::tr(QStringLiteral("chat.members")), headingRow);
    membersTitle->setFont(ui::sizedFont(membersTitle->font(), 14, QFont::DemiBold));
    heading->addWidget(membersTitle);
    m_add = ui::textButton(i18n::tr(QStringLiteral("chat.addMember")), QStringLiteral("chatInfoAdd"), headingRow);
    m_add->setIcon(icons::icon(QStringLiteral("person_add"), Token::accent));
    onPress(m_add, [this] { spawn(addMember()); });
    // The key is the one addMember() begins its ticket with; it ties the button to that running
    // flow, so both places must change together. The leave button and "ask-leave" are paired in
    // the same way.
    bindToFlow(m_state->flows(), FlowGuard::key(u"pick-member"), m_add);
    heading->addWidget(m_add);
    group->addWidget(headingRow);
    m_members = new QWidget;
    m_members->setObjectName(QStringLiteral("chatInfoMembers"));
    m_memberRows = new QVBoxLayout(m_members);
    m_memberRows->setContentsMargins(0, 0, 0, 0);
    m_memberRows->setSpacing(2);
    m_scroll = ui::plainScrollArea(m_members, m_group);
    group->addWidget(m_scroll);
    m_leave = new QPushButton(i18n::tr(QStringLiteral("chat.leave")), m_group);
    m_leave->setObjectName(QStringLiteral("chatInfoLeave"));
    m_leave->setProperty("variant", QStringLiteral("outlined"));
    m_leave->setProperty("tone", QStringLiteral("danger"));
    m_leave->setIcon(icons::icon(QStringLiteral("logout"), QColor(kErrorRgb)));
    onPress(m_leave, [this] { spawn(leave()); });
    bindToFlow(m_state->flows(), FlowGuard::key(u"ask-leave"), m_leave);
    group->addWidget(m_leave, 0, Qt::AlignLeft);
    column->addWidget(m_group);
    // Takes up the spare height, so the switches stay at the top when the group part is hidden.
    column->addStretch(1);

    connect(m_state, &ConversationInfoState::changed, this, &ConversationInfoSheet::showState);
    connect(m_state, &ConversationInfoState::message, this, [this](const QString& text) { showSnackBar(this, text); });
    // The state sends no signal for its initial values, so the first fill is called by hand, after
    // all the widgets it touches exist.
    showState();
    m_mute->setFocus(Qt::OtherFocusReason);
}

// Refreshes the whole sheet from the state and keeps nothing of its own, so it can run at any time
// and any number of times.
void ConversationInfoSheet::showState()
{
    const int count = int(m_state->members().size());
    m_count->setText(i18n::trCount(QStringLiteral("chat.memberCount"), count));
    {
        // Without the blockers a changed check mark would emit toggled and be sent to the server
        // as a new choice. After a refused pin, for example, the state goes back to false and
        // emits changed; unchecking the box here would then start a second request with false.
        const QSignalBlocker muteBlock(m_mute);
        const QSignalBlocker pinBlock(m_pin);
        m_mute->setChecked(m_state->muted());
        m_pin->setChecked(m_state->pinned());
    }
    m_group->setVisible(m_state->isGroup());
    m_add->setVisible(m_state->canManage());
    showMembers();
}

void ConversationInfoSheet::showMembers()
{
    // Read before the rows go, because afterwards it can no longer be told whether the focus was
    // inside the list.
    QWidget* keep = focusToKeep(this);
    const bool focusInList = keep && m_members->isAncestorOf(keep);
    // An item taken from a layout belongs to the caller, hence the delete. The row widget is
    // hidden at once but destroyed only from the event loop, so that a button in it is not
    // destroyed while one of its own handlers may still be running.
    while (QLayoutItem* item = m_memberRows->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    const bool manage = m_state->canManage();
    const qint64 me = TeamChatState::ownUserId();
    for (const QJsonObject& member : m_state->members()) {
        const qint64 userId = asInt(member.value(QStringLiteral("user_id")));
        auto* row = new QWidget(m_members);
        row->setObjectName(QStringLiteral("chatInfoMember"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        line->setSpacing(10);
        const QString name = chatPersonName(member);
        line->addWidget(new InitialsAvatar(name, row));
        auto* text = new QVBoxLayout;
        text->setSpacing(0);
        auto* nameLabel = new ElidedLabel(name, row);
        nameLabel->setObjectName(QStringLiteral("chatInfoMemberName"));
        text->addWidget(nameLabel);
        // Going through a variant also turns a numeric role into text, where a plain string read
        // would give nothing. A member without a role, such as one just added by the state, gets
        // no role line.
        const QString role = member.value(QStringLiteral("role")).toVariant().toString();
        if (!role.isEmpty()) {
            auto* roleLabel = ui::plainLabel(codeLabel(CodeKind::ChatMemberRole, role), row);
            roleLabel->setObjectName(QStringLiteral("chatInfoMemberRole"));
            roleLabel->setProperty("tone", QStringLiteral("muted"));
            roleLabel->setFont(ui::sizedFont(roleLabel->font(), 12));
            text->addWidget(roleLabel);
        }
        line->addLayout(text, 1);
        // The user's own row has no remove button; the way out for the user is the leave button.
        if (manage && userId != me) {
            auto* remove = new QToolButton(row);
            remove->setObjectName(QStringLiteral("chatInfoRemove"));
            remove->setIcon(icons::icon(QStringLiteral("person_remove"), QColor(kErrorRgb)));
            remove->setIconSize(QSize(20, 20));
            remove->setToolTip(i18n::tr(QStringLiteral("chat.removeMember")));
            remove->setAccessibleName(remove->toolTip() + QLatin1Char(' ') + name);
            ConversationInfoState* info = m_state;
            // Captures the state and the id, not the row, since the row may be rebuilt before the
            // answer comes.
            onPress(remove, [info, userId] { spawn(info->removeMember(userId)); });
            // The user id is part of the key, so each member has a separate flow, and a row
            // rebuilt during a removal is bound to that same flow again.
            bindToFlow(info->flows(), FlowGuard::key(u"remove-member", userId), remove);
            line->addWidget(remove);
        }
        m_memberRows->addWidget(row);
    }
    // As high as the rows, up to the limit; beyond it the list scrolls.
    m_scroll->setFixedHeight(std::min(m_members->sizeHint().height(), kMemberListHeight));
    // A removed row took the focus with it: it goes to the list's neighbour, the add button.
    if (focusInList && !m_members->isAncestorOf(focusWidget()))
        ModalLayer::focusAfterRebuild(this, m_add->isVisible() ? static_cast<QWidget*>(m_add) : m_leave);
}

// The ticket is a local of the coroutine, so it lasts across the waits and is given back on every
// way out. Its key differs from the state's "add-member" key, because the state begins a flow of
// its own while this one is still held.
QCoro::Task<> ConversationInfoSheet::addMember()
{
    // From the picker to the server's answer: the button offers no second picker meanwhile.
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"pick-member"));
    if (!flow)
        co_return;
    // A snapshot from before the picker opens. Someone who became a member in the meantime is
    // caught by the state, which checks membership again before it sends.
    const ChatRecords candidates = m_state->candidates();
    if (candidates.isEmpty())
        co_return;
    // The sheet can be destroyed while the dialog is open, so this pointer is tested before any
    // member is used again.
    QPointer<ConversationInfoSheet> self(this);
    QCoro::Task<std::optional<qint64>> asked = showChatColleaguePicker(this, i18n::tr(QStringLiteral("chat.addMember")), candidates, false);
    const std::optional<qint64> picked = co_await std::move(asked);
    if (!self || !picked)
        co_return;
    QCoro::Task<> added = m_state->addMember(*picked);
    co_await std::move(added);
}

// Holds "ask-leave" from the question to the server's answer, while the state holds its own
// "leave" for the request alone. With one shared key the inner begin would meet the flow already
// running, and the state would return false without asking the server.
QCoro::Task<> ConversationInfoSheet::leave()
{
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"ask-leave"));
    if (!flow)
        co_return;
    QPointer<ConversationInfoSheet> self(this);
    QCoro::Task<bool> asked = showAppConfirm(this, i18n::tr(QStringLiteral("chat.leaveConfirm")), i18n::tr(QStringLiteral("common.confirm")),
                                             i18n::tr(QStringLiteral("common.cancel")),
                                             {.title = i18n::tr(QStringLiteral("chat.leave")), .type = ConfirmType::danger});
    const bool yes = co_await std::move(asked);
    if (!self || !yes)
        co_return;
    QCoro::Task<bool> leaving = m_state->leave();
    const bool gone = co_await std::move(leaving);
    // After a refusal the sheet stays open and the state's message signal shows the reason. The
    // pointer is tested again because the sheet may have gone while the request ran.
    if (self && gone)
        closeDialog(this);
}

}  // namespace orvo
