/*
 * Builds a MarketingPost from one JSON row: each member is looked up by key in that same object
 * and passed through a reader for its type, and no state outlives the call.
 */
#include "models/marketing.h"

#include "models/record_support.h"

namespace orvo {

using records::asStringList;
using records::field;
using records::joinedName;

MarketingPost MarketingPost::fromJson(const QJsonObject& json)
{
    MarketingPost p;
    p.id = asInt(field(json, "id"));
    p.title = asString(field(json, "title"));
    p.content = asStringOrNull(field(json, "content"));
    // These two fallbacks repeat the member defaults in the struct, so change both places
    // together; otherwise a row without the key would differ from a default-constructed post.
    p.postType = asString(field(json, "post_type"), QStringLiteral("text"));
    p.status = asString(field(json, "status"), QStringLiteral("draft"));
    p.scheduledAt = asDate(field(json, "scheduled_at"));
    p.publishedAt = asDate(field(json, "published_at"));
    p.totalReach = asInt(field(json, "total_reach"));
    p.totalEngagement = asInt(field(json, "total_engagement"));
    p.totalClicks = asInt(field(json, "total_clicks"));
    p.publicationsCount = asInt(field(json, "publications_count"));
    p.hashtags = asStringList(field(json, "hashtags"));
    p.creatorName = joinedName(json, "creator_first_name", "creator_last_name");
    p.createdAt = asDate(field(json, "created_at"));
    return p;
}

}  // namespace orvo
