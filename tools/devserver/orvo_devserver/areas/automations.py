"""Automation rules: the rules, one rule, creation from a description, status, run now, delete, the
AI edit conversation, the fields a condition may use, the three direct edits
(condition, schedule, message texts), a rule's runs and the execution log of every rule with its
totals.

A condition is SQL that the hosted service runs; the stand-in stores what it is sent as text and
never runs or parses it. Literal paths ("fields/available", "runs") come before the rule id.
"""
import copy

from aiohttp import web

from ..core import API, ApiError, Listing, ok, read_json, requires, requires_any
from ..seed import automations as seed

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

FREQUENCIES = ("hourly", "daily", "weekly", "monthly")

# The execution log: newest first, by rule and run source; "date" is a day of "run_at".
RUNS = Listing(equal=("automation_id", "triggered_by"), default_sort=("run_at", "desc"), default_limit=25)


def automations_store(state):
    return state.store("automations", seed.automations)


def runs_store(state):
    return state.store("automation_runs", seed.runs)


def switches(state):
    return state.store("automation_switches", lambda: {"omit_actions": False})


def history_store(state):
    """The AI edit conversation of each rule, by rule id."""
    return state.store("automation_ai_history", lambda: {1: copy.deepcopy(seed.AI_HISTORY)})


def fields_store(state):
    return state.store("automation_fields", seed.available_fields)


def find_rule(request):
    rule_id = int(request.match_info["id"])
    for row in automations_store(request.app["state"]):
        if row["id"] == rule_id:
            return row
    raise ApiError(404, "Automation not found", "NOT_FOUND")


@routes.get(API + "/automations/fields/available")
@requires_any("automations.view", "automations.edit")
async def available_fields(request):
    return ok(fields_store(request.app["state"]))


@routes.get(API + r"/automations/{id:\d+}")
@requires("automations.view")
async def get_rule(request):
    return ok(find_rule(request))


@routes.patch(API + r"/automations/{id:\d+}/condition")
@requires("automations.edit")
async def save_condition(request):
    body = await read_json(request)
    condition = body.get("condition_sql")
    if not isinstance(condition, str) or not condition.strip():
        raise ApiError(400, "condition_sql is required", "VALIDATION_ERROR")
    rule = find_rule(request)
    rule["condition_sql"] = condition
    return ok(rule)


@routes.get(API + "/automations")
@requires_any("automations.view", "automations.runs.view")
async def list_rules(request):
    """Every rule, or the first "limit" of them (the execution log's rule choices)."""
    rows = automations_store(request.app["state"])
    limit = request.query.get("limit")
    if limit is not None:
        try:
            rows = rows[:max(0, int(limit))]
        except ValueError:
            raise ApiError(400, "limit must be a number", "VALIDATION_ERROR")
    return ok(rows)


def _message(body):
    message = body.get("message")
    if not isinstance(message, str) or not message.strip():
        raise ApiError(400, "Message is required", "VALIDATION_ERROR")
    return message


@routes.post(API + "/automations")
@requires("automations.create")
async def create_rule(request):
    message = _message(await read_json(request))
    rows = automations_store(request.app["state"])
    rule = seed.created_rule(max((r["id"] for r in rows), default=0) + 1, message)
    rows.append(rule)
    return ok(rule)


@routes.delete(API + r"/automations/{id:\d+}")
@requires("automations.delete")
async def delete_rule(request):
    rule = find_rule(request)
    automations_store(request.app["state"]).remove(rule)
    return ok()


@routes.patch(API + r"/automations/{id:\d+}/status")
@requires("automations.edit")
async def set_status(request):
    body = await read_json(request)
    status = body.get("status")
    if status not in ("active", "paused"):
        raise ApiError(400, "status must be active or paused", "VALIDATION_ERROR")
    rule = find_rule(request)
    rule["status"] = status
    return ok(rule)


@routes.post(API + r"/automations/{id:\d+}/run")
@requires("automations.edit")
async def run_rule(request):
    """Records a manual run of an active rule; the counts follow its actions."""
    rule = find_rule(request)
    if rule["status"] != "active":
        raise ApiError(409, "Only an active automation can be run", "NOT_ACTIVE")
    actions = [a for a in rule["actions"] if isinstance(a, dict)] if isinstance(rule["actions"], list) else []
    runs = runs_store(request.app["state"])
    run = {"id": max((r["id"] for r in runs), default=0) + 1, "automation_id": rule["id"],
           "automation_name": rule["name"], "triggered_by": "manual", "contacts_matched": 3,
           "actions_executed": 3 * len(actions), "actions_failed": 0,
           "run_at": seed.iso(seed.BASE_TIME), "run_log": []}
    runs.insert(0, run)
    rule["run_count"] = rule.get("run_count", 0) + 1
    return ok({key: run[key] for key in ("contacts_matched", "actions_executed", "actions_failed")})


@routes.get(API + r"/automations/{id:\d+}/ai-history")
@requires("automations.edit")
async def ai_history(request):
    rule = find_rule(request)
    return ok(copy.deepcopy(history_store(request.app["state"]).get(rule["id"], [])))


@routes.post(API + r"/automations/{id:\d+}/ai-update")
@requires("automations.edit")
async def ai_update(request):
    """Whatever is asked, the same change: the schedule and the first message text."""
    message = _message(await read_json(request))
    rule = find_rule(request)
    rule.update(seed.AI_SCHEDULE)
    for action in rule["actions"] if isinstance(rule["actions"], list) else []:
        if isinstance(action, dict) and action.get("type") in ("send_sms", "send_email"):
            action["message" if action["type"] == "send_sms" else "body"] = seed.AI_MESSAGE
            break
    history = history_store(request.app["state"]).setdefault(rule["id"], [])
    history.append({"role": "user", "content": message})
    history.append({"role": "assistant", "content": "Moved the run to 07:15 and reworded the message."})
    return ok({"id": rule["id"]})


def _int_in(body, key, low, high):
    value = body.get(key)
    if isinstance(value, bool) or not isinstance(value, int) or not low <= value <= high:
        raise ApiError(400, "%s must be a whole number from %d to %d" % (key, low, high), "VALIDATION_ERROR")
    return value


@routes.patch(API + r"/automations/{id:\d+}/schedule")
@requires("automations.edit")
async def save_schedule(request):
    body = await read_json(request)
    frequency = body.get("schedule_frequency")
    if frequency not in FREQUENCIES:
        raise ApiError(400, "schedule_frequency must be one of " + ", ".join(FREQUENCIES), "VALIDATION_ERROR")
    changes = {"schedule_frequency": frequency,
               "schedule_hour": _int_in(body, "schedule_hour", 0, 23),
               "schedule_minute": _int_in(body, "schedule_minute", 0, 59)}
    if frequency == "weekly":
        changes["schedule_day_of_week"] = _int_in(body, "schedule_day_of_week", 0, 6)
    if frequency == "monthly":
        changes["schedule_day_of_month"] = _int_in(body, "schedule_day_of_month", 1, 31)
    rule = find_rule(request)
    rule.update(changes)
    return ok(rule)


@routes.patch(API + r"/automations/{id:\d+}/action-message")
@requires("automations.edit")
async def save_action_message(request):
    body = await read_json(request)
    rule = find_rule(request)
    actions = rule.get("actions")
    index = body.get("index")
    if isinstance(index, bool) or not isinstance(index, int) or not isinstance(actions, list) \
            or not 0 <= index < len(actions) or not isinstance(actions[index], dict):
        raise ApiError(400, "index does not name an action of this rule", "VALIDATION_ERROR")
    action = actions[index]
    keys = ("subject", "body") if action.get("type") == "send_email" else ("message",)
    for key in keys:
        if not isinstance(body.get(key), str):
            raise ApiError(400, key + " is required", "VALIDATION_ERROR")
    for key in keys:
        action[key] = body[key]
    if switches(request.app["state"])["omit_actions"]:
        return ok({})
    return ok({"actions": copy.deepcopy(actions)})


@routes.get(API + r"/automations/{id:\d+}/runs")
@requires("automations.view")
async def rule_runs(request):
    rule = find_rule(request)
    runs = [r for r in runs_store(request.app["state"]) if r["automation_id"] == rule["id"]]
    return ok(runs, contacts=seed.RUN_CONTACTS)


def _log_rows(request):
    rows = runs_store(request.app["state"])
    day = request.query.get("date")
    if day:
        rows = [r for r in rows if r["run_at"][:10] == day]
    return RUNS.select(request, rows)


@routes.get(API + "/automations/runs")
@requires("automations.runs.view")
async def all_runs(request):
    page, pagination = RUNS.paginate(request, _log_rows(request))
    return ok(page, pagination=pagination)


@routes.get(API + "/automations/runs/stats")
@requires("automations.runs.view")
async def run_stats(request):
    rows = _log_rows(request)
    return ok({"total_runs": len(rows),
               "contacts_matched": sum(r["contacts_matched"] for r in rows),
               "actions_executed": sum(r["actions_executed"] for r in rows),
               "actions_failed": sum(r["actions_failed"] for r in rows)})


@control_routes.post("/__control/automations")
async def control_automations(request):
    """{"reset": true} brings the seeded rules and runs back; {"omit_actions": b} makes the
    action-message answer leave out "actions"; {"rule": {...}} changes the fields of the rule
    with its "id" as an AI edit would."""
    body = await read_json(request)
    state = request.app["state"]
    if body.get("reset"):
        for name in ("automations", "automation_runs", "automation_switches", "automation_ai_history"):
            state.stores.pop(name, None)
    if "omit_actions" in body:
        switches(state)["omit_actions"] = bool(body["omit_actions"])
    changes = body.get("rule")
    if isinstance(changes, dict):
        rule = next((r for r in automations_store(state) if r["id"] == changes.get("id")), None)
        if rule is None:
            raise ApiError(404, "Automation not found", "NOT_FOUND")
        rule.update(changes)
    return ok()
