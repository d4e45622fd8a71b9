"""Customer orders and requests, which point at the seeded contacts and products, and the
statuses the demo company configured for its sales records."""
import random
from datetime import datetime, timedelta

from .catalogue import products
from .contacts import contacts
from .common import BASE_TIME, NOTES, iso, money
from .session import workers

_UNITS = ["pcs", "kg", "box", "pack"]
_REQUEST_SUBJECTS = ["Corporate gifts for 40 employees", "Weekly coffee supply for the office",
                     "Price for 200 kg of dried apricots", "Оптовая поставка чая", "Նվերների տուփեր ամանորին",
                     "Espresso machine for a new café", "Custom baklava boxes with logo"]
# The demo company has its own order and request statuses; deliveries and transactions have none,
# so their screens fall back to the built-in statuses.
_ENTITY_STATUSES = {
    "order": [(11, "New", "#3B82F6"), (12, "Confirmed", "#8B5CF6"), (13, "Packing", "#F59E0B"),
              (14, "Shipped", "#06B6D4"), (15, "Done", "#22C55E"), (16, "Cancelled", "#6B7280")],
    "request": [(21, "Received", "#3B82F6"), (22, "Quoted", "#F59E0B"), (23, "Won", "#22C55E"),
                (24, "Lost", "#EF4444")],
    "delivery": [],
    "transaction": [],
}


# The request vocabulary the client's form offers; one planted request below keeps older codes.
REQUEST_TYPES = ["product_inquiry", "product_inquiry", "service_request", "quote_request", "delivery_request", "other"]
REQUEST_PRIORITIES = ["low", "normal", "normal", "high", "urgent"]


def _references(contact_rows, product_rows):
    """The contacts and products that orders and requests point at: the given rows or the defaults."""
    return (contact_rows if contact_rows is not None else contacts(),
            product_rows if product_rows is not None else products())


def _contact_ref(rnd, contact_rows):
    c = rnd.choice(contact_rows)
    return {"contact_id": c["id"], "first_name": c["first_name"], "last_name": c["last_name"]}


def orders(count=150, seed=3, contact_rows=None, product_rows=None):
    """Customer orders with their lines, as the order list and the order detail return them."""
    rnd = random.Random(seed)
    contact_rows, product_rows = _references(contact_rows, product_rows)
    rows = []
    for i in range(count):
        lines = []
        subtotal = 0.0
        for _ in range(rnd.randrange(1, 6)):
            p = rnd.choice(product_rows)
            quantity = rnd.choice([1, 1, 2, 3, 5, 10, 0.5, 2.5])
            unit_price = float(p["sale_price"] or p["price"])
            discount = rnd.choice([0, 0, 0, round(unit_price * quantity * 0.05, 2)])
            tax = round((unit_price * quantity - discount) * 0.2, 2) if rnd.random() < 0.3 else 0
            subtotal += unit_price * quantity - discount + tax
            lines.append({
                "id": len(lines) + 1 + i * 10,
                "product_id": p["id"],
                "item_name": p["product_name"] if rnd.random() < 0.8 else None,
                "product_name": p["product_name"],
                "quantity": money(quantity),
                "unit_price": money(unit_price),
                "discount_amount": money(discount),
                "tax_amount": money(tax),
            })
        shipping = rnd.choice([0, 0, 1500, 3000])
        discount = rnd.choice([0, 0, 0, 1000])
        total = subtotal + shipping - discount
        status = rnd.choice(["pending", "processing", "completed", "completed", "cancelled", "delivered"])
        paid = total if status in ("completed", "delivered") else rnd.choice([0, round(total / 2, 2)])
        created = BASE_TIME - timedelta(days=rnd.randrange(0, 365), minutes=rnd.randrange(1440))
        row = {
            "id": 5000 + i,
            "order_number": "ORD-2025-%05d" % (i + 1),
            **_contact_ref(rnd, contact_rows),
            "order_type": rnd.choice(["standard", "standard", "product_sale", "service"]),
            "status": status,
            "requires_delivery": rnd.choice([0, 1]),
            "discount_amount": money(discount),
            "shipping_amount": money(shipping),
            "total_amount": money(total),
            "amount_paid": money(paid),
            "currency": "AMD",
            "notes": rnd.choice(NOTES),
            "items": lines,
            "created_at": iso(created),
        }
        rows.append(row)
    return rows


def requests(count=80, seed=4, contact_rows=None, product_rows=None):
    """Customer requests with their lines."""
    rnd = random.Random(seed)
    contact_rows, product_rows = _references(contact_rows, product_rows)
    rows = []
    for i in range(count):
        lines = []
        for _ in range(rnd.randrange(0, 4)):
            p = rnd.choice(product_rows)
            lines.append({
                "product_id": p["id"] if rnd.random() < 0.8 else None,
                "item_name": p["product_name"],
                "quantity": rnd.choice([1, 2, 5, 20, 40, 200]),
                "unit": rnd.choice(_UNITS),
                "special_requirements": rnd.choice([None, "Logo on the box", "Deliver before noon", "Без сахара"]),
            })
        created = BASE_TIME - timedelta(days=rnd.randrange(0, 200))
        rows.append({
            "id": 7000 + i,
            "request_number": "REQ-2025-%05d" % (i + 1),
            **_contact_ref(rnd, contact_rows),
            "request_type": rnd.choice(REQUEST_TYPES),
            "priority": rnd.choice(REQUEST_PRIORITIES),
            "subject": rnd.choice(_REQUEST_SUBJECTS),
            "description": rnd.choice([None, "Please send the price list and delivery terms.",
                                       "Նշեք առաքման ժամկետները։", "Нужен счёт на предоплату."]),
            "status": rnd.choice(["pending", "approved", "processing", "rejected", "completed"]),
            "estimated_value": money(rnd.randrange(20, 2000) * 1000),
            "desired_date": (created + timedelta(days=rnd.randrange(3, 40))).strftime("%Y-%m-%d"),
            "items": lines,
            "created_at": iso(created),
        })
    return rows


_SOURCES = ["email", "phone", "website", "social_media", "in_person", "other", "app"]
_CUSTOMER_NOTES = ["Please call before delivery.", "Leave at the reception.", "Нужен закрывающий пакет документов.",
                   "Առաքել երեկոյան։", None, None, None]
_STREETS = ["12 Abovyan St", "5 Mashtots Ave", "33 Tumanyan St", "8 Baghramyan Ave", "41 Komitas Ave"]
_CITIES = [("Yerevan", None, "0010", "Armenia"), ("Gyumri", "Shirak", "3101", "Armenia"),
           ("Tbilisi", None, "0105", "Georgia"), ("Moscow", "Moscow", "125009", "Russia")]
# An assignee who is no longer among the company's users: the forms keep them as "#" + id.
FORMER_WORKER_ID = 99
# The rows planted with values the forms do not offer, found by these ids in tests.
USD_ORDER_ID = 5001
FOREIGN_STATUS_ORDER_ID = 5002
LINKED_TO_CONVERTED_ORDER_ID = 5003
CONVERTED_REQUEST_ID = 7001


def _date_only(moment):
    """The service's form for days a user picks: "YYYY-MM-DD", no time, no zone."""
    return moment.strftime("%Y-%m-%d")


def _names(row):
    """The customer's name under the keys the record views read, beside the contact's own."""
    return {"customer_first_name": row.get("first_name"), "customer_last_name": row.get("last_name")}


def _assignment(rnd):
    worker = rnd.choice(workers() + [None])
    if worker is None:
        return {"assigned_to": None, "assigned_first_name": None, "assigned_last_name": None}
    return {"assigned_to": worker["id"], "assigned_first_name": worker["first_name"],
            "assigned_last_name": worker["last_name"]}


def request_records(count=80, seed=14, contact_rows=None, product_rows=None):
    """Requests as the request list and the request record return them: the rows of requests()
    with their source channel, assignee, notes and conversion. The second one is converted;
    a few carry a configured status, a type, priority or source the form does not offer."""
    rnd = random.Random(seed)
    configured = _ENTITY_STATUSES["request"]
    rows = []
    for row in requests(count=count, contact_rows=contact_rows, product_rows=product_rows):
        record = dict(row, **_names(row), **_assignment(rnd))
        record["source_channel"] = rnd.choice(_SOURCES)
        record["notes"] = rnd.choice(NOTES)
        record["is_converted"] = 0
        record["converted_order_id"] = None
        if rnd.random() < 0.3:
            status_id, name, colour = rnd.choice(configured)
            record.update({"status": str(status_id), "status_id": status_id, "status_name": name, "status_color": colour})
        rows.append(record)
    if len(rows) > 1:
        rows[1].update({"is_converted": 1, "converted_order_id": LINKED_TO_CONVERTED_ORDER_ID, "status": "completed"})
        for key in ("status_id", "status_name", "status_color"):
            rows[1].pop(key, None)
    if len(rows) > 2:
        rows[2].update({"source_channel": "walk_in", "priority": "medium", "request_type": "product",
                        "assigned_to": FORMER_WORKER_ID, "assigned_first_name": "Aram", "assigned_last_name": "Ohanyan"})
    return rows


def order_records(count=150, seed=13, contact_rows=None, product_rows=None, request_rows=None):
    """Orders as the order list and the order record return them: the rows of orders() with
    their totals, payment, delivery wishes and address, assignee, linked request and lines with
    their totals and fulfilled quantities. Planted: one order in USD, one with a status and an
    assignee the form does not offer, one linked to a request already converted."""
    rnd = random.Random(seed)
    request_rows = request_rows if request_rows is not None else request_records()
    open_requests = [r["id"] for r in request_rows if not r["is_converted"]]
    configured = _ENTITY_STATUSES["order"]
    rows = []
    for row in orders(count=count, contact_rows=contact_rows, product_rows=product_rows):
        record = dict(row, **_names(row), **_assignment(rnd))
        items = []
        subtotal = 0.0
        for item in row["items"]:
            quantity = float(item["quantity"])
            line_total = quantity * float(item["unit_price"]) - float(item["discount_amount"]) + float(item["tax_amount"])
            subtotal += line_total
            fulfilled = quantity if row["status"] in ("completed", "delivered") else rnd.choice([0, 0, quantity / 2])
            items.append(dict(item, line_total=money(line_total), quantity_fulfilled=money(fulfilled)))
        total = float(row["total_amount"])
        paid = float(row["amount_paid"])
        created = datetime.strptime(row["created_at"][:19], "%Y-%m-%dT%H:%M:%S")
        city, province, postal, country = rnd.choice(_CITIES)
        delivery = bool(row["requires_delivery"])
        record.update({
            "items": items,
            "subtotal": money(subtotal),
            "amount_due": money(max(total - paid, 0)),
            "payment_status": "paid" if paid >= total > 0 else ("partial" if paid > 0 else "pending"),
            "payment_due_date": _date_only(created + timedelta(days=rnd.choice([7, 14, 30]))) if paid < total else None,
            "delivery_type": "physical_delivery",
            "requested_delivery_date": _date_only(created + timedelta(days=rnd.randrange(2, 20))) if delivery else None,
            "promised_delivery_date": _date_only(created + timedelta(days=rnd.randrange(3, 25))) if delivery else None,
            "delivery_address_line1": rnd.choice(_STREETS) if delivery else None,
            "delivery_address_line2": rnd.choice([None, "Apt. 4", "Office 12"]) if delivery else None,
            "delivery_city": city if delivery else None,
            "delivery_state_province": province if delivery else None,
            "delivery_postal_code": postal if delivery else None,
            "delivery_country": country if delivery else None,
            "delivery_instructions": rnd.choice([None, "Ring twice.", "Call on arrival."]) if delivery else None,
            "customer_notes": rnd.choice(_CUSTOMER_NOTES),
            "source_request_id": rnd.choice(open_requests) if open_requests and rnd.random() < 0.25 else None,
        })
        if rnd.random() < 0.3:
            status_id, name, colour = rnd.choice(configured)
            record.update({"status": str(status_id), "status_id": status_id, "status_name": name, "status_color": colour})
        rows.append(record)
    by_id = {r["id"]: r for r in rows}
    if USD_ORDER_ID in by_id:
        by_id[USD_ORDER_ID].update({"currency": "USD", "requires_delivery": 1, "delivery_city": "Los Angeles",
                                    "delivery_address_line1": "1200 Sunset Blvd", "delivery_state_province": "CA",
                                    "delivery_postal_code": "90028", "delivery_country": "United States",
                                    "requested_delivery_date": "2024-08-05", "promised_delivery_date": "2024-08-09"})
    if FOREIGN_STATUS_ORDER_ID in by_id:
        by_id[FOREIGN_STATUS_ORDER_ID].update({"status": "on_hold", "status_id": None, "status_name": None,
                                               "status_color": None, "order_type": "mixed",
                                               "assigned_to": FORMER_WORKER_ID, "assigned_first_name": "Aram",
                                               "assigned_last_name": "Ohanyan"})
    if LINKED_TO_CONVERTED_ORDER_ID in by_id:
        by_id[LINKED_TO_CONVERTED_ORDER_ID]["source_request_id"] = CONVERTED_REQUEST_ID
    return rows


def entity_statuses():
    """The configured statuses by entity type, as "/customer-interactions/statuses" lists them."""
    return {kind: [{"id": i, "entity_type": kind, "status_name": name, "color": colour, "sort_order": n}
                   for n, (i, name, colour) in enumerate(rows)]
            for kind, rows in _ENTITY_STATUSES.items()}


# Deliveries and payments planted with values the forms do not offer, found by these ids in tests.
FOREIGN_DELIVERY_ID = 301
FOREIGN_PAYMENT_ID = 801
_DELIVERY_TYPES = ["physical_shipping", "physical_shipping", "courier", "pickup", "service_visit", "digital"]
# The service also writes statuses of its own planning and tracking beside the three a user picks.
_DELIVERY_STATUSES = ["pending", "delivered", "canceled", "scheduled", "in_transit", "failed"]
_CARRIERS = ["Masis Logistics", "HayPost", "Yandex Delivery", None]
_PAYMENT_METHODS = ["cash", "credit_card", "bank_transfer", "idram", "telcell", "other"]


def delivery_records(count=40, seed=15, order_rows=None):
    """Deliveries as the delivery list and the delivery record return them: each ships part of one
    order (its lines and the quantity sent now), with the order's customer and address. The first
    one carries a type and a status the form does not offer."""
    rnd = random.Random(seed)
    order_rows = order_rows if order_rows is not None else order_records()
    shippable = [o for o in order_rows if isinstance(o, dict) and o.get("items")]
    rows = []
    for i in range(min(count, len(shippable))):
        order = shippable[(i * 7) % len(shippable)]
        created = datetime.strptime(order["created_at"][:19], "%Y-%m-%dT%H:%M:%S") + timedelta(days=rnd.randrange(1, 6))
        items = [{"order_item_id": line["id"], "item_name": line.get("item_name") or line.get("product_name"),
                  "quantity": line["quantity"], "status": rnd.choice(["pending", "delivered"])}
                 for line in order["items"][:rnd.randrange(1, len(order["items"]) + 1)]]
        rows.append({
            "id": 301 + i,
            "delivery_number": "DEL-2025-%05d" % (i + 1),
            "order_id": order["id"],
            "order_number": order["order_number"],
            "contact_id": order["contact_id"],
            **_names(order),
            **_assignment(rnd),
            "delivery_type": rnd.choice(_DELIVERY_TYPES),
            "service_type": None,
            "status": rnd.choice(_DELIVERY_STATUSES),
            "status_id": None,
            "scheduled_date": _date_only(created + timedelta(days=rnd.randrange(1, 10))),
            "scheduled_time_start": rnd.choice([None, "10:00", "14:00"]),
            "scheduled_time_end": rnd.choice([None, "13:00", "18:00"]),
            "carrier": rnd.choice(_CARRIERS),
            "tracking_number": "TRK-%06d" % rnd.randrange(1000000) if rnd.random() < 0.6 else None,
            "shipping_method": rnd.choice([None, "standard", "express"]),
            "number_of_packages": rnd.choice([1, 1, 2, 3]),
            "delivery_address_line1": order.get("delivery_address_line1") or rnd.choice(_STREETS),
            "delivery_address_line2": order.get("delivery_address_line2"),
            "delivery_city": order.get("delivery_city") or "Yerevan",
            "delivery_state_province": order.get("delivery_state_province"),
            "delivery_postal_code": order.get("delivery_postal_code"),
            "delivery_country": order.get("delivery_country") or "Armenia",
            "recipient_name": "%s %s" % (order.get("first_name") or "", order.get("last_name") or ""),
            "recipient_phone": "+374 %02d %06d" % (rnd.choice([55, 77, 91, 93, 99]), rnd.randrange(1000000)),
            "delivery_instructions": order.get("delivery_instructions"),
            "signature_required": rnd.choice([0, 1]),
            "notes": rnd.choice(NOTES),
            "items": items,
            "created_at": iso(created),
        })
    if rows:
        rows[0].update({"delivery_type": "freight", "status": "in_transit", "service_type": "Installation",
                        "scheduled_date": "2025-03-07", "assigned_to": FORMER_WORKER_ID,
                        "assigned_first_name": "Aram", "assigned_last_name": "Ohanyan"})
    return rows


def transaction_records(count=60, seed=16, order_rows=None):
    """Payments, debits and refunds as the transaction list and record return them, each for the
    customer of one order and often linked to it. The first one is a payment in a method and a
    currency the form does not offer; its dates are the days users pick."""
    rnd = random.Random(seed)
    order_rows = order_rows if order_rows is not None else order_records()
    rows = []
    for i in range(min(count, len(order_rows))):
        order = order_rows[(i * 5) % len(order_rows)]
        kind = rnd.choice(["payment", "payment", "payment", "debit"])
        created = datetime.strptime(order["created_at"][:19], "%Y-%m-%dT%H:%M:%S") + timedelta(days=rnd.randrange(0, 20))
        rows.append({
            "id": 801 + i,
            "transaction_number": "PAY-2025-%05d" % (i + 1),
            "contact_id": order["contact_id"],
            **_names(order),
            "order_id": order["id"] if rnd.random() < 0.7 else None,
            "order_number": order["order_number"],
            "transaction_type": kind,
            "payment_method": rnd.choice(_PAYMENT_METHODS),
            "amount": money(rnd.choice([15000, 42500, 120000, 7800.5, 2500])),
            "currency": order.get("currency") or "AMD",
            "status": rnd.choice(["completed", "completed", "completed", "pending"]),
            "transaction_date": _date_only(created),
            "payment_reference": "REF-%05d" % rnd.randrange(100000) if rnd.random() < 0.5 else None,
            "notes": rnd.choice(NOTES) or "",
            "is_refunded": 0,
            "original_transaction_id": None,
            "created_at": iso(created),
        })
    if rows:
        rows[0].update({"transaction_type": "payment", "status": "completed", "payment_method": "crypto",
                        "currency": "GEL", "amount": "1500.00", "transaction_date": "2025-03-14"})
    return rows


def assignee_name(row):
    """The assignee's name in one text, as the delivery list gives it; none without one."""
    name = "%s %s" % (row.get("assigned_first_name") or "", row.get("assigned_last_name") or "")
    return name.strip() or None


# Records whose date-times the service wrote with a zone offset instead of "Z".
OFFSET_ORDER_ID = 5004
OFFSET_REQUEST_ID = 7005


def with_list_fields(entity_type, rows):
    """The rows as the lists return them: the customer's (and a delivery's assignee's) name in one
    text, a request's conversion under the name the lists read, and a few date-times written with
    an offset."""
    for row in rows:
        if not isinstance(row, dict):
            continue
        first = row.get("customer_first_name") or row.get("first_name") or ""
        last = row.get("customer_last_name") or row.get("last_name") or ""
        row.setdefault("customer_name", ("%s %s" % (first, last)).strip() or None)
        if entity_type == "request":
            row["is_converted_to_order"] = row.get("is_converted", 0)
        if entity_type == "delivery":
            row["assigned_to_name"] = assignee_name(row)
        if entity_type == "order":
            row["items_count"] = len(row.get("items") or [])
        if row.get("id") in (OFFSET_ORDER_ID, OFFSET_REQUEST_ID):
            row.update({"created_at": "2025-02-20T13:45:10.250+04:00", "updated_at": "2025-02-21T09:00:00-05:00"})
    return rows
