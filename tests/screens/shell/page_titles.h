#pragma once

// The title a page of the navigation shows: the text of its menu entry, except where the page
// names more or another thing than its entry does.

#include "i18n/i18n.h"

#include <QString>

namespace orvo::test {

inline QString expectedPageTitle(const QString& pageId, const QString& labelKey)
{
    // The message template pages name their area before the channel ("Templates · SMS").
    if (pageId.startsWith(QLatin1String("templates-")))
        return i18n::tr(QStringLiteral("nav.marketing.templates")) + QStringLiteral(" · ") + i18n::tr(labelKey);
    // The catalogue of products is named as its menu group is ("Products").
    if (pageId == QLatin1String("products-all"))
        return i18n::tr(QStringLiteral("nav.products"));
    return i18n::tr(labelKey);
}

}  // namespace orvo::test
