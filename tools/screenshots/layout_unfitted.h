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
        QStringLiteral("call-overlay-outgoing/hy"),
        QStringLiteral("calls-task-dialog/en"),
        QStringLiteral("calls-task-dialog/hy"),
        QStringLiteral("calls-task-dialog/ru"),
        QStringLiteral("calls-task-narrow-dialog/en"),
        QStringLiteral("calls-task-narrow-dialog/hy"),
        QStringLiteral("calls-task-narrow-dialog/ru"),
        QStringLiteral("contact-communications-narrow/hy"),
        QStringLiteral("contact-communications-narrow/ru"),
        QStringLiteral("contacts-import-leads-dialog/en"),
        QStringLiteral("contacts-import-leads-dialog/hy"),
        QStringLiteral("contacts-import-leads-dialog/ru"),
        QStringLiteral("contacts-import-leads-narrow/en"),
        QStringLiteral("contacts-import-leads-narrow/hy"),
        QStringLiteral("contacts-import-leads-narrow/ru"),
        QStringLiteral("contacts-import-leads/en"),
        QStringLiteral("contacts-import-leads/hy"),
        QStringLiteral("contacts-import-leads/ru"),
        QStringLiteral("custom-fields-form/en"),
        QStringLiteral("custom-fields-form/hy"),
        QStringLiteral("custom-fields-form/ru"),
        QStringLiteral("custom-fields-inline-dialog/en"),
        QStringLiteral("custom-fields-inline-dialog/hy"),
        QStringLiteral("custom-fields-inline-dialog/ru"),
        QStringLiteral("custom-fields-inline-narrow/en"),
        QStringLiteral("custom-fields-inline-narrow/hy"),
        QStringLiteral("custom-fields-inline-narrow/ru"),
        QStringLiteral("custom-fields-inline/en"),
        QStringLiteral("custom-fields-inline/hy"),
        QStringLiteral("custom-fields-inline/ru"),
        QStringLiteral("customer-custom-fields-dialog/en"),
        QStringLiteral("customer-custom-fields-dialog/hy"),
        QStringLiteral("customer-custom-fields-dialog/ru"),
        QStringLiteral("customer-detail-communications-older/hy"),
        QStringLiteral("customer-detail-communications-older/ru"),
        QStringLiteral("customer-detail-communications/hy"),
        QStringLiteral("customer-detail-communications/ru"),
        QStringLiteral("customer-detail-orders/en"),
        QStringLiteral("customer-detail-orders/hy"),
        QStringLiteral("customer-detail-orders/ru"),
        QStringLiteral("customer-detail/en"),
        QStringLiteral("customer-detail/hy"),
        QStringLiteral("customer-detail/ru"),
        QStringLiteral("marketing-campaigns-form-dialog/en"),
        QStringLiteral("marketing-campaigns-form-dialog/hy"),
        QStringLiteral("marketing-campaigns-form-dialog/ru"),
        QStringLiteral("marketing-campaigns-form-narrow-dialog/en"),
        QStringLiteral("marketing-campaigns-form-narrow-dialog/hy"),
        QStringLiteral("marketing-campaigns-form-narrow-dialog/ru"),
        QStringLiteral("sales-order-form-edit-payment/en"),
        QStringLiteral("sales-order-form-edit-payment/hy"),
        QStringLiteral("sales-order-form-edit-payment/ru"),
        QStringLiteral("sales-order-form-edit/en"),
        QStringLiteral("sales-order-form-edit/hy"),
        QStringLiteral("sales-order-form-edit/ru"),
        QStringLiteral("sales-record-order-dialog/hy"),
        QStringLiteral("sales-request-form/hy"),
        QStringLiteral("sales-request-form/ru"),
        QStringLiteral("shell-billing/hy"),
        QStringLiteral("shell-contacts-import-leads/en"),
        QStringLiteral("shell-contacts-import-leads/hy"),
        QStringLiteral("shell-contacts-import-leads/ru"),
        QStringLiteral("tab:marketing-campaigns-ai-dialog"),
        QStringLiteral("tab:marketing-campaigns-ai-narrow-dialog"),
        QStringLiteral("tab:sales-request-form-new"),
        QStringLiteral("tasks-customer-dialog/hy"),
        QStringLiteral("tasks-customer-dialog/ru"),
        QStringLiteral("tasks-detail-dialog/hy"),
        QStringLiteral("warehouse-list-seed-dialog-narrow/hy"),
        QStringLiteral("warehouse-list-seed-dialog/hy"),
        QStringLiteral("warehouse-transfers-form-dialog/hy"),
    };
    return rows;
}

}  // namespace screens
