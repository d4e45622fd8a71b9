/*
 * Turns launch at login on and off by writing or deleting one desktop entry, and reads the state
 * back from that file, so nothing is cached between calls. entryPath() locates the file for both
 * isEnabled() and setEnabled(). setup() has to supply the program path before enabling; disabling
 * and querying work without it.
 */
#include "linux/autostart_xdg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace orvo::runner {

XdgAutostart::XdgAutostart(QString configHome) : m_configHome(std::move(configHome)) {}

void XdgAutostart::setup(const QString& appName, const QString& appPath)
{
    m_appName = appName;
    m_appPath = appPath;
}

QString XdgAutostart::entryPath() const
{
    // The constructor's directory wins, then XDG_CONFIG_HOME, then ~/.config. A variable that is
    // set but empty counts as unset.
    QString base = m_configHome;
    if (base.isEmpty())
        base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/autostart/orvo.desktop");
}

QString XdgAutostart::execValue(const QString& programPath)
{
    // Inside a quoted argument, '"', '`', '$' and '\' take a backslash; the value as a whole is
    // then a string, where each backslash is written twice. '%' introduces field codes.
    QString quoted;
    for (const QChar c : programPath) {
        // A control character such as a newline would break the one-line value, so the whole path
        // is refused with an empty result.
        if (c.category() == QChar::Other_Control)
            return {};
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    // Has to run after the loop, so that the backslashes added there are doubled too. The path
    // /a$b%c becomes "/a\$b%%c" and then "/a\\$b%%c"; a single backslash in the path ends up as
    // four.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return quoted;
}

// A missing entry means disabled, while one that exists but cannot be opened gives nullopt, for
// unknown.
std::optional<bool> XdgAutostart::isEnabled() const
{
    QFile file(entryPath());
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool hidden = false;
    bool gnomeDisabled = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line == "Hidden=true")
            hidden = true;
        if (line == "X-GNOME-Autostart-enabled=false")
            gnomeDisabled = true;
    }
    return !hidden && !gnomeDisabled;
}

bool XdgAutostart::setEnabled(bool enabled)
{
    const QString path = entryPath();
    if (!enabled) {
        QFile file(path);
        // With no entry there is nothing to disable, which counts as success.
        return !file.exists() || file.remove();
    }
    const QString exec = execValue(m_appPath.isEmpty() ? QString() : QFileInfo(m_appPath).absoluteFilePath());
    // An empty path needs its own test, because execValue() turns it into a pair of quotes, which
    // is not empty.
    if (exec.isEmpty() || m_appPath.isEmpty())
        return false;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // The entry goes to a temporary file that replaces the old one only in commit(). Write errors
    // also surface there, and the previous entry then stays.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QString name = m_appName.isEmpty() ? QStringLiteral("ORVO") : m_appName;
    // A line break in the name would end the Name line and start another key.
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // One arg() call fills both places in a single pass. With chained calls, a %2 inside the name
    // would be taken for a placeholder.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Exec=%2\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(name, exec);
    file.write(entry.toUtf8());
    return file.commit();
}

}  // namespace orvo::runner
