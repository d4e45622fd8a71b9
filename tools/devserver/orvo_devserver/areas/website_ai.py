"""The website's AI page jobs: a start answers the job's id at the top level ("job_id"), and each
poll of the job moves it one step on, whatever the time: three "running" answers whose
"elapsed_seconds" is the text "7", then 7.9, then absent, then the job's end. How a job ends is
chosen per job by test control ("website-ai-next"); by default it is "done" with a page written
from the instruction and a global style. The instruction and the summary are stored as sent and
only quoted back into the made page as escaped text; nothing is run or rendered."""
import html
import secrets

from aiohttp import web

from ..core import API, ApiError, dumps, ok, read_json, requires
from .website import pages_of

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

JOBS = API + r"/website/pages/{id:\d+}/ai-generate"
# The ends a job can have: "styled" (done with a global style), "done" (without one), "error"
# (with a text), "error-bare" (the error is null) and "never" (runs for ever).
ENDS = ("styled", "done", "error", "error-bare", "never")
RUNNING = ({"elapsed_seconds": "7"}, {"elapsed_seconds": 7.9}, {})


def _jobs(state):
    """Every started job by its id: {"page_id", "end", "polls", "body"}."""
    return state.store("website_ai_jobs", dict)


def _next_ends(state):
    return state.store("website_ai_next", list)


def _page(request):
    number = int(request.match_info["id"])
    if not any(p["id"] == number for p in pages_of(request.app["state"])):
        raise ApiError(404, "Page not found", "NOT_FOUND")
    return number


def _job_answer(**keys):
    """A success envelope with the job's "status" (not the HTTP status) among its own keys."""
    return web.json_response(dict({"success": True}, **keys), dumps=dumps)


def _made_page(body):
    prompt = html.escape(str(body.get("user_prompt") or ""))
    summary = html.escape(str(body.get("media_summary") or ""))
    lines = ["<section class=\"hero\">", "  <h1>Welcome</h1>", "  <p>%s</p>" % (prompt or "A page made for you."),
             "</section>"]
    if summary:
        lines.append("<pre class=\"media\">%s</pre>" % summary)
    return {"html": "\n".join(lines), "css": ".hero { padding: 48px 24px; text-align: center; }",
            "js": "console.log('page ready');"}


@routes.post(JOBS)
@requires("pages.edit")
async def start_job(request):
    state = request.app["state"]
    page_id = _page(request)
    body = await read_json(request)
    if not isinstance(body, dict):
        raise ApiError(400, "A JSON object is expected", "VALIDATION_ERROR")
    mode = body.get("mode")
    if mode not in ("generate", "modify"):
        raise ApiError(400, "mode must be generate or modify", "VALIDATION_ERROR")
    queued = _next_ends(state)
    end = queued.pop(0) if queued else "styled"
    job_id = "job-" + secrets.token_hex(4)
    _jobs(state)[job_id] = {"page_id": page_id, "end": end, "polls": 0, "body": body}
    # The service answers the job's id beside the envelope's other keys, at the top level.
    return ok(None, status=202, job_id=job_id)


@routes.get(JOBS + r"/{job}")
@requires("pages.edit")
async def poll_job(request):
    state = request.app["state"]
    page_id = _page(request)
    job = _jobs(state).get(request.match_info["job"])
    if job is None or job["page_id"] != page_id:
        raise ApiError(404, "Job not found", "NOT_FOUND")
    step = job["polls"]
    job["polls"] += 1
    if job["end"] == "never" or step < len(RUNNING):
        return _job_answer(status="running", **RUNNING[step % len(RUNNING)])
    if job["end"] == "error":
        return _job_answer(status="error", error="The assistant could not write this page")
    if job["end"] == "error-bare":
        return _job_answer(status="error", error=None)
    made = _made_page(job["body"])
    if job["end"] == "styled":
        made["global_style"] = {"fonts_import": "@import url('/fonts/inter.css');",
                                "variables": ":root { --brand: #7c3aed; }",
                                "css_code": "body { font-family: Inter, sans-serif; }"}
    return _job_answer(status="done", data=made, elapsed_seconds=12)


@control_routes.post("/__control/website-ai-next")
async def website_ai_next(request):
    """{"end": one of ENDS}: how the next started job ends (queued, one per job)."""
    body = await read_json(request)
    end = body.get("end")
    if end not in ENDS:
        raise ApiError(400, "end must be one of " + ", ".join(ENDS), "VALIDATION_ERROR")
    _next_ends(request.app["state"]).append(end)
    return ok()


@control_routes.post("/__control/website-ai-jobs")
async def website_ai_jobs(request):
    """The started jobs with the bodies they were started with."""
    return ok([dict(job, job_id=key) for key, job in _jobs(request.app["state"]).items()])


@control_routes.post("/__control/website-ai-reset")
async def website_ai_reset(request):
    """No job started and none queued."""
    state = request.app["state"]
    for name in ("website_ai_jobs", "website_ai_next"):
        state.stores.pop(name, None)
    return ok()
