"""Shared machinery of the stand-in: the answer envelope, tokens, users and permissions, the
request log and the test-control switches that other modules consult."""
import asyncio
import json
import os
import secrets
import time

from aiohttp import web

API = "/api/v1"
API_ROOT = "/api"
SEED_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seed")


def load_seed(name):
    with open(os.path.join(SEED_DIR, name), encoding="utf-8") as f:
        return json.load(f)


def ok(data=None, status=200, **extra):
    body = {"success": True}
    if data is not None:
        body["data"] = data
    body.update(extra)
    return web.json_response(body, status=status, dumps=_dumps)


def fail(status, error, code=None):
    body = {"success": False, "error": error}
    if code:
        body["code"] = code
    return web.json_response(body, status=status, dumps=_dumps)


def _dumps(value):
    return json.dumps(value, ensure_ascii=False)


class ApiError(Exception):
    """Raised by handlers; the middleware turns it into a failure envelope."""

    def __init__(self, status, error, code=None):
        super().__init__(error)
        self.status = status
        self.error = error
        self.code = code


def paginate(rows, request, default_limit=20):
    """One page of `rows` by the request's "page" and "limit", with the pagination block."""
    def as_int(name, default):
        try:
            return max(1, int(request.query.get(name, default)))
        except ValueError:
            return default
    page = as_int("page", 1)
    limit = min(as_int("limit", default_limit), 1000)
    total = len(rows)
    pages = max(1, (total + limit - 1) // limit)
    start = (page - 1) * limit
    return rows[start:start + limit], {"page": page, "pages": pages, "total": total, "limit": limit}


async def read_json(request):
    # body_exists, not can_read_body: the middleware may already have read (and cached) it.
    if not request.body_exists:
        return {}
    try:
        body = await request.json()
    except (ValueError, UnicodeDecodeError):
        raise ApiError(400, "Invalid JSON body", "BAD_REQUEST")
    return body


class State:
    def __init__(self, token_ttl=3600, test_control=False):
        self.token_ttl = token_ttl
        self.test_control = test_control
        self.users = load_seed("users.json")
        self.company = load_seed("company.json")
        self.access_tokens = {}   # token -> {"user_id", "expires_at"}
        self.refresh_tokens = {}  # token -> user_id (one use)
        self.request_log = []
        self.next_failures = []   # [{"status", "body", "raw", "path"}]
        self.next_delays = []     # [{"ms", "path"}]
        self.stores = {}          # per-area data the route modules keep

    # tokens -------------------------------------------------------------------------------
    def issue_tokens(self, user_id):
        access = "at_" + secrets.token_urlsafe(24)
        refresh = "rt_" + secrets.token_urlsafe(24)
        self.access_tokens[access] = {"user_id": user_id, "expires_at": time.time() + self.token_ttl}
        self.refresh_tokens[refresh] = user_id
        return access, refresh

    def user_by_id(self, user_id):
        for u in self.users:
            if u["id"] == user_id:
                return u
        return None

    def user_for_token(self, token):
        """The user of a valid access token, or raises the 401 the real service sends."""
        if not token:
            raise ApiError(401, "Authentication required", "UNAUTHORIZED")
        entry = self.access_tokens.get(token)
        if entry is None:
            raise ApiError(401, "Invalid token", "INVALID_TOKEN")
        if entry["expires_at"] <= time.time():
            raise ApiError(401, "Token expired", "TOKEN_EXPIRED")
        return self.user_by_id(entry["user_id"])

    def authenticate(self, request):
        header = request.headers.get("Authorization", "")
        token = header[7:] if header.startswith("Bearer ") else None
        return self.user_for_token(token)

    def authenticate_query(self, request):
        return self.user_for_token(request.query.get("token"))

    # permissions --------------------------------------------------------------------------
    @staticmethod
    def can(user, permission):
        return user.get("role") == "author" or permission in user.get("permissions", [])

    def require(self, request, permission=None):
        user = self.authenticate(request)
        if permission and not self.can(user, permission):
            raise ApiError(403, "You do not have permission to do this", "FORBIDDEN")
        return user


@web.middleware
async def envelope_middleware(request, handler):
    state = request.app["state"]
    path = request.path
    if not path.startswith("/__control/") and path != "/socket.io/":
        entry = {"method": request.method, "path": path, "query": dict(request.query),
                 "headers": {k: v for k, v in request.headers.items()
                             if k.lower() in ("authorization", "x-language", "content-type")}}
        if request.content_type == "application/json" and request.body_exists:
            try:
                entry["body"] = await request.json()
            except (ValueError, UnicodeDecodeError):
                entry["body"] = None
        if request.content_type.startswith("multipart/"):
            entry["multipart"] = True
        state.request_log.append(entry)
        del state.request_log[:-500]

        delay = _take(state.next_delays, path)
        if delay:
            await asyncio.sleep(delay["ms"] / 1000.0)
        failure = _take(state.next_failures, path)
        if failure:
            return _failure_response(failure)
    try:
        return await handler(request)
    except ApiError as e:
        return fail(e.status, e.error, e.code)


def _take(queue, path):
    for i, item in enumerate(queue):
        if not item.get("path") or path.endswith(item["path"]):
            return queue.pop(i)
    return None


def _failure_response(failure):
    status = int(failure.get("status", 500))
    if "raw" in failure:
        return web.Response(status=status, text=failure["raw"],
                            content_type=failure.get("content_type", "text/html"))
    return web.json_response(failure.get("body", {"success": False, "error": "Internal error"}),
                             status=status, dumps=_dumps)
