/*
 * Shows chat conversations as a scrolling list, or an empty view in its place when there are none.
 * setConversations is the way in: it stores the records and the selected id, then either refreshes
 * the rows already made or gives the list a row count and a builder. The builder looks records up
 * in m_rows by index, so m_rows has to be current before the list builds anything.
 */
#include "screens/comms/team_chat_conversation_list.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/comms/team_chat_conversation_row.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/views/load_state_view.h"

#include <QApplication>
#include <QScrollBar>
#include <QStackedLayout>

namespace orvo {

namespace {

// Compares ids only, so a changed preview or unread count still means the same order: ids 3, 7
// against 3, 7 match, 7, 3 do not. The size check keeps b.at(i) in range.
bool sameOrder(const ChatRecords& a, const ChatRecords& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (chatRecordId(a.at(i)) != chatRecordId(b.at(i)))
            return false;
    }
    return true;
}

}  // namespace

ConversationList::ConversationList(std::function<void(const ChatRecord&)> onSelect, QWidget* parent)
    : QWidget(parent), m_onSelect(std::move(onSelect))
{
    setObjectName(QStringLiteral("conversationList"));
    m_stack = new QStackedLayout(this);
    m_empty = new LoadStateView(this);
    m_empty->setObjectName(QStringLiteral("conversationsEmpty"));
    m_empty->showEmpty(i18n::tr(QStringLiteral("chat.noConversations")));
    m_stack->addWidget(m_empty);
    m_list = new CardList(this);
    m_list->setObjectName(QStringLiteral("conversationRows"));
    m_stack->addWidget(m_list);
    // The empty text is translated when it is set, so a language change has to set it again.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        if (m_empty->state() == LoadState::empty)
            m_empty->showEmpty(i18n::tr(QStringLiteral("chat.noConversations")));
    });
}

QWidget* ConversationList::buildRow(int index, QWidget* parent)
{
    const ChatRecord& record = m_rows.at(index);
    auto* row = new ConversationRow(record, m_selected && *m_selected == chatRecordId(record), parent);
    // The record is read from the row at click time, since setConversation may have replaced the
    // one it was built with.
    connect(row, &ConversationRow::activated, this, [this, row] {
        if (m_onSelect)
            m_onSelect(row->conversation());
    });
    return row;
}

void ConversationList::setConversations(const ChatRecords& conversations, std::optional<qint64> selectedId)
{
    const bool inPlace = sameOrder(conversations, m_rows) && !m_rows.isEmpty();
    m_rows = conversations;
    m_selected = selectedId;
    m_stack->setCurrentWidget(m_rows.isEmpty() ? static_cast<QWidget*>(m_empty) : m_list);
    if (inPlace) {
        for (int i = 0; i < m_rows.size(); ++i) {
            // Rows not made yet give null here and are skipped; buildRow reads the updated m_rows
            // when their turn comes.
            if (auto* row = qobject_cast<ConversationRow*>(m_list->rowView(i)))
                row->setConversation(m_rows.at(i), m_selected && *m_selected == chatRecordId(m_rows.at(i)));
        }
        return;
    }
    // What the new rows keep: the scroll position and the focused conversation.
    const int scrolled = m_list->verticalScrollBar()->value();
    // Found before setRows replaces the rows, and kept as an id because the conversation may get
    // another index. Walking up the parents also finds a row whose child has the focus.
    std::optional<qint64> focused;
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* row = qobject_cast<ConversationRow*>(w); row && isAncestorOf(row)) {
            focused = chatRecordId(row->conversation());
            break;
        }
    }
    m_list->setRows(int(m_rows.size()), [this](int index, QWidget* parent) { return buildRow(index, parent); });
    if (focused) {
        for (int i = 0; i < m_rows.size(); ++i) {
            if (chatRecordId(m_rows.at(i)) == *focused) {
                m_list->setKeyRow(i);
                if (QWidget* row = m_list->rowView(i))
                    row->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    if (scrolled > 0 && !focused)
        m_list->verticalScrollBar()->setValue(scrolled);
}

ConversationRow* ConversationList::rowOf(qint64 id) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (chatRecordId(m_rows.at(i)) == id)
            return qobject_cast<ConversationRow*>(m_list->rowView(i));
    }
    return nullptr;
}

}  // namespace orvo
