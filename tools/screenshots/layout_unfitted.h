#pragma once

// The pages the layout check still finds at fault, by row: "page/language" for a page that does
// not fit, "tab:page" for one whose Tab order is wrong. The check expects these rows to fail and
// fails once one passes, so an entry leaves this list with the change that mends its page. A
// page added later is never listed here: it must pass.

#include <QSet>
#include <QString>

namespace screens {

inline const QSet<QString>& unfittedPages()
{
    static const QSet<QString> rows{
        QStringLiteral("billing-cancel-dialog/hy"),
        QStringLiteral("billing-cancel-narrow-dialog/hy"),
        QStringLiteral("billing-narrow/hy"),
        QStringLiteral("billing-plans-dialog/hy"),
        QStringLiteral("billing-plans-narrow-dialog/hy"),
        QStringLiteral("billing/hy"),
        QStringLiteral("shell-billing/hy"),
    };
    return rows;
}

}  // namespace screens
