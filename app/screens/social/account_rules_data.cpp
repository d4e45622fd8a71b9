// The rule templates: what each group does and the variations it offers. The texts are
// Armenian in every interface language: they are instructions for the server's AI, which the
// user adapts, not interface texts.
#include "screens/social/account_rules.h"

#include "i18n/i18n.h"

// The helper below passes const char* parameters, which QStringLiteral cannot take, so the
// conversion from UTF-8 happens at run time.
#define U QString::fromUtf8

namespace orvo::social {

namespace {

// Lets the table below write its variations as plain literals. All five parameters have the same
// type, so two swapped texts still compile: the fourth becomes the rule's name in the form and the
// fifth its instructions.
RuleVariationDef variation(const char* key, const char* title, const char* subtitle, const char* ruleName,
                           const char* instructions)
{
    // The values are matched to RuleVariationDef by position, so the order here has to follow the
    // order of its fields.
    return {U(key), U(title), U(subtitle), U(ruleName), U(instructions)};
}

// Builds the whole table by value; ruleGroups() calls it once and keeps the result. A group's key
// does more than name it: ruleCategoryColour() compares it, ruleGroupName() builds a translation
// key from it and the form stores it as the selected group. A renamed key therefore falls back to
// the default colour and to the name written here, without an error, unless those places change
// too.
QList<RuleGroupDef> makeGroups()
{
    // Square brackets in the instructions carry meaning: placeholderSelection() picks the first
    // pair once a variation is applied. In tag_generic the "[" is at 25 and the "]" at 38, so 14
    // characters are selected. lead_generic, update_lead_score and convert_generic have no bracket
    // and select nothing. Neighbouring literals are joined with nothing between them, so a piece
    // that stops between two words must end in a space. Keys should stay unique, since ruleGroup()
    // returns the first match.
    return {
        {U("send_reply"), U("reply"), U("Ուղարկել պատասխան"), U("AI-ն գրում է տեքստային պատասխան հաճախորդին"),
         {variation("reply_generic", "Ավտոմատ պատասխան", "Պայմանով պատասխան", "Ավտոմատ պատասխան",
                    "Եթե հաճախորդը [նկարագրեք պայմանը — օր.՝ «հարցնում է գործակից ժամերի մասին»], ուղարկիր "
                    "հետևյալ պատասխանը՝ «[պատասխանի տեքստը]»։")}},
        {U("send_product"), U("inventory_2"), U("Ուղարկել ապրանք"), U("Ուղարկում է ապրանքի նկարը, անունը, գինը"),
         {variation("product_generic", "Ապրանքի ուղարկում", "Հատուկ ապրանքի վերաբերյալ", "Ապրանքի ուղարկում",
                    "Եթե հաճախորդը հարցնում է [ապրանքի անունը / կատեգորիան] մասին, ուղարկիր այդ ապրանքի նկարը՝ "
                    "կարճ նկարագրությամբ և գնով։")}},
        {U("create_contact_or_lead"), U("person_add"), U("Ստեղծել կոնտակտ/lead"),
         U("Ավտոմատ ստեղծել նոր lead հաղորդագրության հեղինակից"),
         {variation("lead_generic", "Ընդհանուր lead", "Անհայտ ուղարկողից lead", "Ավտոմատ ստեղծել lead",
                    "Եթե հաղորդագրությունն իրական է (ոչ սպամ), ավտոմատ ստեղծիր նոր lead այս ուղարկողից։ Անունը "
                    "վերցրու sender_name դաշտից, իսկ source_name-ի համար օգտագործիր հարթակի անունը։")}},
        {U("update_contact"), U("manage_accounts"), U("Թարմացնել կոնտակտը"), U("Փոխել job_title / notes / lead_score"),
         {variation("update_generic", "Թարմացնել դաշտ", "Ընտրել դաշտը և արժեքը", "Թարմացնել կոնտակտը",
                    "Թարմացրու կոնտակտի [job_title | notes | lead_score] դաշտը «[արժեքը]» արժեքով։"),
          variation("update_lead_score", "Lead Score-ի թարմացում", "Որակը բարձր/ցածր ըստ զրույցի",
                    "Թարմացնել lead score-ը",
                    "Ըստ հաղորդագրության որակի (հաճախորդի հետաքրքրվածություն, գնելու մտադրություն) թարմացրու "
                    "lead_score դաշտը 0-100 սահմաններում․ հետաքրքրված կամ գնմանը մոտ՝ 70+, չեզոք՝ 40-70, ցածր "
                    "կամ չհետաքրքրված՝ 0-39։")}},
        {U("add_note"), U("sticky_note_2"), U("Ավելացնել note"), U("Կոնտակտի էջում ավելացնել գրառում"),
         {variation("note_generic", "Ընդհանուր note", "Կարևոր փաստ կոնտակտի մասին", "Ավելացնել note կոնտակտին",
                    "Կոնտակտի էջում ավելացրու հետևյալ note-ը՝ «[note-ի տեքստ]»։")}},
        {U("add_tag"), U("label"), U("Ավելացնել tag"), U("Կոնտակտին փակցնել պիտակ"),
         {variation("tag_generic", "Պիտակ", "Կատեգորիա կոնտակտի համար", "Ավելացնել tag կոնտակտին",
                    "Այս կոնտակտին ավելացրու «[պիտակի անուն]» tag-ը։")}},
        {U("assign_contact_to"), U("assignment_ind"), U("Հանձնարարել կոնտակտը"), U("Կոնտակտը կցել աշխատակցի"),
         {variation("assign_generic", "Հանձնարարել աշխատակցի", "Որոշակի user-ին հանձնել",
                    "Հանձնարարել կոնտակտը աշխատակցի",
                    "Այս կոնտակտը հանձնարարիր [Անուն Ազգանուն]-ին (CRM-ի աշխատակից)։")}},
        {U("convert_lead_to_customer"), U("how_to_reg"), U("Փոխարկել customer-ի"),
         U("Lead → customer (հաստատված գնման դեպքում)"),
         {variation("convert_generic", "Փոխարկում customer-ի", "Հաստատված գնման ժամանակ", "Փոխարկել lead-ը customer-ի",
                    "Փոխարկիր այս lead-ը customer-ի (երբ հաղորդագրությունից պարզ է, որ պատվիրել կամ գնել է)։")}},
        {U("create_task"), U("task_alt"), U("Ստեղծել առաջադրանք"), U("Աշխատակցի համար ստեղծել task"),
         {variation("task_generic", "Ընդհանուր առաջադրանք", "Հատուկ բառերի դեպքում", "Ստեղծել առաջադրանք",
                    "Եթե հաղորդագրության մեջ նշվում է [նկարագրեք բառերը — օր.՝ «պայմանագիր», «գնում», «առաքում»], "
                    "ստեղծիր առաջադրանք «[առաջադրանքի վերնագիրը]» անունով։ Հանձնարարիր [Անուն Ազգանուն]-ին։ "
                    "Առաջնահերթություն՝ [low | medium | high | urgent]։ Ժամկետ՝ [վաղը 18:00 / YYYY-MM-DD HH:MM]։"),
          variation("task_urgent", "Շտապ առաջադրանք (բողոք)", "Բողոքի / դժգոհության դեպքում urgent priority",
                    "Շտապ արձագանք բողոքին",
                    "Եթե հաճախորդը դժգոհություն, բողոք կամ կասկած է հայտնում, ստեղծիր urgent առաջնահերթությամբ "
                    "առաջադրանք մենեջերի համար՝ «Բողոք [հաճախորդի անունից]» վերնագրով։ Հանձնարարիր "
                    "[Անուն Ազգանուն]-ին։ Նկարագրության մեջ գրիր բողոքի էությունը։"),
          variation("task_quote_followup", "Գնառաջարկի հետևում", "Քննարկվել է գին → ուղարկել quote", "Ուղարկել գնառաջարկ",
                    "Եթե հաղորդագրության մեջ քննարկվել է գին կամ պայմանագիր, ստեղծիր առաջադրանք «Ուղարկել "
                    "գնառաջարկ [անունը]-ին» վերնագրով։ Հանձնարարիր վաճառքի բաժնի [Անուն Ազգանուն]-ին։ "
                    "Առաջնահերթություն՝ high։ Ժամկետ՝ վաղը, օրվա վերջ։")}},
        {U("create_request"), U("support_agent"), U("Ստեղծել request"), U("Support/sales/inquiry request"),
         {variation("request_generic", "Ընդհանուր request", "Type ընտրովի՝ support/sales/inquiry", "Ստեղծել request",
                    "Ստեղծիր request «[թեմա]» թեմայով։ Տեսակ՝ [support | sales | complaint | inquiry | other]։ "
                    "Առաջնահերթություն՝ [medium | high]։ Նկարագրության մեջ գրիր հաճախորդի հարցի էությունը։"),
          variation("request_product_inquiry", "Ապրանքի հարցում", "Հատուկ ապրանքի մասին հարցումներ",
                    "Ապրանքի մասին հարցում",
                    "Եթե հաճախորդը հարցնում է [ապրանքի անունը / կատեգորիան] մասին, ստեղծիր request type=inquiry և "
                    "subject=«Հարցում [ապրանքի անունը] մասին», իսկ նկարագրության մեջ գրիր, թե կոնկրետ ինչ է "
                    "հարցվել։")}},
        {U("create_notification"), U("notifications_active"), U("Ուղարկել notification"),
         U("Աշխատակցին ուղարկել ներքին ծանուցում"),
         {variation("notif_generic", "Ընդհանուր notification", "Աշխատակցին զգուշացնել",
                    "Ուղարկել notification աշխատակցին",
                    "Ուղարկիր notification [Անուն Ազգանուն]-ին «[ծանուցման վերնագիրը]» վերնագրով և "
                    "«[ծանուցման տեքստը]» տեքստով։")}},
        {U("set_ai_summary"), U("summarize"), U("Շեշտադրել ամփոփման մեջ"),
         U("Հատուկ պայմանի դեպքում ուղղորդել ամփոփման բովանդակությունը"),
         {variation("summary_emphasize", "Շեշտադրել պայմանով", "Եթե X նշվում է → շեշտադրել Y", "Շեշտադրել ամփոփման մեջ",
                    "Եթե հաղորդագրության մեջ նշվում է [նկարագրեք բառերը / թեման — օր.՝ «գին», «պայմանագիր», "
                    "«բողոք», «վերադարձ»], AI ամփոփման մեջ շեշտադրիր [ինչը — օր.՝ գնման հնարավորությունը և "
                    "քննարկված գումարը, բողոքի էությունը և հաճախորդի պահանջը]։")}},
    };
}

}  // namespace

// Translates the group's name at the time of the call, so a change of language shows at the next
// call without rebuilding the table. The description and the variations do not pass through here
// and stay as written.
QString ruleGroupName(const RuleGroupDef& group)
{
    // The group add_tag, for example, asks for "sar.g.add_tag".
    const QString key = QStringLiteral("sar.g.") + group.key;
    const QString name = i18n::tr(key);
    // An answer equal to the key is taken as a missing translation; the Armenian name from the
    // table is then shown in place of a raw key.
    return name == key ? group.name : name;
}

// Gives one shared, constant list, so the pointers that ruleGroup() hands out and references to
// its groups stay valid after the call.
const QList<RuleGroupDef>& ruleGroups()
{
    // Built at the first call and not again; the language rules guarantee a single initialisation
    // even when two threads arrive together. It holds no translated text, so it does not depend on
    // the language chosen at that moment.
    static const QList<RuleGroupDef> groups = makeGroups();
    return groups;
}

}  // namespace orvo::social
