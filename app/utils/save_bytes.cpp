/*
 * Asks the platform's save dialog for a path and writes the given bytes there through QSaveFile,
 * which replaces the target only on commit.
 */
#include "utils/save_bytes.h"

#include "platform/file_dialogs.h"
#include "platform/platform.h"

#include <QSaveFile>

#include <stdexcept>

namespace orvo {

QCoro::Task<std::optional<QString>> saveBytesAs(QString title, QString suggestedName, QStringList filters, QByteArray bytes)
{
    platform::FileDialogs* dialogs = platform::Registry::fileDialogs();
    if (!dialogs)
        throw std::runtime_error("no save dialog");
    QCoro::Task<QString> ask = dialogs->saveFile(title, suggestedName, filters);
    const QString target = co_await std::move(ask);
    if (target.isEmpty())
        co_return std::nullopt;
    QSaveFile file(target);
    // The size comparison catches a short write. Leaving before commit() succeeds discards
    // QSaveFile's temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error("the file could not be written");
    co_return target;
}

}  // namespace orvo
