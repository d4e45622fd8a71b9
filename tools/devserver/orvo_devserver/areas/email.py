"""The e-mail inbox: thread rows and counters, one thread's messages (reading it marks it read),
linking a thread to a contact, asking the AI to look at a message again, attachment downloads and
sending through a mailbox. Live events go out on "/email/stream" through `publish_sse`.

Nothing here speaks a mail protocol: a send is stored as an outbound message of its thread (a
new thread without "thread_id"). Test control delivers an inbound letter from the fields it is
given ("email-inbound"), makes a mailbox's sends fail ("email"), and brings the seeded mail back
("email-reset").
"""
import asyncio
import re
from datetime import datetime, timezone

from aiohttp import web

from ..core import API, TOKEN_IN_EITHER, ApiError, as_text, ok, read_json, requires
from ..seed import email as seed
from .email_accounts import accounts_store
from .realtime import publish_sse

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

VIEW = "email.view"
PREVIEW_LENGTH = 160
# How long the stand-in's "AI" takes over a new letter before "email_processed".
PROCESSING_SECONDS = 0.3


def mail_store(state):
    return state.store("email", _fresh)


def _fresh():
    data = seed.threads()
    data["smtp_failures"] = set()
    return data


def _now():
    return datetime.now(timezone.utc).strftime("%Y-%m-%dT%H:%M:%S.000Z")


def _account(state, account_id):
    for account in accounts_store(state):
        if account.get("id") == account_id:
            return account
    return None


def _messages_of(store, thread_id):
    return [m for m in store["messages"] if m.get("thread_id") == thread_id]


def _thread(store, thread_id):
    for thread in store["threads"]:
        if thread["thread_id"] == thread_id:
            return thread
    raise ApiError(404, "Thread not found", "NOT_FOUND")


def _message(store, message_id):
    try:
        wanted = int(message_id)
    except ValueError:
        raise ApiError(400, "Invalid message id", "BAD_REQUEST")
    for message in store["messages"]:
        if message["id"] == wanted:
            return message
    raise ApiError(404, "Message not found", "NOT_FOUND")


_TAG = re.compile(r"<[^>]*>")
_HIDDEN = re.compile(r"<(style|script)\b[^>]*>.*?</\1\s*>", re.IGNORECASE | re.DOTALL)


def _plain(message):
    """A short text of a message for its thread's preview, as the service makes one."""
    text = message.get("body_text") or ""
    if not text.strip():
        html = message.get("body_html") or ""
        text = _TAG.sub(" ", _HIDDEN.sub(" ", html)).replace("&nbsp;", " ").replace("&amp;", "&")
    text = " ".join(text.split())
    return text[:PREVIEW_LENGTH]


def _row(state, store, thread):
    """The thread as the list shows it, derived from its messages."""
    messages = _messages_of(store, thread["thread_id"])
    last = messages[-1] if messages else {}
    inbound = [m for m in messages if m.get("direction", "inbound") == "inbound"]
    sender = inbound[-1] if inbound else last
    account = _account(state, thread.get("email_account_id")) or {}
    return {
        "thread_id": thread["thread_id"],
        "email_account_id": thread.get("email_account_id"),
        "account_label": account.get("account_label") or None,
        "account_email": account.get("email_address"),
        "subject": thread.get("subject", ""),
        "last_from_name": sender.get("from_name"),
        "last_from_address": sender.get("from_address"),
        "last_message_at": last.get("sent_at"),
        "unread_count": sum(1 for m in inbound if not m.get("is_read")),
        "message_count": len(messages),
        "preview": _plain(last) if last else "",
        "contact_id": thread.get("contact_id"),
    }


@routes.get(API + "/email/threads")
@requires(VIEW)
async def list_threads(request):
    state = request.app["state"]
    store = mail_store(state)
    rows = [_row(state, store, t) for t in store["threads"]]
    account = request.query.get("account_id")
    if account not in (None, ""):
        try:
            wanted = int(account)
        except ValueError:
            raise ApiError(400, "Invalid account id", "BAD_REQUEST")
        rows = [r for r in rows if r["email_account_id"] == wanted]
    search = request.query.get("search", "").strip().lower()
    if search:
        def matches(row):
            fields = (row["subject"], row["last_from_name"], row["last_from_address"], row["preview"])
            return any(search in as_text(f).lower() for f in fields)
        rows = [r for r in rows if matches(r)]
    rows.sort(key=lambda r: r["last_message_at"] or "", reverse=True)
    return ok(rows)


@routes.get(API + "/email/stats")
@requires(VIEW)
async def stats(request):
    store = mail_store(request.app["state"])
    messages = store["messages"]
    inbound = [m for m in messages if m.get("direction", "inbound") == "inbound"]
    return ok({
        "total": len(messages),
        "unread": sum(1 for m in inbound if not m.get("is_read")),
        "inbound": len(inbound),
        "outbound": len(messages) - len(inbound),
    })


@routes.get(API + "/email/thread/{thread_id}")
@requires(VIEW)
async def thread_messages(request):
    store = mail_store(request.app["state"])
    thread = _thread(store, request.match_info["thread_id"])
    messages = _messages_of(store, thread["thread_id"])
    answer = [dict(m) for m in messages]
    for message in messages:
        message["is_read"] = True
    return ok(answer)


@routes.post(API + "/email/thread/{thread_id}/link-contact")
@requires(VIEW)
async def link_contact(request):
    store = mail_store(request.app["state"])
    thread = _thread(store, request.match_info["thread_id"])
    body = await read_json(request)
    contact_id = body.get("contact_id")
    if not isinstance(contact_id, int) or isinstance(contact_id, bool):
        raise ApiError(400, "contact_id is required", "VALIDATION_ERROR")
    thread["contact_id"] = contact_id
    return ok({"thread_id": thread["thread_id"], "contact_id": contact_id})


def _summary_of(message):
    words = _plain(message).split()
    return "Summary: " + " ".join(words[:12]) if words else "Summary: an empty letter."


@routes.post(API + "/email/message/{message_id}/reprocess-ai")
@requires(VIEW)
async def reprocess_ai(request):
    state = request.app["state"]
    message = _message(mail_store(state), request.match_info["message_id"])
    await read_json(request)
    message["ai_summary"] = _summary_of(message)
    publish_sse(state, stream="email", event="email_processed", data={"message_id": message["id"]})
    return ok({"id": message["id"], "ai_summary": message["ai_summary"]})


@routes.get(API + "/email/message/{message_id}/attachment/{index}")
@requires(VIEW, token_from=TOKEN_IN_EITHER)
async def attachment(request):
    message = _message(mail_store(request.app["state"]), request.match_info["message_id"])
    attachments = message.get("attachments") or []
    try:
        index = int(request.match_info["index"])
    except ValueError:
        raise ApiError(400, "Invalid attachment index", "BAD_REQUEST")
    if not 0 <= index < len(attachments):
        raise ApiError(404, "Attachment not found", "NOT_FOUND")
    item = attachments[index]
    # The service's own name for the file (clients propose the attachment's name instead).
    served_name = "message-%d-part-%d.bin" % (message["id"], index)
    content = ("Attachment %d of message %d: %s\n" % (index, message["id"], item.get("filename", ""))).encode("utf-8")
    return web.Response(body=content, content_type=item.get("content_type") or "application/octet-stream",
                        headers={"Content-Disposition": 'attachment; filename="%s"' % served_name})


def _addresses(value, key):
    if value is None:
        return []
    if not isinstance(value, list) or not all(isinstance(a, str) for a in value):
        raise ApiError(400, "%s must be a list of addresses" % key, "VALIDATION_ERROR")
    return value


@routes.post(API + "/email/send")
@requires(VIEW)
async def send(request):
    state = request.app["state"]
    store = mail_store(state)
    body = await read_json(request)
    to = _addresses(body.get("to"), "to")
    if not to:
        raise ApiError(400, "At least one recipient is required", "VALIDATION_ERROR")
    cc = _addresses(body.get("cc"), "cc")
    subject = body.get("subject")
    if not isinstance(subject, str) or not subject.strip():
        raise ApiError(400, "Subject is required", "VALIDATION_ERROR")
    account = _account(state, body.get("email_account_id"))
    if account is None:
        raise ApiError(404, "Email account not found", "NOT_FOUND")
    if not account.get("is_active", True):
        raise ApiError(400, "This email account is inactive", "ACCOUNT_INACTIVE")
    if not account.get("smtp_host"):
        raise ApiError(400, "SMTP is not configured for this account", "SMTP_NOT_CONFIGURED")
    if account["id"] in store["smtp_failures"]:
        raise ApiError(502, "SMTP authentication failed", "SMTP_ERROR")
    thread_id = body.get("thread_id")
    if isinstance(thread_id, str) and thread_id:
        thread = _thread(store, thread_id)
    else:
        thread_id = "<sent-%d@mail.ararat-trade.example>" % store["next_message_id"]
        thread = {"thread_id": thread_id, "email_account_id": account["id"], "subject": subject.strip(),
                  "contact_id": None}
        store["threads"].append(thread)
    message = {
        "id": store["next_message_id"], "thread_id": thread["thread_id"],
        "message_id": "<m%d@mail.ararat-trade.example>" % store["next_message_id"],
        "in_reply_to": body.get("in_reply_to"), "direction": "outbound",
        "from_name": None, "from_address": account["email_address"], "to_addresses": to, "cc_addresses": cc,
        "subject": subject, "body_text": body.get("body_text", ""), "body_html": None, "ai_summary": None,
        "attachments": [], "sent_at": _now(), "is_read": True,
    }
    store["next_message_id"] += 1
    store["messages"].append(message)
    return ok({"id": message["id"], "message_id": message["message_id"], "thread_id": thread["thread_id"]},
              status=201)


# Test control -----------------------------------------------------------------------------
@control_routes.post("/__control/email-reset")
async def email_reset(request):
    request.app["state"].stores.pop("email", None)
    request.app["state"].stores.pop("email_accounts", None)
    request.app["state"].stores.pop("email_rules", None)
    return ok({})


@control_routes.post("/__control/email")
async def email_switches(request):
    """{"smtp_failures": [account id, ...]}: sends through those mailboxes fail."""
    body = await read_json(request)
    store = mail_store(request.app["state"])
    if "smtp_failures" in body:
        store["smtp_failures"] = {int(a) for a in body["smtp_failures"]}
    return ok({"smtp_failures": sorted(store["smtp_failures"])})


async def _process_later(state, message):
    await asyncio.sleep(PROCESSING_SECONDS)
    message["ai_summary"] = _summary_of(message)
    publish_sse(state, stream="email", event="email_processed", data={"message_id": message["id"]})


@control_routes.post("/__control/email-inbound")
async def email_inbound(request):
    """A letter arrives: {"from_address", "from_name", "subject", "body_text", "body_html",
    "account_id", "thread_id" (an existing thread, else a new one), "attachments"}. It is stored,
    "new_message" goes out, and a moment later its AI summary and "email_processed"."""
    state = request.app["state"]
    store = mail_store(state)
    body = await read_json(request)
    account_id = body.get("account_id", seed.SENDING_ACCOUNT_ID)
    account = _account(state, account_id) or {}
    thread_id = body.get("thread_id")
    if not (isinstance(thread_id, str) and any(t["thread_id"] == thread_id for t in store["threads"])):
        thread_id = thread_id if isinstance(thread_id, str) and thread_id else \
            "<in-%d@mail.example>" % store["next_message_id"]
        store["threads"].append({"thread_id": thread_id, "email_account_id": account_id,
                                 "subject": str(body.get("subject", "")), "contact_id": None})
    message = {
        "id": store["next_message_id"], "thread_id": thread_id,
        "message_id": "<m%d@mail.example>" % store["next_message_id"], "direction": "inbound",
        "from_name": body.get("from_name"), "from_address": str(body.get("from_address", "")),
        "to_addresses": [account.get("email_address", "")], "body_text": body.get("body_text"),
        "body_html": body.get("body_html"), "ai_summary": None,
        "attachments": body.get("attachments") if isinstance(body.get("attachments"), list) else [],
        "sent_at": _now(), "is_read": False,
    }
    store["next_message_id"] += 1
    store["messages"].append(message)
    reached = publish_sse(state, stream="email", event="new_message",
                          data={"thread_id": thread_id, "message_id": message["id"]})
    asyncio.get_running_loop().create_task(_process_later(state, message))
    return ok({"id": message["id"], "thread_id": thread_id, "reached": reached})
