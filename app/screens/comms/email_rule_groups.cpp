/*
 * Puts together the groups that the rule form's catalogue offers, each from an action key, an icon
 * name, a colour, the channel and its template keys. The form hands this function itself to the
 * catalogue, not a finished list.
 */
#include "screens/comms/email_rule_groups.h"

#include "theme/theme.h"

#define L QStringLiteral

namespace orvo {

QList<RuleTemplateGroup> emailRuleActionGroups()
{
    // These three colours are constants, while the accent below is asked of the theme on each
    // call. Green marks the actions on contacts and leads, amber those that create work or a
    // notice, violet the summary.
    const QColor green(kSuccessRgb);
    const QColor amber(kWarningRgb);
    const QColor violet(kSecondaryRgb);
    const QString e = L("e");
    return {
        ruleTemplateGroup(L("send_reply"), L("reply"), T::accent(), e, {L("reply_generic")}),
        ruleTemplateGroup(L("create_lead"), L("person_add"), green, e, {L("lead_generic")}),
        ruleTemplateGroup(L("update_contact"), L("manage_accounts"), green, e, {L("update_generic"), L("update_lead_score")}),
        ruleTemplateGroup(L("add_note"), L("sticky_note_2"), green, e, {L("note_generic")}),
        ruleTemplateGroup(L("add_tag"), L("label"), green, e, {L("tag_generic")}),
        ruleTemplateGroup(L("assign_contact"), L("badge"), green, e, {L("assign_generic")}),
        ruleTemplateGroup(L("convert_lead"), L("how_to_reg"), green, e, {L("convert_generic")}),
        ruleTemplateGroup(L("create_task"), L("checklist"), amber, e,
                          {L("task_generic"), L("task_urgent"), L("task_quote_followup")}),
        ruleTemplateGroup(L("create_request"), L("inbox"), amber, e, {L("request_generic"), L("request_product_inquiry")}),
        ruleTemplateGroup(L("create_notification"), L("notifications"), amber, e, {L("notif_generic")}),
        ruleTemplateGroup(L("set_summary"), L("description"), violet, e, {L("summary_emphasize")}),
    };
}

}  // namespace orvo
