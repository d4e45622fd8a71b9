#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>

#include <optional>

namespace orvo::platform {

// The system's credential store. Reads answer std::nullopt for a missing entry; failures of the
// backend are the implementation's to absorb (it keeps values in memory for the run instead).
class SecureStore {
public:
    virtual ~SecureStore() = default;

    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    [[nodiscard]] virtual QCoro::Task<bool> write(QString key, QString value) = 0;
    [[nodiscard]] virtual QCoro::Task<bool> remove(QString key) = 0;
    // Whether what is written now is still there after the program quits (false once the
    // backend proved out of reach and values live in memory).
    virtual bool persists() const = 0;
};

class MemorySecureStore : public SecureStore {
public:
    [[nodiscard]] QCoro::Task<std::optional<QString>> read(QString key) override;
    [[nodiscard]] QCoro::Task<bool> write(QString key, QString value) override;
    [[nodiscard]] QCoro::Task<bool> remove(QString key) override;

    // A memory store stands in for the system's store in tests: it says it persists unless told
    // otherwise.
    bool persists() const override { return m_persists; }
    void setPersists(bool persists) { m_persists = persists; }

    const QHash<QString, QString>& all() const { return m_values; }

private:
    QHash<QString, QString> m_values;
    bool m_persists = true;
};

}  // namespace orvo::platform
