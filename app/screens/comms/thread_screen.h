#pragma once
// One e-mail thread as a page of its own (the inbox in a narrow window pushes it under a header
// with the back action): the thread view and nothing else.
#include "models/email.h"
#include "screens/comms/thread_view_state.h"

#include <QList>
#include <QWidget>

namespace orvo {

class ThreadView;

class ThreadScreen : public QWidget {
    Q_OBJECT
public:
    ThreadScreen(const EmailThread& thread, SendersSource senders, QWidget* parent = nullptr);

    ThreadView* view() const { return m_view; }

private:
    ThreadView* m_view;
};

}  // namespace orvo
