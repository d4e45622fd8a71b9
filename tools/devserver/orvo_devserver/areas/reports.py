"""Reports, first part: running a saved report into its blocks, and the AI edit conversation of a
report. The AI editor is a deterministic stand-in that changes the blocks the next run returns:
"pie" turns the first chart into a pie, "table" adds a table, "remove" drops the last block; a
message naming none of them is too vague (422). Every message and answer is stored as a turn;
nothing sent is ever run."""
import copy

from aiohttp import web

from ..core import API, ApiError, ok, read_json, requires
from ..seed import reports as seed

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

_CHART_TYPES = ("bar_chart", "line_chart", "area_chart", "pie_chart", "donut_chart")


def reports_store(state):
    return state.store("reports", seed.reports)


def _report(request):
    try:
        report_id = int(request.match_info["id"])
    except ValueError:
        raise ApiError(404, "Report not found", "NOT_FOUND")
    row = next((r for r in reports_store(request.app["state"]) if r["id"] == report_id), None)
    if row is None:
        raise ApiError(404, "Report not found", "NOT_FOUND")
    return row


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
    """The seeded reports again, as on a fresh start: blocks and conversations."""
    request.app["state"].stores.pop("reports", None)
    return ok()
