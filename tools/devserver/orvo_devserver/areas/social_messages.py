"""Social-network messages: those exchanged with one contact through the company's channel
accounts, as the customer page's timeline reads them, and the inbox of every conversation."""
import datetime

from aiohttp import web

from ..core import API, ApiError, as_text, check_any, ok, read_json, requires, signed_in_user
from ..seed import communications as seed
from ..seed import social_messages as inbox_seed
from ..seed.notifications import local_iso
from .contacts import contacts_store
from .realtime import publish_sse

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()


def messages_by_contact_store(state):
    """{contact id: [message, ...]}."""
    return state.store("social_messages_by_contact", seed.social_messages)


@routes.get(API + "/social-accounts/messages/by-contact/{id}")
async def messages_by_contact(request):
    check_any(signed_in_user(request), ("social_messages.view", "customers.view", "contacts.view"))
    try:
        contact_id = int(request.match_info["id"])
    except ValueError:
        raise ApiError(400, "Invalid contact id", "BAD_REQUEST")
    return ok(list(messages_by_contact_store(request.app["state"]).get(contact_id, [])))


# The inbox ----------------------------------------------------------------------------------
# Conversations with the customers who write to the company's channel accounts, one
# conversation's messages (reading them marks them read), replies (stored as outbound messages;
# nothing reaches a platform), and linking a conversation to a contact. "new_message" goes out on
# the "social" event stream. Test control delivers an inbound message ("social-inbound"), moves a
# reply on to "delivered" or "read" ("social-status") and brings the seed back ("social-reset").
VIEW = "social_messages.view"
SEARCH_LIMIT = 20


def inbox_store(state):
    return state.store("social_inbox", inbox_seed.store)


def _now():
    return local_iso(datetime.datetime.now().replace(microsecond=0))


def _conversation(store, conversation_id):
    for conversation in store["conversations"]:
        if conversation["conversation_id"] == conversation_id:
            return conversation
    raise ApiError(404, "Conversation not found", "NOT_FOUND")


def _row(store, conversation):
    messages = store["messages"].get(conversation["conversation_id"], [])
    last = messages[-1] if messages else {}
    row = dict(conversation)
    row["last_message"] = last.get("content")
    row["last_message_at"] = last.get("created_at")
    row["unread_count"] = sum(1 for m in messages if m["direction"] != "outbound" and not m.get("is_read"))
    return row


@routes.get(API + "/social-accounts/messages/stats")
@requires(VIEW)
async def inbox_stats(request):
    store = inbox_store(request.app["state"])
    messages = [m for rows in store["messages"].values() for m in rows]
    inbound = [m for m in messages if m["direction"] != "outbound"]
    return ok({"total_messages": len(messages), "unread": sum(1 for m in inbound if not m.get("is_read")),
               "inbound": len(inbound), "outbound": len(messages) - len(inbound)})


@routes.get(API + "/social-accounts/messages/conversations")
@requires(VIEW)
async def inbox_conversations(request):
    store = inbox_store(request.app["state"])
    rows = [_row(store, c) for c in store["conversations"]]
    account = request.query.get("account_id")
    if account not in (None, ""):
        try:
            wanted = int(account)
        except ValueError:
            raise ApiError(400, "Invalid account id", "BAD_REQUEST")
        rows = [r for r in rows if r["social_account_id"] == wanted]
    rows.sort(key=lambda r: r["last_message_at"] or "", reverse=True)
    return ok(rows)


@routes.get(API + "/social-accounts/messages/conversation/{conversation_id}")
@requires(VIEW)
async def inbox_conversation(request):
    store = inbox_store(request.app["state"])
    conversation = _conversation(store, request.match_info["conversation_id"])
    messages = store["messages"].get(conversation["conversation_id"], [])
    answer = [dict(m) for m in messages]
    for message in messages:
        message["is_read"] = True
    return ok(answer)


def _text(body, key, required=True):
    value = body.get(key)
    if not isinstance(value, str) or (required and not value.strip()):
        raise ApiError(400, "%s is required" % key, "VALIDATION_ERROR")
    return value


@routes.post(API + "/social-accounts/messages/send")
@requires(VIEW)
async def inbox_send(request):
    store = inbox_store(request.app["state"])
    body = await read_json(request)
    conversation = _conversation(store, _text(body, "conversation_id"))
    content = _text(body, "content")
    account = body.get("social_account_id")
    if not isinstance(account, int) or isinstance(account, bool) or account != conversation["social_account_id"]:
        raise ApiError(400, "social_account_id does not match the conversation", "VALIDATION_ERROR")
    if _text(body, "recipient_id") != conversation["sender_id"]:
        raise ApiError(400, "recipient_id does not match the conversation", "VALIDATION_ERROR")
    message = {"id": store["next_message_id"], "conversation_id": conversation["conversation_id"],
               "direction": "outbound", "content": content, "message_type": as_text(body.get("message_type")) or "text",
               "media_url": None, "status": "sent", "created_at": _now(), "is_read": True}
    store["next_message_id"] += 1
    store["messages"].setdefault(conversation["conversation_id"], []).append(message)
    return ok({"id": message["id"], "status": message["status"]}, status=201)


@routes.get(API + "/social-accounts/messages/contacts-search")
@requires(VIEW)
async def inbox_contacts_search(request):
    query = request.query.get("q", "").strip().lower()
    found = []
    for contact in contacts_store(request.app["state"]):
        name = "%s %s" % (contact.get("first_name") or "", contact.get("last_name") or "")
        fields = (name, contact.get("email"), contact.get("mobile"))
        if not query or any(query in as_text(f).lower() for f in fields):
            found.append({k: contact.get(k) for k in ("id", "first_name", "last_name", "contact_type", "email", "mobile")})
        if len(found) >= SEARCH_LIMIT:
            break
    return ok(found)


@routes.post(API + "/social-accounts/messages/link-contact")
@requires(VIEW)
async def inbox_link_contact(request):
    state = request.app["state"]
    store = inbox_store(state)
    body = await read_json(request)
    conversation = _conversation(store, _text(body, "conversation_id"))
    contact_id = body.get("contact_id")
    if not isinstance(contact_id, int) or isinstance(contact_id, bool):
        raise ApiError(400, "contact_id must be a number", "VALIDATION_ERROR")
    contact = next((c for c in contacts_store(state) if c.get("id") == contact_id), None)
    if contact is None:
        raise ApiError(404, "Contact not found", "NOT_FOUND")
    conversation.update({"contact_id": contact_id, "contact_first_name": contact.get("first_name"),
                         "contact_last_name": contact.get("last_name"), "contact_email": contact.get("email"),
                         "contact_mobile": contact.get("mobile")})
    return ok({"conversation_id": conversation["conversation_id"], "contact_id": contact_id})


@routes.post(API + "/social-accounts/messages/unlink-contact")
@requires(VIEW)
async def inbox_unlink_contact(request):
    store = inbox_store(request.app["state"])
    body = await read_json(request)
    conversation = _conversation(store, _text(body, "conversation_id"))
    for key in ("contact_id", "contact_first_name", "contact_last_name", "contact_email", "contact_mobile"):
        conversation[key] = None
    return ok({"conversation_id": conversation["conversation_id"]})


# Test control -----------------------------------------------------------------------------
@control_routes.post("/__control/social-reset")
async def social_reset(request):
    request.app["state"].stores.pop("social_inbox", None)
    return ok({})


@control_routes.post("/__control/social-inbound")
async def social_inbound(request):
    """A customer writes: {"conversation": {fields of a new or known conversation, by
    "conversation_id"}, "message": {fields of the message}}. Stored, then "new_message"."""
    state = request.app["state"]
    store = inbox_store(state)
    body = await read_json(request)
    fields = body.get("conversation") if isinstance(body.get("conversation"), dict) else {}
    conversation_id = as_text(fields.get("conversation_id")) or "new:%d" % store["next_message_id"]
    conversation = next((c for c in store["conversations"] if c["conversation_id"] == conversation_id), None)
    if conversation is None:
        conversation = {"conversation_id": conversation_id, "social_account_id": 1, "platform": "facebook",
                        "account_name": "ORVO Armenia", "sender_id": conversation_id, "sender_name": None,
                        "sender_avatar_url": None, "contact_avatar_url": None, "contact_id": None,
                        "contact_first_name": None, "contact_last_name": None, "contact_email": None,
                        "contact_mobile": None}
        store["conversations"].append(conversation)
    conversation.update({k: v for k, v in fields.items() if k != "conversation_id"})
    message = {"id": store["next_message_id"], "conversation_id": conversation_id, "direction": "inbound",
               "content": None, "message_type": "text", "media_url": None, "created_at": _now(), "is_read": False}
    if isinstance(body.get("message"), dict):
        message.update({k: v for k, v in body["message"].items() if k not in ("id", "conversation_id")})
    store["next_message_id"] += 1
    store["messages"].setdefault(conversation_id, []).append(message)
    reached = publish_sse(state, stream="social", event="new_message",
                          data={"conversation_id": conversation_id, "message_id": message["id"]})
    return ok({"id": message["id"], "conversation_id": conversation_id, "reached": reached})


@control_routes.post("/__control/social-status")
async def social_status(request):
    """{"message_id", "status"}: a reply moves on ("delivered", "read")."""
    store = inbox_store(request.app["state"])
    body = await read_json(request)
    for rows in store["messages"].values():
        for message in rows:
            if message["id"] == body.get("message_id"):
                message["status"] = as_text(body.get("status"))
                return ok(dict(message))
    raise ApiError(404, "Message not found", "NOT_FOUND")
