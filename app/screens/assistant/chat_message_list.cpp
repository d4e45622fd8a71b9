/*
 * Keeps a scrolling column of message rows in step with the chat state, whose signals drive it: a
 * reset rebuilds the rows, an append adds one, a change replaces one. The rows in m_rows have the
 * same indexes as the messages and as the items of the column, where the typing indicator and a
 * stretch follow them. Resizes of the viewport and of the window area pass a new width limit to
 * the rows. Scrolling to the end is an animation whose target is corrected for a short while as
 * the content's height settles.
 */
#include "screens/assistant/chat_message_list.h"

#include "screens/assistant/ai_chat_overlay_state.h"
#include "screens/assistant/chat_message_view.h"
#include "screens/assistant/typing_indicator.h"
#include "widgets/ui_helpers.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr int kInset = 14;
// What a row loses beside its bubble: the avatar and the gap, the same 28 and 7 that
// ChatMessageView lays out.
constexpr int kAvatarAndGap = 28 + 7;
constexpr qreal kBubbleShare = 0.78;
constexpr int kScrollMs = 200;
constexpr int kFollowEndMs = 600;

}  // namespace

ChatMessageList::ChatMessageList(AiChatOverlayState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("chatMessages"));
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("chatMessagesContent"));
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(kInset, kInset, kInset, kInset);
    m_column->setSpacing(0);
    m_typing = new TypingIndicator(content);
    m_typing->hide();
    m_column->addWidget(m_typing);
    // Takes up the spare height, so that a short conversation stays at the top instead of
    // spreading its rows.
    m_column->addStretch(1);
    m_scroll = ui::plainScrollArea(content, this);
    m_scroll->setObjectName(QStringLiteral("chatScroll"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_scroll);
    m_scroll->viewport()->installEventFilter(this);
    m_scrolling = new QPropertyAnimation(m_scroll->verticalScrollBar(), "value", this);
    m_scrolling->setDuration(kScrollMs);
    m_scrolling->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &ChatMessageList::followEnd);

    connect(&state, &AiChatOverlayState::messagesReset, this, &ChatMessageList::rebuild);
    connect(&state, &AiChatOverlayState::messageAppended, this, &ChatMessageList::appendLast);
    connect(&state, &AiChatOverlayState::messageChanged, this, &ChatMessageList::replaceAt);
    connect(&state, &AiChatOverlayState::busyChanged, this, &ChatMessageList::showBusy);
    connect(&state, &AiChatOverlayState::scrollToBottomRequested, this, &ChatMessageList::scrollToBottom);
    // The state may already hold messages or be busy, and no signal will repeat that, so both are
    // read once here.
    rebuild();
    showBusy();
}

ChatMessageView* ChatMessageList::makeRow(int index)
{
    auto* row = new ChatMessageView(m_state.messages().at(index), m_state, m_scroll->widget());
    row->setBubbleLimit(bubbleLimit());
    return row;
}

void ChatMessageList::rebuild()
{
    qDeleteAll(m_rows);
    m_rows.clear();
    for (int i = 0; i < m_state.messages().size(); ++i) {
        ChatMessageView* row = makeRow(i);
        // Inserting at the message's index keeps the row ahead of the typing indicator, which is
        // pushed down by one.
        m_column->insertWidget(i, row);
        m_rows.append(row);
    }
}

void ChatMessageList::appendLast()
{
    const int index = int(m_state.messages().size()) - 1;
    // The new message's index must equal the number of rows: with 3 rows and 4 messages it is 3
    // and fits, with 5 messages it is 4 and the rows are built again.
    if (index != m_rows.size()) {
        rebuild();  // out of step: never shown twice or out of order
        return;
    }
    ChatMessageView* row = makeRow(index);
    m_column->insertWidget(index, row);
    m_rows.append(row);
}

void ChatMessageList::replaceAt(int index)
{
    if (index < 0 || index >= m_rows.size() || index >= m_state.messages().size())
        return;
    ChatMessageView* old = m_rows.at(index);
    // A control of the old row that held the keyboard hands it to the list, not to a stranger.
    const bool hadFocus = old->isAncestorOf(QWidget::focusWidget());
    ChatMessageView* row = makeRow(index);
    // The new row goes in before the old one, which moves to the next place; deleting the old row
    // then takes it out of the layout, so the indexes match again.
    m_column->insertWidget(index, row);
    m_rows[index] = row;
    delete old;
    if (hadFocus)
        m_scroll->widget()->setFocus(Qt::OtherFocusReason);
}

void ChatMessageList::showBusy()
{
    m_typing->setVisible(m_state.isBusy());
}

int ChatMessageList::bubbleLimit() const
{
    // With a viewport 400 wide a row leaves 400 - 28 - 35 = 337 for the bubble. If the area is 400
    // wide too, its share is 312 and the smaller value, 312, wins. Until an area width is set, the
    // row alone decides.
    const int row = m_scroll->viewport()->width() - 2 * kInset - kAvatarAndGap;
    const int share = m_areaWidth > 0 ? int(m_areaWidth * kBubbleShare) : row;
    return std::max(0, std::min(share, row));
}

void ChatMessageList::applyLimits()
{
    const int limit = bubbleLimit();
    for (ChatMessageView* row : std::as_const(m_rows))
        row->setBubbleLimit(limit);
}

void ChatMessageList::setAreaWidth(int width)
{
    if (m_areaWidth == width)
        return;
    m_areaWidth = width;
    applyLimits();
}

bool ChatMessageList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        applyLimits();
    return QWidget::eventFilter(watched, event);
}

void ChatMessageList::scrollToBottom()
{
    // After the next frame: only then does the list have its new end.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            return;
        // Forces the pending layout now, so that the maximum read below already counts the new
        // row.
        m_scroll->widget()->layout()->activate();
        QScrollBar* bar = m_scroll->verticalScrollBar();
        m_scrolling->stop();
        m_scrolling->setStartValue(bar->value());
        m_scrolling->setEndValue(bar->maximum());
        m_scrolling->start();
        // Wrapped text settles its height a little later; the end it goes to follows.
        m_followEndUntil.start();
    });
}

// Acts for 600 ms after a scroll has started, so that a change of height at another time does not
// pull the reader to the end. Before the first scroll the timer is not valid and nothing moves.
void ChatMessageList::followEnd(int, int maximum)
{
    if (!m_followEndUntil.isValid() || m_followEndUntil.elapsed() > kFollowEndMs)
        return;
    // A running animation gets the new target and stays smooth; once it has finished, the bar
    // jumps the rest of the way.
    if (m_scrolling->state() == QAbstractAnimation::Running)
        m_scrolling->setEndValue(maximum);
    else
        m_scroll->verticalScrollBar()->setValue(maximum);
}

}  // namespace orvo
