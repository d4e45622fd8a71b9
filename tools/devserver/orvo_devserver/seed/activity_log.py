"""The activity log's demo entries: what was done to the seeded sales records, by whom and when,
the newest first. The first entries fall on the day the stand-in starts and the day before it, so
the timeline always opens with "today" and "yesterday"."""
import random
from datetime import datetime, timedelta, timezone

from .common import iso

# (entity type, the actions done to such a record, the record's number key)
_KINDS = [("request", ["created", "updated", "status_changed", "converted"], "request_number"),
          ("order", ["created", "updated", "status_changed", "payment_received"], "order_number"),
          ("delivery", ["created", "scheduled", "status_changed"], "delivery_number"),
          ("transaction", ["created", "refunded"], "transaction_number")]
# Entries of the service's own, done by no user and about no record.
_SYSTEM_TYPES = ["order_reminder_sent", "report_generated"]


def category_of(activity_type):
    """The category the service files an entry under: status changes of their own, else the
    kind the type begins with."""
    if "status_changed" in activity_type:
        return "status_changes"
    for entity_type, _, _ in _KINDS:
        if activity_type.startswith(entity_type):
            return {"request": "requests", "order": "orders", "delivery": "deliveries",
                    "transaction": "transactions"}[entity_type]
    return "other"


def describe(activity_type, number):
    words = activity_type.replace("_", " ")
    return "%s %s" % (words[0].upper() + words[1:], number) if number else words[0].upper() + words[1:]


def activity_entries(records, people, count=60, seed=21, now=None):
    """`count` entries about `records` ({entity type: rows}) done by `people` (id and names),
    newest first: four today, three yesterday, the rest one to sixty days before. A few are the
    service's own (no user, no record)."""
    rnd = random.Random(seed)
    now = now or datetime.now(timezone.utc)
    today = now.replace(hour=0, minute=0, second=0, microsecond=0)
    moments = [now - timedelta(minutes=10 + 37 * i) for i in range(4)]
    moments = [m if m >= today else today + timedelta(minutes=5 * (i + 1)) for i, m in enumerate(moments)]
    moments += [today - timedelta(hours=3 + 5 * i, minutes=rnd.randrange(60)) for i in range(3)]
    while len(moments) < count:
        moments.append(today - timedelta(days=rnd.randrange(2, 60), minutes=rnd.randrange(1440)))
    moments = sorted(moments[:count], reverse=True)
    entries = []
    for i, moment in enumerate(moments):
        entry = {"id": i + 1, "created_at": iso(moment), "metadata": None}
        if i % 11 == 10:
            activity_type = rnd.choice(_SYSTEM_TYPES)
            entry.update({"activity_type": activity_type, "category": "", "activity_description": "",
                          "description": describe(activity_type, ""), "entity_type": None, "entity_id": None,
                          "entity_number": None, "user_id": None, "user_first_name": None, "user_last_name": None,
                          "customer_first_name": None, "customer_last_name": None, "contact_id": None})
            entries.append(entry)
            continue
        entity_type, actions, number_key = _KINDS[i % len(_KINDS)]
        rows = [r for r in records.get(entity_type, []) if isinstance(r, dict)]
        record = rows[rnd.randrange(len(rows))] if rows else {}
        activity_type = "%s_%s" % (entity_type, rnd.choice(actions))
        person = rnd.choice(people) if people else None
        entry.update({
            "activity_type": activity_type,
            # The service leaves some entries without a category: the client then files them by type.
            "category": category_of(activity_type) if i % 3 else "",
            "activity_description": describe(activity_type, record.get(number_key)) if i % 4 else "",
            "description": describe(activity_type, record.get(number_key)),
            "entity_type": entity_type,
            "entity_id": record.get("id"),
            "entity_number": record.get(number_key),
            "user_id": person["id"] if person else None,
            "user_first_name": person["first_name"] if person else None,
            "user_last_name": person["last_name"] if person else None,
            "customer_first_name": record.get("customer_first_name") or record.get("first_name"),
            "customer_last_name": record.get("customer_last_name") or record.get("last_name"),
            "contact_id": record.get("contact_id"),
        })
        entries.append(entry)
    return entries
