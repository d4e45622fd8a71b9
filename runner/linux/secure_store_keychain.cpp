/*
 * Stores secrets through QtKeychain jobs, with an in-memory store as the fallback. Each operation
 * starts a job, awaits it in runJob() and then judges its error. Once m_memoryOnly is set it stays
 * set for the life of the object, and later calls go to m_memory without trying the keyring again.
 */
#include "linux/secure_store_keychain.h"

#include <qt6keychain/keychain.h>

#include <QCoroSignal>

namespace orvo::runner {

namespace {

// Errors that say the keyring itself is out of reach, as opposed to one entry's trouble.
bool backendUnavailable(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError:
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return true;
    default:
        return false;
    }
}

template <typename Job>
[[nodiscard]] QCoro::Task<Job*> runJob(Job* job)
{
    // The job would otherwise delete itself after finishing, before the caller has read its error
    // and text. Callers must therefore call deleteLater() themselves.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    co_return job;
}

}  // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    if (m_memoryOnly)
        co_return co_await m_memory.read(key);
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    co_await runJob(job);
    const QKeychain::Error error = job->error();
    const QString value = job->textData();
    job->deleteLater();
    if (error == QKeychain::NoError)
        co_return value;
    // An absent entry is an ordinary answer and does not cause a switch to memory.
    if (error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    // Errors outside that group fall back to memory for this read only; the next call tries the
    // keyring again.
    if (backendUnavailable(error))
        m_memoryOnly = true;
    co_return co_await m_memory.read(key);
}

QCoro::Task<bool> KeychainSecureStore::write(QString key, QString value)
{
    if (!m_memoryOnly) {
        auto* job = new QKeychain::WritePasswordJob(m_service);
        job->setKey(key);
        job->setTextData(value);
        co_await runJob(job);
        const QKeychain::Error error = job->error();
        job->deleteLater();
        if (error == QKeychain::NoError)
            co_return true;
        // Any write error switches to memory, not just an unreachable keyring. The value is about
        // to be stored there, and later reads would miss it if they still asked the keyring.
        m_memoryOnly = true;
    }
    co_return co_await m_memory.write(key, value);
}

QCoro::Task<bool> KeychainSecureStore::remove(QString key)
{
    co_await m_memory.remove(key);
    if (m_memoryOnly)
        co_return true;
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    co_await runJob(job);
    const QKeychain::Error error = job->error();
    job->deleteLater();
    // An entry that was not there counts as removed.
    if (error == QKeychain::NoError || error == QKeychain::EntryNotFound)
        co_return true;
    if (backendUnavailable(error))
        m_memoryOnly = true;
    // False means the error concerned this entry alone and the keyring stays in use.
    co_return m_memoryOnly;
}

}  // namespace orvo::runner
