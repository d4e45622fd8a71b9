#pragma once

#include "screens/comms/team_chat_rules.h"

#include <QWidget>

#include <functional>
#include <optional>

class QStackedLayout;

namespace orvo {

class CardList;
class ConversationRow;
class LoadStateView;

// The conversations tab: one row per conversation in the server's order (pinned and muted ones
// are marked, not moved), rows made as they scroll into view, "chat.noConversations" when there
// are none. A row's click hands its record to `onSelect`.
class ConversationList : public QWidget {
    Q_OBJECT
public:
    explicit ConversationList(std::function<void(const ChatRecord&)> onSelect, QWidget* parent = nullptr);

    // The same conversations in the same order are shown again in place; others replace the rows,
    // keeping the scroll position and the focused conversation.
    void setConversations(const ChatRecords& conversations, std::optional<qint64> selectedId);

    const ChatRecords& conversations() const { return m_rows; }
    CardList* list() const { return m_list; }
    LoadStateView* emptyView() const { return m_empty; }
    // The row of conversation `id` once it has been made, else nullptr.
    ConversationRow* rowOf(qint64 id) const;

private:
    QWidget* buildRow(int index, QWidget* parent);

    std::function<void(const ChatRecord&)> m_onSelect;
    ChatRecords m_rows;
    std::optional<qint64> m_selected;
    QStackedLayout* m_stack;
    LoadStateView* m_empty;
    CardList* m_list;
};

}  // namespace orvo
