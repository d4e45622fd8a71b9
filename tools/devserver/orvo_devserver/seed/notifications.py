"""In-app notifications and scheduled customer actions, dated from the moment they are made
(the notifications count back from now, the scheduled actions from today's midnight), and the
team-chat unread total."""
import datetime

from .customer_actions import scheduled_actions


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
    """Scheduled customer actions around today: two unread ones within the next two days (what the
    tray counts), a read one today, and overdue, done, later-this-week and later ones, with
    "is_read" in its loose forms and the notify fields as the service sends them."""
    today = datetime.datetime.combine(datetime.date.today(), datetime.time(0, 0))

    def at(days, hours):
        return local_iso(today + datetime.timedelta(days=days, hours=hours))

    def action(id_, channel, title, content, when, is_read, status, first, last, notify_all=1, workers="[]"):
        return {"id": id_, "type": "scheduled_action", "action_type": "scheduled_action", "channel": channel,
                "message_title": title, "message_content": content, "scheduled_at": when, "is_read": is_read,
                "status": status, "contact_first_name": first, "contact_last_name": last,
                "notify_all_workers": notify_all, "notify_worker_ids": workers}
    return [
        action(101, "phone", "Follow-up call", "Ask whether the quote arrived.", at(0, 11), False, "pending",
               "Armen", "Grigoryan"),
        action(102, "email", "Send the price list", "The 2026 price list with the volume discounts.", at(1, 15), 0,
               "pending", "Lilit", "Avetisyan", 0, "[2,3]"),
        action(103, "meeting", "Showroom visit", "", at(0, 9), "true", "pending", "Sona", "Mkrtchyan"),
        action(104, "sms", "Payment reminder", "Invoice #1042 is due on Friday.", at(3, 10), False, "pending",
               "Tigran", "Hovhannisyan"),
        action(105, "whatsapp", "Confirm the delivery address", "", at(-1, 16), False, "pending", "Ani", "Hakobyan"),
        action(106, "phone", "Call about the contract renewal", "", at(-3, 12), True, "in_progress", "Иван", "Морозов"),
        action(107, "email", "Thank-you note", "", at(-2, 10), True, "completed", "Narek", "Petrosyan"),
        action(108, "telegram", "", "Send the catalogue link.", at(5, 14), True, "pending", "Mariam", "Sargsyan"),
        action(109, "email", "Quarterly check-in", "", at(10, 11), True, "pending", "Gor", "Vardanyan"),
    ]


def store():
    """What the notifications area keeps: its rows and the team-chat unread total (None: counted
    from the conversations)."""
    return {"items": notifications(), "scheduled": scheduled() + scheduled_actions(), "team_chat_total": None}
