/*
 * Gives typed access to the preference store. Getters go through read(), which folds a missing,
 * invalid or null value into "absent", and then apply their own default; setters write straight to
 * the store. Both sides of a setting must build its key the same way: through key(), or for the
 * language from the bare name.
 */
#include "config/prefs.h"

#include "config/flavor.h"
#include "platform/platform.h"

namespace orvo {

namespace {

platform::PreferenceStore& store() { return platform::Registry::preferences(); }
QString key(const char* name) { return FlavorConfig::storageKey(QString::fromLatin1(name)); }

std::optional<QVariant> read(const QString& k)
{
    if (!store().contains(k))
        return std::nullopt;
    const QVariant v = store().value(k);
    // A key can exist and still hold nothing usable; counting that as absent lets the caller's
    // default apply.
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v;
}

bool readFlag(const QString& k, bool fallback)
{
    const auto v = read(k);
    if (!v)
        return fallback;
    // QSettings hands back text for values written by another run.
    if (v->typeId() == QMetaType::QString) {
        // Case and surrounding blanks don't matter: " TRUE " reads as true and "0" as false, while
        // any other word, such as "yes", gives `fallback`.
        const QString s = v->toString().trimmed().toLower();
        if (s == QLatin1String("true") || s == QLatin1String("1"))
            return true;
        if (s == QLatin1String("false") || s == QLatin1String("0"))
            return false;
        return fallback;
    }
    return v->toBool();
}

}  // namespace

void Prefs::setBaseUrl(const QString& url) { store().setValue(key(prefkeys::baseUrl), url); }
// An absent address comes out as an empty string, which is what an invalid QVariant converts to.
QString Prefs::baseUrl() { return read(key(prefkeys::baseUrl)).value_or(QVariant()).toString(); }

std::optional<QString> Prefs::themeName()
{
    const auto v = read(key(prefkeys::themeName));
    if (!v)
        return std::nullopt;
    return v->toString();
}
void Prefs::setThemeName(const QString& name) { store().setValue(key(prefkeys::themeName), name); }
bool Prefs::darkTheme() { return readFlag(key(prefkeys::darkTheme), false); }

QString Prefs::lang()
{
    const auto v = read(QString::fromLatin1(prefkeys::lang));
    const QString s = v ? v->toString() : QString();
    // An empty stored code is treated like an absent one, so the result is never empty.
    return s.isEmpty() ? QStringLiteral("hy") : s;
}
void Prefs::setLang(const QString& code) { store().setValue(QString::fromLatin1(prefkeys::lang), code); }

bool Prefs::desktopNotifications() { return readFlag(key(prefkeys::desktopNotifications), true); }
void Prefs::setDesktopNotifications(bool enabled) { store().setValue(key(prefkeys::desktopNotifications), enabled); }

std::optional<qint64> Prefs::lastToastedNotificationId()
{
    const auto v = read(key(prefkeys::lastToastedNotificationId));
    if (!v)
        return std::nullopt;
    bool ok = false;
    const qint64 id = v->toLongLong(&ok);
    // A stored value that is no number gives 0 and not nullopt, because nullopt would tell the
    // caller that no polling pass has ever completed.
    return ok ? id : 0;
}
void Prefs::setLastToastedNotificationId(qint64 id) { store().setValue(key(prefkeys::lastToastedNotificationId), id); }

std::optional<QString> Prefs::legacyToken(const char* name)
{
    const QString k = key(name);
    const auto v = read(k);
    if (!v)
        return std::nullopt;
    const QString s = v->toString();
    // An empty old token counts as none, so the caller has nothing to move.
    return s.isEmpty() ? std::nullopt : std::optional<QString>(s);
}

void Prefs::removeLegacyToken(const char* name) { store().remove(key(name)); }

}  // namespace orvo
