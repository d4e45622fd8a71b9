"""Warehouses: the dashboard counters, the warehouse list with create, edit and delete, seeding a
warehouse with catalogue products, the stock items with their reorder data, the movement journal
with manual movements, and the transfers between warehouses. The quantities live in the
"warehouse_stock" store so that every route sees the same counts."""
from datetime import datetime, timezone

from aiohttp import web

from ..core import API, ApiError, DateRange, Listing, current_user, ok, paginate, read_json, requires, requires_any
from ..seed import warehouse as seed
from ..seed.session import workers
from .catalogue import products_store
from .company import locations_store, users_store

routes = web.RouteTableDef()

WAREHOUSES = API + "/warehouse/warehouses"
VIEW_ANY = ("warehouses.view", "warehouses.create", "warehouses.edit", "warehouses.delete")
LOW_STOCK_BELOW = 10


def warehouses_store(state):
    return state.store("warehouses", seed.warehouses)


def stock_store(state):
    return state.store("warehouse_stock", seed.stock)


def seedable_store(state):
    return state.store("seedable_products", seed.seedable_products)


def _find(state, warehouse_id):
    row = next((w for w in warehouses_store(state) if w["id"] == warehouse_id), None)
    if row is None:
        raise ApiError(404, "Warehouse not found", "NOT_FOUND")
    return row


def _warehouse_id(request):
    text = request.match_info["id"]
    if not text.isdigit():
        raise ApiError(404, "Warehouse not found", "NOT_FOUND")
    return _find(request.app["state"], int(text))


def _shown(state, row):
    """A warehouse as the list sends it: its own fields, its location and manager names, and its
    stock counts."""
    location = next((loc for loc in locations_store(state) if loc["id"] == row.get("location_id")), None)
    manager = next((u for u in users_store(state) if u["id"] == row.get("manager_user_id")), None)
    held = stock_store(state).get(row["id"], {})
    return dict(row, location_name=location["location_name"] if location else None,
                manager_first_name=(manager or {}).get("first_name") or "",
                manager_last_name=(manager or {}).get("last_name") or "",
                items_count=len(held), total_quantity=int(sum(held.values())))


def _checked_fields(state, body, editing=None):
    """The fields of a create or update, refused as the service refuses them."""
    fields = {}
    if editing is None or "warehouse_name" in body:
        name = str(body.get("warehouse_name") or "").strip()
        if not name:
            raise ApiError(400, "Warehouse name is required", "VALIDATION_ERROR")
        fields["warehouse_name"] = name
    if "warehouse_code" in body:
        code = str(body.get("warehouse_code") or "").strip()
        if code and any(w.get("warehouse_code") == code and w is not editing for w in warehouses_store(state)):
            raise ApiError(409, "A warehouse with this code already exists", "CONFLICT")
        fields["warehouse_code"] = code
    for key in ("location_id", "manager_user_id"):
        if key in body:
            value = body[key]
            if value is not None and not isinstance(value, int):
                raise ApiError(400, "%s must be a number" % key, "VALIDATION_ERROR")
            fields[key] = value
    if "description" in body:
        fields["description"] = str(body.get("description") or "")
    for key in ("is_default", "is_active"):
        if key in body:
            fields[key] = bool(body[key])
    return fields


def _make_default(state, row):
    if row.get("is_default"):
        for other in warehouses_store(state):
            if other is not row:
                other["is_default"] = False


@routes.get(API + "/warehouse/dashboard")
@requires_any(*VIEW_ANY)
async def dashboard(request):
    state = request.app["state"]
    stock = stock_store(state)
    products = {p["id"]: p for p in seedable_store(state)}
    low = [{"warehouse_id": wid, "product_id": pid, "product_name": products.get(pid, {}).get("product_name", ""),
            "quantity": qty}
           for wid, held in stock.items() for pid, qty in held.items() if qty < LOW_STOCK_BELOW]
    return ok({"warehouses_count": len(warehouses_store(state)),
               "distinct_products": len({pid for held in stock.values() for pid in held}),
               "total_quantity": int(sum(q for held in stock.values() for q in held.values())),
               "low_stock": low})


@routes.get(WAREHOUSES)
@requires_any(*VIEW_ANY)
async def list_warehouses(request):
    state = request.app["state"]
    return ok([_shown(state, w) for w in warehouses_store(state)])


@routes.post(WAREHOUSES)
@requires("warehouses.create")
async def create_warehouse(request):
    state = request.app["state"]
    body = await read_json(request)
    row = {"id": max((w["id"] for w in warehouses_store(state)), default=0) + 1, "warehouse_code": "",
           "is_default": False, "is_active": True, "location_id": None, "manager_user_id": None, "description": ""}
    row.update(_checked_fields(state, body))
    row["created_by"] = current_user(request)["id"]
    warehouses_store(state).append(row)
    stock_store(state)[row["id"]] = {}
    _make_default(state, row)
    return ok(_shown(state, row), status=201)


@routes.put(WAREHOUSES + "/{id}")
@requires("warehouses.edit")
async def update_warehouse(request):
    state = request.app["state"]
    row = _warehouse_id(request)
    body = await read_json(request)
    row.update(_checked_fields(state, body, editing=row))
    _make_default(state, row)
    return ok(_shown(state, row))


@routes.delete(WAREHOUSES + "/{id}")
@requires("warehouses.delete")
async def delete_warehouse(request):
    state = request.app["state"]
    row = _warehouse_id(request)
    if any(q > 0 for q in stock_store(state).get(row["id"], {}).values()):
        raise ApiError(409, "The warehouse still holds stock", "CONFLICT")
    warehouses_store(state).remove(row)
    stock_store(state).pop(row["id"], None)
    return ok({"id": row["id"]})


@routes.get(WAREHOUSES + "/{id}/seedable-products")
@requires_any("warehouse_items.manage", *VIEW_ANY)
async def seedable_products(request):
    state = request.app["state"]
    row = _warehouse_id(request)
    held = stock_store(state).get(row["id"], {})
    return ok([{"id": p["id"], "product_name": p["product_name"], "sku": p["sku"],
                "category_name": p["category_name"], "is_active": bool(p["is_active"]),
                "already_in_warehouse": p["id"] in held, "warehouse_quantity": held.get(p["id"]),
                "stock_quantity": p["stock_quantity"]} for p in seedable_store(state)])


@routes.post(WAREHOUSES + "/{id}/seed-from-products")
@requires("warehouse_items.manage")
async def seed_from_products(request):
    state = request.app["state"]
    row = _warehouse_id(request)
    body = await read_json(request)
    items = body.get("items")
    if not isinstance(items, list):
        raise ApiError(400, "items must be a list", "VALIDATION_ERROR")
    products = {p["id"]: p for p in seedable_store(state)}
    held = stock_store(state).setdefault(row["id"], {})
    seeded = skipped = 0
    for item in items:
        product = products.get(item.get("product_id")) if isinstance(item, dict) else None
        quantity = item.get("quantity") if isinstance(item, dict) else None
        if product is None or product["id"] in held or isinstance(quantity, (bool, str)):
            skipped += 1
            continue
        held[product["id"]] = product["stock_quantity"] if quantity is None else quantity
        seeded += 1
    return ok({"seeded": seeded, "skipped": skipped})


# ---- stock items, the movement journal and manual movements ----

MANUAL_TYPES = ("receive", "issue", "adjustment", "return", "damage")
# The sign a manual movement's quantity takes on the stock; an adjustment is the signed change.
_SIGN = {"receive": 1, "return": 1, "issue": -1, "damage": -1, "adjustment": 1}
ITEM_NUMBERS = ("reorder_level", "reorder_quantity", "cost_price")

ITEMS = Listing(search=("product_name", "product_sku", "bin_location"), equal=("warehouse_id",), default_limit=25)
MOVEMENTS = Listing(equal=("warehouse_id", ("type", "movement_type")),
                    dates=[DateRange("performed_at", since="from", until="to")], default_limit=25)


def movements_store(state):
    return state.store("warehouse_movements", lambda: seed.movements(workers()))


def _initial_items():
    details = seed.item_details()
    items = {}
    for warehouse_id, held in seed.stock().items():
        for product_id in held:
            items[(warehouse_id, product_id)] = dict(details.get((warehouse_id, product_id), {}),
                                                     id=len(items) + 1)
    return items


def items_store(state):
    """The reorder data of every stock item by (warehouse id, product id); an item the stock
    gained later (seeding, a movement) gets its record here on first sight."""
    items = state.store("warehouse_items", _initial_items)
    for warehouse_id, held in stock_store(state).items():
        for product_id in held:
            if (warehouse_id, product_id) not in items:
                items[(warehouse_id, product_id)] = {"id": max((i["id"] for i in items.values()), default=0) + 1}
    return items


def _is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def _stock_status(quantity, available, reorder_level):
    if quantity <= 0:
        return "out_of_stock"
    if reorder_level is not None:
        return "low_stock" if available <= reorder_level else "in_stock"
    return "low_stock" if quantity < LOW_STOCK_BELOW else "in_stock"


def _item_row(state, key, details):
    warehouse_id, product_id = key
    product = next((p for p in products_store(state) if p["id"] == product_id), {})
    warehouse = next((w for w in warehouses_store(state) if w["id"] == warehouse_id), {})
    quantity = stock_store(state).get(warehouse_id, {}).get(product_id, 0)
    reserved = details.get("reserved_quantity", 0)
    available = quantity - reserved
    reorder_level = details.get("reorder_level")
    return {"id": details["id"], "warehouse_id": warehouse_id, "product_id": product_id,
            "product_name": product.get("product_name"), "variant_name": details.get("variant_name", ""),
            "product_sku": product.get("sku"), "warehouse_name": warehouse.get("warehouse_name"),
            "quantity": quantity, "reserved_quantity": reserved, "available_quantity": available,
            "reorder_level": reorder_level, "reorder_quantity": details.get("reorder_quantity"),
            "bin_location": details.get("bin_location", ""), "cost_price": details.get("cost_price"),
            "notes": details.get("notes", ""), "stock_status": _stock_status(quantity, available, reorder_level)}


def _item_rows(state):
    return [_item_row(state, key, details) for key, details in items_store(state).items()]


@routes.get(API + "/warehouse/items")
@requires_any("warehouse_items.view", "warehouse_items.manage")
async def list_items(request):
    rows = _item_rows(request.app["state"])
    if request.query.get("low_stock") == "1":
        rows = [r for r in rows if r["stock_status"] in ("low_stock", "out_of_stock")]
    return ITEMS.answer(request, rows)


@routes.put(API + "/warehouse/items/{id}")
@requires("warehouse_items.manage")
async def update_item(request):
    state = request.app["state"]
    text = request.match_info["id"]
    found = next(((k, d) for k, d in items_store(state).items() if text.isdigit() and d["id"] == int(text)), None)
    if found is None:
        raise ApiError(404, "Stock item not found", "NOT_FOUND")
    key, details = found
    body = await read_json(request)
    for field in ITEM_NUMBERS:
        if field in body:
            if body[field] is not None and not _is_number(body[field]):
                raise ApiError(400, "%s must be a number" % field, "VALIDATION_ERROR")
            details[field] = body[field]
    for field in ("bin_location", "notes"):
        if field in body:
            details[field] = str(body[field] or "")
    return ok(_item_row(state, key, details))


@routes.get(API + "/warehouse/movements")
@requires_any("warehouse_movements.view", "warehouse_movements.create")
async def list_movements(request):
    return MOVEMENTS.answer(request, movements_store(request.app["state"]))


def record_movement(state, user, warehouse_id, product_id, kind, delta, reference=""):
    """Changes the stock by `delta` and writes the journal line; gives the line."""
    held = stock_store(state).setdefault(warehouse_id, {})
    before = held.get(product_id, 0)
    held[product_id] = before + delta
    product = next((p for p in products_store(state) if p["id"] == product_id), {})
    journal = movements_store(state)
    line = {"id": max((m["id"] for m in journal), default=0) + 1, "warehouse_id": warehouse_id,
            "warehouse_name": _find(state, warehouse_id)["warehouse_name"], "product_id": product_id,
            "product_name": product.get("product_name"), "variant_name": "", "movement_type": kind,
            "quantity_delta": delta, "quantity_before": before, "quantity_after": before + delta,
            "reference_number": reference, "performed_by": user["id"],
            "performer_first_name": user.get("first_name", ""), "performer_last_name": user.get("last_name", ""),
            "performed_at": datetime.now(timezone.utc).strftime("%Y-%m-%dT%H:%M:%S.000Z")}
    journal.insert(0, line)
    return line


@routes.post(API + "/warehouse/movements")
@requires("warehouse_movements.create")
async def create_movement(request):
    state = request.app["state"]
    body = await read_json(request)
    kind = body.get("movement_type")
    if kind not in MANUAL_TYPES:
        raise ApiError(400, "Unknown movement type", "VALIDATION_ERROR")
    quantity = body.get("quantity")
    if not _is_number(quantity):
        raise ApiError(400, "Quantity must be a number", "VALIDATION_ERROR")
    warehouse_id, product_id = body.get("warehouse_id"), body.get("product_id")
    if not _is_number(warehouse_id) or not any(w["id"] == warehouse_id for w in warehouses_store(state)):
        raise ApiError(400, "Unknown warehouse", "VALIDATION_ERROR")
    if not _is_number(product_id) or not any(p["id"] == product_id for p in products_store(state)):
        raise ApiError(400, "Unknown product", "VALIDATION_ERROR")
    cost = body.get("cost_price")
    if cost is not None and not _is_number(cost):
        raise ApiError(400, "cost_price must be a number", "VALIDATION_ERROR")
    line = record_movement(state, current_user(request), int(warehouse_id), int(product_id), kind,
                           _SIGN[kind] * quantity, str(body.get("notes") or ""))
    if cost is not None:
        items_store(state)[(int(warehouse_id), int(product_id))]["cost_price"] = cost
    return ok(line, status=201)


# ---- transfers between warehouses ----

TRANSFERS = API + "/warehouse/transfers"
TRANSFERS_VIEW = ("warehouse_transfers.view", "warehouse_transfers.manage")


def transfers_store(state):
    return state.store("warehouse_transfers", seed.transfers)


def _status(transfer):
    return transfer.get("status") or "draft"


def _transfer_row(state, transfer, detail=False):
    """A transfer as the list sends it (a detail adds its notes and lines); a warehouse that no
    longer exists gives no name, and a missing status or time stays missing."""
    names = {w["id"]: w["warehouse_name"] for w in warehouses_store(state)}
    row = {k: v for k, v in transfer.items() if k not in ("items", "notes", "broken_detail")}
    row.update(from_warehouse_name=names.get(transfer["from_warehouse_id"]),
               to_warehouse_name=names.get(transfer["to_warehouse_id"]), items_count=len(transfer["items"]))
    for key in ("from_warehouse_name", "to_warehouse_name"):
        if row[key] is None:
            del row[key]
    if detail:
        row.update(notes=transfer.get("notes", ""), items=[dict(i) for i in transfer["items"]])
    return row


def _transfer(request):
    text = request.match_info["id"]
    found = next((t for t in transfers_store(request.app["state"]) if text.isdigit() and t["id"] == int(text)), None)
    if found is None:
        raise ApiError(404, "Transfer not found", "NOT_FOUND")
    return found


@routes.get(TRANSFERS)
@requires_any(*TRANSFERS_VIEW)
async def list_transfers(request):
    state = request.app["state"]
    rows = list(reversed(transfers_store(state)))
    warehouse_id = request.query.get("warehouse_id")
    if warehouse_id:
        rows = [t for t in rows if warehouse_id in (str(t["from_warehouse_id"]), str(t["to_warehouse_id"]))]
    status = request.query.get("status")
    if status:
        rows = [t for t in rows if _status(t) == status]
    page, pagination = paginate(rows, request, default_limit=25)
    return ok([_transfer_row(state, t) for t in page], pagination=pagination)


@routes.get(TRANSFERS + "/{id}")
@requires_any(*TRANSFERS_VIEW)
async def transfer_detail(request):
    transfer = _transfer(request)
    if transfer.get("broken_detail"):
        return ok("Transfer %s is being archived" % transfer["transfer_number"])
    return ok(_transfer_row(request.app["state"], transfer, detail=True))


@routes.post(TRANSFERS)
@requires("warehouse_transfers.manage")
async def create_transfer(request):
    state = request.app["state"]
    body = await read_json(request)
    source, target = body.get("from_warehouse_id"), body.get("to_warehouse_id")
    for warehouse_id in (source, target):
        if not _is_number(warehouse_id) or not any(w["id"] == warehouse_id for w in warehouses_store(state)):
            raise ApiError(400, "Unknown warehouse", "VALIDATION_ERROR")
    if source == target:
        raise ApiError(400, "Source and destination must differ", "VALIDATION_ERROR")
    items = body.get("items")
    if not isinstance(items, list) or not items:
        raise ApiError(400, "A transfer needs at least one item", "VALIDATION_ERROR")
    products = {p["id"]: p for p in products_store(state)}
    lines = []
    for item in items:
        product = products.get(item.get("product_id")) if isinstance(item, dict) else None
        quantity = item.get("quantity") if isinstance(item, dict) else None
        if product is None:
            raise ApiError(400, "Unknown product", "VALIDATION_ERROR")
        if not _is_number(quantity) or quantity <= 0:
            raise ApiError(400, "Quantity must be above zero", "VALIDATION_ERROR")
        lines.append({"product_id": product["id"], "product_name": product["product_name"], "quantity": quantity})
    rows = transfers_store(state)
    new_id = max((t["id"] for t in rows), default=0) + 1
    transfer = {"id": new_id, "transfer_number": "TR-%04d" % new_id, "from_warehouse_id": int(source),
                "to_warehouse_id": int(target), "status": "draft", "notes": str(body.get("notes") or ""),
                "created_by": current_user(request)["id"], "items": lines,
                "created_at": datetime.now(timezone.utc).strftime("%Y-%m-%dT%H:%M:%S.000Z")}
    rows.append(transfer)
    return ok(_transfer_row(state, transfer, detail=True), status=201)


@routes.post(TRANSFERS + "/{id}/ship")
@requires("warehouse_transfers.manage")
async def ship_transfer(request):
    transfer = _transfer(request)
    if _status(transfer) != "draft":
        raise ApiError(409, "Only a draft transfer can be shipped", "CONFLICT")
    transfer["status"] = "in_transit"
    return ok(_transfer_row(request.app["state"], transfer))


@routes.post(TRANSFERS + "/{id}/receive")
@requires("warehouse_transfers.manage")
async def receive_transfer(request):
    state = request.app["state"]
    transfer = _transfer(request)
    if _status(transfer) != "in_transit":
        raise ApiError(409, "Only a transfer in transit can be received", "CONFLICT")
    user = current_user(request)
    for line in transfer["items"]:
        record_movement(state, user, transfer["from_warehouse_id"], line["product_id"], "transfer_out",
                        -line["quantity"], transfer["transfer_number"])
        record_movement(state, user, transfer["to_warehouse_id"], line["product_id"], "transfer_in",
                        line["quantity"], transfer["transfer_number"])
    transfer["status"] = "completed"
    return ok(_transfer_row(state, transfer))
