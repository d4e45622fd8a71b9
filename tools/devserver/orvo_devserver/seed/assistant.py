"""The assistant's saved conversations and the texts its stand-in answers with.

Conversations belong to one user each. The demo author has three: the first opens with a message
that holds tags and runs past 60 characters, the second has answers that end in the notes the
service writes after it ran actions ("[Executed actions: …]"), the third holds nothing but such
notes. The manager has one of their own, so that asking for another user's conversation can be
refused.
"""
import copy
from datetime import timedelta

from .common import BASE_TIME, iso

NOTE = "[Executed actions: create_customer #1 success, update_product #2 success]"


def _at(minutes):
    return iso(BASE_TIME + timedelta(minutes=minutes))


def _conversation(uuid, user_id, turns, start):
    messages = [{"role": role, "message": text, "created_at": _at(start + i)} for i, (role, text) in enumerate(turns)]
    first_user = next((m["message"] for m in messages if m["role"] == "user"), "")
    return {"session_uuid": uuid, "user_id": user_id, "messages": messages,
            "first_user_message": first_user, "last_message_at": messages[-1]["created_at"] if messages else None}


_CONVERSATIONS = [
    ("6f1c2a9e-0b4d-4c51-9a3e-1d2f3a4b5c01", 1, 3200, [
        ("user", "<p>Which <b>customers</b> ordered more than twice this month, and what did they spend?</p>"),
        ("model", "<p>Three customers ordered more than twice:</p><ol><li><b>Ani Hakobyan</b> — 4 orders</li>"
                  "<li>Emily Walker — 3 orders</li><li>Green Valley LLC — 3 orders</li></ol>"),
        ("user", "Thanks!"),
        ("model", "You are welcome. Ask me anything else about your data."),
    ]),
    ("6f1c2a9e-0b4d-4c51-9a3e-1d2f3a4b5c02", 1, 1800, [
        ("user", "Add the two new customers from the fair"),
        ("model", "I prepared two new customers for you to confirm.\n" + NOTE),
        ("user", "What else should I do today?"),
        ("model", "Call the three leads that wrote yesterday. " + NOTE),
    ]),
    ("6f1c2a9e-0b4d-4c51-9a3e-1d2f3a4b5c03", 1, 600, [
        ("user", NOTE),
        ("model", "[Executed actions: delete_task #4 failed]"),
    ]),
    ("6f1c2a9e-0b4d-4c51-9a3e-1d2f3a4b5c11", 2, 900, [
        ("user", "How many orders are waiting for delivery?"),
        ("model", "Seven orders are waiting for delivery."),
    ]),
]


def conversations():
    """Every saved conversation, newest first: {"session_uuid", "user_id", "messages",
    "first_user_message", "last_message_at"}."""
    rows = [_conversation(uuid, user_id, turns, start) for uuid, user_id, start, turns in _CONVERSATIONS]
    rows.sort(key=lambda c: c["last_message_at"] or "", reverse=True)
    return rows


def session_row(conversation):
    """A conversation as the list of saved conversations shows it."""
    return {"session_uuid": conversation["session_uuid"], "first_user_message": conversation["first_user_message"],
            "message_count": len(conversation["messages"]), "last_message_at": conversation["last_message_at"]}


# What the first answer to a question about customers asks the client to send back.
CUSTOMER_NEEDS = [{"type": "customers", "fields": ["first_name", "last_name", "mobile", "total_spent"], "limit": 5}]

_CUSTOMERS = [("Ani", "Hakobyan", "+37491123456", "1,250,000"), ("Иван", "Смирнов", "+37477234567", "980,500"),
              ("Emily", "Walker", "+37455345678", "640,000"), ("Արամ", "Պետրոսյան", "+37494456789", "410,250"),
              ("Green Valley", "LLC", "+37410567890", "2,075,000")]


def customer_table_reply():
    rows = "".join("<tr><td>%s %s</td><td>%s</td><td>%s AMD</td></tr>" % c for c in _CUSTOMERS)
    return ("<p>Your five customers with the highest spend:</p>"
            "<table><tr><th>Customer</th><th>Mobile</th><th>Total spent</th></tr>" + rows + "</table>"
            "<p>Ask me to <i>add</i> or <i>change</i> any of them.</p>")


def change_items():
    """The items of a proposed batch of changes, one of each kind the client shows."""
    return copy.deepcopy([
        {"index": 0, "action": "create_customer", "entity_type": "customer",
         "params": {"first_name": "Lilit", "last_name": "Sargsyan", "mobile": "+37499112233"},
         "description": "New customer: Lilit Sargsyan +37499112233"},
        {"index": 1, "action": "update_product", "entity_type": "product",
         "params": {"product_id": 12, "product_name": "Arabica 1 kg"},
         "description": "Rename product: Arabica 1 kg"},
        {"index": 2, "action": "create_transaction", "entity_type": "transaction",
         "params": {"contact_id": 3, "amount": 45000, "currency": "AMD", "description": "Advance for order 1042"},
         "description": "New payment: Advance for order 1042"},
        {"index": 3, "action": "delete_task", "entity_type": "task", "params": {"task_id": 904},
         "description": "Delete the task \"Call the supplier\""},
        {"index": 4, "action": "create_user", "entity_type": "user",
         "params": {"email": "aram@orvo.example", "first_name": "Aram", "role": "sales", "password": "Welcome-2025"},
         "description": "New user: aram@orvo.example"},
        {"index": 5, "action": "check_stock", "entity_type": "", "params": {},
         "description": "Check the stock of Arabica 1 kg"},
    ])


def action_results():
    """What the service reports after it ran actions of its own accord."""
    return [
        {"index": 0, "status": "success", "action": "query_sales", "description": "Sales report for March built",
         "message": "12 orders, 1,840,000 AMD"},
        {"index": 1, "status": "failed", "action": "send_report", "description": None,
         "message": "No e-mail account is set up"},
        {"index": 2, "status": "skipped", "action": "schedule_report", "description": "Weekly schedule", "message": ""},
    ]


def showcase_reply(file_names):
    """An answer that uses every construct of the assistant's markup."""
    files = ""
    if file_names:
        files = "<p>I read the attached files: <b>" + ", ".join(file_names) + "</b>.</p>"
    return (
        "<p>Here is what <b>ORVO</b> can do for you:</p>"
        "<ol><li>Keep your <strong>contacts</strong> and <em>leads</em></li><li>Track orders &amp; payments</li></ol>"
        "<ul><li>Tasks and reminders</li><li>Reports built from a question</li></ul>"
        "<p>Two lists, then a line<br>break and a numbered list of one:</p>"
        "<ol><li>Start with the <b>dashboard <i>today</i></b> view</li></ol>"
        "<table><tr><th>Module</th><th>What it holds</th></tr>"
        "<tr><td>Contacts</td><td>People &amp; companies</td></tr>"
        "<tr><td>Sales</td><td>Requests, orders, deliveries, payments</td></tr></table>"
        "<p>Entities stay text: &lt;b&gt; is not bold, &quot;quotes&quot; and &#39;apostrophes&#39;.</p>"
        + files)
