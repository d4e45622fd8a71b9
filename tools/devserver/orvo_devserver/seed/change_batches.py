"""The record of the assistant's change batches: forty batches of every outcome, newest first,
each with its items as the service keeps them after a run (the statement that ran with its bound
values, the values it returned).

The items show what the history page must cope with: parameters as a map, as JSON text and as
plain text, nested values, null values, an empty text, a result as JSON text, bound values as a
list or as JSON text, an entity id that is no number, and a new user whose password and invitation
token the service kept as it was sent. Batch 7's detail answers without "batch", batch 12 has no
items at all; one batch has no message, one only blanks, one a user without names and one a user
with neither names nor e-mail.
"""
import copy
import json
import random
from datetime import timedelta

from .common import BASE_TIME, canary, iso

COUNT = 40
# The batch whose detail comes without its "batch" record, and the one without items.
WITHOUT_BATCH = 7
WITHOUT_ITEMS = 12

_PEOPLE = [
    {"user_id": 1, "first_name": "Anna", "last_name": "Petrosyan", "email": "demo@orvo.example"},
    {"user_id": 2, "first_name": "Davit", "last_name": "Sargsyan", "email": "manager@orvo.example"},
    {"user_id": 2500, "first_name": "Gohar", "last_name": "Mkrtchyan", "email": "changeclerk@orvo.example"},
]
_NAMELESS = {"user_id": 40, "first_name": "", "last_name": "", "email": "stock@orvo.example"}
_NOBODY = {"user_id": 41, "first_name": None, "last_name": None, "email": None}

_MESSAGES = [
    "Add the two customers from the Yerevan fair and rename the coffee.",
    "Update the prices of the green teas for spring.",
    "Record the advance payment for order ORD-2025-00042.",
    "Clean up the tasks that were closed last month.",
    "Create an account for the new sales assistant.",
    "Ավելացրեք երեք նոր հաճախորդ ցուցահանդեսից։",
    "Переименуйте товары категории «Чай» и проверьте остатки.",
    "Mark the overdue payments of Green Valley LLC as refunded and tell the owner.",
]

# (action, entity type, parameters, the statement, the bound values' keys) by kind.
_KINDS = [
    ("create_customer", "customer",
     {"first_name": "Lilit", "last_name": "Sargsyan", "mobile": "+37499112233"},
     "INSERT INTO contacts (first_name, last_name, mobile, company_id) VALUES (?, ?, ?, ?)"),
    ("update_product", "product", {"product_id": 12, "product_name": "Arabica 1 kg"},
     "UPDATE products SET product_name = ? WHERE id = ? AND company_id = ?"),
    ("create_transaction", "transaction",
     {"contact_id": 1001, "amount": 45000, "currency": "AMD", "description": "Advance for order 1042"},
     "INSERT INTO payment_transactions (contact_id, amount, currency, notes, company_id) VALUES (?, ?, ?, ?, ?)"),
    ("delete_task", "task", {"task_id": 312}, "DELETE FROM tasks WHERE id = ? AND company_id = ?"),
    ("update_customer", "customer", {"customer_id": 1004, "email": "ani.h@example.com"},
     "UPDATE contacts SET email = ? WHERE id = ? AND company_id = ?"),
    ("check_stock", "", {"product_id": 12}, "SELECT stock_quantity FROM products WHERE id = ? AND company_id = ?"),
]

_DESCRIPTIONS = {
    "create_customer": "New customer: Lilit Sargsyan +37499112233",
    "update_product": "Rename product: Arabica 1 kg",
    "create_transaction": "New payment: Advance for order 1042",
    "delete_task": "Delete the task \"Call the supplier\"",
    "update_customer": "New e-mail for Ani Hakobyan",
    "check_stock": "Check the stock of Arabica 1 kg",
}

_MESSAGES_BY_STATUS = {"success": "Done", "failed": "Record not found", "skipped": "Not selected", "pending": ""}


def _at(minutes):
    return iso(BASE_TIME - timedelta(minutes=minutes))


def _bound(params, action):
    values = [v for k, v in params.items() if k not in ("product_id", "task_id", "customer_id")]
    if action.startswith(("update_", "delete_", "check_")):
        values += [v for k, v in params.items() if k in ("product_id", "task_id", "customer_id")]
    return values + [1]


def _item(index, kind, status, executed_at, entity_id):
    action, entity_type, params, sql = kind
    item = {"item_index": index, "action": action, "status": status, "description": _DESCRIPTIONS[action],
            "entity_type": entity_type, "entity_id": entity_id, "params": copy.deepcopy(params),
            "result_message": _MESSAGES_BY_STATUS[status], "result_data": None, "sql_executed": "",
            "sql_params": None, "executed_at": executed_at}
    if status == "success":
        item["sql_executed"] = sql
        item["sql_params"] = _bound(params, action)
        item["result_data"] = {"id": entity_id, "affected_rows": 1}
    elif status in ("skipped", "pending"):
        item["executed_at"] = None
    return item


def _counts(statuses):
    return {"total_items": len(statuses), "success_items": statuses.count("success"),
            "failed_items": statuses.count("failed"), "skipped_items": statuses.count("skipped")}


def _statuses(rnd, outcome, total):
    if outcome == "pending":
        return ["pending"] * total
    if outcome == "completed":
        return ["success"] * (total - 1) + [rnd.choice(["success", "skipped"])]
    if outcome == "failed":
        return ["failed"] * (total - 1) + [rnd.choice(["failed", "skipped"])]
    # partial: at least one of each
    middle = [rnd.choice(["success", "failed", "skipped"]) for _ in range(total - 2)]
    return ["success"] + middle + ["failed"]


def _showcase_items(executed_at):
    """The first batch's items: one of every shape the detail sheet must show."""
    return [
        {"item_index": 0, "action": "create_customer", "status": "success",
         "description": "New customer: Lilit Sargsyan +37499112233", "entity_type": "customer", "entity_id": 1201,
         "params": {"first_name": "Lilit", "last_name": "Sargsyan", "mobile": "+37499112233", "email": "",
                    "custom_fields": {"source": "Yerevan fair", "tags": ["vip", "coffee"]}, "notes": None},
         "result_message": "Customer created",
         "result_data": {"id": 1201, "contact_type": "customer", "merged_into": None},
         "sql_executed": "INSERT INTO contacts (first_name, last_name, mobile, email, company_id) VALUES (?, ?, ?, ?, ?)",
         "sql_params": ["Lilit", "Sargsyan", "+37499112233", "", 1], "executed_at": executed_at},
        {"item_index": 1, "action": "update_product", "status": "success",
         "description": "Rename product: Arabica 1 kg", "entity_type": "product", "entity_id": 12,
         "params": json.dumps({"product_id": 12, "product_name": "Arabica 1 kg", "price": "9800.00"}),
         "result_message": "Product updated", "result_data": json.dumps({"id": 12, "affected_rows": 1}),
         "sql_executed": "UPDATE products SET product_name = ?, price = ? WHERE id = ? AND company_id = ?",
         "sql_params": json.dumps(["Arabica 1 kg", "9800.00", 12, 1]), "executed_at": executed_at},
        {"item_index": 2, "action": "create_user", "status": "success",
         "description": "New user: aram@orvo.example", "entity_type": "user", "entity_id": 2599,
         "params": {"email": "aram@orvo.example", "first_name": "Aram", "role": "sales",
                    "password": "Welcome-2025", "settings": {"api_key": "ak_live_51HxQ", "lang": "hy"}},
         "result_message": "User created and invited",
         "result_data": {"id": 2599, "invite_token": "inv_8f2c1d9a", "email": "aram@orvo.example"},
         "sql_executed": "INSERT INTO users (email, first_name, role, password_hash, company_id) VALUES (:email, :first_name, :role, :password, :company_id)",
         "sql_params": {"email": "aram@orvo.example", "first_name": "Aram", "role": "sales",
                        "password": "Welcome-2025", "company_id": 1},
         "executed_at": executed_at},
        {"item_index": 3, "action": "delete_task", "status": "failed",
         "description": "Delete the task \"Call the supplier\"", "entity_type": "task", "entity_id": "T-904",
         "params": "task 904, the supplier call", "result_message": "Task not found", "result_data": None,
         "sql_executed": "", "sql_params": None, "executed_at": executed_at},
        {"item_index": 4, "action": "check_stock", "status": "skipped", "description": "Check the stock of Arabica 1 kg",
         "entity_type": "", "entity_id": None, "params": {}, "result_message": "", "result_data": None,
         "sql_executed": "", "sql_params": None, "executed_at": None},
    ]


def batches(count=COUNT, seed=70):
    """(batch records newest first, {batch id: item records})."""
    rnd = random.Random(seed)
    outcomes = ["completed", "partial", "failed", "pending"]
    rows, items = [], {}
    for i in range(count):
        batch_id = count - i
        outcome = "partial" if batch_id == count else outcomes[(i * 3 + rnd.randrange(2)) % 4]
        created = 90 + i * 517 + rnd.randrange(300)
        person = _PEOPLE[i % len(_PEOPLE)]
        if batch_id == 33:
            person = _NAMELESS
        elif batch_id == 29:
            person = _NOBODY
        message = _MESSAGES[i % len(_MESSAGES)]
        if batch_id == 31:
            message = None
        elif batch_id == 27:
            message = "   "
        elif batch_id == 25:
            message = canary("Rename the department to")
        executed_at = None if outcome == "pending" else _at(created - 1)
        if batch_id == count:
            batch_items = _showcase_items(executed_at)
            message = _MESSAGES[0]
        elif batch_id == WITHOUT_ITEMS:
            batch_items = []
        else:
            total = 2 + rnd.randrange(4)
            kinds = [_KINDS[(i + k) % len(_KINDS)] for k in range(total)]
            statuses = _statuses(rnd, outcome, total)
            batch_items = [_item(k, kind, status, executed_at, 1100 + batch_id * 10 + k)
                           for k, (kind, status) in enumerate(zip(kinds, statuses))]
        statuses = [it["status"] for it in batch_items]
        row = {"id": batch_id, "batch_uuid": "b7c0%04x-5e1d-4a2b-9c3f-%012d" % (batch_id, batch_id * 7919),
               "status": outcome, "ai_message": message, **_counts(statuses),
               "first_name": person["first_name"], "last_name": person["last_name"], "email": person["email"],
               "user_id": person["user_id"], "session_uuid": None, "created_at": _at(created),
               "executed_at": executed_at}
        if message is None:
            del row["ai_message"]
        rows.append(row)
        items[batch_id] = batch_items
    return rows, items
