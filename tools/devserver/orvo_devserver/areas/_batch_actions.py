"""How the stand-in carries out one item of an assistant's change batch, on the stores of the
areas it touches (contacts, catalogue, sales, tasks, the company's users).

The request that asks for a run is untrusted: an item's action, its record and the company come
from the batch the server proposed; the client may only change, for a selected item, the keys its
action lets a person correct (`EDITABLE`), and only with text. Each item needs its permission
(`PERMISSION`), or it fails with "No permission". The statement kept for the history is one of a
fixed set, with the values bound apart from it; nothing is ever executed as SQL.
"""
import copy
import re
from datetime import datetime, timezone

from ..core import can
from ..seed.common import iso, money
from ._reference import next_id
from .catalogue import products_store
from .company import users_store
from .contacts import contacts_store
from .sales import transactions_store
from .tasks import tasks_store

COMPANY_ID = 1
MASK = "••••••"
_SECRET = re.compile(r"password|passwd|secret|token|api[_-]?key", re.IGNORECASE)

_CUSTOMER_KEYS = ("first_name", "last_name", "mobile", "phone", "email")
# The parameters a person may correct for each action, as the client's editor rewrites them.
EDITABLE = {
    "create_customer": _CUSTOMER_KEYS,
    "update_customer": _CUSTOMER_KEYS,
    "create_product": ("product_name",),
    "update_product": ("product_name",),
    "create_transaction": ("description",),
    "update_transaction": ("description",),
}

PERMISSION = {
    "create_customer": "contacts.create",
    "update_customer": "contacts.edit",
    "delete_customer": "contacts.delete",
    "create_product": "products.create",
    "update_product": "products.edit",
    "delete_product": "products.delete",
    "create_transaction": "transactions.create",
    "update_transaction": "transactions.edit",
    "create_task": "tasks.create",
    "update_task": "tasks.edit",
    "delete_task": "tasks.delete",
    "create_user": "users.create",
    "check_stock": "products.view",
}


def masked(value):
    """`value` with every value under a secret-looking key (any depth) replaced by the mask."""
    if isinstance(value, dict):
        return {k: MASK if _SECRET.search(str(k)) and v is not None else masked(v) for k, v in value.items()}
    if isinstance(value, list):
        return [masked(v) for v in value]
    return value


def effective_params(item, override):
    """The parameters an item runs with: the proposed ones, with the client's text for the keys its
    action lets a person correct; anything else in `override` is ignored."""
    params = copy.deepcopy(item.get("params") or {})
    if isinstance(override, dict):
        for key in EDITABLE.get(item["action"], ()):
            value = override.get(key)
            if isinstance(value, str):
                params[key] = value
    return params


class Outcome:
    def __init__(self, status, message, entity_id=None, sql="", sql_params=None, result=None):
        self.status = status
        self.message = message
        self.entity_id = entity_id
        self.sql = sql
        self.sql_params = sql_params
        self.result = result


def _now():
    return iso(datetime.now(timezone.utc))


def _find(rows, key, value):
    if isinstance(value, bool) or not isinstance(value, (int, str)):
        return None
    return next((r for r in rows if isinstance(r, dict) and str(r.get(key)) == str(value)), None)


def _text(params, key):
    value = params.get(key)
    return value.strip() if isinstance(value, str) else None


def _create_customer(state, user, params):
    rows = contacts_store(state)
    row = {"id": next_id(rows, 1000), "contact_type": "customer", "first_name": _text(params, "first_name") or "",
           "last_name": _text(params, "last_name") or "", "email": _text(params, "email") or None,
           "phone": _text(params, "phone") or None, "mobile": _text(params, "mobile") or "",
           "status_id": None, "status_name": None, "status_color": None, "assigned_to": None,
           "custom_fields": {}, "created_at": _now(), "updated_at": _now()}
    rows.append(row)
    bound = [row["first_name"], row["last_name"], row["mobile"], row["phone"], row["email"], COMPANY_ID]
    return Outcome("success", "Customer created", row["id"],
                   "INSERT INTO contacts (first_name, last_name, mobile, phone, email, company_id) "
                   "VALUES (?, ?, ?, ?, ?, ?)", bound, {"id": row["id"], "contact_type": "customer"})


def _update_customer(state, user, params):
    row = _find(contacts_store(state), "id", params.get("customer_id"))
    if row is None:
        return Outcome("failed", "Customer not found")
    changed = [k for k in _CUSTOMER_KEYS if isinstance(params.get(k), str)]
    for key in changed:
        row[key] = params[key].strip()
    row["updated_at"] = _now()
    sets = ", ".join("%s = ?" % k for k in changed) or "updated_at = ?"
    bound = [row[k] for k in changed] or [row["updated_at"]]
    return Outcome("success", "Customer updated", row["id"],
                   "UPDATE contacts SET %s WHERE id = ? AND company_id = ?" % sets,
                   bound + [row["id"], COMPANY_ID], {"id": row["id"], "affected_rows": 1})


def _create_product(state, user, params):
    rows = products_store(state)
    name = _text(params, "product_name")
    if not name:
        return Outcome("failed", "Product name is required")
    row = {"id": next_id(rows), "product_name": name, "sku": None, "category_id": None, "category_name": None,
           "short_description": None, "full_description": None, "price": money(0), "sale_price": None,
           "currency": "AMD", "stock_quantity": 0, "stock_status": "out_of_stock", "is_featured": 0,
           "is_active": 1, "primary_image": None, "custom_fields": {}, "created_at": _now(), "media": []}
    rows.append(row)
    return Outcome("success", "Product created", row["id"],
                   "INSERT INTO products (product_name, company_id) VALUES (?, ?)", [name, COMPANY_ID],
                   {"id": row["id"]})


def _update_product(state, user, params):
    row = _find(products_store(state), "id", params.get("product_id"))
    if row is None:
        return Outcome("failed", "Product not found")
    name = _text(params, "product_name")
    if not name:
        return Outcome("failed", "Product name is required")
    row["product_name"] = name
    return Outcome("success", "Product updated", row["id"],
                   "UPDATE products SET product_name = ? WHERE id = ? AND company_id = ?",
                   [name, row["id"], COMPANY_ID], {"id": row["id"], "affected_rows": 1})


def _amount(value):
    try:
        return float(value)
    except (TypeError, ValueError):
        return None


def _create_transaction(state, user, params):
    contact = _find(contacts_store(state), "id", params.get("contact_id"))
    if contact is None:
        return Outcome("failed", "Contact not found")
    amount = _amount(params.get("amount"))
    if amount is None or amount <= 0:
        return Outcome("failed", "The amount must be a positive number")
    rows = transactions_store(state)
    row_id = next_id(rows, 800)
    currency = params.get("currency") if isinstance(params.get("currency"), str) else "AMD"
    notes = _text(params, "description") or ""
    row = {"id": row_id, "transaction_number": "PAY-2025-%05d" % row_id, "contact_id": contact["id"],
           "customer_first_name": contact.get("first_name"), "customer_last_name": contact.get("last_name"),
           "customer_name": " ".join(p for p in (contact.get("first_name"), contact.get("last_name")) if p),
           "order_id": None, "order_number": None, "transaction_type": "payment", "payment_method": "cash",
           "amount": money(amount), "currency": currency, "status": "completed",
           "transaction_date": _now()[:10], "payment_reference": None, "notes": notes, "is_refunded": 0,
           "original_transaction_id": None, "created_at": _now()}
    rows.append(row)
    return Outcome("success", "Payment recorded", row_id,
                   "INSERT INTO payment_transactions (contact_id, amount, currency, notes, company_id) "
                   "VALUES (?, ?, ?, ?, ?)", [contact["id"], row["amount"], currency, notes, COMPANY_ID],
                   {"id": row_id, "transaction_number": row["transaction_number"]})


def _update_transaction(state, user, params):
    row = _find(transactions_store(state), "id", params.get("transaction_id"))
    if row is None:
        return Outcome("failed", "Transaction not found")
    row["notes"] = _text(params, "description") or ""
    return Outcome("success", "Payment updated", row["id"],
                   "UPDATE payment_transactions SET notes = ? WHERE id = ? AND company_id = ?",
                   [row["notes"], row["id"], COMPANY_ID], {"id": row["id"], "affected_rows": 1})


def _delete_task(state, user, params):
    rows = tasks_store(state)
    row = _find(rows, "id", params.get("task_id"))
    if row is None:
        return Outcome("failed", "Task not found")
    rows.remove(row)
    return Outcome("success", "Task deleted", row["id"], "DELETE FROM tasks WHERE id = ? AND company_id = ?",
                   [row["id"], COMPANY_ID], {"id": row["id"], "affected_rows": 1})


def _create_task(state, user, params):
    title = _text(params, "title")
    if not title:
        return Outcome("failed", "Title is required")
    rows = tasks_store(state)
    row = {"id": next_id(rows, 300), "title": title, "description": _text(params, "description") or "",
           "priority": "medium", "status": "pending", "due_date": None, "assigned_to": None,
           "created_by": user["id"], "created_first_name": user.get("first_name"),
           "created_last_name": user.get("last_name"), "created_at": _now()}
    rows.append(row)
    return Outcome("success", "Task created", row["id"],
                   "INSERT INTO tasks (title, description, created_by, company_id) VALUES (?, ?, ?, ?)",
                   [row["title"], row["description"], user["id"], COMPANY_ID], {"id": row["id"]})


def _create_user(state, user, params):
    email = _text(params, "email")
    if not email or "@" not in email:
        return Outcome("failed", "A valid e-mail is required")
    rows = users_store(state)
    if _find(rows, "email", email) is not None:
        return Outcome("failed", "This e-mail is already in use")
    # The stand-in never keeps a password: the user row has none, the history only the mask.
    row = {"id": next_id(rows, 2590), "first_name": _text(params, "first_name") or "",
           "last_name": _text(params, "last_name") or "", "email": email, "role": _text(params, "role") or "viewer"}
    rows.append(row)
    return Outcome("success", "User created and invited", row["id"],
                   "INSERT INTO users (email, first_name, role, password_hash, company_id) "
                   "VALUES (:email, :first_name, :role, :password, :company_id)",
                   {"email": email, "first_name": row["first_name"], "role": row["role"],
                    "password": MASK, "company_id": COMPANY_ID},
                   {"id": row["id"], "email": email})


def _check_stock(state, user, params):
    row = _find(products_store(state), "id", params.get("product_id"))
    if row is None:
        return Outcome("success", "Checked", None, "", None, {"checked": True})
    return Outcome("success", "%s in stock" % row.get("stock_quantity", 0), row["id"],
                   "SELECT stock_quantity FROM products WHERE id = ? AND company_id = ?", [row["id"], COMPANY_ID],
                   {"stock_quantity": row.get("stock_quantity", 0)})


_RUN = {
    "create_customer": _create_customer,
    "update_customer": _update_customer,
    "create_product": _create_product,
    "update_product": _update_product,
    "create_transaction": _create_transaction,
    "update_transaction": _update_transaction,
    "delete_task": _delete_task,
    "create_task": _create_task,
    "create_user": _create_user,
    "check_stock": _check_stock,
}


def run(state, user, item, params):
    """Carries out one item for `user` with `params`; the outcome is what the history keeps."""
    action = item["action"]
    handler = _RUN.get(action)
    if handler is None:
        return Outcome("failed", "Unknown action")
    permission = PERMISSION.get(action)
    if permission is None or not can(user, permission):
        return Outcome("failed", "No permission")
    return handler(state, user, params)
