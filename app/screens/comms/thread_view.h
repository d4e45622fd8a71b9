#pragma once
// One e-mail thread: a header with the subject, Reprocess AI (while a received message is
// loaded), Link to contact and Reply, then the messages as cards made as they scroll into view.
// It loads when it is made; its actions report in the snack bar.
#include "models/email.h"
#include "screens/comms/thread_view_state.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

class QPushButton;
class QStackedLayout;
class QToolButton;

namespace orvo {

class CardList;
class ElidedLabel;
class LoadStateView;
class ThreadViewState;

class ThreadView : public QWidget {
    Q_OBJECT
public:
    ThreadView(const EmailThread& thread, SendersSource senders, QWidget* parent = nullptr);

    ThreadViewState* state() const { return m_state; }
    CardList* messageList() const { return m_list; }

    [[nodiscard]] QCoro::Task<> reply();
    [[nodiscard]] QCoro::Task<> linkContact();

Q_SIGNALS:
    // A reply went out from this view.
    void replied();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void relabel();
    void placeReplyLabel();

    ThreadViewState* m_state;
    ElidedLabel* m_subject;
    QToolButton* m_reprocess;
    QToolButton* m_link;
    QPushButton* m_reply;
    QStackedLayout* m_stack;
    LoadStateView* m_loadState;
    CardList* m_list;
};

}  // namespace orvo
