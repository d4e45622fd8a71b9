"""Warehouses and their stock: three warehouses (one default, one without a code), the
catalogue products some of them already hold with their reorder data, the movement journal and
the transfers between warehouses."""
from datetime import timedelta

from . import catalogue
from .common import BASE_TIME, iso

# The catalogue rows offered for seeding: the base list and the first wholesale lots.
SEEDABLE_COUNT = 40


def seedable_products():
    return catalogue.catalogue_products()[:SEEDABLE_COUNT]


def warehouses():
    return [
        {"id": 1, "warehouse_name": "Main warehouse", "warehouse_code": "MAIN", "is_default": True,
         "is_active": True, "location_id": 1, "manager_user_id": 2, "description": "Central stock for Yerevan."},
        {"id": 2, "warehouse_name": "Gyumri store", "warehouse_code": "GYU", "is_default": False,
         "is_active": True, "location_id": 2, "manager_user_id": None, "description": ""},
        {"id": 3, "warehouse_name": "Returns shelf", "warehouse_code": "", "is_default": False,
         "is_active": False, "location_id": None, "manager_user_id": 40, "description": "Damaged and returned goods."},
    ]


def stock():
    """Stock items: {warehouse id: {product id: quantity}}."""
    return {
        1: {1: 40, 2: 12, 4: 6, 7: 150, 10: 3, 13: 20, 16: 2, 21: 35, 19: 0},
        2: {1: 8, 3: 15},
        3: {},
    }


def item_details():
    """The reorder data of some stock items, by (warehouse id, product id): reserved quantity,
    reorder level and quantity, bin, cost price, notes, variant. Items not listed hold none."""
    return {
        (1, 1): {"reserved_quantity": 5, "reorder_level": 10, "reorder_quantity": 50, "bin_location": "A-01-03",
                 "cost_price": 1700, "notes": "Fast mover before holidays."},
        (1, 2): {"reorder_level": 12, "reorder_quantity": 24, "bin_location": "A-02-01"},
        (1, 4): {"reserved_quantity": 2, "bin_location": "B-01-01"},
        (1, 7): {"reserved_quantity": 30, "reorder_level": 40, "cost_price": 1250.5, "variant_name": "Gift wrap"},
        (1, 10): {"reorder_level": 5, "reorder_quantity": 20, "notes": "Supplier in Ararat."},
        (1, 16): {"bin_location": "C-04-02", "variant_name": "Large"},
        (1, 21): {"reserved_quantity": 4, "reorder_level": 8, "bin_location": "C-01-01"},
        (2, 3): {"reorder_level": 20, "reorder_quantity": 10, "bin_location": "Shelf 2"},
    }


# Movements of the journal: (warehouse, product, type, change, quantity before, reference, days ago).
_MOVEMENTS = [
    (1, 1, "receive", 30, 10, "PO-1042", 1), (1, 2, "issue", -3, 15, "SO-2210", 2),
    (1, 4, "adjustment", 0, 6, "", 2), (1, 7, "transfer_in", 50, 100, "TR-0003", 3),
    (2, 1, "transfer_out", -50, 58, "TR-0003", 3), (1, 10, "return", 1, 2, "RMA-77", 4),
    (1, 16, "damage", -1, 3, "", 5), (1, 13, "adjustment", -4, 24, "Count 2025-02", 6),
    (2, 3, "receive", 15, 0, "PO-1031", 8), (1, 21, "issue", -5, 40, "SO-2190", 9),
]


def movements(workers):
    """The journal, newest first: every type, positive, zero and negative changes, one movement
    without "performed_at" and one by a user who left (no performer name)."""
    products = {p["id"]: p for p in catalogue.catalogue_products()}
    names = {w["id"]: w["warehouse_name"] for w in warehouses()}
    rows = []
    for i in range(30):
        warehouse_id, product_id, kind, delta, before, reference, days = _MOVEMENTS[i % len(_MOVEMENTS)]
        performer = workers[i % len(workers)] if i % 7 != 6 else {"id": None, "first_name": "", "last_name": ""}
        rows.append({
            "id": 300 - i,
            "warehouse_id": warehouse_id, "warehouse_name": names[warehouse_id],
            "product_id": product_id, "product_name": products[product_id]["product_name"],
            "variant_name": "Gift wrap" if product_id == 7 else "",
            "movement_type": kind, "quantity_delta": delta,
            "quantity_before": before, "quantity_after": before + delta,
            "reference_number": reference,
            "performed_by": performer["id"],
            "performer_first_name": performer["first_name"], "performer_last_name": performer["last_name"],
            "performed_at": iso(BASE_TIME - timedelta(days=days + 10 * (i // len(_MOVEMENTS)), hours=i)),
        })
    del rows[4]["performed_at"]
    return rows


# Transfers: (number, from, to, status, [(product, quantity)], notes, days ago).
_TRANSFERS = [
    ("TR-0001", 1, 2, "draft", [(1, 5), (4, 2)], "Weekly restock for Gyumri.", 1),
    ("TR-0002", 1, 2, "in_transit", [(7, 20)], "", 2),
    ("TR-0003", 2, 1, "completed", [(1, 50)], "Back to the main stock.", 3),
    ("TR-0004", 1, 3, "canceled", [(10, 1)], "Ordered by mistake.", 5),
    ("TR-0005", 2, 1, None, [(3, 4)], "", 6),
    ("TR-0006", 98, 99, "draft", [(2, 1)], "", 7),
    ("TR-0007", 1, 2, "in_transit", [(2, 2.5), (13, 3)], "Half a box of espresso beans.", 8),
    ("TR-0008", 1, 2, "completed", [(21, 2)], "", 9),
]


def transfers():
    """Transfers in every status ("canceled" as the service spells it): one without a status, one
    between warehouses that no longer exist and without a time, one with a fractional quantity,
    and one whose detail the service cannot send as a record ("broken_detail")."""
    products = {p["id"]: p for p in catalogue.catalogue_products()}
    rows = []
    for i, (number, source, target, status, lines, notes, days) in enumerate(_TRANSFERS):
        row = {"id": i + 1, "transfer_number": number, "from_warehouse_id": source, "to_warehouse_id": target,
               "status": status, "notes": notes, "created_by": 1,
               "items": [{"product_id": pid, "product_name": products[pid]["product_name"], "quantity": qty}
                         for pid, qty in lines],
               "created_at": iso(BASE_TIME - timedelta(days=days, hours=i))}
        if status is None:
            del row["status"]
        if source == 98:
            del row["created_at"]
        rows.append(row)
    rows[-1]["broken_detail"] = True
    return rows
