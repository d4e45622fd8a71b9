"""Warehouses: the dashboard counters, the warehouse list with create, edit and delete, and
seeding a warehouse with catalogue products. The stock and transfer screens extend it; the
stock items live in the "warehouse_stock" store so that every route sees the same counts."""
from aiohttp import web

from ..core import API, ApiError, current_user, ok, read_json, requires, requires_any
from ..seed import warehouse as seed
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
