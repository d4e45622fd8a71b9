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
    const RawDownload download = co_await std::move(fetch);
    platform::FileDialogs* dialogs = platform::Registry::fileDialogs();
    if (!dialogs)
        throw std::runtime_error("no save dialog");
    QCoro::Task<QString> ask = dialogs->saveFile(i18n::tr(QStringLiteral("common.download")),
                                                 safeFileName(suggestedName, fallbackName), {});
    const QString target = co_await std::move(ask);
    if (target.isEmpty())
        co_return std::nullopt;
    // Written whole or not at all: a failed write leaves no half file behind.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(download.bytes) != download.bytes.size() || !file.commit())
        throw std::runtime_error("the file could not be written");
    co_return target;
}

}  // namespace orvo
