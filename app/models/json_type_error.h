#pragma once

#include <exception>
#include <string>

namespace orvo {

// A record reader met something other than the object or list that it requires (a "data" that is
// not a list, a "user" that is not an object, ...). Deliberately not an ApiException: a screen that
// catches only server failures must not present broken data as one of them.
class JsonTypeError : public std::exception {
public:
    explicit JsonTypeError(std::string message) : m_message(std::move(message)) {}
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

}  // namespace orvo
