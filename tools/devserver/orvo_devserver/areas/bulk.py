"""Bulk messaging from the contact lists: recipient previews counted over the contacts area's rows,
the accounts one may send from, campaigns, the three sends, and the e-mail
send job that a send starts (shared with the job history through the "email_jobs" store).

Sends are stored as data and nothing is delivered: SMS and Viber answer at once with what was
queued and which recipients the far end refused; an e-mail send becomes a job that moves
pending → processing → its final status over the next reads of that job.

Test control, `POST /__control/bulk` (every key optional; {"reset": true} first restores the
defaults and forgets the sends received): "senders" "all" | "one" | "none"; "max_recipients" a
number or "absent" (the preview then leaves the key out); "quota_rejected" n and "quota_message"
text for the next SMS and Viber sends; "email_job" "normal" | "stuck" (new jobs never finish).
`POST /__control/bulk-sends` lists the sends received, each with its body's text exactly as it
arrived ("raw").
"""
import datetime

from aiohttp import web
from multidict import MultiDict

from ..core import API, ApiError, Listing, current_user, ok, read_json, requires, requires_any
from ..seed import bulk as seed
from ..seed.common import iso
from .contacts import contacts_store, matching

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

VIEW_CONTACTS = ("contacts.view", "leads.view", "customers.view")
SEND = "contacts.send_message"

RECIPIENTS = Listing(search=("recipient_email",), equal=("status",), default_limit=50)

DEFAULT_SWITCHES = {"senders": "all", "max_recipients": seed.DEFAULT_MAX_RECIPIENTS, "quota_rejected": 0,
                    "quota_message": "", "email_job": "normal"}


def switches(state):
    return state.store("bulk_switches", lambda: dict(DEFAULT_SWITCHES))


def email_jobs_store(state):
    return state.store("email_jobs", seed.email_jobs)


def email_job_recipients_store(state):
    return state.store("email_job_recipients", seed.email_job_recipients)


def sends_store(state):
    """Every send as it arrived, oldest first: its channel, sender, body, the body's text exactly as
    sent ("raw": its key order is part of the interface) and the answer."""
    return state.store("bulk_sends", list)


# ---- the audience ----------------------------------------------------------------------------

def _flatten(filters):
    """A send's "filters" as the query a preview of the same list carries."""
    query = MultiDict()
    for key, value in filters.items():
        if key == "contact_ids":
            continue
        if key == "cf" and isinstance(value, dict):
            for name, field_value in value.items():
                query.add("cf[%s]" % name, "" if field_value is None else str(field_value))
        elif value is not None and str(value) != "":
            query.add(key, str(value).lower() if isinstance(value, bool) else str(value))
    return query


def _text(value):
    return "" if value is None else str(value)


def _audience(state, filters):
    """The contacts a send's filters name: its "contact_ids" when given, else what its filters select."""
    ids = filters.get("contact_ids")
    if isinstance(ids, list) and ids:
        wanted = {str(i) for i in ids}
        return [r for r in contacts_store(state) if str(r.get("id")) in wanted]
    return matching(state, _flatten(filters))


def _address(row, email):
    value = _text(row.get("email" if email else "mobile")).strip()
    if email:
        return value.lower() if "@" in value else ""
    return value


def _recipients(rows, email):
    """One recipient per distinct address, the first contact holding it."""
    seen = {}
    for row in rows:
        address = _address(row, email)
        if address and address not in seen:
            seen[address] = row
    return seen


def _preview(request, email):
    state = request.app["state"]
    rows = matching(state, request.query)
    with_address = [r for r in rows if _address(r, email)]
    data = {"total": len(rows),
            "with_email" if email else "with_mobile": len(with_address),
            "unique_emails" if email else "unique_mobiles": len(_recipients(rows, email))}
    limit = switches(state)["max_recipients"]
    if limit != "absent":
        data["max_recipients"] = limit
    return ok(data)


@routes.get(API + "/contacts/bulk-sms-preview")
@requires_any(*VIEW_CONTACTS)
async def sms_preview(request):
    return _preview(request, email=False)


@routes.get(API + "/contacts/bulk-viber-preview")
@requires_any(*VIEW_CONTACTS)
async def viber_preview(request):
    return _preview(request, email=False)


@routes.get(API + "/contacts/bulk-email-preview")
@requires_any(*VIEW_CONTACTS)
async def email_preview(request):
    return _preview(request, email=True)


# ---- accounts, campaigns --------------------------------------------------------------------

def _sendable(request, accounts):
    chosen = switches(request.app["state"])["senders"]
    if chosen == "none":
        return ok([])
    return ok(accounts[:1] if chosen == "one" else accounts)


@routes.get(API + "/contacts/sendable-email-accounts")
@requires_any(*VIEW_CONTACTS)
async def sendable_email_accounts(request):
    return _sendable(request, seed.email_accounts())


@routes.get(API + "/contacts/sendable-viber-accounts")
@requires_any(*VIEW_CONTACTS)
async def sendable_viber_accounts(request):
    return _sendable(request, seed.viber_accounts())


@routes.get(API + "/contacts/campaigns")
@requires_any(*VIEW_CONTACTS)
async def campaigns(request):
    return ok(request.app["state"].store("bulk_campaigns", seed.campaigns))


# ---- sends -------------------------------------------------------------------------------------

def _now():
    return iso(datetime.datetime.now(datetime.timezone.utc))


def _filters_of(body):
    filters = body.get("filters")
    if filters is None:
        return {}
    if not isinstance(filters, dict):
        raise ApiError(400, "filters must be an object", "VALIDATION_ERROR")
    return filters


def _check_size(state, count):
    limit = switches(state)["max_recipients"]
    limit = limit if isinstance(limit, int) and limit >= 1 else seed.DEFAULT_MAX_RECIPIENTS
    if count == 0:
        raise ApiError(400, "No recipients match the filters", "NO_RECIPIENTS")
    if count > limit:
        raise ApiError(400, "Too many recipients (%d): the maximum is %d per send" % (count, limit),
                       "TOO_MANY_RECIPIENTS")


def _full_name(row):
    return ("%s %s" % (row.get("first_name") or "", row.get("last_name") or "")).strip()


async def _phone_send(request, body, channel):
    state = request.app["state"]
    message = _text(body.get("message")).strip()
    if not message:
        raise ApiError(400, "Message is required", "VALIDATION_ERROR")
    recipients = _recipients(_audience(state, _filters_of(body)), email=False)
    _check_size(state, len(recipients))
    failures = [{"mobile": mobile, "name": _full_name(row), "error": seed.UNDELIVERABLE_MOBILES[row["id"]]}
                for mobile, row in recipients.items() if row.get("id") in seed.UNDELIVERABLE_MOBILES]
    accepted = len(recipients) - len(failures)
    answer = {"total": len(recipients), "queued": accepted, "failed": len(failures), "failures": failures}
    rejected = min(int(switches(state)["quota_rejected"] or 0), accepted)
    if rejected:
        answer["queued"] = accepted - rejected
        answer["quota_rejected"] = rejected
        answer["quota_message"] = switches(state)["quota_message"]
    sends_store(state).append({"channel": channel, "user_id": current_user(request)["id"], "at": _now(),
                               "body": body, "raw": await request.text(), "answer": answer})
    return ok(answer)


@routes.post(API + "/contacts/send-bulk-sms")
@requires(SEND)
async def send_sms(request):
    return await _phone_send(request, await read_json(request), "sms")


@routes.post(API + "/contacts/send-bulk-viber")
@requires(SEND)
async def send_viber(request):
    body = await read_json(request)
    known = {str(a["id"]) for a in seed.viber_accounts()}
    if not isinstance(body.get("viber_account_id"), str) or body["viber_account_id"] not in known:
        raise ApiError(400, "Unknown Viber account", "VALIDATION_ERROR")
    return await _phone_send(request, body, "viber")


def job_steps(total, failed, stuck):
    """The job's statuses and counts over its next reads."""
    sent = total - failed
    halfway = {"status": "processing", "sent_count": sent // 2, "failed_count": failed // 2}
    if stuck:
        return [halfway]
    final = "completed" if failed == 0 else ("failed" if sent == 0 else "partial")
    return [halfway, {"status": final, "sent_count": sent, "failed_count": failed}]


@routes.post(API + "/contacts/send-bulk-email")
@requires(SEND)
async def send_email(request):
    state = request.app["state"]
    body = await read_json(request)
    account_id = body.get("email_account_id")
    account = next((a for a in seed.email_accounts() if a["id"] == account_id and isinstance(account_id, int)), None)
    if account is None:
        raise ApiError(400, "Unknown e-mail account", "VALIDATION_ERROR")
    subject = _text(body.get("subject")).strip()
    if not subject:
        raise ApiError(400, "Subject is required", "VALIDATION_ERROR")
    if not _text(body.get("body_text")).strip() and not _text(body.get("body_html")).strip():
        raise ApiError(400, "Message body is required", "VALIDATION_ERROR")
    recipients = _recipients(_audience(state, _filters_of(body)), email=True)
    _check_size(state, len(recipients))

    jobs = email_jobs_store(state)
    job_id = max([j["id"] for j in jobs] + [300]) + 1
    user = current_user(request)
    people = []
    for address, row in recipients.items():
        error = seed.UNDELIVERABLE_EMAILS.get(row.get("id"))
        people.append({"id": len(people) + 1, "recipient_email": address,
                       "recipient_first_name": row.get("first_name"), "recipient_last_name": row.get("last_name"),
                       "status": "pending", "last_error": None, "_error": error})
    failed = sum(1 for p in people if p["_error"])
    job = {"id": job_id, "status": "pending", "subject": subject, "campaign_name": _text(body.get("campaign_name")),
           "sender_name": account["account_label"] or account["email_address"],
           "sender_email": account["email_address"], "account_label": account["account_label"],
           "use_system_email": account["owner_type"] == "system", "total_recipients": len(people),
           "sent_count": 0, "failed_count": 0, "created_at": _now(),
           "user_name": ("%s %s" % (user.get("first_name") or "", user.get("last_name") or "")).strip(),
           "error_message": None, "subject_template": subject,
           "body_html_template": body.get("body_html"), "body_text_template": body.get("body_text"),
           "_steps": job_steps(len(people), failed, switches(state)["email_job"] == "stuck")}
    jobs.append(job)
    email_job_recipients_store(state)[job_id] = people
    sends_store(state).append({"channel": "email", "user_id": user["id"], "at": _now(), "body": body,
                               "raw": await request.text(), "answer": {"job_id": job_id}})
    return ok({"job_id": job_id, "total_recipients": len(people)})


# ---- the e-mail job ----------------------------------------------------------------------------

def public_record(record):
    """A job or recipient as the service shows it: without the stand-in's own "_" keys."""
    return {k: v for k, v in record.items() if not k.startswith("_")}


BREAKDOWN_STATUSES = ("pending", "sending", "sent", "failed", "cancelled")


def breakdown_of(people):
    """A job's recipients counted by status, as numeric text (the service's database counts)."""
    return {s: str(sum(1 for p in people if p.get("status") == s)) for s in BREAKDOWN_STATUSES}


def _find_job(state, job_id):
    job = next((j for j in email_jobs_store(state) if str(j["id"]) == job_id), None)
    if job is None:
        raise ApiError(404, "Email job not found", "NOT_FOUND")
    return job


def advance_job(job, people):
    """One read moves a job with steps one step on; its recipients take their final status at the
    end (a recipient without a planted "_error" is delivered)."""
    steps = job.get("_steps")
    if not steps:
        return
    job.update(steps[0])
    if len(steps) > 1:
        job["_steps"] = steps[1:]
        return
    if job["status"] == "processing":
        return  # stuck: it stays here
    job.pop("_steps")
    for person in people:
        if person.get("status") in ("pending", "sending"):
            error = person.get("_error")
            person["status"] = "failed" if error else "sent"
            person["last_error"] = error


# The job history reads these too (areas/send_jobs.py, which also serves the job itself, in the
# shape its switch names): the job's recipients.
@routes.get(API + "/email-jobs/{job_id}/recipients")
@requires_any(SEND, "email_campaigns.view", "email_campaigns.manage")
async def email_job_recipients(request):
    state = request.app["state"]
    job = _find_job(state, request.match_info["job_id"])
    people = [public_record(p) for p in email_job_recipients_store(state).get(job["id"], [])]
    return RECIPIENTS.answer(request, people)


# ---- test control ------------------------------------------------------------------------------

@control_routes.post("/__control/bulk")
async def control_bulk(request):
    body = await read_json(request)
    current = switches(request.app["state"])
    if body.get("reset"):
        current.clear()
        current.update(DEFAULT_SWITCHES)
        sends_store(request.app["state"]).clear()
    for key in DEFAULT_SWITCHES:
        if key in body:
            current[key] = body[key]
    return ok(dict(current))


@control_routes.post("/__control/bulk-sends")
async def control_bulk_sends(request):
    """The sends received so far, oldest first."""
    return ok(sends_store(request.app["state"]))
