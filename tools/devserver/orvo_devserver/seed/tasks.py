"""Internal team tasks, assigned among the seeded users."""
import random
from datetime import timedelta

from .common import BASE_TIME, PRIORITIES, iso, local_text
from .session import workers

_TASK_TITLES = ["Prepare the quarterly price list", "Call back about the delivery delay", "Send the contract draft",
                "Check stock of gift boxes", "Update the supplier's bank details", "Plan the exhibition stand",
                "Reconcile March payments", "Confirm the order with the warehouse", "Review the new lead list",
                "Подготовить коммерческое предложение", "Պատրաստել հաշիվ-ապրանքագիրը"]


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
            "assigned_to": assignee["id"] if assignee else None,
            "assigned_first_name": assignee["first_name"] if assignee else None,
            "assigned_last_name": assignee["last_name"] if assignee else None,
            "created_by": creator["id"],
            "created_first_name": creator["first_name"],
            "created_last_name": creator["last_name"],
            "related_entity_type": rnd.choice([None, "contact", "order"]),
            "reminder_at": local_text(due - timedelta(hours=2)) if has_reminder else None,
            "notify_bell": 1 if has_reminder else 0,
            "notify_sms": rnd.choice([0, 1]) if has_reminder else 0,
            "notify_email": rnd.choice([0, 1]) if has_reminder else 0,
            "created_at": iso(due - timedelta(days=rnd.randrange(1, 30))),
        })
    return rows
