/*
 * Fetches a server file into memory and then offers it to the user through a save dialog, turning
 * what either step throws into the result's `failure`. The owner check sits between the two steps,
 * and the proposed name is worked out only once the download is in.
 */
#include "api/save_server_file.h"

#include "api/call_failure.h"
#include "utils/safe_file_name.h"
#include "utils/save_bytes.h"

#include <exception>

namespace orvo {

QString proposedFileName(const QString& suggested, const std::optional<QString>& serverName, const QString& fallback)
{
    // Built from the last choice to the first, each result being the fallback of the next call:
    // with nothing suggested and "report.csv" from the server, `fallback` is passed over.
    const QString last = safeFileName(fallback);
    const QString fromServer = serverName ? safeFileName(*serverName, last) : last;
    return safeFileName(suggested, fromServer);
}

QCoro::Task<SavedServerFile> saveServerFile(QString path, SaveServerFileOptions options)
{
    std::optional<RawDownload> download;
    std::exception_ptr failure;
    try {
        QCoro::Task<RawDownload> fetching = options.source == ServerFileSource::outsideApi
                                                ? ApiClient::instance().getPublicBytes(path)
                                                : ApiClient::instance().getBytes(path, options.query);
        download = co_await std::move(fetching);
    } catch (...) {
        failure = std::current_exception();
    }
    // Tested before the failure, so a page that is gone gets no error text either.
    if (options.ticket && !options.ticket->ownerAlive())
        co_return SavedServerFile{};
    if (failure || !download)
        co_return SavedServerFile{std::nullopt, failureText(failure)};

    const QString name = proposedFileName(options.suggestedName, download->filename, options.fallbackName);
    std::optional<QString> saved;
    try {
        QCoro::Task<std::optional<QString>> saving = saveBytesAs(options.title, name, options.filters, download->bytes);
        saved = co_await std::move(saving);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_return SavedServerFile{std::nullopt, failureText(failure)};
    co_return SavedServerFile{saved, std::nullopt};
}

}  // namespace orvo
