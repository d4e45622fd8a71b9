/*
 * Turns a code and its kind into a label and a pill colour. The kind selects a static table,
 * find() looks the code up in it, and the public functions build on that one lookup. The label's
 * translation key is the table's prefix followed by the code. A code that is not in its table
 * keeps its own text and gets the neutral colour.
 */
#include "widgets/views/code_pills.h"

#include "i18n/i18n.h"
#include "theme/theme.h"

#include <initializer_list>

namespace orvo {

namespace {

// One known code and its colour. The code is compared as it stands and also ends the translation
// key, so changing its spelling changes both. A real colour must not be 0, because that value is
// read as the accent.
struct CodeEntry {
    const char* code;
    QRgb rgb;  // 0: the theme's accent
};

// A kind's key prefix and its codes. An initializer_list does not own its elements: their array
// lives as long as the KindDef object initialised with it, so a copy that outlives that object
// would point at nothing. The tables are static and handed out by reference, which keeps the array
// valid.
struct KindDef {
    const char* prefix;  // the tables' key of a code is the prefix and the code
    std::initializer_list<CodeEntry> codes;
};

// A marker, not a colour to draw with. The tables are set up once, while codePillStyle() asks the
// theme for its accent on each call.
constexpr QRgb kAccent = 0;

// Returns the table of a kind. The tables are function statics, so the reference, and pointers to
// its entries, can be kept for as long as the program runs normally. A new kind needs its enum
// value, a table here and a case in the switch; without the case it would read as a call status.
const KindDef& kindDef(CodeKind kind)
{
    // The connection states of the three kinds of accounts read alike but are kept apart: each
    // page words them in its own gender and register.
    static const KindDef pbx{"pbx.status.",
                             {{"connected", kSuccessRgb}, {"error", kErrorRgb}, {"pending", kWarningRgb}, {"disconnected", kNeutralRgb}}};
    static const KindDef mailbox{
        "emailAcc.status.", {{"connected", kSuccessRgb}, {"error", kErrorRgb}, {"pending", kWarningRgb}, {"disconnected", kNeutralRgb}}};
    // Of the three connection kinds this one alone knows "expired". The same code under the PBX or
    // mailbox kind is unknown there and shows as the raw word in the neutral colour.
    static const KindDef channel{"soc.status.",
                                 {{"connected", kSuccessRgb},
                                  {"error", kErrorRgb},
                                  {"pending", kWarningRgb},
                                  {"disconnected", kNeutralRgb},
                                  {"expired", kWarningRgb}}};
    // This is also the table returned after the switch. Calls still under way take the accent,
    // while the finished ones are coloured by how they ended.
    static const KindDef call{"calls.status.",
                              {{"completed", kSuccessRgb},
                               {"missed", kErrorRgb},
                               {"busy", kWarningRgb},
                               {"failed", kErrorRgb},
                               {"no_answer", kWarningRgb},
                               {"cancelled", kNeutralRgb},
                               {"ringing", kAccent},
                               {"in_progress", kAccent}}};
    static const KindDef role{"account.role.",
                              {{"author", kAccent}, {"admin", kAccent}, {"manager", kAccent}, {"user", kNeutralRgb}}};
    static const KindDef post{"post.type.",
                              {{"text", kNeutralRgb},
                               {"image", kNeutralRgb},
                               {"video", kNeutralRgb},
                               {"carousel", kNeutralRgb},
                               {"story", kNeutralRgb},
                               {"reel", kNeutralRgb},
                               {"link", kNeutralRgb}}};
    static const KindDef cycle{"bill.cycle.", {{"month", kNeutralRgb}, {"year", kNeutralRgb}, {"week", kNeutralRgb}, {"day", kNeutralRgb}}};
    // "high" and "urgent" share the error colour, so only the word tells them apart.
    static const KindDef priority{"calls.priority.",
                                  {{"low", kNeutralRgb}, {"medium", kWarningRgb}, {"high", kErrorRgb}, {"urgent", kErrorRgb}}};
    // Not the same set as the priorities above: "urgent" is unknown here and would show
    // untranslated in the neutral colour.
    static const KindDef urgency{"calls.urgency.", {{"low", kNeutralRgb}, {"medium", kWarningRgb}, {"high", kErrorRgb}}};
    static const KindDef sentiment{"calls.sentiment.",
                                   {{"positive", kSuccessRgb}, {"neutral", kNeutralRgb}, {"negative", kErrorRgb}}};
    // "admin" is also an account role. The prefix keeps the two wordings apart: "chat.role.admin"
    // here, "account.role.admin" there.
    static const KindDef chatRole{"chat.role.", {{"owner", kAccent}, {"admin", kAccent}, {"member", kNeutralRgb}}};
    static const KindDef locationType{"loc.type.",
                                      {{"headquarters", kNeutralRgb},
                                       {"branch", kNeutralRgb},
                                       {"warehouse", kNeutralRgb},
                                       {"store", kNeutralRgb},
                                       {"office", kNeutralRgb},
                                       {"other", kNeutralRgb}}};
    static const KindDef phoneType{"loc.phoneType.",
                                   {{"main", kNeutralRgb},
                                    {"sales", kNeutralRgb},
                                    {"support", kNeutralRgb},
                                    {"fax", kNeutralRgb},
                                    {"mobile", kNeutralRgb},
                                    {"whatsapp", kNeutralRgb},
                                    {"other", kNeutralRgb}}};
    static const KindDef entity{"ai.entity.",
                                {{"customer", kNeutralRgb},
                                 {"contact", kNeutralRgb},
                                 {"lead", kNeutralRgb},
                                 {"product", kNeutralRgb},
                                 {"transaction", kNeutralRgb},
                                 {"task", kNeutralRgb},
                                 {"user", kNeutralRgb},
                                 {"order", kNeutralRgb},
                                 {"request", kNeutralRgb},
                                 {"delivery", kNeutralRgb},
                                 {"category", kNeutralRgb},
                                 {"warehouse", kNeutralRgb}}};
    // The hyphen in "multi-channel" is part of the code and of its key, "camp.type.multi-channel".
    // A spelling with an underscore would not match.
    static const KindDef campaign{"camp.type.",
                                  {{"email", kNeutralRgb}, {"social", kNeutralRgb}, {"sms", kNeutralRgb}, {"multi-channel", kNeutralRgb}}};
    static const KindDef gender{"mkt2.gender.", {{"all", kNeutralRgb}, {"male", kNeutralRgb}, {"female", kNeutralRgb}}};
    static const KindDef language{"mkt2.lang.", {{"hy", kNeutralRgb}, {"en", kNeutralRgb}, {"ru", kNeutralRgb}}};
    static const KindDef ticket{"bill.ticket.",
                                {{"billing", kNeutralRgb},
                                 {"technical", kNeutralRgb},
                                 {"feature", kNeutralRgb},
                                 {"account", kNeutralRgb},
                                 {"general", kNeutralRgb},
                                 {"other", kNeutralRgb}}};
    // Goods coming in and going out share the neutral colour, so the direction is told by the word
    // alone.
    static const KindDef movement{"wh.mt.",
                                  {{"receive", kNeutralRgb},
                                   {"issue", kNeutralRgb},
                                   {"adjustment", kNeutralRgb},
                                   {"transfer_in", kNeutralRgb},
                                   {"transfer_out", kNeutralRgb},
                                   {"return", kNeutralRgb},
                                   {"damage", kNeutralRgb}}};
    // The whole code, underscores included, is the last part of the key: "order_created" reads
    // "actl.type.order_created".
    static const KindDef activity{"actl.type.",
                                  {{"request_created", kNeutralRgb},
                                   {"request_updated", kNeutralRgb},
                                   {"request_status_changed", kNeutralRgb},
                                   {"request_converted", kNeutralRgb},
                                   {"request_deleted", kNeutralRgb},
                                   {"order_created", kNeutralRgb},
                                   {"order_updated", kNeutralRgb},
                                   {"order_status_changed", kNeutralRgb},
                                   {"order_payment_received", kNeutralRgb},
                                   {"order_reminder_sent", kNeutralRgb},
                                   {"order_deleted", kNeutralRgb},
                                   {"delivery_created", kNeutralRgb},
                                   {"delivery_updated", kNeutralRgb},
                                   {"delivery_scheduled", kNeutralRgb},
                                   {"delivery_status_changed", kNeutralRgb},
                                   {"delivery_deleted", kNeutralRgb},
                                   {"transaction_created", kNeutralRgb},
                                   {"transaction_updated", kNeutralRgb},
                                   {"transaction_refunded", kNeutralRgb},
                                   {"transaction_deleted", kNeutralRgb},
                                   {"report_generated", kNeutralRgb}}};
    // The prefix has no part of its own for the kind, so the keys are "a2.event" and
    // "a2.schedule". They stay distinct from the run source's "a2.trig.event".
    static const KindDef trigger{"a2.", {{"event", kNeutralRgb}, {"schedule", kNeutralRgb}}};
    // The code here is "scheduler", while the trigger table has "schedule". Neither kind knows the
    // other's spelling.
    static const KindDef runSource{"a2.trig.",
                                   {{"manual", kNeutralRgb}, {"event", kNeutralRgb}, {"scheduler", kNeutralRgb}, {"api", kNeutralRgb}}};
    // Networks keep their own names in every language; the channels of the service are words.
    static const KindDef platform{"comm.ch.",
                                  {{"facebook", kNeutralRgb},
                                   {"instagram", kNeutralRgb},
                                   {"messenger", kNeutralRgb},
                                   {"whatsapp", kNeutralRgb},
                                   {"telegram", kNeutralRgb},
                                   {"viber", kNeutralRgb},
                                   {"viber_business", kNeutralRgb},
                                   {"twitter", kNeutralRgb},
                                   {"linkedin", kNeutralRgb},
                                   {"youtube", kNeutralRgb},
                                   {"tiktok", kNeutralRgb},
                                   {"pinterest", kNeutralRgb},
                                   {"threads", kNeutralRgb},
                                   {"discord", kNeutralRgb},
                                   {"snapchat", kNeutralRgb},
                                   {"website_chat", kNeutralRgb},
                                   {"email", kNeutralRgb},
                                   {"sms", kNeutralRgb},
                                   {"phone", kNeutralRgb},
                                   {"meeting", kNeutralRgb},
                                   {"call", kNeutralRgb},
                                   {"other", kNeutralRgb}}};
    // Another short prefix: the keys are "contacts.lead" and "contacts.customer", directly under
    // "contacts.".
    static const KindDef contactType{"contacts.", {{"lead", kNeutralRgb}, {"customer", kNeutralRgb}}};
    static const KindDef mediaType{"m2.type.",
                                   {{"image", kNeutralRgb}, {"video", kNeutralRgb}, {"document", kNeutralRgb}, {"audio", kNeutralRgb},
                                    {"other", kNeutralRgb}}};
    // There is no default case, so a compiler that warns about unhandled enum values can point at
    // a kind added without a table.
    switch (kind) {
    case CodeKind::Platform:
        return platform;
    case CodeKind::ContactType:
        return contactType;
    case CodeKind::MediaType:
        return mediaType;
    case CodeKind::AutomationTrigger:
        return trigger;
    case CodeKind::AutomationRunSource:
        return runSource;
    case CodeKind::MovementType:
        return movement;
    case CodeKind::ActivityType:
        return activity;
    case CodeKind::TicketCategory:
        return ticket;
    case CodeKind::CampaignType:
        return campaign;
    case CodeKind::AudienceGender:
        return gender;
    case CodeKind::AudienceLanguage:
        return language;
    case CodeKind::AssistantEntity:
        return entity;
    case CodeKind::LocationType:
        return locationType;
    case CodeKind::PhoneType:
        return phoneType;
    case CodeKind::ChatMemberRole:
        return chatRole;
    case CodeKind::TaskPriority:
        return priority;
    case CodeKind::CallUrgency:
        return urgency;
    case CodeKind::CallSentiment:
        return sentiment;
    case CodeKind::BillingCycle:
        return cycle;
    case CodeKind::PostType:
        return post;
    case CodeKind::AccountRole:
        return role;
    case CodeKind::PbxConnection:
        return pbx;
    case CodeKind::MailboxConnection:
        return mailbox;
    case CodeKind::ChannelConnection:
        return channel;
    // Leaves the switch for the return below it, which gives the function a result on every path,
    // even for a value outside the enum.
    case CodeKind::CallStatus:
        break;
    }
    return call;
}

// Scans the kind's table in order and returns the matching entry, or null when there is none. The
// match is exact and case-sensitive: "missed" is found, "Missed" is not. An empty code matches
// nothing, since no table lists one. Callers must check for null before reading the colour.
const CodeEntry* find(CodeKind kind, const QString& code)
{
    for (const CodeEntry& entry : kindDef(kind).codes) {
        if (code == QLatin1String(entry.code))
            return &entry;
    }
    return nullptr;
}

}  // namespace

bool isKnownCode(CodeKind kind, const QString& code)
{
    return find(kind, code) != nullptr;
}

// Checks the table before building a key, so an unknown code never reaches the translation lookup.
// For a call status, "no_answer" asks for "calls.status.no_answer", while an unlisted "voicemail"
// comes back as "voicemail".
QString codeLabel(CodeKind kind, const QString& code)
{
    if (!find(kind, code))
        return code;
    // The key is put together at run time, so searching the sources for a whole key such as
    // "calls.status.busy" will not lead here. A code added to a table also needs its text under
    // that key.
    return i18n::tr(QLatin1String(kindDef(kind).prefix) + code);
}

// Looks the entry up itself because it needs the colour as well as the text. For a call, "ringing"
// gets its translated label in the theme's accent, and "missed" its label in the error colour.
PillStyle codePillStyle(CodeKind kind, const QString& code)
{
    const CodeEntry* entry = find(kind, code);
    if (!entry)
        return {code, QColor(kNeutralRgb)};
    // The accent marker must be tested before the value becomes a colour: QColor built from a QRgb
    // ignores the alpha part, so 0 would come out as opaque black.
    return {codeLabel(kind, code), entry->rgb == kAccent ? T::accent() : QColor(entry->rgb)};
}

}  // namespace orvo
