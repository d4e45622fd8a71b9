/*
 * Lists the template groups for PBX rules, each with its action key, icon, colour and template
 * keys. The colours sort the groups: amber creates a task, request or notification, green covers
 * notes, tags and changes to the contact or lead, and violet is the summary.
 */
#include "screens/telephony/pbx_rule_groups.h"

#include "theme/theme.h"

#define L QStringLiteral

namespace orvo {

// The rule form hands its catalogue this function, not a finished list, so the result should not
// be cached in a static.
QList<RuleTemplateGroup> pbxRuleActionGroups()
{
    const QColor green(kSuccessRgb);
    const QColor amber(kWarningRgb);
    const QColor violet(kSecondaryRgb);
    const QString p = L("p");
    return {
        ruleTemplateGroup(L("create_task"), L("checklist"), amber, p,
                          {L("task_generic"), L("task_urgent"), L("task_callback"), L("task_quote_followup")}),
        ruleTemplateGroup(L("create_request"), L("inbox"), amber, p, {L("request_generic"), L("request_product_inquiry")}),
        ruleTemplateGroup(L("create_notification"), L("notifications"), amber, p, {L("notif_generic")}),
        ruleTemplateGroup(L("add_note"), L("sticky_note_2"), green, p, {L("note_generic")}),
        ruleTemplateGroup(L("add_tag"), L("label"), green, p, {L("tag_generic")}),
        ruleTemplateGroup(L("update_contact"), L("manage_accounts"), green, p, {L("update_generic"), L("update_lead_score")}),
        ruleTemplateGroup(L("assign_contact"), L("badge"), green, p, {L("assign_generic")}),
        ruleTemplateGroup(L("convert_lead"), L("how_to_reg"), green, p, {L("convert_generic")}),
        ruleTemplateGroup(L("set_summary"), L("description"), violet, p, {L("summary_emphasize")}),
    };
}

}  // namespace orvo
