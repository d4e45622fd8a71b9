#pragma once

// The pieces inside a chat bubble below its text: the chips of files and reactions (buttons), a
// shared contact's card (drawn by the bubble) and the ink a bubble's texts are drawn in.

#include "widgets/views/painted_button.h"
#include "widgets/views/pill.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QJsonObject>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

namespace orvo {

// What a bubble's texts are drawn in: on the user's own bubbles (the accent's dark shade) light,
// elsewhere the theme's text colours. Read when drawing, so a theme change needs no rebuild.
struct ChatInk {
    QColor text;
    QColor muted;
    QColor accent;
};
ChatInk chatInk(bool own);

// `base` drawing emoji from the colour emoji font, whatever other font would have them.
QFont chatEmojiFont(const QFont& base);
// `emoji` drawn once in the colour emoji font at `base`'s size and kept (the font's glyphs are
// pictures that cost a decoding every time they are drawn).
QPixmap chatEmojiPixmap(const QString& emoji, const QFont& base);
// The first character of a contact's name, upper-cased ("?" for a blank name).
QString chatInitialLetter(const QString& name);
// The pill of a contact's type: "customer" the customers' green, any other type the leads' amber;
// none without a type.
std::optional<PillStyle> chatContactTypePill(const QString& type);
// A label's text drawn in `colour`.
void setChatInk(QWidget* widget, const QColor& colour);

// The kind's icon of a file chip: "video" a video camera, "audio" a music note, else a document.
QString chatAttachmentIcon(const QString& kind);

// A file of a message: its kind's icon and its name ("file" when absent) on a rounded chip;
// pressing it saves the file (through the pane).
class ChatFileChip : public PaintedButton {
    Q_OBJECT
public:
    ChatFileChip(const QJsonObject& attachment, bool own, QWidget* parent = nullptr);

    const QJsonObject& attachment() const { return m_attachment; }
    QString name() const { return m_name; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QJsonObject m_attachment;
    QString m_name;
    QString m_icon;
    bool m_own;
};

// A reaction under a message: the emoji and the count, tinted with the accent when the user is
// among those who gave it. Pressing it toggles the user's reaction (through the page).
class ChatReactionChip : public PaintedButton {
    Q_OBJECT
public:
    ChatReactionChip(const QString& emoji, int count, bool mine, bool own, QWidget* parent = nullptr);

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
    bool m_own;
};

// A shared contact's card, drawn by its bubble: its initial on a cyan-to-blue circle, the name
// with the type's pill, and the company, phone and e-mail lines that are not empty. At most 300
// wide; it has no action.
class ChatShareCard {
public:
    static constexpr int kMaxWidth = 300;

    ChatShareCard(const QJsonObject& share, const QFont& base);

    QString name() const { return m_name; }
    // The card's width when it may take up to `available`, and its height.
    int naturalWidth() const;
    int height() const;
    void paint(QPainter& painter, const QRect& box, const ChatInk& ink) const;

private:
    QString m_name;
    QString m_letter;
    QString m_pill;
    QColor m_pillColour;
    QStringList m_lines;
    QStringList m_icons;
    QFont m_nameFont;
    QFont m_lineFont;
    QFont m_pillFont;
};

}  // namespace orvo
