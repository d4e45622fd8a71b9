"""In-app notifications and scheduled customer actions, dated from the moment they are made
(the notifications count back from now, the scheduled actions from today's midnight), and the
team-chat unread total."""
import datetime


def local_iso(moment):
    """The zone-less local form these rows use ("2025-03-05T18:00:00")."""
    return moment.strftime("%Y-%m-%dT%H:%M:%S")


def notifications():
    """Seven notifications from two days ago to tomorrow, two of them read, one undated."""
    now = datetime.datetime.now().replace(microsecond=0)
    rows = [
        (1, "New lead assigned", "Armen Grigoryan was assigned to you", True, "contacts-leads", 50),
        (2, "Order paid", "Order #1042 was paid in full", True, "customer-orders", 30),
        (3, "Task due today", "Call back Lilit Avetisyan about the quote", False, "tasks-my", 8),
        (4, "Delivery delayed", "Delivery #318 is late by one day", False, "customer-deliveries", 3),
        (5, "Team chat", "Davit mentioned you in #sales", False, "team-chat", 1),
        # Dated tomorrow, without a link; then one without a date, with a link that has a query.
        (6, "Quote expires tomorrow", "The quote for Sona Mkrtchyan runs out tomorrow", False, None, -24),
        (7, "Monthly report ready", "The sales report for last month is ready", False, "/reports?month=last", None),
    ]
    return [{"id": i, "title": t, "message": m, "is_read": r, "action_url": url, "type": "system",
             **({} if h is None else {"created_at": local_iso(now - datetime.timedelta(hours=h))})}
            for i, t, m, r, url, h in rows]


def scheduled():
    """Four scheduled actions between today and three days ahead, with "is_read" in its loose forms."""
    today = datetime.datetime.combine(datetime.date.today(), datetime.time(0, 0))

    def at(days, hours):
        return local_iso(today + datetime.timedelta(days=days, hours=hours))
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


def store():
    """What the notifications area keeps: its rows and the team-chat unread total."""
    return {"items": notifications(), "scheduled": scheduled(), "team_chat_total": 2}
