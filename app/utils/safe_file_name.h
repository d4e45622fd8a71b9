#pragma once

#include <QString>

namespace orvo {

// Reduces a file name that came from outside (a server header, a record) to a plain base name
// that cannot point anywhere else: no directories, "..", control characters or leading dots.
// Gives `fallback` when nothing usable is left.
QString safeFileName(const QString& name, const QString& fallback = QStringLiteral("download"));

}  // namespace orvo
