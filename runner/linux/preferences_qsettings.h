#pragma once

#include "platform/preference_store.h"

#include <memory>

class QSettings;

namespace orvo::runner {

// The preference store in QSettings (organisation "ORVO", application "ORVO").
class QSettingsPreferenceStore final : public platform::PreferenceStore {
public:
    // `iniPath` puts the store in that file instead of the user's settings (tests).
    explicit QSettingsPreferenceStore(const QString& iniPath = {});
    ~QSettingsPreferenceStore() override;

    bool contains(const QString& key) const override;
    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;

private:
    std::unique_ptr<QSettings> m_settings;
};

}  // namespace orvo::runner
