"""The middleware every request passes: it writes the request log that tests read (method, path,
query, the headers that matter, the JSON body and its text), applies the failures and delays that test control
queued for the next requests, and turns an `ApiError` into its failure envelope."""
import asyncio

from aiohttp import web

from .envelope import ApiError, dumps, fail
from .state import REQUEST_LOG_SIZE

_LOGGED_HEADERS = ("authorization", "x-language", "content-type")


def _logged(path):
    # Test control itself and the socket's transport are not what a test asks about.
    return not path.startswith("/__control/") and path != "/socket.io/"


@web.middleware
async def envelope_middleware(request, handler):
    state = request.app["state"]
    path = request.path
    if _logged(path):
        # The path as sent too: the decoded one cannot tell "/" from "%2F".
        entry = {"method": request.method, "path": path, "raw_path": request.rel_url.raw_path,
                 "query": dict(request.query),
                 "headers": {k: v for k, v in request.headers.items() if k.lower() in _LOGGED_HEADERS}}
        if request.content_type == "application/json" and request.body_exists:
            try:
                # The text too: the parsed body reaches a test with its keys sorted.
                entry["body_text"] = await request.text()
                entry["body"] = await request.json()
            except (ValueError, UnicodeDecodeError):
                entry["body"] = None
        if request.content_type.startswith("multipart/"):
            entry["multipart"] = True
            # Read without taking the body from the handler: parts of other sizes (other files)
            # tell apart uploads to one path.
            entry["content_length"] = request.content_length
        state.request_log.append(entry)
        del state.request_log[:-REQUEST_LOG_SIZE]

        delay = _take(state.next_delays, path, request.method) or {}
        hold = delay.get("hold", False)
        waited = (0 if hold else delay.get("ms", 0)) + state.every_delay_ms
        if delay.get("late"):
            # Handled at once, answered after the wait: a change that went through but whose
            # answer came too late for the client.
            response = await _handled(request, handler)
            await _waiting(state, hold, waited)
            return response
        if hold or waited:
            # Counted while it waits: its planted failure is taken after the wait, so a test
            # starting meanwhile waits for it (`waiting` in test control) before planting its own.
            await _waiting(state, hold, waited)
        failure = _take(state.next_failures, path)
        if failure:
            return _failure_response(failure)
    return await _handled(request, handler)


async def _handled(request, handler):
    try:
        return await handler(request)
    except ApiError as e:
        return fail(e.status, e.error, e.code)


async def _waiting(state, hold, waited):
    state.waiting += 1
    try:
        await _wait(state, hold, waited)
    finally:
        state.waiting -= 1


async def _wait(state, hold, waited):
    if hold:
        event = asyncio.Event()
        state.held.append(event)
        try:
            # Bounded, so a test that forgets to release cannot hang the stand-in.
            await asyncio.wait_for(event.wait(), timeout=60)
        except asyncio.TimeoutError:
            if event in state.held:
                state.held.remove(event)
    if waited:
        await asyncio.sleep(waited / 1000.0)


_READS = ("GET", "HEAD", "OPTIONS")


def _meant_for(wanted, method):
    # "write" stands for any method but a read: a check that holds whatever a form saves with.
    if wanted.upper() == "WRITE":
        return method.upper() not in _READS
    return wanted.upper() == method.upper()


def _take(queue, path, method=None):
    """The first queued item meant for `path` (no "path": any; else a suffix of it) and, where it
    names one, for `method` ("write": any but GET, HEAD and OPTIONS), removed."""
    for i, item in enumerate(queue):
        if item.get("method") and method and not _meant_for(item["method"], method):
            continue
        if not item.get("path") or path.endswith(item["path"]):
            return queue.pop(i)
    return None


def _failure_response(failure):
    status = int(failure.get("status", 500))
    if "raw" in failure:
        return web.Response(status=status, text=failure["raw"],
                            content_type=failure.get("content_type", "text/html"))
    return web.json_response(failure.get("body", {"success": False, "error": "Internal error"}),
                             status=status, dumps=dumps)
