#include "widgets/views/follow_rights.h"

#include "state/app_state.h"

#include <QWidget>

namespace orvo {

void followRights(QObject* context, std::function<void()> apply)
{
    QObject::connect(&AppState::instance(), &AppState::rightsChanged, context, std::move(apply));
}

void showByRight(QWidget* widget, const QString& permission)
{
    const auto apply = [widget, permission] {
        const bool allowed = AppState::instance().can(permission);
        // A widget not put in its place yet would open as a window of its own: it shows with
        // the parent it is given.
        if (allowed && !widget->parentWidget())
            return;
        widget->setVisible(allowed);
    };
    apply();
    followRights(widget, apply);
}

}  // namespace orvo
