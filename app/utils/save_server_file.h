#pragma once

#include <QCoroTask>
#include <QString>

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

}  // namespace orvo
