"""Live channels: the server-sent event streams and the team-chat socket.io server.

Other areas publish through `publish_sse(state, ...)` and `emit_socket(state, ...)`. With
--test-control, routes under /__control/ push events, drop connections, refuse the next ones,
shorten the socket's ping timing and read what clients sent.
"""
import asyncio
import json

import socketio
from aiohttp import web

from ..core import API, TOKEN_IN_QUERY, ApiError, check_any, ok, read_json, signed_in_user
from ..seed import team_chat as team_chat_seed

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

# stream key -> path, and the permissions of which a user needs one to open it
STREAMS = {
    "calls": (API + "/sse/calls", ("calls.view", "calls.view_all", "calls.view_own")),
    "email": (API + "/email/stream", ("email.view",)),
    "social": (API + "/social-accounts/messages/stream", ("social_messages.view",)),
}
_STREAM_BY_PATH = {path: (key, permissions) for key, (path, permissions) in STREAMS.items()}
KEEPALIVE_SECONDS = 15
GONE_CHECK_SECONDS = 0.2
PING_INTERVAL = 25
PING_TIMEOUT = 20


class Hub:
    """What the live channels hold: open streams, socket clients, what clients sent; and the
    socket server, whose event handlers are this object's `on_…` methods."""

    def __init__(self, state):
        self.state = state
        self.streams = []        # {"stream", "user_id", "queue"}
        self.sse_requests = []   # the headers of each stream request, for tests
        self.clients = {}        # socket sid -> {"user_id", "token"}
        self.received = []       # {"event", "data", "user_id"} of what clients emitted
        self.connects = 0        # socket connections accepted
        self.refusals = []       # "http" | "http:<status>" | "auth" | "stall" for the next connections
        self.sio = socketio.AsyncServer(async_mode="aiohttp", logger=False, engineio_logger=False,
                                        ping_interval=PING_INTERVAL, ping_timeout=PING_TIMEOUT)
        self.sio.on("connect", self.on_connect)
        self.sio.on("disconnect", self.on_disconnect)
        self.sio.on("subscribe", self.on_subscribe)
        self.sio.on("typing", self.on_typing)

    async def on_connect(self, sid, environ, auth=None):
        if self.refusals and self.refusals[0] == "auth":
            self.refusals.pop(0)
            raise socketio.exceptions.ConnectionRefusedError("Connection refused")
        token = auth.get("token") if isinstance(auth, dict) else None
        try:
            user = self.state.user_for_token(token if isinstance(token, str) else None)
        except ApiError as e:
            raise socketio.exceptions.ConnectionRefusedError(e.error)
        self.clients[sid] = {"user_id": user["id"], "token": token}
        self.connects += 1
        self.sio.enter_room(sid, f"user:{user['id']}")
        for conversation_id in conversations_of(self.state, user["id"]):
            self.sio.enter_room(sid, f"conversation:{conversation_id}")
        # Sent before the connection is confirmed, as the hosted service does.
        await self.sio.emit("ready", {"user_id": user["id"]}, to=sid)

    async def on_disconnect(self, sid):
        self.clients.pop(sid, None)

    def _record(self, sid, event, data):
        client = self.clients.get(sid)
        if client is None:
            return None
        self.received.append({"event": event, "data": data, "user_id": client["user_id"]})
        del self.received[:-1000]
        return client

    async def on_subscribe(self, sid, data=None):
        client = self._record(sid, "subscribe", data)
        conversation_id = _conversation_id(data)
        if client and conversation_id is not None and may_join(self.state, client["user_id"], conversation_id):
            self.sio.enter_room(sid, f"conversation:{conversation_id}")

    async def on_typing(self, sid, data=None):
        client = self._record(sid, "typing", data)
        conversation_id = _conversation_id(data)
        if not client or conversation_id is None or not may_join(self.state, client["user_id"], conversation_id):
            return
        user = self.state.user_by_id(client["user_id"]) or {}
        await self.sio.emit("typing", {
            "conversation_id": conversation_id,
            "user_id": client["user_id"],
            "is_typing": bool(data.get("is_typing")),
            "first_name": user.get("first_name", ""),
        }, to=f"conversation:{conversation_id}", skip_sid=sid)


def hub(state):
    return state.stores["realtime"]


def _hub(request):
    return hub(request.app["state"])


def encode_sse(event=None, data=None, raw=None):
    """One event in the event-stream format; `raw` is written exactly as given."""
    if raw is not None:
        return raw.encode("utf-8")
    lines = []
    if event:
        lines.append("event: " + event)
    text = json.dumps(data, ensure_ascii=False)
    lines.extend("data: " + line for line in text.split("\n"))
    return ("\n".join(lines) + "\n\n").encode("utf-8")


def publish_sse(state, stream=None, event=None, data=None, raw=None, user_id=None, count=1):
    """Queues an event on the open streams (one kind, or all); returns how many got it."""
    chunk = encode_sse(event, data, raw)
    reached = 0
    for entry in list(hub(state).streams):
        if stream and entry["stream"] != stream:
            continue
        if user_id is not None and entry["user_id"] != user_id:
            continue
        for _ in range(count):
            entry["queue"].put_nowait(chunk)
        reached += 1
    return reached


async def emit_socket(state, event, data=None, user_id=None, room=None):
    """Emits a socket event to one user's sockets, a room, or everybody."""
    target = room if room is not None else (f"user:{user_id}" if user_id is not None else None)
    await hub(state).sio.emit(event, data, to=target)


def _member_ids(conversation):
    members = conversation.get("member_ids")
    if members is None:
        members = [m.get("user_id", m.get("id")) if isinstance(m, dict) else m
                   for m in conversation.get("members", [])]
    return {m for m in members if isinstance(m, int)}


def _conversations(state):
    """The conversations team chat keeps (seeded on first use, shared with its endpoints)."""
    store = state.store("team_chat", team_chat_seed.store)
    if not isinstance(store, dict):
        return []
    return [c for c in store.get("conversations", []) if isinstance(c, dict)]


def conversations_of(state, user_id):
    return [c["id"] for c in _conversations(state) if user_id in _member_ids(c)]


def may_join(state, user_id, conversation_id):
    """Only members may follow a conversation; an unknown one is nobody's."""
    for c in _conversations(state):
        if c.get("id") == conversation_id:
            return user_id in _member_ids(c)
    return False


def _conversation_id(data):
    if isinstance(data, dict):
        value = data.get("conversation_id")
        if isinstance(value, int) and not isinstance(value, bool):
            return value
        if isinstance(value, str) and value.isdigit():
            return int(value)
    return None


def setup(app):
    h = Hub(app["state"])
    app["state"].stores["realtime"] = h
    app.middlewares.append(refuse_sockets)
    h.sio.attach(app)


@web.middleware
async def refuse_sockets(request, handler):
    """Refuses the next socket connections the way test control asked: an HTTP error, or a stall."""
    refusals = _hub(request).refusals
    if request.path == "/socket.io/" and refusals and (refusals[0] == "stall" or refusals[0].startswith("http")):
        how = refusals.pop(0)
        if how == "stall":
            await asyncio.sleep(60)
        status = int(how.partition(":")[2] or 503)
        return web.Response(status=status, text="Refused")
    return await handler(request)


async def event_stream(request):
    """One of the STREAMS: the token comes in the query, since event streams cannot set headers."""
    key, permissions = _STREAM_BY_PATH[request.path]
    user = signed_in_user(request, TOKEN_IN_QUERY)
    check_any(user, permissions)
    h = _hub(request)
    h.sse_requests.append({
        "stream": key,
        "query_keys": sorted(request.query.keys()),
        "accept": request.headers.get("Accept"),
        "cache_control": request.headers.get("Cache-Control"),
        "authorization": request.headers.get("Authorization"),
        "x_language": request.headers.get("X-Language"),
    })
    del h.sse_requests[:-200]
    response = web.StreamResponse(status=200, headers={
        "Content-Type": "text/event-stream", "Cache-Control": "no-cache"})
    entry = {"stream": key, "user_id": user["id"], "queue": asyncio.Queue()}
    h.streams.append(entry)
    loop = asyncio.get_running_loop()
    try:
        await response.prepare(request)
        await response.write(b": connected\n\n")
        quiet_since = loop.time()
        while True:
            try:
                item = await asyncio.wait_for(entry["queue"].get(), GONE_CHECK_SECONDS)
            except asyncio.TimeoutError:
                # aiohttp does not tell a waiting handler that its client went away.
                if request.transport is None or request.transport.is_closing():
                    break
                if loop.time() - quiet_since < KEEPALIVE_SECONDS:
                    continue
                item = b": keep-alive\n\n"
            if item is None:
                break
            await response.write(item)
            quiet_since = loop.time()
    except ConnectionResetError:
        pass
    finally:
        h.streams.remove(entry)
    return response


for _path in _STREAM_BY_PATH:
    routes.get(_path)(event_stream)


# Test control -----------------------------------------------------------------------------
async def _close_transport(sio, sid):
    """Ends a client's Engine.IO session (a "close" packet, then the WebSocket closes), without
    waiting for a client that may be gone already."""
    eio_sid = sio.manager.eio_sid_from_sid(sid, "/")
    socket = sio.eio.sockets.get(eio_sid) if eio_sid else None
    if socket is not None:
        await socket.close(wait=False)



@control_routes.post("/__control/sse-push")
async def sse_push(request):
    """{"stream", "event", "data" | "raw", "user_id", "count"}: queued on the matching streams."""
    body = await read_json(request)
    reached = publish_sse(request.app["state"], stream=body.get("stream"), event=body.get("event"),
                          data=body.get("data"), raw=body.get("raw"),
                          user_id=body.get("user_id"), count=int(body.get("count", 1)))
    return ok({"reached": reached})


@control_routes.post("/__control/sse-drop")
async def sse_drop(request):
    """{"stream"} (none: all): ends those streams from the server's side."""
    body = await read_json(request)
    dropped = 0
    for entry in list(_hub(request).streams):
        if body.get("stream") in (None, entry["stream"]):
            entry["queue"].put_nowait(None)
            dropped += 1
    return ok({"dropped": dropped})


@control_routes.post("/__control/sse-streams")
async def sse_streams(request):
    return ok([{"stream": e["stream"], "user_id": e["user_id"]} for e in _hub(request).streams])


@control_routes.post("/__control/sse-requests")
async def sse_requests(request):
    return ok(_hub(request).sse_requests)


@control_routes.post("/__control/socket-emit")
async def socket_emit(request):
    """{"event", "data", "user_id" | "room", "count"}."""
    body = await read_json(request)
    count = int(body.get("count", 1))
    for _ in range(count):
        await emit_socket(request.app["state"], body["event"], body.get("data"),
                          user_id=body.get("user_id"), room=body.get("room"))
    return ok({"emitted": count})


@control_routes.post("/__control/socket-drop")
async def socket_drop(request):
    """{"user_id" (none: all), "how": "transport" (the connection closes) | "namespace"}."""
    body = await read_json(request)
    h = _hub(request)
    user_id = body.get("user_id")
    how = body.get("how", "transport")
    dropped = 0
    for sid, client in list(h.clients.items()):
        if user_id is not None and client["user_id"] != user_id:
            continue
        if how == "namespace":
            await h.sio.disconnect(sid)
        else:
            await _close_transport(h.sio, sid)
        dropped += 1
    return ok({"dropped": dropped})


@control_routes.post("/__control/socket-clients")
async def socket_clients(request):
    h = _hub(request)
    return ok({"connects": h.connects, "pending_refusals": len(h.refusals),
               "clients": [{"sid": sid, **c} for sid, c in h.clients.items()]})


@control_routes.post("/__control/socket-received")
async def socket_received(request):
    return ok(_hub(request).received)


@control_routes.post("/__control/socket-refuse")
async def socket_refuse(request):
    """{"how": "http" | "auth" | "stall", "status" (of "http", default 503), "count"}: the next
    socket connections are refused."""
    body = await read_json(request)
    how = body.get("how", "http")
    if how == "http" and "status" in body:
        how = "http:%d" % int(body["status"])
    _hub(request).refusals.extend([how] * int(body.get("count", 1)))
    return ok()


@control_routes.post("/__control/socket-ping")
async def socket_ping(request):
    """{"interval", "timeout"} in seconds, for the next connections."""
    body = await read_json(request)
    sio = _hub(request).sio
    sio.eio.ping_interval = float(body.get("interval", PING_INTERVAL))
    sio.eio.ping_timeout = float(body.get("timeout", PING_TIMEOUT))
    return ok()


@control_routes.post("/__control/realtime-reset")
async def reset(request):
    """Ends every stream and socket and forgets what they did."""
    h = _hub(request)
    for entry in list(h.streams):
        entry["queue"].put_nowait(None)
    for sid in list(h.clients):
        await _close_transport(h.sio, sid)
    h.sse_requests.clear()
    h.received.clear()
    h.refusals.clear()
    h.connects = 0
    h.sio.eio.ping_interval = PING_INTERVAL
    h.sio.eio.ping_timeout = PING_TIMEOUT
    return ok()
