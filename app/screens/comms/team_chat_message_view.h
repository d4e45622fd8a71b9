#pragma once

// One message of the conversation pane: the day separator when the message begins a local day,
// then its bubble (the user's own on the right in the accent's dark shade, others' on the left)
// with the sender's name, the quote of the answered message, the text, attachments, shared
// contacts, the time line and the reactions. A deleted message shows "chat.deletedMessage" and
// its time only.

#include "screens/comms/team_chat_rules.h"

#include <QDate>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace orvo {

// What every message of one pane shares.
struct ChatRowContext {
    qint64 myUserId = -1;
    // The loaded message with that id (the first one), or nullptr.
    std::function<const QJsonObject*(qint64 id)> findMessage;
    // A bubble's menu (right click, long press); none: bubbles have no menu.
    std::function<void(const ChatRecord& message)> openMenu;
    // A reaction chip pressed; none: the chips do nothing.
    std::function<void(const ChatRecord& message, const QString& emoji)> react;
    // A file chip pressed.
    std::function<void(const QJsonObject& attachment)> save;
};

class ChatMessageView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBubbleMaxWidth = 420;
    static constexpr int kLongPressMs = 500;

    ChatMessageView(ChatRecord message, std::optional<QDate> day, std::shared_ptr<const ChatRowContext> context,
                    QWidget* parent = nullptr);

    const ChatRecord& message() const { return m_message; }
    bool isOwn() const { return m_own; }
    bool isDeleted() const { return m_deleted; }
    // The separator above the bubble: shown with `day`'s date, or gone.
    void setDaySeparator(std::optional<QDate> day);
    std::optional<QDate> daySeparator() const { return m_day; }
    QWidget* bubble() const { return m_bubble; }

    // The bubble's menu, when the message has one (not deleted, and the page offers a menu).
    void openMenu();

private:
    ChatRecord m_message;
    std::shared_ptr<const ChatRowContext> m_context;
    bool m_own = false;
    bool m_deleted = false;
    std::optional<QDate> m_day;
    QVBoxLayout* m_column;
    QWidget* m_separator = nullptr;
    QWidget* m_bubble = nullptr;
};

}  // namespace orvo
