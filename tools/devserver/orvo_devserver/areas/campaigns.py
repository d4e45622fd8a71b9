"""Ad campaigns: the paged list ("search", "status", "campaign_type"), one campaign, create,
update and delete, and the AI generation, which stores a new campaign after about a second (the
service writes it meanwhile). Bodies are stored as they come (audience and goals as sent)."""
import asyncio

from aiohttp import web

from ..core import API, ApiError, Listing, current_user, ok, read_json, requires
from ..seed import campaigns as seed
from ._records import now_stamp, record_routes

routes = web.RouteTableDef()

CAMPAIGNS = API + "/marketing-posts/campaigns"
VIEW_ANY = ("campaigns.view", "campaigns.create", "campaigns.edit", "campaigns.delete")
GENERATION_SECONDS = 1.0

LIST = Listing(search=("campaign_name", "description"), equal=("status", "campaign_type"),
               default_sort=("created_at", "desc"), default_limit=20)

# The fields a create or an update keeps; anything else in a body is ignored.
FIELDS = ("campaign_name", "description", "campaign_type", "status", "budget", "start_date", "end_date",
          "target_audience", "goals")

# What the AI writes for each category it knows.
AI_NAMES = {
    "product_launch": "Launch of the new collection", "promotional": "Weekend promotion",
    "seasonal": "Seasonal offers", "brand_awareness": "Know our brand", "lead_generation": "New leads month",
    "customer_retention": "Stay with us", "email_campaign": "Monthly e-mail digest",
    "social_media": "Social media week", "event": "Open doors day", "webinar": "Webinar series",
    "content_marketing": "Stories from the shop", "referral": "Bring a friend", "flash_sale": "24-hour flash sale",
    "loyalty_program": "Loyalty points x2", "survey": "Tell us what you think", "partnership": "Partners' week",
    "reactivation": "We miss you", "milestone": "Our 1000th customer", "competitive": "Better than the rest",
    "educational": "How to choose well",
}


def campaigns_store(state):
    return state.store("campaigns", seed.campaigns)


def _fields(body, creating):
    fields = {k: body[k] for k in FIELDS if k in body}
    if creating or "campaign_name" in body:
        name = body.get("campaign_name")
        if not isinstance(name, str) or not name.strip():
            raise ApiError(400, "Campaign name is required", "VALIDATION_ERROR")
        fields["campaign_name"] = name.strip()
    return fields


def _add(state, fields, user):
    rows = campaigns_store(state)
    row = {"id": max([r["id"] for r in rows] + [0]) + 1, "status": "draft", "campaign_type": "email", **fields,
           "created_at": now_stamp(), "created_by": user["id"]}
    rows.append(row)
    return row


_find = record_routes(routes, CAMPAIGNS, store=campaigns_store, listing=LIST, fields=_fields, add=_add, view_any=VIEW_ANY,
                      rights={"create": "campaigns.create", "edit": "campaigns.edit", "delete": "campaigns.delete"}, noun="Campaign")


@routes.post(CAMPAIGNS + "/generate-ai")
@requires("campaigns.create")
async def generate_campaign(request):
    body = await read_json(request)
    category = body.get("category")
    if not isinstance(category, str) or not category:
        raise ApiError(400, "Category is required", "VALIDATION_ERROR")
    info = body.get("additionalInfo")
    if info is not None and not isinstance(info, str):
        raise ApiError(400, "additionalInfo must be text", "VALIDATION_ERROR")
    await asyncio.sleep(GENERATION_SECONDS)
    fields = {
        "campaign_name": AI_NAMES.get(category, category.replace("_", " ").capitalize()),
        "description": ("Written by the AI. %s" % info.strip()).strip() if info else "Written by the AI.",
        "campaign_type": "multi-channel",
        "status": "draft",
        "budget": 0,
        "target_audience": {"interests": [category]},
        "goals": {"reach": 10000},
    }
    row = _add(request.app["state"], fields, current_user(request))
    return ok(row, status=201, message="Campaign generated")
