/*
 * Implements the in-memory credential store on a hash; nothing here waits, and write and remove
 * always answer true.
 */
#include "platform/secure_store.h"

namespace orvo::platform {

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key)
{
    // Looking up an iterator tells a stored empty value from a missing key.
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<bool> MemorySecureStore::write(QString key, QString value)
{
    m_values.insert(key, value);
    co_return true;
}

QCoro::Task<bool> MemorySecureStore::remove(QString key)
{
    m_values.remove(key);
    co_return true;
}

}  // namespace orvo::platform
