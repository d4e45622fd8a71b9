"""Social posts: the paged list ("status", "post_type"; "limit=1" gives a total), one post with
its link fields, create, update and delete (a blank title is refused), publishing to the
company's active channel accounts, and the AI generation. Bodies are stored as they come."""

from aiohttp import web

from ..core import API, ApiError, Listing, current_user, ok, read_json, requires
from ..core.lists import as_flag
from ..seed import posts as seed
from ._records import now_stamp, record_routes
from .social_accounts import accounts_store

routes = web.RouteTableDef()

POSTS = API + "/marketing-posts"
VIEW_ANY = ("marketing_posts.view", "marketing_posts.create", "marketing_posts.edit", "marketing_posts.delete")

LIST = Listing(equal=("status", "post_type"), default_limit=20)

# The fields a create or an update keeps; anything else in a body is ignored.
FIELDS = ("title", "content", "post_type", "status", "scheduled_at", "hashtags", "link_url", "link_title",
          "link_description", "target_platforms")

# What the AI writes for the categories it knows; others get their key as a title. The extra text
# "no data" makes it answer without the new post, as older versions of the service did.
AI_TITLES = {
    "product_launch": "Meet our newest product", "special_offer": "A special offer for you",
    "holiday": "Happy holidays from the team", "behind_scenes": "Behind the scenes",
}


def posts_store(state):
    return state.store("marketing_posts", seed.posts)


def _fields(body, creating):
    fields = {k: body[k] for k in FIELDS if k in body}
    if creating or "title" in body:
        title = body.get("title")
        if not isinstance(title, str) or not title.strip():
            raise ApiError(400, "Title is required", "VALIDATION_ERROR")
        fields["title"] = title.strip()
    return fields


def _add(state, fields, user):
    rows = posts_store(state)
    row = {"id": max([r["id"] for r in rows] + [0]) + 1, "post_type": "text", "status": "draft", "hashtags": [],
           **fields, "created_at": now_stamp(), "creator_first_name": user.get("first_name"),
           "creator_last_name": user.get("last_name"), "total_reach": 0, "total_engagement": 0,
           "total_clicks": 0, "publications_count": 0}
    # The newest post leads the list.
    rows.insert(0, row)
    return row


_find = record_routes(routes, POSTS, store=posts_store, listing=LIST, fields=_fields, add=_add, view_any=VIEW_ANY,
                      rights={"create": "marketing_posts.create", "edit": "marketing_posts.edit", "delete": "marketing_posts.delete"}, noun="Post")


@routes.post(POSTS + "/{id:\\d+}/publish")
@requires("marketing_posts.edit")
async def publish_post(request):
    row = _find(request)
    body = await read_json(request)
    ids = body.get("social_account_ids")
    if not isinstance(ids, list) or not ids or not all(isinstance(i, int) and not isinstance(i, bool) for i in ids):
        raise ApiError(400, "social_account_ids must be a list of account ids", "VALIDATION_ERROR")
    accounts = {a.get("id"): a for a in accounts_store(request.app["state"]) if isinstance(a, dict)}
    chosen = []
    for account_id in ids:
        account = accounts.get(account_id)
        if account is None or not as_flag(account.get("is_active")):
            raise ApiError(400, "Account %d is not an active account" % account_id, "VALIDATION_ERROR")
        chosen.append(account)
    row.update(status="published", published_at=now_stamp(),
               publications_count=int(row.get("publications_count") or 0) + len(chosen),
               target_platforms=[a.get("platform") for a in chosen])
    return ok(row, message="Post published")


@routes.post(POSTS + "/generate-ai")
@requires("marketing_posts.create")
async def generate_post(request):
    body = await read_json(request)
    category = body.get("category")
    if not isinstance(category, str) or not category:
        raise ApiError(400, "Category is required", "VALIDATION_ERROR")
    info = body.get("additionalInfo")
    if info is not None and not isinstance(info, str):
        raise ApiError(400, "additionalInfo must be text", "VALIDATION_ERROR")
    fields = {
        "title": AI_TITLES.get(category, category.replace("_", " ").capitalize()),
        "content": ("Written by the AI. %s" % info.strip()).strip() if info else "Written by the AI.",
        "post_type": "text",
        "status": "draft",
        "hashtags": [category],
    }
    row = _add(request.app["state"], fields, current_user(request))
    if (info or "").strip().lower() == "no data":
        return ok(status=201, message="Post generated")
    return ok(row, status=201, message="Post generated")
