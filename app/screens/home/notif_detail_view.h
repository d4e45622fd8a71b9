#pragma once

#include "screens/home/notifications_state.h"

#include <QWidget>

namespace orvo {

// What the detail dialog was closed with: a new status for the action, or the link to follow.
struct NotifDetailChoice {
    std::optional<QString> status;
    bool followLink = false;
};

// The content of a notification's detail dialog: the header with the channel badge, the facts
// (channel, contact, status, time, in amber once past), the message, the status buttons of an
// action not yet done, and "View" for a notification with a link. Its buttons close the dialog
// with a NotifDetailChoice.
class NotifDetailView : public QWidget {
    Q_OBJECT
public:
    NotifDetailView(const NotifRow& row, const QDateTime& now, QWidget* parent = nullptr);
};

}  // namespace orvo
