/*
 * Rethrows the stored exception to learn its type, as an exception_ptr cannot be read in place;
 * null returns early because rethrowing it is undefined.
 */
#include "utils/failure_text.h"

#include "api/api_exception.h"
#include "i18n/i18n.h"

namespace orvo {

QString failureText(const std::exception_ptr& failure)
{
    if (!failure)
        return i18n::tr(QStringLiteral("common.error"));
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException& e) {
        return e.error();
    } catch (...) {
        return i18n::tr(QStringLiteral("common.error"));
    }
}

}  // namespace orvo
