#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

// Fetches a server file outside "/api" (an attachment, a call recording) with
// ApiClient::getPublicBytes, then asks the platform's save dialog (titled "common.download")
// where to put it, proposing safeFileName(suggestedName, fallbackName), and writes it there.
// The chosen path, or nothing when the dialog was cancelled (nothing is written then).
// A failed download throws its ApiException; a file that cannot be written throws
// std::runtime_error.
[[nodiscard]] QCoro::Task<std::optional<QString>> saveServerFile(QString path, QString suggestedName,
                                                                 QString fallbackName);

// Asks the platform's save dialog (titled `title`, proposing safeFileName(suggestedName,
// fallbackName), offering `filters`) where to put `bytes`, and writes them there whole or not at
// all. The chosen path, or nothing when the dialog was cancelled (nothing is written then). A
// file that cannot be written, or no save dialog, throws std::runtime_error.
[[nodiscard]] QCoro::Task<std::optional<QString>> saveBytesAs(QByteArray bytes, QString title, QString suggestedName,
                                                              QString fallbackName, QStringList filters);

}  // namespace orvo
