#pragma once

// The page "contacts-archive": deleted contacts, leads and customers, with who created, last
// edited and deleted each, and a restore for those the user may edit.

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

namespace orvo {

class ContactsArchiveState;
class EntityListView;
struct EntityListViewOptions;

class ContactsArchiveScreen : public QWidget {
    Q_OBJECT
public:
    explicit ContactsArchiveScreen(QWidget* parent = nullptr);

    ContactsArchiveState* state() const { return m_state; }
    EntityListView* listView() const { return m_list; }

    // Asks, then restores `row`; the outcome shows in the window's snack bar even when the page
    // was left meanwhile.
    [[nodiscard]] QCoro::Task<> restoreRow(QJsonObject row);

private:
    EntityListViewOptions look();
    void relabel();

    ContactsArchiveState* m_state;
    EntityListView* m_list;
};

}  // namespace orvo
