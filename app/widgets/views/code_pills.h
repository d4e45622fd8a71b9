#pragma once

// Codes the server sends for one kind of thing (a PBX account's connection, a call's outcome):
// each reads through the translation tables under its kind's prefix, in the colour its meaning
// has (an error is drawn as an error). A code the kind does not know shows as itself, in the
// neutral colour, never as another meaning.

#include "widgets/views/pill.h"

#include <QString>

namespace orvo {

enum class CodeKind {
    PbxConnection,      // a PBX account's "connection_status"
    MailboxConnection,  // a mailbox's "connection_status"
    ChannelConnection,  // a social channel account's "connection_status"
    CallStatus,         // a call's "call_status"
    AccountRole,        // the signed-in account's "role"
    PostType,           // a social post's "post_type"
    BillingCycle,       // a plan's or subscription's "billing_cycle"
    TicketCategory,     // a support ticket's "category"
    TaskPriority,       // a proposed or planned task's "priority"
    CallUrgency,        // the AI analysis of a call: its "urgency"
    CallSentiment,      // the AI analysis of a call: its "sentiment"
    ChatMemberRole,     // a team chat member's "role" in a group
    LocationType,       // a company location's "location_type"
    PhoneType,          // a location phone's "phone_type"
    CampaignType,       // a campaign's "campaign_type"
    AudienceGender,     // a campaign audience's "gender"
    AudienceLanguage,   // a campaign audience's "language"
    AssistantEntity,    // the kind of record an assistant's change touches: its "entity_type"
    MovementType,       // a stock movement's "movement_type"
    ActivityType,       // a sales activity log entry's "activity_type"
    AutomationTrigger,  // an automation rule's "trigger_type"
    AutomationRunSource,  // what started an automation run: its "triggered_by"
    Platform,           // a network or channel a message or account is on: its "platform"
    ContactType,        // a contact's "contact_type"
    MediaType,          // a media file's "media_type"
};

// The text of `code` in the current language; the code itself when the kind does not know it.
QString codeLabel(CodeKind kind, const QString& code);
// Whether the kind knows the code.
bool isKnownCode(CodeKind kind, const QString& code);
// The pill of `code`: its text in its meaning's colour, led by a dot.
PillStyle codePillStyle(CodeKind kind, const QString& code);

}  // namespace orvo
