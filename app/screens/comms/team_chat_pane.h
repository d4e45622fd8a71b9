#pragma once

// The open conversation: a spinner while older messages load, the messages (built as they scroll
// into view, read from the newest at the bottom), a divider, and the composer. It holds no data of
// its own: the page sets the messages and what the composer shows, and every control that changes
// data calls one of the page's actions (ChatPaneActions). The pane itself only saves the files of
// attachments when their chips are pressed.

#include "screens/comms/team_chat_pane_actions.h"
#include "screens/comms/team_chat_rules.h"
#include "utils/flow_guard.h"
#include "utils/load_guard.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QWidget>

#include <memory>

namespace orvo {

class CardList;
class ChatComposer;
class TeamChatMessageView;
class Spinner;
struct ChatRowContext;

class ChatPane : public QWidget {
    Q_OBJECT
public:
    explicit ChatPane(QWidget* parent = nullptr);
    ~ChatPane() override;

    void setActions(ChatPaneActions actions);
    const ChatPaneActions& actions() const { return m_actions; }
    // Whose messages are the user's own (-1: nobody's).
    void setMyUserId(qint64 id);

    // Replaces the messages (oldest first). With `toEnd` the newest shows at the bottom; else the
    // message the reader had at the top of the view stays there (at the end, the end stays in
    // view). Messages equal to those shown change nothing on screen.
    void setMessages(const ChatRecords& messages, bool toEnd);
    // `messages` now begins with `count` older ones: they come in above without moving what the
    // reader sees.
    void prependMessages(const ChatRecords& messages, int count);
    // `messages` holds message `index` read again: its row, and the rows that quote it, show it
    // anew; the rest of the list and the reader's place stay.
    void replaceMessage(const ChatRecords& messages, int index);
    void setLoadingOlder(bool loading);

    const ChatRecords& messages() const { return m_messages; }
    CardList* messageList() const { return m_list; }
    ChatComposer* composer() const { return m_composer; }
    Spinner* olderSpinner() const { return m_olderSpinner; }
    // The view of message `index` once it has been made, else nullptr.
    TeamChatMessageView* messageView(int index) const;

    // Saves an attachment's file where the user chooses ("file" when it has no name, the name as
    // the dialog's title); a failure shows in the snack bar.
    [[nodiscard]] QCoro::Task<> saveAttachment(QJsonObject attachment);

Q_SIGNALS:
    // The message list moved.
    void scrolled();

private:
    void reindex();
    void showRows();
    // The rows made again for the same messages, the reader's place kept (theme, language).
    void rebuildKeepingPlace();
    QWidget* buildRow(int index, QWidget* parent) const;

    ChatPaneActions m_actions;
    std::shared_ptr<ChatRowContext> m_context;
    ChatRecords m_messages;
    QHash<qint64, int> m_index;  // message id -> first position
    Spinner* m_olderSpinner;
    CardList* m_list;
    ChatComposer* m_composer;
    LoadGuard m_saves{this};
    FlowGuard m_flows;  // an attachment's save
};

}  // namespace orvo
