#pragma once

// The lower part of the conversation pane: who is typing, the reply or edit banner, the pending
// attachments and contacts, and the composer row (attach, emoji, share contacts, the text field
// and the send button). It holds no data of its own: the page sets what it shows and hears what
// the user did.

#include "screens/comms/team_chat_pane_actions.h"
#include "screens/comms/team_chat_rules.h"

#include <QWidget>

#include <optional>

class QAbstractButton;
class QLabel;
class QHBoxLayout;
class QVBoxLayout;
class QLineEdit;
class QToolButton;

namespace orvo {

class ElidedLabel;
class SendButton;
class Spinner;

class ChatComposer : public QWidget {
    Q_OBJECT
public:
    explicit ChatComposer(QWidget* parent = nullptr);

    void setActions(ChatPaneActions actions);
    void setTypingText(const std::optional<QString>& text);
    // The banner shows the edit when both are given.
    void setTargets(const ChatRecord& replyTo, const ChatRecord& editing);
    void setPending(const ChatRecords& attachments, const ChatRecords& contacts);
    void setBusy(bool sending, bool uploading);
    // What the field shows, as the page holds it (no composerEdited for it).
    void setComposer(const ComposerText& composer);
    ComposerText composer() const;
    // `emoji` in place of the field's selection, the cursor after it (emits composerEdited).
    void insertEmoji(const QString& emoji);

    QLineEdit* field() const { return m_field; }
    QToolButton* attachButton() const { return m_attach; }
    QToolButton* emojiButton() const { return m_emoji; }
    QToolButton* shareButton() const { return m_share; }
    SendButton* sendButton() const { return m_send; }
    QWidget* typingLine() const { return m_typing; }
    QWidget* banner() const { return m_banner; }
    QWidget* attachmentsRow() const { return m_attachments; }
    QWidget* contactsRow() const { return m_contacts; }

Q_SIGNALS:
    // The user changed the field's text or moved its cursor or selection.
    void composerEdited(const orvo::ComposerText& composer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // In a narrow window the field stands on a line of its own, above the buttons.
    void placeField();
    void relabel();
    void refreshButtons();
    void fillChips(QWidget* row, const ChatRecords& items, bool contacts);
    void openEmoji();

    ChatPaneActions m_actions;
    bool m_sending = false;
    bool m_uploading = false;
    ChatRecord m_replyTo;
    ChatRecord m_editing;
    ChatRecords m_pendingAttachments;
    ChatRecords m_pendingContacts;

    QWidget* m_typing;
    QLabel* m_typingText;
    QWidget* m_banner;
    QLabel* m_bannerIcon;
    ElidedLabel* m_bannerText;
    QToolButton* m_bannerClose;
    QWidget* m_attachments;
    QWidget* m_contacts;
    QToolButton* m_attach;
    Spinner* m_attachSpinner;
    QToolButton* m_emoji;
    QToolButton* m_share;
    QLineEdit* m_field;
    QVBoxLayout* m_column;
    QHBoxLayout* m_row;
    bool m_stacked = false;
    SendButton* m_send;
};

}  // namespace orvo

Q_DECLARE_METATYPE(orvo::ComposerText)
