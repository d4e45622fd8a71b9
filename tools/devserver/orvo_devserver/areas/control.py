"""Test control, served only with --test-control: expire tokens, fail, delay or hold the next requests
(or delay every request), read and clear the request log, change the token lifetime. Areas add their own
switches beside their routes (`control_routes`)."""
import time

from aiohttp import web

from ..core import ok, read_json

control_routes = web.RouteTableDef()


@control_routes.post("/__control/expire-token")
async def expire_token(request):
    """{"token": t} expires that access token; no token: all of them."""
    body = await read_json(request)
    token = body.get("token")
    now = time.time() - 1
    for t, entry in request.app["state"].access_tokens.items():
        if token in (None, t):
            entry["expires_at"] = now
    return ok()


@control_routes.post("/__control/fail-next")
async def fail_next(request):
    """{"status", "body" | "raw" (+ "content_type"), "path" (a suffix), "count"}."""
    body = await read_json(request)
    for _ in range(int(body.get("count", 1))):
        request.app["state"].next_failures.append(dict(body))
    return ok()


@control_routes.post("/__control/delay-next")
async def delay_next(request):
    """{"ms", "path" (a suffix), "method" ("write": any but a read), "count"}; "hold": true keeps
    the request waiting until `release` instead, so a test can act while it is surely on its way;
    "late": true handles the request at once and holds back only its answer (a change that went
    through, answered late)."""
    body = await read_json(request)
    for _ in range(int(body.get("count", 1))):
        request.app["state"].next_delays.append({"ms": int(body.get("ms", 1000)), "path": body.get("path"),
                                                 "method": body.get("method"), "hold": bool(body.get("hold")),
                                                 "late": bool(body.get("late"))})
    return ok()


@control_routes.post("/__control/release")
async def release(request):
    """Answers every held request now; the number released. {"drop_queued": true} also drops the
    delays and holds no request has taken yet (a check that planted one for a save never sent)."""
    body = await read_json(request)
    state = request.app["state"]
    if body.get("drop_queued"):
        state.next_delays.clear()
    held = list(state.held)
    state.held.clear()
    for event in held:
        event.set()
    return ok({"released": len(held)})


@control_routes.post("/__control/delay-every")
async def delay_every(request):
    """{"ms"}: every request from now on is answered after that wait (0: at once again)."""
    body = await read_json(request)
    request.app["state"].every_delay_ms = max(0, int(body.get("ms", 0)))
    return ok()


@control_routes.post("/__control/queued")
async def queued(request):
    """How many planted failures and delays the next requests have still to take, and how many
    requests are held or waiting out a delay now."""
    state = request.app["state"]
    return ok({"failures": len(state.next_failures), "delays": len(state.next_delays), "held": len(state.held),
               "waiting": state.waiting})


@control_routes.post("/__control/requests")
async def requests(request):
    """The request log, oldest first."""
    return ok(request.app["state"].request_log)


@control_routes.post("/__control/clear-requests")
async def clear_requests(request):
    request.app["state"].request_log.clear()
    return ok()


@control_routes.post("/__control/token-ttl")
async def set_token_ttl(request):
    """{"seconds"}: the lifetime of access tokens issued from now on."""
    body = await read_json(request)
    request.app["state"].token_ttl = float(body.get("seconds", 3600))
    return ok()
