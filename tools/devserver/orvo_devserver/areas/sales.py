"""Sales records (requests, orders, deliveries, transactions): the statuses a company configures
for each kind, and the records of each kind with their lists, figures, single records, saves and
removal; a request converts into an order, a delivery raises the fulfilled quantities of its
order's lines, and a payment can be refunded; every change is written to the activity log; and a
customer's money summary over its orders."""
from datetime import datetime, timedelta, timezone

from aiohttp import web

from ..core import API, ApiError, Listing, check_any, ok, read_json, signed_in, signed_in_user
from ..seed import sales as seed
from .activity_log import activity_store, record_activity
from .contacts import contacts_store
from .stores import deliveries_store, orders_store, requests_store, transactions_store

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()


def _customer_name(row):
    return "%s %s" % (row.get("customer_first_name") or "", row.get("customer_last_name") or "")


REQUESTS = Listing(search=("request_number", "subject", _customer_name),
                   equal=("status", "contact_id", "is_converted", "priority", "request_type"),
                   sortable=("created_at", "request_number", "desired_date", "estimated_value", "status", "priority",
                             "customer_name"),
                   default_sort=("created_at", "desc"), default_limit=25)
ORDERS = Listing(search=("order_number", _customer_name),
                 equal=("status", "contact_id", "payment_status", "order_type"),
                 sortable=("created_at", "order_number", "total_amount", "status", "payment_status", "customer_name"),
                 default_sort=("created_at", "desc"), default_limit=25)
DELIVERIES = Listing(search=("delivery_number", "order_number", "tracking_number", _customer_name),
                     equal=("status", "contact_id", "order_id", "delivery_type", "assigned_to", "scheduled_date"),
                     sortable=("created_at", "delivery_number", "order_number", "scheduled_date", "status"),
                     default_sort=("created_at", "desc"), default_limit=25)
TRANSACTIONS = Listing(search=("transaction_number", "payment_reference", _customer_name),
                       equal=("status", "contact_id", "transaction_type", "payment_method", "order_id"),
                       sortable=("created_at", "transaction_number", "transaction_date", "amount", "status"),
                       default_sort=("created_at", "desc"), default_limit=25)
# How far a delivered quantity may pass what remains of its line before it is refused: fractional
# quantities do not add up exactly in binary.
QUANTITY_TOLERANCE = 1e-9


def statuses_store(state):
    return state.store("entity_statuses", seed.entity_statuses)


@routes.get(API + "/customer-interactions/statuses")
@signed_in
async def list_statuses(request):
    statuses = statuses_store(request.app["state"])
    kind = request.query.get("entity_type", "")
    if kind not in statuses:
        raise ApiError(400, "Unknown entity type", "BAD_REQUEST")
    return ok(statuses[kind])


# ----- every kind: the list, one record, create, replace, delete --------------------------------

class RecordKind:
    """One kind of sales record: its rights' prefix, list, rows and how new records are numbered."""

    def __init__(self, entity_type, rights, listing, store, number_key, prefix, first_id):
        self.entity_type = entity_type
        self.rights = rights
        self.listing = listing
        self.store = store
        self.number_key = number_key
        self.prefix = prefix
        self.first_id = first_id


KINDS = {
    "requests": RecordKind("request", "requests", REQUESTS, requests_store, "request_number", "REQ-2025", 7000),
    "orders": RecordKind("order", "orders", ORDERS, orders_store, "order_number", "ORD-2025", 5000),
    "deliveries": RecordKind("delivery", "deliveries", DELIVERIES, deliveries_store, "delivery_number", "DEL-2025", 300),
    "transactions": RecordKind("transaction", "transactions", TRANSACTIONS, transactions_store, "transaction_number",
                               "PAY-2025", 800),
}
_RECORDS = API + "/customer-interactions/{segment:%s}" % "|".join(KINDS)
_RECORD = _RECORDS + "/{id:[0-9]+}"


def _allowed(request, *actions):
    """The kind the path names and the signed-in user, who must hold the kind's right for one of
    `actions` ("view", "create", ...)."""
    kind = KINDS[request.match_info["segment"]]
    user = signed_in_user(request)
    check_any(user, [kind.rights + "." + action for action in actions])
    return kind, user


def _rows(request, kind):
    # The activity log's demo entries describe the records as seeded: made before any change.
    activity_store(request.app["state"])
    return kind.store(request.app["state"])


def _find(request, kind):
    record_id = int(request.match_info["id"])
    for row in _rows(request, kind):
        if isinstance(row, dict) and row.get("id") == record_id:
            return row
    raise ApiError(404, "Record not found", "NOT_FOUND")


def _now():
    return datetime.now(timezone.utc).strftime("%Y-%m-%dT%H:%M:%S.000Z")


def _number(value):
    try:
        return float(value)
    except (TypeError, ValueError):
        return 0.0


def _money(amount):
    return "%.2f" % amount


def _status_fields(state, entity_type, status):
    """The configured status a "status" names (its id as text), or none: the record then holds a
    built-in key."""
    for configured in statuses_store(state).get(entity_type, []):
        if isinstance(configured, dict) and str(configured.get("id")) == str(status):
            return {"status_id": configured["id"], "status_name": configured.get("status_name"),
                    "status_color": configured.get("color")}
    return {"status_id": None, "status_name": None, "status_color": None}


def _customer_fields(state, contact_id):
    contact = next((c for c in contacts_store(state) if c.get("id") == contact_id), None)
    if contact is None:
        raise ApiError(400, "Unknown contact", "VALIDATION_ERROR")
    first, last = contact.get("first_name"), contact.get("last_name")
    return {"first_name": first, "last_name": last, "customer_first_name": first, "customer_last_name": last}


def _assignee_fields(state, user_id):
    user = state.user_by_id(user_id) if user_id is not None else None
    return {"assigned_first_name": user["first_name"] if user else None,
            "assigned_last_name": user["last_name"] if user else None}


def _is_int(value):
    return isinstance(value, int) and not isinstance(value, bool)


def _is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def _checked_body(kind, body, creating):
    if kind.entity_type == "delivery":
        return _checked_delivery(body, creating)
    if kind.entity_type == "transaction":
        amount = body.get("amount")
        if not _is_number(amount) or amount <= 0:
            raise ApiError(400, "amount must be a number above 0", "VALIDATION_ERROR")
    contact_id = body.get("contact_id")
    if contact_id is None:
        raise ApiError(400, "contact_id is required", "VALIDATION_ERROR")
    if not _is_int(contact_id):
        raise ApiError(400, "contact_id must be an integer", "VALIDATION_ERROR")
    items = body.get("items", [])
    if not isinstance(items, list) or not all(isinstance(i, dict) for i in items):
        raise ApiError(400, "items must be a list of objects", "VALIDATION_ERROR")
    return body


def _checked_delivery(body, creating):
    """A new delivery names its order and the lines it ships; an edit changes the logistics only,
    so an order or lines sent with it are not taken."""
    if not creating:
        return {k: v for k, v in body.items() if k not in ("order_id", "items")}
    if not _is_int(body.get("order_id")):
        raise ApiError(400, "order_id must be an integer", "VALIDATION_ERROR")
    items = body.get("items", [])
    if not isinstance(items, list) or not all(
            isinstance(i, dict) and _is_int(i.get("order_item_id")) and _is_number(i.get("quantity")) for i in items):
        raise ApiError(400, "items must be a list of {order_item_id, quantity}", "VALIDATION_ERROR")
    return body


def _order_of(state, order_id):
    order = next((o for o in orders_store(state) if isinstance(o, dict) and o.get("id") == order_id), None)
    if order is None:
        raise ApiError(400, "Unknown order", "VALIDATION_ERROR")
    return order


def _fulfil(order, items):
    """Raises the fulfilled quantity of each shipped line; refuses, changing nothing, a quantity that
    is not above 0 or above what remains of its line. The shipped lines with their names."""
    lines = {line.get("id"): line for line in order.get("items", []) if isinstance(line, dict)}
    shipped = []
    for item in items:
        line = lines.get(item["order_item_id"])
        if line is None:
            raise ApiError(400, "Unknown order line %d" % item["order_item_id"], "VALIDATION_ERROR")
        remaining = _number(line.get("quantity")) - _number(line.get("quantity_fulfilled")) \
            - sum(s["quantity"] for s in shipped if s["order_item_id"] == line["id"])
        if item["quantity"] <= 0 or item["quantity"] > remaining + QUANTITY_TOLERANCE:
            raise ApiError(400, "Quantity exceeds remaining: %s" % (line.get("item_name") or "#"), "VALIDATION_ERROR")
        shipped.append(dict(item, item_name=line.get("item_name") or line.get("product_name"), status="pending"))
    for item in shipped:
        line = lines[item["order_item_id"]]
        line["quantity_fulfilled"] = _money(_number(line.get("quantity_fulfilled")) + item["quantity"])
    return shipped


def _order_derived(body):
    """What the service works out from a saved order: line totals, the totals and what is due."""
    items = []
    subtotal = 0.0
    for item in body.get("items", []):
        line = _number(item.get("quantity")) * _number(item.get("unit_price")) \
            - _number(item.get("discount_amount")) + _number(item.get("tax_amount"))
        subtotal += line
        items.append(dict(item, line_total=_money(line), quantity_fulfilled=_money(0)))
    total = subtotal - _number(body.get("discount_amount")) + _number(body.get("shipping_amount"))
    paid = _number(body.get("amount_paid"))
    return {"items": items, "subtotal": _money(subtotal), "total_amount": _money(total),
            "amount_due": _money(max(total - paid, 0)),
            "payment_status": "paid" if paid >= total > 0 else ("partial" if paid > 0 else "pending")}


def _stored(request, kind, user, body, previous=None):
    """The record as kept: what was sent (stored as data, never run), with the names, status and
    totals the service adds."""
    state = request.app["state"]
    record = dict(previous or {})
    record.update(body)
    if kind.entity_type == "delivery":
        order = _order_of(state, record.get("order_id"))
        record.update({"order_number": order.get("order_number"), "contact_id": order.get("contact_id"),
                       "customer_first_name": order.get("first_name"), "customer_last_name": order.get("last_name")})
    else:
        record.update(_customer_fields(state, body["contact_id"]))
    first, last = record.get("customer_first_name") or "", record.get("customer_last_name") or ""
    record["customer_name"] = ("%s %s" % (first, last)).strip() or None
    if "assigned_to" in body:
        record.update(_assignee_fields(state, body.get("assigned_to")))
        if kind.entity_type == "delivery":
            record["assigned_to_name"] = seed.assignee_name(record)
    if "status" in body:
        record.update(_status_fields(state, kind.entity_type, body.get("status")))
    if kind.entity_type == "order":
        record.update(_order_derived(body))
        record["items_count"] = len(record["items"])
    if previous is None:
        ids = [r["id"] for r in _rows(request, kind) if isinstance(r, dict) and isinstance(r.get("id"), int)]
        new_id = max(ids + [kind.first_id]) + 1
        record.update({"id": new_id, kind.number_key: "%s-%05d" % (kind.prefix, new_id - kind.first_id),
                       "created_at": _now(), "created_by": user["id"]})
        if kind.entity_type == "request":
            record.update({"is_converted": 0, "is_converted_to_order": 0, "converted_order_id": None})
    record["updated_at"] = _now()
    return record


def _log(request, kind, user, record, action):
    record_activity(request.app["state"], user, kind.entity_type, record, action, kind.number_key)


def _count(rows, **wanted):
    return sum(1 for r in rows if all(str(r.get(k)) == str(v) for k, v in wanted.items()))


def _stats(entity_type, rows):
    """The figures over a kind's records, as the service writes them: decimal texts."""
    rows = [r for r in rows if isinstance(r, dict)]
    today = datetime.now(timezone.utc).strftime("%Y-%m-%d")
    if entity_type == "request":
        figures = {"total": len(rows), "pending": _count(rows, status="pending"),
                   "approved": _count(rows, status="approved"),
                   "converted": sum(1 for r in rows if r.get("is_converted"))}
    elif entity_type == "order":
        figures = {"total": len(rows), "pending": _count(rows, status="pending"),
                   "processing": _count(rows, status="processing"), "completed": _count(rows, status="completed"),
                   "revenue": _money(sum(_number(r.get("total_amount")) for r in rows
                                         if r.get("status") not in ("cancelled", "canceled")))}
    elif entity_type == "delivery":
        week_ago = (datetime.now(timezone.utc) - timedelta(days=7)).strftime("%Y-%m-%d")
        figures = {"total": len(rows), "today": _count(rows, scheduled_date=today),
                   "scheduled": _count(rows, status="scheduled"), "in_transit": _count(rows, status="in_transit"),
                   "delivered_week": sum(1 for r in rows if r.get("status") == "delivered"
                                         and week_ago <= str(r.get("scheduled_date") or "") <= today),
                   "failed": _count(rows, status="failed")}
    else:
        figures = {"total_received": _money(sum(_number(r.get("amount")) for r in rows if r.get("status") == "completed"
                                                and (r.get("transaction_type") or "payment") == "payment")),
                   "total_refunded": _money(sum(_number(r.get("amount")) for r in rows
                                                if r.get("transaction_type") == "refund")),
                   "pending_count": _count(rows, status="pending"),
                   "today_count": sum(1 for r in rows if str(r.get("transaction_date") or "")[:10] == today)}
    return {key: str(value) for key, value in figures.items()}


@routes.get(_RECORDS + "/stats")
async def record_stats(request):
    kind, _ = _allowed(request, "view", "create", "edit", "delete")
    return ok(_stats(kind.entity_type, _rows(request, kind)))


@routes.get(_RECORDS)
async def list_records(request):
    kind, _ = _allowed(request, "view", "create", "edit", "delete")
    return kind.listing.answer(request, _rows(request, kind))


@routes.get(_RECORD)
async def get_record(request):
    kind, _ = _allowed(request, "view", "create", "edit", "delete")
    return ok(_find(request, kind))


@routes.post(_RECORDS)
async def create_record(request):
    kind, user = _allowed(request, "create")
    body = _checked_body(kind, await read_json(request), creating=True)
    if kind.entity_type == "delivery":
        order = _order_of(request.app["state"], body["order_id"])
        body = dict(body, items=_fulfil(order, body.get("items", [])))
    record = _stored(request, kind, user, body)
    if kind.entity_type == "transaction":
        record.update({"is_refunded": 0, "original_transaction_id": None})
    _rows(request, kind).insert(0, record)
    _log(request, kind, user, record, "created")
    return ok(record, status=201)


@routes.put(_RECORD)
async def replace_record(request):
    kind, user = _allowed(request, "edit")
    previous = _find(request, kind)
    body = _checked_body(kind, await read_json(request), creating=False)
    record = _stored(request, kind, user, body, previous)
    status_changed = "status" in body and str(body.get("status")) != str(previous.get("status"))
    previous.clear()
    previous.update(record)
    _log(request, kind, user, previous, "status_changed" if status_changed else "updated")
    return ok(previous)


@routes.delete(_RECORD)
async def delete_record(request):
    kind, user = _allowed(request, "delete")
    row = _find(request, kind)
    _rows(request, kind).remove(row)
    _log(request, kind, user, row, "deleted")
    return ok({"id": row["id"]})


@routes.post(API + "/customer-interactions/requests/{id:[0-9]+}/convert")
async def convert_request(request):
    """Makes an order of a request not yet converted: its customer and lines (priced 0, for the
    seller to fill in), pointing back at it; the request is marked converted."""
    user = signed_in_user(request)
    check_any(user, ["requests.edit"])
    kind = KINDS["requests"]
    original = _find(request, kind)
    if original.get("is_converted") or original.get("is_converted_to_order"):
        raise ApiError(400, "The request is already converted", "ALREADY_CONVERTED")
    orders = KINDS["orders"]
    items = [{"product_id": i.get("product_id"), "item_name": i.get("item_name"), "quantity": i.get("quantity") or 1,
              "unit_price": 0, "discount_amount": 0, "tax_amount": 0}
             for i in original.get("items", []) if isinstance(i, dict)]
    body = {"contact_id": original.get("contact_id"), "status": "pending", "order_type": "product_sale",
            "currency": "AMD", "amount_paid": 0, "discount_amount": 0, "shipping_amount": 0, "items": items,
            "source_request_id": original["id"], "notes": original.get("subject")}
    order = _stored(request, orders, user, body)
    _rows(request, orders).insert(0, order)
    original.update({"is_converted": 1, "is_converted_to_order": 1, "converted_order_id": order["id"],
                     "updated_at": _now()})
    _log(request, kind, user, original, "converted")
    _log(request, orders, user, order, "created")
    return ok(order, status=201)


@routes.post(API + "/customer-interactions/transactions/{id:[0-9]+}/refund")
async def refund_transaction(request):
    """Refunds part or all of one completed payment: a new "refund" transaction pointing at it; the
    payment is marked refunded. More than the payment's amount is refused."""
    user = signed_in_user(request)
    check_any(user, ["transactions.edit"])
    kind = KINDS["transactions"]
    original = _find(request, kind)
    body = await read_json(request)
    amount = body.get("amount")
    if not _is_number(amount) or amount <= 0 or amount > _number(original.get("amount")) + QUANTITY_TOLERANCE:
        raise ApiError(400, "The refund amount must be above 0 and not above the payment", "VALIDATION_ERROR")
    rows = _rows(request, kind)
    new_id = max([r["id"] for r in rows if isinstance(r, dict) and _is_int(r.get("id"))] + [kind.first_id]) + 1
    refund = {key: original.get(key) for key in ("contact_id", "first_name", "last_name", "customer_first_name",
                                                 "customer_last_name", "order_id", "order_number", "currency",
                                                 "payment_method")}
    refund.update({"id": new_id, "transaction_number": "%s-%05d" % (kind.prefix, new_id - kind.first_id),
                   "transaction_type": "refund", "amount": _money(amount), "status": "completed",
                   "transaction_date": _now()[:10], "original_transaction_id": original["id"],
                   "reason": str(body.get("reason") or ""), "notes": str(body.get("notes") or ""),
                   "is_refunded": 0, "created_at": _now(), "created_by": user["id"], "updated_at": _now()})
    rows.insert(0, refund)
    original["is_refunded"] = 1
    original["updated_at"] = _now()
    _log(request, kind, user, original, "refunded")
    return ok(refund, status=201)


@control_routes.post("/__control/entity-statuses")
async def set_entity_statuses(request):
    """{"entity_type": kind, "statuses": [{"id", "status_name", "color"}, ...]} replaces that
    kind's configured statuses ([] leaves it with none); without "statuses" the seeded ones
    come back."""
    body = await read_json(request)
    store = statuses_store(request.app["state"])
    kind = body.get("entity_type")
    if kind not in store:
        raise ApiError(400, "Unknown entity type", "BAD_REQUEST")
    if "statuses" in body:
        statuses = body["statuses"]
        if not isinstance(statuses, list):
            raise ApiError(400, "statuses must be a list", "BAD_REQUEST")
        store[kind] = [dict(s, entity_type=kind) if isinstance(s, dict) else s for s in statuses]
    else:
        store[kind] = seed.entity_statuses()[kind]
    return ok(store[kind])


# ----- a customer's money summary ----------------------------------------------------------------

def failing_summary_id(state):
    """The customer whose summary always fails (the list must carry on with the next rows): the
    second customer of the contact rows."""
    customers = [r["id"] for r in contacts_store(state) if isinstance(r, dict) and r.get("contact_type") == "customer"]
    return customers[1] if len(customers) > 1 else None


@routes.get(API + "/customer-interactions/transactions/customer-summary/{contact_id}")
async def customer_summary(request):
    state = request.app["state"]
    check_any(signed_in_user(request), ("customers.view", "contacts.view", "transactions.view"))
    try:
        contact_id = int(request.match_info["contact_id"])
    except ValueError:
        raise ApiError(400, "Invalid contact id", "BAD_REQUEST")
    if not any(isinstance(r, dict) and r.get("id") == contact_id for r in contacts_store(state)):
        raise ApiError(404, "Contact not found", "NOT_FOUND")
    if contact_id == failing_summary_id(state):
        raise ApiError(500, "Summary is temporarily unavailable", "INTERNAL_ERROR")
    orders = [o for o in orders_store(state) if o.get("contact_id") == contact_id]
    debit = sum(_number(o.get("total_amount")) for o in orders)
    paid = sum(_number(o.get("amount_paid")) for o in orders)
    # The service writes its figures as decimal texts.
    return ok({"contact_id": contact_id, "total_debit": _money(debit), "total_payment": _money(paid),
               "balance": _money(debit - paid), "orders_count": len(orders)})
