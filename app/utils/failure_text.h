#pragma once

// The text a failed user action shows in its snack bar.

#include <QString>

#include <exception>

namespace orvo {

// The server's (or the transport's) text of an ApiException; the general "Error" for anything
// else and for no failure at all.
QString failureText(const std::exception_ptr& failure);

}  // namespace orvo
