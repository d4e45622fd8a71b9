"""In-app notifications, today's scheduled customer actions and the team-chat unread total:
what the desktop integration polls. Test control adds notifications and moves the counts."""
import datetime

from .core import API, ok, paginate, read_json


def _iso(moment):
    return moment.strftime("%Y-%m-%dT%H:%M:%S")


def _seed_notifications():
    now = datetime.datetime.now().replace(microsecond=0)
    rows = [
        (1, "New lead assigned", "Armen Grigoryan was assigned to you", True, "contacts-leads", 50),
        (2, "Order paid", "Order #1042 was paid in full", True, "customer-orders", 30),
        (3, "Task due today", "Call back Lilit Avetisyan about the quote", False, "tasks-my", 8),
        (4, "Delivery delayed", "Delivery #318 is late by one day", False, "customer-deliveries", 3),
        (5, "Team chat", "Davit mentioned you in #sales", False, "team-chat", 1),
    ]
    return [{"id": i, "title": t, "message": m, "is_read": r, "action_url": url,
             "type": "system", "created_at": _iso(now - datetime.timedelta(hours=h))}
            for i, t, m, r, url, h in rows]


def _seed_scheduled():
    today = datetime.datetime.combine(datetime.date.today(), datetime.time(0, 0))
    def at(days, hours):
        return _iso(today + datetime.timedelta(days=days, hours=hours))
    return [
        {"id": 101, "type": "scheduled_action", "channel": "phone", "subject": "Follow-up call",
         "scheduled_at": at(0, 11), "is_read": False, "status": "pending", "contact_name": "Armen Grigoryan"},
        {"id": 102, "type": "scheduled_action", "channel": "email", "subject": "Send the price list",
         "scheduled_at": at(1, 15), "is_read": 0, "status": "pending", "contact_name": "Lilit Avetisyan"},
        {"id": 103, "type": "scheduled_action", "channel": "meeting", "subject": "Showroom visit",
         "scheduled_at": at(0, 9), "is_read": "true", "status": "pending", "contact_name": "Sona Mkrtchyan"},
        {"id": 104, "type": "scheduled_action", "channel": "sms", "subject": "Payment reminder",
         "scheduled_at": at(3, 10), "is_read": False, "status": "pending", "contact_name": "Tigran Hovhannisyan"},
    ]


def setup(app, state):
    store = state.stores.setdefault("notifications", {
        "items": _seed_notifications(), "scheduled": _seed_scheduled(), "team_chat_total": 2})

    async def list_notifications(request):
        state.require(request)
        items = sorted(store["items"], key=lambda n: n["id"], reverse=True)
        page, pagination = paginate(items, request, default_limit=15)
        unread = sum(1 for n in store["items"] if not n["is_read"])
        return ok(page, pagination=pagination, unread_count=unread)

    async def communications(request):
        state.require(request)
        rows = store["scheduled"]
        kind = request.query.get("type")
        if kind:
            # Rows a test planted as something other than objects pass through untouched.
            rows = [r for r in rows if not isinstance(r, dict) or r.get("type") == kind]
        page, pagination = paginate(rows, request, default_limit=100)
        return ok(page, pagination=pagination)

    async def team_chat_unread(request):
        state.require(request)
        return ok(total=store["team_chat_total"])

    app.router.add_get(API + "/notifications", list_notifications)
    app.router.add_get(API + "/customer-interactions/communications", communications)
    app.router.add_get(API + "/company/team-chat/unread-count", team_chat_unread)
    app.router.add_get(API + "/team-chat/unread-count", team_chat_unread)

    if not state.test_control:
        return

    async def add_notification(request):
        body = await read_json(request)
        next_id = max([n["id"] for n in store["items"]] + [0]) + 1
        item = {"id": body.get("id", next_id), "title": body.get("title", "Notification"),
                "message": body.get("message"), "is_read": bool(body.get("is_read", False)),
                "action_url": body.get("action_url"), "type": "system",
                "created_at": _iso(datetime.datetime.now())}
        store["items"].append(item)
        return ok(item)

    async def set_notifications(request):
        body = await read_json(request)
        store["items"] = list(body.get("items", []))
        if "scheduled" in body:
            store["scheduled"] = list(body["scheduled"])
        return ok()

    async def set_team_chat_total(request):
        body = await read_json(request)
        store["team_chat_total"] = body.get("total", 0)
        return ok()

    app.router.add_post("/__control/add-notification", add_notification)
    app.router.add_post("/__control/set-notifications", set_notifications)
    app.router.add_post("/__control/team-chat-total", set_team_chat_total)
