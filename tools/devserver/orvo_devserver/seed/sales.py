"""Customer orders and requests, which point at the seeded contacts and products, and the
statuses the demo company configured for its sales records."""
import random
from datetime import timedelta

from .catalogue import products
from .contacts import contacts
from .common import BASE_TIME, NOTES, PRIORITIES, iso, money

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
            "order_type": rnd.choice(["standard", "standard", "wholesale", "preorder"]),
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
            "request_type": rnd.choice(["product", "product", "service", "quote"]),
            "priority": rnd.choice(PRIORITIES),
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


def entity_statuses():
    """The configured statuses by entity type, as "/customer-interactions/statuses" lists them."""
    return {kind: [{"id": i, "entity_type": kind, "status_name": name, "color": colour, "sort_order": n}
                   for n, (i, name, colour) in enumerate(rows)]
            for kind, rows in _ENTITY_STATUSES.items()}
