"""The company's shared records: locations and users, read by the forms that choose them.
The company-administration screens extend this module."""
from aiohttp import web

from ..core import API, ok, signed_in
from ..seed import company as seed

routes = web.RouteTableDef()


def locations_store(state):
    return state.store("locations", seed.locations)


def users_store(state):
    return state.store("company_users", lambda: seed.users(state.users))


@routes.get(API + "/locations")
@signed_in
async def list_locations(request):
    return ok(locations_store(request.app["state"]))


@routes.get(API + "/users")
@signed_in
async def list_users(request):
    return ok(users_store(request.app["state"]))
