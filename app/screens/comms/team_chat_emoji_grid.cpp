/*
 * Lays the chat's reaction emoji out as a grid of painted buttons and can show that grid in a
 * pop-up that deletes itself. A click travels from the button to the grid's chosen signal; the
 * pop-up listens there, closes itself and then calls the function it was given. The grid also
 * filters the key presses of its buttons and moves the focus by arithmetic on their index, so the
 * button list has to stay in the order of the cells.
 */
#include "screens/comms/team_chat_emoji_grid.h"

#include "screens/comms/team_chat_message_parts.h"
#include "screens/comms/team_chat_rules.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"

#include <QAbstractButton>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace orvo {

namespace {

// Cells touch, since the grid has no spacing, so this alone decides the row length: 220 / 27 gives
// 8 to a row, with 4 pixels left over.
constexpr int kCell = 27;
constexpr int kRowHeight = 24;

class EmojiButton : public PaintedButton {
public:
    EmojiButton(const QString& emoji, QWidget* parent) : PaintedButton(parent)
    {
        setObjectName(QStringLiteral("chatEmoji"));
        setText(emoji);
        setAccessibleName(emoji);
        setFont(ui::sizedFont(font(), 18));
        setFixedSize(kCell, kRowHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (hasFocus() || underMouse()) {
            p.setPen(hasFocus() ? QPen(T::accent(), 1.5) : Qt::NoPen);
            p.setBrush(ui::tinted(T::text(), 0.08));
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
        }
        // The picture holds device pixels; centring needs its logical size.
        const QPixmap emoji = chatEmojiPixmap(text(), font());
        const QSize size = emoji.deviceIndependentSize().toSize();
        p.drawPixmap((width() - size.width()) / 2, (height() - size.height()) / 2, emoji);
    }
};

}  // namespace

// At least one to a row, because the loop below divides by m_perRow: a width of 20 would otherwise
// give 0.
ChatEmojiGrid::ChatEmojiGrid(int width, QWidget* parent) : QWidget(parent), m_perRow(std::max(1, width / kCell))
{
    setObjectName(QStringLiteral("chatEmojiGrid"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    const QStringList& set = chatReactionSet();
    for (int i = 0; i < set.size(); ++i) {
        auto* button = new EmojiButton(set.at(i), this);
        const QString emoji = set.at(i);
        connect(button, &QAbstractButton::clicked, this, [this, emoji] { Q_EMIT chosen(emoji); });
        button->installEventFilter(this);
        // With 8 to a row, index 10 lands in row 1, column 2.
        grid->addWidget(button, i / m_perRow, i % m_perRow);
        m_buttons.append(button);
    }
    setFixedWidth(width);
}

// Takes the arrow keys, Home and End for itself, also at the edges, where the focus just stays;
// other keys go on to the button, so Enter and Space still reach it.
bool ChatEmojiGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int at = int(m_buttons.indexOf(static_cast<QAbstractButton*>(watched)));
    int next = at;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Left: next = at - 1; break;
    case Qt::Key_Right: next = at + 1; break;
    // Up from index 3 gives -5 and is refused below; Right from 7 goes on to 8, the first cell of
    // the next row.
    case Qt::Key_Up: next = at - m_perRow; break;
    case Qt::Key_Down: next = at + m_perRow; break;
    case Qt::Key_Home: next = 0; break;
    case Qt::Key_End: next = int(m_buttons.size()) - 1; break;
    default: return QWidget::eventFilter(watched, event);
    }
    if (at >= 0 && next >= 0 && next < m_buttons.size())
        m_buttons.at(next)->setFocus(Qt::TabFocusReason);
    return true;
}

QWidget* openChatEmojiPicker(QWidget* anchor, std::function<void(const QString& emoji)> chosen)
{
    auto* popup = new QFrame(anchor, Qt::Popup | Qt::FramelessWindowHint);
    popup->setObjectName(QStringLiteral("chatEmojiPicker"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setProperty("surface", QStringLiteral("sheet"));
    popup->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(popup);
    column->setContentsMargins(8, 8, 8, 8);
    auto* grid = new ChatEmojiGrid(220, popup);
    column->addWidget(grid);
    QPointer<QFrame> guard(popup);
    QObject::connect(grid, &ChatEmojiGrid::chosen, popup, [guard, chosen](const QString& emoji) {
        if (guard)
            guard->close();
        if (chosen)
            chosen(emoji);
    });
    // The height must be settled first, as the position above the anchor is worked out from it.
    popup->adjustSize();
    // Above the anchor when there is room (the composer sits at the bottom), else below it.
    QPoint at = anchor->mapToGlobal(QPoint(0, -popup->height() - 4));
    // An anchor at y 60 with a pop-up 100 high gives 60 - 100 - 4 = -44, above a screen area that
    // starts at 0, so the pop-up goes below.
    if (const QScreen* screen = anchor->screen(); screen && at.y() < screen->availableGeometry().top())
        at = anchor->mapToGlobal(QPoint(0, anchor->height() + 4));
    popup->move(at);
    popup->show();
    if (!grid->buttons().isEmpty())
        grid->buttons().first()->setFocus(Qt::PopupFocusReason);
    return popup;
}

}  // namespace orvo
