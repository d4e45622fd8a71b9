"""Live channels: the server-sent event streams and the team-chat socket.io server.

Other modules publish through `publish_sse(state, ...)` and `emit_socket(state, ...)`. With
--test-control, routes under /__control/ push events, drop connections, refuse the next ones,
shorten the socket's ping timing and read what clients sent.
"""
import asyncio
import json

import socketio
from aiohttp import web

from .core import API, ApiError, ok, read_json

# stream key -> path, and the permissions of which a user needs one to open it
STREAMS = {
    "calls": (API + "/sse/calls", ("calls.view", "calls.view_all", "calls.view_own")),
    "email": (API + "/email/stream", ("email.view",)),
    "social": (API + "/social-accounts/messages/stream", ("social_messages.view",)),
}
KEEPALIVE_SECONDS = 15
GONE_CHECK_SECONDS = 0.2
PING_INTERVAL = 25
PING_TIMEOUT = 20


class Hub:
    """What the live channels hold: open streams, socket clients, what clients sent."""

    def __init__(self, state):
        self.state = state
        self.streams = []        # {"stream", "user_id", "queue"}
        self.sse_requests = []   # the headers of each stream request, for tests
        self.clients = {}        # socket sid -> {"user_id", "token"}
        self.received = []       # {"event", "data", "user_id"} of what clients emitted
        self.connects = 0        # socket connections accepted
        self.refusals = []       # "http" | "auth" | "stall" for the next socket connections
        self.sio = socketio.AsyncServer(async_mode="aiohttp", logger=False, engineio_logger=False,
                                        ping_interval=PING_INTERVAL, ping_timeout=PING_TIMEOUT)


def hub(state):
    return state.stores["realtime"]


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
    store = state.stores.get("team_chat")
    if not isinstance(store, dict):
        return []
    return [c for c in store.get("conversations", []) if isinstance(c, dict)]


def conversations_of(state, user_id):
    return [c["id"] for c in _conversations(state) if user_id in _member_ids(c)]


def may_join(state, user_id, conversation_id):
    """Members may follow a conversation; one the stand-in holds no data for is open to all."""
    for c in _conversations(state):
        if c.get("id") == conversation_id:
            return user_id in _member_ids(c)
    return True


def _conversation_id(data):
    if isinstance(data, dict):
        value = data.get("conversation_id")
        if isinstance(value, int) and not isinstance(value, bool):
            return value
        if isinstance(value, str) and value.isdigit():
            return int(value)
    return None


def setup(app, state):
    h = Hub(state)
    state.stores["realtime"] = h
    sio = h.sio

    # Event streams ------------------------------------------------------------------------
    def stream_handler(key, permissions):
        async def handler(request):
            user = state.authenticate_query(request)
            if not any(state.can(user, p) for p in permissions):
                raise ApiError(403, "You do not have permission to do this", "FORBIDDEN")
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
        return handler

    for key, (path, permissions) in STREAMS.items():
        app.router.add_get(path, stream_handler(key, permissions))

    # Team-chat socket ---------------------------------------------------------------------
    @sio.event
    async def connect(sid, environ, auth=None):
        if h.refusals and h.refusals[0] == "auth":
            h.refusals.pop(0)
            raise socketio.exceptions.ConnectionRefusedError("Connection refused")
        token = auth.get("token") if isinstance(auth, dict) else None
        try:
            user = state.user_for_token(token if isinstance(token, str) else None)
        except ApiError as e:
            raise socketio.exceptions.ConnectionRefusedError(e.error)
        h.clients[sid] = {"user_id": user["id"], "token": token}
        h.connects += 1
        sio.enter_room(sid, f"user:{user['id']}")
        for conversation_id in conversations_of(state, user["id"]):
            sio.enter_room(sid, f"conversation:{conversation_id}")
        # Sent before the connection is confirmed, as the hosted service does.
        await sio.emit("ready", {"user_id": user["id"]}, to=sid)

    @sio.event
    async def disconnect(sid):
        h.clients.pop(sid, None)

    def record(sid, event, data):
        client = h.clients.get(sid)
        if client is None:
            return None
        h.received.append({"event": event, "data": data, "user_id": client["user_id"]})
        del h.received[:-1000]
        return client

    @sio.on("subscribe")
    async def subscribe(sid, data=None):
        client = record(sid, "subscribe", data)
        conversation_id = _conversation_id(data)
        if client and conversation_id is not None and may_join(state, client["user_id"], conversation_id):
            sio.enter_room(sid, f"conversation:{conversation_id}")

    @sio.on("typing")
    async def typing(sid, data=None):
        client = record(sid, "typing", data)
        conversation_id = _conversation_id(data)
        if not client or conversation_id is None or not may_join(state, client["user_id"], conversation_id):
            return
        user = state.user_by_id(client["user_id"]) or {}
        await sio.emit("typing", {
            "conversation_id": conversation_id,
            "user_id": client["user_id"],
            "is_typing": bool(data.get("is_typing")),
            "first_name": user.get("first_name", ""),
        }, to=f"conversation:{conversation_id}", skip_sid=sid)

    @web.middleware
    async def refuse_sockets(request, handler):
        if request.path == "/socket.io/" and h.refusals and h.refusals[0] in ("http", "stall"):
            how = h.refusals.pop(0)
            if how == "stall":
                await asyncio.sleep(60)
            return web.Response(status=503, text="Service Unavailable")
        return await handler(request)

    app.middlewares.append(refuse_sockets)
    sio.attach(app)

    if state.test_control:
        _control_routes(app, state, h)


async def _close_transport(sio, sid):
    """Ends a client's Engine.IO session (a "close" packet, then the WebSocket closes), without
    waiting for a client that may be gone already."""
    eio_sid = sio.manager.eio_sid_from_sid(sid, "/")
    socket = sio.eio.sockets.get(eio_sid) if eio_sid else None
    if socket is not None:
        await socket.close(wait=False)


def _control_routes(app, state, h):
    sio = h.sio

    async def sse_push(request):
        body = await read_json(request)
        reached = publish_sse(state, stream=body.get("stream"), event=body.get("event"),
                              data=body.get("data"), raw=body.get("raw"),
                              user_id=body.get("user_id"), count=int(body.get("count", 1)))
        return ok({"reached": reached})

    async def sse_drop(request):
        body = await read_json(request)
        dropped = 0
        for entry in list(h.streams):
            if body.get("stream") in (None, entry["stream"]):
                entry["queue"].put_nowait(None)
                dropped += 1
        return ok({"dropped": dropped})

    async def sse_streams(request):
        return ok([{"stream": e["stream"], "user_id": e["user_id"]} for e in h.streams])

    async def sse_requests(request):
        return ok(h.sse_requests)

    async def socket_emit(request):
        body = await read_json(request)
        count = int(body.get("count", 1))
        for _ in range(count):
            await emit_socket(state, body["event"], body.get("data"),
                              user_id=body.get("user_id"), room=body.get("room"))
        return ok({"emitted": count})

    async def socket_drop(request):
        body = await read_json(request)
        user_id = body.get("user_id")
        how = body.get("how", "transport")
        dropped = 0
        for sid, client in list(h.clients.items()):
            if user_id is not None and client["user_id"] != user_id:
                continue
            if how == "namespace":
                await sio.disconnect(sid)
            else:
                await _close_transport(sio, sid)
            dropped += 1
        return ok({"dropped": dropped})

    async def socket_clients(request):
        return ok({"connects": h.connects, "pending_refusals": len(h.refusals),
                   "clients": [{"sid": sid, **c} for sid, c in h.clients.items()]})

    async def socket_received(request):
        return ok(h.received)

    async def socket_refuse(request):
        body = await read_json(request)
        h.refusals.extend([body.get("how", "http")] * int(body.get("count", 1)))
        return ok()

    async def socket_ping(request):
        body = await read_json(request)
        sio.eio.ping_interval = float(body.get("interval", PING_INTERVAL))
        sio.eio.ping_timeout = float(body.get("timeout", PING_TIMEOUT))
        return ok()

    async def reset(request):
        for entry in list(h.streams):
            entry["queue"].put_nowait(None)
        for sid in list(h.clients):
            await _close_transport(sio, sid)
        h.sse_requests.clear()
        h.received.clear()
        h.refusals.clear()
        h.connects = 0
        sio.eio.ping_interval = PING_INTERVAL
        sio.eio.ping_timeout = PING_TIMEOUT
        return ok()

    for name, handler in (("sse-push", sse_push), ("sse-drop", sse_drop),
                          ("sse-streams", sse_streams), ("sse-requests", sse_requests),
                          ("socket-emit", socket_emit), ("socket-drop", socket_drop),
                          ("socket-clients", socket_clients), ("socket-received", socket_received),
                          ("socket-refuse", socket_refuse), ("socket-ping", socket_ping),
                          ("realtime-reset", reset)):
        app.router.add_post("/__control/" + name, handler)
