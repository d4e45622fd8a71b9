"""The company's social and messaging channel accounts: the list the channel accounts page, the
social inbox and post publishing read; the account writes, test, sync, the full Facebook sync and
the stored credentials (made-up values) for "integrations.manage"; and each account's AI reply
rules. Ids in the paths are digits only, so "/social-accounts/messages/…" and "/rules" are not
taken for an account. Nothing here prints a credential."""
from aiohttp import web

from ..core import API, ApiError, check_any, ok, read_json, requires, signed_in_user
from ..seed import social_accounts as seed
from ._reference import next_id, row_of

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

ACCOUNTS = API + "/social-accounts"
RULES = ACCOUNTS + "/rules"
MANAGE = "integrations.manage"
# Who may read the list: its page, and the screens that pick an account from it.
READERS = (MANAGE, "social_messages.view", "marketing_posts.view", "marketing_posts.create")
# What a write keeps out of the account record: the credentials have a store of their own.
CREDENTIAL_KEYS = ("api_key", "api_secret", "access_token", "refresh_token", "bot_token", "webhook_secret",
                   "extra_config")
ACCOUNT_KEYS = ("platform", "account_name", "profile_url", "account_id", "followers_count", "owner_type",
                "ai_enabled", "ai_system_prompt", "auto_create_lead", "is_active", "phone_number_id",
                "business_account_id", "webhook_url", "page_id")


def accounts_store(state):
    return state.store("social_accounts", seed.accounts)


def credentials_store(state):
    return state.store("social_account_credentials", seed.credentials)


def rules_store(state):
    return state.store("social_account_rules", seed.rules)


def _account(request):
    rows = [r for r in accounts_store(request.app["state"]) if isinstance(r, dict)]
    return row_of(rows, request.match_info["id"], "Account")


def _write(row, creds, body):
    if not isinstance(body, dict):
        raise ApiError(400, "The body must be an object", "VALIDATION_ERROR")
    for key in ACCOUNT_KEYS:
        if key in body:
            row[key] = body[key]
    for key in CREDENTIAL_KEYS:
        if key in body:
            creds[key] = body[key]


@routes.get(ACCOUNTS)
async def list_accounts(request):
    check_any(signed_in_user(request), READERS)
    return ok(accounts_store(request.app["state"]))


@routes.get(ACCOUNTS + r"/{id:\d+}")
async def get_account(request):
    check_any(signed_in_user(request), READERS)
    return ok(_account(request))


@routes.post(ACCOUNTS)
@requires(MANAGE)
async def create_account(request):
    body = await read_json(request)
    state = request.app["state"]
    rows = accounts_store(state)
    if not isinstance(body, dict) or not isinstance(body.get("platform"), str) or not body["platform"].strip():
        raise ApiError(400, "platform is required", "VALIDATION_ERROR")
    row = {"id": next_id(rows), "connection_status": "pending", "followers_count": 0, "following_count": 0,
           "posts_count": 0}
    creds = {}
    _write(row, creds, body)
    rows.append(row)
    credentials_store(state)[row["id"]] = creds
    return ok(row, status=201)


@routes.put(ACCOUNTS + r"/{id:\d+}")
@requires(MANAGE)
async def update_account(request):
    row = _account(request)
    creds = credentials_store(request.app["state"]).setdefault(row["id"], {})
    _write(row, creds, await read_json(request))
    return ok(row)


@routes.delete(ACCOUNTS + r"/{id:\d+}")
@requires(MANAGE)
async def delete_account(request):
    row = _account(request)
    state = request.app["state"]
    rows = accounts_store(state)
    rows[:] = [r for r in rows if r is not row]
    credentials_store(state).pop(row["id"], None)
    return ok({"id": row["id"]})


@routes.post(ACCOUNTS + r"/{id:\d+}/test")
@requires(MANAGE)
async def test_account(request):
    row = _account(request)
    if row.get("connection_status") == "error":
        raise ApiError(422, "Connection failed: " + (row.get("last_error_message") or "unknown error"), "TEST_FAILED")
    row["connection_status"] = "connected"
    return ok(None, message="Connection OK")


@routes.post(ACCOUNTS + r"/{id:\d+}/sync")
@requires(MANAGE)
async def sync_account(request):
    row = _account(request)
    row["last_sync_at"] = "2026-12-19T10:00:00Z"
    return ok(None, message="Synchronised")


@routes.post(ACCOUNTS + r"/{id:\d+}/facebook/sync-full")
@requires(MANAGE)
async def full_sync(request):
    row = _account(request)
    if row.get("platform") != "facebook":
        raise ApiError(400, "Not a Facebook account", "BAD_REQUEST")
    row["last_sync_at"] = "2026-12-19T10:00:00Z"
    data = {"page": {"name": row.get("account_name") or "Page", "followers": row.get("followers_count", 0)},
            "posts_count": row.get("posts_count", 0), "conversations_count": 27, "webhook_subscribed": True,
            "errors": []}
    return ok(data, message="Facebook page synchronised")


@routes.get(ACCOUNTS + r"/{id:\d+}/credentials")
@requires(MANAGE)
async def account_credentials(request):
    row = _account(request)
    return ok(dict(credentials_store(request.app["state"]).get(row["id"], {})))


def _rule_values(body):
    if not isinstance(body, dict):
        raise ApiError(400, "The body must be an object", "VALIDATION_ERROR")
    for key in ("name", "instructions"):
        if not isinstance(body.get(key), str) or not body[key].strip():
            raise ApiError(400, "%s is required" % key, "VALIDATION_ERROR")
    return {k: body[k] for k in ("social_account_id", "name", "description", "instructions", "is_active") if k in body}


@routes.get(RULES)
@requires(MANAGE)
async def list_rules(request):
    rows = rules_store(request.app["state"])
    wanted = request.query.get("account_id")
    if wanted is not None:
        rows = [r for r in rows if str(r.get("social_account_id")) == wanted]
    return ok(rows)


@routes.post(RULES)
@requires(MANAGE)
async def create_rule(request):
    rows = rules_store(request.app["state"])
    row = {"id": next_id(rows), **_rule_values(await read_json(request))}
    rows.append(row)
    return ok(row, status=201)


@routes.put(RULES + r"/{id:\d+}")
@requires(MANAGE)
async def update_rule(request):
    row = row_of(rules_store(request.app["state"]), request.match_info["id"], "Rule")
    row.update(_rule_values(await read_json(request)))
    return ok(row)


@routes.delete(RULES + r"/{id:\d+}")
@requires(MANAGE)
async def delete_rule(request):
    rows = rules_store(request.app["state"])
    row = row_of(rows, request.match_info["id"], "Rule")
    rows[:] = [r for r in rows if r is not row]
    return ok({"id": row["id"]})


@control_routes.post("/__control/social-accounts-reset")
async def reset_accounts(request):
    stores = request.app["state"].stores
    for name in ("social_accounts", "social_account_credentials", "social_account_rules"):
        stores.pop(name, None)
    return ok(None)
