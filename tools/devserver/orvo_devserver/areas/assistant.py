"""The AI assistant: saved conversations, file uploads, the chat exchange and the change batches
it proposes. These paths lie under "/api" without the version segment. The "AI" is a stand-in
that answers by the words of the message:

- "customers": the first answer carries no reply but "needs"; the second round ("round": 2, with
  "attach" repeating the needs, else 400) answers with a table of customers;
- "add", "create" or "change": a reply with a new batch of pending changes (a new batch id each
  time);
- "report": a reply with the results of actions it ran itself;
- anything else: a reply that uses every construct of the assistant's markup and names the
  attached files.

Every turn is stored in its conversation, per user; another user's conversation is not found.
Nothing sent is ever run: a batch's execution only reports per item."""
import copy

from aiohttp import web

from ..core import ApiError, current_user, dumps, read_json, signed_in
from ..seed import assistant as seed
from .files import file_parts

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

CHAT = "/api/chat"


def assistant_store(state):
    return state.store("assistant", lambda: {"conversations": seed.conversations(), "batches": {}, "next": 1})


def _answer(**keys):
    """The assistant's success envelope: its keys at the top level, beside "success"."""
    return web.json_response({"success": True, **keys}, dumps=dumps)


def _own_conversation(store, user, uuid):
    conversation = next((c for c in store["conversations"] if c["session_uuid"] == uuid), None)
    if conversation is None or conversation["user_id"] != user["id"]:
        raise ApiError(404, "Conversation not found", "NOT_FOUND")
    return conversation


def _next_id(store, prefix):
    number = store["next"]
    store["next"] += 1
    return "%s-%04d" % (prefix, number)


def _words(text):
    cleaned = "".join(ch if ch.isalnum() else " " for ch in text.lower())
    return set(cleaned.split())


@routes.get(CHAT + "/sessions")
@signed_in
async def list_sessions(request):
    store = assistant_store(request.app["state"])
    user = current_user(request)
    return _answer(sessions=[seed.session_row(c) for c in store["conversations"] if c["user_id"] == user["id"]])


@routes.get(CHAT + "/sessions/{uuid}/messages")
@signed_in
async def session_messages(request):
    store = assistant_store(request.app["state"])
    conversation = _own_conversation(store, current_user(request), request.match_info["uuid"])
    return _answer(messages=copy.deepcopy(conversation["messages"]))


@routes.post(CHAT + "/upload")
@signed_in
async def upload(request):
    if not request.content_type.startswith("multipart/"):
        raise ApiError(400, "A file is required", "NO_FILE")
    parts = await file_parts(request, "file")
    if not parts:
        raise ApiError(400, "A file is required", "NO_FILE")
    name, kind, data = parts[0]
    name = name or "file"
    if name.lower().startswith("fail"):
        raise ApiError(400, "The file could not be read", "UNREADABLE_FILE")
    store = assistant_store(request.app["state"])
    return _answer(data={"file_id": _next_id(store, "file"), "name": name, "size": len(data),
                         "mime_type": kind or "application/octet-stream"})


def _conversation_for(store, user, uuid, first_message):
    if uuid is not None:
        return _own_conversation(store, user, str(uuid))
    conversation = {"session_uuid": "%08d-0000-4000-8000-%012d" % (user["id"], store["next"]),
                    "user_id": user["id"], "messages": [], "first_user_message": first_message,
                    "last_message_at": None}
    store["next"] += 1
    store["conversations"].insert(0, conversation)
    return conversation


def _store_turns(conversation, message, reply):
    conversation["messages"].append({"role": "user", "message": message})
    conversation["messages"].append({"role": "model", "message": reply})


def _file_names(files):
    if not isinstance(files, list):
        return []
    return [f["name"] for f in files if isinstance(f, dict) and isinstance(f.get("name"), str)]


@routes.post(CHAT + "/message")
@signed_in
async def message(request):
    body = await read_json(request)
    text = body.get("message")
    if not isinstance(text, str) or not text.strip():
        raise ApiError(400, "Message is required", "VALIDATION_ERROR")
    store = assistant_store(request.app["state"])
    user = current_user(request)
    conversation = _conversation_for(store, user, body.get("session_uuid"), text)
    words = _words(text)
    keys = {"session_uuid": conversation["session_uuid"]}
    if "customers" in words:
        if body.get("round") != 2:
            return _answer(reply=None, needs=seed.CUSTOMER_NEEDS, **keys)
        if body.get("attach") != seed.CUSTOMER_NEEDS:
            raise ApiError(400, "The second round must send back what was asked for", "BAD_ATTACH")
        reply = seed.customer_table_reply()
    elif words & {"add", "create", "change"}:
        batch_id = _next_id(store, "batch")
        items = seed.change_items()
        store["batches"][batch_id] = {"user_id": user["id"], "items": items, "state": "pending",
                                      "session_uuid": conversation["session_uuid"]}
        reply = "<p>I prepared <b>%d changes</b>. Check them and apply the ones you want.</p>" % len(items)
        keys["pending_changes"] = {"batch_id": batch_id, "items": copy.deepcopy(items)}
    elif "report" in words:
        reply = "<p>I ran the report actions for you.</p>"
        keys["action_results"] = seed.action_results()
    else:
        reply = seed.showcase_reply(_file_names(body.get("files")))
    _store_turns(conversation, text, reply)
    return _answer(reply=reply, **keys)


async def _pending_batch(request):
    """(the request's body, the still pending batch of the user that it names)."""
    body = await read_json(request)
    store = assistant_store(request.app["state"])
    batch_id = body.get("batch_id")
    batch = store["batches"].get(batch_id) if isinstance(batch_id, str) else None
    if batch is None or batch["user_id"] != current_user(request)["id"]:
        raise ApiError(404, "Batch not found", "NOT_FOUND")
    if batch["state"] != "pending":
        raise ApiError(409, "This batch was already handled", "BATCH_CLOSED")
    return body, batch


@routes.post(CHAT + "/execute-batch")
@signed_in
async def execute_batch(request):
    body, batch = await _pending_batch(request)
    selected = body.get("selected_indices")
    if not isinstance(selected, list) or not all(isinstance(i, int) for i in selected):
        raise ApiError(400, "selected_indices must be a list of integers", "VALIDATION_ERROR")
    batch["state"] = "executed"
    batch["overrides"] = body.get("params_overrides")
    results = []
    for item in batch["items"]:
        if item["index"] not in selected:
            results.append({"index": item["index"], "status": "skipped", "message": "Not selected",
                            "action": item["action"]})
        elif item["action"] == "delete_task":
            results.append({"index": item["index"], "status": "failed", "message": "Task not found",
                            "action": item["action"]})
        else:
            results.append({"index": item["index"], "status": "success", "message": "Done",
                            "action": item["action"]})
    return _answer(results=results)


@routes.post(CHAT + "/reject-batch")
@signed_in
async def reject_batch(request):
    _, batch = await _pending_batch(request)
    batch["state"] = "rejected"
    return _answer()


@control_routes.post("/__control/assistant-reset")
async def reset_assistant(request):
    """The seeded conversations again, no batches."""
    request.app["state"].stores.pop("assistant", None)
    return _answer()


@control_routes.post("/__control/assistant-batches")
async def batches(request):
    """Every batch with what was done with it: {batch id: {"state", "items", "overrides"}}."""
    return _answer(data=assistant_store(request.app["state"])["batches"])
