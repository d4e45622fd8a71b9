#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace orvo::platform {

// A key-value store kept between runs. Never holds secrets.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual bool contains(const QString& key) const = 0;
    virtual QVariant value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;
};

// Kept in memory only: the store of tests and of a host that registered none.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    bool contains(const QString& key) const override { return m_values.contains(key); }
    QVariant value(const QString& key) const override { return m_values.value(key); }
    void setValue(const QString& key, const QVariant& value) override { m_values.insert(key, value); }
    void remove(const QString& key) override { m_values.remove(key); }

    const QHash<QString, QVariant>& all() const { return m_values; }

private:
    QHash<QString, QVariant> m_values;
};

}  // namespace orvo::platform
