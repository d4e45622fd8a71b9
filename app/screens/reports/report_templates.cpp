/*
 * Holds the fixed table of report prompt templates, sorted into groups that each carry a key, an
 * icon name, a colour and the keys of their templates in list order.
 */
#include "screens/reports/report_templates.h"

#include "theme/theme.h"

namespace orvo::reports {

const QList<AiTemplateGroup>& reportTemplateGroups()
{
    // Filled on the first call and shared afterwards, so callers may keep the reference. The theme
    // must be ready by then, because T::accent() is read once. The number colours are red, green
    // and blue bytes and come out opaque: 0x10B981 is 16, 185, 129.
    static const QList<AiTemplateGroup> groups = {
        {QStringLiteral("sales"), QStringLiteral("trending_up"), QColor(0x10B981),
         {QStringLiteral("monthly_sales"), QStringLiteral("revenue_trend"), QStringLiteral("daily_sales"),
          QStringLiteral("top_products")}},
        {QStringLiteral("customers"), QStringLiteral("people_outline"), T::accent(),
         {QStringLiteral("top_customers"), QStringLiteral("new_customers"), QStringLiteral("customers_by_status"),
          QStringLiteral("customers_geo")}},
        {QStringLiteral("leads"), QStringLiteral("filter_alt"), QColor(0x8B5CF6),
         {QStringLiteral("lead_pipeline"), QStringLiteral("lead_sources"), QStringLiteral("conversion_rate"),
          QStringLiteral("leads_by_owner")}},
        {QStringLiteral("orders"), QStringLiteral("inventory_2"), QColor(0xF59E0B),
         {QStringLiteral("orders_by_status"), QStringLiteral("avg_order_value"), QStringLiteral("failed_deals")}},
        {QStringLiteral("finance"), QStringLiteral("payments"), QColor(0x06B6D4),
         {QStringLiteral("revenue_vs_target"), QStringLiteral("payments_status"), QStringLiteral("revenue_by_category")}},
        {QStringLiteral("team"), QStringLiteral("badge"), QColor(0xEC4899),
         {QStringLiteral("sales_by_employee"), QStringLiteral("team_activity"), QStringLiteral("task_completion")}},
    };
    return groups;
}

}  // namespace orvo::reports
