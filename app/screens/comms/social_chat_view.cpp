/*
 * Shows the open social conversation and passes the user's actions on to SocialMessagesState,
 * which owns the data. The constructor builds the fixed frame, connects the state's signals and
 * then draws once. After that each signal redraws only its part: a changed record redraws the head
 * and the contact strip, changed messages go through renderMessages. The strip is thrown away and
 * rebuilt each time, whereas the message list is extended in place when it can be, to keep the
 * reader's scroll position. The reply text lives in the state and is mirrored in both directions.
 */
#include "screens/comms/social_chat_view.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/comms/social_conversation_row.h"
#include "screens/comms/social_message_view.h"
#include "screens/comms/social_messages_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/back_button.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/ui_helpers.h"
#include "widgets/layout/floating_corner.h"
#include "widgets/layout/flow_layout.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/pill.h"
#include "widgets/views/code_pills.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

SocialChatView::SocialChatView(SocialMessagesState* state, bool narrow, QWidget* parent)
    : QWidget(parent), m_state(state), m_narrow(narrow)
{
    setObjectName(L("socialChat"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* head = new QHBoxLayout;
    head->setContentsMargins(12, 10, 8, 10);
    head->setSpacing(10);
    if (narrow) {
        auto* back = new BackButton(this);
        back->setObjectName(L("socialBack"));
        // Going back only tells the state to close the conversation; this view does not remove
        // itself.
        connect(back, &QToolButton::clicked, m_state, &SocialMessagesState::closeConversation);
        head->addWidget(back);
    } else {
        // An empty holder of fixed size: renderHead replaces the picture inside it without moving
        // the head's layout. In the narrow layout it stays null, which is how renderHead knows to
        // draw no picture.
        m_avatarSlot = new QWidget(this);
        m_avatarSlot->setFixedSize(34, 34);
        head->addWidget(m_avatarSlot);
    }
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    m_title = new ElidedLabel(QString(), this);
    m_title->setObjectName(L("socialChatTitle"));
    m_title->setFont(ui::sizedFont(m_title->font(), 15, QFont::DemiBold));
    names->addWidget(m_title);
    m_subtitle = new ElidedLabel(QString(), this);
    m_subtitle->setObjectName(L("socialChatSubtitle"));
    m_subtitle->setProperty("tone", L("muted"));
    m_subtitle->setFont(ui::sizedFont(m_subtitle->font(), 12));
    names->addWidget(m_subtitle);
    head->addLayout(names, 1);
    m_reload = new QToolButton(this);
    m_reload->setObjectName(L("socialChatReload"));
    m_reload->setIcon(icons::icon(L("refresh"), Token::text));
    m_reload->setIconSize(QSize(20, 20));
    m_reload->setAutoRaise(true);
    m_reload->setFocusPolicy(Qt::StrongFocus);
    m_reload->setToolTip(i18n::tr(L("common.retry")));
    m_reload->setAccessibleName(m_reload->toolTip());
    // The reload is a coroutine; spawn starts it without waiting, since a click handler cannot
    // await.
    onPress(m_reload, [this] { spawn(m_state->reloadOpenConversation()); });
    head->addWidget(m_reload);
    column->addLayout(head);

    m_strip = new QWidget(this);
    m_strip->setObjectName(L("socialContactStrip"));
    // Installed empty on the strip; renderStrip fills and clears it.
    new QVBoxLayout(m_strip);
    m_strip->layout()->setContentsMargins(12, 0, 12, 8);
    column->addWidget(m_strip);

    column->addWidget(ui::horizontalDivider(this));
    m_list = new CardList(this);
    m_list->setObjectName(L("socialMessages"));
    m_list->setDividers(false);
    m_list->setOpensAtEnd(true);
    column->addWidget(m_list, 1);
    column->addWidget(ui::horizontalDivider(this));

    auto* composerRow = new QHBoxLayout;
    composerRow->setContentsMargins(12, 8, 12, 10);
    composerRow->setSpacing(8);
    m_composer = new QLineEdit(this);
    m_composer->setObjectName(L("socialComposer"));
    m_composer->setPlaceholderText(i18n::tr(L("chat.typeMessage")));
    m_composer->setAccessibleName(m_composer->placeholderText());
    // Brings back the text the state already holds. It is set before textChanged is connected, so
    // filling the field does not write to the state.
    m_composer->setText(m_state->composerText());
    composerRow->addWidget(m_composer, 1);
    m_send = new QPushButton(this);
    m_send->setObjectName(L("socialSend"));
    m_send->setIcon(icons::icon(L("send"), QColor(kOnAccentRgb)));
    m_send->setToolTip(i18n::tr(L("common.send")));
    m_send->setAccessibleName(m_send->toolTip());
    m_send->setAutoDefault(false);
    composerRow->addWidget(m_send);
    column->addLayout(composerRow);
    floating_corner::keepRowClear(this, composerRow, m_composer);

    connect(m_composer, &QLineEdit::textChanged, m_state, &SocialMessagesState::setComposerText);
    connect(m_composer, &QLineEdit::returnPressed, m_state, [this] { spawn(m_state->send()); });
    onPress(m_send, [this] { spawn(m_state->send()); });
    connect(m_state, &SocialMessagesState::composerChanged, this, [this] {
        // Without the blocker, setText would emit textChanged and send the state's own text
        // straight back to setComposerText.
        const QSignalBlocker block(m_composer);
        m_composer->setText(m_state->composerText());
    });
    connect(m_state, &SocialMessagesState::sendingChanged, this, [this] { m_send->setEnabled(!m_state->sending()); });
    connect(m_state, &SocialMessagesState::messagesChanged, this, &SocialChatView::renderMessages);
    connect(m_state, &SocialMessagesState::activeRecordChanged, this, [this] {
        renderHead();
        renderStrip();
    });
    // The signals report changes only, so the state as it is now has to be drawn once by hand,
    // here and in the three calls below.
    m_send->setEnabled(!m_state->sending());
    renderHead();
    renderStrip();
    renderMessages();
}

// With no conversation open it returns early and leaves the last head as it was.
void SocialChatView::renderHead()
{
    const ChatRecord& open = m_state->activeConversation();
    if (!open)
        return;
    const QJsonObject& c = *open;
    m_title->setFullText(social::displayName(c));
    m_subtitle->setFullText(codeLabel(CodeKind::Platform, asString(c.value(L("platform")))) + L(" · ") + asString(c.value(L("account_name"))));
    if (m_avatarSlot) {
        // The picture is replaced, not updated. On the first call the pointer is null and the
        // delete does nothing.
        delete m_avatar;
        m_avatar = socialAvatar(c, m_avatarSlot);
        // A child created after its parent is on screen stays hidden until it is shown.
        m_avatar->show();
    }
}

void SocialChatView::renderStrip()
{
    QLayout* layout = m_strip->layout();
    // takeAt hands over the layout item but not its widget, so both are deleted. This runs before
    // the check for an open conversation, so the strip is emptied also when none is open.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const ChatRecord& open = m_state->activeConversation();
    if (!open)
        return;
    const QJsonObject& c = *open;
    // Texts on the left, the buttons on the right; in the narrow layout the buttons go below.
    auto* box = new QWidget(m_strip);
    // The cast gives both branches a common type, which the conditional operator needs.
    QBoxLayout* line = m_narrow ? static_cast<QBoxLayout*>(new QVBoxLayout(box)) : new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* texts = new QWidget(box);
    auto* flow = new FlowLayout(texts, 8, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    QList<QWidget*> buttons;
    if (social::isLinked(c)) {
        QString name = social::contactName(c);
        // A contact without a name is shown by its number, so contact_id 42 reads "#42".
        if (name.isEmpty())
            name = L("#") + QString::number(asInt(c.value(L("contact_id"))));
        auto* pill = new Pill(i18n::tr(L("social.linkedContact")) + L(": ") + name, QColor(kSuccessRgb), true, texts);
        pill->setObjectName(L("socialLinkedPill"));
        // It ends in the contact's name: that gives way.
        pill->setElides(true);
        flow->addWidget(pill);
        for (const char* key : {"contact_email", "contact_mobile"}) {
            // A missing or empty value gets no label, so the flow shows no gap for it.
            if (const QString value = asString(c.value(QLatin1String(key))); !value.isEmpty()) {
                QLabel* label = ui::plainLabel(value, texts);
                label->setObjectName(QLatin1String(key) == QLatin1String("contact_email") ? L("socialContactEmail") : L("socialContactMobile"));
                label->setProperty("tone", L("muted"));
                label->setFont(ui::sizedFont(label->font(), 12));
                flow->addWidget(label);
            }
        }
        QPushButton* change = ui::textButton(i18n::tr(L("social.changeContact")), L("socialChangeContact"), box);
        connect(change, &QPushButton::clicked, this, &SocialChatView::linkRequested);
        QPushButton* unlink = ui::textButton(i18n::tr(L("social.unlinkContact")), L("socialUnlinkContact"), box);
        unlink->setProperty("tone", L("danger"));
        connect(unlink, &QPushButton::clicked, this, &SocialChatView::unlinkRequested);
        buttons << change << unlink;
        // Added only in this branch; the other one discards `texts`, which was created before the
        // case was known.
        line->addWidget(texts, 1);
    } else {
        // Takes its flow layout with it. Left alive, it would be an unmanaged child of the box,
        // lying at its top left corner.
        delete texts;
        QLabel* hint = ui::plainLabel(i18n::tr(L("social.linkHint")), box);
        hint->setObjectName(L("socialLinkHint"));
        hint->setProperty("tone", L("muted"));
        hint->setWordWrap(true);
        line->addWidget(hint, 1);
        auto* link = new QPushButton(icons::icon(L("person_add"), Token::accent), i18n::tr(L("act.linkContact")), box);
        link->setObjectName(L("socialLinkContact"));
        link->setProperty("variant", L("outlined"));
        link->setAutoDefault(false);
        connect(link, &QPushButton::clicked, this, &SocialChatView::linkRequested);
        buttons << link;
    }
    // The buttons get no stretch, so the texts or the hint take the spare room. They are centred
    // vertically only when they share a line with them.
    line->addWidget(ui::buttonRow(buttons, box), 0, m_narrow ? Qt::Alignment() : Qt::AlignVCenter);
    layout->addWidget(box);
    // The strip's buttons come right after the head in Tab order.
    QWidget* previous = m_reload;
    // Widgets join the end of the focus chain when created, so rebuilt buttons would come after
    // the composer. For a linked contact the chain becomes reload, change, unlink, message list.
    for (QWidget* w : box->findChildren<QPushButton*>()) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
    QWidget::setTabOrder(previous, m_list);
}

// Chooses between extending the list and setting it anew. Shown ids 1, 2, 3 and new ids 1, 2, 3, 4
// add one row; new ids 2, 3, 4 have the same count but differ at the first place, so the list is
// set anew.
void SocialChatView::renderMessages()
{
    const ChatRecords messages = m_state->messages();
    // The same conversation grown at its end (a silent reload, a new message) keeps the reader's
    // place: the list follows the newest only when the reader is at the end.
    const void* conversation = m_state->activeConversation().get();
    const qsizetype before = m_shown.size();
    // An empty list never counts as grown, so the first messages go through setRows. The size test
    // also keeps the loop below within the new list, as it reads `before` entries of both.
    bool grown = conversation == m_shownConversation && before > 0 && messages.size() >= before;
    for (qsizetype i = 0; grown && i < before; ++i)
        grown = messages.at(i)->value(L("id")) == m_shown.at(i)->value(L("id"));
    m_shownConversation = conversation;
    // Must come before the list is touched: the row builder given to setRows reads m_shown by
    // index, also for rows built later.
    m_shown = messages;
    if (grown) {
        // The ids match but the contents may have changed, so the existing rows are built again
        // too. With no new message the append below adds 0 rows.
        m_list->rebuildViews();
        m_list->appendRows(int(messages.size() - before));
        return;
    }
    m_list->setRows(int(messages.size()), [this](int index, QWidget* parent) -> QWidget* {
        // The day separator depends on the message before; the first row has none and passes null.
        const QJsonObject* previous = index > 0 ? m_shown.at(index - 1).get() : nullptr;
        const QJsonObject& message = *m_shown.at(index);
        return new SocialMessageView(message, chatDaySeparator(previous, message), parent);
    });
}

}  // namespace orvo
