#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace orvo {

// The emoji of team chat (chatReactionSet) in a wrapping grid: a click, Enter or Space on one
// chooses it; the arrow keys move between them. The composer's picker and the message menu show it.
class ChatEmojiGrid : public QWidget {
    Q_OBJECT
public:
    // `width` wide, as many to a row as fit.
    explicit ChatEmojiGrid(int width = 220, QWidget* parent = nullptr);

    const QList<QAbstractButton*>& buttons() const { return m_buttons; }

Q_SIGNALS:
    void chosen(const QString& emoji);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_perRow = 8;
    QList<QAbstractButton*> m_buttons;
};

// The composer's emoji menu: the grid in a pop-up under (or above) `anchor`, focused on its first
// emoji; choosing one closes it and hands the emoji to `chosen`. Escape or a click outside closes
// it without a choice. Returns the pop-up (it deletes itself once closed).
QWidget* openChatEmojiPicker(QWidget* anchor, std::function<void(const QString& emoji)> chosen);

}  // namespace orvo
