#pragma once

#include <QString>

namespace orvo::config {

// The origin of the hosted service, fixed at build time. No command-line option or environment
// variable changes it.
QString serverOrigin();

// The service's web domain, fixed at build time like the origin (named to users, never called).
QString webDomain();

// Tests point the client at their own stand-in server; an empty text restores the built-in origin.
void setServerOriginForTesting(const QString& origin);

}  // namespace orvo::config
