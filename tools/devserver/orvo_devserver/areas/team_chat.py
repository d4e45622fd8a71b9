"""Team chat: the user's conversations, the team, the messages of a conversation by pages of 50,
read marks, and writing: new messages, edits, deletions, reactions, new conversations.

Every route needs "team_chat.view"; a conversation's routes also need its membership (403). Writes
tell the conversation's room on the socket ("message:new" carries the message under "message");
a new conversation is told to its members' own rooms only, since nobody follows its room yet.
Messages are stored as they are sent and never interpreted.
"""
import datetime

from aiohttp import web

from ..core import API, ApiError, current_user, ok, read_json, requires
from ..seed import team_chat as seed
from .contacts import contacts_store
from .contacts import matching as contacts_matching
from .files import uploads_store
from .realtime import emit_socket

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

PAGE = 50
RIGHT = "team_chat.view"
CONTACT_KEYS = ("id", "contact_type", "first_name", "last_name", "email", "phone", "mobile", "contact_company_name")
ATTACHMENT_KEYS = ("kind", "url", "name", "original_name", "mime_type", "size")


def chat_store(state):
    """{"conversations", "messages", "read_marks", "presence", "next_message_id",
    "next_conversation_id"} (seed/team_chat.py)."""
    return state.store("team_chat", seed.store)


def setup(app):
    # Made now, so the first socket finds the conversations it may follow.
    chat_store(app["state"])
    uploads_store(app["state"]).update(seed.files())


def _now():
    return datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%S.%fZ")[:-4] + "Z"


def _name(user):
    return ("%s %s" % (user.get("first_name") or "", user.get("last_name") or "")).strip()


def _row(rows, request, what):
    """The row of `rows` whose id the path names."""
    wanted = request.match_info["id"]
    for row in rows:
        if str(row["id"]) == wanted:
            return row
    raise ApiError(404, what + " not found", "NOT_FOUND")


def _check_member(request, conversation):
    if current_user(request)["id"] not in conversation["member_ids"]:
        raise ApiError(403, "You are not a member of this conversation", "NOT_A_MEMBER")


def _member_conversation(request):
    """The conversation of the path, when the signed-in user is one of its members."""
    store = chat_store(request.app["state"])
    conversation = _row(store["conversations"], request, "Conversation")
    _check_member(request, conversation)
    return store, conversation


def _member_message(request):
    """The message of the path, when the signed-in user is a member of its conversation."""
    store = chat_store(request.app["state"])
    message = _row(store["messages"], request, "Message")
    _check_member(request, next(c for c in store["conversations"] if c["id"] == message["conversation_id"]))
    return store, message


def _messages_of(store, conversation_id):
    return [m for m in store["messages"] if m["conversation_id"] == conversation_id]


def message_out(state, message):
    """A message as the service sends one: with its sender's names."""
    sender = state.user_by_id(message["sender_id"]) or {}
    return {**message, "first_name": sender.get("first_name", ""), "last_name": sender.get("last_name", "")}


def unread_count(store, conversation, user_id):
    mark = store["read_marks"].get(conversation["id"], {}).get(user_id, 0)
    return sum(1 for m in _messages_of(store, conversation["id"])
               if m["id"] > mark and m["sender_id"] != user_id and not m["is_deleted"])


def unread_total(state, user_id):
    """What the unread counter shows: the user's unread messages over all their conversations."""
    store = chat_store(state)
    return sum(unread_count(store, c, user_id) for c in store["conversations"] if user_id in c["member_ids"])


def _preview(message):
    if message["body"]:
        return message["body"]
    for attachment in message["attachments"]:
        return "📎 " + (attachment.get("name") or "file")
    for share in message["shares"]:
        return "👤 " + (share.get("snapshot_name") or "")
    return ""


def conversation_out(state, conversation, user_id):
    """A conversation as its member `user_id` sees it."""
    store = chat_store(state)
    members = []
    for uid in conversation["member_ids"]:
        user = state.user_by_id(uid) or {}
        members.append({"user_id": uid, "first_name": user.get("first_name", ""),
                        "last_name": user.get("last_name", ""), "role": conversation["roles"].get(uid, "member")})
    shown = [m for m in _messages_of(store, conversation["id"]) if not m["is_deleted"]]
    last = shown[-1] if shown else None
    out = {
        "id": conversation["id"],
        "type": conversation["type"],
        "name": conversation["name"],
        "display_name": conversation["name"],
        "members": members,
        "my_role": conversation["roles"].get(user_id, "member"),
        "is_pinned": user_id in conversation["pinned_by"],
        "is_muted": user_id in conversation["muted_by"],
        "unread_count": unread_count(store, conversation, user_id),
        "last_message_preview": _preview(last) if last else None,
        "last_message_at": last["created_at"] if last else None,
        "created_at": conversation["created_at"],
    }
    if conversation["type"] == "dm":
        peer = next((uid for uid in conversation["member_ids"] if uid != user_id), user_id)
        out["display_name"] = _name(state.user_by_id(peer) or {}) or None
        out["peer_user_id"] = peer
        out["peer_presence"] = store["presence"].get(peer, "offline")
    return out


@routes.get(API + "/team-chat/conversations")
@requires(RIGHT)
async def list_conversations(request):
    state = request.app["state"]
    user_id = current_user(request)["id"]
    mine = [conversation_out(state, c, user_id) for c in chat_store(state)["conversations"] if user_id in c["member_ids"]]
    # Pinned first, then the latest talk first.
    mine.sort(key=lambda c: c["last_message_at"] or c["created_at"], reverse=True)
    mine.sort(key=lambda c: not c["is_pinned"])
    return ok(mine)


@routes.get(API + "/team-chat/users")
@requires(RIGHT)
async def list_users(request):
    state = request.app["state"]
    presence = chat_store(state)["presence"]
    me = current_user(request)["id"]
    rows = []
    for uid in seed.TEAM:
        user = state.user_by_id(uid)
        if user is None or uid == me:
            continue
        rows.append({"id": uid, "first_name": user.get("first_name", ""), "last_name": user.get("last_name", ""),
                     "email": user.get("email"), "user_role": seed.TITLES.get(uid, ""),
                     "presence_status": presence.get(uid, "offline")})
    return ok(rows)


def _int_or_none(value):
    if isinstance(value, bool):
        return None
    if isinstance(value, int):
        return value
    if isinstance(value, str) and value.strip().lstrip("-").isdigit():
        return int(value)
    return None


@routes.get(API + "/team-chat/conversations/{id}/messages")
@requires(RIGHT)
async def list_messages(request):
    """The newest 50 messages, oldest first; with "before_id", the 50 just before that message."""
    store, conversation = _member_conversation(request)
    rows = _messages_of(store, conversation["id"])
    if "before_id" in request.query:
        before = _int_or_none(request.query["before_id"])
        if before is None:
            raise ApiError(400, "before_id must be a message id", "BAD_REQUEST")
        rows = [m for m in rows if m["id"] < before]
    state = request.app["state"]
    return ok([message_out(state, m) for m in rows[-PAGE:]])


@routes.post(API + "/team-chat/conversations/{id}/read")
@requires(RIGHT)
async def mark_read(request):
    store, conversation = _member_conversation(request)
    body = await read_json(request)
    up_to = _int_or_none(body.get("up_to_message_id"))
    if up_to is None:
        raise ApiError(400, "up_to_message_id must be a message id", "BAD_REQUEST")
    user_id = current_user(request)["id"]
    marks = store["read_marks"].setdefault(conversation["id"], {})
    marks[user_id] = max(marks.get(user_id, 0), up_to)
    await emit_socket(request.app["state"], "message:read",
                      {"conversation_id": conversation["id"], "user_id": user_id, "up_to_message_id": marks[user_id]},
                      room="conversation:%d" % conversation["id"])
    return ok()


def _attachments(value):
    if value is None:
        return []
    if not isinstance(value, list) or not all(isinstance(a, dict) for a in value):
        raise ApiError(400, "attachments must be a list of files", "BAD_REQUEST")
    kept = []
    for a in value:
        entry = {k: a[k] for k in ATTACHMENT_KEYS if k in a}
        if "kind" not in entry:
            mime = str(a.get("mime_type") or "")
            entry["kind"] = next((k for k in ("image", "video", "audio") if mime.startswith(k + "/")), "file")
        kept.append(entry)
    return kept


def _shares(state, value):
    """Snapshots of the contacts named by id, as they are now."""
    if value is None:
        return []
    if not isinstance(value, list):
        raise ApiError(400, "contact_ids must be a list of ids", "BAD_REQUEST")
    by_id = {c["id"]: c for c in contacts_store(state)}
    shares = []
    for raw in value:
        contact = by_id.get(_int_or_none(raw))
        if contact is None:
            raise ApiError(400, "Unknown contact", "BAD_REQUEST")
        first, last = contact.get("first_name") or "", contact.get("last_name") or ""
        shares.append({"contact_id": contact["id"], "first_name": first, "last_name": last,
                       "snapshot_name": ("%s %s" % (first, last)).strip(),
                       "snapshot_contact_type": contact.get("contact_type") or "",
                       "snapshot_company": contact.get("contact_company_name") or "",
                       "snapshot_phone": contact.get("phone") or contact.get("mobile") or "",
                       "snapshot_email": contact.get("email") or ""})
    return shares


@routes.post(API + "/team-chat/conversations/{id}/messages")
@requires(RIGHT)
async def send_message(request):
    store, conversation = _member_conversation(request)
    state = request.app["state"]
    body = await read_json(request)
    text = body.get("body", "")
    if not isinstance(text, str):
        raise ApiError(400, "body must be text", "BAD_REQUEST")
    reply_to = body.get("reply_to_id")
    if reply_to is not None:
        reply_to = _int_or_none(reply_to)
        if not any(m["id"] == reply_to for m in _messages_of(store, conversation["id"])):
            raise ApiError(400, "The answered message is not in this conversation", "BAD_REQUEST")
    attachments = _attachments(body.get("attachments"))
    shares = _shares(state, body.get("contact_ids"))
    if not text.strip() and not attachments and not shares:
        raise ApiError(400, "Message is empty", "EMPTY_MESSAGE")
    user_id = current_user(request)["id"]
    message = {"id": store["next_message_id"], "conversation_id": conversation["id"], "sender_id": user_id,
               "body": text, "created_at": _now(), "is_edited": False, "is_deleted": False,
               "reply_to_id": reply_to, "attachments": attachments, "shares": shares, "reactions": []}
    store["next_message_id"] += 1
    store["messages"].append(message)
    # The sender has read their own conversation up to here.
    store["read_marks"].setdefault(conversation["id"], {})[user_id] = message["id"]
    out = message_out(state, message)
    await emit_socket(state, "message:new", {"conversation_id": conversation["id"], "message": out},
                      room="conversation:%d" % conversation["id"])
    return ok(out, status=201)


def _own_message(request, message):
    if message["sender_id"] != current_user(request)["id"]:
        raise ApiError(403, "Only the sender may change a message", "FORBIDDEN")
    if message["is_deleted"]:
        raise ApiError(400, "The message was deleted", "DELETED")


@routes.put(API + "/team-chat/messages/{id}")
@requires(RIGHT)
async def edit_message(request):
    store, message = _member_message(request)
    _own_message(request, message)
    body = await read_json(request)
    text = body.get("body")
    if not isinstance(text, str):
        raise ApiError(400, "body must be text", "BAD_REQUEST")
    message["body"] = text
    message["is_edited"] = True
    state = request.app["state"]
    out = message_out(state, message)
    await emit_socket(state, "message:edited", {"conversation_id": message["conversation_id"], "message": out},
                      room="conversation:%d" % message["conversation_id"])
    return ok(out)


@routes.delete(API + "/team-chat/messages/{id}")
@requires(RIGHT)
async def delete_message(request):
    store, message = _member_message(request)
    _own_message(request, message)
    message.update(is_deleted=True, body="", attachments=[], shares=[], reactions=[])
    await emit_socket(request.app["state"], "message:deleted",
                      {"conversation_id": message["conversation_id"], "message_id": message["id"]},
                      room="conversation:%d" % message["conversation_id"])
    return ok()


@routes.post(API + "/team-chat/messages/{id}/react")
@requires(RIGHT)
async def react(request):
    """Toggles the user's reaction with that emoji."""
    store, message = _member_message(request)
    if message["is_deleted"]:
        raise ApiError(400, "The message was deleted", "DELETED")
    body = await read_json(request)
    emoji = body.get("emoji")
    if not isinstance(emoji, str) or not emoji or len(emoji) > 16:
        raise ApiError(400, "emoji must be one emoji", "BAD_REQUEST")
    user_id = current_user(request)["id"]
    mine = [r for r in message["reactions"] if r["emoji"] == emoji and r["user_id"] == user_id]
    if mine:
        message["reactions"] = [r for r in message["reactions"] if r not in mine]
    else:
        message["reactions"].append({"emoji": emoji, "user_id": user_id})
    await emit_socket(request.app["state"], "message:reaction",
                      {"conversation_id": message["conversation_id"], "message_id": message["id"],
                       "reactions": message["reactions"]},
                      room="conversation:%d" % message["conversation_id"])
    return ok({"reactions": message["reactions"]})


def _team_ids(raw_ids, leave_out):
    """The colleagues named by `raw_ids`, each once and in order, without those of `leave_out`;
    an id outside the team is refused."""
    ids = []
    for raw in raw_ids:
        uid = _int_or_none(raw)
        if uid not in seed.TEAM:
            raise ApiError(400, "Unknown user", "BAD_REQUEST")
        if uid not in leave_out and uid not in ids:
            ids.append(uid)
    return ids


@routes.post(API + "/team-chat/conversations")
@requires(RIGHT)
async def create_conversation(request):
    """{"type": "dm", "user_ids": [id]} opens the direct conversation with that colleague (the
    existing one when there is one); {"type": "group", "name", "user_ids"} makes a group that the
    creator owns."""
    state = request.app["state"]
    store = chat_store(state)
    body = await read_json(request)
    me = current_user(request)["id"]
    kind = body.get("type")
    raw_ids = body.get("user_ids")
    if kind not in ("dm", "group") or not isinstance(raw_ids, list):
        raise ApiError(400, "type must be dm or group, with user_ids", "BAD_REQUEST")
    ids = _team_ids(raw_ids, [me])
    if kind == "dm":
        if len(ids) != 1:
            raise ApiError(400, "A direct conversation is with one colleague", "BAD_REQUEST")
        for c in store["conversations"]:
            if c["type"] == "dm" and sorted(c["member_ids"]) == sorted([me, ids[0]]):
                return ok(conversation_out(state, c, me))
        name = None
    else:
        if not ids:
            raise ApiError(400, "A group needs at least one colleague", "BAD_REQUEST")
        name = body.get("name")
        if name is not None and not isinstance(name, str):
            raise ApiError(400, "name must be text", "BAD_REQUEST")
        name = (name or "").strip() or None
    members = [me] + ids
    conversation = {"id": store["next_conversation_id"], "type": kind, "name": name, "member_ids": members,
                    "roles": {uid: ("owner" if uid == me and kind == "group" else "member") for uid in members},
                    "pinned_by": [], "muted_by": [], "created_at": _now()}
    store["next_conversation_id"] += 1
    store["conversations"].append(conversation)
    store["read_marks"][conversation["id"]] = {}
    for uid in members:
        await emit_socket(state, "conversation:created",
                          {"conversation_id": conversation["id"], "conversation": conversation_out(state, conversation, uid)},
                          user_id=uid)
    return ok(conversation_out(state, conversation, me), status=201)


@routes.put(API + "/team-chat/conversations/{id}")
@requires(RIGHT)
async def update_conversation(request):
    """{"is_pinned": flag} or {"is_muted": flag}: how the conversation stands for this member."""
    store, conversation = _member_conversation(request)
    body = await read_json(request)
    user_id = current_user(request)["id"]
    changed = False
    for key, holders in (("is_pinned", "pinned_by"), ("is_muted", "muted_by")):
        if key not in body:
            continue
        flag = body[key]
        if not isinstance(flag, bool):
            raise ApiError(400, key + " must be true or false", "BAD_REQUEST")
        kept = [uid for uid in conversation[holders] if uid != user_id]
        conversation[holders] = kept + ([user_id] if flag else [])
        changed = True
    if not changed:
        raise ApiError(400, "Nothing to change", "BAD_REQUEST")
    state = request.app["state"]
    await emit_socket(state, "conversation:updated", {"conversation_id": conversation["id"]}, user_id=user_id)
    return ok(conversation_out(state, conversation, user_id))


def _manager_conversation(request):
    """The conversation of the path, when the signed-in user may manage its members."""
    store, conversation = _member_conversation(request)
    if conversation["type"] == "dm":
        raise ApiError(400, "A direct conversation has no members to manage", "BAD_REQUEST")
    if conversation["roles"].get(current_user(request)["id"]) not in ("admin", "owner"):
        raise ApiError(403, "Only the group's admins may change its members", "FORBIDDEN")
    return store, conversation


@routes.post(API + "/team-chat/conversations/{id}/members")
@requires(RIGHT)
async def add_members(request):
    store, conversation = _manager_conversation(request)
    body = await read_json(request)
    raw_ids = body.get("user_ids")
    if not isinstance(raw_ids, list) or not raw_ids:
        raise ApiError(400, "user_ids must list colleagues", "BAD_REQUEST")
    added = _team_ids(raw_ids, conversation["member_ids"])
    state = request.app["state"]
    for uid in added:
        conversation["member_ids"].append(uid)
        conversation["roles"][uid] = "member"
        await emit_socket(state, "conversation:created",
                          {"conversation_id": conversation["id"], "conversation": conversation_out(state, conversation, uid)},
                          user_id=uid)
    await emit_socket(state, "conversation:updated", {"conversation_id": conversation["id"]},
                      room="conversation:%d" % conversation["id"])
    return ok(conversation_out(state, conversation, current_user(request)["id"]))


async def _drop_member(state, conversation, user_id):
    conversation["member_ids"] = [uid for uid in conversation["member_ids"] if uid != user_id]
    conversation["roles"].pop(user_id, None)
    for holders in ("pinned_by", "muted_by"):
        conversation[holders] = [uid for uid in conversation[holders] if uid != user_id]
    await emit_socket(state, "conversation:left", {"conversation_id": conversation["id"]}, user_id=user_id)
    await emit_socket(state, "member:left", {"conversation_id": conversation["id"], "user_id": user_id},
                      room="conversation:%d" % conversation["id"])


@routes.delete(API + "/team-chat/conversations/{id}/members/{user_id}")
@requires(RIGHT)
async def remove_member(request):
    store, conversation = _manager_conversation(request)
    uid = _int_or_none(request.match_info["user_id"])
    if uid not in conversation["member_ids"]:
        raise ApiError(404, "Not a member of this conversation", "NOT_FOUND")
    await _drop_member(request.app["state"], conversation, uid)
    return ok()


@routes.delete(API + "/team-chat/conversations/{id}")
@requires(RIGHT)
async def leave_conversation(request):
    """The signed-in user leaves the conversation; the others stay in it."""
    store, conversation = _member_conversation(request)
    await _drop_member(request.app["state"], conversation, current_user(request)["id"])
    return ok()


CONTACT_TYPES = ("customer", "lead")
CONTACT_LIMIT = 200


@routes.get(API + "/team-chat/contacts")
@requires(RIGHT)
async def share_contacts(request):
    """The company's contacts to share in a message: "contact_type", "search" over the names,
    phones, e-mail and company, at most "limit" (200) rows."""
    query = request.query
    kind = query.get("contact_type", "")
    if kind and kind not in CONTACT_TYPES:
        raise ApiError(400, "contact_type must be customer or lead", "BAD_REQUEST")
    limit = _int_or_none(query.get("limit", str(CONTACT_LIMIT)))
    if limit is None or limit < 1:
        raise ApiError(400, "limit must be a positive number", "BAD_REQUEST")
    wanted = {"search": query.get("search", "").strip()}
    if kind:
        wanted["contact_type"] = kind
    rows = [r for r in contacts_matching(request.app["state"], wanted) if isinstance(r, dict)]
    return ok([{k: r.get(k) for k in CONTACT_KEYS} for r in rows[:min(limit, CONTACT_LIMIT)]])


# Test control -----------------------------------------------------------------------------
@control_routes.post("/__control/team-chat-reset")
async def reset(request):
    """Team chat back to its seed: conversations, messages, read marks and presence."""
    request.app["state"].stores["team_chat"] = seed.store()
    return ok()
