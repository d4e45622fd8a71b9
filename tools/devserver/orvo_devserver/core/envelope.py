"""The answer envelope every JSON route speaks: {"success": true, "data": …, "pagination": …} or
{"success": false, "error": …, "code": …}, and the error a handler raises to answer with a failure."""
import json

from aiohttp import web

API = "/api/v1"


def ok(data=None, status=200, **extra):
    """A success envelope; `extra` keys follow "data" in the order given ("pagination", counts)."""
    body = {"success": True}
    if data is not None:
        body["data"] = data
    body.update(extra)
    return web.json_response(body, status=status, dumps=dumps)


def fail(status, error, code=None):
    body = {"success": False, "error": error}
    if code:
        body["code"] = code
    return web.json_response(body, status=status, dumps=dumps)


def dumps(value):
    """JSON as the service writes it: non-ASCII text as is, not escaped."""
    return json.dumps(value, ensure_ascii=False)


class ApiError(Exception):
    """Raised by handlers and helpers; the middleware turns it into a failure envelope."""

    def __init__(self, status, error, code=None):
        super().__init__(error)
        self.status = status
        self.error = error
        self.code = code


async def read_json(request):
    """The request's JSON object; {} without a body, 400 for broken JSON or JSON that is not an
    object (the stand-in keeps what it is sent as data and never runs it)."""
    # body_exists, not can_read_body: the middleware may already have read (and cached) it.
    if not request.body_exists:
        return {}
    try:
        body = await request.json()
    except (ValueError, UnicodeDecodeError):
        raise ApiError(400, "Invalid JSON body", "BAD_REQUEST")
    if not isinstance(body, dict):
        raise ApiError(400, "Invalid JSON body", "BAD_REQUEST")
    return body
