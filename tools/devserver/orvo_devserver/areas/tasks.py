"""Internal tasks: the task list, one task, creating, editing and removing them."""
from datetime import datetime, timezone

from aiohttp import web

from ..core import API, ApiError, Listing, current_user, ok, read_json, requires, requires_any
from ..seed.common import iso
from ..seed import tasks as seed

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

TASKS = Listing(search=("title", "description"), equal=("status", "priority", "assigned_to"),
                sortable=("due_date", "priority", "created_at"), default_limit=20)
TASK_STATUSES = ("pending", "in_progress", "completed", "cancelled", "rejected")


def tasks_store(state):
    return state.store("tasks", seed.recent_tasks)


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


# What a create or an edit may set, besides the status; the stand-in keeps the values as sent.
_WRITABLE = ("title", "description", "priority", "related_entity_type", "assigned_to", "due_date", "reminder_at",
             "notify_bell", "notify_sms", "notify_email")


def _apply(task, body, state):
    if "title" in body and not str(body.get("title") or "").strip():
        raise ApiError(400, "Title is required", "VALIDATION_ERROR")
    if "status" in body:
        was = task.get("status")
        task["status"] = _status_from(body, TASK_STATUSES)
        if task["status"] == "completed" and was != "completed":
            task["completed_at"] = iso(datetime.now(timezone.utc))
        elif task["status"] != "completed":
            task.pop("completed_at", None)
    for key in _WRITABLE:
        if key in body:
            task[key] = body[key]
    if "assigned_to" in body:
        user = state.user_by_id(body["assigned_to"]) if isinstance(body["assigned_to"], int) else None
        task["assigned_first_name"] = user["first_name"] if user else None
        task["assigned_last_name"] = user["last_name"] if user else None


def _detail(task):
    """The one-task answer: the row, its creator under the detail's own names, the completion time."""
    detail = dict(task)
    detail["creator_first_name"] = task.get("created_first_name")
    detail["creator_last_name"] = task.get("created_last_name")
    detail.setdefault("completed_at", None)
    return detail


@routes.get(API + "/tasks/{id}")
@requires_any("tasks.view", "tasks.view_all")
async def get_task(request):
    return ok(_detail(_by_id(tasks_store(request.app["state"]), request.match_info["id"])))


@routes.post(API + "/tasks")
@requires("tasks.create")
async def create_task(request):
    state = request.app["state"]
    rows = tasks_store(state)
    body = await read_json(request)
    if not str(body.get("title") or "").strip():
        raise ApiError(400, "Title is required", "VALIDATION_ERROR")
    me = current_user(request)
    task = {"id": max((r.get("id", 0) for r in rows if isinstance(r.get("id"), int)), default=0) + 1,
            "status": "pending", "priority": "medium", "created_by": me["id"],
            "created_first_name": me.get("first_name"), "created_last_name": me.get("last_name"),
            "created_at": iso(datetime.now(timezone.utc))}
    _apply(task, body, state)
    rows.insert(0, task)
    return ok(task, status=201)


@routes.put(API + "/tasks/{id}")
@requires("tasks.edit")
async def update_task(request):
    """A partial change: only the keys sent; null clears a date."""
    state = request.app["state"]
    task = _by_id(tasks_store(state), request.match_info["id"])
    body = await read_json(request)
    _apply(task, body, state)
    return ok(task)


@routes.delete(API + "/tasks/{id}")
@requires("tasks.delete")
async def delete_task(request):
    rows = tasks_store(request.app["state"])
    rows.remove(_by_id(rows, request.match_info["id"]))
    return ok()


@control_routes.post("/__control/set-tasks")
async def set_tasks(request):
    """{"tasks": [...]}: the task list as given, odd rows included; without "tasks" the seeded ones."""
    body = await read_json(request)
    rows = tasks_store(request.app["state"])
    rows[:] = list(body["tasks"]) if "tasks" in body else seed.recent_tasks()
    return ok()
