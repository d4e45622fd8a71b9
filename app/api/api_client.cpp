/*
 * Sends HTTP calls to one server and turns each reply into a JSON envelope, raw bytes or an
 * ApiException. JSON calls run through sendKeepingBody(), forms through runUpload() and downloads
 * through download(); each of these arms an inactivity timer, counts the reply as under way, waits
 * for it and lets takeAnswer() read and free it. The access and refresh tokens live in memory and
 * in the secure store; init() has to run first, since it sets the base address of the URLs and
 * loads the tokens. A JSON call refused for an expired token is sent once more after tryRefresh(),
 * which lets parallel calls share one refresh. The client may be destroyed during a wait, so
 * coroutines that use its members afterwards hold a QPointer and test it.
 */
#include "api/api_client.h"

#include "config/prefs.h"
#include "config/server_config.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "platform/platform.h"
#include "utils/safe_file_name.h"

#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>

namespace orvo {

namespace {

const char* const kTokenKey = prefkeys::token;
const char* const kRefreshKey = prefkeys::refreshToken;

// Returned by reference, so that instance() can fill the pointer and resetForTesting() can clear
// it.
ApiClient*& slot()
{
    static ApiClient* s = nullptr;
    return s;
}

// Empty when no status line arrived, as after a refused connection. takeAnswer() reads that as a
// transport failure.
std::optional<int> httpStatus(QNetworkReply* reply)
{
    const QVariant v = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!v.isValid())
        return std::nullopt;
    return v.toInt();
}

// Qt's own error texts quote addresses (and so queries that may carry the token): they never
// reach the user as they are.
QString scrubbed(QString text)
{
    static const QRegularExpression address(QStringLiteral(R"((?:[a-zA-Z][a-zA-Z0-9+.-]*://|www\.)\S*)"));
    text.replace(address, QStringLiteral("the server"));
    // An address without a scheme can still leave its query behind, so the text is cut at the
    // first question mark: "open /a?b=c failed" becomes "open /a". A question mark that ends the
    // text is punctuation and stays.
    const qsizetype query = text.indexOf(QLatin1Char('?'));
    if (query >= 0 && query + 1 < text.size())
        text.truncate(query);
    return text.trimmed();
}

// Picks the errors that connectionMessage() has words for; for other errors the user sees Qt's
// scrubbed text. A code added here also needs a case there, or it will read as a proxy failure.
bool isConnectionFailure(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}

// The failure texts are the user's language: a failure is shown as it is made. `detail` fills
// "{detail}", `status` "{status}".
QString failureText(const char* key, const QString& detail = QString(), std::optional<int> status = std::nullopt)
{
    // The detail goes in before the status, so a "{status}" inside the detail is filled as well. A
    // missing status shows as 0 where the text asks for it.
    QString text = i18n::tr(QString::fromLatin1(key));
    text.replace(QStringLiteral("{detail}"), detail);
    text.replace(QStringLiteral("{status}"), QString::number(status.value_or(0)));
    return text;
}

QString connectionMessage(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::ConnectionRefusedError: return failureText("api.connRefused");
    case QNetworkReply::RemoteHostClosedError: return failureText("api.connClosed");
    case QNetworkReply::HostNotFoundError: return failureText("api.hostNotFound");
    case QNetworkReply::TimeoutError: return failureText("api.connTimedOut");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError: return failureText("api.networkUnavailable");
    case QNetworkReply::UnknownNetworkError: return failureText("api.networkUnreachable");
    // Only the four proxy errors get here, because transportFailure() asks isConnectionFailure()
    // first.
    default: return failureText("api.proxyFailed");
    }
}

// Set on a reply that the transfer time-out ended, to tell it from one cancelled otherwise.
const char* const kTimedOut = "orvoTimedOut";
// Set on a reply whose request went out whole: the server may have acted on it.
const char* const kSentWhole = "orvoSentWhole";

// Ends a reply that moved no byte for `ms`, the way QNetworkRequest's transfer time-out does,
// but marked, so that its failure reads as a time-out and not as a cancel.
void armTransferTimeout(QNetworkReply* reply, int ms)
{
    // As a child of the reply the timer dies with it, and as the context of the connections below
    // it takes them along.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    timer->setInterval(ms);
    // start() on a running timer begins the interval anew, so `ms` limits the silence and not the
    // whole transfer: with 1000, a reply that moves a chunk every 900 ms may go on for minutes.
    const auto restart = [timer] { timer->start(); };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, timer, restart);
    QObject::connect(reply, &QNetworkReply::downloadProgress, timer, restart);
    QObject::connect(reply, &QNetworkReply::uploadProgress, timer, restart);
    QObject::connect(reply, &QNetworkReply::finished, timer, &QTimer::stop);
    QObject::connect(timer, &QTimer::timeout, reply, [reply] {
        // The mark must be there before abort(), which can finish the reply at once and so wake
        // code that reads the mark.
        reply->setProperty(kTimedOut, true);
        reply->abort();
    });
    // This first start covers the time before any signal, such as the connecting itself.
    timer->start();
}

// An answer that began and then broke off (a connection closed before the announced length, a
// time-out in the middle of the body) has its status but not its whole body: it is no answer.
bool brokeOff(QNetworkReply::NetworkError e)
{
    // Relies on the order of Qt's error codes: network and proxy errors lie below
    // ContentAccessDenied, errors that stand for an HTTP status from there on. A 404 gives
    // ContentNotFoundError, lies above the range and passes as a whole answer whose body can be
    // read. OperationCanceledError lies inside the range.
    return (e > QNetworkReply::NoError && e < QNetworkReply::ContentAccessDenied) || e == QNetworkReply::ProtocolFailure;
}

// Serves two cases: a reply aborted without the time-out mark, and a client that was destroyed
// while a call waited. The separate kind lets callers tell both from a real failure.
ApiException cancelled()
{
    return ApiException(ApiFailure::cancelled, failureText("api.networkError", failureText("api.cancelled")));
}

// The failure of a reply that brought no whole HTTP answer.
ApiException transportFailure(QNetworkReply* reply)
{
    const auto e = reply->error();
    // The timer's abort() and a plain cancel both end in this error, and only the mark separates
    // them. Qt's own TimeoutError is another code; it is worded as a connection failure further
    // down and keeps the kind `transport`.
    if (e == QNetworkReply::OperationCanceledError) {
        if (reply->property(kTimedOut).toBool())
            return ApiException(ApiFailure::timeout, failureText("api.networkError", failureText("api.noAnswerInTime")));
        return cancelled();
    }
    if (isConnectionFailure(e))
        return ApiException(ApiFailure::transport, failureText("api.cannotReach", connectionMessage(e)));
    return ApiException(ApiFailure::transport, failureText("api.networkError", scrubbed(reply->errorString())));
}

// What a finished reply brought. The reply is freed; a reply that brought no whole HTTP answer
// becomes the transport failure.
struct Answer {
    std::optional<int> status;
    QByteArray body;
    QByteArray contentType;
    QByteArray disposition;
};

// An HTTP error status does not throw here: a 401 or 500 with its whole body is returned, and the
// caller judges it. Everything needed is copied out, so nobody has to touch the reply afterwards.
Answer takeAnswer(QNetworkReply* reply)
{
    Answer answer;
    answer.status = httpStatus(reply);
    // A closed device cannot be read; the body then stays empty.
    if (reply->isOpen())
        answer.body = reply->readAll();
    answer.contentType = reply->rawHeader("content-type");
    answer.disposition = reply->rawHeader("content-disposition");
    // The failure is built while the reply can still be asked for its error and mark, but thrown
    // only after deleteLater(), so the reply is freed on both ways out.
    std::optional<ApiException> transport;
    if (!answer.status || brokeOff(reply->error()))
        transport = transportFailure(reply);
    reply->deleteLater();
    if (transport)
        throw *transport;
    return answer;
}

// Turns whatever the server put under "error" into text. A missing or null value gives the
// fallback, as does an object without a usable "message"; an array is shown as compact JSON.
QString errorText(const QJsonObject& envelope, const QString& fallback)
{
    const QJsonValue e = envelope.value(QStringLiteral("error"));
    switch (e.type()) {
    case QJsonValue::String: return e.toString();
    case QJsonValue::Double: {
        const double d = e.toDouble();
        // JSON numbers arrive as doubles, and QString::number() keeps six significant digits of a
        // double: 1234567 would read "1.23457e+06". Whole numbers therefore go through qint64 and
        // read "1234567", while 12.5 stays "12.5".
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d);
    }
    case QJsonValue::Bool: return e.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Object: {
        // A refusal told as an object carries its words under "message".
        const QJsonValue message = e.toObject().value(QStringLiteral("message"));
        return message.isString() && !message.toString().trimmed().isEmpty() ? message.toString() : fallback;
    }
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(e.toArray()).toJson(QJsonDocument::Compact));
    default: return fallback;
    }
}

// Brings string, number and boolean codes to one form, so a caller compares text whether the
// server sent "1001" or 1001. Null, objects, arrays and a missing code give nothing.
std::optional<QString> codeText(const QJsonObject& envelope)
{
    const QJsonValue c = envelope.value(QStringLiteral("code"));
    if (c.isString())
        return c.toString();
    if (c.isDouble()) {
        const double d = c.toDouble();
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d);
    }
    if (c.isBool())
        return c.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return std::nullopt;
}

// A token of the wrong type counts as absent. A plain toString() would turn it into an empty
// string, which saveTokens() would store as if it were a token.
std::optional<QString> textOrNothing(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    return std::nullopt;
}

// Only the boolean true counts; 1, "true" or a missing member is a refusal. The HTTP status plays
// no part in this decision.
bool succeeded(const QJsonObject& envelope)
{
    const QJsonValue s = envelope.value(QStringLiteral("success"));
    return s.isBool() && s.toBool();
}

// The reply body as a JSON object, or the failure the caller reports.
QJsonObject decodeEnvelope(const QByteArray& body, std::optional<int> status)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &err);
    // Valid JSON that is not an object fails too. An HTML page sent with status 502, for example,
    // ends here as a `server` failure that carries 502 both in the exception and for the text.
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        throw ApiException(ApiFailure::server, failureText("api.unexpectedAnswer", QString(), status), status);
    return doc.object();
}

// Quotes and line breaks would end the multipart header early.
QString multipartFileName(QString name)
{
    // a"b.png becomes a%22b.png. Field names pass through here as well as file names.
    name.replace(QLatin1Char('"'), QStringLiteral("%22"));
    name.remove(QLatin1Char('\r'));
    name.remove(QLatin1Char('\n'));
    return name;
}

}  // namespace

// Created at the first call and kept until resetForTesting(); the client has no parent that would
// delete it.
ApiClient& ApiClient::instance()
{
    if (!slot())
        slot() = new ApiClient;
    return *slot();
}

// References taken from instance() dangle after this. The next instance() is a fresh client, which
// needs init() before it has an address or tokens.
void ApiClient::resetForTesting()
{
    delete slot();
    slot() = nullptr;
}

ApiClient::ApiClient()
{
    // takeAnswer() frees the replies, after it has read them.
    m_network.setAutoDeleteReplies(false);
    // Credentials must not follow a redirect to another host.
    m_network.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

// Announces the end of the session and returns the exception, which the caller still has to throw.
// The signal carries true for any method but GET, that is, when the refused call was meant to
// change something. The comparison needs an upper-case method, which sendKeepingBody() provides.
// The tokens are left as they are.
ApiException ApiClient::endOfSession(const QString& method, std::optional<int> status, std::optional<QString> code)
{
    Q_EMIT sessionEnded(method != QLatin1String("GET"));
    return ApiException(ApiFailure::sessionEnded, failureText("api.sessionEnded"), status, std::move(code));
}

// Call it once per reply, before waiting. A reply emits finished() after a failure or an abort
// too, so the count comes down however the call ends.
void ApiClient::countUnderWay(QNetworkReply* reply)
{
    ++m_underWay;
    connect(reply, &QNetworkReply::finished, this, [this] { --m_underWay; });
}

// Sets the address, reads both tokens from the secure store and then looks for old copies in the
// preferences. Requests sent before this is done go out without a token.
QCoro::Task<> ApiClient::init()
{
    QPointer<ApiClient> self(this);
    m_baseUrl = config::serverOrigin();
    Prefs::setBaseUrl(m_baseUrl);

    auto& secure = platform::Registry::secureStore();
    QString tokenKey = QString::fromLatin1(kTokenKey);
    QString refreshKey = QString::fromLatin1(kRefreshKey);
    QCoro::Task<std::optional<QString>> tokenCall = secure.read(tokenKey);
    std::optional<QString> token = co_await std::move(tokenCall);
    if (!self)
        co_return;
    QCoro::Task<std::optional<QString>> refreshCall = secure.read(refreshKey);
    std::optional<QString> refresh = co_await std::move(refreshCall);
    if (!self)
        co_return;

    // Tokens an older build left in the preference store move to the secure store; no copy may
    // stay behind in the preferences either way.
    for (const char* key : {kTokenKey, kRefreshKey}) {
        std::optional<QString> legacy = Prefs::legacyToken(key);
        if (!legacy)
            continue;
        // Comparing the pointers is enough, because the loop runs over these same two constants.
        std::optional<QString>& target = key == kTokenKey ? token : refresh;
        // A token already in the secure store wins; the old copy is then removed without being
        // used.
        if (!target) {
            target = legacy;
            QString name = QString::fromLatin1(key);
            QString value = *legacy;
            QCoro::Task<bool> writing = secure.write(name, value);
            co_await std::move(writing);
            if (!self)
                co_return;
        }
        Prefs::removeLegacyToken(key);
    }
    // The members are set at the very end, so no request sees one token without the other while
    // the store is being read. tokenChanged() is not emitted for this first load.
    m_token = token;
    m_refreshToken = refresh;
}

// "users" gives base + "/api/v1/users", or base + "/api/users" with `apiRoot`. A path may bring
// its own query, but a non-empty `query` replaces it, since setQuery() does not add to what is
// there.
QUrl ApiClient::uri(QString path, const std::optional<QueryMap>& query, bool apiRoot) const
{
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    QUrl url(m_baseUrl + (apiRoot ? QStringLiteral("/api") : QStringLiteral("/api/v1")) + path);
    if (query && !query->isEmpty()) {
        // QUrlQuery takes "%" as the start of an escape and leaves "+" alone (which servers read
        // as a space): both are escaped first, so typed text arrives exactly as typed.
        const auto literal = [](QString s) {
            return s.replace(QLatin1Char('%'), QStringLiteral("%25")).replace(QLatin1Char('+'), QStringLiteral("%2B"));
        };
        // A typed value "50%+1" goes in as "50%25%2B1" and is read back by the server as "50%+1".
        QUrlQuery q;
        for (auto it = query->constBegin(); it != query->constEnd(); ++it)
            q.addQueryItem(literal(it.key()), literal(it.value()));
        url.setQuery(q);
    }
    return url;
}

// Scheme, host and port must all match. Default ports are filled in first, so an https address
// without a port equals the same one with 443. With no base address set, nothing matches.
bool ApiClient::isOwnOrigin(const QUrl& url) const
{
    const QUrl origin(m_baseUrl);
    return !m_baseUrl.isEmpty() && url.scheme() == origin.scheme() && url.host() == origin.host()
        && url.port(url.scheme() == QLatin1String("https") ? 443 : 80)
        == origin.port(origin.scheme() == QLatin1String("https") ? 443 : 80);
}

void ApiClient::applyHeaders(QNetworkRequest& request, bool json) const
{
    // Left out for multipart bodies: Qt then writes the content type itself, with the boundary
    // that separates the parts.
    if (json)
        request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("X-Language", i18n::L10n::instance().lang().toUtf8());
    // The token goes only to the server's own origin, whatever address the request was built with.
    if (m_token && isOwnOrigin(request.url()))
        request.setRawHeader("Authorization", "Bearer " + m_token->toUtf8());
}

QCoro::Task<QJsonObject> ApiClient::request(QString method, QString path, RequestOptions options)
{
    return send(std::move(method), std::move(path), std::move(options), true);
}

// For callers who need the body exactly as received. The parsed envelope cannot give it back, as
// QJsonObject sorts its keys.
QCoro::Task<ApiAnswer> ApiClient::requestWithBody(QString method, QString path, RequestOptions options)
{
    return sendKeepingBody(std::move(method), std::move(path), std::move(options), true);
}

QCoro::Task<QJsonObject> ApiClient::send(QString method, QString path, RequestOptions options, bool mayRefresh)
{
    auto sent = sendKeepingBody(std::move(method), std::move(path), std::move(options), mayRefresh);
    ApiAnswer answer = co_await std::move(sent);
    co_return std::move(answer.envelope);
}

// The path of all JSON calls: build and send, wait, read the envelope, then return it or sort the
// refusal into session ended, refresh and resend, or plain refusal. The arguments are taken by
// value because the coroutine goes on after its caller's own variables may be gone.
QCoro::Task<ApiAnswer> ApiClient::sendKeepingBody(QString method, QString path, RequestOptions options, bool mayRefresh)
{
    QPointer<ApiClient> self(this);
    method = method.toUpper();
    const bool withBody = method == QLatin1String("POST") || method == QLatin1String("PUT") || method == QLatin1String("PATCH");
    const bool known = withBody || method == QLatin1String("GET") || method == QLatin1String("DELETE");
    // PATCH is let through only with `mayRefresh` false, as patch() passes it; request() with
    // "PATCH" ends here. Nothing has been sent at this point.
    if (!known || (method == QLatin1String("PATCH") && mayRefresh))
        throw ApiException(ApiFailure::transport, failureText("api.networkError", failureText("api.unsupportedMethod", method)));

    // PATCH goes out without the query given in the options.
    const std::optional<QueryMap> query = method == QLatin1String("PATCH") ? std::nullopt : options.query;
    QNetworkRequest request(uri(path, query, options.apiRoot));
    applyHeaders(request, true);
    // Kept because m_token may be replaced while this call waits. tryRefresh() compares the two to
    // see whether the refresh has already been done by another call.
    const std::optional<QString> tokenUsed = m_token;

    QByteArray payload;
    // Ready-made text goes first and unchanged. With neither text nor body, the request is sent
    // with an empty payload.
    if (withBody && options.jsonText)
        payload = *options.jsonText;
    else if (withBody && options.body)
        payload = compactJson(*options.body);

    QNetworkReply* reply = withBody ? m_network.sendCustomRequest(request, method.toLatin1(), payload)
                                    : m_network.sendCustomRequest(request, method.toLatin1());
    armTransferTimeout(reply, m_transferTimeoutMs);
    countUnderWay(reply);
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [reply](qint64 sent, qint64 total) {
        // The total is not positive when there is nothing to send or the size is unknown; equal
        // numbers would then prove nothing.
        if (total > 0 && sent == total)
            reply->setProperty(kSentWhole, true);
    });
    co_await reply;
    // Read before takeAnswer() gives the reply up for deletion.
    const bool sentWhole = reply->property(kSentWhole).toBool();
    Answer answer;
    try {
        answer = takeAnswer(reply);
    } catch (ApiException& e) {
        // A create that reached the server and then went unanswered may have been made: saying
        // only that it failed invites sending it again, and a second record.
        const bool unanswered = e.kind() == ApiFailure::timeout || e.kind() == ApiFailure::transport;
        // Only a POST that went out whole and got no answer becomes "uncertain". A refused
        // connection never sent the body, so it stays a plain failure; a cancel and the other
        // methods also pass on unchanged.
        if (!self || method != QLatin1String("POST") || !sentWhole || !unanswered)
            throw;
        ApiException uncertain(e.kind(), failureText("api.mayHaveGoneThrough"), e.status());
        uncertain.markChangeUncertain();
        // Listeners get one form of the path however it was written: "orders?x=1" is reported as
        // "/orders".
        QString created = path.section(QLatin1Char('?'), 0, 0);
        if (!created.startsWith(QLatin1Char('/')))
            created.prepend(QLatin1Char('/'));
        Q_EMIT changeUncertain(created);
        throw uncertain;
    }
    const std::optional<int> status = answer.status;
    if (!self)
        throw cancelled();

    const QJsonObject envelope = decodeEnvelope(answer.body, status);
    if (succeeded(envelope)) {
        Q_EMIT answered();
        co_return ApiAnswer{envelope, answer.body};
    }

    const QString error = errorText(envelope, failureText("api.requestFailed"));
    // Without a session the server's "Authentication required" tells the user nothing: the
    // refusal says that the session has ended and where to sign in again.
    const bool needsSession = status == 401 && !options.withoutSession;
    // The request carried no token, so there is nothing to renew. Calls marked `withoutSession`,
    // such as login, skip this and have their 401 reported as a plain refusal.
    if (needsSession && (!tokenUsed || tokenUsed->isEmpty()))
        throw endOfSession(method, status, codeText(envelope));
    // A 401 alone does not start a refresh: the error text must contain "expired", in any case of
    // letters, so this depends on the server's wording. `retried` limits it to one round; a new
    // token that is refused as expired again ends in the plain refusal below.
    if (mayRefresh && status == 401 && !options.retried && m_refreshToken && error.toLower().contains(QLatin1String("expired"))) {
        QCoro::Task<bool> refreshedCall = tryRefresh(tokenUsed);
        const bool refreshed = co_await std::move(refreshedCall);
        // The client is gone, so only this coroutine's own variables may be used. endOfSession()
        // would emit a signal from a destroyed object.
        if (!self)
            throw ApiException(ApiFailure::refused, error, status, codeText(envelope));
        if (refreshed) {
            // The resend runs through the whole method again, which builds new headers and so
            // picks up the new token.
            RequestOptions again = options;
            again.retried = true;
            QCoro::Task<ApiAnswer> sendKeepingBodyCall = sendKeepingBody(method, path, again, mayRefresh);
            co_return co_await std::move(sendKeepingBodyCall);
        }
        // A failed refresh clears both tokens, so the user has to sign in again and is told so
        // instead of seeing the server's text.
        if (needsSession && !hasSession())
            throw endOfSession(method, status, codeText(envelope));
    }
    throw ApiException(ApiFailure::refused, error, status, codeText(envelope));
}

QCoro::Task<QJsonObject> ApiClient::get(QString path, std::optional<QueryMap> query, bool apiRoot)
{
    RequestOptions options;
    options.query = std::move(query);
    options.apiRoot = apiRoot;
    return send(QStringLiteral("GET"), std::move(path), std::move(options), true);
}

QCoro::Task<QJsonObject> ApiClient::post(QString path, std::optional<QJsonValue> body, bool apiRoot)
{
    RequestOptions options;
    options.body = std::move(body);
    options.apiRoot = apiRoot;
    return send(QStringLiteral("POST"), std::move(path), std::move(options), true);
}

QCoro::Task<QJsonObject> ApiClient::put(QString path, std::optional<QJsonValue> body)
{
    RequestOptions options;
    options.body = std::move(body);
    return send(QStringLiteral("PUT"), std::move(path), std::move(options), true);
}

// The text made by the body's toJson() is sent as it is. Passing it through a QJsonObject would
// sort the keys.
QCoro::Task<QJsonObject> ApiClient::post(QString path, OrderedJsonObject body)
{
    RequestOptions options;
    options.jsonText = body.toJson();
    return send(QStringLiteral("POST"), std::move(path), std::move(options), true);
}

QCoro::Task<QJsonObject> ApiClient::put(QString path, OrderedJsonObject body)
{
    RequestOptions options;
    options.jsonText = body.toJson();
    return send(QStringLiteral("PUT"), std::move(path), std::move(options), true);
}

QCoro::Task<QJsonObject> ApiClient::del(QString path)
{
    return send(QStringLiteral("DELETE"), std::move(path), RequestOptions{}, true);
}

// The last argument must be false, or sendKeepingBody() refuses the method. An expired token is
// therefore not renewed here; the refusal reaches the caller.
QCoro::Task<QJsonObject> ApiClient::patch(QString path, QJsonObject body)
{
    RequestOptions options;
    options.body = QJsonValue(std::move(body));
    return send(QStringLiteral("PATCH"), std::move(path), std::move(options), false);
}

// Returns true when a newer token than `tokenUsed` is ready for a resend. Calls A and B are both
// refused with token 1: A runs the refresh, B waits for its result. Call C, refused later, finds
// token 2 in place and returns at once. A second refresh in parallel could fail and so clear the
// tokens the first one had just saved.
QCoro::Task<bool> ApiClient::tryRefresh(std::optional<QString> tokenUsed)
{
    QPointer<ApiClient> self(this);
    // Another call already replaced the token this call was sent with: just use the new one.
    if (m_token && m_token != tokenUsed)
        co_return true;
    if (m_refreshing) {
        const bool ok = co_await qCoro(this, &ApiClient::refreshFinished);
        co_return ok;
    }
    m_refreshing = true;
    QCoro::Task<bool> okCall = refreshOnce();
    const bool ok = co_await std::move(okCall);
    // The client may have gone while the refresh waited (for the server or the secure store).
    if (!self)
        co_return false;
    // Cleared before the signal: a waiting call that resumes and needs another refresh would
    // otherwise wait for a signal that nobody is going to send.
    m_refreshing = false;
    Q_EMIT refreshFinished(ok);
    co_return ok;
}

// Goes round applyHeaders() and sendKeepingBody() on purpose of the flow: the expired token is not
// attached, and a 401 to this request cannot start another refresh.
QCoro::Task<bool> ApiClient::refreshOnce()
{
    QPointer<ApiClient> self(this);
    QNetworkRequest request(uri(QStringLiteral("/auth/refresh-token"), std::nullopt, false));
    request.setRawHeader("Content-Type", "application/json");
    const QJsonObject payload{{QStringLiteral("refreshToken"), m_refreshToken.value_or(QString())}};
    QNetworkReply* reply = m_network.post(request, QJsonDocument(payload).toJson(QJsonDocument::Compact));
    armTransferTimeout(reply, m_transferTimeoutMs);
    countUnderWay(reply);
    co_await reply;
    QByteArray body;
    try {
        body = takeAnswer(reply).body;
    } catch (const ApiException&) {
        // No answer at all: the refresh failed like any other.
    }
    if (!self)
        co_return false;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    const QJsonObject answer = doc.object();
    // Success needs a token that is a string. A new refresh token is optional; without one,
    // saveTokens() keeps the one already held.
    if (doc.isObject() && succeeded(answer) && answer.value(QStringLiteral("token")).isString()) {
        QCoro::Task<> saveTokensTask = saveTokens(answer.value(QStringLiteral("token")).toString(), textOrNothing(answer.value(QStringLiteral("refreshToken"))));
        co_await std::move(saveTokensTask);
        co_return true;
    }
    QCoro::Task<> saveTokensTask = saveTokens(std::nullopt, std::nullopt);
    co_await std::move(saveTokensTask);
    co_return false;
}

// An empty `token` ends the session; a value starts or renews it. Memory is changed before the
// store, so requests made while the store is still writing already carry the new token.
QCoro::Task<> ApiClient::saveTokens(std::optional<QString> token, std::optional<QString> refresh)
{
    QPointer<ApiClient> self(this);
    auto& secure = platform::Registry::secureStore();
    QString tokenKey = QString::fromLatin1(kTokenKey);
    QString refreshKey = QString::fromLatin1(kRefreshKey);
    const bool changed = m_token != token;
    m_token = token;
    if (changed)
        Q_EMIT tokenChanged();
    // Without an access token the refresh token goes too, even if one was passed in.
    if (!token) {
        m_refreshToken.reset();
        QCoro::Task<bool> tokenRemoval = secure.remove(tokenKey);
        co_await std::move(tokenRemoval);
        QCoro::Task<bool> refreshRemoval = secure.remove(refreshKey);
        co_await std::move(refreshRemoval);
        co_return;
    }
    // Without a new refresh token the held one stays, in memory as in the store.
    if (refresh)
        m_refreshToken = refresh;
    QString tokenValue = *token;
    QCoro::Task<bool> tokenWrite = secure.write(tokenKey, tokenValue);
    co_await std::move(tokenWrite);
    if (refresh && self) {
        QString refreshValue = *refresh;
        QCoro::Task<bool> refreshWrite = secure.write(refreshKey, refreshValue);
        co_await std::move(refreshWrite);
    }
}

// Looks at the letters after the last dot, in lower case: "a/Photo.JPG" gives image/jpeg. No dot
// or an unknown ending gives an empty string, and the caller chooses the default.
QString ApiClient::mediaTypeForPath(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : path.mid(dot + 1).toLower();
    static const QHash<QString, QString> types{
        {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("png"), QStringLiteral("image/png")},
        {QStringLiteral("gif"), QStringLiteral("image/gif")},
        {QStringLiteral("webp"), QStringLiteral("image/webp")},
        {QStringLiteral("bmp"), QStringLiteral("image/bmp")},
        {QStringLiteral("heic"), QStringLiteral("image/heic")},
        {QStringLiteral("pdf"), QStringLiteral("application/pdf")},
        {QStringLiteral("csv"), QStringLiteral("text/csv")},
        {QStringLiteral("xlsx"), QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")},
        {QStringLiteral("xls"), QStringLiteral("application/vnd.ms-excel")},
    };
    return types.value(ext);
}

namespace {

// Only the name is escaped. The value travels in the part's body, where quotes and line breaks are
// ordinary data.
void appendTextPart(QHttpMultiPart* multipart, const QString& name, const QString& value)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(multipartFileName(name)));
    part.setBody(value.toUtf8());
    multipart->append(part);
}

// Streams the file from disk as a part of `multipart`; false when it cannot be read.
bool appendFilePart(QHttpMultiPart* multipart, const QString& field, const QString& localPath, QString type)
{
    // The part keeps only a pointer to the file and reads it while the upload runs, so the file
    // must live as long as the multipart that owns it.
    auto* file = new QFile(localPath, multipart);
    if (!file->open(QIODevice::ReadOnly)) {
        delete file;
        return false;
    }
    // The caller's type comes first, then the one guessed from the ending, then plain binary data.
    if (type.isEmpty())
        type = ApiClient::mediaTypeForPath(localPath);
    if (type.isEmpty())
        type = QStringLiteral("application/octet-stream");
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentTypeHeader, type);
    // Only the last component of the path is sent, so the server does not learn the local folders.
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                       .arg(multipartFileName(field), multipartFileName(QFileInfo(localPath).fileName())));
    part.setBodyDevice(file);
    multipart->append(part);
    return true;
}

// Has the kind `transport` although nothing was sent. The text names the file without its folder.
ApiException unreadableFile(const QString& localPath)
{
    return ApiException(ApiFailure::transport,
                        failureText("api.networkError", failureText("api.fileUnreadable", QFileInfo(localPath).fileName())));
}

}  // namespace

// Puts the text fields before the file, then leaves sending and reading the answer to runUpload().
QCoro::Task<QJsonObject> ApiClient::uploadFile(QString path, QString localPath, UploadOptions options)
{
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (auto it = options.fields.constBegin(); it != options.fields.constEnd(); ++it)
        appendTextPart(multipart, it.key(), it.value());
    if (!appendFilePart(multipart, options.fileField, localPath, QString())) {
        // No reply owns the multipart yet, so it has to be deleted by hand.
        delete multipart;
        throw unreadableFile(localPath);
    }
    QNetworkRequest request(uri(path, std::nullopt, options.apiRoot));
    applyHeaders(request, false);
    QCoro::Task<QJsonObject> runUploadCall = runUpload(request, multipart);
    co_return co_await std::move(runUploadCall);
}

// Parts are added in the order of the two lists, fields first. All files are opened before
// anything is sent.
QCoro::Task<QJsonObject> ApiClient::postForm(QString path, FormFields fields, QList<FormFile> files)
{
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& [name, value] : fields)
        appendTextPart(multipart, name, value);
    for (const FormFile& file : files) {
        if (!appendFilePart(multipart, file.field, file.localPath, file.contentType)) {
            // One unreadable file stops the whole form. Deleting the multipart also closes the
            // files opened before it.
            delete multipart;
            throw unreadableFile(file.localPath);
        }
    }
    QNetworkRequest request(uri(path, std::nullopt, false));
    applyHeaders(request, false);
    QCoro::Task<QJsonObject> runUploadCall = runUpload(request, multipart, failureText("api.requestFailed"));
    co_return co_await std::move(runUploadCall);
}

// For picture data held in memory: the part is declared as image/png under the field "files",
// whatever ending the file name has.
QCoro::Task<QJsonObject> ApiClient::uploadBytes(QByteArray bytes, QString fileName)
{
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/png"));
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"files\"; filename=\"%1\"").arg(multipartFileName(fileName)));
    part.setBody(bytes);
    multipart->append(part);
    QNetworkRequest request(uri(QStringLiteral("/team-chat/upload"), std::nullopt, false));
    applyHeaders(request, false);
    QCoro::Task<QJsonObject> runUploadCall = runUpload(request, multipart);
    co_return co_await std::move(runUploadCall);
}

// Takes over the multipart. Unlike sendKeepingBody() it neither renews an expired token nor sends
// again: a 401 is thrown as a refusal with the server's text, or with `refusal` when it gave none.
QCoro::Task<QJsonObject> ApiClient::runUpload(QNetworkRequest request, QHttpMultiPart* multipart, QString refusal)
{
    QPointer<ApiClient> self(this);
    QNetworkReply* reply = m_network.post(request, multipart);
    // Qt reads the parts while sending, so the multipart has to live until the reply is done; as
    // its child it is freed together with it.
    multipart->setParent(reply);
    armTransferTimeout(reply, m_transferTimeoutMs);
    countUnderWay(reply);
    co_await reply;
    const Answer answer = takeAnswer(reply);
    if (!self)
        throw cancelled();
    const QJsonObject envelope = decodeEnvelope(answer.body, answer.status);
    if (succeeded(envelope))
        co_return envelope;
    throw ApiException(ApiFailure::refused, errorText(envelope, refusal), answer.status);
}

// Takes the plain "filename=" form only; "filename*=" does not match. In `attachment; filename="a
// b.pdf"` the match is at 12, the quote at 21 is skipped, and the name runs from 22 to the closing
// quote: a b.pdf.
std::optional<QString> ApiClient::fileNameFromContentDisposition(const QString& header)
{
    const qsizetype at = header.indexOf(QLatin1String("filename="));
    if (at < 0)
        return std::nullopt;
    qsizetype i = at + 9;
    if (i < header.size() && header.at(i) == QLatin1Char('"'))
        ++i;
    qsizetype end = i;
    // An unquoted name ends at the next semicolon or at the end of the header.
    while (end < header.size() && header.at(end) != QLatin1Char('"') && header.at(end) != QLatin1Char(';'))
        ++end;
    // A name that reduces to nothing ("..", "/") is no name: the caller's own fallback applies.
    const QString name = safeFileName(header.mid(i, end - i), QString());
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

// `fromApi` tells whether the answer follows the API's habits: only then is a JSON error read from
// a failed body and a file name from the headers. No member is used after the wait, so no QPointer
// is needed.
QCoro::Task<RawDownload> ApiClient::download(QNetworkRequest request, bool fromApi)
{
    QNetworkReply* reply = m_network.get(request);
    armTransferTimeout(reply, m_transferTimeoutMs);
    countUnderWay(reply);
    co_await reply;
    const Answer answer = takeAnswer(reply);
    // takeAnswer() has thrown already if there was no status.
    const int status = *answer.status;
    if (status < 200 || status > 299) {
        QString message = failureText("api.downloadFailed", QString(), status);
        if (fromApi) {
            const QJsonDocument doc = QJsonDocument::fromJson(answer.body);
            const QJsonValue error = doc.object().value(QStringLiteral("error"));
            // A 404 with {"error": "Not found"} shows "Not found". Without a usable error the text
            // with the status number stays.
            if (doc.isObject() && !error.isUndefined() && !error.isNull())
                message = errorText(doc.object(), message);
        }
        throw ApiException(ApiFailure::refused, message, status);
    }
    RawDownload result;
    result.bytes = answer.body;
    if (!answer.contentType.isEmpty())
        result.contentType = QString::fromLatin1(answer.contentType);
    if (fromApi && !answer.disposition.isEmpty())
        result.filename = fileNameFromContentDisposition(QString::fromUtf8(answer.disposition));
    co_return result;
}

// Fetches below /api/v1 and reads errors and file name as the API sends them. There is no refresh
// on this path: an expired token ends in a refusal.
QCoro::Task<RawDownload> ApiClient::getBytes(QString path, std::optional<QueryMap> query)
{
    QueryMap withToken = query.value_or(QueryMap{});
    if (m_token)
        withToken.insert(QStringLiteral("token"), *m_token);
    QNetworkRequest request(uri(path, withToken, false));
    applyHeaders(request, true);
    QCoro::Task<RawDownload> downloadCall = download(request, true);
    co_return co_await std::move(downloadCall);
}

// The path is placed right under the origin, without "/api/v1": "files/a.png" gives base +
// "/files/a.png".
QCoro::Task<RawDownload> ApiClient::getPublicBytes(QString path)
{
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    const QUrl url(m_baseUrl + path);
    // The headers of the JSON calls go with it, the token included (attachments and recordings
    // may be protected), so the address must stay on the server's own origin whatever the path.
    if (!url.isValid() || !isOwnOrigin(url))
        throw ApiException(ApiFailure::refused, failureText("api.downloadRefused"));
    QNetworkRequest request(url);
    applyHeaders(request, true);
    QCoro::Task<RawDownload> downloadCall = download(request, false);
    co_return co_await std::move(downloadCall);
}

// Only builds the address: full ones come back unchanged, paths get the base in front. No token is
// added.
QString ApiClient::publicUrl(const QString& pathOrUrl) const
{
    if (pathOrUrl.startsWith(QLatin1String("http")))
        return pathOrUrl;
    return m_baseUrl + (pathOrUrl.startsWith(QLatin1Char('/')) ? pathOrUrl : QLatin1Char('/') + pathOrUrl);
}

// Returns the server's "api_version" as text, or "?" when it is missing or null. Failures are
// thrown as by get().
QCoro::Task<QString> ApiClient::ping()
{
    QCoro::Task<QJsonObject> envelopeCall = get(QStringLiteral("/app/ping"));
    const QJsonObject envelope = co_await std::move(envelopeCall);
    const QJsonValue v = envelope.value(QStringLiteral("api_version"));
    if (v.isUndefined() || v.isNull())
        co_return QStringLiteral("?");
    if (v.isDouble())
        co_return QString::number(v.toDouble());
    // QJsonDocument writes only objects and arrays, so any other value is wrapped in an array and
    // the brackets are cut off again: true becomes [true] and then "true".
    co_return v.isString() ? v.toString() : QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// A refused login throws before saveTokens(), so the tokens held until then stay. After a success
// they are replaced; an answer without a token string clears them.
QCoro::Task<QJsonObject> ApiClient::login(QString email, QString password)
{
    QPointer<ApiClient> self(this);
    RequestOptions options;
    options.body = QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
    options.withoutSession = true;  // a wrong password is answered with 401
    QCoro::Task<QJsonObject> envelopeCall = request(QStringLiteral("POST"), QStringLiteral("/auth/login"), std::move(options));
    QJsonObject envelope = co_await std::move(envelopeCall);
    // The caller still gets the answer, but with the client gone the tokens are not stored.
    if (!self)
        co_return envelope;
    QCoro::Task<> saving = saveTokens(textOrNothing(envelope.value(QStringLiteral("token"))),
                                      textOrNothing(envelope.value(QStringLiteral("refreshToken"))));
    co_await std::move(saving);
    co_return envelope;
}

// The server is told first, while the token is still held, because the request needs it for its
// Authorization header. The local tokens are cleared whether or not the server agreed.
QCoro::Task<> ApiClient::logout()
{
    QPointer<ApiClient> self(this);
    try {
        // Signed out with the session already gone, the server's 401 is no news to anybody.
        RequestOptions options;
        options.withoutSession = true;
        QCoro::Task<QJsonObject> logoutCall = request(QStringLiteral("POST"), QStringLiteral("/auth/logout"), std::move(options));
        co_await std::move(logoutCall);
    } catch (const ApiException&) {
        // Signing out locally must work with the server gone.
    }
    if (self) {
        QCoro::Task<> saveTokensTask = saveTokens(std::nullopt, std::nullopt);
        co_await std::move(saveTokensTask);
    }
}

// Forgets the tokens in memory and in the store without a call to the server. tokenChanged() is
// emitted if a token was held; sessionEnded() is not.
QCoro::Task<> ApiClient::clearSession()
{
    QCoro::Task<> saveTokensTask = saveTokens(std::nullopt, std::nullopt);
    co_await std::move(saveTokensTask);
}

}  // namespace orvo
