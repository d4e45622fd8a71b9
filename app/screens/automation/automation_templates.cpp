/*
 * Holds the prompt templates as a fixed table: group name, icon, colour and template keys.
 * autTemplateGroups() fills it through the local helper keys(), and the rules page passes the
 * finished list to the AI create sheet. The entries carry keys, not texts; the wording comes from
 * the translations under the prefix in the header.
 */
#include "screens/automation/automation_templates.h"

#include "theme/theme.h"

namespace orvo {

namespace {

// Lets the table below be written with plain literals. The order of the names is kept, and
// fromLatin1 reads each byte as one character, so a key has to stay within Latin-1.
QStringList keys(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list.append(QString::fromLatin1(name));
    return list;
}

}  // namespace

const QList<AiTemplateGroup>& autTemplateGroups()
{
    // A function-local static: the first call builds the list, once even if threads race for it,
    // and later calls return the same object without reading T::accent() again.
    static const QList<AiTemplateGroup> groups = {
        {QStringLiteral("email"), QStringLiteral("mail_outline"), QColor(kSuccessRgb),
         keys({"welcome_email", "monthly_email_report", "reengage_inactive", "birthday_email", "order_confirmation_email",
               "payment_receipt_email", "review_request_email", "weekly_newsletter_email"})},
        {QStringLiteral("sms"), QStringLiteral("sms"), QColor(kSuccessRgb),
         keys({"weekly_sms", "promo_sms", "appointment_reminder", "welcome_sms", "birthday_sms", "order_confirmation_sms",
               "order_ready_sms", "payment_reminder_sms", "winback_sms", "feedback_request_sms"})},
        {QStringLiteral("score"), QStringLiteral("star_outline"), QColor(kSecondaryRgb),
         keys({"daily_score_boost", "score_decay", "score_by_source", "score_on_purchase", "score_high_value_order",
               "score_engaged_weekly"})},
        {QStringLiteral("status"), QStringLiteral("local_offer"), T::accent(),
         keys({"lead_to_customer", "tag_by_activity", "archive_stale_leads", "tag_vip", "tag_new_customer", "tag_at_risk"})},
        {QStringLiteral("notification"), QStringLiteral("notifications_none"), QColor(kWarningRgb),
         keys({"notif_high_value_lead", "notif_inactive_customer", "notif_task_deadline", "notif_new_order",
               "notif_large_order", "notif_order_cancelled"})},
        {QStringLiteral("task"), QStringLiteral("checklist"), QColor(kWarningRgb),
         keys({"task_followup_new_lead", "task_renewal_reminder", "task_welcome_call", "task_process_order",
               "task_followup_no_contact"})},
        {QStringLiteral("report"), QStringLiteral("show_chart"), QColor(0x06B6D4),
         keys({"weekly_manager_report", "monthly_performance", "daily_sales_report", "weekly_pipeline_report",
               "monthly_new_customers_report"})},
    };
    return groups;
}

}  // namespace orvo
