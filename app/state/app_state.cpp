#include "state/app_state.h"

namespace orvo {

namespace {
AppState*& slot()
{
    static AppState* s = nullptr;
    return s;
}
}  // namespace

AppState& AppState::instance()
{
    if (!slot())
        slot() = new AppState;
    return *slot();
}

void AppState::resetForTesting()
{
    delete slot();
    slot() = nullptr;
}

QCoro::Task<> AppState::init()
{
    m_status = AuthStatus::signedOut;
    Q_EMIT changed();
    co_return;
}

}  // namespace orvo
