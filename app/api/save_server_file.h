#pragma once

// Saving a file the server hands out: the one road from a download button to a file on disk.
//
//     SaveServerFileOptions options;
//     options.title = i18n::tr(QStringLiteral("common.export"));
//     options.query = filters;                        // a file under "/api/v1" (the default)
//     options.fallbackName = QStringLiteral("export.csv");
//     options.filters = {QStringLiteral("CSV (*.csv)")};
//     options.ticket = m_guard.current();            // no dialog once the page is gone
//     QCoro::Task<SavedServerFile> saving = saveServerFile(QStringLiteral("/orders/export"), options);
//     const SavedServerFile saved = co_await std::move(saving);
//     if (saved.failure) showSnackBar(view, *saved.failure);
//
// The file is fetched whole first (nothing is asked of the user for a download that fails),
// then the platform's save dialog asks where it goes; the bytes are written only there and
// only whole. The proposed name is always reduced to a safe base name.

#include "api/api_client.h"
#include "utils/load_guard.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

enum class ServerFileSource {
    api,         // a path under "/api/v1" (exports, generated files): ApiClient::getBytes
    outsideApi,  // a server path outside "/api" (attachments, recordings): ApiClient::getPublicBytes
};

struct SaveServerFileOptions {
    ServerFileSource source = ServerFileSource::api;
    // The query of a file under "/api/v1"; a file outside "/api" carries its own in its path.
    std::optional<QueryMap> query;
    // The save dialog's title.
    QString title;
    // The name proposed to the user, first choice; when it reduces to nothing, the name the
    // server gave the file, then `fallbackName`. Every one of them goes through safeFileName.
    QString suggestedName;
    QString fallbackName = QStringLiteral("download");
    // The save dialog's file types ("CSV (*.csv)"); none: any.
    QStringList filters;
    // The caller's ticket: once the download is in, the dialog opens only while its owner still
    // exists (a page closed meanwhile asks nothing and saves nothing).
    std::optional<LoadTicket> ticket;
};

// How a save went: `path` when the file was written, `failure` (the text for a snack bar: the
// server's message, else "common.error") when it failed; neither when the user cancelled the
// dialog or the caller went away.
struct SavedServerFile {
    std::optional<QString> path;
    std::optional<QString> failure;
};

// Never throws: every failure (download, no save dialog, a file that cannot be written) comes
// back in `failure`.
[[nodiscard]] QCoro::Task<SavedServerFile> saveServerFile(QString path, SaveServerFileOptions options);

// The name a save dialog is offered: the first of `suggested`, the server's name and `fallback`
// that reduces to a usable safe base name.
QString proposedFileName(const QString& suggested, const std::optional<QString>& serverName, const QString& fallback);

}  // namespace orvo
