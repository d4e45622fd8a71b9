/*
 * Builds the assistant's window and connects its parts to the shared chat state. Input from the
 * header, the quick questions and the Escape key becomes calls on the state; the state's signals
 * come back to follow(), which picks the page, shows or hides the quick questions and updates the
 * header. The widgets therefore do not switch pages themselves. Floating or full screen is set
 * from outside through setFloating(), and it decides the margin, the corner radius, the shadow and
 * the footer's clearance together.
 */
#include "screens/assistant/chat_window.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/assistant/ai_chat_overlay_state.h"
#include "screens/assistant/attachments_bar.h"
#include "screens/assistant/chat_footer.h"
#include "screens/assistant/chat_header.h"
#include "screens/assistant/chat_message_list.h"
#include "screens/assistant/sessions_panel.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/card_shadow.h"
#include "widgets/views/chip.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/page_flow.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orvo {

ChatWindow::ChatWindow(AiChatOverlayState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("aiChatWindow"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    m_header = new ChatHeader(this);
    column->addWidget(m_header);
    column->addWidget(ui::horizontalDivider(this));

    m_body = new QStackedWidget(this);
    m_conversation = new QWidget(m_body);
    m_conversation->setObjectName(QStringLiteral("chatConversation"));
    auto* body = new QVBoxLayout(m_conversation);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    m_messages = new ChatMessageList(state, m_conversation);
    // The message list has the only stretch factor in this column, so it takes the height that the
    // parts below it leave.
    body->addWidget(m_messages, 1);
    m_quick = new QWidget(m_conversation);
    m_quick->setObjectName(QStringLiteral("quickQuestions"));
    auto* flow = new FlowLayout(m_quick, 8, 6);
    flow->setContentsMargins(14, 0, 14, 10);
    body->addWidget(m_quick);
    m_attachments = new AttachmentsBar(state, m_conversation);
    body->addWidget(m_attachments);
    body->addWidget(ui::horizontalDivider(m_conversation));
    m_footer = new ChatFooter(state, m_conversation);
    body->addWidget(m_footer);
    m_body->addWidget(m_conversation);
    m_sessions = new SessionsPanel(state, m_body);
    m_body->addWidget(m_sessions);
    column->addWidget(m_body, 1);

    // The header only reports what was pressed. The page changes when the state answers with
    // windowChanged, not here.
    connect(m_header, &ChatHeader::historyRequested, this, [this] { spawn(m_state.openSessions()); });
    connect(m_header, &ChatHeader::newChatRequested, &state, &AiChatOverlayState::newChat);
    connect(m_header, &ChatHeader::fullscreenToggled, this, [this] { m_state.setFullscreen(!m_state.isFullscreen()); });
    connect(m_header, &ChatHeader::closeRequested, &state, &AiChatOverlayState::close);
    connect(m_attachments, &AttachmentsBar::lastRemoved, m_footer, &ChatFooter::focusInput);
    connect(&state, &AiChatOverlayState::windowChanged, this, &ChatWindow::follow);
    connect(&state, &AiChatOverlayState::quickChanged, this, &ChatWindow::follow);
    // The chips hold translated text, so a change of language has to build them again.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &ChatWindow::buildQuickQuestions);
    buildQuickQuestions();
    // The member is already true, but the call is still needed: it is what sets the layout's
    // margins and the footer's clearance for the first time.
    setFloating(true);
    follow();
}

void ChatWindow::buildQuickQuestions()
{
    QLayout* flow = m_quick->layout();
    // A layout item does not own its widget, so the old chip and its item are deleted separately.
    // Taking index 0 until nothing is left empties the layout without skipping any item.
    while (QLayoutItem* item = flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString& key : {QStringLiteral("ai.quickWhatIs"), QStringLiteral("ai.quickModules"),
                               QStringLiteral("ai.quickPricing"), QStringLiteral("ai.quickHowToStart")}) {
        const QString text = i18n::tr(key);
        auto* chip = new Chip(text, m_quick);
        chip->setObjectName(QStringLiteral("quickQuestion"));
        // The text is captured by value, so the question sent is the one shown on the chip, in the
        // language it was built with.
        onPress(chip, [this, text] { spawn(m_state.sendQuick(text)); });
        flow->addWidget(chip);
    }
}

// Brings the view in line with the state and can be called at any time, as it sets the same values
// again without harm. While the panel is already the current page it is not rendered again, so a
// change of full screen, for example, does not rebuild it.
void ChatWindow::follow()
{
    const bool panel = m_state.showsSessions();
    // The panel is drawn afresh from the state each time it is shown (the current conversation
    // may have changed since).
    if (panel && m_body->currentWidget() != m_sessions)
        m_sessions->render();
    m_body->setCurrentWidget(panel ? static_cast<QWidget*>(m_sessions) : m_conversation);
    m_quick->setVisible(m_state.showsQuick());
    m_header->setFullscreen(m_state.isFullscreen());
}

void ChatWindow::setFloating(bool floating)
{
    m_floating = floating;
    const int margin = shadowMargin();
    // The layout's margin and the inset used in paintEvent() both come from shadowMargin(). They
    // must stay equal, or the content would no longer sit on the painted card.
    layout()->setContentsMargins(margin, margin, margin, margin);
    // Full screen, the launcher stands over the footer's right end: the send button keeps clear.
    m_footer->setRightClearance(floating ? 0 : floating_corner::kReserved);
    update();
}

void ChatWindow::setAreaWidth(int width)
{
    m_messages->setAreaWidth(width);
}

void ChatWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int margin = shadowMargin();
    // The extra half pixel centres the 1 wide border on a pixel row, which keeps it sharp. In a
    // window 400 wide with a margin of 16 the card runs from 16.5 to 383.5, and its left border
    // covers 16 to 17.
    const QRectF card = QRectF(rect()).adjusted(margin + 0.5, margin + 0.5, -margin - 0.5, -margin - 0.5);
    const qreal radius = m_floating ? kRadius : 0;
    // The shadow is painted first so that the card covers its inner part. In full screen there is
    // no margin to hold a shadow, and a radius of 0 gives square corners.
    if (m_floating)
        paintCardShadow(p, card, radius);
    p.setPen(QPen(T::border(), 1));
    p.setBrush(T::card());
    p.drawRoundedRect(card, radius, radius);
}

void ChatWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape goes back one step at a time: from the saved conversations to the conversation, and
    // from there it closes the window. While the execution dialog is open the key is left to the
    // base class, so the window stays open behind it.
    if (event->key() == Qt::Key_Escape && !m_state.execDialogOpen()) {
        event->accept();
        if (m_state.showsSessions())
            m_state.closeSessions();
        else
            m_state.close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace orvo
