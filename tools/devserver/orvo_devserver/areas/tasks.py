"""Internal tasks: the task list and its status changes."""
from aiohttp import web

from ..core import API, ApiError, Listing, ok, read_json, requires, requires_any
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


@control_routes.post("/__control/set-tasks")
async def set_tasks(request):
    """{"tasks": [...]}: the task list as given, odd rows included; without "tasks" the seeded ones."""
    body = await read_json(request)
    rows = tasks_store(request.app["state"])
    rows[:] = list(body["tasks"]) if "tasks" in body else seed.recent_tasks()
    return ok()
