"""A generic demo list for the shared list page: 250 deterministic rows (customers with a status,
an amount, a date, a region and an owner) with paging, search, a status filter, a region filter,
a date range and sorting, plus answers of the odd shapes a list must survive. The shape is picked
per request with "variant", or for the next requests through test control."""
import asyncio

from aiohttp import web

from ..core import API, ApiError, DateRange, Listing, fail, ok, read_json, signed_in
from ..seed import listkit as seed

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

DEMO_ITEMS = Listing(search=("name", "email", "company"), equal=("status", "region", "owner"),
                     dates=[DateRange("created_at", since="from", until="to")],
                     sortable=("id", "name", "amount", "created_at", "status", "region", "company"),
                     default_limit=25)
VARIANTS = {"normal", "no-pagination", "no-data", "data-not-list", "pagination-not-object",
            "mixed-rows", "numbers-as-text", "slow", "fail"}


def listkit_store(state):
    """The rows and the variant test control chose: for `left` more requests (-1: until changed)."""
    return state.store("listkit", lambda: {"rows": seed.demo_items(), "variant": None, "left": 0,
                                           "delay_ms": 800})


def _variant_of(request, store):
    chosen = request.query.get("variant")
    if chosen:
        return chosen
    if store["variant"] and store["left"] != 0:
        if store["left"] > 0:
            store["left"] -= 1
        return store["variant"]
    return "normal"


@routes.get(API + "/demo-items")
@signed_in
async def list_items(request):
    store = listkit_store(request.app["state"])
    variant = _variant_of(request, store)
    if variant not in VARIANTS:
        raise ApiError(400, "Unknown variant", "BAD_REQUEST")
    if variant == "fail":
        return fail(500, "Demo items are unavailable right now", "DEMO_FAILED")
    if variant == "slow":
        await asyncio.sleep(int(request.query.get("delay", store["delay_ms"])) / 1000.0)
    rows = DEMO_ITEMS.select(request, store["rows"])
    if variant == "no-pagination":
        return ok(rows)
    page, pagination = DEMO_ITEMS.paginate(request, rows)
    if variant == "no-data":
        return ok(None, pagination=pagination)
    if variant == "data-not-list":
        return ok({"rows": page}, pagination=pagination)
    if variant == "pagination-not-object":
        return ok(page, pagination="page 1")
    if variant == "mixed-rows":
        mixed = []
        for row in page:
            mixed.extend([row, None, 7, "row"])
        return ok(mixed, pagination=pagination)
    if variant == "numbers-as-text":
        pagination = {k: str(v) for k, v in pagination.items()}
    return ok(page, pagination=pagination)


@routes.get(API + "/demo-items/stats")
@signed_in
async def stats(request):
    rows = listkit_store(request.app["state"])["rows"]
    # Numbers as text, as parts of the real service send them.
    return ok({
        "total": str(len(rows)),
        "paid": str(sum(1 for r in rows if r["status"] == "paid")),
        "pending": str(sum(1 for r in rows if r["status"] == "pending")),
        "amount": "%.2f" % sum(r["amount"] for r in rows if r["currency"] == "AMD"),
    })


@control_routes.post("/__control/demo-items")
async def set_variant(request):
    """{"variant": name, "count": n (-1: until changed), "delay_ms": ms}; no variant resets."""
    store = listkit_store(request.app["state"])
    body = await read_json(request)
    variant = body.get("variant")
    if variant is not None and variant not in VARIANTS:
        raise ApiError(400, "Unknown variant", "BAD_REQUEST")
    store["variant"] = variant
    store["left"] = int(body.get("count", -1)) if variant else 0
    store["delay_ms"] = int(body.get("delay_ms", 800))
    return ok()
