"""Internal tasks and customer scheduled actions: the task list and its status changes, the read
mark and status of a scheduled action, and the communication log (JSON or multipart, with its
attachments), whose bodies test control reads back."""
from aiohttp import web

from ..core import API, ApiError, Listing, current_user, ok, read_json, requires, requires_any, signed_in
from ..seed import tasks as seed
from .files import read_parts
from .notifications import notifications_store

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

TASKS = Listing(search=("title", "description"), equal=("status", "priority", "assigned_to"),
                sortable=("due_date", "priority", "created_at"), default_limit=20)
TASK_STATUSES = ("pending", "in_progress", "completed", "cancelled", "rejected")
COMMUNICATION_FIELDS = ("contact_id", "action_type", "channel", "message_title", "message_content", "scheduled_at",
                        "notify_all_workers", "notify_worker_ids")


def tasks_store(state):
    return state.store("tasks", seed.recent_tasks)


def logged_store(state):
    """What the communication log was sent, in order: {"form": "json" | "multipart", "fields", "files"}."""
    return state.store("communications_sent", list)


def setup(app):
    # Made now, so that the tasks are dated from the server's start.
    tasks_store(app["state"])


def _by_id(rows, raw_id):
    try:
        wanted = int(raw_id)
    except ValueError:
        raise ApiError(404, "Not found", "NOT_FOUND")
    for row in rows:
        if row.get("id") == wanted:
            return row
    raise ApiError(404, "Not found", "NOT_FOUND")


def _status_from(body, allowed):
    status = body.get("status")
    if status not in allowed:
        raise ApiError(400, "Invalid status", "VALIDATION_ERROR")
    return status


@routes.get(API + "/tasks")
@requires_any("tasks.view", "tasks.view_all")
async def list_tasks(request):
    return TASKS.answer(request, tasks_store(request.app["state"]))


@routes.put(API + "/tasks/{id}")
@requires("tasks.edit")
async def update_task(request):
    task = _by_id(tasks_store(request.app["state"]), request.match_info["id"])
    body = await read_json(request)
    if "status" in body:
        task["status"] = _status_from(body, TASK_STATUSES)
    for key in ("title", "description", "priority", "due_date"):
        if key in body:
            task[key] = body[key]
    return ok(task)


def _scheduled(request):
    return _by_id(notifications_store(request.app["state"])["scheduled"], request.match_info["id"])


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
    if not str(fields.get("message_content") or "").strip():
        raise ApiError(400, "Message content is required", "VALIDATION_ERROR")
    logged_store(state).append(entry)
    scheduled = notifications_store(state)["scheduled"]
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


@control_routes.post("/__control/set-tasks")
async def set_tasks(request):
    """{"tasks": [...]}: the task list as given, odd rows included; without "tasks" the seeded ones."""
    body = await read_json(request)
    rows = tasks_store(request.app["state"])
    rows[:] = list(body["tasks"]) if "tasks" in body else seed.recent_tasks()
    return ok()
