/*
 * Downloads a server file and stores it where the user chooses, in two chained coroutines.
 * saveServerFile fetches the bytes and hands them to saveBytesAs, which runs the dialog and the
 * write. A cancelled dialog travels back as an empty optional, while failures travel as
 * exceptions.
 */
#include "utils/save_server_file.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "platform/file_dialogs.h"
#include "platform/platform.h"
#include "utils/safe_file_name.h"

#include <QSaveFile>

#include <stdexcept>

namespace orvo {

QCoro::Task<std::optional<QString>> saveServerFile(QString path, QString suggestedName, QString fallbackName)
{
    QCoro::Task<RawDownload> fetch = ApiClient::instance().getPublicBytes(path);
    // The download ends before the dialog opens, so a failed fetch throws without the user being
    // asked for a path.
    const RawDownload download = co_await std::move(fetch);
    QCoro::Task<std::optional<QString>> save = saveBytesAs(download.bytes, i18n::tr(QStringLiteral("common.download")),
                                                           std::move(suggestedName), std::move(fallbackName), {});
    co_return co_await std::move(save);
}

QCoro::Task<std::optional<QString>> saveBytesAs(QByteArray bytes, QString title, QString suggestedName,
                                                QString fallbackName, QStringList filters)
{
    platform::FileDialogs* dialogs = platform::Registry::fileDialogs();
    if (!dialogs)
        throw std::runtime_error("no save dialog");
    // Only the proposed name is reduced; the path the dialog gives back is used as it is.
    QCoro::Task<QString> ask = dialogs->saveFile(title, safeFileName(suggestedName, fallbackName), filters);
    const QString target = co_await std::move(ask);
    if (target.isEmpty())
        co_return std::nullopt;
    // Written whole or not at all: a failed write leaves no half file behind.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error("the file could not be written");
    co_return target;
}

}  // namespace orvo
