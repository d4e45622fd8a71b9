"""The statuses a company configures for its requests, orders, deliveries and transactions.

The demo company has its own order and request statuses; deliveries and transactions have none,
so their screens fall back to the built-in statuses.
"""
from .core import API, ApiError, ok

_STATUSES = {
    "order": [(11, "New", "#3B82F6"), (12, "Confirmed", "#8B5CF6"), (13, "Packing", "#F59E0B"),
              (14, "Shipped", "#06B6D4"), (15, "Done", "#22C55E"), (16, "Cancelled", "#6B7280")],
    "request": [(21, "Received", "#3B82F6"), (22, "Quoted", "#F59E0B"), (23, "Won", "#22C55E"),
                (24, "Lost", "#EF4444")],
    "delivery": [],
    "transaction": [],
}


def setup(app, state):
    store = state.stores.setdefault("entity_statuses", {
        kind: [{"id": i, "entity_type": kind, "status_name": name, "color": colour, "sort_order": n}
               for n, (i, name, colour) in enumerate(rows)]
        for kind, rows in _STATUSES.items()})

    async def list_statuses(request):
        state.require(request)
        kind = request.query.get("entity_type", "")
        if kind not in store:
            raise ApiError(400, "Unknown entity type", "BAD_REQUEST")
        return ok(store[kind])

    app.router.add_get(API + "/customer-interactions/statuses", list_statuses)
