/*
 * Keeps preferences in QSettings, passing reads straight through and syncing after each change.
 */
#include "linux/preferences_qsettings.h"

#include <QSettings>

namespace orvo::runner {

QSettingsPreferenceStore::QSettingsPreferenceStore(const QString& iniPath)
    : m_settings(iniPath.isEmpty() ? std::make_unique<QSettings>(QStringLiteral("ORVO"), QStringLiteral("ORVO"))
                                   : std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

QSettingsPreferenceStore::~QSettingsPreferenceStore() = default;

bool QSettingsPreferenceStore::contains(const QString& key) const { return m_settings->contains(key); }
// A missing key gives an invalid QVariant.
QVariant QSettingsPreferenceStore::value(const QString& key) const { return m_settings->value(key); }

void QSettingsPreferenceStore::setValue(const QString& key, const QVariant& value)
{
    m_settings->setValue(key, value);
    // Writes the change out now instead of at some later point in the event loop, so a crash soon
    // afterwards does not lose it.
    m_settings->sync();
}

void QSettingsPreferenceStore::remove(const QString& key)
{
    m_settings->remove(key);
    m_settings->sync();
}

}  // namespace orvo::runner
