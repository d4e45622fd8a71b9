/*
 * Supplies the build-time origin and web domain, with an origin override for tests.
 */
#include "config/server_config.h"

namespace orvo::config {

namespace {
QString& testOrigin()
{
    static QString origin;
    return origin;
}
}  // namespace

QString serverOrigin()
{
    if (!testOrigin().isEmpty())
        return testOrigin();
    QString origin = QStringLiteral(ORVO_SERVER_ORIGIN);
    // All trailing slashes go, so a path beginning with "/" can follow without doubling it.
    while (origin.endsWith(QLatin1Char('/')))
        origin.chop(1);
    return origin;
}

QString webDomain()
{
    return QStringLiteral(ORVO_WEB_DOMAIN);
}

void setServerOriginForTesting(const QString& origin)
{
    testOrigin() = origin;
}

}  // namespace orvo::config
