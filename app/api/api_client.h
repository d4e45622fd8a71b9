#pragma once

#include "api/api_exception.h"
#include "utils/ordered_json.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

#include <optional>
#include <utility>

class QNetworkReply;
class QNetworkRequest;

namespace orvo {

using QueryMap = QMap<QString, QString>;

// A downloaded file, read whole into memory.
struct RawDownload {
    QByteArray bytes;
    std::optional<QString> contentType;
    std::optional<QString> filename;  // already reduced to a safe base name
};

struct RequestOptions {
    std::optional<QueryMap> query;
    std::optional<QJsonValue> body;
    // A body already written as JSON, sent as it is instead of `body` (an OrderedJsonObject's
    // text, where the key order is part of the interface; post() and put() take one directly).
    std::optional<QByteArray> jsonText;
    bool apiRoot = false;  // "/api" + path instead of "/api/v1" + path
    bool retried = false;
    // A call made without a session (sign-in, registration, a password reset): a 401 is its own
    // answer, not the end of a session.
    bool withoutSession = false;
};

// A successful answer with its body as the server sent it, for readers that need what a
// QJsonObject loses (the order of an object's keys).
struct ApiAnswer {
    QJsonObject envelope;
    QByteArray body;
};

struct UploadOptions {
    QMap<QString, QString> fields;
    QString fileField = QStringLiteral("file");
    bool apiRoot = false;
};

// One file part of a multipart form: the part's name, the local file, and the content type it is
// sent as (empty: the type of its extension, else "application/octet-stream").
struct FormFile {
    QString field;
    QString localPath;
    QString contentType;
};

// The text fields of a multipart form, in the order they are sent.
using FormFields = QList<std::pair<QString, QString>>;

// The program's only road to the server: one instance, JSON calls, uploads and downloads. Every
// failure reaches the caller as ApiException.
class ApiClient : public QObject {
    Q_OBJECT
public:
    static ApiClient& instance();
    // A fresh instance (tests); the old one is deleted.
    static void resetForTesting();

    QString baseUrl() const { return m_baseUrl; }
    std::optional<QString> token() const { return m_token; }
    std::optional<QString> refreshToken() const { return m_refreshToken; }
    bool hasSession() const { return m_token && !m_token->isEmpty(); }

    // Reads the fixed origin and the saved tokens; moves tokens an older build kept in the
    // preference store into the secure store.
    [[nodiscard]] QCoro::Task<> init();

    [[nodiscard]] QCoro::Task<QJsonObject> request(QString method, QString path, RequestOptions options = {});
    // As request(), with the answer's body kept beside the envelope.
    [[nodiscard]] QCoro::Task<ApiAnswer> requestWithBody(QString method, QString path, RequestOptions options = {});
    [[nodiscard]] QCoro::Task<QJsonObject> get(QString path, std::optional<QueryMap> query = std::nullopt, bool apiRoot = false);
    [[nodiscard]] QCoro::Task<QJsonObject> post(QString path, std::optional<QJsonValue> body = std::nullopt, bool apiRoot = false);
    [[nodiscard]] QCoro::Task<QJsonObject> put(QString path, std::optional<QJsonValue> body = std::nullopt);
    // A POST or PUT whose body keeps the key order it was built in, its nested objects' too.
    [[nodiscard]] QCoro::Task<QJsonObject> post(QString path, OrderedJsonObject body);
    [[nodiscard]] QCoro::Task<QJsonObject> put(QString path, OrderedJsonObject body);
    [[nodiscard]] QCoro::Task<QJsonObject> del(QString path);
    // Never refreshes the token and never repeats itself.
    [[nodiscard]] QCoro::Task<QJsonObject> patch(QString path, QJsonObject body);

    [[nodiscard]] QCoro::Task<QJsonObject> uploadFile(QString path, QString localPath, UploadOptions options = {});
    // A multipart POST of text fields and any number of files, on the upload path: no token
    // refresh and no retry. A refusal without a message reads "Request failed".
    [[nodiscard]] QCoro::Task<QJsonObject> postForm(QString path, FormFields fields, QList<FormFile> files);
    // An image pasted from the clipboard, to "/team-chat/upload".
    [[nodiscard]] QCoro::Task<QJsonObject> uploadBytes(QByteArray bytes, QString fileName);

    [[nodiscard]] QCoro::Task<RawDownload> getBytes(QString path, std::optional<QueryMap> query = std::nullopt);
    // A server file outside "/api" (attachments, recordings): the server's origin plus `path`, sent
    // with the headers of the JSON calls, the token included; a path that would leave the origin
    // fails with the download error without being sent.
    [[nodiscard]] QCoro::Task<RawDownload> getPublicBytes(QString path);

    // An absolute address for a server-relative link; addresses beginning with "http" stay as
    // they are.
    QString publicUrl(const QString& pathOrUrl) const;
    // Whether the bearer token may travel to `url` (only to the configured origin).
    bool isOwnOrigin(const QUrl& url) const;

    [[nodiscard]] QCoro::Task<QString> ping();
    [[nodiscard]] QCoro::Task<QJsonObject> login(QString email, QString password);
    // Never fails.
    [[nodiscard]] QCoro::Task<> logout();
    [[nodiscard]] QCoro::Task<> clearSession();

    // Content type for an upload, from the file's extension; empty when none applies.
    static QString mediaTypeForPath(const QString& path);
    // The file name of a "content-disposition" header as a safe base name; none when none is left.
    static std::optional<QString> fileNameFromContentDisposition(const QString& header);

    // The shared network manager (the event streams use it too).
    QNetworkAccessManager& network() { return m_network; }

    // How many calls (JSON calls, uploads, downloads, refreshes) wait for their answer now: a
    // check that looks at a page once its data has come waits for none to be left.
    int callsUnderWay() const { return m_underWay; }

    // Tests: how long a JSON call may go without receiving anything.
    void setTransferTimeoutForTesting(int ms) { m_transferTimeoutMs = ms; }

Q_SIGNALS:
    void refreshFinished(bool ok);
    // A call was refused because the session has ended: the server refused to renew it, or a
    // call that needs one met 401 while no token was held. Every such refusal says so again;
    // `change` tells a refused change (anything but a GET) from a refused read.
    void sessionEnded(bool change);
    // A JSON call got a successful answer: the server is reachable and working.
    void answered();
    // The access token changed (sign-in, refresh, sign-out).
    void tokenChanged();
    // A create sent to `path` ("/tasks") got no answer, and the server may have made it: what
    // shows that path's records reloads, so that the user sees it before sending it again.
    void changeUncertain(const QString& path);

private:
    ApiClient();

    QUrl uri(QString path, const std::optional<QueryMap>& query, bool apiRoot) const;
    void applyHeaders(QNetworkRequest& request, bool json) const;
    [[nodiscard]] QCoro::Task<QJsonObject> send(QString method, QString path, RequestOptions options, bool mayRefresh);
    [[nodiscard]] QCoro::Task<ApiAnswer> sendKeepingBody(QString method, QString path, RequestOptions options, bool mayRefresh);
    [[nodiscard]] QCoro::Task<bool> tryRefresh(std::optional<QString> tokenUsed);
    [[nodiscard]] QCoro::Task<bool> refreshOnce();
    [[nodiscard]] QCoro::Task<> saveTokens(std::optional<QString> token, std::optional<QString> refresh);
    [[nodiscard]] QCoro::Task<QJsonObject> runUpload(QNetworkRequest request, class QHttpMultiPart* multipart,
                                                     QString refusal = QStringLiteral("Upload failed"));
    [[nodiscard]] QCoro::Task<RawDownload> download(QNetworkRequest request, bool fromApi);
    void countUnderWay(QNetworkReply* reply);
    // The refusal of a call for want of a session, announced by sessionEnded().
    ApiException endOfSession(const QString& method, std::optional<int> status, std::optional<QString> code);

    QNetworkAccessManager m_network;
    QString m_baseUrl;
    std::optional<QString> m_token;
    std::optional<QString> m_refreshToken;
    bool m_refreshing = false;
    int m_transferTimeoutMs = 60000;
    int m_underWay = 0;
};

}  // namespace orvo
