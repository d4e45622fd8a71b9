"""Automation rules of the demo company and the fields their conditions may use.

The conditions are stored text: the stand-in never runs or parses them. Together they show every
pattern the client's condition reader knows, a column whose name begins another's (city,
city_code), column names inside a literal and inside comments, a custom field read both with
"->>" and with JSON_EXTRACT, another table's custom_fields, and a rule without a condition.
"""
from datetime import timedelta

from .common import BASE_TIME, iso

_BIRTHDAY = ("c.is_active = 1 AND c.contact_type = 'customer'\n"
             "  AND DATE_FORMAT(c.birth_date, '%m-%d') = DATE_FORMAT(DATE_ADD(NOW(), INTERVAL 1 DAY), '%m-%d')")

_APPOINTMENT = ("c.is_active = 1 AND (\n"
                "  DATE(JSON_UNQUOTE(JSON_EXTRACT(c.custom_fields, '$.appointment_date'))) = CURDATE()\n"
                "  OR EXISTS (SELECT 1 FROM customers_interactions_communications s\n"
                "             WHERE s.contact_id = c.id AND s.type = 'scheduled_action'\n"
                "               AND s.status = 'pending' AND DATE(s.scheduled_at) = DATE(NOW())))")

_REENGAGE = ("c.contact_type = 'lead'\n"
             "  AND (c.last_contacted_at IS NULL OR c.last_contacted_at < DATE_SUB(NOW(), INTERVAL 30 DAY))")

_BIG_SPENDERS = ("c.is_active = 1 AND c.id IN (\n"
                 "  SELECT t.contact_id FROM customers_interactions_transactions t\n"
                 "  WHERE t.status = 'completed' GROUP BY t.contact_id HAVING SUM(t.amount) > 5000)")

_LEAD_SCORE = ("c.is_active = 1 AND c.contact_type = 'lead'\n"
               "  AND JSON_EXTRACT(c.custom_fields, '$.Score') IS NOT NULL\n"
               "  AND CAST(c.custom_fields->>'$.score' AS DECIMAL) >= 50\n"
               "  AND JSON_EXTRACT(c.custom_fields, '$.tier') = 'gold'")

_CANCELLED_ORDER = ("EXISTS (SELECT 1 FROM customers_interactions_orders o\n"
                    "        WHERE o.contact_id = c.id AND o.status = 'cancelled'\n"
                    "          AND o.updated_at >= DATE_SUB(NOW(), INTERVAL 15 MINUTE))")

_WELCOME = ("c.contact_type = 'customer' AND c.email <> ''\n"
            "  AND c.converted_at >= DATE_SUB(NOW(), INTERVAL 1 DAY)")

_YEREVAN_GIFTS = ("c.is_active = 1\n"
                  "  AND c.city = 'Yerevan'  -- c.city is the delivery city; c.city_code the phone area code\n"
                  "  AND c.city_code <> ''\n"
                  "  AND c.notes NOT LIKE '%c.city%'\n"
                  "  /* c.phone is checked by the SMS sender itself */\n"
                  "  AND NOT EXISTS (SELECT 1 FROM customers_interactions_orders o\n"
                  "                  WHERE o.contact_id = c.id AND JSON_EXTRACT(o.custom_fields, '$.gift') = 'yes')")


def _rule(rule_id, name, status, trigger, condition, actions, description="", run_count=0, next_days=None):
    return {
        "id": rule_id,
        "name": name,
        "description": description,
        "status": status,
        "trigger_type": trigger.get("type", "schedule"),
        "trigger_event": trigger.get("event"),
        "schedule_frequency": trigger.get("frequency"),
        "schedule_hour": trigger.get("hour", 9),
        "schedule_minute": trigger.get("minute", 0),
        "schedule_day_of_week": trigger.get("day_of_week", 1),
        "schedule_day_of_month": trigger.get("day_of_month", 1),
        "next_run_at": iso(BASE_TIME + timedelta(days=next_days)) if next_days is not None else None,
        "run_count": run_count,
        "condition_sql": condition,
        "actions": actions,
        "created_at": iso(BASE_TIME - timedelta(days=40 - rule_id)),
    }


def automations():
    """The demo company's rules: every status, both kinds of trigger, and the conditions above."""
    return [
        _rule(1, "Birthday greeting SMS", "active", {"frequency": "daily", "hour": 9},
              _BIRTHDAY,
              [{"type": "send_sms", "message": "Happy birthday, {{first_name}}! A 10% gift awaits you tomorrow."}],
              description="Greets customers the day before their birthday", run_count=42, next_days=1),
        _rule(2, "Appointment reminder", "active", {"frequency": "hourly", "minute": 30},
              _APPOINTMENT,
              [{"type": "send_sms", "message": "Reminder: your appointment is today, {{first_name}}."},
               {"type": "send_email", "subject": "See you today", "body": "Dear {{first_name}},\nwe expect you today."}],
              run_count=311, next_days=0),
        _rule(3, "Re-engage quiet leads", "paused", {"frequency": "weekly", "hour": 10, "day_of_week": 1},
              _REENGAGE,
              [{"type": "send_email", "subject": "Still interested?", "body": "Hello {{first_name}}, ..."}],
              description="Leads nobody has talked to for a month", run_count=8),
        _rule(4, "VIP tag for big spenders", "active", {"frequency": "monthly", "hour": 8, "day_of_month": 1},
              _BIG_SPENDERS,
              [{"type": "update_field", "field": "tags", "value": "vip"}], run_count=3, next_days=27),
        _rule(5, "Hot lead alert", "active", {"type": "event", "event": "contact.updated"},
              _LEAD_SCORE,
              [{"type": "send_email", "subject": "Hot lead: {{first_name}} {{last_name}}", "body": "Score {{score}}"},
               "legacy-step",
               {"type": "update_field", "field": "status_id", "value": 3}],
              description="Tells the sales team about leads with a high score", run_count=17),
        _rule(6, "Cancelled order follow-up", "draft", {"type": "event", "event": "order.status_changed"},
              _CANCELLED_ORDER,
              [{"type": "send_email", "subject": "Sorry to see your order go", "body": "..."}]),
        _rule(7, "Welcome new customers", "active", {"frequency": "daily", "hour": 11},
              _WELCOME,
              [{"type": "send_email", "subject": "Welcome to Ararat Trading", "body": "Dear {{first_name}}, ..."}],
              run_count=65, next_days=1),
        _rule(8, "Yerevan gift delivery", "active", {"frequency": "weekly", "hour": 12, "day_of_week": 5},
              _YEREVAN_GIFTS,
              [{"type": "send_sms", "message": "{{first_name}}, your gift box leaves for Yerevan on Friday."}],
              run_count=5, next_days=4),
        _rule(9, "Monthly newsletter", "active", {"frequency": "monthly", "hour": 10, "day_of_month": 5},
              "",
              [{"type": "send_email", "subject": "News from Ararat Trading", "body": "..."}],
              run_count=11, next_days=2),
        _rule(11, "Thank customers after their third order of the season with a coupon", "paused",
              {"type": "event"}, "",
              [{"type": "webhook", "url": "https://hooks.example.com/orders"}], run_count=2),
        _rule(10, None, "archived", {"frequency": "fortnightly"}, "  \n", "not a list"),
    ]


def created_rule(rule_id, prompt):
    """The rule the service would build from a description: always the same draft."""
    return _rule(rule_id, "New rule from description", "draft", {"frequency": "daily", "hour": 9},
                 "c.is_active = 1",
                 [{"type": "send_email", "subject": "Hello", "body": "Dear {{first_name}}, ..."}],
                 description=prompt[:120])


# An AI edit always moves the run to 07:15 and rewords the first message.
AI_SCHEDULE = {"schedule_hour": 7, "schedule_minute": 15}
AI_MESSAGE = "Updated by the assistant: thank you for staying with us, {{first_name}}!"
AI_HISTORY = [{"role": "user", "content": "Send it a little earlier"}, {"role": "assistant", "content": "Moved to 08:00."}]


def _field(key, label, sql=None, populated=True, kind=None):
    row = {"key": key, "label": label, "populated": populated}
    if sql is not None:
        row["sql"] = sql
    if kind is not None:
        row["kind"] = kind
    return row


def available_fields():
    """The company's fields a condition may use, each with the SQL that stands for it."""
    return {
        "columns": [
            _field("first_name", "First name", "c.first_name", kind="column"),
            _field("last_name", "Last name", "c.last_name", kind="column"),
            _field("email", "Email", "c.email"),
            _field("phone", "Phone", "c.phone"),
            _field("city", "City", "c.city"),
            _field("city_code", "City code", "c.city_code"),
            _field("birth_date", "Birth date", "c.birth_date", populated=False),
            _field("last_contacted_at", "Last contacted", "c.last_contacted_at"),
            _field("converted_at", "Converted to customer", "c.converted_at"),
            _field("notes", "Notes", "c.notes"),
        ],
        "custom": [
            _field("birthday", "Birthday",
                   "STR_TO_DATE(JSON_UNQUOTE(JSON_EXTRACT(c.custom_fields, '$.birthday')), '%Y-%m-%d')"),
            _field("appointment_date", "Appointment date",
                   "JSON_UNQUOTE(JSON_EXTRACT(c.custom_fields, '$.appointment_date'))"),
            _field("score", "Lead score", "c.custom_fields->>'$.score'"),
            _field("tier", "Client's \"VIP\" tier", "c.custom_fields->>'$.tier'"),
            _field("delivery_city", "Delivery city", "c.custom_fields->>'$.delivery_city'", populated=False),
            _field("loyalty_card", "Loyalty card"),
        ],
    }


# ----- runs ---------------------------------------------------------------------------------------

# Contacts the runs name. Contact 12 is left out on purpose (the client shows "#12"); 15 has a
# phone only and 16 neither an e-mail nor a phone.
RUN_CONTACTS = {
    "11": {"name": "Lilit Avetisyan", "email": "lilit@ararat.example", "phone": "+374 91 111111"},
    "13": {"name": "Иван Кузнецов", "email": "ivan.k@ararat.example", "phone": ""},
    "14": {"name": "Gor Mkrtchyan", "email": "gor@ararat.example", "phone": "+374 93 222222"},
    "15": {"name": "Ani Hovhannisyan", "email": "", "phone": "+374 94 333333"},
    "16": {"name": "Sona Vardanyan"},
}
MISSING_CONTACT_ID = 12

# Every form an action's "result" takes: the text "skipped_dedup", an object that succeeded, one
# skipped as a duplicate recipient, one that failed with a reason and one with an empty reason,
# a plain text other than "skipped_dedup", and none at all.
_RESULTS = [
    {"ok": True},
    "skipped_dedup",
    {"ok": False, "reason": "skipped_duplicate_recipient"},
    {"ok": False, "reason": "SMTP 550 mailbox unavailable"},
    {"ok": False, "reason": ""},
    "queued",
    None,
]

# Seven sources over eight rules: every rule's runs come from several sources.
_SOURCES = ["scheduler", "event", "manual", "scheduler", "event", "manual", "api"]


def _outcome(kind, result):
    outcome = {"type": kind}
    if result is not None:
        outcome["result"] = result
    return outcome


def _run_log(i, kinds):
    """Two or three contacts, each with an outcome of every action kind of the rule."""
    ids = [11, 12, 13, 14, 15, 16]
    entries = []
    for n in range(2 + i % 2):
        contact_id = ids[(i + n) % len(ids)]
        actions = [_outcome(k, _RESULTS[(i + n + j) % len(_RESULTS)]) for j, k in enumerate(kinds)]
        entries.append({"contact_id": contact_id, "actions": actions})
    return entries


def _failures(log):
    return sum(1 for e in log for a in e["actions"]
               if isinstance(a.get("result"), dict) and not a["result"].get("ok")
               and a["result"].get("reason") != "skipped_duplicate_recipient")


def runs():
    """34 runs of the rules, newest first, one or two a day from BASE_TIME back: every run
    source (and one the client does not know), run logs with every result form, a contact with
    no actions, a run without a run log and one with an empty run log."""
    rules = {r["id"]: r for r in automations()}
    rule_ids = [1, 2, 3, 4, 5, 7, 8, 9]
    rows = []
    for i in range(34):
        rule = rules[rule_ids[i % len(rule_ids)]]
        kinds = [a.get("type", "send_email") for a in rule["actions"] if isinstance(a, dict)] \
            if isinstance(rule["actions"], list) else []
        log = _run_log(i, kinds or ["send_email"])
        run = {
            "id": 500 - i,
            "automation_id": rule["id"],
            "automation_name": rule["name"],
            "triggered_by": _SOURCES[i % len(_SOURCES)],
            "contacts_matched": len(log),
            "actions_executed": sum(len(e["actions"]) for e in log) - _failures(log),
            "actions_failed": _failures(log),
            "run_at": iso(BASE_TIME - timedelta(hours=13 * i)),
            "run_log": log,
        }
        if i == 3:
            run["run_log"][0]["actions"] = []  # a contact the rule took no action for
        if i == 5:
            del run["run_log"]
            run["contacts_matched"] = 0
            run["actions_executed"] = 0
            run["actions_failed"] = 0
        if i == 6:
            run["run_log"] = []
        rows.append(run)
    return rows
