#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

// Asks the platform's save dialog (titled `title`, proposing `suggestedName`, offering `filters`)
// where to put `bytes` and writes them there whole: a failed write leaves no half file behind.
// The chosen path, or nothing when the dialog was cancelled (nothing is written then).
// Throws std::runtime_error when no save dialog is registered or the file cannot be written.
[[nodiscard]] QCoro::Task<std::optional<QString>> saveBytesAs(QString title, QString suggestedName, QStringList filters,
                                                              QByteArray bytes);

}  // namespace orvo
