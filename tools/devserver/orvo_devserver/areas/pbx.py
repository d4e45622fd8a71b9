"""PBX accounts: the company's hosted-PBX connections (the call log's account filter reads them),
their numbers and the AI rules of their calls, and the webhook through which a PBX reports its
calls as they ring, are answered and end. The webhook secret and the PBX auth key reach only those
who may change the accounts."""
import hmac
import secrets
from datetime import datetime, timezone

from aiohttp import web

from ..core import API, ApiError, as_flag, can, ok, read_json, requires, requires_any, signed_in_user
from ..seed import pbx as seed
from ..seed.calls import COMPANY_NUMBERS
from ..seed.common import iso
from .calls import calls_store, tell
from .contacts import contacts_store

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

MANAGE = "integrations.manage"
# Seeing the accounts; changing them takes MANAGE.
VIEW_ACCOUNTS = (MANAGE, "pbx.manage", "company.view")
_SECRET_KEYS = ("webhook_secret", "atc_auth_key")
_TEXT_KEYS = ("account_label", "atc_base_url", "atc_auth_key", "ai_system_prompt")
_FLAG_KEYS = ("ai_enabled", "auto_create_lead", "is_active")
_PROVIDERS = ("viva", "ucom", "generic")
_LANGUAGES = ("hy-AM", "ru-RU", "en-US")
# What a PBX may report; the first four are still going on.
STATUSES = ("ringing", "dialing", "answered", "in_progress", "completed", "missed", "no_answer", "busy", "failed",
            "cancelled", "ended")
LIVE = STATUSES[:4]


def accounts_store(state):
    return state.store("pbx_accounts", seed.accounts)


def numbers_store(state):
    return state.store("pbx_numbers", seed.numbers)


def rules_store(state):
    return state.store("pbx_rules", seed.rules)


def _for(request, account):
    """The account as `request`'s user may see it."""
    if can(signed_in_user(request), MANAGE):
        return dict(account)
    return {k: v for k, v in account.items() if k not in _SECRET_KEYS}


def _int_id(text):
    try:
        return int(text)
    except (TypeError, ValueError):
        raise ApiError(404, "Not found", "NOT_FOUND")


def _stored_account(state, text):
    account_id = _int_id(text)
    account = next((a for a in accounts_store(state) if a.get("id") == account_id), None)
    if account is None:
        raise ApiError(404, "PBX account not found", "NOT_FOUND")
    return account


def _next_id(rows):
    return max((r.get("id", 0) for r in rows if isinstance(r.get("id"), int)), default=0) + 1


def _new_secret():
    return secrets.token_hex(24)


def _apply_account(account, body):
    if not _text(body, "account_label"):
        raise ApiError(400, "Name is required", "VALIDATION_ERROR")
    base_url = _text(body, "atc_base_url")
    if base_url and not base_url.lower().startswith(("http://", "https://")):
        raise ApiError(400, "The PBX base URL must be an http or https address", "VALIDATION_ERROR")
    for key in _TEXT_KEYS:
        if key in body:
            value = body[key]
            account[key] = value if value is None or isinstance(value, str) else str(value)
    for key in _FLAG_KEYS:
        if key in body:
            account[key] = as_flag(body[key])
    if "provider" in body:
        provider = body["provider"]
        if provider not in _PROVIDERS:
            raise ApiError(400, "provider must be one of " + ", ".join(_PROVIDERS), "VALIDATION_ERROR")
        account["provider"] = provider
    if "transcript_language" in body:
        language = body["transcript_language"]
        if language not in _LANGUAGES:
            raise ApiError(400, "transcript_language must be one of " + ", ".join(_LANGUAGES), "VALIDATION_ERROR")
        account["transcript_language"] = language


def _numbers_of(state, account_id):
    out = []
    for number in numbers_store(state):
        if number.get("pbx_account_id") != account_id:
            continue
        row = dict(number)
        user = state.user_by_id(row.get("assigned_user_id")) if isinstance(row.get("assigned_user_id"), int) else None
        if user is not None:
            row["assigned_user"] = {k: user.get(k, "") for k in ("first_name", "last_name", "email")}
        out.append(row)
    return out


@routes.get(API + "/pbx-accounts")
@requires_any(*VIEW_ACCOUNTS)
async def list_accounts(request):
    return ok([_for(request, a) for a in accounts_store(request.app["state"])])


# The rules come before "/pbx-accounts/{account_id}", which would take "rules" for an id.
def _rule(state, text):
    rule_id = _int_id(text)
    rule = next((r for r in rules_store(state) if r.get("id") == rule_id), None)
    if rule is None:
        raise ApiError(404, "Rule not found", "NOT_FOUND")
    return rule


def _apply_rule(rule, body):
    if not _text(body, "name") or not _text(body, "instructions"):
        raise ApiError(400, "Name and instructions are required", "VALIDATION_ERROR")
    account_id = body.get("pbx_account_id")
    if account_id is not None and (not isinstance(account_id, int) or isinstance(account_id, bool)):
        raise ApiError(400, "pbx_account_id must be a number or null", "VALIDATION_ERROR")
    rule["name"] = body["name"]
    rule["instructions"] = body["instructions"]
    rule["pbx_account_id"] = account_id
    rule["is_active"] = as_flag(body.get("is_active", True))
    description = body.get("description")
    rule["description"] = description if description is None or isinstance(description, str) else str(description)


@routes.get(API + "/pbx-accounts/rules")
@requires_any(*VIEW_ACCOUNTS)
async def list_rules(request):
    return ok(rules_store(request.app["state"]))


@routes.post(API + "/pbx-accounts/rules")
@requires(MANAGE)
async def create_rule(request):
    rows = rules_store(request.app["state"])
    rule = {"id": _next_id(rows)}
    _apply_rule(rule, await read_json(request))
    rows.append(rule)
    return ok(rule, status=201)


@routes.put(API + "/pbx-accounts/rules/{rule_id}")
@requires(MANAGE)
async def update_rule(request):
    rule = _rule(request.app["state"], request.match_info["rule_id"])
    changed = dict(rule)
    _apply_rule(changed, await read_json(request))
    rule.update(changed)
    return ok(rule)


@routes.delete(API + "/pbx-accounts/rules/{rule_id}")
@requires(MANAGE)
async def delete_rule(request):
    state = request.app["state"]
    rules_store(state).remove(_rule(state, request.match_info["rule_id"]))
    return ok({})


@routes.get(API + "/pbx-accounts/{account_id}")
@requires_any(*VIEW_ACCOUNTS)
async def get_account(request):
    state = request.app["state"]
    account = _stored_account(state, request.match_info["account_id"])
    return ok(dict(_for(request, account), numbers=_numbers_of(state, account["id"])))


@routes.post(API + "/pbx-accounts")
@requires(MANAGE)
async def create_account(request):
    state = request.app["state"]
    body = await read_json(request)
    rows = accounts_store(state)
    account = {"id": _next_id(rows), "provider": "viva", "atc_base_url": "", "atc_auth_key": "",
               "connection_status": "pending", "ai_enabled": True, "ai_system_prompt": "",
               "transcript_language": "hy-AM", "auto_create_lead": True, "is_active": True,
               "last_event_at": None, "last_error_message": None}
    _apply_account(account, body)
    secret = body.get("webhook_secret")
    taken = {a.get("webhook_secret") for a in rows}
    account["webhook_secret"] = secret if isinstance(secret, str) and secret.strip() and secret not in taken \
        else _new_secret()
    rows.append(account)
    return ok(account, status=201)


@routes.put(API + "/pbx-accounts/{account_id}")
@requires(MANAGE)
async def update_account(request):
    account = _stored_account(request.app["state"], request.match_info["account_id"])
    body = await read_json(request)
    body.pop("webhook_secret", None)  # changed only through /regenerate-secret
    changed = dict(account)
    _apply_account(changed, body)
    account.update(changed)
    return ok(account)


@routes.delete(API + "/pbx-accounts/{account_id}")
@requires(MANAGE)
async def delete_account(request):
    state = request.app["state"]
    account = _stored_account(state, request.match_info["account_id"])
    accounts_store(state).remove(account)
    numbers = numbers_store(state)
    numbers[:] = [n for n in numbers if n.get("pbx_account_id") != account["id"]]
    return ok({})


@routes.post(API + "/pbx-accounts/{account_id}/regenerate-secret")
@requires(MANAGE)
async def regenerate_secret(request):
    """The old webhook address stops answering at once."""
    account = _stored_account(request.app["state"], request.match_info["account_id"])
    account["webhook_secret"] = _new_secret()
    return ok({"id": account["id"]}, webhook_secret=account["webhook_secret"])


def _number(state, account, text):
    number_id = _int_id(text)
    number = next((n for n in numbers_store(state)
                   if n.get("id") == number_id and n.get("pbx_account_id") == account["id"]), None)
    if number is None:
        raise ApiError(404, "Number not found", "NOT_FOUND")
    return number


def _operator(state, body):
    user_id = body.get("assigned_user_id")
    if user_id is None:
        return None
    if not isinstance(user_id, int) or isinstance(user_id, bool) or state.user_by_id(user_id) is None:
        raise ApiError(400, "assigned_user_id must be a user of the company or null", "VALIDATION_ERROR")
    return user_id


@routes.post(API + "/pbx-accounts/{account_id}/numbers")
@requires(MANAGE)
async def add_number(request):
    state = request.app["state"]
    account = _stored_account(state, request.match_info["account_id"])
    body = await read_json(request)
    phone = _text(body, "phone_number")
    if not phone:
        raise ApiError(400, "phone_number is required", "VALIDATION_ERROR")
    rows = numbers_store(state)
    if any(n.get("phone_number") == phone for n in rows):
        raise ApiError(409, "This number is already attached to a PBX account", "CONFLICT")
    number = {"id": _next_id(rows), "pbx_account_id": account["id"], "phone_number": phone,
              "extension": _text(body, "extension"), "label": _text(body, "label"),
              "assigned_user_id": _operator(state, body), "assigned_user": None}
    rows.append(number)
    return ok(number, status=201)


@routes.patch(API + "/pbx-accounts/{account_id}/numbers/{number_id}")
@routes.put(API + "/pbx-accounts/{account_id}/numbers/{number_id}")
@requires(MANAGE)
async def assign_number(request):
    state = request.app["state"]
    account = _stored_account(state, request.match_info["account_id"])
    number = _number(state, account, request.match_info["number_id"])
    body = await read_json(request)
    number["assigned_user_id"] = _operator(state, body)
    number["assigned_user"] = None
    return ok(number)


@routes.delete(API + "/pbx-accounts/{account_id}/numbers/{number_id}")
@requires(MANAGE)
async def delete_number(request):
    state = request.app["state"]
    account = _stored_account(state, request.match_info["account_id"])
    numbers_store(state).remove(_number(state, account, request.match_info["number_id"]))
    return ok({})


@control_routes.post("/__control/pbx-reset")
async def pbx_reset(request):
    for name in ("pbx_accounts", "pbx_numbers", "pbx_rules"):
        request.app["state"].stores.pop(name, None)
    return ok({})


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
