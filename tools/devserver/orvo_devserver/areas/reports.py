"""Reports: the list of saved reports, a report read, created from a prompt and deleted, its
mailing schedules, running it into its blocks, and the AI edit conversation of a report. A new
report is built from the words of its prompt (bar, line, pie, table, metric), without any AI.
The AI editor The AI editor is a deterministic stand-in that changes the blocks the next run returns:
"pie" turns the first chart into a pie, "table" adds a table, "remove" drops the last block; a
message naming none of them is too vague (422). Every message and answer is stored as a turn;
nothing sent is ever run."""
import copy
import json
from datetime import datetime, timedelta, timezone

from aiohttp import web

from ..core import API, ApiError, current_user, ok, read_json, requires
from ..seed import reports as seed
from ..seed.common import iso

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

_CHART_TYPES = ("bar_chart", "line_chart", "area_chart", "pie_chart", "donut_chart")


def reports_store(state):
    return state.store("reports", seed.reports)


def schedules_store(state):
    return state.store("report_schedules", seed.schedules)


def _report(request):
    try:
        report_id = int(request.match_info["id"])
    except ValueError:
        raise ApiError(404, "Report not found", "NOT_FOUND")
    row = next((r for r in reports_store(request.app["state"]) if r["id"] == report_id), None)
    if row is None:
        raise ApiError(404, "Report not found", "NOT_FOUND")
    return row


_LISTED = ("id", "name", "description", "status", "block_count", "first_name", "last_name")
_RECORD = ("id", "name", "description", "status", "block_count", "access_hash")
# The words of a prompt and the block each one adds to a new report.
_PROMPT_BLOCKS = (("metric", "metric_card"), ("bar", "bar_chart"), ("line", "line_chart"),
                  ("pie", "pie_chart"), ("table", "table"))


def _schedules_of(state, report_id):
    return [s for s in schedules_store(state) if s["report_id"] == report_id]


@routes.get(API + "/reports")
@requires("reports.view")
async def list_reports(request):
    state = request.app["state"]
    rows = []
    for report in reports_store(state):
        row = {k: report[k] for k in _LISTED if k in report}
        row["schedule_count"] = len(_schedules_of(state, report["id"]))
        rows.append(row)
    return ok(rows)


@routes.get(API + "/reports/{id}")
@requires("reports.view")
async def get_report(request):
    report = _report(request)
    # A report without a share link has no hash at all.
    return ok({k: report[k] for k in _RECORD if report.get(k) is not None})


@routes.post(API + "/reports")
@requires("reports.create")
async def create_report(request):
    body = await read_json(request)
    message = body.get("message")
    prompt = message.strip() if isinstance(message, str) else ""
    if len(prompt) < 10 or "vague" in prompt.lower():
        raise ApiError(422, "Prompt too vague", "UNCLEAR_REQUEST")
    words = prompt.lower()
    blocks = []
    for word, kind in _PROMPT_BLOCKS:
        if word in words:
            blocks.append(copy.deepcopy(seed.block_of_kind(kind)))
    if not blocks:
        blocks.append(copy.deepcopy(seed.block_of_kind("table")))
    store = reports_store(request.app["state"])
    report = {"id": max([r["id"] for r in store] + [0]) + 1, "name": prompt[:60], "description": prompt,
              "status": "draft", "access_hash": "%016x" % (0x5eed0000 + len(store)), "first_name": "", "last_name": "",
              "blocks": blocks, "block_count": len(blocks), "history": [{"role": "user", "content": prompt}]}
    user = current_user(request)
    report["first_name"] = user.get("first_name", "")
    report["last_name"] = user.get("last_name", "")
    store.append(report)
    return ok({k: report[k] for k in _RECORD if k in report}, status=201)


@routes.delete(API + "/reports/{id}")
@requires("reports.delete")
async def delete_report(request):
    report = _report(request)
    state = request.app["state"]
    reports_store(state).remove(report)
    schedules = schedules_store(state)
    schedules[:] = [s for s in schedules if s["report_id"] != report["id"]]
    return ok({"id": report["id"]})


def _next_run(schedule, now):
    """The next whole hour at which the schedule mails, in the service's own zone (UTC here)."""
    hour = schedule["hour_of_day"]
    moment = now.replace(minute=0, second=0, microsecond=0)
    for _ in range(24 * 62):
        moment += timedelta(hours=1)
        if moment.hour != hour:
            continue
        if schedule["frequency"] == "weekly" and (moment.weekday() + 1) % 7 != schedule["day_of_week"]:
            continue
        if schedule["frequency"] == "monthly" and moment.day != schedule["day_of_month"]:
            continue
        return iso(moment)
    return None


def _whole(value, low, high):
    return isinstance(value, int) and not isinstance(value, bool) and low <= value <= high


@routes.get(API + "/reports/{id}/schedules")
@requires("reports.view")
async def list_schedules(request):
    report = _report(request)
    now = datetime.now(timezone.utc)
    out = []
    for schedule in _schedules_of(request.app["state"], report["id"]):
        row = {k: v for k, v in schedule.items() if k != "report_id"}
        row["next_run_at"] = _next_run(schedule, now) if schedule["is_active"] else None
        out.append(row)
    return ok(out)


@routes.post(API + "/reports/{id}/schedules")
@requires("reports.edit")
async def create_schedule(request):
    report = _report(request)
    body = await read_json(request)
    frequency = body.get("frequency")
    if frequency not in ("daily", "weekly", "monthly"):
        raise ApiError(400, "Frequency must be daily, weekly or monthly", "VALIDATION_ERROR")
    if not _whole(body.get("hour_of_day"), 0, 23):
        raise ApiError(400, "Hour must be a whole number from 0 to 23", "VALIDATION_ERROR")
    day_of_week = body.get("day_of_week")
    day_of_month = body.get("day_of_month")
    if frequency == "weekly" and not _whole(day_of_week, 0, 6):
        raise ApiError(400, "Day of week must be a whole number from 0 to 6", "VALIDATION_ERROR")
    if frequency == "monthly" and not _whole(day_of_month, 1, 28):
        raise ApiError(400, "Day of month must be a whole number from 1 to 28", "VALIDATION_ERROR")
    recipients = body.get("recipient_user_ids")
    if not isinstance(recipients, list) or not recipients or not all(_whole(r, 1, 2 ** 53) for r in recipients):
        raise ApiError(400, "Pick at least one recipient", "VALIDATION_ERROR")
    store = schedules_store(request.app["state"])
    schedule = {"id": max([s["id"] for s in store] + [0]) + 1, "report_id": report["id"], "frequency": frequency,
                "hour_of_day": body["hour_of_day"],
                "day_of_week": day_of_week if frequency == "weekly" else None,
                "day_of_month": day_of_month if frequency == "monthly" else None,
                # Kept as the text of a list, as the service stores it.
                "recipient_user_ids": json.dumps(recipients), "is_active": 1}
    store.append(schedule)
    return ok({k: v for k, v in schedule.items() if k != "report_id"}, status=201)


@routes.delete(API + "/reports/{id}/schedules/{sid}")
@requires("reports.edit")
async def delete_schedule(request):
    report = _report(request)
    store = schedules_store(request.app["state"])
    schedule = next((s for s in store if str(s["id"]) == request.match_info["sid"] and s["report_id"] == report["id"]),
                    None)
    if schedule is None:
        raise ApiError(404, "Schedule not found", "NOT_FOUND")
    store.remove(schedule)
    return ok({"id": schedule["id"]})


@routes.post(API + "/reports/{id}/run")
@requires("reports.view")
async def run_report(request):
    report = _report(request)
    blocks = copy.deepcopy(report["blocks"])
    # A stable figure: the work a run would take grows with its blocks.
    return ok({"blocks": blocks, "duration_ms": 120 + 85 * len(blocks)})


@routes.get(API + "/reports/{id}/ai-history")
@requires("reports.edit")
async def ai_history(request):
    return ok(copy.deepcopy(_report(request)["history"]))


def _apply(report, words):
    """The changes a message asks for, applied to the report's blocks; their descriptions."""
    blocks = report["blocks"]
    done = []
    if "pie" in words:
        chart = next((b for b in blocks if b.get("object_type") in _CHART_TYPES and not b.get("error")), None)
        if chart is not None:
            chart["object_type"] = "pie_chart"
            done.append("turned \"%s\" into a pie chart" % chart.get("label", ""))
    if "table" in words:
        blocks.append(seed.added_table_block())
        done.append("added a table")
    if "remove" in words and blocks:
        removed = blocks.pop()
        done.append("removed \"%s\"" % removed.get("label", ""))
    report["block_count"] = len(blocks)
    return done


@routes.post(API + "/reports/{id}/ai-update")
@requires("reports.edit")
async def ai_update(request):
    report = _report(request)
    body = await read_json(request)
    message = body.get("message")
    if not isinstance(message, str) or not message.strip():
        raise ApiError(400, "Message is required", "VALIDATION_ERROR")
    report["history"].append({"role": "user", "content": message})
    done = _apply(report, message.lower())
    if not done:
        answer = "I could not tell what to change. Name a chart, a table or a block to remove."
        report["history"].append({"role": "assistant", "content": answer})
        raise ApiError(422, answer, "UNCLEAR_REQUEST")
    report["history"].append({"role": "assistant", "content": "Done: " + "; ".join(done) + "."})
    return ok({"id": report["id"], "block_count": report["block_count"]})


@control_routes.post("/__control/reports-reset")
async def reset_reports(request):
    """The seeded reports again, as on a fresh start: blocks, conversations and schedules."""
    request.app["state"].stores.pop("reports", None)
    request.app["state"].stores.pop("report_schedules", None)
    return ok()
