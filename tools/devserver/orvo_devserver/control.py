"""Test control, enabled only with --test-control: expire tokens, fail or delay the next
requests, read what the server was sent, reset."""
import time

from .core import ok, read_json


def setup(app, state):
    if not state.test_control:
        return

    async def expire_token(request):
        body = await read_json(request)
        token = body.get("token")
        now = time.time() - 1
        for t, entry in state.access_tokens.items():
            if token in (None, t):
                entry["expires_at"] = now
        return ok()

    async def fail_next(request):
        body = await read_json(request)
        for _ in range(int(body.get("count", 1))):
            state.next_failures.append(dict(body))
        return ok()

    async def delay_next(request):
        body = await read_json(request)
        for _ in range(int(body.get("count", 1))):
            state.next_delays.append({"ms": int(body.get("ms", 1000)), "path": body.get("path")})
        return ok()

    async def requests(request):
        return ok(state.request_log)

    async def clear_requests(request):
        state.request_log.clear()
        return ok()

    async def set_token_ttl(request):
        body = await read_json(request)
        state.token_ttl = float(body.get("seconds", 3600))
        return ok()

    app.router.add_post("/__control/expire-token", expire_token)
    app.router.add_post("/__control/fail-next", fail_next)
    app.router.add_post("/__control/delay-next", delay_next)
    app.router.add_post("/__control/requests", requests)
    app.router.add_post("/__control/clear-requests", clear_requests)
    app.router.add_post("/__control/token-ttl", set_token_ttl)
