"""The call log: the calls the PBX accounts reported, their statistics, the CSV export, one call's
record and recording, and what may be done to a call (transcript, reprocessing, contact, task,
removal). A user with "calls.view_all" sees every call; one with only "calls.view_own" sees the
calls they answered or made, and no other call exists for them. Changes are told to the open call
streams as "call_updated".
"""
import csv
import io
import struct
from datetime import datetime, timezone

from aiohttp import web

from ..core import (API, TOKEN_IN_EITHER, ApiError, DateRange, Listing, can, check_any, current_user, ok,
                    read_json, requires, requires_any)
from ..seed import calls as seed
from ..seed.common import iso
from .communications import communications_store
from .contacts import contacts_store
from .realtime import publish_sse
from .tasks import tasks_store

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

VIEW = ("calls.view_all", "calls.view_own")
CALLS = Listing(search=("phone_from", "phone_to", "transcript_text"),
                equal=("direction", "pbx_account_id", "user_id"),
                dates=[DateRange("created_at")], default_sort=("created_at", "desc"), default_limit=25)
# The statistics narrow by these only; search, direction, status and account do not count.
STATS = Listing(equal=("user_id",), dates=[DateRange("created_at")])
MISSED = ("missed", "no_answer")
STEPS = ("download", "transcribe", "analyze")
# What the list rows leave out (the detail record has them).
DETAIL_ONLY = ("transcript_text", "ai_analysis")
EXPORT_COLUMNS = ["id", "created_at", "direction", "phone_from", "phone_to", "contact", "operator", "call_status",
                  "wait_seconds", "call_duration_seconds", "pbx_label", "summary"]


def calls_store(state):
    return state.store("calls", seed.calls)


def options_store(state):
    """Test switches: whether the export names its file, and a name the export and a recording
    download give instead of their own (None: their own)."""
    return state.store("calls_options", lambda: {"export_named": True, "file_name": None})


def setup(app):
    # Made now, so that the 30 days end at the server's start.
    calls_store(app["state"])


def may_see(user, row):
    return can(user, "calls.view_all") or (isinstance(row, dict) and row.get("user_id") == user["id"])


def visible(request):
    user = current_user(request)
    return [r for r in calls_store(request.app["state"]) if may_see(user, r)]


def public(row, detail=False):
    """A call as the service sends it: internal keys (leading "_") never, the long texts only in
    the detail record."""
    if not isinstance(row, dict):
        return row
    return {k: v for k, v in row.items() if not k.startswith("_") and (detail or k not in DETAIL_ONLY)}


def _by_status(rows, request):
    """"status=missed" finds the missed and the unanswered calls alike; other statuses by name."""
    wanted = request.query.get("status", "")
    if not wanted:
        return rows
    accepted = MISSED if wanted == "missed" else (wanted,)
    return [r for r in rows if not isinstance(r, dict) or r.get("call_status") in accepted]


def _selected(request):
    return CALLS.select(request, _by_status(visible(request), request))


def call_for(request):
    """The call of the path, when the user may see it; 404 otherwise (others' calls are not there
    for a user who sees only their own)."""
    try:
        wanted = int(request.match_info["id"])
    except ValueError:
        raise ApiError(404, "Call not found", "NOT_FOUND")
    user = current_user(request)
    for row in calls_store(request.app["state"]):
        if isinstance(row, dict) and row.get("id") == wanted and may_see(user, row):
            return row
    raise ApiError(404, "Call not found", "NOT_FOUND")


def event_shape(row):
    """A call as its events carry it: the public record with the contact's name in one text."""
    data = public(row)
    if isinstance(row, dict) and "contact_name" not in data:
        data["contact_name"] = _name(row, "first_name", "last_name") if row.get("contact_id") else None
    return data


def tell(state, event, row):
    """Tells the open call streams of the users who may see `row` that it is new or changed."""
    def audience(user_id):
        user = state.user_by_id(user_id)
        return user is not None and may_see(user, row)
    publish_sse(state, "calls", event, event_shape(row), audience=audience)


@routes.get(API + "/calls")
@requires_any(*VIEW)
async def list_calls(request):
    page, pagination = CALLS.paginate(request, _selected(request))
    return ok([public(r) for r in page], pagination=pagination)


@routes.get(API + "/calls/stats")
@requires_any(*VIEW)
async def call_stats(request):
    rows = [r for r in STATS.select(request, visible(request)) if isinstance(r, dict)]
    answered = [r for r in rows if r.get("call_status") == "completed"]
    durations = [r.get("call_duration_seconds") or 0 for r in answered]
    return ok({
        "total": len(rows),
        "missed": sum(1 for r in rows if r.get("call_status") in MISSED),
        "completed": len(answered),
        "avg_seconds": round(sum(durations) / len(durations)) if durations else 0,
        "inbound": sum(1 for r in rows if r.get("direction") == "inbound"),
        "outbound": sum(1 for r in rows if r.get("direction") == "outbound"),
    })


def _name(row, first, last):
    return " ".join(p for p in (row.get(first), row.get(last)) if p)


@routes.get(API + "/calls/export")
@requires("calls.export", token_from=TOKEN_IN_EITHER)
async def export_calls(request):
    """Every call the filters select (no paging), as CSV; named by the day unless a test asked for
    an export without a file name."""
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\r\n")
    writer.writerow(EXPORT_COLUMNS)
    for row in _selected(request):
        if not isinstance(row, dict):
            continue
        writer.writerow([row.get("id"), row.get("created_at") or "", row.get("direction") or "",
                         row.get("phone_from") or "", row.get("phone_to") or "",
                         _name(row, "first_name", "last_name"), _name(row, "user_first_name", "user_last_name"),
                         row.get("call_status") or "", row.get("wait_seconds") or 0,
                         row.get("call_duration_seconds") or 0, row.get("pbx_label") or "", row.get("summary") or ""])
    headers = {}
    options = options_store(request.app["state"])
    if options["export_named"]:
        name = options["file_name"] or "calls-export-%s.csv" % datetime.now(timezone.utc).strftime("%Y%m%d")
        headers["Content-Disposition"] = 'attachment; filename="%s"' % name
    return web.Response(body=out.getvalue().encode("utf-8"), content_type="text/csv", charset="utf-8",
                        headers=headers)


@routes.get(API + "/calls/{id}")
@requires_any(*VIEW)
async def get_call(request):
    return ok(public(call_for(request), detail=True))


def _wav(seconds=1, rate=8000):
    """A mono 8-bit WAV of silence."""
    frames = b"\x80" * (seconds * rate)
    header = b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVEfmt " + struct.pack(
        "<IHHIIHH", 16, 1, 1, rate, rate, 1, 8) + b"data" + struct.pack("<I", len(frames))
    return header + frames


# An MPEG-1 Layer III frame header followed by an empty frame, repeated: a silent MP3.
_MP3 = (b"\xff\xfb\x90\x64" + b"\x00" * 413) * 40


@routes.get(API + "/calls/{id}/recording")
@requires_any(*VIEW, token_from=TOKEN_IN_EITHER)
async def call_recording(request):
    """The call's recording; with "attachment=1" it is a download, which needs "calls.download",
    and comes with the file's name."""
    row = call_for(request)
    attachment = request.query.get("attachment") == "1"
    if attachment:
        check_any(current_user(request), ("calls.download",))
    if not (row.get("recording_local_path") or row.get("call_recording_url")):
        raise ApiError(404, "This call has no recording", "NOT_FOUND")
    content_type = row.get("_recording_type") or "audio/mpeg"
    wav = "wav" in content_type
    headers = {"Content-Type": content_type}
    if attachment:
        name = options_store(request.app["state"])["file_name"] or "call-%d-recording.%s" % (row["id"], "wav" if wav else "mp3")
        headers["Content-Disposition"] = 'attachment; filename="%s"' % name
    return web.Response(body=_wav() if wav else _MP3, headers=headers)


@routes.put(API + "/calls/{id}/transcript")
@requires("calls.transcript.edit")
async def save_transcript(request):
    row = call_for(request)
    body = await read_json(request)
    text = body.get("transcript_text")
    if not isinstance(text, str):
        raise ApiError(400, "transcript_text must be text", "VALIDATION_ERROR")
    row["transcript_text"] = text
    row["transcript_status"] = "done"
    tell(request.app["state"], "call_updated", row)
    return ok(public(row, detail=True))


@routes.post(API + "/calls/{id}/reprocess")
@requires("calls.ai.reprocess")
async def reprocess_call(request):
    row = call_for(request)
    body = await read_json(request)
    steps = body.get("steps")
    if not isinstance(steps, list) or not steps or any(s not in STEPS for s in steps):
        raise ApiError(400, "steps must list download, transcribe or analyze", "VALIDATION_ERROR")
    if "transcribe" in steps:
        row["transcript_status"] = "pending"
    row["ai_analysis_status"] = "pending"
    tell(request.app["state"], "call_updated", row)
    return ok({"id": row["id"], "steps": steps})


@routes.post(API + "/calls/{id}/link-contact")
@requires("calls.link_contact")
async def link_contact(request):
    state = request.app["state"]
    row = call_for(request)
    body = await read_json(request)
    wanted = body.get("contact_id")
    contact = next((c for c in contacts_store(state)
                    if isinstance(c, dict) and isinstance(wanted, int) and c.get("id") == wanted), None)
    if contact is None:
        raise ApiError(400, "Contact not found", "VALIDATION_ERROR")
    row.update(contact_id=contact["id"], first_name=contact.get("first_name"), last_name=contact.get("last_name"))
    tell(state, "call_updated", row)
    return ok(public(row))


def _new_lead(state, row):
    """A lead for a caller who is no contact yet, named by their number until somebody names them."""
    number = (row.get("phone_to") if row.get("direction") == "outbound" else row.get("phone_from")) or ""
    rows = contacts_store(state)
    now = iso(datetime.now(timezone.utc))
    lead = {"id": max([r["id"] for r in rows if isinstance(r, dict) and isinstance(r.get("id"), int)] + [999]) + 1,
            "contact_type": "lead", "first_name": number or "Caller", "last_name": "", "email": None,
            "phone": None, "mobile": number, "contact_company_name": None, "job_title": None,
            "status_id": None, "status_name": None, "status_color": None, "lead_source_id": None,
            "source_name": None, "assigned_to": None, "lead_score": None, "avatar_url": None, "tags": "[]",
            "custom_fields": {}, "notes": None, "created_at": now, "updated_at": now}
    rows.insert(0, lead)
    return lead


@routes.post(API + "/calls/{id}/comment")
@requires_any("calls.comment", "calls.link_contact")
async def comment_call(request):
    """A note about the call, filed with the contact's communications (an empty one files nothing);
    a caller who is no contact yet becomes a lead first. Answers the contact's id."""
    state = request.app["state"]
    row = call_for(request)
    body = await read_json(request)
    text = body.get("comment")
    if not isinstance(text, str):
        raise ApiError(400, "comment must be text", "VALIDATION_ERROR")
    contact = next((c for c in contacts_store(state)
                    if isinstance(c, dict) and row.get("contact_id") is not None and c.get("id") == row.get("contact_id")),
                   None)
    created = contact is None
    if created:
        contact = _new_lead(state, row)
    row.update(contact_id=contact["id"], first_name=contact.get("first_name"), last_name=contact.get("last_name"),
               contact_name=_name(contact, "first_name", "last_name"), contact_is_new=created, comment=text)
    me = current_user(request)
    if text.strip():
        outgoing = row.get("direction") == "outbound"
        communications_store(state).append({
            "id": max([c.get("id", 0) for c in communications_store(state) if isinstance(c, dict)] + [1000]) + 1,
            "contact_id": contact["id"], "type": "outbound" if outgoing else "inbound",
            "action_type": "outbound" if outgoing else "inbound", "channel": "phone",
            "message_title": "Outgoing call" if outgoing else "Incoming call", "message_content": text,
            "created_at": iso(datetime.now(timezone.utc)), "user_id": me["id"],
            "user_first_name": me.get("first_name"), "user_last_name": me.get("last_name"),
            "status": "completed", "is_read": True, "attachments": [], "call_id": row["id"]})
    tell(state, "call_updated", row)
    return ok({"id": row["id"], "contact_id": contact["id"], "contact_created": created, "comment": text})


@routes.post(API + "/calls/{id}/create-task")
@requires("calls.create_task")
async def create_task(request):
    """A task about the call, stored with the texts as they were sent (empty ones included)."""
    state = request.app["state"]
    row = call_for(request)
    body = await read_json(request)
    me = current_user(request)
    tasks = tasks_store(state)
    task = {"id": max((t.get("id", 0) for t in tasks if isinstance(t, dict) and isinstance(t.get("id"), int)),
                      default=0) + 1,
            "title": body.get("title"), "description": body.get("description"),
            "priority": body.get("priority"), "due_date": body.get("due_date"), "status": "pending",
            "assigned_to": me["id"], "assigned_first_name": me.get("first_name"),
            "assigned_last_name": me.get("last_name"), "created_by": me["id"],
            "created_first_name": me.get("first_name"), "created_last_name": me.get("last_name"),
            "related_entity_type": "call", "related_entity_id": row["id"],
            "created_at": iso(datetime.now(timezone.utc))}
    tasks.insert(0, task)
    return ok(task, status=201)


@routes.delete(API + "/calls/{id}")
@requires("calls.delete")
async def delete_call(request):
    row = call_for(request)
    calls_store(request.app["state"]).remove(row)
    return ok()


@control_routes.post("/__control/calls")
async def control_calls(request):
    """{"reset": true} the seeded calls and switches again; {"calls": [...]} the log as given;
    {"export_named": false} an export without a file name; {"file_name": ".."} the name the export
    and recording downloads give (null: their own)."""
    body = await read_json(request)
    state = request.app["state"]
    rows = calls_store(state)
    options = options_store(state)
    if body.get("reset"):
        rows[:] = seed.calls()
        options["export_named"] = True
        options["file_name"] = None
    if "calls" in body:
        rows[:] = list(body["calls"])
    if "export_named" in body:
        options["export_named"] = bool(body["export_named"])
    if "file_name" in body:
        options["file_name"] = body["file_name"] if isinstance(body["file_name"], str) else None
    return ok({"count": len(rows)})
