#pragma once

// The end of a form's save that the server or the transport refused, for a form state that keeps
// a busy flag and tells its view through its changed() and message(string) signals. The state may
// be gone after any of them (a slot closes the form), so each step checks first.

#include <QPointer>
#include <QString>

namespace orvo {

// Unless `state` is gone: its `saving` flag drops and changed() redraws the form, then, if the
// state outlived that, message() tells `failure`.
template <typename State>
void endRefusedSave(const QPointer<State>& state, bool State::*saving, const QString& failure)
{
    if (!state)
        return;
    state.data()->*saving = false;
    Q_EMIT state->changed();
    if (state)
        Q_EMIT state->message(failure);
}

}  // namespace orvo
