"""Sales records (requests, orders, deliveries, transactions): so far the statuses a company
configures for each kind."""
from aiohttp import web

from ..core import API, ApiError, ok, signed_in
from ..seed import sales as seed

routes = web.RouteTableDef()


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
