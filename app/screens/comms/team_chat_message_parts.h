#pragma once

// The pieces inside a chat bubble below its text: an attachment (a picture shown inline, or a
// chip that saves the file), a shared contact's card, and a reaction chip.

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QJsonObject>
#include <QString>
#include <QWidget>

#include <functional>

namespace orvo {

// What a bubble's text is drawn in: on the user's own bubbles (the accent's dark shade) light,
// elsewhere the theme's text colours.
struct ChatInk {
    QColor text;
    QColor muted;
    QColor accent;
};

// `base` drawing emoji from the colour emoji font, whatever other font would have them.
QFont chatEmojiFont(const QFont& base);
// Labels that show on a bubble draw their text in its ink.
void setChatInk(QWidget* widget, const QColor& colour);

// The painted buttons of team chat (chips, emoji, send): a click, Space, Enter or Return presses
// them, and they draw themselves again as the pointer comes and goes.
class ChatButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ChatButton(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// The kind's icon of a file chip: "video" a video camera, "audio" a music note, else a document.
QString chatAttachmentIcon(const QString& kind);

// One attachment of a message: a picture 220 wide from its "url" when its "kind" is "image" (no
// action; the broken-image icon and the name when it cannot be had), else a chip with the kind's
// icon and the name ("file" when absent) that calls `save` with the attachment when pressed.
QWidget* chatAttachmentView(const QJsonObject& attachment, const ChatInk& ink,
                            const std::function<void(const QJsonObject&)>& save, QWidget* parent);

// A shared contact: its initial on a cyan-to-blue circle, the name with the type's pill, and the
// company, phone and e-mail lines that are not empty. At most 300 wide; it has no action.
QWidget* chatShareCard(const QJsonObject& share, const ChatInk& ink, QWidget* parent);

// A reaction under a message: the emoji and the count, tinted with the accent when the user is
// among those who gave it. Pressing it toggles the user's reaction (through the page).
class ChatReactionChip : public ChatButton {
    Q_OBJECT
public:
    ChatReactionChip(const QString& emoji, int count, bool mine, const ChatInk& ink, QWidget* parent = nullptr);

    QString emoji() const { return m_emoji; }
    int count() const { return m_count; }
    bool isMine() const { return m_mine; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_emoji;
    int m_count;
    bool m_mine;
    ChatInk m_ink;
};

}  // namespace orvo
