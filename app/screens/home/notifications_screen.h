#pragma once

#include "utils/coalesced_call.h"

#include <QCoroTask>

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace orvo {

class CardList;
class ElidedLabel;
class NotificationsState;
struct NotifRow;

// The page "notifications": the user's notifications and scheduled customer actions, by day.
class NotificationsScreen : public QWidget {
    Q_OBJECT
public:
    explicit NotificationsScreen(QWidget* parent = nullptr);

    NotificationsState& state() const { return *m_state; }
    // The list of rows while there are rows to show, else nullptr.
    CardList* list() const { return m_list; }
    // Opens the detail dialog of `row`; completes when it has closed and its choice is made.
    [[nodiscard]] QCoro::Task<> openDetail(NotifRow row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    // In a narrow window "Mark all read" shows its icon alone (its text is the tool tip).
    void fitHeader();
    QWidget* buildList();
    [[nodiscard]] QCoro::Task<> markAllRead();

    NotificationsState* m_state;
    ElidedLabel* m_title;
    QPushButton* m_markAll;
    QToolButton* m_refresh;
    QVBoxLayout* m_bodyLayout;
    QWidget* m_body = nullptr;
    CardList* m_list = nullptr;
    // A change often comes from a control of the page itself, which must not be deleted inside
    // its own signal: the page rebuilds once the event is over.
    CoalescedCall m_rerender{this, [this] { render(); }};
};

}  // namespace orvo
