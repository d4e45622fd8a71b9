"""The company's social and messenger accounts, as the social inbox's account filter lists them."""
from aiohttp import web

from ..core import ok, API, check_any, signed_in_user
from ..seed import social_messages as seed

routes = web.RouteTableDef()


def accounts_store(state):
    return state.store("social_accounts", seed.accounts)


@routes.get(API + "/social-accounts")
async def list_accounts(request):
    check_any(signed_in_user(request), ("social_messages.view", "integrations.manage"))
    return ok([dict(a) for a in accounts_store(request.app["state"])])
