#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

namespace orvo {

// The one failure type of server calls. `error` is the text to show the user; it never holds a
// token or an address's query.
class ApiException : public std::exception {
public:
    explicit ApiException(QString error, std::optional<int> status = std::nullopt,
                          std::optional<QString> code = std::nullopt)
        : m_error(std::move(error)), m_status(status), m_code(std::move(code)), m_what(m_error.toUtf8())
    {
    }

    const QString& error() const { return m_error; }
    std::optional<int> status() const { return m_status; }
    const std::optional<QString>& code() const { return m_code; }

    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_error;
    std::optional<int> m_status;
    std::optional<QString> m_code;
    QByteArray m_what;
};

}  // namespace orvo
