"""A generic demo list for the shared list page: 250 deterministic rows (customers with a status,
an amount, a date, a region and an owner) with paging, search, a status filter, a region filter,
a date range and sorting, plus answers of the odd shapes a list must survive. The shape is picked
per request with "variant", or for the next requests through test control."""
import asyncio
import datetime
import random

from .core import API, ApiError, fail, ok, paginate, read_json

FIRST = ["Anna", "Armen", "Lilit", "Davit", "Sona", "Tigran", "Mariam", "Aram", "Nare", "Hayk",
         "Elena", "Ivan", "Olga", "Sergey", "Karen", "Ani", "Gor", "Milena", "Narek", "Emma"]
LAST = ["Hakobyan", "Grigoryan", "Avetisyan", "Mkrtchyan", "Hovhannisyan", "Sargsyan", "Petrosyan",
        "Karapetyan", "Vardanyan", "Ghazaryan", "Petrov", "Ivanova", "Smirnov", "Harutyunyan"]
COMPANIES = ["Ararat Trade", "Sevan Foods", "Yerevan Motors", "Dilijan Wood", "Gyumri Textile",
             "Noyan Tech", "Masis Build", "Aragats Dairy", "Zangak Print", "Lori Stone"]
REGIONS = ["Yerevan", "Gyumri", "Vanadzor", "Dilijan", "Abovyan"]
STATUSES = ["pending", "approved", "paid", "completed", "processing", "canceled", "refunded"]
OWNERS = ["Davit Sargsyan", "Lilit Avetisyan", "Armen Grigoryan", "Sona Mkrtchyan"]
BASE_DAY = datetime.datetime(2025, 3, 28, 17, 30)
SORT_KEYS = {"id", "name", "amount", "created_at", "status", "region", "company"}
VARIANTS = {"normal", "no-pagination", "no-data", "data-not-list", "pagination-not-object",
            "mixed-rows", "numbers-as-text", "slow", "fail"}


def _rows():
    rng = random.Random(20250328)  # the same rows on every run
    rows = []
    moment = BASE_DAY
    for i in range(1, 251):
        first = rng.choice(FIRST)
        last = rng.choice(LAST)
        moment -= datetime.timedelta(hours=rng.randint(2, 14), minutes=rng.choice([0, 15, 30, 45]))
        rows.append({
            "id": i,
            "name": f"{first} {last}",
            "email": f"{first.lower()}.{last.lower()}{i}@example.am",
            "phone": "+3749%d%06d" % (rng.choice([1, 3, 4, 5, 8, 9]), rng.randint(0, 999999)),
            "company": rng.choice(COMPANIES),
            "status": rng.choice(STATUSES),
            "amount": round(rng.uniform(5, 2500) * rng.choice([100, 100, 1000]) / 10, 2),
            "currency": "USD" if rng.random() < 0.12 else "AMD",
            "items": rng.randint(1, 12),
            "region": rng.choice(REGIONS),
            "owner": rng.choice(OWNERS),
            "created_at": moment.strftime("%Y-%m-%dT%H:%M:%S"),
        })
    return rows


def _filtered(rows, query):
    search = query.get("search", "").strip().lower()
    if search:
        rows = [r for r in rows if search in r["name"].lower() or search in r["email"].lower()
                or search in r["company"].lower()]
    for key in ("status", "region", "owner"):
        if query.get(key):
            rows = [r for r in rows if r[key] == query[key]]
    if query.get("from"):
        rows = [r for r in rows if r["created_at"][:10] >= query["from"]]
    if query.get("to"):
        rows = [r for r in rows if r["created_at"][:10] <= query["to"]]
    sort = query.get("sort")
    order = query.get("order", "asc")
    if sort:
        if sort not in SORT_KEYS:
            raise ApiError(400, "Unknown sort field", "BAD_REQUEST")
        rows = sorted(rows, key=lambda r: (r[sort], r["id"]), reverse=(order == "desc"))
    return rows


def setup(app, state):
    store = state.stores.setdefault("listkit", {"rows": _rows(), "variant": None, "left": 0, "delay_ms": 800})

    def variant_of(request):
        chosen = request.query.get("variant")
        if chosen:
            return chosen
        if store["variant"] and store["left"] != 0:
            if store["left"] > 0:
                store["left"] -= 1
            return store["variant"]
        return "normal"

    async def list_items(request):
        state.require(request)
        variant = variant_of(request)
        if variant not in VARIANTS:
            raise ApiError(400, "Unknown variant", "BAD_REQUEST")
        if variant == "fail":
            return fail(500, "Demo items are unavailable right now", "DEMO_FAILED")
        if variant == "slow":
            await asyncio.sleep(int(request.query.get("delay", store["delay_ms"])) / 1000.0)
        rows = _filtered(store["rows"], request.query)
        if variant == "no-pagination":
            return ok(rows)
        page, pagination = paginate(rows, request, default_limit=25)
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

    async def stats(request):
        state.require(request)
        rows = store["rows"]
        # Numbers as text, as parts of the real service send them.
        return ok({
            "total": str(len(rows)),
            "paid": str(sum(1 for r in rows if r["status"] == "paid")),
            "pending": str(sum(1 for r in rows if r["status"] == "pending")),
            "amount": "%.2f" % sum(r["amount"] for r in rows if r["currency"] == "AMD"),
        })

    app.router.add_get(API + "/demo-items", list_items)
    app.router.add_get(API + "/demo-items/stats", stats)

    if not state.test_control:
        return

    async def set_variant(request):
        """{"variant": name, "count": n (-1: until changed), "delay_ms": ms}; no variant resets."""
        body = await read_json(request)
        variant = body.get("variant")
        if variant is not None and variant not in VARIANTS:
            raise ApiError(400, "Unknown variant", "BAD_REQUEST")
        store["variant"] = variant
        store["left"] = int(body.get("count", -1)) if variant else 0
        store["delay_ms"] = int(body.get("delay_ms", 800))
        return ok()

    app.router.add_post("/__control/demo-items", set_variant)
