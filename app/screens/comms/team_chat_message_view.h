#pragma once

// One message of the conversation pane: the day separator when the message begins a local day,
// then its bubble (the user's own on the right in the accent's dark shade, others' on the left)
// with the sender's name, the quote of the answered message, the text, attachments, shared
// contacts, the time line and the reactions. A deleted message shows "chat.deletedMessage" and
// its time only.
//
// A conversation holds thousands of these, so a message draws its texts, quote, cards and
// separator itself; only what can be pressed or loaded (file and reaction chips, pictures) are
// widgets of their own.

#include "screens/comms/team_chat_message_parts.h"
#include "screens/comms/team_chat_rules.h"

#include <QDate>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QTextLayout;

namespace orvo {

class NetworkImage;

// What every message of one pane shares.
struct ChatRowContext {
    qint64 myUserId = -1;
    // The loaded message with that id (the first one), or nullptr.
    std::function<const QJsonObject*(qint64 id)> findMessage;
    // A bubble's menu (right click, long press); none: bubbles have no menu.
    std::function<void(const ChatRecord& message)> openMenu;
    // A reaction chip pressed; none: the chips are disabled.
    std::function<void(const ChatRecord& message, const QString& emoji)> react;
    // A file chip pressed.
    std::function<void(const QJsonObject& attachment)> save;
};

class TeamChatMessageView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBubbleMaxWidth = 420;
    static constexpr int kLongPressMs = 500;

    TeamChatMessageView(ChatRecord message, std::optional<QDate> day, std::shared_ptr<const ChatRowContext> context,
                    QWidget* parent = nullptr);
    ~TeamChatMessageView() override;

    const ChatRecord& message() const { return m_message; }
    bool isOwn() const { return m_own; }
    bool isDeleted() const { return m_deleted; }
    // The separator above the bubble: shown with `day`'s date, or gone.
    void setDaySeparator(std::optional<QDate> day);
    std::optional<QDate> daySeparator() const { return m_day; }
    // The texts again in the current language (dates, the deleted and edited marks, pills).
    void relabel();

    // What the message shows, as drawn (tests, accessibility).
    QString senderText() const { return m_sender; }
    QString bodyText() const { return m_body; }
    QString timeText() const { return m_time; }
    QString separatorText() const { return m_separatorText; }
    bool hasQuote() const { return m_quote.has_value(); }
    QString quoteName() const { return m_quote ? m_quote->name : QString(); }
    QString quoteBody() const { return m_quote ? m_quote->body : QString(); }
    QStringList shareNames() const;
    // Where the bubble lies in the row.
    QRect bubbleRect() const;

    // The bubble's menu, when the message has one (not deleted, and the page offers a menu).
    void openMenu();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct Quote {
        QString name;
        QString body;
    };
    // Where everything goes at one width.
    struct Geometry {
        int width = -1;
        int height = 0;
        QRect separator;
        QRect bubble;
        QRect sender;
        QRect quote;
        QRect body;
        QList<QRect> attachments;  // pictures with their failure line, and file chips, in order
        QList<QRect> shares;
        QRect time;
        QList<QRect> reactions;
        std::shared_ptr<QTextLayout> text;  // the body laid out in `body`'s width
        QString senderShown;                // the texts as they fit there
        QString quoteNameShown;
        QString quoteBodyShown;
    };

    Geometry layoutFor(int width) const;
    // The width the bubble's contents would take without a limit.
    int naturalWidth() const;
    const Geometry& geometry() const;
    void invalidate();
    void placeChildren();
    bool inBubble(const QPoint& at) const;

    ChatRecord m_message;
    std::shared_ptr<const ChatRowContext> m_context;
    bool m_own = false;
    bool m_deleted = false;
    bool m_edited = false;
    std::optional<QDate> m_day;
    QString m_separatorText;
    QString m_sender;
    std::optional<Quote> m_quote;
    QString m_body;
    QString m_deletedText;
    QString m_time;
    QList<ChatShareCard> m_shares;
    // The attachments in order: a picture, or a file chip; and their names.
    QList<QWidget*> m_attachments;
    QStringList m_attachmentNames;
    QList<QWidget*> m_reactions;
    QFont m_small;
    QFont m_smallest;
    QFont m_bold;
    QFont m_italic;
    mutable Geometry m_geometry;
    mutable int m_natural = -1;
    mutable QList<std::pair<int, int>> m_heights;  // width -> height, the last few asked for
    QTimer m_press;
};

}  // namespace orvo
