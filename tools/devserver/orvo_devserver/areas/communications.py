"""Communications with customers and their scheduled actions: the list (filtered by "type"), the
edit, read mark, status and removal of an entry, and the communication log (JSON or multipart, with its
attachments), whose bodies test control reads back. The entries live in the notifications store,
whose poll shows today's scheduled actions."""
from aiohttp import web

from ..core import API, ApiError, DateRange, Listing, can, current_user, ok, read_json, requires, signed_in
from ..seed import communications as seed
from .files import read_parts
from .notifications import notifications_store
from .tasks import TASK_STATUSES, _by_id, _status_from

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

# One contact's timeline asks by contact, channel, direction ("type"), text and one day.
COMMUNICATIONS = Listing(search=("message_title", "message_content"), equal=("type", "contact_id", "channel"),
                         dates=[DateRange("created_at")], default_limit=100)
COMMUNICATION_FIELDS = ("contact_id", "action_type", "channel", "message_title", "message_content", "scheduled_at",
                        "notify_all_workers", "notify_worker_ids")
# What an edit of a scheduled action may change; the message comes as "message_body" then.
ACTION_EDIT_FIELDS = ("message_title", "channel", "status", "message_body", "scheduled_at", "notify_all_workers",
                      "notify_worker_ids")


def communications_store(state):
    return notifications_store(state)["scheduled"]


def setup(app):
    # The customer timeline's entries live beside the scheduled actions, from the start.
    communications_store(app["state"]).extend(seed.timeline())


def logged_store(state):
    """What the communication log was sent, in order: {"form": "json" | "multipart", "fields", "files"}."""
    return state.store("communications_sent", list)


@routes.get(API + "/customer-interactions/communications")
@signed_in
async def communications(request):
    return COMMUNICATIONS.answer(request, communications_store(request.app["state"]))


def _scheduled(request):
    return _by_id(communications_store(request.app["state"]), request.match_info["id"])


@routes.put(API + "/customer-interactions/communications/{id}/read")
@requires("customer_tasks.edit")
async def mark_read(request):
    action = _scheduled(request)
    action["is_read"] = True
    return ok(action)


@routes.put(API + "/customer-interactions/communications/{id}/status")
@requires("customer_tasks.edit")
async def set_action_status(request):
    action = _scheduled(request)
    body = await read_json(request)
    action["status"] = _status_from(body, TASK_STATUSES)
    return ok(action)


def _blank(value):
    return not str(value or "").strip()


def _check_action(fields):
    """A scheduled action names its customer and has a title (or, from the communication log, a
    message in its stead)."""
    if _blank(fields.get("contact_id")):
        raise ApiError(400, "Select a customer", "VALIDATION_ERROR")
    if _blank(fields.get("message_title")) and _blank(fields.get("message_content")):
        raise ApiError(400, "Title is required", "VALIDATION_ERROR")


@routes.put(API + "/customer-interactions/communications/{id}")
@requires("customer_tasks.edit")
async def edit_action(request):
    """Stores each member sent as it came ("scheduled_at" too: the text, not a parsed time)."""
    action = _scheduled(request)
    body = await read_json(request)
    if "message_title" in body and _blank(body["message_title"]):
        raise ApiError(400, "Title is required", "VALIDATION_ERROR")
    if "status" in body:
        _status_from(body, TASK_STATUSES)
    for key in ACTION_EDIT_FIELDS:
        if key in body:
            action[key] = body[key]
    if "message_body" in body:
        action.pop("message_content", None)
    return ok(action)


@routes.delete(API + "/customer-interactions/communications/{id}")
@requires("customer_tasks.delete")
async def delete_communication(request):
    rows = communications_store(request.app["state"])
    wanted = _scheduled(request)["id"]
    rows[:] = [r for r in rows if r.get("id") != wanted]
    return ok()


@routes.post(API + "/customer-interactions/communications")
@signed_in
async def log_communication(request):
    """A communication with a contact, as JSON or as a multipart form with "attachments" parts.
    Kept as sent; a scheduled action also joins the scheduled list."""
    state = request.app["state"]
    if request.content_type.startswith("multipart/"):
        parts = await read_parts(request)
        fields = {p["name"]: p["value"] for p in parts if p["filename"] is None}
        files = [{k: p[k] for k in ("name", "filename", "content_type", "size")} for p in parts if p["filename"] is not None]
        entry = {"form": "multipart", "fields": fields, "files": files, "order": [p["name"] for p in parts]}
    else:
        body = await read_json(request)
        fields = dict(body)
        entry = {"form": "json", "fields": fields, "files": [], "order": list(body.keys())}
    if fields.get("action_type") == "scheduled_action":
        if not can(current_user(request), "customer_tasks.create"):
            raise ApiError(403, "You do not have permission to do this", "FORBIDDEN")
        _check_action(fields)
    elif _blank(fields.get("message_content")):
        raise ApiError(400, "Message content is required", "VALIDATION_ERROR")
    logged_store(state).append(entry)
    scheduled = communications_store(state)
    row = {key: fields.get(key) for key in COMMUNICATION_FIELDS if key in fields}
    row.update({"id": max([a.get("id", 0) for a in scheduled] + [1000]) + 1, "type": fields.get("action_type"),
                "status": "pending", "is_read": False, "user_id": current_user(request)["id"],
                "attachments": [f["filename"] for f in entry["files"]]})
    if fields.get("action_type") == "scheduled_action":
        scheduled.append(row)
    return ok(row, status=201)


@control_routes.post("/__control/communications-sent")
async def communications_sent(request):
    """What the communication log was sent, oldest first; {"clear": true} empties it afterwards."""
    state = request.app["state"]
    sent = list(logged_store(state))
    body = await read_json(request)
    if body.get("clear"):
        logged_store(state).clear()
    return ok(sent)
