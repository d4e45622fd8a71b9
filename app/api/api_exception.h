#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

namespace orvo {

// What went wrong with a server call. Callers decide by this (retry, sign out, stay quiet),
// never by the message, which is for the user.
enum class ApiFailure {
    transport,  // no answer: the server could not be reached, or its answer broke off
    timeout,    // no answer in time
    refused,    // the server said no (its HTTP status, and its code when it gave one); also a
                // request the client will not send for it (a download address off the server)
    cancelled,  // dropped on our side before the answer was read (the client went away)
    server,     // the server answered with something that is no answer of the interface
    sessionEnded,  // refused for want of a session: its renewal was refused, or none is held; the
                   // user signs in again (the shell offers it) and tries once more
};

// The one failure type of server calls. `error` is the text to show the user; it never holds a
// token or an address's query.
class ApiException : public std::exception {
public:
    // A failure of the given kind.
    ApiException(ApiFailure kind, QString error, std::optional<int> status = std::nullopt,
                 std::optional<QString> code = std::nullopt)
        : m_kind(kind), m_error(std::move(error)), m_status(status), m_what(m_error.toUtf8())
    {
        // Assigned, not moved in the initialiser: GCC 12 then sees that an absent code is never read.
        if (code)
            m_code = std::move(*code);
    }
    // A refusal when a status is given, else a transport failure (what stand-ins in tests throw).
    explicit ApiException(QString error, std::optional<int> status = std::nullopt,
                          std::optional<QString> code = std::nullopt)
        : ApiException(status ? ApiFailure::refused : ApiFailure::transport, std::move(error), status, std::move(code))
    {
    }

    ApiFailure kind() const { return m_kind; }
    // A create (POST) sent whole whose answer never came (a time-out, a connection broken off):
    // the server may have made it, and the page should be looked at again before it is sent once
    // more.
    bool changeUncertain() const { return m_changeUncertain; }
    ApiException& markChangeUncertain()
    {
        m_changeUncertain = true;
        return *this;
    }
    const QString& error() const { return m_error; }
    std::optional<int> status() const { return m_status; }
    const std::optional<QString>& code() const { return m_code; }

    const char* what() const noexcept override { return m_what.constData(); }

private:
    ApiFailure m_kind;
    QString m_error;
    std::optional<int> m_status;
    std::optional<QString> m_code;
    QByteArray m_what;
    bool m_changeUncertain = false;
};

}  // namespace orvo
