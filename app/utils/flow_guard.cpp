/*
 * Hands out move-only tickets for keys held in a set, so a second begin() for a running key gets
 * an empty ticket. Ending a ticket calls finish(), which removes the key and reports it. Moving
 * one hands over that duty.
 */
#include "utils/flow_guard.h"

namespace orvo {

FlowTicket::FlowTicket(FlowTicket&& other) noexcept : m_guard(std::move(other.m_guard)), m_key(std::move(other.m_key))
{
    other.m_guard.clear();
    other.m_key.clear();
}

FlowTicket& FlowTicket::operator=(FlowTicket&& other) noexcept
{
    if (this != &other) {
        // Without this, the key held so far would stay in the guard's set and begin() would refuse
        // it.
        end();
        m_guard = std::move(other.m_guard);
        m_key = std::move(other.m_key);
        other.m_guard.clear();
        other.m_key.clear();
    }
    return *this;
}

void FlowTicket::end()
{
    // Emptied before finish() emits, so a slot that ends this ticket again finds nothing to do.
    const QPointer<FlowGuard> guard = std::move(m_guard);
    const QString key = std::move(m_key);
    m_guard.clear();
    m_key.clear();
    if (guard && !key.isEmpty())
        guard->finish(key);
}

QString FlowGuard::key(QStringView action, const QVariant& record)
{
    if (!record.isValid() || record.isNull())
        return action.toString();
    return action.toString() + QLatin1Char('#') + record.toString();
}

FlowTicket FlowGuard::begin(const QString& key)
{
    if (key.isEmpty() || m_running.contains(key))
        return {};
    m_running.insert(key);
    Q_EMIT runningChanged(key, true);
    return FlowTicket(this, key);
}

bool FlowGuard::isRunningAction(QStringView action) const
{
    for (const QString& key : m_running) {
        // The '#' check keeps "publish" from matching "publishAll#3".
        if (key == action || (key.startsWith(action) && key.size() > action.size() && key.at(action.size()) == QLatin1Char('#')))
            return true;
    }
    return false;
}

void FlowGuard::finish(const QString& key)
{
    if (m_running.remove(key))
        Q_EMIT runningChanged(key, false);
}

}  // namespace orvo
