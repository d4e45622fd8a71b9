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
        QStringLiteral("assistant-batch-edit-narrow/en"),
        QStringLiteral("assistant-batch-edit-narrow/hy"),
        QStringLiteral("assistant-batch-edit-narrow/ru"),
        QStringLiteral("assistant-batch-edit/en"),
        QStringLiteral("assistant-batch-edit/hy"),
        QStringLiteral("assistant-batch-edit/ru"),
        QStringLiteral("assistant-batch-narrow/en"),
        QStringLiteral("assistant-batch-narrow/hy"),
        QStringLiteral("assistant-batch-narrow/ru"),
        QStringLiteral("assistant-changes/en"),
        QStringLiteral("assistant-changes/hy"),
        QStringLiteral("assistant-changes/ru"),
        QStringLiteral("billing-cancel-dialog/hy"),
        QStringLiteral("billing-cancel-narrow-dialog/hy"),
        QStringLiteral("billing-narrow/hy"),
        QStringLiteral("billing-plans-dialog/hy"),
        QStringLiteral("billing-plans-narrow-dialog/hy"),
        QStringLiteral("billing/hy"),
        QStringLiteral("company-changes-detail-narrow/en"),
        QStringLiteral("company-changes-detail-narrow/hy"),
        QStringLiteral("company-changes-detail-narrow/ru"),
        QStringLiteral("company-changes-detail/en"),
        QStringLiteral("company-changes-detail/hy"),
        QStringLiteral("company-changes-detail/ru"),
        QStringLiteral("reports-ai-create-variations/hy"),
        QStringLiteral("reports-blocks-dark/en"),
        QStringLiteral("reports-blocks-dark/hy"),
        QStringLiteral("reports-blocks-dark/ru"),
        QStringLiteral("reports-blocks-light/en"),
        QStringLiteral("reports-blocks-light/hy"),
        QStringLiteral("reports-blocks-light/ru"),
        QStringLiteral("roles-editor-narrow-dialog/en"),
        QStringLiteral("roles-editor-narrow-dialog/hy"),
        QStringLiteral("roles-editor-narrow-dialog/ru"),
        QStringLiteral("roles-editor-template-dialog/en"),
        QStringLiteral("roles-editor-template-dialog/hy"),
        QStringLiteral("roles-editor-template-dialog/ru"),
        QStringLiteral("roles-editor-wide/hy"),
        QStringLiteral("shell-billing/hy"),
        QStringLiteral("tab:bulk-message-email-html"),
        QStringLiteral("tab:bulk-message-email-narrow"),
        QStringLiteral("tab:bulk-message-viber"),
        QStringLiteral("tab:locations-phone-dialog"),
        QStringLiteral("tab:locations-phone-narrow-dialog"),
        QStringLiteral("tab:theme-gallery"),
        QStringLiteral("theme-gallery/en"),
        QStringLiteral("theme-gallery/hy"),
        QStringLiteral("theme-gallery/ru"),
        QStringLiteral("users-view-dialog/ru"),
        QStringLiteral("widgets-back-button/en"),
        QStringLiteral("widgets-back-button/hy"),
        QStringLiteral("widgets-back-button/ru"),
        QStringLiteral("widgets-card-grid-narrow/en"),
        QStringLiteral("widgets-card-grid-narrow/hy"),
        QStringLiteral("widgets-card-grid-narrow/ru"),
        QStringLiteral("widgets-card-grid/en"),
        QStringLiteral("widgets-card-grid/hy"),
        QStringLiteral("widgets-card-grid/ru"),
        QStringLiteral("widgets-confirm/en"),
        QStringLiteral("widgets-confirm/hy"),
        QStringLiteral("widgets-confirm/ru"),
        QStringLiteral("widgets-date-picker/en"),
        QStringLiteral("widgets-date-picker/hy"),
        QStringLiteral("widgets-date-picker/ru"),
        QStringLiteral("widgets-form/en"),
        QStringLiteral("widgets-form/hy"),
        QStringLiteral("widgets-form/ru"),
        QStringLiteral("widgets-modal/en"),
        QStringLiteral("widgets-modal/hy"),
        QStringLiteral("widgets-modal/ru"),
        QStringLiteral("widgets-product-picker/en"),
        QStringLiteral("widgets-product-picker/hy"),
        QStringLiteral("widgets-product-picker/ru"),
        QStringLiteral("widgets/en"),
        QStringLiteral("widgets/hy"),
        QStringLiteral("widgets/ru"),
    };
    return rows;
}

}  // namespace screens
