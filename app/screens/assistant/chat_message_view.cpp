/*
 * Turns one chat message into a row of widgets: an avatar and a bubble whose column is filled
 * according to who wrote it. A user's text goes in as it is, followed by chips for the file names.
 * An assistant's text is parsed into blocks by parseChatHtml(), and each becomes a text view or a
 * table view, with a change table after them if the message carries pending changes. The row is
 * filled once, in the constructor; the list makes a new row when a message changes, and afterwards
 * adjusts just the bubble's width.
 */
#include "screens/assistant/chat_message_view.h"

#include "screens/assistant/ai_chat_changes.h"
#include "screens/assistant/chat_avatar.h"
#include "screens/assistant/chat_bubble.h"
#include "screens/assistant/chat_html.h"
#include "screens/assistant/chat_text_block.h"
#include "screens/assistant/html_table_view.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr int kAvatarGap = 7;
constexpr int kRowMargin = 5;
constexpr int kTableSpace = 6;

// The name of a file that went with the user's message, on the accent bubble.
class FileNameChip : public QWidget {
public:
    FileNameChip(const QString& name, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("fileNameChip"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(7, 3, 8, 3);
        row->setSpacing(4);
        auto* icon = new QLabel(this);
        icon->setPixmap(icons::pixmap(QStringLiteral("insert_drive_file"), QColor(kOnAccentRgb), 11));
        row->addWidget(icon);
        auto* label = ui::plainLabel(name, this);
        label->setObjectName(QStringLiteral("fileName"));
        label->setFont(ui::sizedFont(label->font(), 11));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(kOnAccentRgb));
        label->setPalette(palette);
        row->addWidget(label);
    }

protected:
    // The background is painted by hand under the child labels: a rounded, translucent tint of the
    // same colour as the icon and the text.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::tinted(QColor(kOnAccentRgb), 0.18));
        p.drawRoundedRect(QRectF(rect()), 6, 6);
    }
};

// A table with its space above and below.
QWidget* spacedTable(assistant::ChatTable table, QWidget* parent)
{
    // The box exists for its margins: it puts 6 above and 6 below the table without the table
    // having to know about it.
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, kTableSpace, 0, kTableSpace);
    column->addWidget(new HtmlTableView(std::move(table), box));
    return box;
}

}  // namespace

QList<QWidget*> renderChatHtml(const QString& html, QWidget* parent)
{
    QList<QWidget*> views;
    // The reference is not const because the list of blocks is a temporary that lives until the
    // loop ends, so each table can be moved out of it instead of copied.
    for (assistant::ChatBlock& block : assistant::parseChatHtml(html)) {
        if (block.kind == assistant::ChatBlock::Kind::text)
            views.append(new ChatTextBlock(block.runs, std::nullopt, parent));
        else if (!block.table.isEmpty())
            views.append(spacedTable(std::move(block.table), parent));
    }
    // The views have the given parent but are in no layout yet; the caller adds them in this
    // order.
    return views;
}

ChatMessageView::ChatMessageView(const AiChatMessage& message, AiChatOverlayState& state, QWidget* parent)
    : QWidget(parent), m_user(message.isUser)
{
    setObjectName(m_user ? QStringLiteral("userMessage") : QStringLiteral("assistantMessage"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, kRowMargin, 0, kRowMargin);
    row->setSpacing(kAvatarGap);
    // The bubble must exist before fillUser() or fillAssistant() runs, since both add to its
    // column.
    m_bubble = new ChatBubble(m_user ? ChatBubble::Kind::user : ChatBubble::Kind::assistant, this);
    auto* avatar = new ChatAvatar(m_user, 28, 15, this);
    // The stretch stands on the side away from the avatar and pushes the pair to its edge. Both
    // are aligned to the bottom, so the avatar stays beside the last line of a tall bubble.
    if (m_user) {
        row->addStretch(1);
        row->addWidget(m_bubble, 0, Qt::AlignBottom);
        row->addWidget(avatar, 0, Qt::AlignBottom);
        fillUser(message);
    } else {
        row->addWidget(avatar, 0, Qt::AlignBottom);
        row->addWidget(m_bubble, 0, Qt::AlignBottom);
        row->addStretch(1);
        fillAssistant(message, state);
    }
}

void ChatMessageView::fillUser(const AiChatMessage& message)
{
    // The whole text is a single run without emphasis and is not parsed, so a tag the user typed,
    // such as <b>, appears as typed.
    m_bubble->column()->addWidget(new ChatTextBlock({{message.text}}, QColor(kOnAccentRgb), m_bubble));
    // Without file names the chip area is not made at all, otherwise its top margin of 6 would
    // leave a gap under the text.
    if (!message.fileNames || message.fileNames->isEmpty())
        return;
    auto* chips = new QWidget(m_bubble);
    chips->setObjectName(QStringLiteral("fileNames"));
    auto* flow = new FlowLayout(chips, 5, 4);
    flow->setContentsMargins(0, 6, 0, 0);
    for (const QString& name : *message.fileNames)
        flow->addWidget(new FileNameChip(name, chips));
    m_bubble->column()->addWidget(chips);
}

void ChatMessageView::fillAssistant(const AiChatMessage& message, AiChatOverlayState& state)
{
    QVBoxLayout* column = m_bubble->column();
    // Results of executed actions replace the rest: the message's text and any pending changes are
    // not shown beside them.
    if (message.execResults) {
        column->addWidget(assistant::makeExecResultsView(*message.execResults, m_bubble));
        return;
    }
    for (QWidget* view : renderChatHtml(message.text, m_bubble))
        column->addWidget(view);
    // Added last, so the change table stands below the reply that explains it, or alone if the
    // text gives no views.
    if (message.pendingChanges)
        column->addWidget(assistant::makeChangesTable(state, *message.pendingChanges, m_bubble));
}

void ChatMessageView::setBubbleLimit(int width)
{
    // Qt does not accept a negative maximum width, so a limit below 0 becomes 0.
    m_bubble->setMaximumWidth(std::max(0, width));
}

}  // namespace orvo
