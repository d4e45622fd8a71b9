#include "widgets/views/flow_trigger.h"

#include "utils/flow_guard.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/busy_button.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace orvo {

namespace {

// Set on a trigger the flow disabled, so that its end enables only what it disabled itself (a
// trigger that was off for want of a right stays off).
constexpr char kFlowDisabled[] = "orvoFlowDisabled";

template <typename Trigger>
void disableFor(Trigger* trigger, bool running)
{
    if (running && trigger->isEnabled()) {
        trigger->setProperty(kFlowDisabled, true);
        trigger->setEnabled(false);
    } else if (!running && trigger->property(kFlowDisabled).toBool()) {
        trigger->setProperty(kFlowDisabled, QVariant());
        trigger->setEnabled(true);
    }
}

void showRunning(QWidget* trigger, bool running)
{
    // Disabling the trigger would also move the focus away from it; a busy button keeps it.
    if (auto* busy = qobject_cast<BusyButton*>(trigger)) {
        busy->setBusy(running);
        return;
    }
    // The dialog the flow opens hands the keyboard back to the trigger, not to where it fell.
    if (running && trigger->isEnabled() && QApplication::focusWidget() == trigger)
        ModalLayer::noteOpener(trigger);
    disableFor(trigger, running);
}

}  // namespace

void bindToFlow(FlowGuard* guard, const QString& key, QWidget* trigger)
{
    if (!guard || !trigger)
        return;
    QObject::connect(guard, &FlowGuard::runningChanged, trigger, [trigger, key](const QString& changed, bool running) {
        if (changed == key)
            showRunning(trigger, running);
    });
    if (guard->isRunning(key))
        showRunning(trigger, true);
}

void bindToFlow(FlowGuard* guard, const QString& key, QAction* trigger)
{
    if (!guard || !trigger)
        return;
    QObject::connect(guard, &FlowGuard::runningChanged, trigger, [trigger, key](const QString& changed, bool running) {
        if (changed == key)
            disableFor(trigger, running);
    });
    if (guard->isRunning(key))
        disableFor(trigger, true);
}

}  // namespace orvo
