"""PBX accounts: the company's hosted-PBX connections (the call log's account filter reads them),
and the webhook through which a PBX reports its calls as they ring, are answered and end."""
import hmac
from datetime import datetime, timezone

from aiohttp import web

from ..core import API, ApiError, ok, read_json, requires_any
from ..seed import pbx as seed
from ..seed.calls import COMPANY_NUMBERS
from ..seed.common import iso
from .calls import calls_store, tell
from .contacts import contacts_store

routes = web.RouteTableDef()

# Seeing the accounts; changing them takes "integrations.manage".
VIEW_ACCOUNTS = ("integrations.manage", "pbx.manage", "company.view")
# What a PBX may report; the first four are still going on.
STATUSES = ("ringing", "dialing", "answered", "in_progress", "completed", "missed", "no_answer", "busy", "failed",
            "cancelled", "ended")
LIVE = STATUSES[:4]


def accounts_store(state):
    return state.store("pbx_accounts", seed.accounts)


@routes.get(API + "/pbx-accounts")
@requires_any(*VIEW_ACCOUNTS)
async def list_accounts(request):
    return ok(accounts_store(request.app["state"]))


def _account(state, secret):
    """The account whose webhook secret this is (compared in constant time); none otherwise."""
    for account in accounts_store(state):
        wanted = account.get("webhook_secret") if isinstance(account, dict) else None
        if isinstance(wanted, str) and hmac.compare_digest(wanted.encode(), secret.encode()):
            return account
    return None


def _contact_by_number(state, number):
    if not number:
        return None
    return next((c for c in contacts_store(state)
                 if isinstance(c, dict) and number in (c.get("mobile"), c.get("phone"))), None)


def _text(body, key):
    value = body.get(key)
    return value.strip() if isinstance(value, str) else ""


@routes.post("/api/pbx-webhook/{secret}")
async def pbx_webhook(request):
    """A call event from the PBX of the account that holds the secret (no token; 404 for any other
    secret): {"call_id": the PBX's own id of the call, "status": "ringing" | "answered" |
    "completed" | "missed" | ..., "direction": "inbound" | "outbound", "from", "to", "duration"
    (seconds, once ended), "user_id" (the operator, optional)}. The first report of a call adds
    it to the log and tells the call streams "call_new"; each later one "call_updated"."""
    state = request.app["state"]
    account = _account(state, request.match_info["secret"])
    if account is None:
        raise ApiError(404, "Unknown webhook", "NOT_FOUND")
    body = await read_json(request)
    external = body.get("call_id")
    if not isinstance(external, (str, int)) or isinstance(external, bool) or str(external).strip() == "":
        raise ApiError(400, "call_id is required", "VALIDATION_ERROR")
    status = _text(body, "status")
    if status not in STATUSES:
        raise ApiError(400, "status must be one of " + ", ".join(STATUSES), "VALIDATION_ERROR")
    rows = calls_store(state)
    key = "%s:%s" % (account["id"], external)
    row = next((r for r in rows if isinstance(r, dict) and r.get("_pbx_call") == key), None)
    now = datetime.now(timezone.utc)
    event = "call_updated"
    if row is None:
        direction = "outbound" if _text(body, "direction") == "outbound" else "inbound"
        company = COMPANY_NUMBERS.get(account["id"], "")
        number_from = _text(body, "from") or (company if direction == "outbound" else "")
        number_to = _text(body, "to") or (company if direction == "inbound" else "")
        contact = _contact_by_number(state, number_to if direction == "outbound" else number_from)
        user_id = body.get("user_id") if isinstance(body.get("user_id"), int) else None
        operator = state.user_by_id(user_id) if user_id is not None else None
        row = {
            "id": max([r["id"] for r in rows if isinstance(r, dict) and isinstance(r.get("id"), int)] + [0]) + 1,
            "_pbx_call": key, "_started": now, "direction": direction, "phone_from": number_from, "phone_to": number_to,
            "call_status": status, "wait_seconds": 0, "call_duration_seconds": 0,
            "contact_id": contact["id"] if contact else None,
            "first_name": contact.get("first_name") if contact else None,
            "last_name": contact.get("last_name") if contact else None,
            "contact_is_new": False,
            "user_id": operator["id"] if operator else None,
            "user_first_name": operator.get("first_name") if operator else None,
            "user_last_name": operator.get("last_name") if operator else None,
            "pbx_account_id": account["id"], "pbx_label": account.get("account_label"),
            "recording_local_path": None, "call_recording_url": None, "_recording_type": None,
            "transcript_status": None, "transcript_text": None, "ai_analysis_status": None, "ai_analysis": None,
            "summary": None, "started_at": iso(now), "created_at": iso(now),
        }
        rows.append(row)
        event = "call_new"
    row["call_status"] = status
    if status == "answered" and not row.get("_answered_at"):
        row["_answered_at"] = now
        row["wait_seconds"] = int((now - row["_started"]).total_seconds())
    if status not in LIVE:
        duration = body.get("duration")
        if isinstance(duration, int) and not isinstance(duration, bool) and duration >= 0:
            row["call_duration_seconds"] = duration
        elif row.get("_answered_at"):
            row["call_duration_seconds"] = int((now - row["_answered_at"]).total_seconds())
    account["last_event_at"] = iso(now)
    tell(state, event, row)
    return ok({"id": row["id"], "event": event})
