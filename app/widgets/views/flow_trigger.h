#pragma once

// A trigger that follows a flow of a FlowGuard: while the flow of its key runs, a BusyButton shows
// its ring and cannot be pressed, any other widget or action is disabled; when it ends the trigger
// is as it was.

#include <QString>

class QAction;
class QWidget;

namespace orvo {

class FlowGuard;

void bindToFlow(FlowGuard* guard, const QString& key, QWidget* trigger);
void bindToFlow(FlowGuard* guard, const QString& key, QAction* trigger);

}  // namespace orvo
