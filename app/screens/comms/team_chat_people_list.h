#pragma once

#include "screens/comms/team_chat_rules.h"

#include <QWidget>

#include <functional>

class QStackedLayout;

namespace orvo {

class CardList;
class LoadStateView;
class PersonRow;

// The people tab: one row per colleague in the server's order, rows made as they scroll into
// view, "chat.noConversations" when there are none (also after a search that matches nobody). A
// row's click hands the colleague's id to `onStartDm`.
class PeopleList : public QWidget {
    Q_OBJECT
public:
    explicit PeopleList(std::function<void(qint64 userId)> onStartDm, QWidget* parent = nullptr);

    // The same people in the same order are shown again in place (a presence changed); others
    // replace the rows.
    void setUsers(const ChatRecords& users);

    const ChatRecords& users() const { return m_rows; }
    CardList* list() const { return m_list; }
    LoadStateView* emptyView() const { return m_empty; }
    PersonRow* rowOf(qint64 id) const;

private:
    std::function<void(qint64)> m_onStartDm;
    ChatRecords m_rows;
    QStackedLayout* m_stack;
    LoadStateView* m_empty;
    CardList* m_list;
};

}  // namespace orvo
