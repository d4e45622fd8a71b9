#pragma once

#include "platform/secure_store.h"

namespace orvo::runner {

// Tokens in the desktop's secret service through QtKeychain. The plain-file fallback of QtKeychain
// is never enabled: when no keyring can be reached, values live in memory for this run only.
class KeychainSecureStore final : public platform::SecureStore {
public:
    explicit KeychainSecureStore(QString service = QStringLiteral("ORVO"));

    [[nodiscard]] QCoro::Task<std::optional<QString>> read(QString key) override;
    [[nodiscard]] QCoro::Task<bool> write(QString key, QString value) override;
    [[nodiscard]] QCoro::Task<bool> remove(QString key) override;
    bool persists() const override { return !m_memoryOnly; }

    bool usingMemory() const { return m_memoryOnly; }

private:
    QString m_service;
    bool m_memoryOnly = false;
    platform::MemorySecureStore m_memory;
};

}  // namespace orvo::runner
