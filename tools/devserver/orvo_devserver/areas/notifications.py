"""In-app notifications, today's scheduled customer actions and the team-chat unread total:
what the desktop integration polls and the notifications page changes (read, read all, dismiss;
an action's read mark and status are the communications area's). Test control adds notifications and moves the counts."""
import datetime

from aiohttp import web

from ..core import API, ApiError, Listing, current_user, ok, read_json, signed_in
from ..seed import notifications as seed
from .team_chat import unread_total

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

NOTIFICATIONS = Listing(default_sort=("id", "desc"), default_limit=15)


def notifications_store(state):
    """{"items", "scheduled", "team_chat_total"}."""
    return state.store("notifications", seed.store)


def setup(app):
    # Made now, so that the seeded times count from the server's start.
    notifications_store(app["state"])


@routes.get(API + "/notifications")
@signed_in
async def list_notifications(request):
    items = notifications_store(request.app["state"])["items"]
    unread = sum(1 for n in items if not n["is_read"])
    return NOTIFICATIONS.answer(request, items, unread_count=unread)


def _row_of(rows, request, what):
    wanted = request.match_info["id"]
    for row in rows:
        if str(row.get("id")) == wanted:
            return row
    raise ApiError(404, what + " not found", "NOT_FOUND")


@routes.post(API + "/notifications/read-all")
@signed_in
async def read_all_notifications(request):
    for row in notifications_store(request.app["state"])["items"]:
        row["is_read"] = True
    return ok()


@routes.post(API + "/notifications/{id}/read")
@signed_in
async def read_notification(request):
    _row_of(notifications_store(request.app["state"])["items"], request, "Notification")["is_read"] = True
    return ok()


@routes.delete(API + "/notifications/{id}")
@signed_in
async def delete_notification(request):
    store = notifications_store(request.app["state"])
    row = _row_of(store["items"], request, "Notification")
    store["items"] = [r for r in store["items"] if r is not row]
    return ok()


@routes.get(API + "/company/team-chat/unread-count")
@routes.get(API + "/team-chat/unread-count")
@signed_in
async def team_chat_unread(request):
    """The unread messages of the user's conversations, unless test control set a total."""
    state = request.app["state"]
    total = notifications_store(state)["team_chat_total"]
    return ok(total=unread_total(state, current_user(request)["id"]) if total is None else total)


@control_routes.post("/__control/add-notification")
async def add_notification(request):
    """{"title", "message", "is_read", "action_url", "id" (default: the next free)}."""
    store = notifications_store(request.app["state"])
    body = await read_json(request)
    next_id = max([n["id"] for n in store["items"]] + [0]) + 1
    item = {"id": body.get("id", next_id), "title": body.get("title", "Notification"),
            "message": body.get("message"), "is_read": bool(body.get("is_read", False)),
            "action_url": body.get("action_url"), "type": "system",
            "created_at": seed.local_iso(datetime.datetime.now())}
    store["items"].append(item)
    return ok(item)


@control_routes.post("/__control/set-notifications")
async def set_notifications(request):
    """{"items": [...], "scheduled": [...] (optional)}: the rows as given, odd ones included."""
    store = notifications_store(request.app["state"])
    body = await read_json(request)
    store["items"] = list(body.get("items", []))
    if "scheduled" in body:
        store["scheduled"] = list(body["scheduled"])
    return ok()


@control_routes.post("/__control/team-chat-total")
async def set_team_chat_total(request):
    """{"total"}: the unread total from now on; {"total": null} counts the conversations again."""
    body = await read_json(request)
    notifications_store(request.app["state"])["team_chat_total"] = body.get("total", 0)
    return ok()
