"""The company's mailboxes and their AI rules: the list the e-mail inbox reads (its filter and its
senders) and the administration page's writes, connection test and rules. Passwords are kept
but never part of an answer; a write without a password key keeps the stored one."""
from aiohttp import web

from ..core import API, ApiError, as_flag, check_any, ok, read_json, requires, requires_any, signed_in_user
from ..seed import email as seed

routes = web.RouteTableDef()

_SECRET_KEYS = ("imap_password", "smtp_password")
MANAGE = "integrations.manage"
# Seeing the mailboxes and their rules.
VIEW = (MANAGE, "email.view")
# What a write may set; anything else in the body is ignored.
_TEXT_KEYS = ("account_label", "email_address", "from_name", "owner_type", "imap_host", "imap_user",
              "imap_mailbox", "smtp_host", "smtp_user", "ai_system_prompt")
_PORT_KEYS = ("imap_port", "smtp_port")
_FLAG_KEYS = ("imap_secure", "smtp_secure", "ai_enabled", "auto_create_lead", "is_active")


def accounts_store(state):
    return state.store("email_accounts", seed.accounts)


def rules_store(state):
    return state.store("email_rules", seed.rules)


def public_account(account):
    return {k: v for k, v in account.items() if k not in _SECRET_KEYS}


def _int_id(text):
    try:
        return int(text)
    except (TypeError, ValueError):
        raise ApiError(404, "Not found", "NOT_FOUND")


def _account(state, account_id):
    account = next((a for a in accounts_store(state) if a.get("id") == account_id), None)
    if account is None:
        raise ApiError(404, "Email account not found", "NOT_FOUND")
    return account


def _blank(value):
    return not isinstance(value, str) or value.strip() == ""


def _apply_account(account, body):
    if _blank(body.get("account_label")) or _blank(body.get("email_address")):
        raise ApiError(400, "Name and email address are required", "VALIDATION_ERROR")
    for key in _TEXT_KEYS:
        if key in body:
            value = body[key]
            account[key] = value if value is None or isinstance(value, str) else str(value)
    if account.get("owner_type") not in ("company", "user"):
        account["owner_type"] = "company"
    for key in _PORT_KEYS:
        if key in body:
            value = body[key]
            if not isinstance(value, int) or isinstance(value, bool) or not 0 < value < 65536:
                raise ApiError(400, "%s must be a port number" % key, "VALIDATION_ERROR")
            account[key] = value
    for key in _FLAG_KEYS:
        if key in body:
            account[key] = as_flag(body[key])
    for key in _SECRET_KEYS:
        # Stored as sent (a password may hold blanks); a missing key keeps the stored one.
        if isinstance(body.get(key), str):
            account[key] = body[key]


@routes.get(API + "/email-accounts")
async def list_accounts(request):
    check_any(signed_in_user(request), VIEW)
    return ok([public_account(a) for a in accounts_store(request.app["state"])])


@routes.get(API + "/email-accounts/{account_id}")
@requires_any(*VIEW)
async def get_account(request):
    state = request.app["state"]
    return ok(public_account(_account(state, _int_id(request.match_info["account_id"]))))


@routes.post(API + "/email-accounts")
@requires(MANAGE)
async def create_account(request):
    state = request.app["state"]
    body = await read_json(request)
    rows = accounts_store(state)
    account = {"id": max((a.get("id", 0) for a in rows), default=0) + 1, "owner_type": "company",
               "imap_port": 993, "smtp_port": 465, "imap_mailbox": "INBOX", "imap_secure": True,
               "smtp_secure": True, "ai_enabled": False, "auto_create_lead": False, "is_active": True,
               "connection_status": "pending", "last_error_message": None}
    _apply_account(account, body)
    if account["owner_type"] == "user":
        me = signed_in_user(request)
        account["owner_user_name"] = ("%s %s" % (me.get("first_name", ""), me.get("last_name", ""))).strip()
    rows.append(account)
    return ok(public_account(account), status=201)


@routes.put(API + "/email-accounts/{account_id}")
@requires(MANAGE)
async def update_account(request):
    state = request.app["state"]
    account = _account(state, _int_id(request.match_info["account_id"]))
    body = await read_json(request)
    changed = dict(account)
    _apply_account(changed, body)
    account.clear()
    account.update(changed)
    return ok(public_account(account))


@routes.delete(API + "/email-accounts/{account_id}")
@requires(MANAGE)
async def delete_account(request):
    state = request.app["state"]
    account = _account(state, _int_id(request.match_info["account_id"]))
    accounts_store(state).remove(account)
    rules = rules_store(state)
    rules[:] = [r for r in rules if r.get("email_account_id") != account["id"]]
    return ok({})


@routes.post(API + "/email-accounts/{account_id}/test")
@requires(MANAGE)
async def test_account(request):
    state = request.app["state"]
    account = _account(state, _int_id(request.match_info["account_id"]))
    ok_side = {"success": True, "message": "OK"}
    result = seed.TEST_RESULTS.get(account["id"], {"imap": ok_side, "smtp": ok_side})
    failed = [(side, r["message"]) for side, r in result.items() if not r.get("success")]
    account["connection_status"] = "error" if failed else "connected"
    account["last_error_message"] = ("%s: %s" % (failed[0][0].upper(), failed[0][1])) if failed else None
    return ok(result)


# Rules ---------------------------------------------------------------------------------------
def _rule(state, rule_id):
    rule = next((r for r in rules_store(state) if r.get("id") == rule_id), None)
    if rule is None:
        raise ApiError(404, "Rule not found", "NOT_FOUND")
    return rule


def _apply_rule(state, rule, body):
    if _blank(body.get("name")) or _blank(body.get("instructions")):
        raise ApiError(400, "Name and instructions are required", "VALIDATION_ERROR")
    account_id = body.get("email_account_id", rule.get("email_account_id"))
    if not isinstance(account_id, int) or isinstance(account_id, bool):
        raise ApiError(400, "email_account_id is required", "VALIDATION_ERROR")
    _account(state, account_id)
    rule["email_account_id"] = account_id
    rule["name"] = body["name"]
    rule["instructions"] = body["instructions"]
    if "description" in body:
        description = body["description"]
        rule["description"] = description if description is None or isinstance(description, str) else str(description)
    rule["is_active"] = as_flag(body.get("is_active", True))


@routes.get(API + "/email/rules")
@requires_any(*VIEW)
async def list_rules(request):
    rows = rules_store(request.app["state"])
    wanted = request.query.get("account_id")
    if wanted is not None:
        try:
            account_id = int(wanted)
        except ValueError:
            raise ApiError(400, "account_id must be a number", "VALIDATION_ERROR")
        rows = [r for r in rows if r.get("email_account_id") == account_id]
    return ok(rows)


@routes.post(API + "/email/rules")
@requires(MANAGE)
async def create_rule(request):
    state = request.app["state"]
    body = await read_json(request)
    rows = rules_store(state)
    rule = {"id": max((r.get("id", 0) for r in rows), default=0) + 1, "description": None}
    _apply_rule(state, rule, body)
    rows.append(rule)
    return ok(rule, status=201)


@routes.put(API + "/email/rules/{rule_id}")
@requires(MANAGE)
async def update_rule(request):
    state = request.app["state"]
    rule = _rule(state, _int_id(request.match_info["rule_id"]))
    body = await read_json(request)
    changed = dict(rule)
    _apply_rule(state, changed, body)
    rule.update(changed)
    return ok(rule)


@routes.delete(API + "/email/rules/{rule_id}")
@requires(MANAGE)
async def delete_rule(request):
    state = request.app["state"]
    rule = _rule(state, _int_id(request.match_info["rule_id"]))
    rules_store(state).remove(rule)
    return ok({})
