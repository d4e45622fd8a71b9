"""Internal team tasks, assigned among the seeded users."""
import random
from datetime import date, datetime, time, timedelta

from .common import BASE_TIME, PRIORITIES, iso, local_text
from .session import workers

_TASK_TITLES = ["Prepare the quarterly price list", "Call back about the delivery delay", "Send the contract draft",
                "Check stock of gift boxes", "Update the supplier's bank details", "Plan the exhibition stand",
                "Reconcile March payments", "Confirm the order with the warehouse", "Review the new lead list",
                "Подготовить коммерческое предложение", "Պատրաստել հաշիվ-ապրանքագիրը"]


def _people(assignee, creator):
    """The assignee (may be None) and creator fields of a task row."""
    return {
        "assigned_to": assignee["id"] if assignee else None,
        "assigned_first_name": assignee["first_name"] if assignee else None,
        "assigned_last_name": assignee["last_name"] if assignee else None,
        "created_by": creator["id"],
        "created_first_name": creator["first_name"],
        "created_last_name": creator["last_name"],
    }


def tasks(count=60, seed=5):
    """Internal team tasks."""
    rnd = random.Random(seed)
    staff = workers()
    rows = []
    for i in range(count):
        assignee = rnd.choice(staff + [None])
        creator = rnd.choice(staff)
        due = BASE_TIME + timedelta(days=rnd.randrange(-10, 21), hours=rnd.randrange(0, 9))
        has_reminder = rnd.random() < 0.4
        rows.append({
            "id": 300 + i,
            "title": rnd.choice(_TASK_TITLES),
            "description": rnd.choice([None, "", "See the attached list.", "Coordinate with accounting."]),
            "priority": rnd.choice(PRIORITIES),
            "status": rnd.choice(["pending", "pending", "in_progress", "completed", "cancelled"]),
            "due_date": local_text(due) if rnd.random() < 0.85 else None,
            **_people(assignee, creator),
            "related_entity_type": rnd.choice([None, "contact", "order"]),
            "reminder_at": local_text(due - timedelta(hours=2)) if has_reminder else None,
            "notify_bell": 1 if has_reminder else 0,
            "notify_sms": rnd.choice([0, 1]) if has_reminder else 0,
            "notify_email": rnd.choice([0, 1]) if has_reminder else 0,
            "created_at": iso(due - timedelta(days=rnd.randrange(1, 30))),
        })
    return rows


def recent_tasks(count=150, seed=18):
    """Internal team tasks dated from the day they are made: overdue, today, this week and later,
    in every status and priority, so that a calendar and the coming work show a real week and a
    list runs over several pages with overdue ones on each. Due dates come in both of the
    service's forms, and reminders with their notify flags 0, 1 or left out."""
    rnd = random.Random(seed)
    staff = workers()
    today = datetime.combine(date.today(), time(0, 0))
    # Days from today, cycling through the past week, today, the coming week and later.
    offsets = [-6, -3, -1, -1, 0, 0, 0, 1, 1, 2, 3, 3, 4, 5, 6, 8, 12, 16]
    rows = []
    for i in range(count):
        assignee = rnd.choice(staff + [None])
        creator = rnd.choice(staff)
        due = today + timedelta(days=offsets[i % len(offsets)], hours=rnd.randrange(8, 19), minutes=rnd.choice([0, 15, 30, 45]))
        rows.append({
            "id": 900 + i,
            "title": _TASK_TITLES[i % len(_TASK_TITLES)],
            "description": rnd.choice([None, "", "See the attached list.", "Coordinate with accounting."]),
            "priority": rnd.choice(PRIORITIES),
            "status": rnd.choice(["pending", "pending", "in_progress", "completed", "cancelled"]),
            "due_date": local_text(due) if i % 9 != 8 else None,
            **_people(assignee, creator),
            "related_entity_type": None,
            "reminder_at": None,
            "notify_bell": 0,
            "notify_sms": 0,
            "notify_email": 0,
            "created_at": local_text(due - timedelta(days=3)),
        })
        if i >= 26:
            _vary(rows[-1], i, due)
    return rows


_ALL_STATUSES = ["pending", "in_progress", "completed", "cancelled", "rejected"]
_ALL_PRIORITIES = ["urgent", "high", "medium", "low"]
_RELATED = [None, "contact", "lead", "deal", "marketing_post"]


def _vary(row, i, due):
    """Rows past the first page of the dashboard's week: every status and priority in turn,
    zoned due dates on some, reminders with each notify form (1, 0, left out)."""
    row["status"] = _ALL_STATUSES[i % len(_ALL_STATUSES)]
    row["priority"] = _ALL_PRIORITIES[(i // 2) % len(_ALL_PRIORITIES)]
    row["related_entity_type"] = _RELATED[i % len(_RELATED)]
    if row["due_date"] and i % 4 == 0:
        row["due_date"] = iso(due.astimezone())
    if i % 3 == 0:
        row["reminder_at"] = local_text(due - timedelta(hours=1))
        flags = ((1, 0, None), (0, 1, 1), (None, None, 0))[(i // 3) % 3]
        for key, value in zip(("notify_bell", "notify_sms", "notify_email"), flags):
            if value is None:
                row.pop(key, None)
            else:
                row[key] = value
