#include "utils/save_server_file.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "utils/safe_file_name.h"
#include "utils/save_bytes.h"

namespace orvo {

QCoro::Task<std::optional<QString>> saveServerFile(QString path, QString suggestedName, QString fallbackName)
{
    QCoro::Task<RawDownload> fetch = ApiClient::instance().getPublicBytes(path);
    const RawDownload download = co_await std::move(fetch);
    const QString title = i18n::tr(QStringLiteral("common.download"));
    const QString name = safeFileName(suggestedName, fallbackName);
    QCoro::Task<std::optional<QString>> saving = saveBytesAs(title, name, {}, download.bytes);
    co_return co_await std::move(saving);
}

}  // namespace orvo
