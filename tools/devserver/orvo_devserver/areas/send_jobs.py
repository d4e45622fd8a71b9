"""The bulk-send job history of the three channels: the job lists of "/email-jobs", "/sms-jobs" and
"/viber-jobs" (paged, by "status"), the job of each channel, the SMS and Viber recipients (the
e-mail ones are served by areas/bulk.py, whose stores the e-mail history shares), and the job
actions: resend to all or to the failed recipients, cancel, retry the failed, delete.

Answers come in both shapes the service uses: a list as "data" beside "pagination", or "data"
holding "jobs" (or "recipients") and "pagination"; a job as "data" itself with "breakdown" inside,
or "data" holding "job" and "breakdown". Which channel answers in which shape is a switch. Counts
and breakdowns of SMS and Viber jobs are numeric text, as the service's database gives them. A
running job moves one step on at each read of a list or of the job that holds it.

Rights: "<channel>_campaigns.view" (or ".manage") reads, "<channel>_campaigns.manage" acts; an
e-mail job is read with the bulk sender's right too (the send dialog follows its job).

Test control, `POST /__control/send-jobs` (every key optional; {"reset": true} first restores the
seeded jobs of all three channels and the default switches): "list_shape", "detail_shape" and
"recipients_shape", each a map of channel to "flat" or "nested"; "quota_message" a text the next
resends answer with ("" for none).
"""
import datetime

from aiohttp import web

from ..core import API, ApiError, Listing, ok, read_json, requires, requires_any
from ..seed import send_jobs as seed
from ..seed.common import iso
from .bulk import (SEND, advance_job, breakdown_of, email_job_recipients_store, email_jobs_store, job_steps,
                   public_record)

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

JOBS = Listing(equal=("status",), default_sort=("created_at", "desc"), default_limit=20)
RECIPIENTS = Listing(equal=("status",), default_limit=50)

DEFAULT_SWITCHES = {
    "list_shape": {"email": "flat", "sms": "nested", "viber": "flat"},
    "detail_shape": {"email": "flat", "sms": "nested", "viber": "flat"},
    "recipients_shape": {"sms": "flat", "viber": "nested"},
    "quota_message": "",
}
CHANNELS = ("email", "sms", "viber")


def switches(state):
    return state.store("send_jobs_switches", _default_switches)


def _default_switches():
    return {k: (dict(v) if isinstance(v, dict) else v) for k, v in DEFAULT_SWITCHES.items()}


def sms_jobs_store(state):
    return state.store("sms_jobs", seed.sms_jobs)


def sms_job_recipients_store(state):
    return state.store("sms_job_recipients", seed.sms_job_recipients)


def viber_jobs_store(state):
    return state.store("viber_jobs", seed.viber_jobs)


def viber_job_recipients_store(state):
    return state.store("viber_job_recipients", seed.viber_job_recipients)


STORES = {
    "email": (email_jobs_store, email_job_recipients_store),
    "sms": (sms_jobs_store, sms_job_recipients_store),
    "viber": (viber_jobs_store, viber_job_recipients_store),
}


def _view(channel):
    return requires_any(channel + "_campaigns.view", channel + "_campaigns.manage")


def _manage(channel):
    return requires(channel + "_campaigns.manage")


def _jobs(state, channel):
    return STORES[channel][0](state)


def _people(state, channel, job):
    return STORES[channel][1](state).setdefault(job["id"], [])


def _count(channel, value):
    """A count as the channel's answers give it: numeric text for SMS and Viber."""
    return value if channel == "email" else str(value)


def _int(value):
    try:
        return int(value)
    except (TypeError, ValueError):
        return 0


def _find(state, channel, job_id):
    job = next((j for j in _jobs(state, channel) if str(j["id"]) == job_id), None)
    if job is None:
        raise ApiError(404, "Job not found", "NOT_FOUND")
    return job


def _advance(state, channel, job):
    advance_job(job, _people(state, channel, job))
    if channel != "email":
        for key in ("total_recipients", "sent_count", "failed_count"):
            job[key] = _count(channel, job[key])


def _shaped_list(state, channel, request, rows, key, listing, switch):
    page, pagination = listing.paginate(request, listing.select(request, rows))
    if switches(state)[switch].get(channel) == "nested":
        return ok({key: page, "pagination": pagination})
    return ok(page, pagination=pagination)


async def _list(request, channel):
    state = request.app["state"]
    jobs = _jobs(state, channel)
    for job in jobs:
        _advance(state, channel, job)
    return _shaped_list(state, channel, request, [public_record(j) for j in jobs], "jobs", JOBS, "list_shape")


async def _detail(request, channel):
    state = request.app["state"]
    job = _find(state, channel, request.match_info["job_id"])
    _advance(state, channel, job)
    record = public_record(job)
    breakdown = breakdown_of(_people(state, channel, job))
    if switches(state)["detail_shape"].get(channel) == "nested":
        return ok({"job": record, "breakdown": breakdown})
    return ok(dict(record, breakdown=breakdown))


async def _recipients(request, channel):
    state = request.app["state"]
    job = _find(state, channel, request.match_info["job_id"])
    people = [public_record(p) for p in _people(state, channel, job)]
    return _shaped_list(state, channel, request, people, "recipients", RECIPIENTS, "recipients_shape")


def _now():
    return iso(datetime.datetime.now(datetime.timezone.utc))


def _text_of(body, key):
    value = body.get(key)
    if not isinstance(value, str) or not value.strip():
        raise ApiError(400, "%s is required" % key.replace("_", " ").capitalize(), "VALIDATION_ERROR")
    return value


async def _resend(request, channel, only_failed):
    """A new job of the same channel to the job's recipients (or its failed ones), with the texts
    sent; the texts are stored as they came."""
    state = request.app["state"]
    job = _find(state, channel, request.match_info["job_id"])
    body = await read_json(request)
    texts = {"subject": _text_of(body, "subject"), "body_html": _text_of(body, "body_html")} \
        if channel == "email" else {"message": _text_of(body, "message")}
    people = [p for p in _people(state, channel, job) if not only_failed or p.get("status") == "failed"]
    if not people:
        raise ApiError(400, "No recipients to send to", "NO_RECIPIENTS")
    jobs = _jobs(state, channel)
    new_id = max(j["id"] for j in jobs) + 1
    copy = {k: v for k, v in job.items() if not k.startswith("_")}
    copy.update(texts)
    if channel == "email":
        copy.update(subject_template=texts["subject"], body_html_template=texts["body_html"], body_text_template=None)
    copy.update(id=new_id, status="pending", total_recipients=_count(channel, len(people)),
                sent_count=_count(channel, 0), failed_count=_count(channel, 0), created_at=_now(),
                error_message=None, _steps=job_steps(len(people), 0, False))
    jobs.append(copy)
    STORES[channel][1](state)[new_id] = [
        {k: v for k, v in dict(p, id=n + 1, status="pending", attempt_count=0, sent_at=None, last_error=None).items()
         if not k.startswith("_")} for n, p in enumerate(people)]
    answer = {"job_id": new_id, "total_recipients": len(people)}
    quota = switches(state)["quota_message"]
    if quota:
        answer["quota_message"] = quota
    return ok(answer)


async def _cancel(request, channel):
    state = request.app["state"]
    job = _find(state, channel, request.match_info["job_id"])
    if job.get("status") not in ("pending", "processing"):
        raise ApiError(400, "Only a queued or running job can be cancelled", "INVALID_STATUS")
    job["status"] = "cancelled"
    job.pop("_steps", None)
    for person in _people(state, channel, job):
        if person.get("status") in ("pending", "sending"):
            person["status"] = "cancelled"
    return ok()


async def _retry(request, channel):
    state = request.app["state"]
    job = _find(state, channel, request.match_info["job_id"])
    if job.get("status") in ("pending", "processing"):
        raise ApiError(400, "The job is still running", "INVALID_STATUS")
    failed = [p for p in _people(state, channel, job) if p.get("status") == "failed"]
    if not failed:
        raise ApiError(400, "The job has no failed recipients", "NO_RECIPIENTS")
    for person in failed:
        person.update(status="pending", last_error=None)
        person.pop("_error", None)
    sent = _int(job.get("sent_count"))
    job.update(status="processing", failed_count=_count(channel, 0),
               _steps=[{"status": "completed", "sent_count": _count(channel, sent + len(failed)),
                        "failed_count": _count(channel, 0)}])
    return ok(message="%d failed recipients were queued again" % len(failed))


async def _delete(request, channel):
    state = request.app["state"]
    job = _find(state, channel, request.match_info["job_id"])
    if job.get("status") in ("pending", "processing"):
        raise ApiError(400, "A running job cannot be deleted; cancel it first", "INVALID_STATUS")
    _jobs(state, channel).remove(job)
    STORES[channel][1](state).pop(job["id"], None)
    return ok()


# ---- routes: one set per channel ---------------------------------------------------------------

def _channel_routes(channel):
    """One channel's list, job and recipients behind its view right (the e-mail recipients are
    areas/bulk.py's), and its actions behind its manage right."""
    base = API + "/%s-jobs" % channel
    view = _view(channel)
    manage = _manage(channel)

    async def listed(request):
        return await _list(request, channel)

    async def detail(request):
        return await _detail(request, channel)

    async def recipients(request):
        return await _recipients(request, channel)

    async def resend(request):
        return await _resend(request, channel, False)

    async def resend_failed(request):
        return await _resend(request, channel, True)

    async def cancel(request):
        return await _cancel(request, channel)

    async def retry(request):
        return await _retry(request, channel)

    async def delete(request):
        return await _delete(request, channel)

    routes.get(base)(view(listed))
    if channel == "email":
        routes.get(base + "/{job_id}")(requires_any(SEND, "email_campaigns.view", "email_campaigns.manage")(detail))
    else:
        routes.get(base + "/{job_id}")(view(detail))
        routes.get(base + "/{job_id}/recipients")(view(recipients))
    routes.post(base + "/{job_id}/resend")(manage(resend))
    routes.post(base + "/{job_id}/resend-failed")(manage(resend_failed))
    routes.post(base + "/{job_id}/cancel")(manage(cancel))
    routes.post(base + "/{job_id}/retry")(manage(retry))
    routes.delete(base + "/{job_id}")(manage(delete))


for _channel in CHANNELS:
    _channel_routes(_channel)


# ---- test control ------------------------------------------------------------------------------

@control_routes.post("/__control/send-jobs")
async def control_send_jobs(request):
    state = request.app["state"]
    body = await read_json(request)
    current = switches(state)
    if body.get("reset"):
        current.clear()
        current.update(_default_switches())
        for name in ("email_jobs", "email_job_recipients", "sms_jobs", "sms_job_recipients", "viber_jobs",
                     "viber_job_recipients"):
            state.stores.pop(name, None)
    for key in ("list_shape", "detail_shape", "recipients_shape"):
        if isinstance(body.get(key), dict):
            current[key].update(body[key])
    if "quota_message" in body:
        current["quota_message"] = str(body["quota_message"] or "")
    return ok(current)
